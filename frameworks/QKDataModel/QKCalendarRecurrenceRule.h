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
    // Weekdays 1 (Sunday) to 7 (Saturday) of BYDAY, and the ordinal of each
    // (0 for none: every such weekday); others are not kept.
    QList<int> byDayDays() const;
    void setByDayDays(const QList<int>& days);
    QList<int> byDayFreq() const;
    void setByDayFreq(const QList<int>& ordinals);
    // Appends one by-day entry: the ordinal of the weekday within the period
    // (0 for every such weekday) and the weekday 1 (Sunday) to 7.
    void addByDayFreq(int ordinal, int day);
    void addByMonthDay(int day);
    void addByMonth(int month);
    // The numbered BY parts.
    QList<int> byMonth() const { return _rule.byNumbers(QStringLiteral("BYMONTH")); }
    void setByMonth(const QList<int>& months) { setNumbers(QStringLiteral("BYMONTH"), months); }
    QList<int> byMonthDay() const { return _rule.byNumbers(QStringLiteral("BYMONTHDAY")); }
    void setByMonthDay(const QList<int>& days) { setNumbers(QStringLiteral("BYMONTHDAY"), days); }
    QList<int> bySetPos() const { return _rule.byNumbers(QStringLiteral("BYSETPOS")); }
    void setBySetPos(const QList<int>& positions) { setNumbers(QStringLiteral("BYSETPOS"), positions); }
    QList<int> byWeekNumber() const { return _rule.byNumbers(QStringLiteral("BYWEEKNO")); }
    void setByWeekNumber(const QList<int>& weeks) { setNumbers(QStringLiteral("BYWEEKNO"), weeks); }
    QList<int> byYearDay() const { return _rule.byNumbers(QStringLiteral("BYYEARDAY")); }
    void setByYearDay(const QList<int>& days) { setNumbers(QStringLiteral("BYYEARDAY"), days); }

    bool operator==(const QKCalendarRecurrenceRule& other) const { return _rule == other._rule; }

private:
    void setNumbers(const QString& part, const QList<int>& numbers);
    void setByDay(const QList<int>& ordinals, const QList<int>& days);

    platform::RecurrenceRule _rule;
};

Q_DECLARE_METATYPE(QKCalendarRecurrenceRule)
