// An editor of a predicate as rows of conditions under an "all" or "any"
// choice. Each row has a criterion pop-up (the key paths of every row
// template), an operator pop-up, a value field (text, or a pop-up of the
// template's values) and buttons that add a row below it or remove it.
// Its object value is a compound predicate over the rows' comparisons
// (see PredicateEditorRowTemplate); parts of a value that no template can
// show are kept as they were and given back with the rows.
#pragma once

#include "platform/appkit/PredicateEditorRowTemplate.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QVBoxLayout;

namespace platform {

class PredicateEditor : public QWidget {
    Q_OBJECT
public:
    explicit PredicateEditor(QWidget* parent = nullptr);
    ~PredicateEditor() override;

    using RowTemplate = std::shared_ptr<PredicateEditorRowTemplate>;
    const QList<RowTemplate>& rowTemplates() const { return _rowTemplates; }
    // The rows shown keep their choices where the new templates offer them.
    void setRowTemplates(const QList<RowTemplate>& rowTemplates);
    void addRowTemplate(const RowTemplate& rowTemplate);

    // A row of the first template's first choices, after the given row
    // (appended for -1). Nothing without templates.
    void addRow(int after = -1);
    // Removes the row unless it is the last one.
    void removeRow(int row);
    int numberOfRows() const { return int(_rows.size()); }

    // {"logic": "and" | "or", "subpredicates": [...]}.
    QVariantMap objectValue() const;
    // A compound of "and" or "or", or a single comparison. Answers false
    // when some part could not be shown; that part is kept as it was.
    bool setObjectValue(const QVariantMap& predicate);

    // The row's pop-ups and field, for those who drive it by hand.
    QComboBox* criterionPopUp(int row) const;
    QComboBox* operatorPopUp(int row) const;
    QWidget* valueField(int row) const;
    // Chooses the row's criterion by key path; false when no template offers it.
    bool selectCriterion(int row, const QString& keyPath);
    // Chooses the row's operator and value; false when the row does not offer them.
    bool setRowValue(int row, const QString& operatorName, const QString& value);

Q_SIGNALS:
    void rowsChanged();

private:
    struct Row;
    Row& makeRow(int index);
    void criterionChanged(Row& row);
    QVariantMap rowPredicate(const Row& row) const;
    const PredicateEditorRowTemplate* templateOf(const Row& row) const;
    int rowIndex(const Row* row) const;
    bool showComparison(const QVariantMap& comparison);
    void removeAllRows();
    void fillCriteria(Row& row);

    QList<RowTemplate> _rowTemplates;
    QList<std::shared_ptr<Row>> _rows;
    QVariantList _keptSubpredicates;
    QComboBox* _logic = nullptr;
    QVBoxLayout* _rowLayout = nullptr;
};

} // namespace platform
