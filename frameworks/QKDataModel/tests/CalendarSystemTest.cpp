/*
 * Checks the optional calendar system identifier of a calendar along the ways it can arrive: the
 * setter, a saved library and iCalendar text. An empty identifier means that none is set. The
 * setter reports a refused value through its result, while the importer drops it with a warning
 * and keeps reading. The file tests fill one text template with an identifier and parse it, and
 * the export test parses the exporter's own output again.
 */
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKCalendarExporter.h"
#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"

namespace {

using CalendarSystems = LibraryFixture;

const QByteArray calendarWithSystem = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Test//EN
X-WR-CALNAME:Feasts
X-VARIMEL-CALENDAR-SYSTEM:%1
BEGIN:VEVENT
UID:feast-1
SUMMARY:Feast
DTSTART;VALUE=DATE:20260107
END:VEVENT
END:VCALENDAR
)";

// A mask of 0 leaves nothing out. An error fails the test without ending it, so callers assert the
// number of calendars before they take the first one.
QList<QKDMCalendarRef> readCalendars(const QByteArray& text, QStringList* warnings = nullptr)
{
    platform::Error error;
    QList<QKDMCalendarRef> calendars = qkCalendarsWithVCalString(text, 0, warnings, &error);
    EXPECT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
    return calendars;
}

} // namespace

TEST_F(CalendarSystems, AnewCalendarHasNoneAndASavedOneReadsBack)
{
    auto calendar = std::make_shared<QKDMCalendar>();
    EXPECT_TRUE(calendar->NSCalendar().isEmpty());
    calendar->setTitle(QStringLiteral("Old style"));
    ASSERT_TRUE(calendar->setNSCalendar(QStringLiteral("julian")));
    auto plain = std::make_shared<QKDMCalendar>();
    plain->setTitle(QStringLiteral("Plain"));
    ASSERT_TRUE(library->addRecord(calendar));
    ASSERT_TRUE(library->addRecord(plain));
    ASSERT_TRUE(library->save());

    auto reopened = open();
    const auto oldStyle = qkRecordCast<QKDMCalendar>(reopened->recordWithUniqueId(calendar->uniqueId()));
    const auto plainAgain = qkRecordCast<QKDMCalendar>(reopened->recordWithUniqueId(plain->uniqueId()));
    ASSERT_TRUE(oldStyle && plainAgain);
    EXPECT_EQ(oldStyle->NSCalendar(), "julian");
    EXPECT_TRUE(plainAgain->NSCalendar().isEmpty());

    // Clearing it goes back to none, also after saving.
    ASSERT_TRUE(oldStyle->setNSCalendar({}));
    ASSERT_TRUE(reopened->updateRecord(oldStyle));
    ASSERT_TRUE(reopened->save());
    // A third library is needed because the second still holds the cleared object in memory and
    // would not show what was saved.
    auto third = open();
    EXPECT_TRUE(
        qkRecordCast<QKDMCalendar>(third->recordWithUniqueId(calendar->uniqueId()))->NSCalendar().isEmpty());
}

TEST_F(CalendarSystems, MalformedIdentifiersAreRefusedAndLeaveTheStoredOne)
{
    QKDMCalendar calendar;
    ASSERT_TRUE(calendar.setNSCalendar(QStringLiteral("islamic-civil")));
    // The cases are a capital letter, a space with a semicolon, a hyphen at either end, an inner
    // space, a letter outside ASCII and a name of 50 characters. The accepted "islamic-civil"
    // shows that an inner hyphen is fine.
    for (const char* bad : { "Persian", "persian; DROP", "-julian", "julian-", "per sian", "ä",
             "a-very-long-name-that-is-no-calendar-system-at-all" }) {
        EXPECT_FALSE(calendar.setNSCalendar(QString::fromUtf8(bad))) << bad;
        // A refused value must not clear or replace the earlier one, checked after each attempt on
        // the same object.
        EXPECT_EQ(calendar.NSCalendar(), "islamic-civil") << bad;
    }
}

TEST_F(CalendarSystems, ICalendarExportAndImportKeepTheSystem)
{
    const QList<QKDMCalendarRef> read
        = readCalendars(QString::fromLatin1(calendarWithSystem).arg("persian").toUtf8());
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first()->NSCalendar(), "persian");

    const QByteArray exported = qkVCalRepresentation(*read.first());
    EXPECT_TRUE(exported.contains("X-VARIMEL-CALENDAR-SYSTEM:persian"));
    EXPECT_TRUE(exported.contains("CALSCALE:GREGORIAN")) << "the dates themselves stay Gregorian";
    const QList<QKDMCalendarRef> again = readCalendars(exported);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.first()->NSCalendar(), "persian");

    QKDMCalendar none;
    none.setTitle(QStringLiteral("None"));
    // With no system set the line is left out altogether, not written with an empty value, and
    // reading the text back gives none again.
    EXPECT_FALSE(qkVCalRepresentation(none).contains("X-VARIMEL-CALENDAR-SYSTEM"));
    const QList<QKDMCalendarRef> plain = readCalendars(qkVCalRepresentation(none));
    ASSERT_EQ(plain.size(), 1);
    EXPECT_TRUE(plain.first()->NSCalendar().isEmpty());
}

TEST_F(CalendarSystems, AnUnreadableSystemInAFileIsSkippedWithAWarning)
{
    QStringList warnings;
    // The backslash reaches the parser as the iCalendar escape for a semicolon, so the line itself
    // is well formed and only its value is refused.
    const QList<QKDMCalendarRef> read
        = readCalendars(QString::fromLatin1(calendarWithSystem).arg("Persian\\; or so").toUtf8(), &warnings);
    ASSERT_EQ(read.size(), 1);
    EXPECT_TRUE(read.first()->NSCalendar().isEmpty());
    EXPECT_EQ(read.first()->events().size(), 1) << "the rest of the file is still read";
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains("calendar system")) << warnings.first().toStdString();
}
