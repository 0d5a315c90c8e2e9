/*
 * Checks the texts, image names, sort orders and row heights that the task table, the event list
 * and the day view derive from their records. The tasks and events are built in memory, so no
 * library or view is involved. The time now and the locale are passed in where a result depends on
 * them, which allows comparison with fixed strings. Dates lie in 2024 in the New York zone, and
 * texts with a time of day go through a helper that evens out the blanks.
 */
#include "Organizer/Source/calendar/LWCalendarListColumns.h"
#include "Organizer/Source/calendar/LWDayEventCells.h"
#include "Organizer/Source/calendar/LWTaskTableCells.h"

#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QTimeZone newYork("America/New_York");

QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute), newYork);
}

// Fixed-width blanks of newer locale data read as plain blanks here.
QString plain(QString text)
{
    return text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
}

// With dateOnly set, the time of day in the due date is not to be shown.
std::shared_ptr<QKDMCalendarTask> taskDue(const QDateTime& due, bool dateOnly = false)
{
    auto task = std::make_shared<QKDMCalendarTask>();
    task->setSummary(QStringLiteral("Report"));
    task->setDueDate(due);
    task->setDueDateIsDateOnly(dateOnly);
    return task;
}

// One row of the table below: the locale and the time now go in together with the due date, and
// the expected text is UTF-8.
struct DueCase {
    const char* locale;
    QDateTime now;
    QDateTime due;
    bool dateOnly;
    const char* expected;
};

class DueTextTest : public testing::TestWithParam<DueCase> { };

TEST_P(DueTextTest, NamesTheDayWithinOneMonthOnly)
{
    const DueCase& c = GetParam();
    EXPECT_EQ(plain(LWTaskTableCells::dueText(*taskDue(c.due, c.dateOnly), c.now, QLocale(c.locale))),
        QString::fromUtf8(c.expected));
}

// Days are compared by date within one month. From 30 May the 31st is "Tomorrow", but from 31 May
// the next day is 1 June, so the full date appears; the same holds backwards from 1 June. A
// date-only task drops the time. The German rows change the form of the date while the word "Due"
// stays.
INSTANTIATE_TEST_SUITE_P(Due, DueTextTest,
    testing::Values(DueCase { "en_US", at(5, 31, 9), at(6, 1, 12), false, "Due June 1, 2024 at 12:00 PM" },
        DueCase { "en_US", at(5, 30, 9), at(5, 31, 12), false, "Due Tomorrow" },
        DueCase { "en_US", at(5, 30, 9), at(5, 30, 23), false, "Due Today" },
        DueCase { "en_US", at(5, 30, 9), at(5, 29, 8), false, "Due Yesterday" },
        DueCase { "en_US", at(6, 1, 9), at(5, 31, 8), false, "Due May 31, 2024 at 8:00 AM" },
        DueCase { "en_US", at(5, 10, 9), at(5, 20, 0), true, "Due May 20, 2024" },
        DueCase { "de_DE", at(5, 31, 9), at(6, 1, 12), false, "Due 1. Juni 2024 um 12:00" },
        DueCase { "de_DE", at(5, 10, 9), at(5, 20, 0), true, "Due 20. Mai 2024" }));

} // namespace

TEST(LWTaskTableCells, CellTextPutsTheDueLineBetweenDashes)
{
    const auto task = taskDue(at(5, 31, 12));
    EXPECT_EQ(LWTaskTableCells::cellText(*task, at(5, 30, 9)),
        QString::fromUtf8("Report\n\u2014 Due Tomorrow \u2014"));
    // An empty due date removes the whole second line, dashes and line break included.
    task->setDueDate({});
    EXPECT_EQ(LWTaskTableCells::cellText(*task, at(5, 30, 9)), "Report");
}

TEST(LWTaskTableCells, CompletionAtMidnightOrTheLaterStart)
{
    auto task = taskDue(at(5, 31, 12));
    // Without a start date, completing at 15:00 on 10 May gives midnight of that day.
    EXPECT_EQ(LWTaskTableCells::completionDateForStatus(*task, 3, at(5, 10, 15)), at(5, 10, 0));
    task->setStartDate(at(5, 17, 9));
    // The start on 17 May at 9:00 is later than midnight on 10 May, so it is used instead and the
    // task does not end before it starts. Status 2 gets no completion date.
    EXPECT_EQ(LWTaskTableCells::completionDateForStatus(*task, 4, at(5, 10, 15)), at(5, 17, 9));
    EXPECT_FALSE(LWTaskTableCells::completionDateForStatus(*task, 2, at(5, 10, 15)).isValid());
}

TEST(LWTaskTableCells, StatusImagesShowRecurrenceAndSelection)
{
    auto task = taskDue(at(5, 31, 12));
    task->setStatus(2);
    EXPECT_EQ(LWTaskTableCells::statusImageName(*task, false), "TaskInProcess16");
    EXPECT_EQ(LWTaskTableCells::statusImageName(*task, true), "TaskInProcessWhite16");
    // Recurrence takes precedence over the status: the task still has status 2, but its image is
    // now the recurrence one.
    task->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(QStringLiteral("FREQ=WEEKLY")));
    EXPECT_EQ(LWTaskTableCells::statusImageName(*task, true), "TaskRecurrenceWhite16");
}

TEST(LWTaskTableCells, FourOrdersWithPriorityZeroLastAndMissingKeysLast)
{
    const auto make = [](const char* title, int priority, const QDateTime& start, const QDateTime& due) {
        auto task = std::make_shared<QKDMCalendarTask>();
        task->setSummary(QString::fromLatin1(title));
        task->setPriority(priority);
        task->setStartDate(start);
        task->setDueDate(due);
        return task;
    };
    // The four tasks are chosen to separate the orders: beta has priority zero, Alpha has no
    // dates, and Alpha and Delta share priority 5.
    const auto a = make("beta", 0, at(5, 1, 9), at(5, 3, 9));
    const auto b = make("Alpha", 5, {}, {});
    const auto c = make("Gamma", 1, at(5, 2, 9), at(5, 2, 9));
    const auto d = make("Delta", 5, at(5, 4, 9), at(5, 9, 9));
    const auto order = [&](int sortOrder) {
        QKRecordList tasks { a, b, c, d };
        LWTaskTableCells::sortTasks(tasks, sortOrder);
        QStringList titles;
        for (const auto& task : tasks)
            titles.append(task->valueForProperty("summary").toString());
        return titles;
    };
    EXPECT_EQ(order(LWTaskSortByDueDate), (QStringList { "Gamma", "beta", "Delta", "Alpha" }));
    // Priority 1 comes first and zero last. In the tie at 5, Delta goes before Alpha although it
    // comes later in the list and in the alphabet, so the dates decide and the task without any
    // follows.
    EXPECT_EQ(order(LWTaskSortByPriority), (QStringList { "Gamma", "Delta", "Alpha", "beta" }));
    // Capital letters sort before small ones, so "beta" comes after "Gamma".
    EXPECT_EQ(order(LWTaskSortByTitle), (QStringList { "Alpha", "Delta", "Gamma", "beta" }));
    // A number that is none of the known orders leaves the list as it was.
    EXPECT_EQ(order(7), (QStringList { "beta", "Alpha", "Gamma", "Delta" }));
}

TEST(LWCalendarListColumns, CellTextsByColumn)
{
    auto allDay = std::make_shared<QKDMCalendarEvent>();
    allDay->setAllDay(true);
    allDay->setStartDate(QDateTime(QDate(2024, 5, 7), QTime(0, 0), newYork));
    // The end of an all-day event is exclusive: midnight on 9 May means that 8 May is the last
    // day, and both end columns show 5/8/24.
    allDay->setEndDate(QDateTime(QDate(2024, 5, 9), QTime(0, 0), newYork));
    allDay->setStatus(2);
    const QLocale us("en_US");
    EXPECT_EQ(LWCalendarListColumns::cellValue(*allDay, "endDateForRecurrence", us).toString(), "5/8/24");
    EXPECT_EQ(LWCalendarListColumns::cellValue(*allDay, "endDate", us).toString(), "5/8/24");
    EXPECT_EQ(LWCalendarListColumns::cellValue(*allDay, "status", us).toString(), "Confirmed");
    EXPECT_EQ(LWCalendarListColumns::cellValue(*allDay, "priority", us).toString(), "None");
    EXPECT_FALSE(LWCalendarListColumns::cellValue(*allDay, "completionDate", us).isValid());
    // The type column has no text and is shown by an image, whose name comes from typeImageName;
    // true picks the white variant.
    EXPECT_FALSE(LWCalendarListColumns::cellValue(*allDay, "type", us).isValid());
    EXPECT_EQ(LWCalendarListColumns::typeImageName(*allDay, true), "EventConfirmedWhite16");

    auto timed = std::make_shared<QKDMCalendarEvent>();
    timed->setStartDate(at(5, 7, 10, 30));
    timed->setEndDate(at(5, 7, 11, 15));
    EXPECT_EQ(plain(LWCalendarListColumns::cellValue(*timed, "endDateForRecurrence", us).toString()),
        "5/7/24, 11:15 AM");
    EXPECT_EQ(plain(LWCalendarListColumns::cellValue(*timed, "startDate", QLocale("de_DE")).toString()),
        "07.05.24, 10:30");

    auto task = taskDue(at(5, 20, 17), true);
    task->setStartDate(at(5, 10, 9));
    task->setPriority(3);
    // The same number reads differently by record type: status 2 is "Underway" for a task and was
    // "Confirmed" for the event above.
    task->setStatus(2);
    EXPECT_EQ(LWCalendarListColumns::cellValue(*task, "startDate", us).toString(), "5/10/24");
    // A task shows its due date in the end column, and unlike the end of an all-day event it is
    // not moved back a day. Being date-only also takes the time off the start.
    EXPECT_EQ(LWCalendarListColumns::cellValue(*task, "endDateForRecurrence", us).toString(), "5/20/24");
    EXPECT_EQ(LWCalendarListColumns::cellValue(*task, "priority", us).toInt(), 3);
    EXPECT_EQ(LWCalendarListColumns::cellValue(*task, "status", us).toString(), "Underway");

    // The old "endDate" becomes "endDateForRecurrence", "bogus" is dropped as unknown, and the
    // last entry is dropped as a repeat of the first, so two identifiers remain in their order.
    EXPECT_EQ(LWCalendarListColumns::normalizedIdentifiers(
                  { "endDate", "bogus", "summary", "endDateForRecurrence" }),
        (QStringList { "endDateForRecurrence", "summary" }));
}

TEST(LWDayEventCells, DatesOnlyOnceTheEventLastsAWholeDay)
{
    const QLocale us("en_US");
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary(QStringLiteral("Flight"));
    event->setStartDate(at(5, 10, 22));
    // From 22:00 to 1:00 is three hours, so crossing midnight alone does not bring in the dates.
    // Moving the end to 23:00 makes it 25 hours, and the dates appear.
    event->setEndDate(at(5, 11, 1));
    EXPECT_EQ(plain(LWDayEventCells::cellText(*event, us)), "10:00 PM to 1:00 AM\nFlight");
    event->setEndDate(at(5, 11, 23));
    EXPECT_EQ(plain(LWDayEventCells::timeLine(*event, us)), "5/10/24, 10:00 PM to 5/11/24, 11:00 PM");
    event->setAllDay(true);
    EXPECT_EQ(LWDayEventCells::timeLine(*event, us), "All Day");
}

TEST(LWCalendarListColumns, RowsFitTheFontAndSmallCellsHoldElevenPoints)
{
    QFont small(QStringLiteral("Helvetica"));
    small.setPointSizeF(11);
    QFont regular = small;
    regular.setPointSizeF(12);
    EXPECT_TRUE(LWCalendarListColumns::usesSmallControlSize(small));
    EXPECT_FALSE(LWCalendarListColumns::usesSmallControlSize(regular));
    const double height = LWCalendarListColumns::rowHeightForFont(regular);
    // Only bounds are checked, because the real height depends on the font that the system
    // supplies for this name.
    EXPECT_GT(height, 12 + 3);
    EXPECT_GE(height, LWCalendarListColumns::rowHeightForFont(small));
}
