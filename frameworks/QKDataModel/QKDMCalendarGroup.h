// A named group of calendars, in order (relation "calendars").
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKDMCalendarGroup : public QKRecord {
public:
    explicit QKDMCalendarGroup(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKDMCalendarGroup"), std::move(uniqueId))
    {
    }
};
