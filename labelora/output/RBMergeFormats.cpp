// Phone patterns, date and time formats of merged values.
#include "labelora/output/RBMergeFormats.h"

#include <iterator>

namespace {

// The position is the pattern index, so the table has to keep lastPhoneFormatIndex + 1 entries,
// now 14. Each string is also the key of its translation. Entry 0 is only a name to show:
// phoneStringForValue returns before using it.
const char* const phonePatterns[] = {
    "Original phone format",
    "(###) ###-####",
    "###.###.####",
    "### ### ####",
    "### ###-####",
    "### ###.####",
    "###-###-####",
    "(###) ###.####",
    "(###) ### ####",
    "(###)-###-####",
    "[###] ###.####",
    "###>###>####",
    "### | ###-####",
    "###/###-####",
};

// Date formats 2-22, as strftime conversions.
const char* const dateFormats[] = {
    "%A, %B %d, %Y",
    "%A, %d %B, %Y",
    "%B %d, %Y",
    "%d %B, %Y",
    "%b %d, %Y",
    "%d %b, %Y",
    "%m/%d/%y",
    "%d/%m/%y",
    "%Y/%m/%d",
    "%Y/%d/%m",
    "%m-%d-%Y",
    "%d-%m-%Y",
    "%m-%d-%y",
    "%d-%m-%y",
    "%m.%d.%Y",
    "%d.%m.%Y",
    "%Y-%m-%d",
    "%Y-%d-%m",
    "%d-%b-%Y",
    "%j",
    "%j/%y",
};

// Time formats 1-4.
const char* const timeFormats[] = { "%I:%M %p", "%I:%M:%S %p", "%H:%M", "%H:%M:%S" };

} // namespace

QString RBMergeFormats::phoneFormatStringAtIndex(qint64 index) const
{
    if (index < 0 || index > lastPhoneFormatIndex)
        return {};
    return _environment.localizedString(
        QString::fromLatin1(phonePatterns[index]), QStringLiteral("Phone Formats"));
}

// Takes the digits out of the stored number and lays them into the pattern from its right end.
// With pattern 1, "(###) ###-####", the number "555.123.4567" becomes "(555) 123-4567".
QString RBMergeFormats::phoneStringForValue(const QString& value, qint64 patternIndex) const
{
    if (patternIndex <= 0 || value.isNull())
        return value;
    const QString pattern = phoneFormatStringAtIndex(patternIndex);
    // Past the table the number stays as stored.
    if (pattern.isNull())
        return value;
    QString digits;
    for (const QChar c : value) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    const qsizetype count = digits.size();
    // Other lengths may be extensions or foreign numbers, so they keep their stored form:
    // "555-1234 x12" has nine digits and is returned unchanged.
    if (count != 7 && count != 10 && !(count == 11 && digits[0] == u'1'))
        return value;

    // From the right: each "#" takes the next digit from the end.
    QString result;
    qsizetype next = count - 1;
    // With 11 digits the leading 1 is held back from the pattern and put in front at the end.
    const qsizetype stop = count == 11 ? 1 : 0;
    for (qsizetype i = pattern.size() - 1; i >= 0; --i) {
        if (pattern[i] == u'#') {
            // A pattern with more places than digits ends here, before a digit is read from
            // outside the number.
            if (next < stop)
                break;
            result.prepend(digits[next--]);
            // A seven-digit number stops right at its last digit, so the separators of the area
            // code are not written: "5551234" in "(###) ###-####" gives "555-1234". Longer numbers
            // go on, as the opening bracket is still to come.
            if (count == 7 && next < stop)
                break;
        } else {
            result.prepend(pattern[i]);
        }
    }
    // In pattern 1 "15551234567" becomes "1 (555) 123-4567".
    return count == 11 ? QStringLiteral("%1 %2").arg(digits[0]).arg(result) : result;
}

// Formats 0 and 1 are the system's full and short styles; the others come from the table, shifted
// by two, so index 8 takes entry 6, "%m/%d/%y".
QString RBMergeFormats::dateStringForDate(const QDateTime& date, qint64 formatIndex) const
{
    if (!date.isValid())
        return {};
    if (formatIndex == 0)
        return formatter(DateFormatterFullStyle, DateFormatterNoStyle, false).stringFromDate(date);
    if (formatIndex == 1)
        return formatter(DateFormatterShortStyle, DateFormatterNoStyle, false).stringFromDate(date);
    // The literal is empty but not null, which keeps an unknown format apart from a missing date.
    if (formatIndex < 2 || formatIndex - 2 >= qint64(std::size(dateFormats)))
        return QStringLiteral("");
    return calendarFormat(date, dateFormats[formatIndex - 2]);
}

// Format 0 is the system's short time without seconds; 1 to 4 take entries 0 to 3 of the table.
QString RBMergeFormats::timeStringForDate(const QDateTime& date, qint64 formatIndex) const
{
    if (!date.isValid())
        return {};
    if (formatIndex == 0)
        return timeString(date);
    if (formatIndex < 1 || formatIndex - 1 >= qint64(std::size(timeFormats)))
        return QStringLiteral("");
    return calendarFormat(date, timeFormats[formatIndex - 1]);
}

// Shares its kept formatter with date format 0, as shortDateString does with date format 1.
QString RBMergeFormats::longDateString(const QDateTime& date) const
{
    return formatter(DateFormatterFullStyle, DateFormatterNoStyle, false).stringFromDate(date);
}

QString RBMergeFormats::shortDateString(const QDateTime& date) const
{
    return formatter(DateFormatterShortStyle, DateFormatterNoStyle, false).stringFromDate(date);
}

QString RBMergeFormats::alarmDateString(const QDateTime& date) const
{
    return formatter(DateFormatterShortStyle, DateFormatterShortStyle, false).stringFromDate(date);
}

QString RBMergeFormats::timeString(const QDateTime& date) const
{
    return formatter(DateFormatterNoStyle, DateFormatterShortStyle, true).stringFromDate(date);
}

// The locale and time zone are built into a formatter when it is first made and are not part of
// the key, so a later change of the environment does not reach formatters already kept. The
// returned reference stays valid as more are added, because a std::map does not move its elements.
const DateFormatter& RBMergeFormats::formatter(int dateStyle, int timeStyle, bool withoutSeconds) const
{
    const auto key = std::make_tuple(dateStyle, timeStyle, withoutSeconds);
    auto found = _formatters.find(key);
    if (found == _formatters.end())
        found = _formatters
                    .emplace(key,
                        dateFormatterWithCalendar(nullptr, dateStyle, timeStyle,
                            withoutSeconds ? QStringLiteral("s") : QString(), _environment.locale,
                            _environment.timeZone))
                    .first;
    return found->second;
}

// The date is moved into the merge's time zone first, because the call below is given a locale but
// no zone. Unlike the kept formatters, this reads the environment each time.
QString RBMergeFormats::calendarFormat(const QDateTime& date, const char* format) const
{
    return stringFromDateWithCalendarFormat(
        _environment.local(date), QString::fromLatin1(format), _environment.locale);
}
