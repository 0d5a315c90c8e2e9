/*
 * Makes empty tasks under shared ownership and stores the title, colour and dates given to them as
 * they come, without checking or announcing them.
 */
#include "labelora/model/RBCalTask.h"

std::shared_ptr<RBCalTask> RBCalTask::task()
{
    return std::make_shared<RBCalTask>();
}

void RBCalTask::setCalendarTitle(const QString& title)
{
    _calendarTitle = title;
}

void RBCalTask::setCalendarColor(const platform::ColorRef& color)
{
    _calendarColor = color;
}

void RBCalTask::setNextAlarmDate(const QDateTime& date)
{
    _nextAlarmDate = date;
}

void RBCalTask::setStartDate(const QDateTime& date)
{
    _startDate = date;
}
