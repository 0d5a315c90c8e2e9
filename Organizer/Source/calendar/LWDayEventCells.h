// The two lines of a day event table row: "All Day" or the times (with
// dates once the event lasts a whole day or more), then the title.
#pragma once

#include <QLocale>
#include <QString>

class QKCalendarActivity;

class LWDayEventCells {
public:
    static QString timeLine(const QKCalendarActivity& event, const QLocale& locale = QLocale());
    // The time line, a line break and the title when there is one.
    static QString cellText(const QKCalendarActivity& event, const QLocale& locale = QLocale());
    // Whole days from start to end in the start's zone; 0 for an invalid span.
    static int wholeDays(const QKCalendarActivity& event);
};
