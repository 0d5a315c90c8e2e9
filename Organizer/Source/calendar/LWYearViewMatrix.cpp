// The year view's matrix of month cells.
#include "Organizer/Source/calendar/LWYearViewMatrix.h"

#include <QMouseEvent>
#include <QPainter>

LWYearViewMatrix::LWYearViewMatrix(QWidget* parent)
    : QWidget(parent)
{
}

// Replaces every cell, so references from cellAtRow() and anything set on the old cells are lost.
// Negative counts become 0.
void LWYearViewMatrix::renewRows(int rows, int columns)
{
    _rows = std::max(0, rows);
    _columns = std::max(0, columns);
    _cells.assign(size_t(_rows * _columns), LWMiniCalendarCell());
    for (LWMiniCalendarCell& cell : _cells) {
        // New cells start from defaults, so the view and the remembered week number setting are
        // given to them again.
        cell.setControlView(this);
        cell.setDrawsWeekInYearNumbers(_drawsWeekInYearNumbers);
    }
    update();
}

void LWYearViewMatrix::setDrawsWeekInYearNumbers(bool draws)
{
    _drawsWeekInYearNumbers = draws;
    for (LWMiniCalendarCell& cell : _cells)
        cell.setDrawsWeekInYearNumbers(draws);
    update();
}

// Cells are stored row by row: with 4 columns, row 1, column 2 is index 6. at() checks just that
// index, so the caller must keep column below the column count, or a cell of the next row is
// returned.
LWMiniCalendarCell& LWYearViewMatrix::cellAtRow(int row, int column)
{
    return _cells.at(size_t(row * _columns + column));
}

const LWMiniCalendarCell& LWYearViewMatrix::cellAtRow(int row, int column) const
{
    return _cells.at(size_t(row * _columns + column));
}

// Columns share the widget's width but never get narrower than a cell. If a cell is 100 wide, 4
// columns in a 600-wide widget get 150 each, and in a 300-wide one 100 each, running past the
// edge. Height isn't stretched. Painting and hit testing both use this frame and so agree.
QRectF LWYearViewMatrix::cellFrameAtRow(int row, int column) const
{
    const QSizeF size = cellSize();
    const double width
        = _columns > 0 ? std::max(size.width(), double(this->width()) / _columns) : size.width();
    return { column * width, row * size.height(), width, size.height() };
}

void LWYearViewMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int row = 0; row < _rows; ++row)
        for (int column = 0; column < _columns; ++column)
            cellAtRow(row, column).drawWithFrame(painter, cellFrameAtRow(row, column), this);
}

void LWYearViewMatrix::mousePressEvent(QMouseEvent* event)
{
    // The click is used up by the activation, and no month cell sees it.
    if (!isActiveWindow() && !acceptsFirstMouse()) {
        activateWindow();
        return;
    }
    // QRectF::contains() includes the edges, so a click on a shared edge goes to the earlier cell
    // in row order. The return keeps a second cell from tracking it too.
    for (int row = 0; row < _rows; ++row)
        for (int column = 0; column < _columns; ++column)
            if (cellFrameAtRow(row, column).contains(event->position())) {
                cellAtRow(row, column).trackMouse(event->position(), cellFrameAtRow(row, column), this);
                return;
            }
}
