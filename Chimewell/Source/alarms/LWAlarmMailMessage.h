// The subject and body of an e-mail alarm, from its activity and the time text.
#pragma once

#include <QString>

class QKCalendarActivity;

struct LWAlarmMailMessage {
    QString subject;
    QString body;

    static LWAlarmMailMessage forActivity(const QKCalendarActivity& owner, const QString& timeText);
};
