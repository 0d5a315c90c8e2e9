// A task handed over by a work order: a calendar-store task that also carries
// the title and colour of its calendar, its start date and, for each copy of
// a task that covers several days, the day that copy stands for.
#pragma once

#include "labelora/model/RBCalActivityInfo.h"
#include "platform/calendarstore/CalTask.h"

#include <QDateTime>

#include <memory>

class RBCalTask : public platform::CalTask, public RBCalActivityInfo {
public:
    // A new, empty task.
    static std::shared_ptr<RBCalTask> task() { return std::make_shared<RBCalTask>(); }

    // Invalid when the task has no start date.
    const QDateTime& startDate() const { return _startDate; }
    void setStartDate(const QDateTime& date) { _startDate = date; }
    // The day this copy of the task covers; invalid in an order without copies.
    const QDateTime& calendarStartDate() const { return _calendarStartDate; }
    void setCalendarStartDate(const QDateTime& date) { _calendarStartDate = date; }
    // The day the task is shown on: the day of its copy, else its start date.
    const QDateTime& dayDate() const
    {
        return _calendarStartDate.isValid() ? _calendarStartDate : _startDate;
    }
    // A copy for a later day of the task of the entry before it; a list of
    // tasks shows the task once.
    bool isLaterDayCopy() const { return _isLaterDayCopy; }
    void setIsLaterDayCopy(bool copy) { _isLaterDayCopy = copy; }

private:
    QDateTime _startDate;
    QDateTime _calendarStartDate;
    bool _isLaterDayCopy = false;
};

using RBCalTaskRef = std::shared_ptr<RBCalTask>;
