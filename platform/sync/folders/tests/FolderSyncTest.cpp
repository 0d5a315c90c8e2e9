/*
 * Runs FolderSync between a temporary folder of vCards and a SyncManager with its own database,
 * with a TestSyncClient standing for a phone at the other end. A change travels in two steps: one
 * side's session pushes it to the manager, then the other side's session pulls it, so the order of
 * syncFolder() and phone().sync() decides what a test sees. The tests cover cards going out, phone
 * edits coming back into the files, and files edited or damaged on disk. Two of them end with a
 * further round that must bring the phone nothing, which shows that a sync does not echo its own
 * changes.
 */
#include "platform/sync/folders/FolderSync.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/Log.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/testing/TestSyncClient.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString contactEntity = QStringLiteral("com.apple.contacts.Contact");
const QString phoneEntity = QStringLiteral("com.apple.contacts.Phone Number");
const QString groupEntity = QStringLiteral("com.apple.contacts.Group");

// Gives each test a fresh root folder holding both the cards and the database, so nothing carries
// over from one test to the next. The manager lives as long as the fixture, while the address book
// is opened anew for each folder session.
class FolderSyncTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_root.isValid());
        _manager = std::make_unique<SyncManager>(
            _root.filePath("Truth.sqlite3"), QStringLiteral(SUITE_SYNC_SCHEMAS_DIR));
        QDir().mkpath(folder());
        for (const QString& name : QDir(QStringLiteral(SUITE_TEST_DATA_DIR)).entryList({ "*.vcf" }))
            QFile::copy(QStringLiteral(SUITE_TEST_DATA_DIR "/") + name, QDir(folder()).filePath(name));
        // The handler captures this, so TearDown has to put the former one back before the fixture
        // is destroyed.
        _savedHandler = setLogHandler([this](LogLevel, const QString& text) { logged.append(text); });
    }
    void TearDown() override { setLogHandler(_savedHandler); }

    QString folder() const { return _root.filePath("Contacts"); }

    // One session of the folder's client over the folder as it is now.
    bool syncFolder()
    {
        // A new book per call reads the files as they are on disk now, including those a test has
        // just rewritten.
        ABAddressBook book(folder());
        FolderSync sync(*_manager, book, QStringLiteral(FOLDER_SYNC_DESCRIPTION));
        return sync.syncOnce();
    }

    // The client is created on first use, so in these tests it registers after the folder has
    // already synced once. Entities outside contacts are switched off then, which keeps calendar
    // data out of its sessions and out of pulled().
    TestSyncClient& phone()
    {
        if (!_phone) {
            _phone = std::make_unique<TestSyncClient>(*_manager, QStringLiteral("com.example.phone"));
            QStringList calendars;
            for (const QString& name : _phone->client()->enabledEntityNames()) {
                if (!name.startsWith(QLatin1String("com.apple.contacts.")))
                    calendars.append(name);
            }
            _phone->client()->setEnabled(false, calendars);
        }
        return *_phone;
    }

    // Gives an empty map when nothing matches, because idWhere then returns an empty identifier.
    // The tests for absent records rely on that.
    QVariantMap phoneRecord(const QString& property, const QVariant& value)
    {
        return phone().records().value(phone().idWhere(property, value));
    }

    // Collects "value/type" strings of the phone numbers whose only contact is the given one,
    // sorted so that they compare without regard to record order.
    QStringList phoneValuesOf(const QString& contact)
    {
        QStringList values;
        for (const QVariantMap& record : phone().records()) {
            if (record.value(ISyncRecordEntityNameKey) == phoneEntity
                && record.value("contact").toStringList() == QStringList { contact })
                values.append(record.value("value").toString() + "/" + record.value("type").toString());
        }
        values.sort();
        return values;
    }

    // Texts of the log messages since SetUp, whatever their level.
    QStringList logged;

private:
    QTemporaryDir _root;
    std::unique_ptr<SyncManager> _manager;
    std::unique_ptr<TestSyncClient> _phone;
    LogHandler _savedHandler;
};

// The first person with that first name, or null, which tests use to show that a card is gone.
ABPersonRef personNamed(ABAddressBook& book, const QString& first)
{
    for (const ABPersonRef& person : book.people()) {
        if (person->valueForProperty(kABFirstNameProperty) == first)
            return person;
    }
    return nullptr;
}

} // namespace

TEST_F(FolderSyncTest, ReferenceCardsReachTheTruthAsContactsEntriesAndGroups)
{
    ASSERT_TRUE(syncFolder());
    ASSERT_TRUE(phone().sync());
    // Relationships the first session named before their records settle in the second.
    ASSERT_TRUE(phone().sync());
    const QVariantMap ada = phoneRecord("first name", "Ada");
    EXPECT_EQ(ada.value("last name"), "Lovelace");
    EXPECT_EQ(ada.value("middle name"), "Augusta");
    EXPECT_EQ(ada.value("company name"), "Analytical Engines");
    EXPECT_EQ(ada.value("department"), "Research");
    EXPECT_EQ(ada.value("job title"), "Programmer");
    EXPECT_EQ(ada.value("birthday").toDateTime().date(), QDate(1815, 12, 10));
    const QString adaId = phone().idWhere("first name", "Ada");
    EXPECT_EQ(phoneValuesOf(adaId), (QStringList { "+44 20 1234/mobile", "+44 20 9999/work fax" }));
    const QVariantMap email = phoneRecord("value", "ada@example.org");
    EXPECT_EQ(email.value("type"), "other");
    EXPECT_EQ(email.value("label"), "Club");
    EXPECT_EQ(phoneRecord("user", "adaaim").value("service"), "aim");
    EXPECT_EQ(phoneRecord("city", "London").value("postal code"), "SW1Y 4JH");
    EXPECT_FALSE(phoneRecord("first name", "Mary").isEmpty());
    // Both lists are sorted, since the order of members is not part of what is tested. The phone's
    // own identifiers are expected, so the relationship must have been translated from the
    // folder's.
    QStringList members = phoneRecord("name", "Pioneers").value("members").toStringList();
    members.sort();
    QStringList expected { adaId, phone().idWhere("first name", "Charles") };
    expected.sort();
    EXPECT_EQ(members, expected);

    // Nothing changed: a second session pushes nothing.
    ASSERT_TRUE(syncFolder());
    ASSERT_TRUE(phone().sync());
    // pulled() is emptied when a session begins, so this looks at the latest one alone.
    EXPECT_TRUE(phone().pulled().isEmpty());
}

TEST_F(FolderSyncTest, ChangesOfTheTruthAreWrittenIntoTheCardsKeepingWhatIsNotMapped)
{
    ASSERT_TRUE(syncFolder());
    ASSERT_TRUE(phone().sync());
    const QString ada = phone().idWhere("first name", "Ada");
    phone().set(ada, "job title", "Analyst");
    phone().remove(phone().idWhere("first name", "Mary"));
    // The identifier add returns links the phone number and the group to Grace before any of the
    // three has been synced.
    const QString grace
        = phone().add(contactEntity, { { "first name", "Grace" }, { "last name", "Hopper" } });
    phone().add(
        phoneEntity, { { "contact", QStringList { grace } }, { "type", "work" }, { "value", "+1 555" } });
    phone().add(groupEntity, { { "name", "Navy" }, { "members", QStringList { grace } } });
    ASSERT_TRUE(phone().sync());
    ASSERT_TRUE(syncFolder());

    // Reads the files back through a separate book, so the checks see what reached the disk.
    ABAddressBook book(folder());
    ASSERT_TRUE(personNamed(book, "Ada"));
    EXPECT_EQ(personNamed(book, "Ada")->valueForProperty(kABJobTitleProperty), "Analyst");
    EXPECT_FALSE(personNamed(book, "Mary"));
    EXPECT_TRUE(personNamed(book, "Charles"));
    const ABPersonRef hopper = personNamed(book, "Grace");
    ASSERT_TRUE(hopper);
    const ABMultiValue phones = hopper->valueForProperty(kABPhoneProperty).value<ABMultiValue>();
    ASSERT_EQ(phones.count(), 1);
    EXPECT_EQ(phones.valueAtIndex(0), "+1 555");
    EXPECT_EQ(phones.labelAtIndex(0), kABWorkLabel);
    // Without the flag the loop would pass silently if no group were called Navy.
    bool navy = false;
    for (const ABGroupRef& group : book.groups()) {
        if (group->valueForProperty(kABGroupNameProperty) == "Navy") {
            navy = true;
            ASSERT_EQ(group->members().size(), 1u);
            EXPECT_EQ(group->members().front(), hopper);
        }
    }
    EXPECT_TRUE(navy);
    // Ada's job title was changed above, so her file has been written anew; a line with no
    // counterpart in the records must survive that.
    EXPECT_TRUE(testing_support::readBytes(QDir(folder()).filePath("ada.vcf"))
                    .contains("X-OTHER-PROGRAM:kept as it is"));

    // What was written is what other programs read.
    QProcess python;
    // The script parses the cards in each file, as one file may hold several, and prints their
    // formatted names. A parse failure or a missing vobject module ends it with a non-zero exit
    // code, and its error output is then shown.
    python.start(QStringLiteral("/usr/bin/python3"),
        { "-c",
            "import sys, glob, vobject\n"
            "for path in sorted(glob.glob(sys.argv[1] + '/*.vcf')):\n"
            "    for card in vobject.readComponents(open(path, encoding='utf-8').read()):\n"
            "        print(card.fn.value)\n",
            folder() });
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QStringList names = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    names.sort();
    // Groups are cards too, so Navy and Pioneers appear among the people, while Mary, removed on
    // the phone, does not.
    EXPECT_EQ(names,
        (QStringList { "Charles Babbage", "Grace Hopper", "Lady Ada Augusta Lovelace", "Navy", "Pioneers" }));

    // And the folder's next session pushes nothing back.
    ASSERT_TRUE(syncFolder());
    ASSERT_TRUE(phone().sync());
    EXPECT_TRUE(phone().pulled().isEmpty());
}

TEST_F(FolderSyncTest, CardsChangedOrRemovedInTheFolderReachTheTruthButUnreadableOnesStay)
{
    ASSERT_TRUE(syncFolder());
    ASSERT_TRUE(phone().sync());
    // The file now holds Charles alone, with another e-mail address, so Mary counts as removed and
    // Charles as changed.
    testing_support::writeBytes(QDir(folder()).filePath("two.vcf"),
        "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:charles-babbage\r\nFN:Charles Babbage\r\nN:Babbage;Charles;;;\r\n"
        "EMAIL;TYPE=work:babbage@example.org\r\nEND:VCARD\r\n");
    // This card breaks off before END:VCARD and cannot be read. Ada must not be taken for deleted
    // because of it, and the log has to name the file.
    testing_support::writeBytes(QDir(folder()).filePath("ada.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada");
    ASSERT_TRUE(syncFolder());
    ASSERT_TRUE(phone().sync());
    EXPECT_FALSE(phoneRecord("first name", "Ada").isEmpty());
    EXPECT_TRUE(phoneRecord("first name", "Mary").isEmpty());
    EXPECT_FALSE(phoneRecord("value", "babbage@example.org").isEmpty());
    EXPECT_TRUE(phoneRecord("value", "charles@example.org").isEmpty());
    bool warned = false;
    for (const QString& line : logged)
        warned = warned || line.contains(QDir(folder()).filePath("ada.vcf"));
    EXPECT_TRUE(warned);
}
