// Recurrence rules of events and tasks.
#include "frameworks/QKDataModel/QKCalendarRecurrenceRule.h"

namespace {

// Translates between the numbers callers use for frequencies and weekdays and the words of the
// RRULE held in _rule, which is the only state. BYDAY is shown as two parallel lists, weekdays and
// ordinals; changing either one reads the other back and rewrites the whole part through setByDay.
const QStringList& frequencyNames()
{
    static const QStringList names { "DAILY", "WEEKLY", "MONTHLY", "YEARLY" };
    return names;
}

// The order matters: position plus one is the weekday number, from 1 for Sunday to 7.
const QStringList& dayNames()
{
    static const QStringList names { "SU", "MO", "TU", "WE", "TH", "FR", "SA" };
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

// A number outside the list is ignored and the old frequency stays.
void QKCalendarRecurrenceRule::setFrequency(int frequency)
{
    if (frequency >= 0 && frequency < frequencyNames().size())
        _rule.setFrequency(frequencyNames().at(frequency));
}

// A count is looked at first, so it decides when a rule has both a count and an end date.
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
        // A count of 0 reads back as no count, so 1 is the smallest start; an existing count is
        // kept.
        _rule.setCount(1);
    }
}

// The last two letters name the day: “-1FR” gives FR at position 5, so 6.
QList<int> QKCalendarRecurrenceRule::byDayDays() const
{
    QList<int> days;
    for (const QString& item : _rule.byPart(QStringLiteral("BYDAY"))) {
        const qsizetype index = dayNames().indexOf(item.right(2).toUpper());
        if (index >= 0)
            days.append(int(index) + 1);
    }
    return days;
}

// Skips the same items as byDayDays, which keeps both lists in step. “2TU” gives 2; “MO” has
// nothing before the day and gives 0.
QList<int> QKCalendarRecurrenceRule::byDayFreq() const
{
    QList<int> ordinals;
    for (const QString& item : _rule.byPart(QStringLiteral("BYDAY"))) {
        if (dayNames().contains(item.right(2).toUpper()))
            ordinals.append(item.left(item.size() - 2).toInt());
    }
    return ordinals;
}

// Old ordinals stay by position: “2TU” with days set to 4 becomes “2WE”.
void QKCalendarRecurrenceRule::setByDayDays(const QList<int>& days)
{
    setByDay(byDayFreq(), days);
}

void QKCalendarRecurrenceRule::setByDayFreq(const QList<int>& ordinals)
{
    setByDay(ordinals, byDayDays());
}

void QKCalendarRecurrenceRule::setByDay(const QList<int>& ordinals, const QList<int>& days)
{
    QStringList items;
    for (qsizetype i = 0; i < days.size(); ++i) {
        const int day = days[i];
        // Gives 0 past the end of a shorter list, so a day without an ordinal means every such
        // weekday.
        const int ordinal = ordinals.value(i);
        if (day < 1 || day > 7 || ordinal < -53 || ordinal > 53)
            continue;
        const QString item = (ordinal != 0 ? QString::number(ordinal) : QString()) + dayNames().at(day - 1);
        // Equal entries are written once.
        if (!items.contains(item))
            items.append(item);
    }
    _rule.setByPart(QStringLiteral("BYDAY"), items);
}

void QKCalendarRecurrenceRule::setNumbers(const QString& part, const QList<int>& numbers)
{
    QStringList items;
    for (const int number : numbers)
        items.append(QString::number(number));
    _rule.setByPart(part, items);
}

void QKCalendarRecurrenceRule::addByDayFreq(int ordinal, int day)
{
    QList<int> ordinals = byDayFreq();
    QList<int> days = byDayDays();
    ordinals.append(ordinal);
    days.append(day);
    setByDay(ordinals, days);
}

void QKCalendarRecurrenceRule::addByMonthDay(int day)
{
    QList<int> days = byMonthDay();
    if (!days.contains(day))
        setByMonthDay(days << day);
}

void QKCalendarRecurrenceRule::addByMonth(int month)
{
    QList<int> months = byMonth();
    if (!months.contains(month))
        setByMonth(months << month);
}
