// The test-activity maker's records.
#include "Organizer/Source/calendar/LWActivityMaker.h"

#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/DateWithoutTime.h"
#include "frameworks/RUDazizodazi/MersenneTwister.h"

#include "platform/foundation/StringTable.h"

namespace {

bool activityMakerYearIsValid(qint64 year)
{
    return year >= 1 && year <= 9999;
}

QString activityMakerSummary(const QString& prefix, qint64 number)
{
    return prefix + QString::number(number);
}

std::shared_ptr<QKDMCalendarEvent> activityMakerAllDayEvent(const QDateTime& start, const QString& summary)
{
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setStartDate(start);
    event->setEndDate(start.addSecs(86400));
    event->setAllDay(true);
    event->setSummary(summary);
    return event;
}

// Takes one draw per call, so adding, dropping or moving a call shifts all random choices after
// it.
bool activityMakerDrawIsOdd()
{
    return genrand_int31() % 2 == 1;
}

// Draws the frequency first, then whether the rule stays plain. Two of three remainders leave
// interval 1 and no further parts; the third goes on to an interval from 1 to 4 and the parts that
// fit the frequency.
QKCalendarRecurrenceRule activityMakerRandomRule()
{
    QKCalendarRecurrenceRule rule;
    rule.setFrequency(genrand_int31() % 4);
    rule.setEnd(QKCalendarRecurrenceRule::Never);
    if (genrand_int31() % 3 != 0) {
        rule.setInterval(1);
        return rule;
    }
    rule.setInterval(genrand_int31() % 4 + 1);
    // Each candidate day or month costs one draw whether it is picked or not, and a picked weekday
    // with a position costs a second. A list may stay empty, and a frequency not named here gets
    // just its interval.
    switch (rule.frequency()) {
    case QKCalendarRecurrenceRule::Weekly:
        for (int weekday = 1; weekday <= 7; ++weekday) {
            if (activityMakerDrawIsOdd())
                rule.addByDayFreq(0, weekday);
        }
        break;
    case QKCalendarRecurrenceRule::Monthly:
        if (activityMakerDrawIsOdd()) {
            // Stopping at 28 keeps each picked day present in all months, February included.
            for (int day = 1; day <= 28; ++day) {
                if (activityMakerDrawIsOdd())
                    rule.addByMonthDay(day);
            }
        } else {
            for (int weekday = 1; weekday <= 7; ++weekday) {
                if (activityMakerDrawIsOdd())
                    rule.addByDayFreq(genrand_int31() % 4 + 1, weekday);
            }
        }
        break;
    case QKCalendarRecurrenceRule::Yearly:
        for (int month = 1; month <= 12; ++month) {
            if (activityMakerDrawIsOdd())
                rule.addByMonth(month);
        }
        // Weekdays are drawn only after at least one month was picked. With twelve even draws the
        // rule stays yearly without months or weekdays.
        if (!rule.byMonth().isEmpty()) {
            for (int weekday = 1; weekday <= 7; ++weekday) {
                if (activityMakerDrawIsOdd())
                    rule.addByDayFreq(genrand_int31() % 4 + 1, weekday);
            }
        }
        break;
    default:
        break;
    }
    return rule;
}

} // namespace

int LWActivityMaker::yearLength(qint64 year)
{
    // 2024 and 2000 give 366. 1900 gives 365: it divides by 100 but leaves 300 when divided by
    // 400.
    return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 366 : 365;
}

QDateTime LWActivityMaker::startOfDay(qint64 year, int day)
{
    // Day 1 is 1 January, hence the minus one. Day 60 is 1 March in 2023 and 29 February in 2024.
    const QDate date = QDate(int(year), 1, 1).addDays(day - 1);
    // Starts from noon and lets dateWithoutCurrentTime cut the time off, because a clock change
    // can skip midnight in some zones but leaves noon alone.
    return dateWithoutCurrentTime(calendarDateFromDate(QDateTime(date, QTime(12, 0))));
}

bool LWActivityMaker::validate(const LWActivityMakerRequest& request, QString* message)
{
    // Returns false so that each check can refuse in one statement. The message may be null, as
    // makeRecords passes it.
    const auto refuse = [message](const QString& text) {
        if (message)
            *message = text;
        return false;
    };
    const auto tr = [](const char* key) { return platform::localizedString(QString::fromUtf8(key), {}); };
    // A year counts only for a kind that is asked for. Repeating events with a number of 0 pass
    // with any year, since makeRecords then makes none.
    if ((request.singleDayEvents && !activityMakerYearIsValid(request.singleDayEventsYear))
        || (request.singleDayTasks && !activityMakerYearIsValid(request.singleDayTasksYear))
        || (request.randomRepeatingEvents && request.randomRepeatingEventsNumber > 0
            && !activityMakerYearIsValid(request.randomRepeatingEventsYear)))
        return refuse(tr("Please enter a year from 1 to 9999."));
    if (request.randomRepeatingEvents && request.randomRepeatingEventsNumber > maximumNumber)
        return refuse(tr("Please enter a number of repeating events from 0 to 100000."));
    return true;
}

QKRecordList LWActivityMaker::makeRecords(const LWActivityMakerRequest& request)
{
    QKRecordList records;
    // A refused request gives the same empty list as one that asks for nothing, so callers that
    // need the reason call validate first.
    if (!validate(request, nullptr))
        return records;
    if (request.singleDayEvents) {
        const int days = yearLength(request.singleDayEventsYear);
        // The day also numbers the summary: with the prefix E, 1 January is E1 and 31 December
        // E365 or E366.
        for (int d = 1; d <= days; ++d) {
            records.append(activityMakerAllDayEvent(startOfDay(request.singleDayEventsYear, d),
                activityMakerSummary(request.singleDayEventsPrefix, d)));
        }
    }
    if (request.singleDayTasks) {
        const int days = yearLength(request.singleDayTasksYear);
        for (int d = 1; d <= days; ++d) {
            auto task = std::make_shared<QKDMCalendarTask>();
            const QDateTime start = startOfDay(request.singleDayTasksYear, d);
            task->setStartDate(start);
            task->setDueDate(start);
            task->setCompletionDate(start);
            // One draw picks 3 or 4, which the task tool tip words as Completed and Cancelled.
            task->setStatus(activityMakerDrawIsOdd() ? 3 : 4);
            task->setSummary(activityMakerSummary(request.singleDayTasksPrefix, d));
            records.append(task);
        }
    }
    if (request.randomRepeatingEvents) {
        const int days = yearLength(request.randomRepeatingEventsYear);
        for (qint64 i = 0; i < request.randomRepeatingEventsNumber; ++i) {
            // The day is drawn before the rule's own draws. With 365 days the result runs from 1
            // to 364.
            const int day = genrand_int31() % (days - 1) + 1;
            // Numbers start at 0 here, unlike the daily kinds: 100 events with the prefix R are R0
            // to R99.
            auto event = activityMakerAllDayEvent(startOfDay(request.randomRepeatingEventsYear, day),
                activityMakerSummary(request.randomRepeatingEventsPrefix, i));
            event->setRecurrenceRule(activityMakerRandomRule());
            records.append(event);
        }
    }
    return records;
}
