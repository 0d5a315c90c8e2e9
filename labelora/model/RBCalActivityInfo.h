// What an event or a task handed over by a work order carries besides its
// calendar-store fields: the title and colour of its calendar and its next alarm.
#pragma once

#include "platform/foundation/Color.h"

#include <QDateTime>
#include <QString>

class RBCalActivityInfo {
public:
    const QString& calendarTitle() const { return _calendarTitle; }
    void setCalendarTitle(const QString& title) { _calendarTitle = title; }
    // Null when the calendar has no colour.
    const platform::ColorRef& calendarColor() const { return _calendarColor; }
    void setCalendarColor(const platform::ColorRef& color) { _calendarColor = color; }
    // Invalid when there is no alarm.
    const QDateTime& nextAlarmDate() const { return _nextAlarmDate; }
    void setNextAlarmDate(const QDateTime& date) { _nextAlarmDate = date; }

private:
    QString _calendarTitle;
    platform::ColorRef _calendarColor;
    QDateTime _nextAlarmDate;
};
