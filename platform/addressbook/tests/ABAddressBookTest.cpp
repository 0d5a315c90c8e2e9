/*
 * Runs an address book against real vCard files: a fixture test writes cards into its own
 * temporary folder, opens a book on that folder and checks the people, groups and log texts that
 * result. Where a test saves or removes records, it reads the files back or opens a second book on
 * the same folder, so the result is judged by what reached the disk and not by objects in memory.
 * Two tests also change files behind an open book and run the event loop until its notice arrives.
 * The last test needs no folder and checks the words shown for labels.
 */
#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABLocalizedPropertyOrLabel.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "testing/TestFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Gives each test an empty folder and a list of what was logged while it ran. GoogleTest builds a
// new fixture object for each test, so neither cards nor log texts carry over to the next one.
class ABAddressBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal check: without a folder the test body is not run, so no card is written to a
        // wrong place.
        ASSERT_TRUE(_folder.isValid());
        // The handler captures this fixture, so it must be taken out again in TearDown, before the
        // object is destroyed; a later log call would otherwise write into a dead list.
        _savedHandler = setLogHandler([this](LogLevel, const QString& text) { logged.append(text); });
    }
    void TearDown() override { setLogHandler(_savedHandler); }

    void writeCard(const QString& name, const QByteArray& text)
    {
        testing_support::writeBytes(_folder.filePath(name), text);
    }
    QString folder() const { return _folder.path(); }

    // Texts only, in the order they were logged; the level is dropped, so tests tell messages
    // apart by their wording or number.
    QStringList logged;

private:
    // QTemporaryDir replaces the X's with a unique ending and deletes the folder with its contents
    // when the fixture is destroyed.
    QTemporaryDir _folder { QDir::home().filePath(QStringLiteral("cards-XXXXXX")) };
    LogHandler _savedHandler;
};

// Builds one whole card as text. The body is placed directly before END:VCARD, so each of its
// lines must bring its own CRLF, the last one too. The results can be joined with + to put several
// cards into one file.
QByteArray card(const QByteArray& uid, const QByteArray& body, const QByteArray& version = "3.0")
{
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\nUID:" + uid + "\r\n" + body + "END:VCARD\r\n";
}

// A property that is unset or holds another type gives an empty ABMultiValue, so check count()
// before reading an index if a missing value should fail plainly.
ABMultiValue multi(const ABRecord& record, const QString& property)
{
    return record.valueForProperty(property).value<ABMultiValue>();
}

// Null both when no record has the id and when the record is a group, since the cast then fails.
ABPersonRef personWithId(const ABAddressBook& book, const QString& uniqueId)
{
    return std::dynamic_pointer_cast<ABPerson>(book.recordForUniqueId(uniqueId));
}

// Keeps the order of the records, so comparing the result with a list checks order as well as
// content. Takes people, groups, members or search results alike.
QStringList uniqueIds(const auto& records)
{
    QStringList ids;
    for (const auto& record : records)
        ids.append(record->uniqueId());
    return ids;
}

} // namespace

TEST_F(ABAddressBookTest, MapsNamesOrganisationDatesAndLabelledValues)
{
    // A prefix such as item1. ties lines together: the X-ABLabel with the same prefix names the
    // value beside it. The text between _$!< and >!$_ is a standard label, while plain text such
    // as Club is the user's own.
    writeCard("ada.vcf",
        card("ada",
            "N:Lovelace;Ada;Augusta;Lady;\r\n"
            "NICKNAME:Countess\r\n"
            "ORG:Analytical Engines;Research\r\n"
            "TITLE:Programmer\r\n"
            "NOTE:Line one\\nline two\r\n"
            "BDAY:1815-12-10\r\n"
            "item1.X-ABDATE:2001-06-01\r\n"
            "item1.X-ABLabel:_$!<Anniversary>!$_\r\n"
            "TEL;TYPE=CELL:+44 20 1234\r\n"
            "TEL;TYPE=WORK,FAX:+44 20 9999\r\n"
            "TEL;TYPE=HOME,PREF:+44 20 5555\r\n"
            "item2.EMAIL;TYPE=INTERNET:ada@example.org\r\n"
            "item2.X-ABLabel:Club\r\n"
            "URL:https://example.org/ada\r\n"
            "IMPP:xmpp:ada@example.org\r\n"
            "X-AIM:adaaim\r\n"
            "item3.ADR;TYPE=WORK:;Suite 5;12 St James's Square;London;;SW1Y 4JH;United Kingdom\r\n"
            "item3.X-ABADR:GB\r\n"
            "ADR;TYPE=HOME:;;1 Rue Lafayette;Paris;;75009;France\r\n"
            "X-ABSHOWAS:COMPANY\r\n"));
    ABAddressBook book(folder());
    ASSERT_EQ(book.people().size(), 1u);
    const ABPerson& ada = *book.people().front();
    EXPECT_EQ(ada.valueForProperty(kABFirstNameProperty).toString(), "Ada");
    EXPECT_EQ(ada.valueForProperty(kABLastNameProperty).toString(), "Lovelace");
    EXPECT_EQ(ada.valueForProperty(kABMiddleNameProperty).toString(), "Augusta");
    // Two different titles: this property is the name prefix, the fourth field of N, while the
    // card's TITLE line ends up in the job title checked below.
    EXPECT_EQ(ada.valueForProperty(kABTitleProperty).toString(), "Lady");
    EXPECT_EQ(ada.valueForProperty(kABNicknameProperty).toString(), "Countess");
    EXPECT_EQ(ada.valueForProperty(kABOrganizationProperty).toString(), "Analytical Engines");
    EXPECT_EQ(ada.valueForProperty(kABDepartmentProperty).toString(), "Research");
    EXPECT_EQ(ada.valueForProperty(kABJobTitleProperty).toString(), "Programmer");
    EXPECT_EQ(ada.valueForProperty(kABNoteProperty).toString(), "Line one\nline two");
    EXPECT_EQ(ada.valueForProperty(kABBirthdayProperty).toDateTime().date(), QDate(1815, 12, 10));
    // The flags hold more than one setting, so the mask picks out the show-as part before it is
    // compared.
    EXPECT_EQ(ada.valueForProperty(kABPersonFlags).toInt() & kABShowAsMask, kABShowAsCompany);
    EXPECT_EQ(ada.valueForProperty(kABHomePageProperty).toString(), "https://example.org/ada");

    const ABMultiValue dates = multi(ada, kABOtherDatesProperty);
    ASSERT_EQ(dates.count(), 1);
    EXPECT_EQ(dates.labelAtIndex(0), kABAnniversaryLabel);
    EXPECT_EQ(dates.valueAtIndex(0).toDateTime().date(), QDate(2001, 6, 1));

    const ABMultiValue phones = multi(ada, kABPhoneProperty);
    ASSERT_EQ(phones.count(), 3);
    // The label comes from the TYPE values together: CELL is mobile, WORK with FAX is the work
    // fax, and HOME with PREF is plain home. PREF adds nothing to the label but makes the third
    // number the primary one.
    EXPECT_EQ(phones.labelAtIndex(0), kABPhoneMobileLabel);
    EXPECT_EQ(phones.labelAtIndex(1), kABPhoneWorkFAXLabel);
    EXPECT_EQ(phones.labelAtIndex(2), kABHomeLabel);
    EXPECT_EQ(phones.primaryIdentifier(), phones.identifierAtIndex(2));

    const ABMultiValue emails = multi(ada, kABEmailProperty);
    ASSERT_EQ(emails.count(), 1);
    // The label tied by item2. wins over TYPE=INTERNET.
    EXPECT_EQ(emails.labelAtIndex(0), "Club");
    // The xmpp: scheme chooses the Jabber property and is cut from the value.
    EXPECT_EQ(multi(ada, kABJabberInstantProperty).valueAtIndex(0).toString(), "ada@example.org");
    EXPECT_EQ(multi(ada, kABAIMInstantProperty).valueAtIndex(0).toString(), "adaaim");

    const ABMultiValue addresses = multi(ada, kABAddressProperty);
    ASSERT_EQ(addresses.count(), 2);
    const QVariantMap work = addresses.valueAtIndex(0).toMap();
    EXPECT_EQ(addresses.labelAtIndex(0), kABWorkLabel);
    // The extended address, the second field of ADR, comes before the street as a line of its own.
    EXPECT_EQ(work.value(kABAddressStreetKey).toString(), "Suite 5\n12 St James's Square");
    EXPECT_EQ(work.value(kABAddressCityKey).toString(), "London");
    EXPECT_EQ(work.value(kABAddressZIPKey).toString(), "SW1Y 4JH");
    // The card says GB in X-ABADR; codes are kept in lower case.
    EXPECT_EQ(work.value(kABAddressCountryCodeKey).toString(), "gb");
    // Without a code on the card the country's name gives it.
    EXPECT_EQ(addresses.valueAtIndex(1).toMap().value(kABAddressCountryCodeKey).toString(), "fr");
}

TEST_F(ABAddressBookTest, ReadsVersion40AndPicturesInlineOrFromLocalFilesOnly)
{
    // The same bytes serve as the inline picture and as the local file, so one value checks both
    // ways of loading.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    testing_support::writeBytes(QDir(folder()).filePath("face.png"), png);
    // The id is written with urn:uuid: in front, yet the record is found below as plain aaa; the
    // prefix is not part of the unique id.
    writeCard("a.vcf",
        card("urn:uuid:aaa",
            "N:Inline;Ida;;;\r\nPHOTO:data:image/png;base64," + png.toBase64()
                + "\r\nBDAY:--0229\r\n"
                  "TEL;VALUE=uri;TYPE=cell:tel:+1-555-0100\r\n"
                  "EMAIL;PREF=1:ida@example.org\r\n",
            "4.0"));
    writeCard("b.vcf",
        card("bbb",
            "N:Local;Lee;;;\r\nPHOTO;VALUE=uri:file://" + QDir(folder()).filePath("face.png").toUtf8()
                + "\r\n"));
    // A remote address is not fetched, so the card loads as a person without a picture.
    writeCard("c.vcf", card("ccc", "N:Remote;Ray;;;\r\nPHOTO;VALUE=uri:https://example.org/face.png\r\n"));
    // A local file that is not a picture must not become image data, even though the address is
    // well formed and the file can be read.
    testing_support::writeBytes(QDir(folder()).filePath("secret.txt"), "not a picture");
    writeCard("d.vcf",
        card("ddd",
            "N:Sly;Sid;;;\r\nPHOTO;VALUE=uri:file://" + QDir(folder()).filePath("secret.txt").toUtf8()
                + "\r\n"));
    ABAddressBook book(folder());
    ASSERT_EQ(book.people().size(), 4u);
    const auto person
        = [&](const char* id) { return std::dynamic_pointer_cast<ABPerson>(book.recordForUniqueId(id)); };
    ASSERT_TRUE(person("aaa"));
    EXPECT_EQ(person("aaa")->imageData(), png);
    // A birthday without a year is stored under the year 1604. That is a leap year, so 29 February
    // stays a real date.
    EXPECT_EQ(person("aaa")->valueForProperty(kABBirthdayProperty).toDateTime().date(), QDate(1604, 2, 29));
    // The tel: scheme is cut off and the number keeps its punctuation.
    EXPECT_EQ(multi(*person("aaa"), kABPhoneProperty).valueAtIndex(0).toString(), "+1-555-0100");
    EXPECT_EQ(multi(*person("aaa"), kABPhoneProperty).labelAtIndex(0), kABPhoneMobileLabel);
    EXPECT_EQ(person("bbb")->imageData(), png);
    EXPECT_TRUE(person("ccc")->imageData().isEmpty());
    EXPECT_TRUE(person("ddd")->imageData().isEmpty());
}

TEST_F(ABAddressBookTest, GroupsKeepMemberOrderAndSubgroupsAndCategoriesBecomeGroups)
{
    // Friends is met before Chess, and that decides the order of the groups made from categories.
    writeCard("1.vcf", card("p1", "N:One;Pat;;;\r\nCATEGORIES:Friends,Chess\r\n"));
    writeCard("2.vcf", card("p2", "N:Two;Pat;;;\r\nCATEGORIES:Chess\r\n"));
    writeCard("3.vcf", card("p3", "N:Three;Pat;;;\r\n"));
    // The member list mixes two people, a group and an id that no card has. Its people are listed
    // as p3, then p1, against the order of their files, so the check below can tell member order
    // from file order.
    writeCard("g1.vcf",
        card("g1",
            "KIND:group\r\nFN:Family\r\nMEMBER:urn:uuid:p3\r\nMEMBER:urn:uuid:p1\r\nMEMBER:urn:uuid:"
            "g2\r\nMEMBER:urn:uuid:missing\r\n",
            "4.0"));
    writeCard("g2.vcf",
        card("g2",
            "X-ADDRESSBOOKSERVER-KIND:group\r\nFN:Cousins\r\nX-ADDRESSBOOKSERVER-MEMBER:urn:uuid:p2\r\n"));
    ABAddressBook book(folder());
    EXPECT_EQ(uniqueIds(book.people()), QStringList({ "p1", "p2", "p3" }));
    // Two groups from cards come first, g1 and g2, followed by the two made from categories,
    // Friends and Chess.
    ASSERT_EQ(book.groups().size(), 4u);
    const ABGroup& family = *book.groups()[0];
    EXPECT_EQ(family.valueForProperty(kABGroupNameProperty).toString(), "Family");
    // Only people appear here; g2 goes to the subgroups, and the id without a card is left out.
    EXPECT_EQ(uniqueIds(family.members()), QStringList({ "p3", "p1" }));
    EXPECT_EQ(uniqueIds(family.subgroups()), QStringList({ "g2" }));
    EXPECT_EQ(uniqueIds(book.groups()[1]->members()), QStringList({ "p2" }));
    EXPECT_EQ(book.groups()[2]->valueForProperty(kABGroupNameProperty).toString(), "Friends");
    EXPECT_EQ(uniqueIds(book.groups()[3]->members()), QStringList({ "p1", "p2" }));
    EXPECT_TRUE(std::dynamic_pointer_cast<ABGroup>(book.recordForUniqueId("g2")));
}

// Group cards that list each other round in a ring: the loop is cut once with
// a warning naming the card, and the rest of the chain stands.
TEST_F(ABAddressBookTest, ARingOfGroupCardsIsCutOnceWithAWarning)
{
    constexpr int count = 20000;
    QByteArray cards;
    // Each card names the next number and the last, 19999, names g0, which closes the ring.
    // Writing them from the highest number down makes most cards refer to one already seen earlier
    // in the file.
    for (int i = count - 1; i >= 0; --i) {
        const QByteArray next = QByteArray::number((i + 1) % count);
        cards += card("g" + QByteArray::number(i),
            "KIND:group\r\nFN:Ring " + QByteArray::number(i) + "\r\nMEMBER:urn:uuid:g" + next + "\r\n",
            "4.0");
    }
    writeCard("ring.vcf", cards);
    ABAddressBook book(folder());
    ASSERT_EQ(book.groups().size(), size_t(count));
    // One warning for the whole ring, not one for each card in it.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QDir(folder()).filePath("ring.vcf"))) << logged[0].toStdString();
    size_t links = 0;
    for (const ABGroupRef& group : book.groups())
        links += group->subgroups().size();
    // The ring had 20000 links, one for each card; only the one that closed it is gone, which
    // leaves 19999.
    EXPECT_EQ(links, size_t(count - 1));
    // Nothing loops: following the subgroups ends.
    const ABGroup* group = std::dynamic_pointer_cast<ABGroup>(book.recordForUniqueId("g0")).get();
    // The limit ends the walk even if a loop were left: it would stop at 20001 steps and fail the
    // check below, while an open chain of 20000 groups has at most 19999 steps.
    int steps = 0;
    while (group && !group->subgroups().empty() && steps <= count) {
        group = group->subgroups().front().get();
        ++steps;
    }
    EXPECT_LT(steps, count);
}

TEST_F(ABAddressBookTest, BrokenFilesAreSkippedWithAWarningThatNamesOnlyTheFile)
{
    writeCard("good.vcf", card("good", "N:Good;Gus;;;\r\n"));
    writeCard("broken.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Secret;Sam;;;\r\n");
    writeCard("empty.vcf", "");
    // Neither a file with another ending nor a folder named like a card file counts as broken;
    // both are passed over without a warning, so only two messages are expected.
    writeCard("notes.txt", "not a card");
    QDir(folder()).mkdir("folder.vcf");
    ABAddressBook book(folder());
    EXPECT_EQ(uniqueIds(book.people()), QStringList({ "good" }));
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged.join('\n').contains("broken.vcf: line 1: BEGIN:VCARD is never ended."))
        << logged.join('\n').toStdString();
    EXPECT_TRUE(logged.join('\n').contains("empty.vcf"));
    // Log texts may name the file and the line but must not repeat what a card says about a
    // person.
    EXPECT_FALSE(logged.join('\n').contains("Secret"));
}

TEST_F(ABAddressBookTest, AFolderOfMoreCardsThanTheCapStopsAtAWholeFileWithAnErrorAndLosesNothing)
{
    writeCard("a.vcf", card("a1", "N:A;One;;;\r\n") + card("a2", "N:A;Two;;;\r\n"));
    writeCard("b.vcf", card("b1", "N:B;One;;;\r\n") + card("b2", "N:B;Two;;;\r\n"));
    // Kept aside so that the file can be compared byte for byte after the saves.
    const QByteArray unread = card("c1", "N:C;One;;;\r\n") + card("c2", "N:C;Two;;;\r\n");
    writeCard("c.vcf", unread);
    writeCard("d.vcf", card("d1", "N:D;One;;;\r\n"));
    // The cap is five cards. a.vcf and b.vcf make four, and c.vcf would bring six, so reading
    // stops before it instead of taking c1 alone. d.vcf holds one card and would still fit, but
    // nothing after the stop is read.
    ABAddressBook book(folder(), 5);
    EXPECT_EQ(uniqueIds(book.people()), QStringList({ "a1", "a2", "b1", "b2" }));
    EXPECT_FALSE(book.wasReadable("c.vcf"));
    EXPECT_FALSE(book.wasReadable("d.vcf"));
    // The error must let the user find the cause: the folder, the first file left out and the cap.
    const QString message = book.readError().localizedDescription();
    EXPECT_TRUE(message.contains(folder()) && message.contains("c.vcf") && message.contains("5"))
        << message.toStdString();
    EXPECT_TRUE(logged.join('\n').contains("c.vcf"));

    // Saves touch only files that were read, or new ones.
    const ABPersonRef b2 = personWithId(book, "b2");
    b2->setValue("Changed", kABLastNameProperty);
    ASSERT_TRUE(book.save(b2));
    const ABPersonRef added = ABPerson::person();
    added->setValue("New", kABLastNameProperty);
    ASSERT_TRUE(book.save(added));
    EXPECT_EQ(testing_support::readBytes(QDir(folder()).filePath("c.vcf")), unread);
    // b1 shares the file with the changed b2 and must still be in it after the save.
    EXPECT_TRUE(testing_support::readBytes(QDir(folder()).filePath("b.vcf")).contains("UID:b1"));

    // Without the small cap everything loads: the seven cards written above and the one added,
    // eight in all.
    ABAddressBook whole(folder());
    EXPECT_TRUE(whole.readError().isNull());
    EXPECT_EQ(whole.people().size(), 8u);
}

TEST_F(ABAddressBookTest, SearchesByPropertyOrCombined)
{
    writeCard("1.vcf", card("p1", "N:Miller;Anna;;;\r\nEMAIL:anna@berlin.example\r\n"));
    writeCard("2.vcf", card("p2", "N:Berliner;Max;;;\r\n"));
    writeCard("3.vcf", card("p3", "N:Smith;Bob;;;\r\nADR:;;Main St;Springfield;;;\r\n"));
    ABAddressBook book(folder());
    // The two empty arguments set no limit by label or key, so any value of the property can
    // match.
    const auto contains = [](const QString& property, const QString& text) {
        return ABSearchElement::searchElementForProperty(
            property, {}, {}, text, kABContainsSubStringCaseInsensitive);
    };
    // One element for each property a person has, joined with Or, acts as a search over the whole
    // card: p1 matches by its email address and p2 by its last name, both in another case than the
    // search text.
    std::vector<ABSearchElementRef> elements;
    for (const QString& property : ABPerson::properties())
        elements.push_back(contains(property, "BERLIN"));
    EXPECT_EQ(uniqueIds(book.recordsMatchingSearchElement(
                  ABSearchElement::searchElementForConjunction(kABSearchOr, elements))),
        QStringList({ "p1", "p2" }));
    // An address is a dictionary, and the search looks at the values inside it; here the city
    // matches.
    EXPECT_EQ(uniqueIds(book.recordsMatchingSearchElement(contains(kABAddressProperty, "springf"))),
        QStringList({ "p3" }));
    EXPECT_EQ(uniqueIds(book.recordsMatchingSearchElement(
                  ABSearchElement::searchElementForProperty(kABUIDProperty, {}, {}, "p2", kABEqual))),
        QStringList({ "p2" }));
    // kABEqual heeds case, so miller does not find Miller; the next check finds it with the
    // case-insensitive comparison.
    EXPECT_TRUE(book.recordsMatchingSearchElement(ABSearchElement::searchElementForProperty(
                                                      kABLastNameProperty, {}, {}, "miller", kABEqual))
                    .empty());
    EXPECT_EQ(uniqueIds(book.recordsMatchingSearchElement(ABSearchElement::searchElementForProperty(
                  kABLastNameProperty, {}, {}, "miller", kABEqualCaseInsensitive))),
        QStringList({ "p1" }));
}

TEST_F(ABAddressBookTest, OwnCardAndDefaultCountry)
{
    writeCard("1.vcf", card("p1", "N:Me;Myself;;;\r\n"));
    ABAddressBook book(folder());
    // A book with a card in it still has no own card until one is set; setting null clears it
    // again.
    EXPECT_FALSE(book.me());
    book.setMe(book.people().front());
    EXPECT_EQ(book.me(), book.people().front());
    book.setMe(nullptr);
    EXPECT_FALSE(book.me());

    UserDefaults& settings = ABAddressBook::settings();
    // With no country set, the locale's territory decides, not its language: German in Austria
    // gives at.
    EXPECT_EQ(ABAddressBook::defaultCountryCode(QLocale(QLocale::German, QLocale::Austria)), "at");
    // A stored code wins over the locale and is given back in lower case.
    settings.setObject("CH", ABDefaultAddressCountryCodeKey);
    EXPECT_EQ(ABAddressBook::defaultCountryCode(QLocale(QLocale::German, QLocale::Austria)), "ch");
    // The settings are reached without a book and are not tied to the test's folder, so the code
    // is taken out again to keep it from later tests.
    settings.removeObjectForKey(ABDefaultAddressCountryCodeKey);
}

TEST_F(ABAddressBookTest, SavingKeepsUnknownPropertiesTheVersionAndTheOtherCardsOfTheFile)
{
    // The first card is version 4.0 and the second 3.0. It carries properties the address book has
    // no place for, one of them with a label tied to it by item9.
    writeCard("two.vcf",
        card("p1",
            "N:Old;Olga;;;\r\nX-SHOE-SIZE;X-UNIT=eu:38\r\nitem1.TEL:+49 30 1\r\nitem1.X-ABLabel:Boat\r\n"
            "item9.X-CUSTOM:kept\r\nitem9.X-ABLabel:kept label\r\n",
            "4.0")
            + card("p2", "N:Other;Otto;;;\r\n"));
    ABAddressBook book(folder());
    ASSERT_EQ(book.people().size(), 2u);
    const ABPersonRef olga = book.people().front();
    olga->setValue("New", kABLastNameProperty);
    // Semicolons and commas have a meaning in vCard text, so this note shows whether they survive
    // being written and read.
    olga->setValue("Semi;colon, comma", kABNoteProperty);
    ASSERT_TRUE(book.save(olga));

    const QByteArray written = testing_support::readBytes(QDir(folder()).filePath("two.vcf"));
    EXPECT_TRUE(written.contains("VERSION:4.0"));
    EXPECT_TRUE(written.contains("X-SHOE-SIZE;X-UNIT=eu:38"));
    // Compared in lower case, because the case in which the property name is written does not
    // matter here.
    EXPECT_TRUE(written.toLower().contains("item9.x-ablabel:kept label"));
    // The phone number is a mapped property and is written anew, so its old prefix is gone. Its
    // label must survive all the same, which the second book checks below.
    EXPECT_FALSE(written.contains("item1."));
    // Hidden files are counted too, so a temporary file left behind by the save would show.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    ABAddressBook again(folder());
    ASSERT_EQ(again.people().size(), 2u);
    const ABPerson& back = *again.people().front();
    EXPECT_EQ(back.valueForProperty(kABLastNameProperty).toString(), "New");
    EXPECT_EQ(back.valueForProperty(kABNoteProperty).toString(), "Semi;colon, comma");
    EXPECT_EQ(multi(back, kABPhoneProperty).labelAtIndex(0), "Boat");
    // Saving the first card rewrote the shared file, and the second card must have come through
    // it.
    EXPECT_EQ(again.people()[1]->valueForProperty(kABLastNameProperty).toString(), "Other");
}

TEST_F(ABAddressBookTest, NewPeopleAreWrittenAsVersion30AndReadBackEqual)
{
    ABAddressBook book(folder());
    const ABPersonRef person = ABPerson::person();
    person->setValue("Grace", kABFirstNameProperty);
    person->setValue("Hopper", kABLastNameProperty);
    person->setValue("Navy", kABOrganizationProperty);
    // Noon UTC matters: the birthday is compared below as a whole QDateTime, not just as a date,
    // so the card must read back as this same moment.
    person->setValue(QDateTime(QDate(1906, 12, 9), QTime(12, 0), QTimeZone::utc()), kABBirthdayProperty);
    person->setValue(kABShowAsCompany, kABPersonFlags);
    ABMultiValue phones;
    phones.addValue("+1 555 0100", kABPhoneMobileLabel);
    // The middle number is made primary, so a reader that simply took the first one would be
    // caught.
    phones.setPrimaryIdentifier(phones.addValue("+1 555 0199", kABPhoneHomeFAXLabel));
    phones.addValue("+1 555 0111", "Yacht");
    person->setValue(QVariant::fromValue(phones), kABPhoneProperty);
    ABMultiValue addresses;
    addresses.addValue(
        QVariantMap { { kABAddressStreetKey, "1 Navy Way\nBuilding 2" }, { kABAddressCityKey, "Arlington" },
            { kABAddressCountryKey, "USA" }, { kABAddressCountryCodeKey, "us" } },
        kABWorkLabel);
    person->setValue(QVariant::fromValue(addresses), kABAddressProperty);
    // The length is given because the data holds a zero byte, at which a plain C string would end:
    // nine bytes in all.
    person->setImageData(QByteArray("\x89PNG\0data", 9));
    ASSERT_TRUE(book.save(person));
    // The book now holds the very object that was saved, not a copy of it.
    EXPECT_EQ(book.recordForUniqueId(person->uniqueId()), person);

    // The book picks the file name itself, so the test looks for the one file there is.
    const QStringList files = QDir(folder()).entryList({ "*.vcf" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(testing_support::readBytes(QDir(folder()).filePath(files.first())).contains("VERSION:3.0"));
    ABAddressBook again(folder());
    ASSERT_EQ(again.people().size(), 1u);
    const ABPerson& back = *again.people().front();
    EXPECT_EQ(back.uniqueId(), person->uniqueId());
    for (const QString& property : { kABFirstNameProperty, kABLastNameProperty, kABOrganizationProperty,
             kABBirthdayProperty, kABPersonFlags })
        EXPECT_EQ(back.valueForProperty(property), person->valueForProperty(property))
            << property.toStdString();
    const ABMultiValue backPhones = multi(back, kABPhoneProperty);
    ASSERT_EQ(backPhones.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(backPhones.valueAtIndex(i), phones.valueAtIndex(i));
        EXPECT_EQ(backPhones.labelAtIndex(i), phones.labelAtIndex(i));
    }
    // Compared by position within the new list, since the identifiers of the two lists need not
    // match.
    EXPECT_EQ(backPhones.primaryIdentifier(), backPhones.identifierAtIndex(1));
    // Multi-values compare by content: identifiers are fresh on every read.
    ASSERT_EQ(multi(back, kABAddressProperty).count(), 1);
    EXPECT_EQ(multi(back, kABAddressProperty).valueAtIndex(0), addresses.valueAtIndex(0));
    EXPECT_EQ(multi(back, kABAddressProperty).labelAtIndex(0), kABWorkLabel);
    EXPECT_EQ(back.imageData(), person->imageData());
}

TEST_F(ABAddressBookTest, AnotherProgramsChangeIsReadAndNoticedButOurOwnSaveIsNot)
{
    writeCard("1.vcf", card("p1", "N:First;Fay;;;\r\n"));
    ABAddressBook book(folder());
    int notices = 0;
    ScopedObserver observer;
    observer.observe(
        kABDatabaseChangedExternallyNotification, &book, [&notices](const Notification&) { ++notices; });
    // Runs events until a notice came or the time is up.
    const auto settle = [&notices](int milliseconds) {
        // Events have to be run by hand because nothing else drives the event loop here. The wait
        // ends at the first notice, so a large limit costs time only when none comes.
        QElapsedTimer timer;
        timer.start();
        while (notices == 0 && timer.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    ASSERT_TRUE(book.save(book.people().front()));
    // No notice is expected, so this waits the full time to give a wrong one the chance to arrive.
    settle(600);
    EXPECT_EQ(notices, 0);

    writeCard("2.vcf", card("p2", "N:Second;Sid;;;\r\n"));
    // Works only while the count is still zero, as settle returns at once after a first notice.
    settle(5000);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(uniqueIds(book.people()), QStringList({ "p1", "p2" }));
}

TEST_F(ABAddressBookTest, AChangeOfTheFolderReadsOnlyTheFilesThatChanged)
{
    writeCard("1.vcf", card("p1", "N:First;Fay;;;\r\n"));
    writeCard("2.vcf", card("p2", "N:Second;Sid;;;\r\nCATEGORIES:Friends\r\n"));
    writeCard("3.vcf", card("p3", "N:Third;Tom;;;\r\n"));
    writeCard("4.vcf",
        card("g1",
            "FN:Team\r\nX-ADDRESSBOOKSERVER-KIND:group\r\nX-ADDRESSBOOKSERVER-MEMBER:urn:uuid:p1\r\n"
            "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:p3\r\n"));
    ABAddressBook book(folder());
    int notices = 0;
    ScopedObserver observer;
    observer.observe(
        kABDatabaseChangedExternallyNotification, &book, [&notices](const Notification&) { ++notices; });
    // Held across the change so that object identity can show which files were read again.
    const ABPersonRef first = personWithId(book, "p1");
    const ABPersonRef second = personWithId(book, "p2");
    const ABGroupRef team = std::dynamic_pointer_cast<ABGroup>(book.recordForUniqueId("g1"));
    ASSERT_TRUE(first && second && team);

    // One file is changed, one removed and one added before any event is run, and the three
    // together must give a single notice.
    writeCard("2.vcf", card("p2", "N:Second;Sidney;;;\r\nCATEGORIES:Friends\r\n"));
    ASSERT_TRUE(QFile::remove(QDir(folder()).filePath("3.vcf")));
    writeCard("0.vcf", card("p0", "N:Zeroth;Zoe;;;\r\n"));
    QElapsedTimer timer;
    timer.start();
    while (notices == 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(notices, 1);

    // p0 comes first because people follow the order of the file names, not the order in which
    // files were read.
    EXPECT_EQ(uniqueIds(book.people()), QStringList({ "p0", "p1", "p2" }));
    EXPECT_EQ(personWithId(book, "p1"), first) << "an unchanged file is not read again";
    const ABPersonRef reread = personWithId(book, "p2");
    ASSERT_TRUE(reread);
    // The changed file gives a new object, so a reference taken before the notice no longer stands
    // for the record in the book.
    EXPECT_NE(reread, second);
    EXPECT_EQ(reread->valueForProperty(kABFirstNameProperty).toString(), "Sidney");
    EXPECT_FALSE(book.recordForUniqueId("p3"));
    EXPECT_TRUE(book.fileNameOfRecord("p3").isEmpty());
    // The group's own file is unchanged and its object stays, but its members are worked out
    // again: p3 went with its file.
    EXPECT_EQ(book.recordForUniqueId("g1"), team);
    EXPECT_EQ(uniqueIds(team->members()), QStringList({ "p1" }));
    QStringList groupNames;
    for (const ABGroupRef& group : book.groups())
        groupNames.append(group->valueForProperty(kABGroupNameProperty).toString());
    EXPECT_EQ(groupNames, QStringList({ "Team", "Friends" }));
    // A group made from a category has no card of its own; its id is category: followed by the
    // name.
    const auto friends = std::dynamic_pointer_cast<ABGroup>(book.recordForUniqueId("category:Friends"));
    ASSERT_TRUE(friends);
    EXPECT_EQ(uniqueIds(friends->members()), QStringList({ "p2" }));

    // Saving the re-read card writes its new text back.
    reread->setValue(QStringLiteral("Sid"), kABFirstNameProperty);
    ASSERT_TRUE(book.save(reread));
    ABAddressBook again(folder());
    EXPECT_EQ(personWithId(again, "p2")->valueForProperty(kABFirstNameProperty).toString(), "Sid");
    EXPECT_EQ(uniqueIds(again.people()), QStringList({ "p0", "p1", "p2" }));
}

TEST_F(ABAddressBookTest, GroupCardsAreSavedAndCardsRemovedFromTheirFiles)
{
    // Ada and Alan share a file while Grace has one to herself, which gives the two cases of
    // removal below.
    writeCard("two.vcf", card("ada", "FN:Ada\r\nN:;Ada;;;\r\n") + card("alan", "FN:Alan\r\nN:;Alan;;;\r\n"));
    writeCard("grace.vcf", card("grace", "FN:Grace\r\nN:;Grace;;;\r\nX-UNMAPPED:kept\r\n"));
    {
        // The block ends this book before the folder is opened again, so the second book depends
        // only on the files.
        ABAddressBook book(folder());
        ASSERT_EQ(book.people().size(), 3u);
        auto group = ABGroup::group();
        group->setValue(QStringLiteral("Pioneers"), kABGroupNameProperty);
        auto inner = ABGroup::group();
        inner->setValue(QStringLiteral("Inner"), kABGroupNameProperty);
        for (const ABPersonRef& person : book.people())
            group->addMember(person);
        // The subgroup is saved first, so it already has a card when the outer group's card is
        // written to name it.
        ASSERT_TRUE(book.save(inner));
        group->addSubgroup(inner);
        ASSERT_TRUE(book.save(group));
        // Removing Ada must leave Alan's card in the shared file; removing Grace empties her file,
        // which is then deleted.
        ASSERT_TRUE(book.removeRecord(book.recordForUniqueId("ada")));
        ASSERT_TRUE(book.removeRecord(book.recordForUniqueId("grace")));
        EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("grace.vcf")));
        EXPECT_EQ(book.fileNameOfRecord("alan"), "two.vcf");
        EXPECT_TRUE(book.wasReadable("two.vcf"));
        EXPECT_FALSE(book.recordForUniqueId("ada"));
    }
    ABAddressBook again(folder());
    EXPECT_EQ(uniqueIds(again.people()), QStringList { "alan" });
    ABGroupRef pioneers;
    // The group is looked up by name, since its id was made when it was created and is not fixed
    // in the test.
    for (const ABGroupRef& group : again.groups()) {
        if (group->valueForProperty(kABGroupNameProperty) == "Pioneers")
            pioneers = group;
    }
    ASSERT_TRUE(pioneers);
    // The group was saved with three members. The two removed people are gone from it after
    // reading, and the subgroup is still there.
    EXPECT_EQ(uniqueIds(pioneers->members()), QStringList { "alan" });
    ASSERT_EQ(pioneers->subgroups().size(), 1u);
    EXPECT_EQ(pioneers->subgroups().front()->valueForProperty(kABGroupNameProperty), "Inner");
}

// Standard labels and property names turn into readable words; a text that is not one of them
// comes back unchanged, and so does an empty one.
TEST(ABLocalizedPropertyOrLabel, StandardLabelsAndPropertiesReadAsWordsOwnLabelsStay)
{
    EXPECT_EQ(ABLocalizedPropertyOrLabel(kABPhoneWorkFAXLabel), "work fax");
    EXPECT_EQ(ABLocalizedPropertyOrLabel(kABHomeLabel), "home");
    EXPECT_EQ(ABLocalizedPropertyOrLabel(kABOrganizationProperty), "Company");
    EXPECT_EQ(ABLocalizedPropertyOrLabel("Boat"), "Boat");
    EXPECT_EQ(ABLocalizedPropertyOrLabel(""), "");
}
