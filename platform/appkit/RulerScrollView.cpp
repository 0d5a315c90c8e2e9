/*
 * Places up to two rulers in the margins around the viewport of a scroll area. tile() is where
 * margins, ruler geometry and visibility are settled together; the switches and each resize lead
 * to it. Scrolling leaves the layout alone and merely repaints the ruler whose axis moved.
 */
#include "platform/appkit/RulerScrollView.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

namespace platform {

namespace {

RulerScrollView::RulerFactory& rulerFactory()
{
    static RulerScrollView::RulerFactory factory;
    return factory;
}

} // namespace

void RulerScrollView::setRulerViewClass(RulerFactory factory)
{
    rulerFactory() = std::move(factory);
}

RulerScrollView::RulerScrollView(QWidget* parent)
    : QScrollArea(parent)
{
}

RulerScrollView::~RulerScrollView() = default;

RulerView* RulerScrollView::makeRuler(RulerView::Orientation orientation)
{
    // The factory is consulted when a ruler is first needed, so a scroll view that has no ruler
    // yet picks up a factory set after its own construction.
    RulerView* ruler = rulerFactory() ? rulerFactory()(this, orientation) : nullptr;
    if (!ruler)
        ruler = new RulerView(this, orientation); // a child of the scroll view
    // Stays hidden until tile() has given it a place.
    ruler->hide();
    return ruler;
}

RulerView* RulerScrollView::horizontalRulerView()
{
    if (!_horizontalRuler)
        _horizontalRuler = makeRuler(RulerView::HorizontalRuler);
    return _horizontalRuler;
}

RulerView* RulerScrollView::verticalRulerView()
{
    if (!_verticalRuler)
        _verticalRuler = makeRuler(RulerView::VerticalRuler);
    return _verticalRuler;
}

void RulerScrollView::setHasHorizontalRuler(bool has)
{
    _hasHorizontalRuler = has;
    tile();
}

void RulerScrollView::setHasVerticalRuler(bool has)
{
    _hasVerticalRuler = has;
    tile();
}

void RulerScrollView::setRulersVisible(bool visible)
{
    _rulersVisible = visible;
    tile();
}

QRectF RulerScrollView::documentVisibleRect() const
{
    const QWidget* document = widget();
    if (!document)
        return QRectF(QPointF(0, 0), QSizeF(viewport()->size()));
    // With the document scrolled down by 30, the viewport's corner maps to (0, 30) in the
    // document, which becomes the origin of the visible part.
    const QPoint origin = document->mapFrom(viewport(), QPoint(0, 0));
    return QRectF(QPointF(origin), QSizeF(viewport()->size()));
}

void RulerScrollView::tile()
{
    // Margins are whole pixels, so a thickness of 16.5 reserves 17 rather than cutting the ruler.
    // The accessor also creates a ruler that is shown for the first time.
    const int top = showsHorizontalRuler() ? int(std::ceil(horizontalRulerView()->requiredThickness())) : 0;
    const int left = showsVerticalRuler() ? int(std::ceil(verticalRulerView()->requiredThickness())) : 0;
    setViewportMargins(left, top, 0, 0);
    // Read after the margins are set, because they move the viewport. With a top margin of 17 the
    // ruler starts 17 above the viewport and ends exactly at its edge.
    const QRect area = viewport()->geometry();
    // Tests the pointer instead of calling the accessor, so a ruler that was never shown is not
    // created just to be hidden.
    if (_horizontalRuler) {
        _horizontalRuler->setGeometry(area.x(), area.y() - top, area.width(), top);
        _horizontalRuler->setVisible(showsHorizontalRuler());
        _horizontalRuler->update();
    }
    if (_verticalRuler) {
        _verticalRuler->setGeometry(area.x() - left, area.y(), left, area.height());
        _verticalRuler->setVisible(showsVerticalRuler());
        _verticalRuler->update();
    }
}

void RulerScrollView::resizeEvent(QResizeEvent* event)
{
    // The base class handles the new size first; the rulers are then aligned to the resulting
    // viewport.
    QScrollArea::resizeEvent(event);
    tile();
}

void RulerScrollView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (_horizontalRuler && dx != 0)
        _horizontalRuler->update();
    if (_verticalRuler && dy != 0)
        _verticalRuler->update();
}

} // namespace platform
