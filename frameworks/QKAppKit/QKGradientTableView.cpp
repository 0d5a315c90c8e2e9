/*
 * Fills the selected rows before the base table paints, so that cells and text land on top. This
 * works because the constructor makes the palette's highlight transparent. The fill is either a
 * gradient, from colours set per focus state or the outline view's, or one plain colour from the
 * delegate or the original palette.
 */
#include "frameworks/QKAppKit/QKGradientTableView.h"

#include "frameworks/QKAppKit/QKGradientOutlineView.h"

#include <QHeaderView>
#include <QPainter>

// The highlight colour is saved in the initialiser list, before the body replaces it with
// transparent; read later, it would be lost as a fallback.
QKGradientTableView::QKGradientTableView(QWidget* parent)
    : platform::TableView(parent)
    , _paletteHighlight(palette().color(QPalette::Highlight))
{
    // The fill shows through the transparent selection.
    QPalette shade = palette();
    shade.setColor(QPalette::Highlight, Qt::transparent);
    shade.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(shade);
}

void QKGradientTableView::setDrawsGradientHighlights(bool draws)
{
    if (_drawsGradientHighlights == draws)
        return;
    _drawsGradientHighlights = draws;
    viewport()->update();
}

void QKGradientTableView::setHighlightColors(const QColor& top, const QColor& bottom, bool focused)
{
    // The flag serves as the index: false is 0, true is 1.
    _topColor[focused] = top;
    _bottomColor[focused] = bottom;
    viewport()->update();
}

QLinearGradient QKGradientTableView::highlightGradient(const QRectF& rowRect, bool focused) const
{
    // Both colours must be valid; one alone still gives the shared gradient.
    if (!_topColor[focused].isValid() || !_bottomColor[focused].isValid())
        return QKGradientOutlineView::selectionGradient(rowRect, focused);
    QLinearGradient gradient(rowRect.topLeft(), rowRect.bottomLeft());
    gradient.setColorAt(0, _topColor[focused]);
    gradient.setColorAt(1, _bottomColor[focused]);
    return gradient;
}

QColor QKGradientTableView::highlightColor()
{
    // The cast yields null for a delegate that does not implement the extra interface, and the
    // saved palette colour is used.
    if (auto* asked = dynamic_cast<QKGradientTableViewDelegate*>(delegate()))
        if (const QColor color = asked->highlightColorForTableView(this); color.isValid())
            return color;
    return _paletteHighlight;
}

void QKGradientTableView::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before the base class opens its own, as a widget
        // allows one active painter at a time.
        QPainter painter(viewport());
        const QColor plain = _drawsGradientHighlights ? QColor() : highlightColor();
        for (int row : selectedRowIndexes()) {
            const int top = rowViewportPosition(row);
            const QRectF rect(0, top, viewport()->width(), QTableView::rowHeight(row));
            // Selected rows scrolled out of view need no fill.
            if (rect.bottom() < 0 || rect.top() > viewport()->height())
                continue;
            if (_drawsGradientHighlights)
                painter.fillRect(rect, highlightGradient(rect, hasFocus()));
            else
                painter.fillRect(rect, plain);
        }
    }
    platform::TableView::paintEvent(event);
}
