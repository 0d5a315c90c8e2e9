// One address of the card.
#include "frameworks/QKDataModelGUI/LWBlockContentViewAddressEntity.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWAddressBookResourceRepository.h"
#include "frameworks/QKDataModelGUI/LWAutocompleteTextField.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWCardSettings.h"
#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"

#include "platform/appkit/PopUpButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

const QString LWBCVAddressEntityDidChangeMultiValueNotification
    = QStringLiteral("LWBCVAddressEntityDidChangeMultiValueNotification");

namespace {

QString lwAddressPlaceholder(const QString& key)
{
    static const QHash<QString, QString> texts = {
        { QKAddressStreetKey, QStringLiteral("Street") },
        { QKAddressCityKey, QStringLiteral("City") },
        { QKAddressStateKey, QStringLiteral("State") },
        { QKAddressPostalCodeKey, QStringLiteral("ZIP") },
        { QKAddressCountryKey, QStringLiteral("Country") },
    };
    return lwLocalizedString(texts.value(key), QStringLiteral("LWBlockContentViewAddressEntity"));
}

// The country code alone does not make an address, but the country's name does. A map with only a
// code, or a code and a city of blanks, is empty; one with a street is not.
bool lwAddressIsEmpty(const QVariantMap& address)
{
    for (auto it = address.cbegin(); it != address.cend(); ++it) {
        if (it.key() != QKAddressCountryCodeKey && !it.value().toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

// A block edits one entry, at _addressIndex, of the record's list of addresses. Reads go through
// address() and user edits through storeAddress, which puts the whole list back. An index at or
// past the end of the list stands for an address not stored yet.
LWBlockContentViewAddressEntity::LWBlockContentViewAddressEntity(QObject* parent)
    : LWBlockContentViewController(parent)
{
}

LWBlockContentViewAddressEntity::~LWBlockContentViewAddressEntity() = default;

void LWBlockContentViewAddressEntity::loadView(QWidget* view)
{
    _layout = new QVBoxLayout(view);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    _labelPopUp = new platform::PopUpButton(false, view);
    _labelPopUp->setObjectName(QStringLiteral("label"));
    top->addWidget(_labelPopUp);
    top->addStretch(1);
    _countryPopUp = new platform::PopUpButton(false, view);
    _countryPopUp->setObjectName(QStringLiteral("country"));
    const LWAddressBookResourceRepository& repository = LWAddressBookResourceRepository::sharedRepository();
    // The countries are the same for every record, so they are filled in once here; the labels
    // depend on the record and are filled in at each load.
    for (const QString& code : repository.countryCodes()) {
        QAction* item = _countryPopUp->addItemWithTitle(LWAddressBookResourceRepository::countryName(code));
        item->setData(code);
    }
    top->addWidget(_countryPopUp);
    _addButton = new QToolButton(view);
    _addButton->setObjectName(QStringLiteral("addButton"));
    _addButton->setText(QStringLiteral("+"));
    _addButton->setAutoRaise(true);
    top->addWidget(_addButton);
    _layout->addLayout(top);
    // The fields have a box of their own, so rebuildFields can replace them without touching the
    // row of pop-ups above.
    _fieldBox = new QWidget(view);
    _fieldGrid = new QGridLayout(_fieldBox);
    _fieldGrid->setContentsMargins(0, 0, 0, 0);
    _fieldGrid->setSpacing(2);
    _layout->addWidget(_fieldBox);
    _labelPopUp->setAction([this](QAction* item) { setLabel(item->data().toString()); });
    _countryPopUp->setAction([this](QAction* item) { setCountryCode(item->data().toString()); });
    // Only passes the request on; this block adds no address itself.
    connect(_addButton, &QToolButton::clicked, this, [this] { emit addAddressRequested(); });
}

QVariantMap LWBlockContentViewAddressEntity::address() const
{
    const QKRecordRef& record = representedObject();
    if (!record)
        return {};
    // Read from the record at each call and not cached, so an edit of one field starts from what
    // is stored and keeps the other parts.
    const QKMultiValue addresses = record->valueForProperty(QKAddressesProperty).value<QKMultiValue>();
    return addresses.valueAtIndex(_addressIndex).toMap();
}

QString LWBlockContentViewAddressEntity::countryCode() const
{
    const QString code = address().value(QKAddressCountryCodeKey).toString().trimmed().toLower();
    // The default country only decides what is shown; it is not written to the address. Lower case
    // is needed because rebuildFields compares the code exactly with the menu items' data.
    return code.isEmpty() ? settings().defaultCountryFormat.toLower() : code;
}

void LWBlockContentViewAddressEntity::loadRecordIntoView()
{
    // Comes first because the pop-ups and the layout do not exist until loadView has run.
    view();
    const QKRecordRef& record = representedObject();
    const QKMultiValue addresses
        = record ? record->valueForProperty(QKAddressesProperty).value<QKMultiValue>() : QKMultiValue();
    // An address not stored yet has no label in the list and shows the one meant for it, which
    // storeAddress uses when it adds the entry.
    const QString label
        = _addressIndex < addresses.count() ? addresses.labelAtIndex(_addressIndex) : _newLabel;
    _labelPopUp->removeAllItems();
    QAction* selected = nullptr;
    for (const LWOfferedLabel& offered : LWBlockLabels::offeredLabels(LWBlockLabels::AddressBlock)) {
        QAction* item
            = _labelPopUp->addItemWithTitle(lwLocalizedString(offered.text, QStringLiteral("Labels")));
        item->setData(offered.constant);
        if (offered.constant == label)
            selected = item;
    }
    // A label that is not among the offered ones gets an item of its own, or the pop-up would show
    // a label the address does not have.
    if (!selected && !label.isEmpty()) {
        selected = _labelPopUp->addItemWithTitle(LWBlockLabels::localizedLabel(label));
        selected->setData(label);
    }
    if (selected)
        _labelPopUp->selectItem(selected);
    rebuildFields();
}

void LWBlockContentViewAddressEntity::rebuildFields()
{
    const QString code = countryCode();
    for (QAction* item : _countryPopUp->items()) {
        if (item->data().toString() == code)
            _countryPopUp->selectItem(item);
    }
    const QList<QStringList> lines = LWAddressBookResourceRepository::sharedRepository().fieldLinesForCountry(
        code, settings().alwaysPlacePostalCodeFirst);
    const QVariantMap shown = address();
    // The same layout keeps its fields.
    if (lines == _lines && !_fields.isEmpty()) {
        for (auto it = _fields.cbegin(); it != _fields.cend(); ++it) {
            // Shown text must not count as an edit, since the editingFinished handler stores
            // whatever is marked as modified.
            it.value()->setText(shown.value(it.key()).toString());
            it.value()->setModified(false);
        }
        return;
    }
    // Deleting a widget also takes it out of the grid. The map must be cleared right after, as it
    // still holds the deleted pointers.
    for (LWAutocompleteTextField* field : std::as_const(_fields))
        delete field;
    _fields.clear();
    _order.clear();
    _lines = lines;
    int lineIndex = 0;
    for (const QStringList& line : lines) {
        int column = 0;
        for (const QString& key : line) {
            // The country has its menu.
            if (key == QKAddressCountryKey || key == QKAddressCountryCodeKey)
                continue;
            auto* field = new LWAutocompleteTextField(_fieldBox);
            field->setObjectName(key);
            field->setPlaceholderText(lwAddressPlaceholder(key));
            field->setText(shown.value(key).toString());
            // The street spans three columns and other fields one, so a line of three fields comes
            // out as wide as the street.
            _fieldGrid->addWidget(field, lineIndex, column++, 1, key == QKAddressStreetKey ? 3 : 1);
            _fields.insert(key, field);
            _order.append(key);
            // editingFinished can come twice for one edit, on Return and again when focus leaves.
            // The modified flag is cleared before storing, so the second signal finds nothing to
            // do.
            connect(field, &QLineEdit::editingFinished, this, [this, key, field] {
                if (field->isModified()) {
                    field->setModified(false);
                    setValueForKey(field->text(), key);
                }
            });
        }
        // A line that held only the country produced no field and takes no row, which avoids a gap
        // in the grid.
        if (column > 0)
            ++lineIndex;
    }
    // The current states are set once more so that they reach the fields just made.
    setEditable(isEditable());
    setEnabled(isEnabled());
    setZoomFactor(zoomFactor());
}

void LWBlockContentViewAddressEntity::storeAddress(const QVariantMap& newAddress, const QString& label)
{
    const QKRecordRef& record = representedObject();
    // Without a record, or in a block that is not editable, the change is dropped silently.
    if (!record || !isEditable())
        return;
    QKMultiValue addresses = record->valueForProperty(QKAddressesProperty).value<QKMultiValue>();
    if (_addressIndex < addresses.count()) {
        addresses.replaceValueAtIndex(_addressIndex, newAddress);
        // An empty label means that the stored one stays, which is what edits of fields and
        // country pass.
        if (!label.isEmpty())
            addresses.replaceLabelAtIndex(_addressIndex, label);
    } else {
        // The count before adding is the new entry's index: with two addresses stored it becomes
        // 2, and the next edit replaces that entry instead of adding another.
        _addressIndex = addresses.count();
        addresses.addValue(newAddress, label.isEmpty() ? _newLabel : label);
    }
    setRecordValue(QVariant::fromValue(addresses), QKAddressesProperty);
}

void LWBlockContentViewAddressEntity::setValueForKey(const QString& text, const QString& key)
{
    QVariantMap changed = address();
    const QString value = text.trimmed();
    if (changed.value(key).toString() == value)
        return;
    // A cleared part loses its key, so the address holds no empty strings from editing.
    if (value.isEmpty())
        changed.remove(key);
    else
        changed.insert(key, value);
    storeAddress(changed, {});
    // Shows the trimmed text that was stored: " Rome " becomes "Rome".
    if (LWAutocompleteTextField* field = _fields.value(key); field && field->text() != value)
        field->setText(value);
}

void LWBlockContentViewAddressEntity::setCountryCode(const QString& code)
{
    QVariantMap changed = address();
    changed.insert(QKAddressCountryCodeKey, code.toLower());
    // Code and name are written together so that they agree: "uk" is stored with the United
    // Kingdom's name.
    changed.insert(QKAddressCountryKey, LWAddressBookResourceRepository::countryName(code));
    storeAddress(changed, {});
    // Another country may have other lines, so the fields are laid out again from the address just
    // stored.
    rebuildFields();
}

void LWBlockContentViewAddressEntity::setLabel(const QString& label)
{
    if (label.isEmpty())
        return;
    // Choosing a label for an address not stored yet adds it, still empty, under that label;
    // pruneEmptyValues takes it out again if it stays empty.
    storeAddress(address(), label);
}

bool LWBlockContentViewAddressEntity::hasContent() const
{
    return !lwAddressIsEmpty(address());
}

void LWBlockContentViewAddressEntity::pruneEmptyValues()
{
    // The first address block speaks for all addresses.
    const QKRecordRef& record = representedObject();
    // One block sweeps the whole list, so the blocks of the other addresses leave at once.
    if (!record || _addressIndex != 0)
        return;
    const QVariant stored = record->valueForProperty(QKAddressesProperty);
    if (!stored.isValid())
        return;
    QKMultiValue addresses = stored.value<QKMultiValue>();
    const int before = addresses.count();
    // Goes backwards because a removal moves later entries down: going forward, removing entry 1
    // would turn entry 2 into 1 and skip it.
    for (int index = addresses.count() - 1; index >= 0; --index) {
        if (lwAddressIsEmpty(addresses.valueAtIndex(index).toMap()))
            addresses.removeValueAndLabelAtIndex(index);
    }
    // The record is written only when something was removed. If no address is left, the property
    // becomes an invalid value, not an empty list.
    if (addresses.count() != before)
        record->setValue(
            addresses.isEmpty() ? QVariant() : QVariant::fromValue(addresses), QKAddressesProperty);
}
