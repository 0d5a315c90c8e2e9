// Work orders as Labelora reads them back: contacts with their multi-values
// and pictures, per-day task copies, the next alarm, and a file that replaces
// whatever lies at its place.
#include "DaymoraTestSupport.h"

#include "Organizer/Source/shell/LWLabeloraLauncher.h"
#include "Organizer/Source/shell/LWWorkOrder.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "labelora/model/RBWorkOrder.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Builds contacts, tasks and events in memory, turns them into work orders and checks the result
// at several depths: the dictionaries themselves, the file on disk, what RBWorkOrder reads back,
// and the launch of the receiving application. The helper makes the contacts for these tests; an
// empty email list leaves the email property unset, and the primary index then has no effect. Each
// test writes to a temporary folder of its own, while the user settings are shared and therefore
// emptied around every test. The launcher test also swaps process-wide hooks for the alert and the
// program runner.
QKPersonRef makePerson(const QString& first, const QStringList& emails, int primary)
{
    auto person = std::make_shared<QKPerson>();
    person->setValue(first, QKFirstNameProperty);
    person->setValue(QStringLiteral("Lind"), QKLastNameProperty);
    if (!emails.isEmpty()) {
        QKMultiValue values;
        QString primaryId;
        for (int i = 0; i < emails.size(); ++i) {
            const QString id = values.addValue(emails[i], QStringLiteral("_$!<Work>!$_"));
            if (i == primary)
                primaryId = id;
        }
        values.setPrimaryIdentifier(primaryId);
        person->setValue(QVariant::fromValue(values), QKEmailAddressesProperty);
    }
    return person;
}

// The texts end in "Z", so the dates are in UTC and the expected values don't depend on the time
// zone of the machine.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Gives each test a fresh folder and the path of the work order inside it. The settings domain is
// emptied before and after, so the stored "don't ask again" answer of the launcher test can't leak
// into another test.
class LWWorkOrderTest : public testing::Test {
protected:
    void SetUp() override
    {
        daymora_testing::useDaymoraResources();
        daymora_testing::emptySettingsDomain();
        // A fatal failure here keeps the test body from running with an unusable path.
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(LWWorkOrderFileName);
    }
    void TearDown() override { daymora_testing::emptySettingsDomain(); }

    QTemporaryDir folder;
    QString path;
};

// Follows one order the whole way: dictionary, file, and the records that the reader makes of it.
// Three contacts with zero, three and one address cover the missing, the ambiguous and the plain
// case.
TEST_F(LWWorkOrderTest, LabelsForThreeContactsReadBackWithThePrimaryEmail)
{
    const QKRecordList people { makePerson(QStringLiteral("Ada"), {}, -1),
        makePerson(QStringLiteral("Bea"),
            { QStringLiteral("b1@example.org"), QStringLiteral("b2@example.org"),
                QStringLiteral("b3@example.org") },
            1),
        makePerson(QStringLiteral("Cid"), { QStringLiteral("c@example.org") }, 0) };
    const QVariantMap order = LWWorkOrder::contactOrder(LWWorkOrder::LabelsOrderType, people);

    // Bea is at index 1. Her addresses are a list of dictionaries, one for each value, with the
    // primary one marked by a flag in its own entry.
    const QVariantList entries = order.value(QStringLiteral("Contacts"))
                                     .toList()
                                     .at(1)
                                     .toMap()
                                     .value(QKEmailAddressesProperty)
                                     .toList();
    ASSERT_EQ(entries.size(), 3);
    // With the primary index 1, the flags have to read false, true, false; exactly one entry may
    // carry the mark.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(entries[i].toMap().value(QStringLiteral("IsPrimaryIdentifier")).toBool(), i == 1) << i;

    ASSERT_TRUE(LWWorkOrder::writeToPath(order, path));
    platform::Error error;
    // Reading through the receiver's own code checks that both sides agree on keys and types,
    // which a look at the dictionary alone can't show.
    const auto records = RBWorkOrder::readWorkOrder(path, &error);
    ASSERT_TRUE(records) << error.localizedDescription().toStdString();
    ASSERT_TRUE(records->persons);
    ASSERT_EQ(records->persons->size(), 3);
    const platform::ABPersonRef bea = records->persons->at(1);
    EXPECT_EQ(bea->valueForProperty(platform::kABFirstNameProperty).toString(), QStringLiteral("Bea"));
    const auto emails = bea->valueForProperty(platform::kABEmailProperty).value<platform::ABMultiValue>();
    ASSERT_EQ(emails.count(), 3);
    // The primary address is stored as an identifier, not as a position, so it is first turned
    // into an index: the identifier leads to index 1 and thus to b2.
    EXPECT_EQ(emails.valueAtIndex(emails.indexForIdentifier(emails.primaryIdentifier())).toString(),
        QStringLiteral("b2@example.org"));
}

// A property list has no type for a URL, so addresses have to become strings or be left out. The
// test covers an empty multi-value, a URL inside a multi-value, a URL as a single value, and the
// picture.
TEST_F(LWWorkOrderTest, ContactEntriesKeepOnlyWhatAPropertyListHolds)
{
    auto person = makePerson(QStringLiteral("Ada"), {}, -1);
    person->setValue(QVariant::fromValue(QKMultiValue()), QKEmailAddressesProperty);
    QKMultiValue urls;
    urls.addValue(QUrl(QStringLiteral("https://example.org/ada")), QKLabelHomePage);
    person->setValue(QVariant::fromValue(urls), QKURLsProperty);
    // The job title merely serves as a property with a single value; what counts is that this
    // value is a QUrl.
    person->setValue(QUrl(QStringLiteral("https://example.org")), QKJobTitleProperty);

    QVariantMap contact = LWWorkOrder::contactDictionary(*person);
    EXPECT_FALSE(contact.contains(QKEmailAddressesProperty)) << "an empty multi-value adds no key";
    EXPECT_FALSE(contact.contains(QKJobTitleProperty)) << "a single address value is left out";
    EXPECT_FALSE(contact.contains(QStringLiteral("PersonImage")));
    const QVariant url
        = contact.value(QKURLsProperty).toList().value(0).toMap().value(QStringLiteral("Value"));
    // The type is checked before the text, since a QUrl variant would also convert to the same
    // string and hide a missing conversion.
    EXPECT_EQ(url.typeId(), QMetaType::QString);
    EXPECT_EQ(url.toString(), QStringLiteral("https://example.org/ada"));

    // The same contact is converted a second time, now with a picture. Its bytes are expected
    // under "PersonImage" and not again under the model's own image key.
    person->setImageData(QByteArray("picture"));
    contact = LWWorkOrder::contactDictionary(*person);
    EXPECT_EQ(contact.value(QStringLiteral("PersonImage")).toByteArray(), QByteArray("picture"));
    EXPECT_FALSE(contact.contains(QKImageDataProperty)) << "the picture goes once";
}

// Puts a symbolic link where the order is to go. Writing through the link would overwrite the file
// it points to, so the write must replace the link itself.
TEST_F(LWWorkOrderTest, TheFileReplacesAPlantedLinkAndStaysPrivate)
{
    const QString victim = folder.filePath(QStringLiteral("victim"));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    // Closing flushes the text to disk and lets the same QFile object be opened for reading
    // further down.
    file.close();
    ASSERT_TRUE(QFile::link(victim, path));

    const QKRecordList first { makePerson(QStringLiteral("Ada"), {}, -1) };
    ASSERT_TRUE(LWWorkOrder::writeToPath(LWWorkOrder::contactOrder(2, first), path));
    const QKRecordList second { makePerson(QStringLiteral("Bea"), {}, -1),
        makePerson(QStringLiteral("Cid"), {}, -1) };
    // The second write meets a regular file where the first met a link, so both kinds of
    // replacement are covered.
    ASSERT_TRUE(LWWorkOrder::writeToPath(LWWorkOrder::contactOrder(3, second), path));

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep")) << "the link's target is untouched";
    const QFileInfo written(path);
    EXPECT_FALSE(written.isSymLink());
    // The mask picks the read and write bits of the group and of others; a result of 0 means that
    // none of the four is set.
    EXPECT_EQ(
        written.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        0);
    platform::PropertyListFormat format {};
    const QVariantMap order = platform::propertyListFromFile(path, &format).toMap();
    EXPECT_EQ(format, platform::PropertyListFormat::Binary);
    // Order type 3 and two contacts belong to the second order. Type 2 with one contact would mean
    // that the first file had survived.
    EXPECT_EQ(order.value(QStringLiteral("OrderType")).toLongLong(), 3);
    EXPECT_EQ(order.value(QStringLiteral("Contacts")).toList().size(), 2);
    // The two entries are the link's former target and the work order. Hidden files are listed
    // too, so a temporary file with a leading dot would be counted.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2)
        << "no temporary file is left behind";
}

// The size limit is the reader's, but the writer applies it, so the failure shows up where the
// order is made and no file appears.
TEST_F(LWWorkOrderTest, AnOrderBeyondWhatLabeloraReadsIsRefused)
{
    auto person = makePerson(QStringLiteral("Ada"), {}, -1);
    // The picture alone is one byte over the limit; whatever the list adds around it can only make
    // the order larger.
    person->setImageData(QByteArray(int(platform::MaximumPropertyListFileSize) + 1, 'x'));
    platform::Error error;
    EXPECT_FALSE(LWWorkOrder::writeToPath(LWWorkOrder::contactOrder(1, { person }), path, &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A task that spans several days is expanded into one entry for each day, with its start moved on
// by whole days, as long as the copy falls into the range asked for.
TEST_F(LWWorkOrderTest, ATaskGetsOneCopyPerDayItCoversInTheRange)
{
    auto task = std::make_shared<QKDMCalendarTask>();
    task->setSummary(QStringLiteral("Pack"));
    // From 2 March 09:00 to 4 March 15:00 the copies start at 09:00 on the 2nd, 3rd and 4th, which
    // makes three.
    task->setStartDate(at("2026-03-02T09:00:00Z"));
    task->setDueDate(at("2026-03-04T15:00:00Z"));
    const QDateTime now = at("2026-01-01T00:00:00Z");

    struct Case {
        const char* rangeEnd;
        int copies;
    };
    // The first range takes in all three copies. The second ends on 3 March at 08:00, one hour
    // before the second copy would start, so a single copy is left.
    for (const Case& c : { Case { "2026-03-31T00:00:00Z", 3 }, Case { "2026-03-03T08:00:00Z", 1 } }) {
        const QVariantMap order = LWWorkOrder::calendarOrder(
            LWWorkOrder::AllActivitiesOrderType, { task }, at("2026-03-01T00:00:00Z"), at(c.rangeEnd), now);
        const QVariantList tasks = order.value(QStringLiteral("Tasks")).toList();
        ASSERT_EQ(tasks.size(), c.copies) << c.rangeEnd;
        // Copy i starts 86400 * i seconds after the task, so the third one, with i = 2, starts
        // 172800 seconds later, on 4 March at 09:00.
        for (int i = 0; i < c.copies; ++i)
            EXPECT_EQ(tasks[i].toMap().value(QStringLiteral("CalendarStartDate")).toDateTime(),
                task->startDate().addSecs(86400 * i));
        EXPECT_TRUE(order.value(QStringLiteral("Events")).toList().isEmpty());
    }
}

// Pins down which of several alarms goes into an activity. Alarms still to come win over passed
// ones, and the earliest of them is taken whatever the order in which they were added.
TEST_F(LWWorkOrderTest, TheNextAlarmIsTheEarliestStillToComeElseTheFirstOne)
{
    const QDateTime now = at("2026-06-01T12:00:00Z");
    auto alarmAt = [](const QDateTime& date) {
        auto alarm = std::make_shared<QKCalendarDisplayAlarm>();
        alarm->setTriggerDate(date);
        return alarm;
    };
    struct Case {
        QList<QDateTime> alarms;
        QDateTime expected;
    };
    // With now at 1 June: a lone passed alarm is kept; of 1 July and 15 June the earlier one wins;
    // a passed alarm is skipped whether it stands before or after the coming one; no alarm at all
    // gives a null date.
    const QList<Case> cases {
        { { at("2026-05-01T00:00:00Z") }, at("2026-05-01T00:00:00Z") },
        { { at("2026-07-01T00:00:00Z"), at("2026-06-15T00:00:00Z") }, at("2026-06-15T00:00:00Z") },
        { { at("2026-05-01T00:00:00Z"), at("2026-06-15T00:00:00Z") }, at("2026-06-15T00:00:00Z") },
        { { at("2026-07-01T00:00:00Z"), at("2026-05-15T00:00:00Z") }, at("2026-07-01T00:00:00Z") },
        { {}, QDateTime() },
    };
    for (const Case& c : cases) {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setStartDate(at("2026-06-20T10:00:00Z"));
        for (const QDateTime& date : c.alarms)
            event->addAlarm(alarmAt(date));
        const QVariantMap entry = LWWorkOrder::activityDictionary(*event, now);
        // For the case without alarms both sides are invalid dates, which compare equal. The
        // number of alarms is printed to tell the cases apart on failure.
        EXPECT_EQ(entry.value(QStringLiteral("NextAlarmDate")).toDateTime(), c.expected) << c.alarms.size();
    }

    // An alarm may also be given as an offset from the start instead of a date. Here -900 seconds
    // before 10:00 gives 09:45, a time long past at the given now, yet it is stored as the first
    // alarm.
    auto relative = std::make_shared<QKDMCalendarEvent>();
    relative->setStartDate(at("2026-01-10T10:00:00Z"));
    auto alarm = std::make_shared<QKCalendarDisplayAlarm>();
    alarm->setTriggerInterval(-900);
    relative->addAlarm(alarm);
    auto attendee = std::make_shared<QKCalendarAttendee>();
    // The attendee has no name. The key must be present all the same, with an empty list as its
    // value.
    relative->addAttendee(attendee);
    const QVariantMap entry = LWWorkOrder::activityDictionary(*relative, now);
    EXPECT_EQ(entry.value(QStringLiteral("NextAlarmDate")).toDateTime(), at("2026-01-10T09:45:00Z"))
        << "a single passed alarm is still stored";
    EXPECT_TRUE(entry.contains(QStringLiteral("AttendeeNames")));
    EXPECT_TRUE(entry.value(QStringLiteral("AttendeeNames")).toList().isEmpty());
}

// Runs the launcher against a made-up desktop entry and with the alert and the program start
// intercepted, so no window opens and no program runs. Two launches check the notice and the
// suppression, a third the case of a missing application.
TEST_F(LWWorkOrderTest, TheLauncherAsksOnceThenOpensTheOrderWithLabelora)
{
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    ASSERT_TRUE(QDir().mkpath(applications));
    // The launcher finds the application through its desktop entry; creating and removing this
    // file is how the test installs and uninstalls it.
    QFile entry(QDir(applications).filePath(QStringLiteral("labelora.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Labelora\nExec=true %F\n");
    entry.close();

    QStringList started;
    // The hook records the command line and reports success instead of starting anything. The
    // earlier hook is kept, to be put back at the end.
    const auto previousRunner = platform::DesktopLauncher::setRunnerForTesting(
        [&started](const QString& program, const QStringList& arguments) {
            started.append(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
            return true;
        });
    int notices = 0;
    QStringList missing;
    const auto previousResponder
        = platform::Alert::setResponderForTesting([&notices, &missing](platform::Alert& alert) {
              // Two alerts can come up and are told apart by their text. The "not found" alert is
              // answered with its second button and collected; the other counts as the notice,
              // gets its box checked and is confirmed.
              if (alert.messageText().startsWith(QStringLiteral("Couldn"))) {
                  missing.append(alert.messageText());
                  return qint64(platform::AlertSecondButtonReturn);
              }
              ++notices;
              alert.setSuppressionButtonState(true);
              return qint64(platform::AlertFirstButtonReturn);
          });

    const QVariantMap order = LWWorkOrder::contactOrder(1, { makePerson(QStringLiteral("Ada"), {}, -1) });
    EXPECT_TRUE(LWLabeloraLauncher::launchWithWorkOrder(order));
    // The order is opened again although the notice stays away, so the stored answer suppresses
    // the question and not the launch.
    EXPECT_TRUE(LWLabeloraLauncher::launchWithWorkOrder(order));
    EXPECT_EQ(notices, 1) << "the check box switches the notice off";
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(AskedAboutQUOMJV));
    ASSERT_EQ(started.size(), 2);
    // The command line ends with the file name of the order, which shows that the file is handed
    // over as the last argument.
    EXPECT_TRUE(started.first().endsWith(LWWorkOrderFileName)) << started.first().toStdString();

    // Without the desktop entry the launch has to fail, show the "not found" alert once and leave
    // the list of started programs at two.
    entry.remove();
    EXPECT_FALSE(LWLabeloraLauncher::launchWithWorkOrder(order)) << "no Labelora, nothing written or opened";
    EXPECT_EQ(started.size(), 2);
    EXPECT_EQ(missing, QStringList { QStringLiteral("Couldn\u2019t find Labelora") });
    // Both hooks refer to local variables of this test, so the earlier ones have to be back before
    // those variables go.
    platform::Alert::setResponderForTesting(previousResponder);
    platform::DesktopLauncher::setRunnerForTesting(previousRunner);
}

} // namespace
