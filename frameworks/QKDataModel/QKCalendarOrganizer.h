// The organizer of an event or task.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKCalendarOrganizer : public QKRecord {
public:
    explicit QKCalendarOrganizer(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKCalendarOrganizer"), std::move(uniqueId))
    {
    }
};
