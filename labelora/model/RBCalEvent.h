// An event handed over by a work order: a calendar-store event that also
// carries the title and colour of its calendar, its next alarm and the names
// of its attendees.
#pragma once

#include "platform/calendarstore/CalEvent.h"
#include "platform/foundation/Color.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class RBCalEvent : public platform::CalEvent {
public:
    // A new, empty event.
    static std::shared_ptr<RBCalEvent> event();

    const QString& calendarTitle() const { return _calendarTitle; }
    void setCalendarTitle(const QString& title);
    // Null when the calendar has no colour.
    const platform::ColorRef& calendarColor() const { return _calendarColor; }
    void setCalendarColor(const platform::ColorRef& color);
    // Invalid when there is no alarm.
    const QDateTime& nextAlarmDate() const { return _nextAlarmDate; }
    void setNextAlarmDate(const QDateTime& date);
    const QStringList& attendees() const { return _attendeesArray; }
    void setAttendees(const QStringList& attendees);

private:
    QString _calendarTitle;
    platform::ColorRef _calendarColor;
    QDateTime _nextAlarmDate;
    QStringList _attendeesArray;
};

using RBCalEventRef = std::shared_ptr<RBCalEvent>;
