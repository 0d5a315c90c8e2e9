// A task handed over by a work order: a calendar-store task that also carries
// the title and colour of its calendar, its next alarm and its start date.
#pragma once

#include "platform/calendarstore/CalTask.h"
#include "platform/foundation/Color.h"

#include <QDateTime>
#include <QString>

#include <memory>

class RBCalTask : public platform::CalTask {
public:
    // A new, empty task.
    static std::shared_ptr<RBCalTask> task();

    const QString& calendarTitle() const { return _calendarTitle; }
    void setCalendarTitle(const QString& title);
    // Null when the calendar has no colour.
    const platform::ColorRef& calendarColor() const { return _calendarColor; }
    void setCalendarColor(const platform::ColorRef& color);
    // Invalid when there is no alarm.
    const QDateTime& nextAlarmDate() const { return _nextAlarmDate; }
    void setNextAlarmDate(const QDateTime& date);
    // Invalid when the task has no start date.
    const QDateTime& startDate() const { return _startDate; }
    void setStartDate(const QDateTime& date);

private:
    QString _calendarTitle;
    platform::ColorRef _calendarColor;
    QDateTime _nextAlarmDate;
    QDateTime _startDate;
};

using RBCalTaskRef = std::shared_ptr<RBCalTask>;
