/*
 * Edits a list of conditions joined by "and" or "or", one row of widgets for each condition. The
 * row templates supply the criteria, operators and fixed values, and turn a row into a predicate
 * map. setObjectValue builds rows from a predicate and objectValue reads them back; parts that no
 * template matches wait in _keptSubpredicates and are added again on reading. A row's criterion
 * decides what its other widgets offer, so it must be set before the operator and the value.
 */
#include "platform/appkit/PredicateEditor.h"

#include "platform/foundation/StringTable.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform {

namespace {

const QString predicateLogicKey = QStringLiteral("logic");
const QString predicateSubpredicatesKey = QStringLiteral("subpredicates");

} // namespace

// Only points at the widgets: they are children of view, which is a child of the editor, so
// dropping a Row deletes none of them. Each row has both text and values, and criterionChanged
// shows the one that its template calls for.
struct PredicateEditor::Row {
    QWidget* view = nullptr;
    QComboBox* criterion = nullptr;
    QComboBox* operators = nullptr;
    QLineEdit* text = nullptr;
    QComboBox* values = nullptr;
};

PredicateEditor::PredicateEditor(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    _logic = new QComboBox(this);
    _logic->setObjectName(QStringLiteral("logic"));
    // The titles are localized, while the item data "and" and "or" are what goes into the
    // predicate.
    _logic->addItem(localizedString(QStringLiteral("all"), {}), QStringLiteral("and"));
    _logic->addItem(localizedString(QStringLiteral("any"), {}), QStringLiteral("or"));
    header->addWidget(new QLabel(localizedString(QStringLiteral("Match"), {}), this));
    header->addWidget(_logic);
    header->addWidget(new QLabel(localizedString(QStringLiteral("of the following conditions:"), {}), this));
    header->addStretch();
    _rowLayout = new QVBoxLayout;
    outer->addLayout(header);
    outer->addLayout(_rowLayout);
    outer->addStretch();
}

PredicateEditor::~PredicateEditor() = default;

void PredicateEditor::setRowTemplates(const QList<RowTemplate>& rowTemplates)
{
    const bool hadRows = !_rows.isEmpty();
    // Must be read before the templates are replaced, because each criterion item refers to its
    // template by number. Setting the value again rebuilds the rows: a condition whose template is
    // gone moves to the kept ones, and a kept one gets a row if a new template matches it.
    const QVariantMap current = objectValue();
    _rowTemplates = rowTemplates;
    if (hadRows)
        setObjectValue(current);
}

void PredicateEditor::addRowTemplate(const RowTemplate& rowTemplate)
{
    QList<RowTemplate> templates = _rowTemplates;
    templates.append(rowTemplate);
    setRowTemplates(templates);
}

// Builds a row and puts it at the same index in _rows and in the layout, which must stay in step.
// It sends no rowsChanged; that is left to the callers.
PredicateEditor::Row& PredicateEditor::makeRow(int index)
{
    auto row = std::make_shared<Row>();
    Row* made = row.get();
    row->view = new QWidget(this);
    row->view->setObjectName(QStringLiteral("PredicateEditorRow"));
    auto* layout = new QHBoxLayout(row->view);
    layout->setContentsMargins(0, 0, 0, 0);
    row->criterion = new QComboBox(row->view);
    row->criterion->setObjectName(QStringLiteral("criterion"));
    row->operators = new QComboBox(row->view);
    row->operators->setObjectName(QStringLiteral("operator"));
    row->text = new QLineEdit(row->view);
    row->text->setObjectName(QStringLiteral("value"));
    row->values = new QComboBox(row->view);
    row->values->setObjectName(QStringLiteral("values"));
    auto* add = new QPushButton(QStringLiteral("+"), row->view);
    add->setObjectName(QStringLiteral("addRow"));
    auto* remove = new QPushButton(QStringLiteral("-"), row->view);
    remove->setObjectName(QStringLiteral("removeRow"));
    // Square buttons: the field takes the room.
    for (QPushButton* button : { add, remove })
        button->setFixedWidth(button->sizeHint().height());
    row->text->setMinimumWidth(160);
    layout->addWidget(row->criterion);
    layout->addWidget(row->operators);
    layout->addWidget(row->text, 1);
    layout->addWidget(row->values, 1);
    layout->addWidget(add);
    layout->addWidget(remove);
    _rows.insert(index, row);
    _rowLayout->insertWidget(index, row->view);
    fillCriteria(*made);
    // Connected after the criteria are filled, so the first fill of operators and values comes
    // from the direct call to criterionChanged below.
    connect(row->criterion, &QComboBox::currentIndexChanged, this, [this, made] { criterionChanged(*made); });
    // The index is looked up at the click, not stored, because rows move: row 2 becomes row 1 once
    // a row above it is removed.
    connect(add, &QPushButton::clicked, this, [this, made] { addRow(rowIndex(made)); });
    connect(remove, &QPushButton::clicked, this, [this, made] { removeRow(rowIndex(made)); });
    criterionChanged(*made);
    return *made;
}

void PredicateEditor::fillCriteria(Row& row)
{
    const QSignalBlocker blocker(row.criterion);
    row.criterion->clear();
    // Each item carries the pair of template number and key path. If template 0 offers a and b and
    // template 1 offers c, the items hold {0, a}, {0, b} and {1, c}.
    for (int t = 0; t < _rowTemplates.size(); ++t)
        for (const PredicateEditorRowTemplate::Choice& choice : _rowTemplates[t]->leftExpressions())
            row.criterion->addItem(choice.title, QVariantList { t, choice.value });
}

// Null when the row has no criterion to choose, as with no templates at all, or when the stored
// number is out of range.
const PredicateEditorRowTemplate* PredicateEditor::templateOf(const Row& row) const
{
    const QVariantList data = row.criterion->currentData().toList();
    if (data.size() != 2)
        return nullptr;
    const int t = data[0].toInt();
    return t >= 0 && t < _rowTemplates.size() ? _rowTemplates[t].get() : nullptr;
}

int PredicateEditor::rowIndex(const Row* row) const
{
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows[i].get() == row)
            return i;
    return -1;
}

void PredicateEditor::criterionChanged(Row& row)
{
    const PredicateEditorRowTemplate* rowTemplate = templateOf(row);
    // Read before the list is cleared, so that the same operator can be looked up among the new
    // ones; if it is not there, findData gives -1 and max turns that into the first item.
    const QString chosenOperator = row.operators->currentData().toString();
    row.operators->clear();
    row.values->clear();
    if (!rowTemplate)
        return;
    for (const PredicateEditorRowTemplate::Choice& choice : rowTemplate->operators())
        row.operators->addItem(choice.title, choice.value);
    // The operator stays when the new criterion offers it too.
    row.operators->setCurrentIndex(std::max(0, row.operators->findData(chosenOperator)));
    // A template with no right expressions takes free text; otherwise the value is picked from its
    // list.
    const bool constants = !rowTemplate->rightExpressions().isEmpty();
    for (const QString& value : rowTemplate->rightExpressions())
        row.values->addItem(value, value);
    row.values->setVisible(constants);
    row.text->setVisible(!constants);
}

void PredicateEditor::addRow(int after)
{
    if (_rowTemplates.isEmpty())
        return;
    // An index outside the rows appends. With three rows, addRow(0) inserts at 1, while addRow(-1)
    // and addRow(3) both insert at 3.
    const int index = after < 0 || after >= _rows.size() ? int(_rows.size()) : after + 1;
    makeRow(index);
    Q_EMIT rowsChanged();
}

void PredicateEditor::removeRow(int row)
{
    // The last row cannot be removed this way; removeAllRows has no such limit.
    if (_rows.size() <= 1 || row < 0 || row >= _rows.size())
        return;
    const std::shared_ptr<Row> removed = _rows.takeAt(row);
    _rowLayout->removeWidget(removed->view);
    removed->view->hide();
    // The call may come from a click on a button inside this view, so the view must outlive the
    // signal. It is hidden at once because the deletion waits for the event loop.
    removed->view->deleteLater();
    Q_EMIT rowsChanged();
}

void PredicateEditor::removeAllRows()
{
    for (const std::shared_ptr<Row>& row : std::as_const(_rows)) {
        _rowLayout->removeWidget(row->view);
        row->view->hide();
        row->view->deleteLater();
    }
    _rows.clear();
}

QVariantMap PredicateEditor::rowPredicate(const Row& row) const
{
    const PredicateEditorRowTemplate* rowTemplate = templateOf(row);
    if (!rowTemplate)
        return {};
    // Has exactly two entries here, since templateOf answers null otherwise.
    const QVariantList data = row.criterion->currentData().toList();
    const QString value
        = rowTemplate->rightExpressions().isEmpty() ? row.text->text() : row.values->currentText();
    return rowTemplate->predicateWithSubpredicates(
        data[1].toString(), row.operators->currentData().toString(), value);
}

QVariantMap PredicateEditor::objectValue() const
{
    QVariantList subpredicates;
    // Rows that give an empty predicate are left out. The kept parts follow the rows, so a part
    // that could not be shown moves behind those that could.
    for (const std::shared_ptr<Row>& row : _rows)
        if (const QVariantMap predicate = rowPredicate(*row); !predicate.isEmpty())
            subpredicates.append(predicate);
    subpredicates.append(_keptSubpredicates);
    return { { predicateLogicKey, _logic->currentData() }, { predicateSubpredicatesKey, subpredicates } };
}

// Adds a row at the end for the first template that matches; false, with no row added, when none
// does.
bool PredicateEditor::showComparison(const QVariantMap& comparison)
{
    for (int t = 0; t < _rowTemplates.size(); ++t) {
        if (!_rowTemplates[t]->matchesPredicate(comparison))
            continue;
        Row& row = makeRow(int(_rows.size()));
        const QString keyPath = comparison.value(QStringLiteral("property")).toString();
        // Selecting the criterion fills the operators and values through criterionChanged, so it
        // has to come before setRowValue searches them.
        row.criterion->setCurrentIndex(row.criterion->findData(QVariantList { t, keyPath }));
        setRowValue(int(_rows.size()) - 1, comparison.value(QStringLiteral("operator")).toString(),
            comparison.value(QStringLiteral("value")).toString());
        return true;
    }
    return false;
}

// Takes a compound predicate, a single comparison (shown as one part under the first logic item)
// or an empty map. False means that some part has no row. For "or" over A and B with no template
// for B, A gets a row, B is kept, and objectValue still gives "or" over A and B.
bool PredicateEditor::setObjectValue(const QVariantMap& predicate)
{
    removeAllRows();
    _keptSubpredicates.clear();
    bool shown = true;
    const QString logic = predicate.value(predicateLogicKey).toString();
    QVariantList parts;
    if (logic == QLatin1String("and") || logic == QLatin1String("or")) {
        _logic->setCurrentIndex(std::max(0, _logic->findData(logic)));
        parts = predicate.value(predicateSubpredicatesKey).toList();
    } else {
        _logic->setCurrentIndex(0);
        if (!predicate.isEmpty())
            parts.append(predicate);
    }
    for (const QVariant& part : std::as_const(parts)) {
        if (!showComparison(part.toMap())) {
            _keptSubpredicates.append(part);
            shown = false;
        }
    }
    // An empty predicate starts with one fresh row, but not when parts are being kept, as that row
    // would add a condition of its own.
    if (_rows.isEmpty() && _keptSubpredicates.isEmpty())
        addRow();
    Q_EMIT rowsChanged();
    return shown;
}

QComboBox* PredicateEditor::criterionPopUp(int row) const
{
    return row >= 0 && row < _rows.size() ? _rows[row]->criterion : nullptr;
}

QComboBox* PredicateEditor::operatorPopUp(int row) const
{
    return row >= 0 && row < _rows.size() ? _rows[row]->operators : nullptr;
}

// Answers the widget in use for the row's current criterion, so ask again after the criterion
// changes.
QWidget* PredicateEditor::valueField(int row) const
{
    if (row < 0 || row >= _rows.size())
        return nullptr;
    const PredicateEditorRowTemplate* rowTemplate = templateOf(*_rows[row]);
    if (rowTemplate && !rowTemplate->rightExpressions().isEmpty())
        return _rows[row]->values;
    return _rows[row]->text;
}

bool PredicateEditor::selectCriterion(int row, const QString& keyPath)
{
    QComboBox* criterion = criterionPopUp(row);
    if (!criterion)
        return false;
    // Compares the key path alone, so the first template offering it wins. Changing the index
    // refills the row's operators and values.
    for (int i = 0; i < criterion->count(); ++i) {
        const QVariantList data = criterion->itemData(i).toList();
        if (data.size() == 2 && data[1].toString() == keyPath) {
            criterion->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Finds the operator by its data among those of the current criterion. With a fixed list, a value
// not in it gives false, but the operator has been changed by then.
bool PredicateEditor::setRowValue(int row, const QString& operatorName, const QString& value)
{
    if (row < 0 || row >= _rows.size())
        return false;
    Row& shown = *_rows[row];
    const int op = shown.operators->findData(operatorName);
    if (op < 0)
        return false;
    shown.operators->setCurrentIndex(op);
    const PredicateEditorRowTemplate* rowTemplate = templateOf(shown);
    if (rowTemplate && !rowTemplate->rightExpressions().isEmpty()) {
        const int index = shown.values->findData(value);
        if (index < 0)
            return false;
        shown.values->setCurrentIndex(index);
    } else {
        shown.text->setText(value);
    }
    return true;
}

} // namespace platform
