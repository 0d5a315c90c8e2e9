/*
 * Keeps the divider's look beside the base split view's own state and repaints after each change
 * of it. Drawing prefers the images, then a plain fill, then nothing. The end of a drag is passed
 * to the delegate if it also implements the drag interface.
 */
#include "Organizer/Source/shell/controls/LWEnhancedSplitView.h"

#include <QPainter>

#include <cmath>

LWEnhancedSplitView::LWEnhancedSplitView(bool vertical, QWidget* parent)
    : platform::SplitView(vertical, parent)
{
    setLWDividerThickness(9.0);
}

void LWEnhancedSplitView::setLWDividerThickness(double thickness)
{
    _lw_dividerThickness = thickness;
    // The base takes whole numbers: a thickness of 2.5 is laid out as 3, while lwDividerThickness
    // still answers 2.5.
    setDividerThickness(int(std::lround(thickness)));
    update();
}

void LWEnhancedSplitView::setDrawsDivider(bool draws)
{
    _lw_shouldDraw = draws;
    if (!draws)
        unsetCursor();
    update();
}

void LWEnhancedSplitView::setHorizontalDividerImage(
    const QImage& background, const QImage& knob, const QImage& leftEdge)
{
    _lw_HBackgroundImage = background;
    _lw_HKnobImage = knob;
    _lw_HLeftEdgeImage = leftEdge;
    update();
}

void LWEnhancedSplitView::drawDividerInRect(QPainter& painter, const QRectF& rect)
{
    // A background image is drawn even when drawsDivider is off. It is stretched over the divider,
    // while knob and left edge keep their size and rest on the bottom: in a divider at y 50 and 9
    // high, a knob 7 high starts at 52.
    if (!_lw_HBackgroundImage.isNull()) {
        painter.drawImage(rect, _lw_HBackgroundImage, QRectF(_lw_HBackgroundImage.rect()));
        // Positions are the divider's far edge, where the images hang above it
        // in a flipped view.
        if (!_lw_HKnobImage.isNull())
            painter.drawImage(QPointF(rect.x() + rect.width() * 0.5 - _lw_HKnobImage.width() * 0.5,
                                  rect.y() + rect.height() - _lw_HKnobImage.height()),
                _lw_HKnobImage);
        if (!_lw_HLeftEdgeImage.isNull())
            painter.drawImage(QPointF(rect.x(), rect.y() + rect.height() - _lw_HLeftEdgeImage.height()),
                _lw_HLeftEdgeImage);
        return;
    }
    if (_lw_shouldDraw)
        painter.fillRect(rect, palette().color(QPalette::Mid));
}

void LWEnhancedSplitView::dividerDragDidEnd(int)
{
    // The cast looks for a second interface on the same delegate object; a delegate without it, or
    // no delegate, yields null and nothing is told.
    if (auto* told = dynamic_cast<LWEnhancedSplitViewDelegate*>(delegate()))
        told->splitViewDidEndDrag(this);
}
