// Where the occurrences of a month grid stand: all-day and multi-day ones as
// one bar per week row, cut at the row's edges; timed ones as lines in each
// of their days; what does not fit a day counted in its "more" mark.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRectF>

struct QKMonthGeometry {
    double left = 0;
    double top = 0;
    double columnWidth = 100;
    double rowHeight = 80;
    double dayNumberHeight = 16;
    double lineHeight = 14;
};

class QKMonthLayout {
public:
    // One occurrence over the days from startDay to the exclusive endDay;
    // a bar when it is all day or lasts more than one day.
    struct Entry {
        QDate startDay;
        QDate endDay;
        bool bar = false;
        QDateTime start; // orders the lines of a day
    };
    struct Segment {
        int entry = -1;
        int row = 0;
        int column = 0;
        int lastColumn = 0;
        bool bar = false;
        QRectF frame;
        bool continuesBefore = false;
        bool continuesAfter = false;
    };
    struct Hidden {
        int row = 0;
        int column = 0;
        QRectF frame;
        int count = 0;
    };

    // days: the date of every column of every row, row after row (a column
    // may be missing: invalid date); rows is the number of rows laid out,
    // starting at firstRow.
    void layOut(const QList<QDate>& days, int columns, int firstRow, int rows, const QList<Entry>& entries,
        const QKMonthGeometry& geometry);

    const QList<Segment>& segments() const { return _segments; }
    const QList<Hidden>& hidden() const { return _hidden; }

private:
    QList<Segment> _segments;
    QList<Hidden> _hidden;
};
