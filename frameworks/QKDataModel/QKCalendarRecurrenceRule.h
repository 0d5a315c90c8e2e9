// The recurrence rule of an event or task, kept as RRULE text; the parts
// the organizer edits are read and written through it.
#pragma once

#include "platform/calendarstore/RecurrenceRule.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>

class QKCalendarRecurrenceRule {
public:
    enum Frequency { Daily = 0, Weekly = 1, Monthly = 2, Yearly = 3 };
    enum End { Never = 0, AfterNumberOfTimes = 1, OnDate = 2 };

    QKCalendarRecurrenceRule() = default;
    explicit QKCalendarRecurrenceRule(platform::RecurrenceRule rule)
        : _rule(std::move(rule))
    {
    }
    // Invalid when libical cannot read the text.
    static QKCalendarRecurrenceRule fromText(const QString& text);

    bool isValid() const { return _rule.isValid(); }
    QString text() const { return _rule.text(); }
    const platform::RecurrenceRule& rule() const { return _rule; }
    platform::RecurrenceRule& rule() { return _rule; }

    // 0 daily, 1 weekly, 2 monthly, 3 yearly; -1 for the rules below a day.
    int frequency() const;
    void setFrequency(int frequency);
    int interval() const { return _rule.interval(); }
    void setInterval(int interval) { _rule.setInterval(interval); }
    int end() const;
    void setEnd(int end);
    int numberOfTimes() const { return _rule.count(); }
    void setNumberOfTimes(int times) { _rule.setCount(times); }
    QDateTime endDate() const { return _rule.until(); }
    void setEndDate(const QDateTime& date) { _rule.setUntil(date); }
    // Weekdays 1 (Monday) to 7 (Sunday) of BYDAY.
    QList<int> byDayDays() const;
    void setByDayDays(const QList<int>& days);

    bool operator==(const QKCalendarRecurrenceRule& other) const { return _rule == other._rule; }

private:
    platform::RecurrenceRule _rule;
};

Q_DECLARE_METATYPE(QKCalendarRecurrenceRule)
