// The organizer of an event or task.
#pragma once

#include "frameworks/QKDataModel/QKCalendarAttendee.h"

class QKCalendarOrganizer : public QKCalendarPersonRecord {
public:
    explicit QKCalendarOrganizer(QString uniqueId = {})
        : QKCalendarPersonRecord(QStringLiteral("QKCalendarOrganizer"), std::move(uniqueId))
    {
    }
};
