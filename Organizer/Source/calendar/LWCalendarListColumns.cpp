/*
 * Holds the table of the calendar list's columns and produces what their cells show. Identifiers
 * are normalized by LWCalendarListSorting before a look-up, so stored names and current ones reach
 * the same column. For a cell, the status becomes a word, dates become text in the given locale
 * and other values pass through; the type column has no value and gets an image name instead.
 * Tasks and events are told apart by class name, since their status numbers mean different things.
 */
#include "Organizer/Source/calendar/LWCalendarListColumns.h"

#include "Organizer/Source/calendar/LWCalendarListSorting.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "frameworks/RUDazizodazi/StringDrawing.h"
#include "platform/foundation/StringTable.h"

namespace {

bool listColumnsIsTask(const QKCalendarActivity& activity)
{
    return activity.className() == QLatin1String("QKDMCalendarTask");
}

QString listColumnsText(const char* key)
{
    return platform::localizedString(QString::fromLatin1(key), {});
}

} // namespace

const QList<LWCalendarListColumn>& LWCalendarListColumns::allColumns()
{
    // The values are identifier, title key, width, minimum, maximum and editable. Three equal
    // widths of 30 keep the type column from being resized. The list is static, so the pointers
    // that columnWithIdentifier() hands out into it stay valid.
    static const QList<LWCalendarListColumn> columns {
        { QStringLiteral("type"), QStringLiteral("Type"), 30, 30, 30, true },
        { QStringLiteral("summary"), QStringLiteral("Title"), 50, 50, 0, false },
        { QStringLiteral("status"), QStringLiteral("Status"), 50, 50, 0, false },
        { QStringLiteral("priority"), QStringLiteral("Priority"), 50, 50, 0, false },
        { QStringLiteral("startDate"), QStringLiteral("Start Date"), 70, 50, 0, false },
        { QStringLiteral("endDateForRecurrence"), QStringLiteral("End/Due Date"), 70, 50, 0, false },
        { QStringLiteral("completionDate"), QStringLiteral("Completion Date"), 70, 50, 0, false },
        { QStringLiteral("location"), QStringLiteral("Location"), 50, 50, 0, false },
        { QStringLiteral("url"), QStringLiteral("URL"), 50, 50, 0, false },
    };
    return columns;
}

const LWCalendarListColumn* LWCalendarListColumns::columnWithIdentifier(const QString& identifier)
{
    const QString normalized = LWCalendarListSorting::normalizedColumnIdentifier(identifier);
    for (const LWCalendarListColumn& column : allColumns()) {
        if (column.identifier == normalized)
            return &column;
    }
    return nullptr;
}

QStringList LWCalendarListColumns::defaultColumnIdentifiers()
{
    // Priority, location and URL exist in the table but are left out of the default set.
    return { QStringLiteral("type"), QStringLiteral("summary"), QStringLiteral("status"),
        QStringLiteral("startDate"), QStringLiteral("endDateForRecurrence"),
        QStringLiteral("completionDate") };
}

QStringList LWCalendarListColumns::normalizedIdentifiers(const QStringList& identifiers)
{
    QStringList result;
    for (const QString& identifier : identifiers) {
        const LWCalendarListColumn* column = columnWithIdentifier(identifier);
        // The check uses the column's own identifier, not the one passed in: "endDate",
        // "endDateForRecurrence" and an unknown name together give a single
        // "endDateForRecurrence", at the place of the first.
        if (column && !result.contains(column->identifier))
            result.append(column->identifier);
    }
    return result;
}

double LWCalendarListColumns::rowHeightForFont(const QFont& font)
{
    // The huge width keeps the sample on one line, so the height is that of a single row whatever
    // the column widths.
    return heightForStringDrawingWithWidth(
               QStringLiteral("How razorback - jumping frogs can level six piqued gymnasts!"), font, 1e9)
        + 3;
}

QString LWCalendarListColumns::statusWord(const QKCalendarActivity& activity)
{
    const int status = activity.status();
    // The class has to be checked before the number: 3 is a completed task but a cancelled event.
    if (listColumnsIsTask(activity)) {
        switch (status) {
        case 1:
            return listColumnsText("Needs Action");
        case 2:
            return listColumnsText("Underway");
        case 3:
            return listColumnsText("Completed");
        case 4:
            return listColumnsText("Cancelled");
        default:
            return listColumnsText("Not Completed");
        }
    }
    switch (status) {
    case 1:
        return listColumnsText("Tentative");
    case 2:
        return listColumnsText("Confirmed");
    case 3:
        return listColumnsText("Cancelled");
    default:
        return listColumnsText("Scheduled");
    }
}

QString LWCalendarListColumns::typeImageName(const QKCalendarActivity& activity, bool selected)
{
    const int status = activity.status();
    QString name;
    if (listColumnsIsTask(activity)) {
        static const char* const tasks[]
            = { "TaskNotCompleted", "TaskNeedsAction", "TaskInProcess", "TaskCompleted", "TaskCancelled" };
        // The status is the index into the names, so their order must match the numbers in
        // statusWord(). Anything outside 1 to 4 uses entry 0.
        name = QString::fromLatin1(tasks[status >= 1 && status <= 4 ? status : 0]);
    } else {
        static const char* const events[] = { "Event", "EventTentative", "EventConfirmed", "EventCancelled" };
        name = QString::fromLatin1(events[status >= 1 && status <= 3 ? status : 0]);
    }
    // A selected task with status 3 gives "TaskCompletedWhite16", an unselected one
    // "TaskCompleted16".
    return name + (selected ? QStringLiteral("White16") : QStringLiteral("16"));
}

QVariant LWCalendarListColumns::cellValue(
    const QKCalendarActivity& activity, const QString& identifier, const QLocale& locale)
{
    const QString key = LWCalendarListSorting::normalizedColumnIdentifier(identifier);
    const bool task = listColumnsIsTask(activity);
    if (key == QLatin1String("type") || (key == QLatin1String("completionDate") && !task))
        return {};
    if (key == QLatin1String("status"))
        return statusWord(activity);
    QVariant value = activity.valueForKey(key);
    // A missing priority also converts to 0 and so shows the same word as a priority of 0.
    if (key == QLatin1String("priority") && value.toInt() == 0)
        return listColumnsText("None");
    // Only dates need formatting; text, numbers and missing values leave here unchanged.
    if (value.typeId() != QMetaType::QDateTime)
        return value;
    QDateTime date = value.toDateTime();
    // False for every task, so a task's due date is not moved. An all-day event of 5 May ends on 6
    // May and is shown with 5 May.
    const bool allDayEvent = !task && activity.isAllDay();
    // An all-day end is the start of the day after: the list shows the last day.
    if (allDayEvent && key == QLatin1String("endDateForRecurrence"))
        date = date.addDays(-1);
    // The time is left out for all-day events and for a task's start. A task's due date keeps it
    // unless the record marks the date as a day only, which the next check finds out.
    bool withTime = !allDayEvent && !(task && key == QLatin1String("startDate"));
    if (task && key == QLatin1String("endDateForRecurrence")) {
        const auto* taskRecord = dynamic_cast<const QKDMCalendarTask*>(&activity);
        if (taskRecord && taskRecord->dueDateIsDateOnly())
            withTime = false;
    }
    // The formatter gets the date's own time zone, so the day and hour shown are those of the date
    // and not of the system's zone.
    const DateFormatter formatter = dateFormatterWithCalendar(nullptr, DateFormatterShortStyle,
        withTime ? DateFormatterShortStyle : DateFormatterNoStyle, {}, locale, date.timeZone());
    return formatter.stringFromDate(date);
}
