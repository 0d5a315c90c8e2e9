#include "labelora/model/RBCalEvent.h"

std::shared_ptr<RBCalEvent> RBCalEvent::event()
{
    return std::make_shared<RBCalEvent>();
}

void RBCalEvent::setCalendarTitle(const QString& title)
{
    _calendarTitle = title;
}

void RBCalEvent::setCalendarColor(const platform::ColorRef& color)
{
    _calendarColor = color;
}

void RBCalEvent::setNextAlarmDate(const QDateTime& date)
{
    _nextAlarmDate = date;
}

void RBCalEvent::setAttendees(const QStringList& attendees)
{
    _attendeesArray = attendees;
}
