// Titles of dates for notes and journal entries: the locale's full date, or
// a custom pattern in the letters of the Unicode locale data standard. Dates
// show in their own time zone.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

class QKDateTitleFormatter {
public:
    // An empty or unusable pattern gives the standard title (weekday, day,
    // month and year); an invalid date gives an empty text.
    static QString stringForDate(
        const QDateTime& date, const QString& customFormat = {}, const QLocale& locale = QLocale());
};
