/*
 * Holds the fixed table of list columns and moves cell values between a person and those columns.
 * Reading and writing both look the identifier up in the table and branch on the column's kind.
 * Address columns work on one entry inside the primary address, primary-value columns on the
 * primary entry of a multi-value property, and the remaining kinds use the identifier directly as
 * a property name. The two directions have to treat a kind alike, or an edited cell would not show
 * what was stored.
 */
#include "Organizer/Source/contacts/LWContactListColumns.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"

const QList<LWContactListColumn>& LWContactListColumns::allColumns()
{
    using C = LWContactListColumn;
    // Built once and never changed, so the reference returned here and the pointers from
    // columnWithIdentifier stay valid while the program runs. The tags have a gap after 5521: the
    // creation date has tag 5524 but index 22, so a tag cannot be turned into an index by
    // subtracting 5500.
    static const QList<C> columns {
        { 5500, QStringLiteral("Icon"), QStringLiteral("Type"), 30, 30, 30, C::Icon },
        { 5501, QKTitleProperty, QStringLiteral("Title"), 50, 50, 0, C::Text },
        { 5502, QKFirstNameProperty, QStringLiteral("First"), 50, 50, 0, C::Text },
        { 5503, QKMiddleNameProperty, QStringLiteral("Middle"), 50, 50, 0, C::Text },
        { 5504, QKLastNameProperty, QStringLiteral("Last"), 50, 50, 0, C::Text },
        { 5505, QKSuffixProperty, QStringLiteral("Suffix"), 50, 50, 0, C::Text },
        { 5506, QKFirstNamePhoneticProperty, QStringLiteral("Phonetic First"), 50, 50, 0, C::Text },
        { 5507, QKLastNamePhoneticProperty, QStringLiteral("Phonetic Last"), 50, 50, 0, C::Text },
        { 5508, QKMaidenNameProperty, QStringLiteral("Maiden Name"), 50, 50, 0, C::Text },
        { 5509, QKJobTitleProperty, QStringLiteral("Job Title"), 50, 50, 0, C::Text },
        { 5510, QKDepartmentProperty, QStringLiteral("Department"), 50, 50, 0, C::Text },
        { 5511, QKOrganizationProperty, QStringLiteral("Organization"), 50, 50, 0, C::Text },
        { 5512, QKIsCompanyProperty, QStringLiteral("Is Organization"), 50, 50, 0, C::Switch },
        { 5513, QKAddressStreetKey, QStringLiteral("Street"), 100, 50, 0, C::AddressEntry },
        { 5514, QKAddressCityKey, QStringLiteral("City"), 50, 50, 0, C::AddressEntry },
        { 5515, QKAddressStateKey, QStringLiteral("State/Province"), 50, 50, 0, C::AddressEntry },
        { 5516, QKAddressPostalCodeKey, QStringLiteral("Postal Code"), 50, 50, 0, C::AddressEntry },
        { 5517, QKAddressRegionKey, QStringLiteral("Postal District"), 50, 50, 0, C::AddressEntry },
        { 5518, QKAddressCountryKey, QStringLiteral("Country"), 50, 50, 0, C::AddressEntry },
        { 5519, QKPhoneNumbersProperty, QStringLiteral("Phone"), 50, 50, 0, C::PrimaryValue },
        { 5520, QKEmailAddressesProperty, QStringLiteral("E-Mail"), 50, 50, 0, C::PrimaryValue },
        { 5521, QKURLsProperty, QStringLiteral("URL"), 50, 50, 0, C::PrimaryValue },
        { 5524, QKCreationDateProperty, QStringLiteral("Creation Date"), 50, 50, 0, C::Date },
        { 5525, QKModificationDateProperty, QStringLiteral("Modification Date"), 50, 50, 0, C::Date },
    };
    return columns;
}

const LWContactListColumn* LWContactListColumns::columnWithIdentifier(const QString& identifier)
{
    // A linear search, with identifiers compared case-sensitively.
    for (const LWContactListColumn& column : allColumns())
        if (column.identifier == identifier)
            return &column;
    return nullptr;
}

QStringList LWContactListColumns::defaultColumnIdentifiers()
{
    return { QStringLiteral("Icon"), QKFirstNameProperty, QKLastNameProperty, QKJobTitleProperty,
        QKOrganizationProperty, QKAddressStreetKey, QKAddressCityKey, QKAddressStateKey,
        QKAddressPostalCodeKey, QKPhoneNumbersProperty, QKEmailAddressesProperty };
}

QVariant LWContactListColumns::valueForColumn(const QKPerson& person, const QString& identifier)
{
    const LWContactListColumn* column = columnWithIdentifier(identifier);
    // Answered before the kinds are looked at, because "Icon" is a column identifier and not a
    // property name.
    if (identifier == QLatin1String("Icon"))
        return person.isCompany();
    if (column && column->kind == LWContactListColumn::AddressEntry) {
        const QKMultiValue addresses
            = QKMultiValue::fromPropertyList(person.valueForProperty(QKAddressesProperty));
        const QVariant primary = addresses.valueForPrimaryIdentifier();
        // The identifier is the key inside the address dictionary. A person without a primary
        // address, or with one that lacks this entry, gives an empty string and not an invalid
        // value.
        return primary.isValid() ? primary.toMap().value(identifier, QString()) : QVariant(QString());
    }
    if (column && column->kind == LWContactListColumn::PrimaryValue) {
        const QVariant primary
            = QKMultiValue::fromPropertyList(person.valueForProperty(identifier)).valueForPrimaryIdentifier();
        return primary.isValid() ? primary : QVariant(QString());
    }
    // Text, switch and date columns end here, and so does an identifier missing from the table,
    // for which column is null. The value may be invalid when the property is unset; sorting
    // allows for that.
    return person.valueForProperty(identifier);
}

void LWContactListColumns::setValueForColumn(
    QKPerson& person, const QString& identifier, const QVariant& value)
{
    const LWContactListColumn* column = columnWithIdentifier(identifier);
    if (column && column->kind == LWContactListColumn::AddressEntry) {
        QKMultiValue addresses = QKMultiValue::fromPropertyList(person.valueForProperty(QKAddressesProperty));
        const int primary = addresses.indexOfPrimaryIdentifier();
        if (primary >= 0) {
            // The map is a copy, so it has to be put back after the change. Its other entries
            // survive: editing the city leaves the street as it was.
            QVariantMap address = addresses.valueAtIndex(primary).toMap();
            address.insert(identifier, value);
            addresses.replaceValueAtIndex(primary, address);
        } else {
            // Typing a city for someone without a primary address adds an address holding just
            // that city.
            addresses.addValue(QVariantMap { { identifier, value } }, QKLabelHome);
        }
        // Until this call the edit exists only in the local multi-value; the whole list is written
        // back, including the addresses that were not touched.
        person.setValue(QVariant::fromValue(addresses), QKAddressesProperty);
        return;
    }
    if (column && column->kind == LWContactListColumn::PrimaryValue) {
        QKMultiValue values = QKMultiValue::fromPropertyList(person.valueForProperty(identifier));
        // A negative index means there is no primary entry, and then the value is added as a new
        // one.
        const int primary = values.indexOfPrimaryIdentifier();
        if (primary >= 0)
            values.replaceValueAtIndex(primary, value);
        else
            values.addValue(value, QKLabelHome);
        person.setValue(QVariant::fromValue(values), identifier);
        return;
    }
    person.setValue(value, identifier);
}
