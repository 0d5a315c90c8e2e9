// The tags block: the person's tags, one row each with its remove button, and
// a field that adds tags, completing from the library's keyword list.
#pragma once

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"

#include <QList>
#include <QPointer>

class LWAutocompleteTextField;
class QGridLayout;
class QKLibrary;
class QKPerson;
class QLabel;
class QToolButton;

class LWBlockContentViewTags : public LWBlockContentViewController {
    Q_OBJECT
public:
    explicit LWBlockContentViewTags(QObject* parent = nullptr);
    ~LWBlockContentViewTags() override;

    void loadRecordIntoView() override;
    bool hasContent() const override;
    QStringList propertiesShown() const override { return { QKCustomFieldProperty }; }
    // Drops the tag entries left empty (an added field never typed).
    void pruneEmptyValues() override;
    // A card that cannot be edited shows the tags alone.
    void setEditable(bool editable) override;

    // The rows, as a user works them.
    int numberOfRows() const { return int(_rows.size()); }
    QString tagAtRow(int row) const;
    QLabel* tagLabelAtRow(int row) const;
    QToolButton* removeButtonAtRow(int row) const;
    LWAutocompleteTextField* addField() const { return _addField; }

    // Adds each comma-separated tag of the text. A tag the person has in any
    // case is refused; one the keyword list has takes its spelling there, and
    // a new one joins the list. Answers the texts refused.
    QStringList addTags(const QString& text);
    void removeTagAtRow(int row);
    // The keywords offered for a partial word: those the person lacks.
    QStringList completionsForPartialWord(const QString& partialWord) const;

protected:
    void loadView(QWidget* view) override;

private:
    struct Row {
        QPointer<QLabel> label;
        QPointer<QToolButton> remove;
    };

    std::shared_ptr<QKPerson> person() const;
    // The library whose keyword list the block uses, or null.
    QKLibrary* keywordLibrary() const;
    void rebuildRows();
    void addFieldFinished();
    void showRefused(const QStringList& refused);

    QList<Row> _rows;
    QGridLayout* _grid = nullptr;
    LWAutocompleteTextField* _addField = nullptr;
};
