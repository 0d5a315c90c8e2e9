/*
 * Computes columns, rows and loading limits from plain numbers, without touching a view or keeping
 * state. The column count from columnsForWidth feeds the other functions, which treat a count
 * below one as one.
 */
#include "labelora/shell/RBTemplateMatrixLayout.h"

#include <algorithm>
#include <cmath>

namespace rbtemplatematrix {

namespace {

// Rows loaded ahead: three times the whole rows that fit, and three more.
qint64 rowsAhead(double visibleHeight)
{
    return qint64(std::floor(visibleHeight / cellHeight + 1)) * 3;
}

} // namespace

Columns columnsForWidth(double width)
{
    const double fit = width / cellWidth;
    const qint64 whole = qint64(std::floor(fit));
    // A width of 500 fits 3 columns with (500 - 462) / 2 = 19 between them. A single column is
    // kept out, as it would divide by zero.
    if (fit > 1 && whole != 1)
        return { whole, (width - cellWidth * double(whole)) / double(whole - 1) };
    return { 1, (width - cellWidth) / 2 };
}

qint64 rowsForTemplates(qint64 templates, qint64 columns, bool templateStep)
{
    if (!templateStep || templates <= 0)
        return 1;
    return (templates - 1) / std::max<qint64>(columns, 1) + 1;
}

FirstLoad firstLoad(qint64 templates, qint64 columns, double visibleHeight)
{
    const qint64 c = std::max<qint64>(columns, 1);
    const qint64 rows = templates > 0 ? (templates - 1) / c + 1 : 0;
    const qint64 first = rowsAhead(visibleHeight) * c;
    // The last slot of the last row, which may lie past the last template; -1 without templates.
    // With 100 templates, 3 columns and a height of 500, last is 101 and first is 36, so loading
    // stops at 36 and the rest waits.
    const qint64 last = c * rows - 1;
    if (last > first)
        return { first, true };
    return { last, false };
}

qint64 loadTargetForScroll(qint64 columns, qint64 rows, double visibleHeight, double visibleTop)
{
    const qint64 needed = rowsAhead(visibleHeight) + qint64(std::floor(visibleTop / cellHeight));
    return std::max<qint64>(columns, 1) * std::min(needed, rows);
}

} // namespace rbtemplatematrix
