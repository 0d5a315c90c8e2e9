// An alarm that sends an e-mail when it fires.
#pragma once

#include "frameworks/QKDataModel/QKCalendarAlarm.h"

class QKCalendarMailAlarm : public QKCalendarAlarm {
public:
    explicit QKCalendarMailAlarm(QString uniqueId = {})
        : QKCalendarAlarm(QStringLiteral("QKCalendarMailAlarm"), std::move(uniqueId))
    {
    }
};
