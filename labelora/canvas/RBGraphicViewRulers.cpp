// The canvas as the client of the design view's rulers: it clears their
// markers, shows and hides them, and echoes a moving selection on them.
#include "labelora/canvas/RBGraphicView.h"

#include "platform/appkit/RulerScrollView.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace {

constexpr double kRulerMarkerArea = 8;
constexpr double kRulerAccessoryArea = 10;

} // namespace

// Climbs the parent chain, since other widgets such as a viewport can lie between the canvas and
// its scroll view. Null means that the canvas sits in no ruler scroll view, and the ruler methods
// then do nothing.
platform::RulerScrollView* RBGraphicView::enclosingRulerScrollView() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* scrollView = dynamic_cast<platform::RulerScrollView*>(w))
            return scrollView;
    }
    return nullptr;
}

// Looked up afresh on each call, so it follows a canvas that has moved to another parent. Callers
// check for a scroll view before using the result.
platform::RulerView* RBGraphicView::horizontalRuler() const
{
    platform::RulerScrollView* scrollView = enclosingRulerScrollView();
    return scrollView ? scrollView->horizontalRulerView() : nullptr;
}

platform::RulerView* RBGraphicView::verticalRuler() const
{
    platform::RulerScrollView* scrollView = enclosingRulerScrollView();
    return scrollView ? scrollView->verticalRulerView() : nullptr;
}

bool RBGraphicView::rulersShown() const
{
    const platform::RulerScrollView* scrollView = enclosingRulerScrollView();
    return scrollView && scrollView->rulersVisible();
}

void RBGraphicView::updateRulers()
{
    // Also covers a canvas without a scroll view, for which both ruler lookups below would give
    // null.
    if (!rulersShown())
        return;
    horizontalRuler()->setMarkers({});
    verticalRuler()->setMarkers({});
}

void RBGraphicView::toggleRuler()
{
    platform::RulerScrollView* scrollView = enclosingRulerScrollView();
    if (!scrollView)
        return;
    if (scrollView->rulersVisible()) {
        scrollView->setRulersVisible(false);
        return;
    }
    // The reserved thicknesses are set once per canvas, the first time it shows the rulers.
    if (!_initedRulers) {
        for (platform::RulerView* ruler : { horizontalRuler(), verticalRuler() }) {
            ruler->setReservedThicknessForMarkers(kRulerMarkerArea);
            ruler->setReservedThicknessForAccessoryView(kRulerAccessoryArea);
        }
        _initedRulers = true;
    }
    // Repeated at each showing, unlike the setup above, so that the rulers serve this canvas
    // again.
    horizontalRuler()->setClientView(this);
    verticalRuler()->setClientView(this);
    scrollView->setHasHorizontalRuler(true);
    scrollView->setHasVerticalRuler(true);
    scrollView->setRulersVisible(true);
    // Has to follow setRulersVisible, because updateRulers returns early while the rulers are
    // hidden.
    updateRulers();
}

// Uses both rulers unchecked, so callers must first make sure that there is a ruler scroll view.
void RBGraphicView::rulerLineRects(const QRectF& rect, QRectF& horizontal, QRectF& vertical) const
{
    platform::RulerScrollView* scrollView = enclosingRulerScrollView();
    QWidget* document = scrollView ? scrollView->widget() : nullptr;
    // Canvas coordinates, then the document view's, then each ruler's.
    const double zoom = zoomFactor();
    // At zoom 2 a rect at (10, 20) sized 30 by 40 becomes (20, 40) sized 60 by 80. The canvas's
    // own offset inside the document view is added afterwards, unscaled.
    QRectF inDocument(rect.topLeft() * zoom, rect.size() * zoom);
    if (document && document != this)
        inDocument.translate(QPointF(mapTo(document, QPoint(0, 0))));
    horizontal = horizontalRuler()->convertRectFromDocument(inDocument);
    vertical = verticalRuler()->convertRectFromDocument(inDocument);
}

// Starts the echo with three lines on each ruler, at the near edge, middle and far edge. A
// horizontal rect from 20 with width 60 gives 20, 50 and 80. The rects are stored because the
// later calls must name the positions the lines are leaving.
void RBGraphicView::beginEchoingMoveToRulers(const QRectF& rect)
{
    if (!enclosingRulerScrollView())
        return;
    rulerLineRects(rect, _horizontalRulerLineRect, _verticalRulerLineRect);
    const QRectF& h = _horizontalRulerLineRect;
    const QRectF& v = _verticalRulerLineRect;
    platform::RulerView* horizontal = horizontalRuler();
    // An old location of -1 means that there is no line yet to move.
    horizontal->moveRulerlineFromLocation(-1, h.x());
    horizontal->moveRulerlineFromLocation(-1, h.x() + h.width() / 2);
    horizontal->moveRulerlineFromLocation(-1, h.x() + h.width());
    platform::RulerView* vertical = verticalRuler();
    vertical->moveRulerlineFromLocation(-1, v.y());
    vertical->moveRulerlineFromLocation(-1, v.y() + v.height() / 2);
    vertical->moveRulerlineFromLocation(-1, v.y() + v.height());
}

void RBGraphicView::continueEchoingMoveToRulers(const QRectF& rect)
{
    if (!enclosingRulerScrollView())
        return;
    QRectF h;
    QRectF v;
    rulerLineRects(rect, h, v);
    // These are references to the stored rects, not copies. The members may be overwritten only
    // after the last line has moved, or the old positions would be lost.
    const QRectF& oldH = _horizontalRulerLineRect;
    const QRectF& oldV = _verticalRulerLineRect;
    platform::RulerView* horizontal = horizontalRuler();
    horizontal->moveRulerlineFromLocation(oldH.x(), h.x());
    horizontal->moveRulerlineFromLocation(oldH.x() + oldH.width() / 2, h.x() + h.width() / 2);
    horizontal->moveRulerlineFromLocation(oldH.x() + oldH.width(), h.x() + h.width());
    platform::RulerView* vertical = verticalRuler();
    vertical->moveRulerlineFromLocation(oldV.y(), v.y());
    vertical->moveRulerlineFromLocation(oldV.y() + oldV.height() / 2, v.y() + v.height() / 2);
    vertical->moveRulerlineFromLocation(oldV.y() + oldV.height(), v.y() + v.height());
    _horizontalRulerLineRect = h;
    _verticalRulerLineRect = v;
}

// Ends the echo by moving each line from its last stored position to -1, which takes it off the
// ruler.
void RBGraphicView::stopEchoingMoveToRulers()
{
    if (enclosingRulerScrollView()) {
        const QRectF& h = _horizontalRulerLineRect;
        const QRectF& v = _verticalRulerLineRect;
        platform::RulerView* horizontal = horizontalRuler();
        horizontal->moveRulerlineFromLocation(h.x(), -1);
        horizontal->moveRulerlineFromLocation(h.x() + h.width() / 2, -1);
        horizontal->moveRulerlineFromLocation(h.x() + h.width(), -1);
        platform::RulerView* vertical = verticalRuler();
        vertical->moveRulerlineFromLocation(v.y(), -1);
        vertical->moveRulerlineFromLocation(v.y() + v.height() / 2, -1);
        vertical->moveRulerlineFromLocation(v.y() + v.height(), -1);
    }
    // Reset even without a scroll view, so that no old positions carry over into the next drag.
    _horizontalRulerLineRect = QRectF();
    _verticalRulerLineRect = QRectF();
}

void RBGraphicView::viewDidScroll()
{
    // Scrolling shifts the canvas under a drag in progress, so the move loop runs again. Outside a
    // drag that began here, scrolling needs nothing.
    if (_dragOriginatedInThisView)
        performMoveLoop(QPointF(-1, -1));
}

void RBGraphicView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    updateRulers();
}

void RBGraphicView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt hides a widget when its parent changes, so it is shown again afterwards, and this is
    // where a new surrounding scroll area gets noticed.
    observeEnclosingScrollView();
}

void RBGraphicView::observeEnclosingScrollView()
{
    QAbstractScrollArea* area = nullptr;
    // Takes the nearest scroll area of any kind, not just one with rulers, because dragging while
    // scrolling needs no rulers.
    for (QWidget* w = parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(w);
    // Show events repeat. Without this return each one would connect again, and a single scroll
    // would call viewDidScroll several times.
    if (area == _observedScrollArea)
        return;
    if (_observedScrollArea) {
        auto* old = static_cast<QAbstractScrollArea*>(_observedScrollArea.data());
        // The null signal and slot drop all connections from this scroll bar to the canvas, so the
        // old area no longer drives it.
        disconnect(old->horizontalScrollBar(), nullptr, this, nullptr);
        disconnect(old->verticalScrollBar(), nullptr, this, nullptr);
    }
    _observedScrollArea = area;
    if (!area)
        return;
    // Passing the canvas as context ends the connection when the canvas is destroyed, so the
    // lambda cannot run on a dead object.
    connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewDidScroll(); });
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewDidScroll(); });
}
