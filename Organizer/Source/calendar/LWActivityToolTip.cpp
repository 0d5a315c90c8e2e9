// Tool tips of events and tasks.
#include "Organizer/Source/calendar/LWActivityToolTip.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "platform/foundation/StringTable.h"

namespace {

QString toolTipText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

// The key is the whole line with its label and tabs, so a translation can change the label and
// spacing along with the text.
QString toolTipLine(const char* key, const QString& value)
{
    return platform::fillPlaceholders(toolTipText(key), { value });
}

QString toolTipPriority(int priority)
{
    // Priority 0 stands for no priority and is shown as a word.
    return priority == 0 ? toolTipText("None") : QString::number(unsigned(priority));
}

} // namespace

QString LWActivityToolTip::cutNotes(const QString& notes)
{
    if (notes.size() <= maximumNotesLength)
        return notes;
    // Counts UTF-16 units: notes of 255 stay whole, notes of 300 become 255 and the ellipsis, 256
    // in all.
    return notes.left(maximumNotesLength) + QChar(0x2026);
}

QString LWActivityToolTip::forEvent(const QKCalendarActivity& event, bool showTimeZones)
{
    const bool allDay = event.isAllDay();
    // The dates in the event's calendar's own system, when it has one.
    const std::shared_ptr<QKDMCalendar> owner = event.calendar();
    // An event without a calendar passes null to the formatter. The calendar system is held until
    // the function returns, so the pointer handed to the formatter stays valid while dates are
    // written.
    const std::unique_ptr<icu::Calendar> system
        = owner ? calendarWithCalendarIdentifier(owner->NSCalendar()) : nullptr;
    // All-day dates are written without a time and in the start's own zone. Otherwise midnight in
    // a zone nine hours ahead of UTC would show as the day before to a reader in UTC.
    const DateFormatter formatter = dateFormatterWithCalendar(system.get(), DateFormatterShortStyle,
        allDay ? DateFormatterNoStyle : DateFormatterShortStyle, {}, QLocale(),
        allDay ? event.startDate().timeZone() : QTimeZone());
    QString zone;
    // Only a timed event whose start carries a named zone gets an abbreviation; local and UTC
    // times get none. It is taken at the start date, as it can change with daylight saving, and
    // follows both dates.
    if (showTimeZones && !allDay && event.startDate().timeSpec() == Qt::TimeZone)
        zone = QLatin1Char(' ') + event.startDate().timeZone().abbreviation(event.startDate());
    // Kept for any status other than 1, 2 or 3.
    const char* status = "Scheduled";
    switch (event.status()) {
    case 1:
        status = "Tentative";
        break;
    case 2:
        status = "Confirmed";
        break;
    case 3:
        status = "Cancelled";
        break;
    default:
        break;
    }
    QString text = toolTipLine("Title:\t\t%@", event.summary()) + QLatin1Char('\n');
    const QString location = event.valueForProperty(QKCalendarLocationProperty).toString();
    // Without a location the line is left out altogether, as the notes are further down.
    if (!location.isEmpty())
        text += toolTipLine("Location:\t%@", location) + QLatin1Char('\n');
    text += toolTipLine("Status:\t%@", toolTipText(status)) + QLatin1Char('\n');
    text += toolTipLine("Priority:\t%@", toolTipPriority(event.priority())) + QLatin1Char('\n');
    text += toolTipLine("From:\t%@", formatter.stringFromDate(event.startDate()) + zone) + QLatin1Char('\n');
    // An all-day event's end is exclusive: its last day is the day before.
    const QDateTime end = allDay ? event.endDate().addDays(-1) : event.endDate();
    // An all-day event on 3 May ends at midnight of 4 May, so both lines show 3 May. No newline
    // follows, since the notes bring their own.
    text += toolTipLine("To:\t\t%@", formatter.stringFromDate(end) + zone);
    const QString notes = event.valueForProperty(QKCalendarEventDescriptionProperty).toString();
    if (!notes.isEmpty())
        text += QLatin1Char('\n') + toolTipLine("Notes:\n%@", cutNotes(notes));
    return text;
}

QString LWActivityToolTip::forTask(const QKCalendarActivity& task, bool dueDateIsDateOnly)
{
    const DateFormatter dateOnly
        = dateFormatterWithCalendar(nullptr, DateFormatterShortStyle, DateFormatterNoStyle);
    // Task statuses have their own meanings: 3 is Completed here but Cancelled for an event, so
    // the two switches cannot be merged.
    const char* status = "Not Completed";
    switch (task.status()) {
    case 1:
        status = "Needs Action";
        break;
    case 2:
        status = "Underway";
        break;
    case 3:
        status = "Completed";
        break;
    case 4:
        status = "Cancelled";
        break;
    default:
        break;
    }
    QString text = toolTipLine("Title:\t\t%@", task.summary()) + QLatin1Char('\n');
    text += toolTipLine("Status:\t%@", toolTipText(status)) + QLatin1Char('\n');
    text += toolTipLine("Priority:\t%@", toolTipPriority(task.priority())) + QLatin1Char('\n');
    // The last line that is always present ends without a newline; the due date and the notes each
    // put one in front.
    text += toolTipLine("Start:\t%@", dateOnly.stringFromDate(task.startDate()));
    if (task.dueDate().isValid()) {
        // The due time is shown unless the caller says that due dates are days only. A task
        // without a valid due date gets no line for it.
        const DateFormatter due = dueDateIsDateOnly
            ? dateOnly
            : dateFormatterWithCalendar(nullptr, DateFormatterShortStyle, DateFormatterShortStyle);
        text += QLatin1Char('\n') + toolTipLine("Due:\t\t%@", due.stringFromDate(task.dueDate()));
    }
    const QString notes = task.valueForProperty(QKCalendarTaskDescriptionProperty).toString();
    if (!notes.isEmpty())
        text += QLatin1Char('\n') + toolTipLine("Notes:\n%@", cutNotes(notes));
    return text;
}
