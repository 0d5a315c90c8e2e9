// An event of the calendar store: a span of time with a place.
#pragma once

#include "platform/calendarstore/CalCalendarItem.h"

#include <QDateTime>
#include <QList>

#include <memory>

namespace platform {

// Someone invited to an event: the name shown (CN) and the address.
struct CalAttendee {
    QString commonName;
    QString address;
    bool operator==(const CalAttendee& other) const = default;
};

class CalEvent : public CalCalendarItem {
public:
    CalEvent() = default;
    explicit CalEvent(QString uid)
        : CalCalendarItem(std::move(uid))
    {
    }

    // A new event with a fresh identifier and nothing else set.
    static std::shared_ptr<CalEvent> event() { return std::make_shared<CalEvent>(); }

    const QDateTime& startDate() const { return _startDate; }
    void setStartDate(const QDateTime& date) { _startDate = date; }
    const QDateTime& endDate() const { return _endDate; }
    void setEndDate(const QDateTime& date) { _endDate = date; }
    bool isAllDay() const { return _isAllDay; }
    void setIsAllDay(bool allDay) { _isAllDay = allDay; }
    const QString& location() const { return _location; }
    void setLocation(const QString& location) { _location = location; }
    const QList<CalAttendee>& attendees() const { return _attendees; }
    void setAttendees(const QList<CalAttendee>& attendees) { _attendees = attendees; }

private:
    QDateTime _startDate;
    QDateTime _endDate;
    bool _isAllDay = false;
    QString _location;
    QList<CalAttendee> _attendees;
};

} // namespace platform
