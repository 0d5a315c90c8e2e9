/*
 * Works out a month grid's rectangles one week row at a time, without drawing anything. Within a
 * row, entries are split into bars and daily lines, bars are packed into lanes, and each day's
 * lines follow below its lanes. What exceeds the row's height is counted per day instead of
 * placed. Each call replaces the segments and hidden marks of the one before, and their entry
 * numbers index the list passed to that call.
 */
#include "frameworks/QKAppKit/CalendarGrids/QKMonthLayout.h"

#include <QHash>

#include <algorithm>
#include <cmath>

void QKMonthLayout::layOut(const QList<QDate>& days, int columns, int firstRow, int rows,
    const QList<Entry>& entries, const QKMonthGeometry& g)
{
    _segments.clear();
    _hidden.clear();
    // Whole lines that fit under the day number: with the default geometry (80 - 16) / 14 = 4.57,
    // so 4. A row too low for any still counts as one, which leaves a place for the mark.
    const int capacity = std::max(1, int(std::floor((g.rowHeight - g.dayNumberHeight) / g.lineHeight)));
    for (int row = firstRow; row < firstRow + rows; ++row) {
        QDate rowFirst;
        QDate rowLast;
        for (int c = 0; c < columns; ++c) {
            // value() gives an invalid date past the end of the list, so a short list acts like
            // missing columns. The first and last valid days bound the row, which relies on the
            // dates ascending.
            const QDate day = days.value(row * columns + c);
            if (!day.isValid())
                continue;
            if (!rowFirst.isValid())
                rowFirst = day;
            rowLast = day;
        }
        if (!rowFirst.isValid())
            continue;
        const auto columnOf = [&](const QDate& day) {
            for (int c = 0; c < columns; ++c)
                if (days.value(row * columns + c) == day)
                    return c;
            return -1;
        };
        struct Bar {
            int entry;
            int first;
            int last;
            int lane = 0;
        };
        QList<Bar> bars;
        QList<QList<int>> lines(columns);
        for (int i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            // The end is exclusive, and an end not after the start is taken as one day.
            const QDate end = e.endDay > e.startDay ? e.endDay : e.startDay.addDays(1);
            if (e.startDay > rowLast || end <= rowFirst)
                continue;
            if (e.bar) {
                int first = -1;
                int last = -1;
                // The bar is cut to the columns whose dates it covers. If it falls on missing
                // columns alone, first stays -1 and no bar is made.
                for (int c = 0; c < columns; ++c) {
                    const QDate day = days.value(row * columns + c);
                    if (day.isValid() && day >= e.startDay && day < end) {
                        if (first < 0)
                            first = c;
                        last = c;
                    }
                }
                if (first >= 0)
                    bars.append({ i, first, last });
            } else {
                // An entry begun in an earlier row starts here at the row's first day, and it gets
                // a line in each day it touches.
                for (QDate day = std::max(e.startDay, rowFirst); day < end && day <= rowLast;
                     day = day.addDays(1)) {
                    const int c = columnOf(day);
                    if (c >= 0)
                        lines[c].append(i);
                }
            }
        }
        // Leftmost first, then longest, then entry order. The last step makes the order total, so
        // equal bars do not swap lanes between layouts.
        std::sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) {
            if (a.first != b.first)
                return a.first < b.first;
            if (a.last != b.last)
                return a.last > b.last;
            return a.entry < b.entry;
        });
        QList<int> laneEnds;
        for (Bar& bar : bars) {
            int lane = 0;
            // A lane is free once its last bar ends before this one begins. Bars over columns 0-2,
            // 1-3 and 3-5 get lanes 0, 1 and 0.
            while (lane < laneEnds.size() && laneEnds[lane] >= bar.first)
                ++lane;
            if (lane == laneEnds.size())
                laneEnds.append(bar.last);
            else
                laneEnds[lane] = bar.last;
            bar.lane = lane;
        }
        // Bars take the first lines of every day they cross; what a day cannot show is counted.
        QList<int> barLanesIn(columns, 0);
        for (const Bar& bar : bars)
            for (int c = bar.first; c <= bar.last; ++c)
                barLanesIn[c] = std::max(barLanesIn[c], bar.lane + 1);
        bool rowOverflows = false;
        for (int c = 0; c < columns; ++c)
            if (barLanesIn[c] + lines[c].size() > capacity)
                rowOverflows = true;
        // One overfull day costs the whole row a lane, because a bar is shown or hidden across all
        // its columns together. With room for 4 lines, lanes 0 to 2 remain.
        const int shownLanes = rowOverflows ? capacity - 1 : capacity;
        // Segments keep the row's number in the whole grid, while its top is measured from
        // firstRow.
        const double rowTop = g.top + (row - firstRow) * g.rowHeight;
        QList<int> hiddenIn(columns, 0);
        for (const Bar& bar : bars) {
            // A hidden bar counts once in every day it crosses.
            if (bar.lane >= shownLanes) {
                for (int c = bar.first; c <= bar.last; ++c)
                    ++hiddenIn[c];
                continue;
            }
            const Entry& e = entries[bar.entry];
            const QDate end = e.endDay > e.startDay ? e.endDay : e.startDay.addDays(1);
            Segment segment;
            segment.entry = bar.entry;
            segment.row = row;
            segment.column = bar.first;
            segment.lastColumn = bar.last;
            segment.bar = true;
            segment.frame = QRectF(g.left + bar.first * g.columnWidth + 1,
                rowTop + g.dayNumberHeight + bar.lane * g.lineHeight,
                (bar.last - bar.first + 1) * g.columnWidth - 2, g.lineHeight - 1);
            segment.continuesBefore = e.startDay < days.value(row * columns + bar.first);
            // The last day covered is the one before the exclusive end: an end on the 12th in a
            // row ending on the 9th compares 11 with 9, so the bar continues.
            segment.continuesAfter = end.addDays(-1) > days.value(row * columns + bar.last);
            _segments.append(segment);
        }
        for (int c = 0; c < columns; ++c) {
            QList<int>& dayLines = lines[c];
            // Stable, so entries with the same start keep their given order.
            std::stable_sort(dayLines.begin(), dayLines.end(),
                [&](int a, int b) { return entries[a].start < entries[b].start; });
            const int used = std::min(barLanesIn[c], shownLanes);
            const bool overflows = barLanesIn[c] + dayLines.size() > capacity;
            // An overfull day gives up its last line to the mark. With capacity 4, one lane and
            // five lines, room is 3 - 1 = 2, so two lines are placed and three are counted.
            const int room = std::max(0, (overflows ? capacity - 1 : capacity) - used);
            for (int k = 0; k < dayLines.size(); ++k) {
                if (k >= room) {
                    ++hiddenIn[c];
                    continue;
                }
                Segment segment;
                segment.entry = dayLines[k];
                segment.row = row;
                segment.column = c;
                segment.lastColumn = c;
                segment.frame = QRectF(g.left + c * g.columnWidth + 1,
                    rowTop + g.dayNumberHeight + (used + k) * g.lineHeight, g.columnWidth - 2,
                    g.lineHeight - 1);
                _segments.append(segment);
            }
            // The mark stands on the last line that fits, and its count joins hidden bars and
            // hidden lines.
            if (hiddenIn[c] > 0)
                _hidden.append({ row, c,
                    QRectF(g.left + c * g.columnWidth + 1,
                        rowTop + g.dayNumberHeight + (capacity - 1) * g.lineHeight, g.columnWidth - 2,
                        g.lineHeight - 1),
                    hiddenIn[c] });
        }
    }
}
