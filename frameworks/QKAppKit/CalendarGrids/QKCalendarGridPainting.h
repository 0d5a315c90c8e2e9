// How both grids draw one activity: its calendar's colour, its title, the
// symbols the mask asks for, a check box for tasks and marks where it goes on
// beyond the cell. Printing leaves out shadows and gradients.
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>

class QKCalendarGridPainter {
public:
    QKCalendarGridPainter(
        QPainter& painter, const QFont& font, int symbolsMask, bool drawsLocations, bool printing);

    // The calendar's colour, or a blue for an activity without one.
    static QColor colorOfActivity(const QKCalendarActivity& activity);
    // The symbols shown: alarm "⏰" (mask 1), attendees "👥" (2), recurrence "↻" (4 or 8).
    QString symbolsOfActivity(const QKCalendarActivity& activity) const;

    // Text put before the title, such as a time.
    void setTitlePrefix(const QString& prefix) { _prefix = prefix; }
    void drawActivity(const QKCalendarActivity& activity, bool isTask, const QRectF& frame, bool selected,
        bool continuesBefore, bool continuesAfter, const QRectF& checkBox);
    // The text drawn in a frame: a frame of less than two lines holds the
    // first line, cut with an ellipsis; a taller one the whole text, wrapped.
    static QString textForFrame(const QString& title, const QRectF& frame, const QFontMetricsF& metrics);
    // "+N": that many left out.
    void drawOverflowMark(const QRectF& frame, int count);

private:
    QPainter& _painter;
    QFont _font;
    int _symbolsMask;
    bool _drawsLocations;
    bool _printing;
    QString _prefix;
};
