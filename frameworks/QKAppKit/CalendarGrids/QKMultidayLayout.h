// Where the occurrences of a day or week grid stand: timed ones at their wall
// clock in their days' columns, sharing the width where they overlap, all-day
// ones as bars across the all-day area. Computed once per change, never while
// painting.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QTimeZone>

struct QKMultidayGeometry {
    double left = 0; // the columns' left edge
    double columnWidth = 100;
    double hourHeight = 40;
    double allDayTop = 0;
    double allDayLaneHeight = 18;
    double minimumEventHeight = 16;
    double minimumEventWidth = 14;
};

class QKMultidayLayout {
public:
    // One occurrence: timed from start to end, or all day over whole days
    // from startDay to the exclusive endDay.
    struct Entry {
        QDateTime start;
        QDateTime end;
        bool allDay = false;
        QDate startDay;
        QDate endDay;
    };
    // A piece of an entry in one column (timed, in the hours' own coordinates
    // with 00:00 at 0) or across columns (all day, in view coordinates).
    struct Segment {
        int entry = -1;
        int column = 0;
        int lastColumn = 0;
        bool allDay = false;
        QRectF frame;
        bool continuesBefore = false;
        bool continuesAfter = false;
    };
    // Occurrences left out of a cluster for want of width, counted in a mark.
    struct Overflow {
        int column = 0;
        QRectF frame;
        int count = 0;
    };

    // dayStarts holds the first instant of every column's day and of the day after.
    void layOut(const QList<QDateTime>& dayStarts, const QList<Entry>& entries,
        const QKMultidayGeometry& geometry, const QTimeZone& zone = QTimeZone::systemTimeZone());

    const QList<Segment>& segments() const { return _segments; }
    const QList<Overflow>& overflows() const { return _overflows; }
    int allDayLanes() const { return _allDayLanes; }
    // The wall-clock hours of the column's day that do not exist (a DST gap).
    const QList<int>& missingHours(int column) const { return _missingHours[column]; }
    // The wall-clock hour of an instant of the column's day, as y in the hours.
    double yForDate(const QDateTime& date, int column) const;

private:
    void layOutTimedColumn(int column, const QList<Entry>& entries);
    void layOutAllDay(const QList<Entry>& entries);

    QList<QDateTime> _dayStarts;
    QList<QDate> _days;
    QKMultidayGeometry _geometry;
    QTimeZone _zone;
    QList<Segment> _segments;
    QList<Overflow> _overflows;
    QList<QList<int>> _missingHours;
    int _allDayLanes = 0;
};
