// Date formatters for a calendar system in the user's locale, made from a date
// style and a time style, optionally without some fields.
#pragma once

#include <QDateTime>
#include <QString>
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
DateFormatter dateFormatterWithCalendar(const icu::Calendar* calendar, int dateStyle, int timeStyle,
                                        const QString& withoutFields = {});
