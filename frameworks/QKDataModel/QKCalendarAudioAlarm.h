// An alarm that plays a sound when it fires.
#pragma once

#include "frameworks/QKDataModel/QKCalendarAlarm.h"

class QKCalendarAudioAlarm : public QKCalendarAlarm {
public:
    explicit QKCalendarAudioAlarm(QString uniqueId = {})
        : QKCalendarAlarm(QStringLiteral("QKCalendarAudioAlarm"), std::move(uniqueId))
    {
    }
};
