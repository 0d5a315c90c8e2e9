// Recurrence rules of events and tasks.
#include "frameworks/QKDataModel/QKCalendarRecurrenceRule.h"

namespace {

const QStringList& frequencyNames()
{
    static const QStringList names { "DAILY", "WEEKLY", "MONTHLY", "YEARLY" };
    return names;
}

const QStringList& dayNames()
{
    static const QStringList names { "MO", "TU", "WE", "TH", "FR", "SA", "SU" };
    return names;
}

} // namespace

QKCalendarRecurrenceRule QKCalendarRecurrenceRule::fromText(const QString& text)
{
    return QKCalendarRecurrenceRule(platform::RecurrenceRule::fromText(text));
}

int QKCalendarRecurrenceRule::frequency() const
{
    return int(frequencyNames().indexOf(_rule.frequency()));
}

void QKCalendarRecurrenceRule::setFrequency(int frequency)
{
    if (frequency >= 0 && frequency < frequencyNames().size())
        _rule.setFrequency(frequencyNames().at(frequency));
}

int QKCalendarRecurrenceRule::end() const
{
    if (_rule.count() > 0)
        return AfterNumberOfTimes;
    return _rule.until().isValid() ? OnDate : Never;
}

void QKCalendarRecurrenceRule::setEnd(int end)
{
    if (end == Never) {
        _rule.setCount(0);
        _rule.setUntil({});
    } else if (end == AfterNumberOfTimes && _rule.count() == 0) {
        _rule.setCount(1);
    }
}

QList<int> QKCalendarRecurrenceRule::byDayDays() const
{
    QList<int> days;
    for (const QString& item : _rule.byPart(QStringLiteral("BYDAY"))) {
        const qsizetype index = dayNames().indexOf(item.right(2));
        if (index >= 0)
            days.append(int(index) + 1);
    }
    return days;
}

void QKCalendarRecurrenceRule::setByDayDays(const QList<int>& days)
{
    QStringList items;
    for (const int day : days) {
        if (day >= 1 && day <= 7 && !items.contains(dayNames().at(day - 1)))
            items.append(dayNames().at(day - 1));
    }
    _rule.setByPart(QStringLiteral("BYDAY"), items);
}
