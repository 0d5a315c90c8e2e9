/*
 * Runs the program through the fixture and judges it from outside, by exit code, log text and the
 * notices counted in begins and ends. Each test prepares the database and settings first, because
 * the program reads them in its own run, and leaves the event loop time to deliver notices before
 * counting them.
 */
#include "Tandrel/Source/tests/TandrelFixture.h"

#include <QFileInfo>

TEST_F(TandrelTest, WithoutADatabaseExitsWithTwoAndPostsNothing)
{
    ASSERT_EQ(runTandrel(), 2);
    // Gives a late notice up to 200 ms to arrive; without this the zero counts would prove
    // nothing.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(begins, 0);
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_TRUE(logText().contains("Couldn't connect to the local database:"));
}

TEST_F(TandrelTest, FirstRunWritesDebugOffAndEnablesNothing)
{
    database();
    ASSERT_EQ(runTandrel({ "--sync" }), 0);
    platform::UserDefaults settings(tandrelClient);
    ASSERT_TRUE(settings.objectForKey("TandrelDebug").isValid());
    EXPECT_FALSE(settings.boolForKey("TandrelDebug"));
    const QString log = logText();
    EXPECT_TRUE(log.contains("We have no entities to sync! Exiting."));
    EXPECT_FALSE(log.contains("Starting Tandrel version"));
    EXPECT_EQ(begins, 1);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_FALSE(ends[0].value("didPullContactChange").toBool());
    const QFileInfo file(platform::logsFolder("Tandrel") + "/Tandrel.log");
    // The mask drops Qt's separate owner bits (0x7000), leaving user, group and other. The
    // expected value is 0x0400 | 0x0200 = 0x0600.
    EXPECT_EQ(file.permissions() & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(QFileInfo(file.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(TandrelTest, DebugLinesNameRecordsButNeverTheirValues)
{
    enableContacts();
    platform::UserDefaults settings(tandrelClient);
    settings.setBool(true, "TandrelDebug");
    ASSERT_TRUE(settings.synchronize());
    auto ada = addPerson("Augusta", "Lovelace", { "+44 1234" }, { "ada@example.org" });
    ASSERT_TRUE(database().save());
    phone().add(contactEntity, { { "first name", "Grace" } });
    ASSERT_TRUE(phone().sync());
    ASSERT_EQ(runTandrel({ "--sync" }), 0);
    const QString log = logText();
    EXPECT_TRUE(log.contains(QString(56, '-')));
    EXPECT_TRUE(log.contains("Beginning sync session started by some other sync client."));
    EXPECT_TRUE(log.contains("Add contact change detected:"));
    EXPECT_TRUE(log.contains(ada->uniqueId()));
    EXPECT_TRUE(log.contains("Change pulled from Truth:"));
    EXPECT_TRUE(log.contains("first name"));
    // Covers both directions: the first four values were added locally, "Grace" comes from the
    // phone.
    for (const char* value : { "Augusta", "Lovelace", "+44 1234", "ada@example.org", "Grace" })
        EXPECT_FALSE(log.contains(QString::fromUtf8(value))) << value;
}

TEST_F(TandrelTest, OfCopiesStartedAtOnceOneRuns)
{
    enableContacts();
    addPerson("Ada", "Lovelace", { "1" });
    ASSERT_TRUE(database().save());
    // Counts from here, since earlier steps may already have raised begins.
    const int before = begins;
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int i = 0; i < 4; ++i)
        copies.push_back(startTandrel());
    for (const auto& copy : copies) {
        ASSERT_TRUE(copy->waitForFinished(600000));
        EXPECT_EQ(copy->exitCode(), 0);
    }
    quietAlertTool();
    waitFor([&] { return begins > before; });
    // The wait ends at the first notice, so this extra 300 ms lets a second one show up.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_EQ(begins - before, 1);
    ASSERT_TRUE(phone().sync());
    EXPECT_EQ(phoneRecords(contactEntity, "first name", "Ada").size(), 1);
}
