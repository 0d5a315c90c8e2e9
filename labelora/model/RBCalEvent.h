// An event handed over by a work order: a calendar-store event that also
// carries the title and colour of its calendar and the names of its
// attendees (kept as the store's attendees, by name only).
#pragma once

#include "labelora/model/RBCalActivityInfo.h"
#include "platform/calendarstore/CalEvent.h"

#include <QStringList>

#include <memory>

class RBCalEvent : public platform::CalEvent, public RBCalActivityInfo {
public:
    // A new, empty event.
    static std::shared_ptr<RBCalEvent> event() { return std::make_shared<RBCalEvent>(); }

    // The attendees' names, in order.
    QStringList attendees() const;
    void setAttendees(const QStringList& names);
};

using RBCalEventRef = std::shared_ptr<RBCalEvent>;
