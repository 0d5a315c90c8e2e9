// Two dates as one range ("December 3 to 9, 2024"): each side leaves out the
// fields both dates share. Formats only; text is never read back.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <unicode/calendar.h>

#include <memory>
#include <optional>

class LWDateRangeFormatter {
public:
    LWDateRangeFormatter();

    std::shared_ptr<icu::Calendar> calendar() const { return _lwCalendar; }
    void setCalendar(std::shared_ptr<icu::Calendar> calendar);
    bool includesDayNumbers() const { return _lwDrawDays; }
    void setIncludesDayNumbers(bool includes) { _lwDrawDays = includes; }
    // The patterns' locale; the user's unless set.
    void setLocale(const QLocale& locale) { _locale = locale; }

    // A list of exactly two dates (start, end); anything else gives a null text.
    QString stringForObjectValue(const QVariant& value) const;
    // Both dates must be valid: an invalid one throws std::invalid_argument
    // ("startDate can't be nil", "endDate can't be nil").
    QString stringFromStartDate(const QDateTime& startDate, const QDateTime& endDate) const;
    // Text is not parsed back into a range.
    bool getObjectValue(QVariant* value, const QString& string, QString* errorDescription) const
    {
        return false;
    }

private:
    std::shared_ptr<icu::Calendar> _lwCalendar;
    bool _lwDrawDays = true;
    std::optional<QLocale> _locale;
};
