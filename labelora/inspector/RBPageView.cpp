// The page sheets laid out in a centred grid and painted on a slate-blue ground.
#include "labelora/inspector/RBPageView.h"

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

const QString RBPageViewDrawRect = QStringLiteral("RBPageViewDrawRect");
const QString RBPageViewMouseDown = QStringLiteral("RBPageViewMouseDown");
const QString RBPageViewToggleLiveResize = QStringLiteral("RBPageViewToggleLiveResize");

RBPageView::RBPageView(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent fills the ground itself.
    setAutoFillBackground(false);
}

void RBPageView::setPageSize(const QSizeF& size, qint64 numPages, qint64 numColumns)
{
    // Cuts fractions and turns negative, infinite or NaN sizes into 0: 612.7 becomes 612, -5
    // becomes 0.
    const auto whole = [](double value) { return std::isfinite(value) ? std::max(0.0, std::trunc(value)) : 0.0; };
    _pageSize = QSizeF(whole(size.width()), whole(size.height()));
    _numPages = std::max<qint64>(0, numPages);
    _numColumns = std::max<qint64>(0, numColumns);
    update();
}

void RBPageView::setSubPageRows(qint64 rows, qint64 columns)
{
    _subPageRows = rows;
    _subPageColumns = columns;
}

void RBPageView::setPageColor(const QColor& color)
{
    _pageColor = color;
    update();
}

void RBPageView::setPageGap(double gap)
{
    _pageGap = gap;
    update();
}

// With swapped pages in the grid the cell is a square of the longer side, so either orientation
// fits: a 612 x 792 page gets a 792 x 792 cell.
QSizeF RBPageView::cellSize() const
{
    if (_reversePageArray.isEmpty())
        return _pageSize;
    const double side = std::max(_pageSize.width(), _pageSize.height());
    return QSizeF(side, side);
}

QSizeF RBPageView::sizeForPages(double pageGap) const
{
    const qint64 columns = std::max<qint64>(1, std::min(_numColumns, std::max<qint64>(1, _numPages)));
    // Rounds up without floating point: 7 pages in 3 columns give 6 / 3 + 1 = 3 rows. Without
    // pages or columns, room for one row remains.
    const qint64 rows = _numColumns > 0 && _numPages > 0 ? (_numPages - 1) / _numColumns + 1 : 1;
    const QSizeF cell = cellSize();
    return QSizeF(columns * cell.width() + (columns - 1) * pageGap + 2 * minimumMargin,
        rows * cell.height() + (rows - 1) * pageGap + 2 * minimumMargin);
}

QRectF RBPageView::pageRectForPageNum(qint64 pageNum, double pageGap) const
{
    const QSizeF cell = cellSize();
    const qint64 columns = _numColumns;
    const qint64 rows = columns > 0 ? (std::max<qint64>(1, _numPages) - 1) / columns + 1 : 1;
    const qint64 across = std::max<qint64>(1, columns);
    // Half the free space in whole points, but at least minimumMargin: 43 free gives 21, while 10
    // or a negative amount gives 7. A grid too large for the view therefore starts at 7 and runs
    // off to the right and bottom.
    const auto margin = [](double free) { return std::max(minimumMargin, double(qint64(std::trunc(free)) / 2)); };
    const double left = margin(width() - across * cell.width() - (across - 1) * pageGap);
    const double top = margin(height() - rows * cell.height() - (rows - 1) * pageGap);
    // Pages count from 0 and fill row by row: page 3 in 2 columns is row 1, column 1.
    const qint64 row = columns > 0 ? pageNum / columns : 0;
    const qint64 column = columns > 0 ? pageNum % columns : 0;
    return QRectF(left + column * (cell.width() + pageGap), top + row * (cell.height() + pageGap), cell.width(),
        cell.height());
}

void RBPageView::drawPageAtPoint(QPainter& painter, const QPointF& origin, qint64 pageNum)
{
    QSizeF size = _pageSize;
    if (_reversePageArray.contains(pageNum))
        size.transpose();
    const QRectF sheet(origin, size);
    // A soft shadow about 4 points below the sheet.
    for (int ring = 7; ring >= 1; --ring) {
        QPainterPath path;
        path.addRoundedRect(sheet.translated(0, 4).adjusted(-ring / 2.0, -ring / 2.0, ring / 2.0, ring / 2.0),
            ring / 2.0, ring / 2.0);
        painter.fillPath(path, QColor::fromRgbF(0.2, 0.2, 0.2, 0.6 / 7));
    }
    painter.fillRect(sheet, _pageColor);
    if (_subPageRows > 0 && _subPageColumns > 0) {
        // Whole-point cells leave the remainder to the last one: 612 in 5 columns gives four of
        // 122 and one of 124. The 0.5 below puts the one-point lines on pixel centres.
        const double cellWidth = std::trunc(size.width() / _subPageColumns);
        const double cellHeight = std::trunc(size.height() / _subPageRows);
        QPainterPath lines;
        for (qint64 i = 1; i < _subPageColumns; ++i) {
            lines.moveTo(origin.x() + i * cellWidth + 0.5, sheet.top());
            lines.lineTo(origin.x() + i * cellWidth + 0.5, sheet.bottom());
        }
        for (qint64 j = 1; j < _subPageRows; ++j) {
            lines.moveTo(sheet.left(), origin.y() + j * cellHeight + 0.5);
            lines.lineTo(sheet.right(), origin.y() + j * cellHeight + 0.5);
        }
        painter.setPen(Qt::black);
        painter.drawPath(lines);
    }
}

void RBPageView::paintEvent(QPaintEvent* event)
{
    // Without columns the pass ends here: no ground, no handler call, no notification, and
    // updateRect() keeps its old value.
    if (_numColumns == 0)
        return;
    QPainter painter(this);
    const QRectF rect = event->rect();
    painter.fillRect(rect, QColor::fromRgbF(0.5137254902, 0.58039215686, 0.64705882353));
    for (qint64 page = 0; page < _numPages; ++page) {
        const QRectF sheet = pageRectForPageNum(page, _pageGap);
        // Rows only go downwards, so once one page lies below the rectangle, the later ones do
        // too.
        if (sheet.top() > rect.bottom() + 12)
            break;
        // The sheet is widened to take in its shadow, which reaches 3.5 points sideways and 7.5
        // below; otherwise a repaint touching only the shadow would lose it.
        if (sheet.adjusted(-8, -8, 8, 12).intersects(rect))
            drawPageAtPoint(painter, sheet.topLeft(), page);
    }
    // Stored before the handler and the notification, so that both can rely on updateRect() for
    // this pass. The handler draws with the same painter, on top of the sheets.
    _updateRect = rect;
    if (_drawRectHandler)
        _drawRectHandler(painter, rect);
    platform::NotificationCenter::defaultCenter().postNotification(RBPageViewDrawRect, this);
}

void RBPageView::mousePressEvent(QMouseEvent* event)
{
    // The base handler is not called, so the event stays accepted and does not travel on to the
    // parent widget.
    platform::NotificationCenter::defaultCenter().postNotification(RBPageViewMouseDown, this,
        { { QStringLiteral("MouseLocation"), platform::stringFromPoint(event->position()) } });
}
