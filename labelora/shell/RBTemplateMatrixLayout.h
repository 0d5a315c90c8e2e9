// The geometry of the wizard's template matrix and how far its thumbnails are
// loaded: never all at once, but three screens' worth of rows ahead of the
// visible top.
#pragma once

#include <QtGlobal>

namespace rbtemplatematrix {

inline constexpr double cellWidth = 154;
inline constexpr double cellHeight = 164;

struct Columns {
    qint64 columns = 1;
    // Horizontal space between two cells (for one column, on each side).
    double space = 0;
};

// The columns that fit a container of the width.
Columns columnsForWidth(double width);
// Rows of a matrix of the templates; 1 off the template step.
qint64 rowsForTemplates(qint64 templates, qint64 columns, bool templateStep);

struct FirstLoad {
    // The last index loaded.
    qint64 index = 0;
    // Whether later rows wait for scrolling or resizing.
    bool observe = false;
};
// The first load of a matrix of the templates in a visible height.
FirstLoad firstLoad(qint64 templates, qint64 columns, double visibleHeight);
// The index to load up to when the visible top has moved.
qint64 loadTargetForScroll(qint64 columns, qint64 rows, double visibleHeight, double visibleTop);

} // namespace rbtemplatematrix
