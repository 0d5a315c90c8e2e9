/*
 * Tests how address cards become the rows of the group and person tables, who counts as selected,
 * and how contacts are sorted. The fixture writes cards to disk and has the server read them. Its
 * tests then act as the window would: they select rows and report the change to the server, or
 * post a search, and read the titles and the selected people. The sort tests at the end need no
 * server; they build cards in memory and call the comparison and the sort directly.
 */
#include "labelora/output/tests/RBMergeTestSupport.h"

#include "labelora/output/RBContactSort.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

using namespace merge_test;

namespace {

// The cards are made to collide: two people share a last name, one is a company without a personal
// name, two have no address, and the words "red" and "apples" are spread over notes and a mail
// address.
class ContactRecords : public MergeTest {
protected:
    void SetUp() override
    {
        MergeTest::SetUp();
        writeCard("1", { "UID:p1", "N:Adams;Zoe;;;", "ORG:Umbrella", "ADR:;;Way 1;Rome;;00100;Italy" });
        writeCard("2", { "UID:p2", "N:Brown;Bob;;;", "NOTE:likes red apples" });
        writeCard(
            "3", { "UID:p3", "N:Clark;Ann;;;", "EMAIL:ann@red.example", "ADR:;;Road 2;Oslo;;0150;Norway" });
        writeCard("4", { "UID:p4", "N:Adams;Amy;;;", "NOTE:apples" });
        writeCard(
            "5", { "UID:p5", "N:;;;;", "ORG:Zenith", "X-ABShowAs:COMPANY", "ADR:;;Sq 3;Bern;;3000;Swiss" });
        // The group holds two subgroups and a member of its own; Adams Zoe is in both subgroups.
        writeCard("g1",
            { "UID:g1", "KIND:group", "FN:Family", "MEMBER:urn:uuid:g2", "MEMBER:urn:uuid:g3",
                "MEMBER:urn:uuid:p2" });
        writeCard("g2", { "UID:g2", "KIND:group", "FN:kids", "MEMBER:urn:uuid:p4", "MEMBER:urn:uuid:p1" });
        writeCard("g3", { "UID:g3", "KIND:group", "FN:Cousins", "MEMBER:urn:uuid:p3", "MEMBER:urn:uuid:p1" });
        // The cards have to be on disk before this call, which reads them into the server.
        server().readAddressBook();
    }
    // Selects the group row alone, then the person rows given (none: no person row).
    void select(qint64 groupRow, const QList<qint64>& personRows)
    {
        server().groupTable().selectRowIndexes({ groupRow });
        // The group change is reported first because it refills the person table and selects its
        // first row; the person rows chosen before that would be lost. An empty list of person
        // rows then clears that automatic selection.
        server().tableViewSelectionDidChange(server().groupTable());
        server().personTable().selectRowIndexes(personRows);
        server().tableViewSelectionDidChange(server().personTable());
    }
    // Finds a row by its title, so that a test does not depend on where sorting puts the group; -1
    // when there is none.
    qint64 groupRow(const QString& name)
    {
        for (qint64 row = 0; row < server().numberOfRowsInTableView(server().groupTable()); ++row) {
            if (server().titleForRow(server().groupTable(), row) == name)
                return row;
        }
        return -1;
    }
    QStringList personRowTitles()
    {
        QStringList titles;
        for (qint64 row = 0; row < server().numberOfRowsInTableView(server().personTable()); ++row)
            titles.append(server().titleForRow(server().personTable(), row));
        return titles;
    }
    void search(const QString& text)
    {
        // The search field is passed as the sender because the server ignores this notification
        // from other objects.
        platform::NotificationCenter::defaultCenter().postNotification(
            RBProcessSearchStringNotification, server().searchField(), { { RBSearchTextStr, text } });
    }
};

} // namespace

TEST_F(ContactRecords, TablesShowAllTheGroupsSortedAndTheSelectedGroupsRows)
{
    QStringList groups;
    for (qint64 row = 0; row < server().numberOfRowsInTableView(server().groupTable()); ++row)
        groups.append(server().titleForRow(server().groupTable(), row));
    // "All" stands first, before the sorted groups; tests below select it as row 0.
    EXPECT_EQ(groups, QStringList({ "All", "Cousins", "Family", "kids" }));
    server().groupTable().selectRowIndexes({ groupRow("Family") });
    server().tableViewSelectionDidChange(server().groupTable());
    // The subgroups come first, sorted, and then the group's own member.
    EXPECT_EQ(personRowTitles(), QStringList({ "Cousins", "kids", "Bob Brown" }));
    // Choosing the group selects its first row.
    EXPECT_EQ(server().personTable().selectedRowIndexes(), QList<qint64>({ 0 }));
    // The selected row is Cousins, and a selected subgroup keeps the order of its MEMBER lines: p3
    // Clark, then p1 Adams.
    EXPECT_EQ(selectedLastNames(), QStringList({ "Clark", "Adams" }));
}

TEST_F(ContactRecords, AGroupWithTwoSubgroupsListsTheSubgroupsSortedThenItsOwnMembers)
{
    select(groupRow("Family"), {});
    // Without a person row the whole group counts, each subgroup sorted by name: Cousins gives Zoe
    // Adams and Clark, kids gives Amy and Zoe Adams, then Bob Brown follows. Zoe is in both
    // subgroups and is listed twice, which makes five entries from four cards.
    EXPECT_EQ(selectedLastNames(), QStringList({ "Adams", "Clark", "Adams", "Adams", "Brown" }));
    EXPECT_EQ(server().selectedPeople()[0]->uniqueId(), "p1");
    EXPECT_EQ(server().selectedPeople()[2]->uniqueId(), "p4");
    EXPECT_EQ(server().selectedPeopleCountText(), "5 people selected");

    // A subgroup row and a person row: the subgroup in its own order, then the person.
    select(groupRow("Family"), { 1, 2 });
    QStringList ids;
    for (const auto& person : server().selectedPeople())
        ids.append(person->uniqueId());
    // Row 1 is kids with p4 and p1, row 2 is Bob Brown.
    EXPECT_EQ(ids, QStringList({ "p4", "p1", "p2" }));

    select(groupRow("Family"), { 2 });
    EXPECT_EQ(server().selectedPeopleCountText(), "1 person selected");
    server().groupTable().deselectAll();
    // Without a group the person table is empty too, and nobody counts as selected.
    server().tableViewSelectionDidChange(server().groupTable());
    EXPECT_TRUE(server().personArray().isEmpty());
    EXPECT_EQ(server().selectedPeopleCountText(), "0 people selected");
}

TEST_F(ContactRecords, ATwoWordSearchKeepsTheRecordsThatMatchBothWords)
{
    select(0, {});
    // Case does not matter, and both words must be found: Bob's note has the two, Amy's only
    // "apples", and Ann has "red" only in her mail address.
    search("RED apples");
    EXPECT_EQ(personRowTitles(), QStringList({ "Bob Brown" }));
    search("apples");
    EXPECT_EQ(personRowTitles(), QStringList({ "Amy Adams", "Bob Brown" }));
    // Words may match different properties.
    search("ann red");
    // "ann" is found in the first name and "red" in the mail address.
    EXPECT_EQ(personRowTitles(), QStringList({ "Ann Clark" }));
    // Only the window's own search field is heard.
    platform::NotificationCenter::defaultCenter().postNotification(
        RBProcessSearchStringNotification, this, { { RBSearchTextStr, "zzz" } });
    // The result of the search before is still shown, so the notification from another sender
    // changed nothing.
    EXPECT_EQ(personRowTitles(), QStringList({ "Ann Clark" }));
    search("nothing-matches");
    EXPECT_TRUE(personRowTitles().isEmpty());
    EXPECT_TRUE(server().selectedPeople().isEmpty());
    // An empty text ends the search and brings back all five people.
    search("");
    EXPECT_EQ(personRowTitles().size(), 5);
}

TEST_F(ContactRecords, SortsByTheSortFieldWithTheCompanyRules)
{
    struct Case {
        qint64 sortField;
        QStringList titles;
    };
    // Field 0 sorts by last name and then first name, field 1 by first name, field 2 by
    // organisation, field 3 by ZIP code. In field 2 the three without an organisation come first,
    // by last name, followed by Umbrella and Zenith. The company takes the place of its name,
    // Zenith, in the first two.
    const Case cases[] = {
        { 0, { "Amy Adams", "Zoe Adams", "Bob Brown", "Ann Clark", "Zenith" } },
        { 1, { "Amy Adams", "Ann Clark", "Bob Brown", "Zenith", "Zoe Adams" } },
        { 2, { "Amy Adams", "Bob Brown", "Ann Clark", "Zoe Adams", "Zenith" } },
        // Records without a ZIP code come last; the others show theirs.
        { 3, { "Zoe Adams - 00100", "Ann Clark - 0150", "Zenith - 3000", "Amy Adams", "Bob Brown" } },
    };
    for (const Case& c : cases) {
        defaults.setInteger(c.sortField, "Contact Sort Field");
        // Selecting the group again after the default has changed gives rows in the new order.
        select(0, {});
        EXPECT_EQ(personRowTitles(), c.titles) << c.sortField;
    }
}

TEST_F(ContactRecords, TheNumberOfRecordsFollowsTheirSource)
{
    select(groupRow("kids"), {});
    // The design has no contact field yet, so one record is printed although the group has two
    // members.
    EXPECT_EQ(server().numSelectedPeople(), 1);
    auto area = std::make_shared<RBTextArea>();
    area->setContents(platform::AttributedString("First", { { ABSFieldAttributeName, QVariantMap() } }));
    document.addPageWithGraphics({ { area } });
    server().scanGraphicsForContactFields();
    // Now that the design has a contact field, both members of kids count.
    EXPECT_EQ(server().numSelectedPeople(), 2);
    EXPECT_EQ(server().contactUIDForIndex(1), "p1");
    EXPECT_TRUE(server().contactUIDForIndex(2).isNull());
    // Index -1 asks for the user's own card, which is unknown until the default below is set and
    // the change announced.
    EXPECT_TRUE(server().contactUIDForIndex(-1).isNull());
    defaults.setObject("p3", "My Person ID");
    platform::NotificationCenter::defaultCenter().postNotification(RBMePersonChangedNotification);
    EXPECT_EQ(server().contactUIDForIndex(-1), "p3");

    // Imported text takes over from the contacts: 30 fields at 3 per record are 10 records.
    document.setImportTextArray(QStringList(30, "x"), 3);
    EXPECT_EQ(server().numSelectedPeople(), 10);

    server().setLabelRepeatCount(3);
    EXPECT_EQ(server().labelRepeatCount(), 3);
    EXPECT_EQ(server().setups, 1);
}

TEST_F(ContactRecords, WorkOrderContactsHaveARowOfTheirOwnAndNeverMatchASearch)
{
    auto person = platform::ABPerson::person();
    person->setValue("Order", platform::kABLastNameProperty);
    document.setQUOMContactsPersonArray(RBDocument::PersonList { person });
    // The person exists only in the document, not as a card, so the address book is read again for
    // its row to appear.
    server().readAddressBook();
    // The row stands after the sorted groups, although its title would sort before "Family".
    const qint64 last = server().numberOfRowsInTableView(server().groupTable()) - 1;
    EXPECT_EQ(server().titleForRow(server().groupTable(), last), "Daymora");
    select(last, {});
    EXPECT_EQ(personRowTitles(), QStringList({ "Order" }));
    server().personTable().deselectAll();
    // With no person row selected, the whole row counts, here its one person.
    server().buildSelectedPeopleArray();
    EXPECT_EQ(selectedLastNames(), QStringList({ "Order" }));
    // The text is the person's last name and would match if these contacts were searched.
    search("Order");
    EXPECT_TRUE(personRowTitles().isEmpty());
    EXPECT_TRUE(server().selectedPeople().isEmpty());
}

TEST(RBContactSort, TiesAndCompanies)
{
    const auto card = [](const char* first, const char* last, const char* organisation, bool company) {
        auto person = platform::ABPerson::person();
        person->setValue(first, platform::kABFirstNameProperty);
        person->setValue(last, platform::kABLastNameProperty);
        person->setValue(organisation, platform::kABOrganizationProperty);
        if (company)
            person->setValue(platform::kABShowAsCompany, platform::kABPersonFlags);
        return person;
    };
    const platform::Collator english(QLocale("en_US"));
    // Two cards with the same last name sort by first name; a company by its organisation.
    EXPECT_LT(compareContactsBySortField(
                  *card("Anna", "Smith", "", false), *card("Bert", "smith", "", false), 0, english),
        0);
    // By last name Adams would precede Brown; the company is sorted as Zeta and so comes after.
    EXPECT_GT(compareContactsBySortField(
                  *card("", "Adams", "Zeta", true), *card("", "Brown", "", false), 0, english),
        0);
    // The names differ only in case, and that alone does not make an order: the result is 0.
    EXPECT_EQ(
        compareContactsBySortField(*card("A", "B", "", false), *card("a", "b", "", false), 1, english), 0);
}

TEST(RBContactSort, NamesSortByTheLanguagesCollation)
{
    const auto sorted = [](QStringList lastNames, const char* locale) {
        const platform::Collator collator { QLocale(QString::fromLatin1(locale)) };
        QList<platform::ABPersonRef> people;
        for (const QString& name : lastNames) {
            auto person = platform::ABPerson::person();
            person->setValue(name, platform::kABLastNameProperty);
            people.append(person);
        }
        // Only a negative result means "before", and the stable sort keeps names that compare as
        // equal in their given order.
        std::stable_sort(people.begin(), people.end(), [&](const auto& a, const auto& b) {
            return compareContactsBySortField(*a, *b, 0, collator) < 0;
        });
        QStringList names;
        for (const auto& person : people)
            names.append(person->valueForProperty(platform::kABLastNameProperty).toString());
        return names;
    };
    const QStringList names { "Brown", "Østergaard", "Zimmer", "Bérubé", "Ångström", "Olsen", "Adams",
        "Ortiz" };
    // English takes Ø for an accented O, so Østergaard is placed by its second letter, after
    // Ortiz, and Å sorts with A.
    EXPECT_EQ(sorted(names, "en_US"),
        QStringList({ "Adams", "Ångström", "Bérubé", "Brown", "Olsen", "Ortiz", "Østergaard", "Zimmer" }));
    // Danish puts Ø and Å after Z.
    EXPECT_EQ(sorted(names, "da_DK"),
        QStringList({ "Adams", "Bérubé", "Brown", "Olsen", "Ortiz", "Zimmer", "Østergaard", "Ångström" }));
}

// Sorting by collation keys made once orders as the comparison of two
// contacts does, for every sort field: ties, companies, ZIP codes, case and
// accents, in the language's order.
TEST(RBContactSort, KeyedSortMatchesTheComparison)
{
    struct Card {
        const char* first;
        const char* last;
        const char* organisation;
        const char* zip;
        bool company;
    };
    // Covers the hard cases: Smith in three spellings, two of them with first names that differ
    // only in case, ZIP codes that are shared, missing or start with 0, accented names, companies,
    // and a card with nothing filled in.
    const Card cards[] = { { "Anna", "Smith", "", "10115", false }, { "bert", "smith", "", "", false },
        { "", "", "Zeta", "75001", true }, { "Åse", "Østergaard", "", "2100", false },
        { "Émile", "Bérubé", "Acme", "", false }, { "anna", "SMITH", "", "10115", false },
        { "Zoe", "", "", "", false }, { "", "Adams", "Adams Ltd", "0150", true },
        { "Olga", "Olsen", "", "2100", false }, { "", "", "", "", false } };
    QList<platform::ABPersonRef> people;
    for (const Card& c : cards) {
        auto person = platform::ABPerson::person();
        person->setValue(c.first, platform::kABFirstNameProperty);
        person->setValue(c.last, platform::kABLastNameProperty);
        person->setValue(c.organisation, platform::kABOrganizationProperty);
        if (c.company)
            person->setValue(platform::kABShowAsCompany, platform::kABPersonFlags);
        // A card without a ZIP code gets no address at all, rather than an address with an empty
        // code.
        if (*c.zip) {
            platform::ABMultiValue addresses;
            addresses.addValue(QVariantMap { { platform::kABAddressZIPKey, QString::fromLatin1(c.zip) } },
                platform::kABHomeLabel);
            person->setValue(QVariant::fromValue(addresses), platform::kABAddressProperty);
        }
        people.append(person);
    }
    for (const char* locale : { "en_US", "da_DK" }) {
        const platform::Collator collator { QLocale(QString::fromLatin1(locale)) };
        for (qint64 field = 0; field <= 3; ++field) {
            // Names the language and the field in a failure message, which the loops would
            // otherwise hide.
            SCOPED_TRACE(std::string(locale) + " field " + std::to_string(field));
            QList<platform::ABPersonRef> compared = people;
            std::stable_sort(compared.begin(), compared.end(), [&](const auto& a, const auto& b) {
                return compareContactsBySortField(*a, *b, field, collator) < 0;
            });
            // Both sorts start from the same order. Cards that compare as equal stay as they were
            // in the stable sort, so the lists match only if the sort by keys keeps ties in place
            // as well.
            QList<platform::ABPersonRef> keyed = people;
            sortContactsBySortField(keyed, field, collator);
            EXPECT_EQ(keyed, compared);
        }
    }
}
