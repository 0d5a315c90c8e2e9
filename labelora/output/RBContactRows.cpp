/*
 * Turns address book records into what a contact row shows: its name text, the name of its image
 * and its font size. The name comes from the person's name parts or, for a record shown as a
 * company, from its organization. The functions work from their arguments alone and keep no state.
 */
#include "labelora/output/RBContactRows.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABTypedefs.h"

namespace rb_contact_rows {

namespace {

QString primaryZIP(const platform::ABPerson& person)
{
    const auto addresses = person.valueForProperty(platform::kABAddressProperty).value<platform::ABMultiValue>();
    // The index is checked on both sides, so a person without a valid primary address gives an
    // empty ZIP.
    const int primary = addresses.indexForIdentifier(addresses.primaryIdentifier());
    if (primary < 0 || primary >= addresses.count())
        return {};
    return addresses.valueAtIndex(primary).toMap().value(platform::kABAddressZIPKey).toString();
}

} // namespace

bool showsAsCompany(const platform::ABPerson& person)
{
    return (person.valueForProperty(platform::kABPersonFlags).toLongLong() & platform::kABShowAsMask)
        == platform::kABShowAsCompany;
}

QString personName(const platform::ABPerson& person, bool firstNameFirst, qint64 sortField)
{
    using namespace platform;
    QString first = person.valueForProperty(kABFirstNameProperty).toString();
    const QString middle = person.valueForProperty(kABMiddleNameProperty).toString();
    const QString last = person.valueForProperty(kABLastNameProperty).toString();
    // The middle name joins the first before the order is chosen: A, B and C give "A B C" or "C A
    // B". Without a first name it takes that place.
    if (!middle.isEmpty())
        first = first.isEmpty() ? middle : first + QLatin1Char(' ') + middle;

    QString name;
    if (showsAsCompany(person))
        name = person.valueForProperty(kABOrganizationProperty).toString();
    else if (first.isEmpty() || last.isEmpty())
        name = first.isEmpty() ? last : first;
    else
        name = firstNameFirst ? first + QLatin1Char(' ') + last : last + QLatin1Char(' ') + first;

    // An empty name stays empty rather than becoming a bare ZIP behind a dash.
    if (sortField == 3 && !name.isEmpty()) {
        const QString zip = primaryZIP(person);
        if (!zip.isEmpty())
            name += QStringLiteral(" - ") + zip;
    }
    return name;
}

QString imageName(RowImage image)
{
    switch (image) {
    case RowImage::AllGroup: return QStringLiteral("allGroup");
    case RowImage::Group: return QStringLiteral("group");
    case RowImage::Person: return QStringLiteral("person");
    case RowImage::Organization: return QStringLiteral("organization");
    case RowImage::SelfPerson: return QStringLiteral("selfPerson");
    }
    return {};
}

FontSize fontSizeForTableFontSize(qint64 size)
{
    if (size == 0)
        return { 11, 15 };
    if (size == 1)
        return { 13, 17 };
    // Sizes other than 0 and 1 land here, negative ones too.
    return { 14, 18 };
}

} // namespace rb_contact_rows
