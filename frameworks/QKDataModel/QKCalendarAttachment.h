// An attachment of an event or task: an address or inline data.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKCalendarAttachment : public QKRecord {
public:
    explicit QKCalendarAttachment(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKCalendarAttachment"), std::move(uniqueId))
    {
    }
};
