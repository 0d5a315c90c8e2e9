/*
 * Builds the two-line text of a day event row, the time line first and the title after the line
 * break. wholeDays decides whether timeLine puts dates beside the times.
 */
#include "Organizer/Source/calendar/LWDayEventCells.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "platform/foundation/StringTable.h"

#include <QTimeZone>

int LWDayEventCells::wholeDays(const QKCalendarActivity& event)
{
    const QDateTime start = event.startDate();
    const QDateTime end = event.endDate().toTimeZone(start.timeZone());
    if (!start.isValid() || !end.isValid() || end <= start)
        return 0;
    // Calendar days overcount when the end's clock time is earlier than the start's: from the 3rd
    // at 10:00 to the 5th at 9:00 daysTo gives 2, but start plus 2 days is past the end, so 1
    // remains.
    qint64 days = start.date().daysTo(end.date());
    if (start.addDays(days) > end)
        --days;
    return int(qMax<qint64>(days, 0));
}

QString LWDayEventCells::timeLine(const QKCalendarActivity& event, const QLocale& locale)
{
    if (event.isAllDay())
        return platform::localizedString(QStringLiteral("All Day"), {});
    const QDateTime start = event.startDate();
    const QDateTime end = event.endDate();
    const int dateStyle = wholeDays(event) > 0 ? DateFormatterShortStyle : DateFormatterNoStyle;
    const auto text = [&](const QDateTime& date) {
        return dateFormatterWithCalendar(
            nullptr, dateStyle, DateFormatterShortStyle, {}, locale, date.timeZone())
            .stringFromDate(date);
    };
    return platform::fillPlaceholders(
        platform::localizedString(QStringLiteral("%@ to %@"), {}), { text(start), text(end) });
}

QString LWDayEventCells::cellText(const QKCalendarActivity& event, const QLocale& locale)
{
    QString text = timeLine(event, locale);
    const QString title = event.summary();
    // The break is added even without a title, so the text has two lines either way.
    text += QLatin1Char('\n');
    if (!title.isEmpty())
        text += title;
    return text;
}
