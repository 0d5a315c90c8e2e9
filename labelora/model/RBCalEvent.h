// An event handed over by a work order: a calendar-store event that also
// carries the title and colour of its calendar, its next alarm and the names
// of its attendees.
#pragma once

#include "labelora/model/RBCalActivityInfo.h"
#include "platform/calendarstore/CalEvent.h"

#include <QStringList>

#include <memory>

class RBCalEvent : public platform::CalEvent, public RBCalActivityInfo {
public:
    // A new, empty event.
    static std::shared_ptr<RBCalEvent> event() { return std::make_shared<RBCalEvent>(); }

    const QStringList& attendees() const { return _attendeesArray; }
    void setAttendees(const QStringList& attendees) { _attendeesArray = attendees; }

private:
    QStringList _attendeesArray;
};

using RBCalEventRef = std::shared_ptr<RBCalEvent>;
