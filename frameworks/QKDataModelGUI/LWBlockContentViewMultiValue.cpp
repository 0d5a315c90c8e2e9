// The blocks of labelled entries.
#include "frameworks/QKDataModelGUI/LWBlockContentViewMultiValue.h"

#include "frameworks/QKDataModelGUI/LWAutocompleteTextField.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWCardSettings.h"
#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"

#include "platform/appkit/PopUpButton.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QMetaMethod>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows the entries of one or more properties as rows of label, value, primary and remove
// controls. loadRecordIntoView copies the record into _working, adds the template's entries and
// calls rebuildRows, which fits the rows to the entries. An edit finds its row by the control and
// its entry by the row's property and identifier, changes a copy and hands it to storeMultiValue,
// which updates _working before the record. Adding and removing rebuild the rows, while a new
// value, label or primary mark only touches existing controls.
const qint64 lwCustomLabelTag = 1;

QString lwTemplateLabel(const QVariant& element)
{
    // A template element is either a map with a label key or the label itself.
    if (element.typeId() == QMetaType::QVariantMap)
        return element.toMap().value(QStringLiteral("label")).toString();
    return element.toString();
}

} // namespace

LWBlockContentViewMultiValue::LWBlockContentViewMultiValue(int blockKind, QString property, QObject* parent)
    : LWBlockContentViewController(parent)
    , _blockKind(blockKind)
    , _property(std::move(property))
{
}

LWBlockContentViewMultiValue::~LWBlockContentViewMultiValue() = default;

void LWBlockContentViewMultiValue::loadView(QWidget* view)
{
    // Column 1, the value field, takes the spare width.
    const RowGrid grid = addRowGrid(view, 1);
    _grid = grid.rows;
    QVBoxLayout* layout = grid.column;
    _addButton = new QToolButton(view);
    _addButton->setObjectName(QStringLiteral("addButton"));
    _addButton->setText(QStringLiteral("+"));
    _addButton->setAutoRaise(true);
    layout->addWidget(_addButton, 0, Qt::AlignLeft);
    // The lambda drops the click's checked flag, so addRow gets no label and picks one itself.
    connect(_addButton, &QToolButton::clicked, this, [this] { addRow(); });
}

QString LWBlockContentViewMultiValue::propertyForNewEntry(const QVariant&) const
{
    return _property;
}

QVariant LWBlockContentViewMultiValue::valueForTypedText(const QString& typed, bool* ok) const
{
    *ok = true;
    // Plain text is never refused here; a subclass that parses its input can refuse it through ok.
    return typed.trimmed();
}

bool LWBlockContentViewMultiValue::isEmptyValue(const QVariant& value) const
{
    return !value.isValid() || value.toString().trimmed().isEmpty();
}

QKMultiValue LWBlockContentViewMultiValue::storedMultiValue(const QString& property) const
{
    const QKRecordRef& record = representedObject();
    return record ? record->valueForProperty(property).value<QKMultiValue>() : QKMultiValue();
}

QKMultiValue LWBlockContentViewMultiValue::multiValueForProperty(const QString& property) const
{
    return _working.value(property);
}

void LWBlockContentViewMultiValue::storeMultiValue(const QString& property, const QKMultiValue& values)
{
    // The working copy changes even without a record, so the rows can still be edited.
    _working.insert(property, values);
    if (representedObject())
        setRecordValue(QVariant::fromValue(values), property);
}

void LWBlockContentViewMultiValue::loadRecordIntoView()
{
    // Makes the grid, without which rebuildRows does nothing.
    view();
    _working.clear();
    const QKRecordRef& record = representedObject();
    for (const QString& property : properties())
        _working.insert(property, storedMultiValue(property));
    // Default fields: the label template gives a new record its first entries,
    // and with "always show" the labels still missing.
    if (record && isEditable()) {
        // Worked out once before the template loop, so the first entry added does not stop the
        // rest. With home and work in the template, an empty record gets both; one that holds only
        // work gets home if default labels are always shown, else nothing.
        bool anyEntry = false;
        for (const QKMultiValue& values : std::as_const(_working))
            anyEntry = anyEntry || !values.isEmpty();
        const QVariantList labelTemplate = blockView() ? blockView()->labelTemplate() : QVariantList();
        for (const QVariant& element : labelTemplate) {
            const QString label = lwTemplateLabel(element);
            const QString property = propertyForNewEntry(element);
            QKMultiValue& values = _working[property];
            if (anyEntry
                && (!settings().alwaysShowDefaultLabels || values.indexOfFirstInstanceOfLabel(label) >= 0))
                continue;
            // This goes into _working alone; the record gets the blank entry with the next store
            // of this property.
            values.addValue(QString(), label);
        }
    }
    rebuildRows();
}

// Also matches the extra widgets of subclasses, and gives -1 when no row owns the widget. Callers
// rely on the row methods to ignore -1 or test for it themselves.
int LWBlockContentViewMultiValue::rowOfWidget(const QObject* widget) const
{
    for (int r = 0; r < numberOfRows(); ++r) {
        const Row& row = _rows[r];
        if (row.label == widget || row.value == widget || row.primary == widget || row.remove == widget)
            return r;
        for (const QPointer<QWidget>& extra : row.extras) {
            if (extra == widget)
                return r;
        }
    }
    return -1;
}

void LWBlockContentViewMultiValue::appendRow()
{
    QWidget* parent = view();
    Row row;
    row.label = new platform::PopUpButton(false, parent);
    row.value = new LWAutocompleteTextField(parent);
    row.value->setAutocompletionEnabled(settings().autocompleteEnabled);
    row.primary = new QToolButton(parent);
    row.primary->setCheckable(true);
    row.primary->setAutoRaise(true);
    row.primary->setText(QStringLiteral("\u2605"));
    row.remove = new QToolButton(parent);
    row.remove->setAutoRaise(true);
    row.remove->setText(QStringLiteral("\u2212"));
    // The size before the append is both the new row's index and its line in the grid.
    const int rowIndex = int(_rows.size());
    _grid->addWidget(row.label, rowIndex, 0);
    _grid->addWidget(row.value, rowIndex, 1);
    _grid->addWidget(row.primary, rowIndex, 2);
    _grid->addWidget(row.remove, rowIndex, 3);
    _rows.append(row);
    // Rows are found by their controls: a row keeps them while it shows other entries.
    LWAutocompleteTextField* field = row.value;
    connect(field, &QLineEdit::editingFinished, this, [this, field] {
        // Only what the user changed is stored: a formatted text stays as it was typed.
        const int r = rowOfWidget(field);
        if (r >= 0 && field->isModified()) {
            // Cleared first, because Return and the later loss of focus both emit editingFinished
            // and the second must not commit again.
            field->setModified(false);
            commitRow(r);
        }
    });
    QToolButton* remove = row.remove;
    connect(remove, &QToolButton::clicked, this, [this, remove] { removeRow(rowOfWidget(remove)); });
    QToolButton* primary = row.primary;
    connect(primary, &QToolButton::clicked, this, [this, primary] { makePrimaryRow(rowOfWidget(primary)); });
    platform::PopUpButton* label = row.label;
    label->setAction([this, label](QAction* item) {
        if (const int r = rowOfWidget(label); r >= 0)
            labelChosen(r, item);
    });
    // Comes after the append, because addRowWidget looks the row up in _rows. The row has no
    // property or identifier yet; rebuildRows fills them in.
    rowWasMade(rowIndex);
}

void LWBlockContentViewMultiValue::removeLastRow()
{
    // Taken off the list first, so rowOfWidget no longer finds the row while its controls are
    // destroyed.
    Row row = _rows.takeLast();
    delete row.label;
    delete row.value;
    delete row.primary;
    delete row.remove;
    for (const QPointer<QWidget>& extra : row.extras)
        delete extra;
}

void LWBlockContentViewMultiValue::rebuildRows()
{
    // pruneEmptyValues can lead here before the view is loaded.
    if (!_grid)
        return;
    // One flat list in the order of properties(): two entries of A and one of B become (A, 0), (A,
    // 1), (B, 0), and row r shows item r.
    QList<std::pair<QString, int>> entries;
    for (const QString& property : properties()) {
        const int count = _working.value(property).count();
        for (int index = 0; index < count; ++index)
            entries.append({ property, index });
    }
    // Rows are added and dropped only at the end, and the others are refilled. With three rows,
    // removing the first entry destroys the third row's controls and moves the two remaining
    // entries up.
    while (_rows.size() > entries.size())
        removeLastRow();
    while (_rows.size() < entries.size())
        appendRow();
    for (int r = 0; r < numberOfRows(); ++r) {
        const auto& [property, index] = entries[r];
        const QKMultiValue& values = _working[property];
        Row& row = _rows[r];
        row.property = property;
        row.identifier = values.identifierAtIndex(index);
        const QString label = values.labelAtIndex(index);
        // The menu is built again only when it shows another label than the entry's.
        if (!row.label->selectedItem() || row.label->selectedItem()->data().toString() != label)
            fillLabelPopUp(row.label, label);
        row.value->setText(displayText(values.valueAtIndex(index)));
        row.value->setModified(false);
        // The field may still carry the error mark of a refused input or of the entry it showed
        // before.
        row.value->setStyleSheet({});
        row.value->setToolTip({});
        // The mark only means something among several entries, so a lone entry hides it.
        row.primary->setChecked(values.primaryIdentifier() == row.identifier && values.count() > 1);
        row.primary->setVisible(values.count() > 1);
        rowWasFilled(r);
    }
    // New rows start in the toolkit's default state, so the flags and the zoom must be applied
    // again after rows were added.
    setEditable(isEditable());
    setEnabled(isEnabled());
    setZoomFactor(zoomFactor());
}

void LWBlockContentViewMultiValue::fillLabelPopUp(platform::PopUpButton* popUp, const QString& label) const
{
    popUp->removeAllItems();
    QAction* selected = nullptr;
    for (const LWOfferedLabel& offered : LWBlockLabels::offeredLabels(_blockKind)) {
        QAction* item = popUp->addItemWithTitle(lwLocalizedString(offered.text, QStringLiteral("Labels")));
        // The data holds the label as stored, while the title is only its translation. rebuildRows
        // compares the data and labelChosen stores it.
        item->setData(offered.constant);
        if (offered.constant == label)
            selected = item;
    }
    if (!selected && !label.isEmpty()) {
        // A label the block does not offer reads as stored.
        selected = popUp->addItemWithTitle(LWBlockLabels::localizedLabel(label));
        selected->setData(label);
    }
    popUp->itemMenu()->addSeparator();
    // This item gets a tag and no label string, which is how labelChosen tells it from the others.
    QAction* custom = popUp->addItemWithTitle(
        lwLocalizedString(QStringLiteral("Custom\u2026"), QStringLiteral("Labels")), lwCustomLabelTag);
    Q_UNUSED(custom);
    if (selected)
        popUp->selectItem(selected);
}

void LWBlockContentViewMultiValue::labelChosen(int row, QAction* item)
{
    if (item->data().typeId() != QMetaType::QString) {
        // Puts the pop-up back to the stored label, so a cancelled prompt leaves no trace. The
        // refill drops the old items, so item must not be used after it.
        fillLabelPopUp(_rows[row].label, labelAtRow(row));
        // A listener connected to the signal takes over asking for the label; the dialog below
        // serves when there is none.
        if (isSignalConnected(QMetaMethod::fromSignal(&LWBlockContentViewMultiValue::customLabelRequested))) {
            emit customLabelRequested(row);
            return;
        }
        bool ok = false;
        const QString label
            = QInputDialog::getText(view(), lwLocalizedString(QStringLiteral("Custom Label"), {}),
                lwLocalizedString(QStringLiteral("Label:"), {}), QLineEdit::Normal, QString(), &ok)
                  .trimmed();
        if (ok && !label.isEmpty())
            setLabelAtRow(row, label);
        return;
    }
    setLabelAtRow(row, item->data().toString());
}

// A widget added here joins the row's extras, so rowOfWidget finds it and removeLastRow deletes it
// with the row.
void LWBlockContentViewMultiValue::addRowWidget(int row, QWidget* widget, int column)
{
    _grid->addWidget(widget, row, column);
    _rows[row].extras.append(widget);
}

QString LWBlockContentViewMultiValue::labelAtRow(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return {};
    // Read from the entry and not from the pop-up, which may show the custom item for a moment.
    const QKMultiValue values = _working.value(_rows[row].property);
    return values.labelAtIndex(values.indexForIdentifier(_rows[row].identifier));
}

QString LWBlockContentViewMultiValue::valueTextAtRow(int row) const
{
    // This is the text on screen, which may not be committed yet.
    return row >= 0 && row < numberOfRows() && _rows[row].value ? _rows[row].value->text() : QString();
}

LWAutocompleteTextField* LWBlockContentViewMultiValue::valueFieldAtRow(int row) const
{
    return row >= 0 && row < numberOfRows() ? _rows[row].value.data() : nullptr;
}

platform::PopUpButton* LWBlockContentViewMultiValue::labelPopUpAtRow(int row) const
{
    return row >= 0 && row < numberOfRows() ? _rows[row].label.data() : nullptr;
}

QToolButton* LWBlockContentViewMultiValue::removeButtonAtRow(int row) const
{
    return row >= 0 && row < numberOfRows() ? _rows[row].remove.data() : nullptr;
}

QToolButton* LWBlockContentViewMultiValue::primaryButtonAtRow(int row) const
{
    return row >= 0 && row < numberOfRows() ? _rows[row].primary.data() : nullptr;
}

void LWBlockContentViewMultiValue::commitRow(int row)
{
    if (row < 0 || row >= numberOfRows() || !isEditable())
        return;
    Row& entry = _rows[row];
    QKMultiValue values = _working.value(entry.property);
    // Looked up by identifier, since positions shift as entries come and go.
    const int index = values.indexForIdentifier(entry.identifier);
    if (index < 0)
        return;
    bool ok = true;
    const QVariant value = valueForTypedText(entry.value->text(), &ok);
    if (!ok) {
        // Bad input keeps the stored value; the field says so.
        entry.value->setStyleSheet(QStringLiteral("color: #C00000"));
        entry.value->setToolTip(lwLocalizedString(QStringLiteral("This value is not valid."), {}));
        return;
    }
    entry.value->setStyleSheet({});
    entry.value->setToolTip({});
    // Committing the same value again writes nothing and posts nothing.
    if (values.valueAtIndex(index) == value)
        return;
    values.replaceValueAtIndex(index, value);
    storeMultiValue(entry.property, values);
    // The field then shows the value as it was stored: text typed with blanks around it comes back
    // trimmed.
    const QString shown = displayText(value);
    if (entry.value->text() != shown)
        entry.value->setText(shown);
}

void LWBlockContentViewMultiValue::setLabelAtRow(int row, const QString& label)
{
    if (row < 0 || row >= numberOfRows() || label.isEmpty() || !isEditable())
        return;
    QKMultiValue values = _working.value(_rows[row].property);
    const int index = values.indexForIdentifier(_rows[row].identifier);
    if (index < 0 || values.labelAtIndex(index) == label)
        return;
    values.replaceLabelAtIndex(index, label);
    storeMultiValue(_rows[row].property, values);
    // No entry moved, so refilling this one pop-up is enough and the rows stay.
    fillLabelPopUp(_rows[row].label, label);
}

void LWBlockContentViewMultiValue::addRow(const QString& label)
{
    if (!isEditable())
        return;
    QString newLabel = label;
    if (newLabel.isEmpty()) {
        // The first offered label not yet used, else the first.
        const QList<LWOfferedLabel>& offered = LWBlockLabels::offeredLabels(_blockKind);
        QStringList used;
        for (int r = 0; r < numberOfRows(); ++r)
            used.append(labelAtRow(r));
        // With home, work and other offered and home in use, this picks work. When each one is in
        // use, the first is used again.
        for (const LWOfferedLabel& candidate : offered) {
            if (!used.contains(candidate.constant)) {
                newLabel = candidate.constant;
                break;
            }
        }
        if (newLabel.isEmpty() && !offered.isEmpty())
            newLabel = offered.first().constant;
    }
    const QString property = propertyForNewEntry(newLabel);
    QKMultiValue values = _working.value(property);
    // The blank entry is stored at once, before the user types; pruneEmptyValues drops it if it
    // stays blank.
    values.addValue(QString(), newLabel);
    storeMultiValue(property, values);
    rebuildRows();
    if (LWAutocompleteTextField* field = valueFieldAtRow(numberOfRows() - 1))
        field->setFocus();
}

void LWBlockContentViewMultiValue::removeRow(int row)
{
    // A -1 from rowOfWidget ends here too.
    if (row < 0 || row >= numberOfRows() || !isEditable())
        return;
    const QString property = _rows[row].property;
    QKMultiValue values = _working.value(property);
    values.removeValueAndLabelAtIndex(values.indexForIdentifier(_rows[row].identifier));
    storeMultiValue(property, values);
    rebuildRows();
}

void LWBlockContentViewMultiValue::makePrimaryRow(int row)
{
    if (row < 0 || row >= numberOfRows() || !isEditable())
        return;
    QKMultiValue values = _working.value(_rows[row].property);
    // The primary entry is set within the row's own property; if the list refuses the identifier,
    // nothing is stored.
    if (!values.setPrimaryIdentifier(_rows[row].identifier))
        return;
    storeMultiValue(_rows[row].property, values);
    for (int r = 0; r < numberOfRows(); ++r)
        _rows[r].primary->setChecked(r == row);
}

bool LWBlockContentViewMultiValue::hasContent() const
{
    const QKRecordRef& record = representedObject();
    if (!record)
        return false;
    for (const QString& property : properties()) {
        // Asks for the record's values and not _working, so blank rows from the template do not
        // count as content.
        const QKMultiValue values = storedMultiValue(property);
        for (int index = 0; index < values.count(); ++index) {
            if (!isEmptyValue(values.valueAtIndex(index)))
                return true;
        }
    }
    return false;
}

void LWBlockContentViewMultiValue::pruneEmptyValues()
{
    const QKRecordRef& record = representedObject();
    if (!record)
        return;
    bool changed = false;
    for (const QString& property : properties()) {
        // Reads the record's own list, past any filtering or merging a subclass does in
        // storedMultiValue.
        const QVariant stored = record->valueForProperty(property);
        if (!stored.isValid())
            continue;
        QKMultiValue values = stored.value<QKMultiValue>();
        const int before = values.count();
        // Goes backwards, so a removal does not shift entries still to be checked: of a text and
        // two blanks, indexes 2 and 1 go and 0 stays.
        for (int index = values.count() - 1; index >= 0; --index) {
            if (isEmptyValue(values.valueAtIndex(index)))
                values.removeValueAndLabelAtIndex(index);
        }
        if (values.count() == before)
            continue;
        // A list with nothing left is written as an invalid value. The write goes straight to the
        // record and not through setRecordValue, so this method posts no update notification.
        record->setValue(values.isEmpty() ? QVariant() : QVariant::fromValue(values), property);
        _working.insert(property, values);
        changed = true;
    }
    if (changed)
        rebuildRows();
}
