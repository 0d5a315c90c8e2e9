// An event: a span of time at a place.
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"

class QKDMCalendarEvent : public QKCalendarActivity {
public:
    explicit QKDMCalendarEvent(QString uniqueId = {})
        : QKCalendarActivity(QStringLiteral("QKDMCalendarEvent"), std::move(uniqueId))
    {
    }
};

using QKDMCalendarEventRef = std::shared_ptr<QKDMCalendarEvent>;
