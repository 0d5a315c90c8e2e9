// An alarm that runs a procedure when it fires.
#pragma once

#include "frameworks/QKDataModel/QKCalendarAlarm.h"

class QKCalendarExecuteAlarm : public QKCalendarAlarm {
public:
    explicit QKCalendarExecuteAlarm(QString uniqueId = {})
        : QKCalendarAlarm(QStringLiteral("QKCalendarExecuteAlarm"), std::move(uniqueId))
    {
    }
};
