/*
 * Checks the contact list's helpers directly, without building a tab: sort state, columns and cell
 * edits, search sessions, zoom numbers, the follow-up offer for organizations and the bold part of
 * a name. Sort state travels as a list of maps, which the tests turn to and from short strings so
 * that expected orders can be read in a table. The column tests write through the column helpers
 * and then read the person's stored property, so the shown text and the stored form are both
 * covered. People are built in memory and no library is involved.
 */
#include "Organizer/Source/contacts/LWContactListColumns.h"
#include "Organizer/Source/contacts/LWContactListSorting.h"
#include "Organizer/Source/contacts/LWContactNameFormatting.h"
#include "Organizer/Source/contacts/LWContactSearches.h"
#include "Organizer/Source/contacts/LWContactZoom.h"
#include "Organizer/Source/contacts/LWOrganizationFollowUp.h"
#include "frameworks/QKDataModel/QKContactSearchSession.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <gmock/gmock.h>

namespace {

using S = LWContactListSorting;

// Flattens each sort entry to its column name plus "+" for ascending or "-" for descending, so
// lastName with a true sortUpKey becomes "lastName+". An entry that lacks sortUpKey would read as
// descending, since a missing value converts to false.
QStringList sortNames(const QVariantList& sort)
{
    QStringList names;
    for (const QVariant& entry : sort)
        names.append(entry.toMap().value(S::sortColumnNameKey).toString()
            + (entry.toMap().value(S::sortUpKey).toBool() ? QStringLiteral("+") : QStringLiteral("-")));
    return names;
}

TEST(ContactListSorting, DefaultSortShowsLastThenFirst)
{
    const QVariantList sort = S::defaultSortColumns();
    // The image name joins the direction with the one-based place in the sort; a column outside
    // the sort gets an empty name.
    EXPECT_EQ(S::indicatorImageName(sort, QKLastNameProperty), QStringLiteral("Up1"));
    EXPECT_EQ(S::indicatorImageName(sort, QKFirstNameProperty), QStringLiteral("Up2"));
    EXPECT_EQ(S::indicatorImageName(sort, QKOrganizationProperty), QString());
    // The id goes behind the sort columns, so it decides only between people whom these leave
    // equal.
    EXPECT_EQ(sortNames(S::withUniqueIDLast(sort)),
        (QStringList {
            QStringLiteral("lastName+"), QStringLiteral("firstName+"), QStringLiteral("uniqueId+") }));
}

TEST(ContactListSorting, HeaderClicks)
{
    struct Case {
        const char* name;
        QStringList before; // identifiers, "-" suffix for descending
        QString clicked;
        bool shift;
        // Written as sortNames prints it, so ascending carries an explicit "+" here, unlike in
        // before.
        QStringList after;
    };
    // Parses the short form: "b-" gives the name "b" with down true and so a descending entry,
    // while a bare "a" ascends. Every hyphen is taken out, so identifiers in the table must
    // contain none.
    const auto make = [](const QStringList& names) {
        QVariantList sort;
        for (QString name : names) {
            const bool down = name.endsWith(QLatin1Char('-'));
            name.remove(QLatin1Char('-'));
            sort.append(S::sortEntry(name, !down));
        }
        return sort;
    };
    // A plain click on "b" in the sort "a", "b" keeps both places and turns b alone, while "c",
    // which is not in the sort, drops both and starts afresh. A shift click adds or removes,
    // within the limits of one column at least and five at most.
    const Case cases[] = {
        { "plain click on a new column sorts by it alone", { "a", "b" }, "c", false, { "c+" } },
        { "plain click flips only its column", { "a", "b" }, "b", false, { "a+", "b-" } },
        { "shift adds a column at the end", { "a", "b" }, "c", true, { "a+", "b+", "c+" } },
        { "shift removes a sort column", { "a", "b", "c" }, "b", true, { "a+", "c+" } },
        { "shift never removes the last column", { "a" }, "a", true, { "a+" } },
        { "a sixth column is never added", { "a", "b", "c", "d", "e" }, "f", true,
            { "a+", "b+", "c+", "d+", "e+" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(sortNames(S::sortColumnsAfterHeaderClick(make(c.before), c.clicked, c.shift)), c.after)
            << c.name;
}

TEST(ContactListSorting, IndicatorsNumberTheFirstFive)
{
    QVariantList sort { S::sortEntry("a", true), S::sortEntry("b", false) };
    // The number comes from the place in the list and the word from the direction: second and
    // descending gives "Down2".
    EXPECT_EQ(S::indicatorImageName(sort, "b"), QStringLiteral("Down2"));
}

// A null string leaves its property unset, while an empty one that is not null would be stored.
// The sort test passes {} to get a person with no last name at all.
std::shared_ptr<QKPerson> listPerson(const QString& id, const QString& first, const QString& last)
{
    auto person = std::make_shared<QKPerson>(id);
    if (!first.isNull())
        person->setValue(first, QKFirstNameProperty);
    if (!last.isNull())
        person->setValue(last, QKLastNameProperty);
    return person;
}

TEST(ContactListSorting, SortsByTheColumnsThenTheUniqueID)
{
    // Id 3 stands ahead of id 2 although both read Anna Berg when case is ignored, so a sort that
    // merely kept the input order on ties would fail. Carl comes last because he shares the last
    // name and his first name sorts after Anna.
    QKRecordList people { listPerson("3:QKPerson", "anna", "Berg"), listPerson("1:QKPerson", "Carl", "berg"),
        listPerson("2:QKPerson", "Anna", "Berg"), listPerson("4:QKPerson", "Zed", {}) };
    S::sortPeople(people, S::withUniqueIDLast(S::defaultSortColumns()));
    QStringList order;
    for (const QKRecordRef& person : people)
        order.append(person->uniqueId());
    // The missing last name sorts as "" first; case does not matter; the id breaks the tie.
    EXPECT_EQ(order, (QStringList { "4:QKPerson", "2:QKPerson", "3:QKPerson", "1:QKPerson" }));
}

TEST(ContactListColumns, TwentyFourColumnsWithTheirTags)
{
    // These figures pin the column table, so adding a column or changing a width or the default
    // set means changing them here too.
    EXPECT_EQ(LWContactListColumns::allColumns().size(), 24);
    EXPECT_EQ(LWContactListColumns::columnWithIdentifier("Icon")->width, 30);
    EXPECT_EQ(LWContactListColumns::columnWithIdentifier(QKAddressStreetKey)->width, 100);
    EXPECT_FALSE(LWContactListColumns::columnWithIdentifier(QKCreationDateProperty)->editable());
    EXPECT_EQ(LWContactListColumns::defaultColumnIdentifiers().size(), 11);
}

TEST(ContactListColumns, TypingACityMakesAHomeAddress)
{
    QKPerson person;
    EXPECT_EQ(LWContactListColumns::valueForColumn(person, QKAddressCityKey), QString());
    // The person has no address yet, so this write has to create one. It gets the home label and
    // holds the city alone, with no empty entries for the other address parts.
    LWContactListColumns::setValueForColumn(person, QKAddressCityKey, QStringLiteral("Lund"));
    const QKMultiValue addresses
        = QKMultiValue::fromPropertyList(person.valueForProperty(QKAddressesProperty));
    ASSERT_EQ(addresses.count(), 1);
    EXPECT_EQ(addresses.labelAtIndex(0), QKLabelHome);
    EXPECT_EQ(
        addresses.valueAtIndex(0).toMap(), (QVariantMap { { QKAddressCityKey, QStringLiteral("Lund") } }));
    // The second write has to merge into the address made above; a new dictionary in its place
    // would lose Lund.
    LWContactListColumns::setValueForColumn(person, QKAddressStreetKey, QStringLiteral("Storgatan 1"));
    EXPECT_EQ(LWContactListColumns::valueForColumn(person, QKAddressCityKey), QStringLiteral("Lund"));
    EXPECT_EQ(
        LWContactListColumns::valueForColumn(person, QKAddressStreetKey), QStringLiteral("Storgatan 1"));
}

TEST(ContactListColumns, ValuesAsTheCardStoresThemShowAndTakeEditsWithoutLosingTheOthers)
{
    QKPerson person;
    QKMultiValue addresses;
    addresses.addValue(QVariantMap { { QKAddressCityKey, QStringLiteral("Springfield") } }, QKLabelHome);
    addresses.addValue(QVariantMap { { QKAddressCityKey, QStringLiteral("Paris") } }, QKLabelWork);
    // The variant holds the QKMultiValue itself here, not its property list, and the column code
    // has to read and write this form as well.
    person.setValue(QVariant::fromValue(addresses), QKAddressesProperty);
    QKMultiValue phones;
    phones.addValue(QStringLiteral("2175550100"), QKLabelWork);
    phones.addValue(QStringLiteral("2175550101"), QKLabelHome);
    person.setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
    // The entry at index 0 is shown whatever its label: home for the address, work for the phone.
    EXPECT_EQ(LWContactListColumns::valueForColumn(person, QKAddressCityKey), QStringLiteral("Springfield"));
    EXPECT_EQ(
        LWContactListColumns::valueForColumn(person, QKPhoneNumbersProperty), QStringLiteral("2175550100"));

    // An edit may touch index 0 alone: Springfield becomes Lund while Paris stays, and both values
    // keep their count of two.
    LWContactListColumns::setValueForColumn(person, QKAddressCityKey, QStringLiteral("Lund"));
    LWContactListColumns::setValueForColumn(person, QKPhoneNumbersProperty, QStringLiteral("2175550199"));
    // The card reads what the list wrote.
    const QKMultiValue edited = person.valueForProperty(QKAddressesProperty).value<QKMultiValue>();
    ASSERT_EQ(edited.count(), 2);
    EXPECT_EQ(edited.valueAtIndex(0).toMap().value(QKAddressCityKey), QStringLiteral("Lund"));
    EXPECT_EQ(edited.valueAtIndex(1).toMap().value(QKAddressCityKey), QStringLiteral("Paris"));
    const QKMultiValue numbers = person.valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>();
    ASSERT_EQ(numbers.count(), 2);
    EXPECT_EQ(numbers.valueAtIndex(0), QStringLiteral("2175550199"));
}

TEST(ContactListColumns, TypingAPhoneReplacesThePrimaryNumber)
{
    QKPerson person;
    LWContactListColumns::setValueForColumn(person, QKPhoneNumbersProperty, QStringLiteral("111"));
    // The second number overwrites index 0 instead of being added, so the count stays at one.
    LWContactListColumns::setValueForColumn(person, QKPhoneNumbersProperty, QStringLiteral("222"));
    const QKMultiValue phones
        = QKMultiValue::fromPropertyList(person.valueForProperty(QKPhoneNumbersProperty));
    ASSERT_EQ(phones.count(), 1);
    EXPECT_EQ(phones.valueAtIndex(0), QStringLiteral("222"));
}

TEST(ContactSearches, QuickSearchKeepsEmptyWords)
{
    // The two spaces split the text into "ann", "" and "berg", which makes three criteria with an
    // empty one in the middle.
    const auto session = LWContactSearches::quickSearch(0, QStringLiteral("ann  berg"));
    EXPECT_EQ(session->logic(), QKSearchLogicAll);
    ASSERT_EQ(session->criteria().size(), 3);
    EXPECT_EQ(session->criteria()[1].item, QString());
    for (const QKSearchCriterion& criterion : session->criteria())
        EXPECT_EQ(criterion.operatorType, QKSearchContains);
}

TEST(ContactSearches, AlphabetBarSearches)
{
    // The second argument chooses the criterion number: 1 gives 22 here, and 0 gives 23 for the
    // digits below.
    const auto letter = LWContactSearches::alphabetBarSearch(QStringLiteral("B"), 1);
    EXPECT_EQ(letter->logic(), QKSearchLogicAny);
    ASSERT_EQ(letter->criteria().size(), 1);
    EXPECT_EQ(letter->criteria()[0].criteria, 22);
    EXPECT_EQ(letter->criteria()[0].operatorType, QKSearchBeginsWith);
    // "#" covers the digits, so it needs ten criteria, one for each of "0" to "9" in that order.
    const auto digits = LWContactSearches::alphabetBarSearch(QStringLiteral("#"), 0);
    ASSERT_EQ(digits->criteria().size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(digits->criteria()[i].item, QString::number(i));
        EXPECT_EQ(digits->criteria()[i].criteria, 23);
    }
    EXPECT_EQ(LWContactSearches::sortKeyCriterion(7), 19);
    // "CAB A" is taken apart into letters, the space and the second A are dropped and the rest is
    // put in order; the given title leads and "#" ends the list.
    EXPECT_EQ(LWContactSearches::alphabetBarLabels(QStringLiteral("CAB A"), QStringLiteral("All")),
        (QStringList { "All", "A", "B", "C", "#" }));
}

TEST(ContactZoom, SnapsNearTheMiddleAndScales)
{
    // Values 0.1 away from 6 are pulled to it, while 5.8 and 6.2, at 0.2 away, stay as they are.
    EXPECT_DOUBLE_EQ(LWContactZoom::snappedValue(5.9), 6.0);
    EXPECT_DOUBLE_EQ(LWContactZoom::snappedValue(6.1), 6.0);
    EXPECT_DOUBLE_EQ(LWContactZoom::snappedValue(5.8), 5.8);
    EXPECT_DOUBLE_EQ(LWContactZoom::snappedValue(6.2), 6.2);
    EXPECT_DOUBLE_EQ(LWContactZoom::zoomFactor(6.0), 1.0);
    // The scale is not linear: six steps down from 6 give about 0.135, four steps up give 21.
    EXPECT_DOUBLE_EQ(LWContactZoom::zoomFactor(0.0), 252.0 / 1872.0);
    EXPECT_DOUBLE_EQ(LWContactZoom::zoomFactor(10.0), 21.0);
}

TEST(OrganizationFollowUp, OffersANewNameAddressOrHomePage)
{
    // Builds an organization with one work address for each street and one work URL for each
    // entry; an empty list stores an empty multi-value.
    const auto organization = [](const QString& name, const QStringList& addresses, const QStringList& urls) {
        auto person = std::make_shared<QKPerson>();
        person->setValue(name, QKOrganizationProperty);
        QKMultiValue addressValues;
        for (const QString& street : addresses)
            addressValues.addValue(QVariantMap { { QKAddressStreetKey, street } }, QKLabelWork);
        person->setValue(addressValues.propertyList(), QKAddressesProperty);
        QKMultiValue urlValues;
        for (const QString& url : urls)
            urlValues.addValue(url, QKLabelWork);
        person->setValue(urlValues.propertyList(), QKURLsProperty);
        return person;
    };
    const auto before = organization("Acme", { "Old Road 1" }, { "http://acme.example" });
    // The result has three forms: the old name when the name changed, an empty string when the
    // name is the same but an address or home page is new, and no value when there is nothing to
    // offer. Callers have to keep the last two apart.
    EXPECT_EQ(LWOrganizationFollowUp::changeToOffer(*organization("Acme AB", { "Old Road 1" }, {}), *before),
        "Acme");
    EXPECT_EQ(LWOrganizationFollowUp::changeToOffer(*organization("Acme", { "New Road 2" }, {}), *before),
        QString());
    EXPECT_EQ(
        LWOrganizationFollowUp::changeToOffer(*organization("Acme", {}, { "http://new.example" }), *before),
        QString());
    EXPECT_EQ(LWOrganizationFollowUp::changeToOffer(
                  *organization("Acme", { "Old Road 1" }, { "http://acme.example" }), *before),
        std::nullopt);
}

TEST(ContactNameFormatting, TheSortKeyIsFoundFromTheSortSide)
{
    QKPerson person;
    // Using one word for both names makes the search direction visible: "Anna" stands at 0 and at
    // 5. The QPoint carries the start in x and the length in y.
    person.setValue(QStringLiteral("Anna"), QKFirstNameProperty);
    person.setValue(QStringLiteral("Anna"), QKLastNameProperty);
    const QString text = QStringLiteral("Anna Anna");
    // By last name the search runs from the end, by first name from the start.
    EXPECT_EQ(LWContactNameFormatting::boldSortKeyRange(text, person, 1), QPoint(5, 4));
    EXPECT_EQ(LWContactNameFormatting::boldSortKeyRange(text, person, 0), QPoint(0, 4));
    // For a company the organization name is the key, even with a last name set and the sort by
    // last name; "Bo" does not occur in "Acme" at all.
    QKPerson company;
    company.setValue(QStringLiteral("Acme"), QKOrganizationProperty);
    company.setValue(true, QKIsCompanyProperty);
    company.setValue(QStringLiteral("Bo"), QKLastNameProperty);
    EXPECT_EQ(LWContactNameFormatting::boldSortKeyRange(QStringLiteral("Acme"), company, 1), QPoint(0, 4));
    // Without any name there is no key, and the answer is no range rather than an empty one at 0.
    EXPECT_EQ(
        LWContactNameFormatting::boldSortKeyRange(QStringLiteral("Nothing"), QKPerson(), 1), std::nullopt);
}

} // namespace
