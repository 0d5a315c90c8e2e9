// Date formatters for a calendar system in the user's locale, made from a date
// style and a time style, optionally without some fields.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QVariant>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>

#include <memory>

enum DateFormatterStyle : int {
    DateFormatterNoStyle = 0,
    DateFormatterShortStyle = 1,
    DateFormatterMediumStyle = 2,
    DateFormatterLongStyle = 3,
    DateFormatterFullStyle = 4,
};

class DateFormatter {
public:
    explicit DateFormatter(std::shared_ptr<icu::DateFormat> format);
    virtual ~DateFormatter() = default;

    // The date in the formatter's calendar and time zone; empty for an invalid date.
    QString stringFromDate(const QDateTime& date) const;
    // The date a text in the formatter's pattern names, read leniently; an
    // invalid date for text that names none.
    QDateTime dateFromString(const QString& text) const;
    // Dates as stringFromDate; anything else gives an empty text.
    virtual QString stringForObjectValue(const QVariant& value) const;
    // The pattern in the letters of the Unicode locale data standard.
    QString dateFormat() const;

private:
    std::shared_ptr<icu::DateFormat> _format;
};

// A formatter for the calendar (none: the user's calendar) in the styles given
// (DateFormatterStyle; other numbers mean no style) whose pattern holds no
// field whose pattern letter occurs in withoutFields ("y" drops the year,
// "dDEFQwW" leaves era, year and month). The locale's own pattern for the
// fields that remain is used where it has one.
DateFormatter dateFormatterWithCalendar(
    const icu::Calendar* calendar, int dateStyle, int timeStyle, const QString& withoutFields = {});
// The same in the patterns of that locale, showing dates in that time zone
// (the calendar's own when the zone is not valid).
DateFormatter dateFormatterWithCalendar(const icu::Calendar* calendar, int dateStyle, int timeStyle,
    const QString& withoutFields, const QLocale& locale, const QTimeZone& timeZone);

// The date written by a format of the POSIX strftime conversions (%A %a %B %b
// %d %e %m %Y %y %j %H %I %M %S %p %%) in the date's own time zone, with the
// names of the locale given, never the C library's; other conversions stay
// as written. Empty for an invalid date.
QString stringFromDateWithCalendarFormat(const QDateTime& date, const QString& format, const QLocale& locale);
