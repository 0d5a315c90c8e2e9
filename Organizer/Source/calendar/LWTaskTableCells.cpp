/*
 * Derives what a task row shows and how rows are ordered, from the task and a "now" passed in, so
 * nothing here reads the clock. Cell text is built around the due line, which works in the due
 * date's own time zone. Sorting turns each task into three keys with the chosen order's main key
 * first, and compares them pairwise until one pair differs. The functions keep no state and change
 * nothing but the list being sorted.
 */
#include "Organizer/Source/calendar/LWTaskTableCells.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "platform/foundation/StringTable.h"

#include <QTimeZone>

#include <algorithm>
#include <array>

namespace {

QString taskCellsText(const char* key)
{
    return platform::localizedString(QString::fromLatin1(key), {});
}

using TaskSortKeys = std::array<QVariant, 3>;

// An invalid date must become an empty QVariant: one that wraps an invalid QDateTime would still
// report isValid(), and the missing-last rule in compareTaskKey() would not apply.
QVariant taskDateKey(const QDateTime& date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariant taskTextKey(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Priorities 1, 5 and 0 give the keys 1, 5 and 100, so the 0 comes last.
QVariant taskPriorityKey(int priority)
{
    return priority == 0 ? 100 : priority;
}

// The second and third keys break ties of the first. A given position holds the same type for
// every task within one order, or an empty value, which compareTaskKey() relies on.
TaskSortKeys taskSortKeys(const QKCalendarActivity& task, int order)
{
    const QVariant start = taskDateKey(task.startDate());
    const QVariant title = taskTextKey(task.summary());
    const QVariant priority = taskPriorityKey(task.priority());
    switch (order) {
    case LWTaskSortByPriority:
        return { priority, start, title };
    case LWTaskSortByTitle:
        return { title, priority, start };
    case LWTaskSortByCalendar: {
        const auto calendar = task.calendar();
        return { taskTextKey(calendar ? calendar->title() : QString()), priority, start };
    }
    // Covers the due date order and any unknown value.
    default:
        return { taskDateKey(task.dueDate()), start, title };
    }
}

// Returns -1, 0 or 1. Two missing keys are equal, and a present key goes before a missing one.
// Text is compared by code unit, so "Zoo" (Z is 90) precedes "apple" (a is 97).
int compareTaskKey(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid() ? 0 : (a.isValid() ? -1 : 1);
    if (a.typeId() == QMetaType::QString) {
        const int order = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    const QPartialOrdering order = QVariant::compare(a, b);
    return order == QPartialOrdering::Less ? -1 : (order == QPartialOrdering::Greater ? 1 : 0);
}

} // namespace

QString LWTaskTableCells::dueText(const QKCalendarActivity& task, const QDateTime& now, const QLocale& locale)
{
    const QDateTime due = task.dueDate();
    if (!due.isValid())
        return {};
    const auto* taskRecord = dynamic_cast<const QKDMCalendarTask*>(&task);
    const bool dateOnly = taskRecord && taskRecord->dueDateIsDateOnly();
    const QDate dueDay = due.date();
    // "Today" is taken in the due date's zone, so that both days come from the same calendar day
    // boundaries.
    const QDate today = now.toTimeZone(due.timeZone()).date();
    if (today.year() == dueDay.year() && today.month() == dueDay.month()) {
        // Subtracting day numbers works because year and month are equal here. On 10 June a task
        // due on the 11th gives 1, "Due Tomorrow"; on 30 June one due on 1 July skips this block
        // and shows its date.
        const int difference = dueDay.day() - today.day();
        if (difference == 0)
            return taskCellsText("Due Today");
        if (difference == 1)
            return taskCellsText("Due Tomorrow");
        if (difference == -1)
            return taskCellsText("Due Yesterday");
    }
    // A date-only due date leaves out the time, which would otherwise be printed in short style.
    const DateFormatter formatter = dateFormatterWithCalendar(nullptr, DateFormatterLongStyle,
        dateOnly ? DateFormatterNoStyle : DateFormatterShortStyle, {}, locale, due.timeZone());
    return platform::fillPlaceholders(taskCellsText("Due %@"), { formatter.stringFromDate(due) });
}

QString LWTaskTableCells::cellText(
    const QKCalendarActivity& task, const QDateTime& now, const QLocale& locale)
{
    const QString title = task.summary();
    if (!task.dueDate().isValid())
        return title;
    const QString dash(QChar(0x2014));
    QString format = taskCellsText("%@\n%C %@ %C");
    // The dash markers become ordinary placeholders, so the four values below fill the format
    // strictly in order: title, dash, due line, dash.
    format.replace(QLatin1String("%C"), QLatin1String("%@"));
    return platform::fillPlaceholders(format, { title, dash, dueText(task, now, locale), dash });
}

QString LWTaskTableCells::statusImageName(const QKCalendarActivity& task, bool selected)
{
    QString name;
    if (task.recurrenceRule().isValid()) {
        name = QStringLiteral("TaskRecurrence");
    } else {
        static const char* const names[]
            = { "TaskNotCompleted", "TaskNeedsAction", "TaskInProcess", "TaskCompleted", "TaskCancelled" };
        const int status = task.status();
        // Guards the array index; a status without an image gives an empty name.
        if (status < 0 || status > 4)
            return {};
        name = QString::fromLatin1(names[status]);
    }
    // The suffix selects the variant: status 3 gives "TaskCompleted16", or "TaskCompletedWhite16"
    // in a selected row.
    return name + (selected ? QStringLiteral("White16") : QStringLiteral("16"));
}

// With now at 10 June 15:00, a start on 8 June gives 10 June 00:00 and a start on 12 June 09:00
// gives that start, so the completion never precedes the start.
QDateTime LWTaskTableCells::completionDateForStatus(
    const QKCalendarActivity& task, int status, const QDateTime& now)
{
    if (status != 3 && status != 4)
        return {};
    const QDateTime midnight(now.date(), QTime(0, 0), now.timeZone());
    const QDateTime start = task.startDate();
    return start.isValid() && start > midnight ? start : midnight;
}

int LWTaskTableCells::compareTasks(const QKCalendarActivity& a, const QKCalendarActivity& b, int order)
{
    const TaskSortKeys first = taskSortKeys(a, order);
    const TaskSortKeys second = taskSortKeys(b, order);
    for (size_t i = 0; i < first.size(); ++i) {
        // The first differing key decides; later keys count only on a tie.
        if (const int result = compareTaskKey(first[i], second[i]))
            return result;
    }
    return 0;
}

void LWTaskTableCells::sortTasks(QKRecordList& tasks, int order)
{
    if (order < 0 || order >= sortOrderCount)
        return;
    // Stable, so tasks with three equal keys keep their previous relative order.
    std::stable_sort(tasks.begin(), tasks.end(), [order](const QKRecordRef& a, const QKRecordRef& b) {
        const auto* first = dynamic_cast<const QKCalendarActivity*>(a.get());
        const auto* second = dynamic_cast<const QKCalendarActivity*>(b.get());
        // Records that are not activities go after those that are and count as equal among
        // themselves, which keeps the comparison consistent for the sort.
        if (!first || !second)
            return first && !second;
        return compareTasks(*first, *second, order) < 0;
    });
}
