/*
 * Turns entries into frames for a grid of day columns. layOut stores the day starts, geometry and
 * zone, then places the timed entries column by column and the all-day ones in a single pass, both
 * appending to the same segment list. Timed entries are cut at day boundaries, grouped into
 * clusters that overlap, and given side-by-side lanes; those that do not fit are counted in an
 * overflow mark. All-day entries become bars stacked in as many lanes as they need. Segments refer
 * to entries by index, so they are meaningful only with the list that was laid out.
 */
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayLayout.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// A timed piece while its column is laid out.
struct QKMultidayTimedPiece {
    // Index into the caller's entries, which also breaks ties when sorting.
    int entry;
    double top;
    double bottom;
    int lane = 0;
};

} // namespace

// Height follows the wall clock and not the time elapsed, so noon stands at the same y on a day of
// 23 or 25 hours. At 40 points an hour, 09:30 gives 9.5 * 40 = 380. Instants outside the day clamp
// to its top or bottom edge.
double QKMultidayLayout::yForDate(const QDateTime& date, int column) const
{
    // A column needs the day start after it as well as its own.
    if (column < 0 || column + 1 >= _dayStarts.size())
        return 0;
    if (date <= _dayStarts[column])
        return 0;
    if (date >= _dayStarts[column + 1])
        return 24 * _geometry.hourHeight;
    const QDateTime local = date.toTimeZone(_zone);
    return local.time().msecsSinceStartOfDay() / 3600000.0 * _geometry.hourHeight;
}

void QKMultidayLayout::layOut(const QList<QDateTime>& dayStarts, const QList<Entry>& entries,
    const QKMultidayGeometry& geometry, const QTimeZone& zone)
{
    _dayStarts = dayStarts;
    _geometry = geometry;
    _segments.clear();
    _overflows.clear();
    _days.clear();
    _missingHours.clear();
    // One fewer than the day starts, as the last only closes the final column. An empty list gives
    // -1, which skips the loops and leaves every result empty.
    const int columns = int(dayStarts.size()) - 1;
    _zone = zone;
    for (int c = 0; c < columns; ++c) {
        const QDate day = dayStarts[c].toTimeZone(zone).date();
        _days.append(day);
        QList<int> missing;
        for (int hour = 0; hour < 24; ++hour) {
            const QTime wall(hour, 30);
            // Half past stands for the whole hour. A skipped time may come back either invalid or
            // moved to a time that exists, so both are checked.
            const QDateTime instant(day, wall, zone);
            if (!instant.isValid() || instant.time() != wall)
                missing.append(hour);
        }
        _missingHours.append(missing);
    }
    for (int c = 0; c < columns; ++c)
        layOutTimedColumn(c, entries);
    layOutAllDay(entries);
}

void QKMultidayLayout::layOutTimedColumn(int column, const QList<Entry>& entries)
{
    const QDateTime dayStart = _dayStarts[column];
    const QDateTime dayEnd = _dayStarts[column + 1];
    QList<QKMultidayTimedPiece> pieces;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.allDay || !e.start.isValid())
            continue;
        // A missing end, or one not after the start, makes the entry a single instant.
        const QDateTime end = e.end.isValid() && e.end > e.start ? e.end : e.start;
        // Days are half open: an event ending exactly at midnight adds no piece to the next day,
        // while an instant at midnight belongs to the day it begins.
        const bool meets = end > e.start ? (e.start < dayEnd && end > dayStart)
                                         : (dayStart <= e.start && e.start < dayEnd);
        if (!meets)
            continue;
        const double top = yForDate(e.start, column);
        double bottom = end > e.start ? yForDate(end, column) : top;
        // The end of a piece can read earlier on the wall clock inside a repeated hour.
        bottom = std::max(bottom, top);
        // Done before clustering, so overlap is judged by drawn height. At 40 points an hour and a
        // minimum of 16, an event from 09:00 to 09:05 fills 360 to 376 and shares the width with
        // one at 09:15, whose top is 370.
        bottom = std::max(bottom, top + _geometry.minimumEventHeight);
        pieces.append({ i, top, bottom });
    }
    // The sweep below relies on ascending tops. Longer pieces go first among equals and so take
    // the left lanes, and the index keeps the order stable between layouts.
    std::sort(pieces.begin(), pieces.end(), [](const QKMultidayTimedPiece& a, const QKMultidayTimedPiece& b) {
        if (a.top != b.top)
            return a.top < b.top;
        if (a.bottom != b.bottom)
            return a.bottom > b.bottom;
        return a.entry < b.entry;
    });

    const int maximumLanes
        = std::max(1, int(std::floor(_geometry.columnWidth / _geometry.minimumEventWidth)));
    const double columnLeft = _geometry.left + column * _geometry.columnWidth;
    qsizetype first = 0;
    while (first < pieces.size()) {
        // A cluster: pieces that overlap one another, directly or through others.
        qsizetype last = first;
        double clusterBottom = pieces[first].bottom;
        QList<double> laneBottoms;
        // The first piece is taken unconditionally, so the outer loop advances even if that piece
        // has no height. One that merely touches the cluster's bottom starts a new cluster.
        for (; last < pieces.size() && (last == first || pieces[last].top < clusterBottom); ++last) {
            QKMultidayTimedPiece& piece = pieces[last];
            int lane = 0;
            // Takes the leftmost lane whose last piece has ended by this top.
            while (lane < laneBottoms.size() && laneBottoms[lane] > piece.top)
                ++lane;
            if (lane == laneBottoms.size())
                laneBottoms.append(piece.bottom);
            else
                laneBottoms[lane] = piece.bottom;
            piece.lane = lane;
            clusterBottom = std::max(clusterBottom, piece.bottom);
        }
        const int lanes = int(laneBottoms.size());
        // When there are too many lanes, the last slot is kept for the mark. With room for 7 and 9
        // lanes needed, 6 are shown in slots a seventh of the column wide.
        const int shownLanes = lanes <= maximumLanes ? lanes : std::max(1, maximumLanes - 1);
        const int laneSlots = lanes <= maximumLanes ? lanes : maximumLanes;
        const double laneWidth = _geometry.columnWidth / laneSlots;
        int hidden = 0;
        double hiddenTop = clusterBottom;
        for (qsizetype i = first; i < last; ++i) {
            const QKMultidayTimedPiece& piece = pieces[i];
            if (piece.lane >= shownLanes) {
                ++hidden;
                hiddenTop = std::min(hiddenTop, piece.top);
                continue;
            }
            // As wide as the lanes to the right stay free beside it.
            int span = 1;
            // Stops at shownLanes, so a widened piece never covers the slot kept for the mark.
            while (piece.lane + span < shownLanes) {
                bool free = true;
                for (qsizetype j = first; j < last && free; ++j) {
                    const QKMultidayTimedPiece& other = pieces[j];
                    if (other.lane == piece.lane + span && other.top < piece.bottom
                        && other.bottom > piece.top)
                        free = false;
                }
                if (!free)
                    break;
                ++span;
            }
            Segment segment;
            segment.entry = piece.entry;
            segment.column = column;
            segment.lastColumn = column;
            segment.frame = QRectF(columnLeft + piece.lane * laneWidth, piece.top, span * laneWidth - 1,
                piece.bottom - piece.top);
            segment.continuesBefore = entries[piece.entry].start < dayStart;
            segment.continuesAfter = entries[piece.entry].end > dayEnd;
            _segments.append(segment);
        }
        if (hidden > 0) {
            // With room for one lane only, no slot is spare and the mark lies over the shown lane.
            const double markLeft = columnLeft
                + (shownLanes < laneSlots ? shownLanes * laneWidth : _geometry.columnWidth - laneWidth);
            _overflows.append(
                { column, QRectF(markLeft, hiddenTop, laneWidth - 1, _geometry.minimumEventHeight), hidden });
        }
        first = last;
    }
}

void QKMultidayLayout::layOutAllDay(const QList<Entry>& entries)
{
    _allDayLanes = 0;
    if (_days.isEmpty())
        return;
    const QDate firstDay = _days.first();
    const int columns = int(_days.size());
    struct Bar {
        int entry;
        int first;
        int last; // exclusive
    };
    QList<Bar> bars;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (!e.allDay || !e.startDay.isValid())
            continue;
        const QDate endDay = e.endDay.isValid() && e.endDay > e.startDay ? e.endDay : e.startDay.addDays(1);
        // Columns are counted as days from the first, so the days must be consecutive. In a week,
        // a bar from two days before to an exclusive end at day 3 is cut to 0 and 3, covering
        // columns 0 to 2.
        const int from = int(std::max<qint64>(0, firstDay.daysTo(e.startDay)));
        const int to = int(std::min<qint64>(columns, firstDay.daysTo(endDay)));
        if (from >= to)
            continue;
        bars.append({ i, from, to });
    }
    std::sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.last != b.last)
            return a.last > b.last;
        return a.entry < b.entry;
    });
    QList<int> laneEnds;
    for (const Bar& bar : bars) {
        int lane = 0;
        // Ends are exclusive, so a bar starting in column 3 can follow one whose last is 3 in the
        // same lane.
        while (lane < laneEnds.size() && laneEnds[lane] > bar.first)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.append(bar.last);
        else
            laneEnds[lane] = bar.last;
        const Entry& e = entries[bar.entry];
        const QDate endDay = e.endDay.isValid() && e.endDay > e.startDay ? e.endDay : e.startDay.addDays(1);
        Segment segment;
        segment.entry = bar.entry;
        segment.column = bar.first;
        segment.lastColumn = bar.last - 1;
        segment.allDay = true;
        segment.frame = QRectF(_geometry.left + bar.first * _geometry.columnWidth + 1,
            _geometry.allDayTop + lane * _geometry.allDayLaneHeight + 1,
            (bar.last - bar.first) * _geometry.columnWidth - 2, _geometry.allDayLaneHeight - 2);
        // Compared with the uncut days, since the bar's own columns no longer show what was cut
        // off.
        segment.continuesBefore = e.startDay < firstDay;
        segment.continuesAfter = endDay > _days.last().addDays(1);
        _segments.append(segment);
    }
    // There is no upper limit here, unlike the timed lanes, so the count tells how tall the
    // all-day area must be.
    _allDayLanes = int(laneEnds.size());
}
