/*
 * Checks how a downloaded calendar feed is merged into a subscribed calendar that is already
 * stored. The main test is driven by data folders: each is loaded into its own library, merged,
 * saved, and compared as text after being read back from disk. A separate test looks at the feed
 * reader alone and at what it makes of an alarm from outside.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarSubscribedCalendarMerge.h"
#include "Organizer/Source/calendar-exchange/LWCalendarFeedReader.h"
#include "Organizer/Source/calendar-exchange/tests/ExchangeTestLibrary.h"

#include <QDir>
#include <QFile>

namespace {

// Gives empty bytes when the file cannot be opened. That is what makes the mask optional: empty
// text converts to 0.
QByteArray mergeCaseFile(const QDir& folder, const QString& name)
{
    QFile file(folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class LWCalendarSubscribedCalendarMergeTest : public ExchangeTestLibrary { };

// Each folder under data/merge holds the stored calendar, the download, an
// optional exclusion mask and the stored calendar expected after the merge.
TEST_F(LWCalendarSubscribedCalendarMergeTest, ReferenceCases)
{
    const QDir root(QStringLiteral(LW_EXCHANGE_TEST_DATA "/merge"));
    const QStringList cases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Without this check a wrong data path would give no cases and the test would pass without
    // comparing anything.
    ASSERT_FALSE(cases.isEmpty());
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        // Each case gets a library file named after its folder, so records of one case cannot show
        // up in the next.
        openLibrary(name + QStringLiteral(".qkdb"));
        const QDir folder(root.filePath(name));
        const int mask = mergeCaseFile(folder, QStringLiteral("mask")).trimmed().toInt();
        const QKDMCalendarRef stored = addSubscribedCalendar(
            mergeCaseFile(folder, QStringLiteral("stored.ics")), QStringLiteral("http://h/cal.ics"), mask);
        ASSERT_TRUE(stored);
        const auto text
            = LWCalendarFeedReader::decode(mergeCaseFile(folder, QStringLiteral("downloaded.ics")), {}, 0);
        ASSERT_TRUE(text);
        // The download is read with the same mask as the stored calendar, so both sides of the
        // merge leave out the same things.
        const QList<QKDMCalendarRef> downloaded = LWCalendarFeedReader::calendarsFromText(*text, mask);
        ASSERT_FALSE(downloaded.isEmpty());
        LWCalendarSubscribedCalendarMerge::merge(
            *library, *stored, *downloaded.first(), QStringLiteral("cal"));
        platform::Error error;
        ASSERT_TRUE(library->save(&error)) << error.localizedDescription().toStdString();
        // Read back from a second library on the same file: what was saved.
        QKLibrary reread(library->path(), QStringLiteral("Reread"), 7);
        ASSERT_TRUE(reread.connectWithError(&error));
        // The record is found again by the unique id of the stored calendar, so the merge has to
        // keep that id.
        const auto saved
            = std::dynamic_pointer_cast<QKDMCalendar>(reread.recordWithUniqueId(stored->uniqueId()));
        ASSERT_TRUE(saved);
        EXPECT_EQ(describe(*saved).toStdString(),
            QString::fromUtf8(mergeCaseFile(folder, QStringLiteral("expected.txt"))).toStdString());
        EXPECT_TRUE(saved->isReadOnly());
        EXPECT_TRUE(saved->publishSubscribeLastRefreshDate().isValid());
    }
}

TEST_F(LWCalendarSubscribedCalendarMergeTest, OutsideAlarmsBecomeDisplayAlarms)
{
    // The alarm asks for an e-mail and carries both a summary and a description. It is read as a
    // display alarm whose message is the description, and -PT15M becomes -15 * 60 = -900 seconds.
    const QList<QKDMCalendarRef> calendars = LWCalendarFeedReader::calendarsFromText(
        QStringLiteral(
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Dentist\r\nDTSTART:20260105T100000Z\r\n"
            "DTEND:20260105T110000Z\r\nBEGIN:VALARM\r\nACTION:EMAIL\r\nTRIGGER:-PT15M\r\nSUMMARY:Go\r\n"
            "DESCRIPTION:Leave "
            "now\r\nATTENDEE:mailto:x@example.org\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"),
        0);
    ASSERT_EQ(calendars.size(), 1);
    const QKRecordList events = calendars.first()->events();
    ASSERT_EQ(events.size(), 1);
    const QKRecordList alarms = dynamic_cast<QKCalendarActivity*>(events.first().get())->alarms();
    ASSERT_EQ(alarms.size(), 1);
    EXPECT_EQ(alarms.first()->className(), "QKCalendarDisplayAlarm");
    EXPECT_EQ(alarms.first()->valueForProperty(QKCalendarAlarmMessageProperty).toString(), "Leave now");
    EXPECT_EQ(alarms.first()->valueForProperty(QKCalendarAlarmTriggerIntervalProperty).toLongLong(), -900);
}
