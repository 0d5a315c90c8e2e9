/*
 * Checks the plain-text tooltips built for events and tasks: how long notes are shortened, which
 * lines appear and how dates are written. The first two tests work on bare records or strings and
 * need no library. The last one uses the library fixture, because the dates there depend on the
 * calendar that the event belongs to. It saves the event, reads its tooltip, then switches the
 * calendar's system and reads the tooltip again.
 */
#include "Organizer/Source/calendar/LWActivityToolTip.h"
#include "Organizer/Source/calendar/tests/ActivityLibraryTest.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

TEST(LWActivityToolTip, NotesAreCutAt255WithAnEllipsis)
{
    // Up to 255 characters the text is kept whole. From 256 on, 255 characters and the ellipsis
    // remain, so 256 and 1000 both give 256.
    const struct {
        qsizetype length;
        qsizetype shown;
        bool ellipsis;
    } cases[] = { { 0, 0, false }, { 255, 255, false }, { 256, 256, true }, { 1000, 256, true } };
    for (const auto& c : cases) {
        const QString cut = LWActivityToolTip::cutNotes(QString(c.length, QLatin1Char('n')));
        EXPECT_EQ(cut.size(), c.shown) << c.length;
        EXPECT_EQ(cut.endsWith(QChar(0x2026)), c.ellipsis) << c.length;
    }
}

TEST(LWActivityToolTip, AnAllDayEventEndsOnItsLastDayAndEmptyLinesAreLeftOut)
{
    QKDMCalendarEvent event;
    event.setSummary(QStringLiteral("Fair"));
    event.setAllDay(true);
    const QTimeZone zone("Europe/Berlin");
    event.setStartDate(QDateTime(QDate(2024, 5, 6), QTime(0, 0), zone));
    // The stored end is exclusive: midnight of 9 May closes an event whose last day is 8 May, and
    // that is the date the To line must show.
    event.setEndDate(QDateTime(QDate(2024, 5, 9), QTime(0, 0), zone));
    event.setValue(QString(300, QLatin1Char('x')), QKCalendarEventDescriptionProperty);
    const QString tip = LWActivityToolTip::forEvent(event, false);
    const DateFormatter day = dateFormatterWithCalendar(
        nullptr, DateFormatterShortStyle, DateFormatterNoStyle, {}, QLocale(), zone);
    EXPECT_TRUE(tip.startsWith("Title:\t\tFair\nStatus:\tScheduled\nPriority:\tNone\n")) << qPrintable(tip);
    EXPECT_NE(
        tip.indexOf("To:\t\t" + day.stringFromDate(QDateTime(QDate(2024, 5, 8), QTime(0, 0), zone))), -1)
        << qPrintable(tip);
    EXPECT_EQ(tip.indexOf("Location:"), -1);
    // 300 characters of notes end the tooltip, cut in the same way as by cutNotes.
    EXPECT_TRUE(tip.endsWith(QString(255, QLatin1Char('x')) + QChar(0x2026)));

    QKDMCalendarTask task;
    task.setSummary(QStringLiteral("File"));
    task.setStatus(3);
    task.setPriority(5);
    const QString taskTip = LWActivityToolTip::forTask(task, true);
    EXPECT_TRUE(taskTip.startsWith("Title:\t\tFile\nStatus:\tCompleted\nPriority:\t5\nStart:\t"))
        << qPrintable(taskTip);
    // No due date was set, so the line is missing altogether and does not stand there empty.
    EXPECT_EQ(taskTip.indexOf("Due:"), -1);
}

using LWActivityToolTipInALibrary = ActivityLibraryTest;

TEST_F(LWActivityToolTipInALibrary, AnEventsDatesAreInItsCalendarsOwnSystem)
{
    auto calendar = std::make_shared<QKDMCalendar>();
    ASSERT_TRUE(library->addRecord(calendar));
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary(QStringLiteral("Christmas"));
    event->setAllDay(true);
    const QTimeZone zone("Europe/Berlin");
    event->setStartDate(QDateTime(QDate(2026, 1, 7), QTime(0, 0), zone));
    event->setEndDate(QDateTime(QDate(2026, 1, 8), QTime(0, 0), zone));
    calendar->addEvent(event);
    ASSERT_TRUE(library->addRecordAndChildren(event));
    ASSERT_TRUE(library->save());
    EXPECT_NE(LWActivityToolTip::forEvent(*event, false).indexOf("From:\t1/7/26"), -1)
        << qPrintable(LWActivityToolTip::forEvent(*event, false));
    // The Julian calendar is 13 days behind the Gregorian one in 2026, so 7 January 2026 reads 25
    // December 2025. The event itself is not touched; just the wording of its dates changes.
    calendar->setNSCalendar(QStringLiteral("julian"));
    EXPECT_NE(LWActivityToolTip::forEvent(*event, false).indexOf("From:\t12/25/25"), -1)
        << qPrintable(LWActivityToolTip::forEvent(*event, false));
}
