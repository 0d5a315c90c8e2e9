// The page sheets laid out in a centred grid and painted on a grey ground.
#include "labelora/inspector/RBPageView.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

RBPageView::RBPageView(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
}

void RBPageView::setPageSize(const QSizeF& size, qint64 numPages, qint64 numColumns)
{
    _pageSize = QSizeF(std::round(size.width()), std::round(size.height()));
    _numPages = std::max<qint64>(0, numPages);
    _numColumns = std::max<qint64>(1, numColumns);
    update();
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

QSizeF RBPageView::sizeForPages(double pageGap) const
{
    const qint64 columns = std::min(_numColumns, std::max<qint64>(1, _numPages));
    const qint64 rows = _numPages > 0 ? (_numPages + _numColumns - 1) / _numColumns : 0;
    return QSizeF(columns * _pageSize.width() + (columns - 1) * pageGap + 2 * minimumMargin,
        rows * _pageSize.height() + std::max<qint64>(0, rows - 1) * pageGap + 2 * minimumMargin);
}

QRectF RBPageView::pageRectForPageNum(qint64 pageNum, double pageGap) const
{
    const QSizeF grid = sizeForPages(pageGap);
    const double left = std::max(minimumMargin, std::floor((width() - grid.width()) / 2) + minimumMargin);
    const double top = std::max(minimumMargin, std::floor((height() - grid.height()) / 2) + minimumMargin);
    const qint64 column = pageNum % _numColumns;
    const qint64 row = pageNum / _numColumns;
    return QRectF(left + column * (_pageSize.width() + pageGap), top + row * (_pageSize.height() + pageGap),
        _pageSize.width(), _pageSize.height());
}

void RBPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(230, 230, 230));
    for (qint64 page = 0; page < _numPages; ++page) {
        const QRectF sheet = pageRectForPageNum(page, _pageGap);
        if (!sheet.adjusted(-3, -3, 3, 3).intersects(event->rect()))
            continue;
        painter.fillRect(sheet.translated(2, 2), QColor(0, 0, 0, 60));
        painter.fillRect(sheet, _pageColor);
        if (_pageDrawer) {
            painter.save();
            painter.setClipRect(sheet);
            _pageDrawer(painter, page, sheet);
            painter.restore();
        }
        painter.setPen(QColor(150, 150, 150));
        painter.drawRect(sheet.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
}
