/*
 * Paints a ruler strip beside a scrolled document and converts between document, ruler and widget
 * coordinates. Across its thickness lie the accessory view, the markers and the rule, with the
 * rule nearest the document. A changed thickness goes back to the scroll view's tile(), which
 * reserves the space, while the visible document part is asked from the scroll view when needed. A
 * vertical ruler that is not flipped counts y upwards, so its conversions mirror y against Qt's
 * downward axis.
 */
#include "platform/appkit/RulerView.h"

#include "platform/appkit/RulerScrollView.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

RulerView::RulerView(RulerScrollView* scrollView, Orientation orientation)
    : QWidget(scrollView)
    , _scrollView(scrollView)
    , _orientation(orientation)
{
    setAutoFillBackground(false);
}

void RulerView::setRuleThickness(double thickness)
{
    _ruleThickness = thickness;
    if (_scrollView)
        _scrollView->tile();
}

void RulerView::setReservedThicknessForMarkers(double thickness)
{
    _reservedThicknessForMarkers = thickness;
    if (_scrollView)
        _scrollView->tile();
}

void RulerView::setReservedThicknessForAccessoryView(double thickness)
{
    _reservedThicknessForAccessoryView = thickness;
    if (_scrollView)
        _scrollView->tile();
}

double RulerView::requiredThickness() const
{
    // With rule 16, markers 10 and accessory 20 the ruler needs 46: the accessory takes 0 to 20,
    // the markers 20 to 30 and the rule 30 to 46.
    return _ruleThickness + _reservedThicknessForMarkers + _reservedThicknessForAccessoryView;
}

void RulerView::setOriginOffset(double offset)
{
    _originOffset = offset;
    update();
}

void RulerView::setMeasurementUnits(const QString& unitName)
{
    _measurementUnits = unitName;
    update();
}

void RulerView::setMarkers(const QList<RulerMarker>& markers)
{
    _markers = markers;
    update();
}

void RulerView::setAccessoryView(QWidget* view)
{
    // The former view is hidden but not deleted; it remains a child of the ruler.
    if (_accessoryView && _accessoryView != view)
        _accessoryView->hide();
    _accessoryView = view;
    if (view) {
        view->setParent(this);
        // The geometry comes from the thickness and ruler size of this moment, so reserve the
        // thickness before setting the view.
        const double thickness = _reservedThicknessForAccessoryView;
        if (_orientation == HorizontalRuler)
            view->setGeometry(0, 0, width(), int(thickness));
        else
            view->setGeometry(0, 0, int(thickness), height());
        // setParent() hides a widget, so it has to be shown again.
        view->show();
    }
}

void RulerView::moveRulerlineFromLocation(double oldLocation, double newLocation)
{
    // -1 stands for no line: (-1, 40) adds one at 40, (40, 55) moves it and (55, -1) removes it.
    // The old location is matched by value, so pass the same number that placed the line.
    if (oldLocation != -1)
        _rulerlineLocations.removeOne(oldLocation);
    if (newLocation != -1)
        _rulerlineLocations.append(newLocation);
    update();
}

QRectF RulerView::documentVisibleRect() const
{
    const QRectF visible = _scrollView ? _scrollView->documentVisibleRect() : QRectF();
    // Negating y swaps the edges: a visible part from 100 to 150 becomes -150 to -100, hence the
    // old bottom gives the new top.
    if (_orientation == VerticalRuler && !isFlipped())
        return QRectF(visible.x(), -visible.bottom(), visible.width(), visible.height());
    return visible;
}

QRectF RulerView::convertRectFromDocument(const QRectF& rect) const
{
    const QRectF visible = _scrollView ? _scrollView->documentVisibleRect() : QRectF();
    const QRectF shifted = rect.translated(-visible.topLeft());
    // In a ruler 200 high with the document scrolled to 100, a rectangle from y 120 to 150 shifts
    // to 20 to 50 and mirrors to 150 to 180.
    if (_orientation == VerticalRuler && !isFlipped())
        return QRectF(shifted.x(), double(height()) - shifted.bottom(), shifted.width(), shifted.height());
    return shifted;
}

QPointF RulerView::widgetPoint(const QPointF& rulerPoint) const
{
    // The mirroring is its own inverse: at height 200, y 30 gives 170 and 170 gives 30.
    if (_orientation == VerticalRuler && !isFlipped())
        return QPointF(rulerPoint.x(), double(height()) - rulerPoint.y());
    return rulerPoint;
}

QRectF RulerView::tickAreaWidgetRect() const
{
    if (_orientation == HorizontalRuler)
        return QRectF(0, double(height()) - _ruleThickness, width(), _ruleThickness);
    return QRectF(double(width()) - _ruleThickness, 0, _ruleThickness, height());
}

void RulerView::drawHashMarksAndLabelsInRect(QPainter&, const QRectF&)
{
    // Plain rulers show only their markers and ruler lines.
}

void RulerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // Ticks are drawn only where the dirty area meets the rule, so a repaint confined to markers
    // or accessory skips them.
    const QRectF dirty = QRectF(event->rect()).intersected(tickAreaWidgetRect());
    if (!dirty.isEmpty()) {
        // The dirty part in the ruler's own coordinates.
        QRectF rulerRect = dirty;
        // Moving the top keeps the height: at height 200, dirty rows 20 to 50 become 150 to 180.
        if (_orientation == VerticalRuler && !isFlipped())
            rulerRect.moveTop(double(height()) - dirty.bottom());
        // Keeps a pen, clip or transform set while drawing ticks from reaching the markers and
        // ruler lines.
        painter.save();
        drawHashMarksAndLabelsInRect(painter, rulerRect);
        painter.restore();
    }

    const bool horizontal = _orientation == HorizontalRuler;
    const double markerStart = horizontal ? double(height()) - _ruleThickness - _reservedThicknessForMarkers
                                          : double(width()) - _ruleThickness - _reservedThicknessForMarkers;
    for (const RulerMarker& marker : _markers) {
        // The image's top left corner lands on this point, at the outer edge of the marker strip.
        const QPointF at = widgetPoint(horizontal ? QPointF(marker.markerLocation, markerStart)
                                                  : QPointF(markerStart, marker.markerLocation));
        painter.drawImage(at, marker.image);
    }

    // A pen of width 0 is cosmetic: one pixel wide under any scaling.
    painter.setPen(QPen(palette().text().color(), 0));
    for (double location : _rulerlineLocations) {
        if (horizontal) {
            // The half pixel centres the line on its pixel: location 40 is drawn at 40.5.
            const double x = widgetPoint(QPointF(location, 0)).x() + 0.5;
            painter.drawLine(QPointF(x, 0), QPointF(x, height()));
        } else {
            const double y = widgetPoint(QPointF(0, location)).y() + 0.5;
            painter.drawLine(QPointF(0, y), QPointF(width(), y));
        }
    }
}

} // namespace platform
