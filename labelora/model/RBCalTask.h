// A task handed over by a work order: a calendar-store task that also carries
// the title and colour of its calendar and its start date.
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

private:
    QDateTime _startDate;
};

using RBCalTaskRef = std::shared_ptr<RBCalTask>;
