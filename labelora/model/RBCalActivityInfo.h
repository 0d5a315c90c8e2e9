// What an event or a task handed over by a work order carries besides its
// calendar-store fields: the title and colour of its calendar. (Its next
// alarm is the calendar-store item's own.)
#pragma once

#include "platform/calendarstore/CalCalendarItem.h"
#include "platform/foundation/Color.h"

#include <QString>

class RBCalActivityInfo {
public:
    virtual ~RBCalActivityInfo() = default;

    const QString& calendarTitle() const { return _calendarTitle; }
    void setCalendarTitle(const QString& title) { _calendarTitle = title; }
    // Null when the calendar has no colour.
    const platform::ColorRef& calendarColor() const { return _calendarColor; }
    void setCalendarColor(const platform::ColorRef& color) { _calendarColor = color; }

private:
    QString _calendarTitle;
    platform::ColorRef _calendarColor;
};

// The title of the item's calendar: a work order's own, else that of the
// store's calendar; empty without either.
QString RBActivityCalendarTitle(const platform::CalCalendarItem& item);
// The colour of the item's calendar, likewise; null without one.
platform::ColorRef RBActivityCalendarColor(const platform::CalCalendarItem& item);
