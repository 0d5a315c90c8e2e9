// An alarm that shows a message when it fires.
#pragma once

#include "frameworks/QKDataModel/QKCalendarAlarm.h"

class QKCalendarDisplayAlarm : public QKCalendarAlarm {
public:
    explicit QKCalendarDisplayAlarm(QString uniqueId = {})
        : QKCalendarAlarm(QStringLiteral("QKCalendarDisplayAlarm"), std::move(uniqueId))
    {
    }
};
