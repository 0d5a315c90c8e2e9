// An attendee of an event or task, with the contact it stands for.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKPerson;

class QKCalendarAttendee : public QKRecord {
public:
    explicit QKCalendarAttendee(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKCalendarAttendee"), std::move(uniqueId))
    {
    }

    QString commonName() const;
    QString emailAddress() const;
    // The person of the same library that the attendee is, or null.
    std::shared_ptr<QKPerson> localRecord() const;
    void setLocalRecord(const std::shared_ptr<QKPerson>& person);
};
