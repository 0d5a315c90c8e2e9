// The calendar tab's texts.
#include "Organizer/Source/calendar/LWCalendarTabTexts.h"

#include "Organizer/Source/calendar/LWCalendarPageDates.h"
#include "Organizer/Source/shell/LWOrganizerViewController.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "platform/foundation/StringTable.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Keys are read as UTF-8 because some of them hold an ellipsis, which Latin-1 decoding would
// garble.
QString tabText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

} // namespace

// Inserted text is not scanned again, so a percent sign inside an argument stays as it is.
// Placeholders take arguments strictly by position, which means a translated format has to keep
// their order.
QString LWCalendarTabTexts::fill(const QString& format, const QVariantList& arguments)
{
    QString out;
    out.reserve(format.size() + 16);
    qsizetype next = 0;
    // When the arguments run out, an invalid variant is returned: "%@" then gives nothing and the
    // number forms give 0. Surplus arguments are ignored.
    const auto argument = [&]() { return next < arguments.size() ? arguments.at(next++) : QVariant(); };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A percent sign at the very end has nothing after it to form a placeholder and is copied
        // like ordinary text.
        if (c != u'%' || i + 1 >= format.size()) {
            out.append(c);
            continue;
        }
        const QStringView rest = QStringView(format).mid(i + 1);
        if (rest.startsWith(u"@")) {
            out.append(argument().toString());
            i += 1;
        } else if (rest.startsWith(u"d") || rest.startsWith(u"u")) {
            out.append(QString::number(argument().toLongLong()));
            i += 1;
        } else if (rest.startsWith(u"04d")) {
            // The width of four includes the sign, as in printf: 5 becomes "0005", and -50 becomes
            // "-" followed by "050".
            const qlonglong value = argument().toLongLong();
            out.append(value < 0 ? QStringLiteral("-") : QString());
            out.append(QStringLiteral("%1").arg(std::llabs(value), value < 0 ? 3 : 4, 10, QLatin1Char('0')));
            i += 3;
        } else if (rest.startsWith(u"%")) {
            out.append(u'%');
            i += 1;
        } else {
            // For an unknown placeholder just the percent sign is written here; the character
            // after it is copied by the next turn of the loop.
            out.append(c);
        }
    }
    return out;
}

QString LWCalendarTabTexts::labelText(qint32 viewType, const QDateTime& date, const icu::Calendar& calendar)
{
    const LWCalendarPageDates dates(calendar);
    switch (viewType) {
    case LWCalendarDayViewType:
        return fill(tabText("Day: %@"),
            { dateFormatterWithCalendar(&calendar, DateFormatterShortStyle, DateFormatterNoStyle)
                    .stringFromDate(date) });
    case LWCalendarWeekViewType: {
        const LWWeekOfYear week = dates.weekOfDate(date);
        return fill(tabText("Week: %d-%d"), { week.year, week.week });
    }
    case LWCalendarMonthViewType:
        // The month text comes from dateTitle, so the tab label and the window title name the
        // month alike.
        return fill(tabText("Month: %@"), { dateTitle(viewType, date, calendar) });
    case LWCalendarYearViewType:
        // The year is the one weekOfDate reports, the same source the week label uses.
        return fill(tabText("Year: %d"), { dates.weekOfDate(date).year });
    case LWCalendarListViewType:
        return tabText("Calendar List");
    case LWCalendarJournalViewType:
        return fill(tabText("Journal: %@"),
            { dateFormatterWithCalendar(&calendar, DateFormatterShortStyle, DateFormatterNoStyle)
                    .stringFromDate(date) });
    default:
        return {};
    }
}

QString LWCalendarTabTexts::dateTitle(qint32 viewType, const QDateTime& date, const icu::Calendar& calendar)
{
    const LWCalendarPageDates dates(calendar);
    switch (viewType) {
    case LWCalendarDayViewType:
        return dateFormatterWithCalendar(&calendar, DateFormatterShortStyle, DateFormatterNoStyle)
            .stringFromDate(date);
    case LWCalendarWeekViewType: {
        const LWWeekOfYear week = dates.weekOfDate(date);
        return fill(QStringLiteral("%d-%d"), { week.year, week.week });
    }
    case LWCalendarMonthViewType:
        return dateFormatterWithCalendar(
            &calendar, DateFormatterFullStyle, DateFormatterNoStyle, QStringLiteral("dDEFQwW"))
            .stringFromDate(date);
    case LWCalendarYearViewType:
        return fill(QStringLiteral("%d"), { dates.weekOfDate(date).year });
    default:
        return {};
    }
}

// The counts go in as events first, then tasks, to match the order of the placeholders in all
// three formats.
QString LWCalendarTabTexts::countText(SearchState search, qsizetype events, qsizetype tasks)
{
    const char* key = search == SearchState::Searching ? "Searching\u2026 %u events, %u tasks"
        : search == SearchState::Found                 ? "Found %u events, %u tasks"
                                                       : "%u events, %u tasks";
    return fill(tabText(key), { qlonglong(events), qlonglong(tasks) });
}

// A search state decides the wording before the filters are looked at. Without a search, one kind
// shown alone gets its own word, while both or neither give the combined text.
QString LWCalendarTabTexts::listCountText(SearchState search, qsizetype rows, bool showEvents, bool showTasks)
{
    const char* key = "%u events and tasks";
    if (search == SearchState::Searching)
        key = "Searching\u2026 %u events and tasks";
    else if (search == SearchState::Found)
        key = "Found %u events and tasks";
    else if (showEvents && !showTasks)
        key = "%u events";
    else if (showTasks && !showEvents)
        key = "%u tasks";
    return fill(tabText(key), { qlonglong(rows) });
}

// Both parts are passed in ready-made: the year view uses the date alone, the list view the count
// alone, and the journal neither.
QString LWCalendarTabTexts::windowTitle(qint32 viewType, const QString& dateTitle, const QString& countText)
{
    switch (viewType) {
    case LWCalendarDayViewType:
    case LWCalendarWeekViewType:
    case LWCalendarMonthViewType:
        return platform::fillPlaceholders(QStringLiteral("%@ (%@)"), { dateTitle, countText });
    case LWCalendarYearViewType:
        return dateTitle;
    case LWCalendarListViewType:
        return countText;
    case LWCalendarJournalViewType:
        return tabText("Journal");
    default:
        return QStringLiteral("You shouldn't be seeing this!");
    }
}

QString LWCalendarTabTexts::timeZoneItemTitle(const QTimeZone& zone, const QDateTime& at)
{
    // The offset is in seconds, and dividing by 36 turns a whole hour into 100: -18000 gives 500,
    // printed as "-0500".
    const int offset = zone.offsetFromUtc(at);
    // The sign is a separate argument because "%04d" would count a minus sign within its four
    // places and print "-500". A zero offset gets a plus.
    const QString sign = offset < 0 ? QStringLiteral("-") : QStringLiteral("+");
    return fill(
        QStringLiteral("%@ (GMT%@%04d)"), { QString::fromUtf8(zone.id()), sign, std::abs(offset) / 36 });
}

QList<QByteArray> LWCalendarTabTexts::knownTimeZoneIds()
{
    QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
    // The names are compared byte by byte, so capitals sort before small letters.
    std::sort(ids.begin(), ids.end());
    return ids;
}
