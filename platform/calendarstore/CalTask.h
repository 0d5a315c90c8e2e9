// A task of the calendar store: something to do by a date, with a priority.
#pragma once

#include "platform/calendarstore/CalCalendarItem.h"

#include <QDateTime>

#include <memory>

namespace platform {

// Task priorities as the store keeps them; other values are kept as given.
using CalPriority = unsigned int;
inline constexpr CalPriority CalPriorityNone = 0;
inline constexpr CalPriority CalPriorityHigh = 1;
inline constexpr CalPriority CalPriorityMedium = 5;
inline constexpr CalPriority CalPriorityLow = 9;

class CalTask : public CalCalendarItem {
public:
    CalTask() = default;
    explicit CalTask(QString uid)
        : CalCalendarItem(std::move(uid))
    {
    }

    // A new task with a fresh identifier and nothing else set.
    static std::shared_ptr<CalTask> task() { return std::make_shared<CalTask>(); }

    const QDateTime& dueDate() const { return _dueDate; }
    void setDueDate(const QDateTime& date) { _dueDate = date; }
    CalPriority priority() const { return _priority; }
    void setPriority(CalPriority priority) { _priority = priority; }
    // A task is completed when it has a completed date.
    const QDateTime& completedDate() const { return _completedDate; }
    void setCompletedDate(const QDateTime& date) { _completedDate = date; }
    bool isCompleted() const { return _completedDate.isValid(); }

private:
    QDateTime _dueDate;
    CalPriority _priority = CalPriorityNone;
    QDateTime _completedDate;
};

} // namespace platform
