// Where the canvas and its selection stand on the screen, for the inspectors.
#include "labelora/canvas/RBGraphicView.h"

#include "platform/appkit/RulerScrollView.h"
#include "platform/appkit/ScreenFrames.h"

QRectF RBGraphicView::screenFrameOfCanvasRect(const QRectF& canvasRect) const
{
    const double zoom = zoomFactor();
    // Position and size both scale: (10, 20) with 30 x 40 at zoom 2 becomes (20, 40) with 60 x 80.
    const QRectF widgetRect(canvasRect.topLeft() * zoom, canvasRect.size() * zoom);
    return platform::screenFrameOfWidgetRect(this, widgetRect);
}

QRectF RBGraphicView::scrollViewScreenFrame() const
{
    // Without an enclosing scroll view, the view's own frame is the answer.
    if (const QWidget* scrollView = enclosingRulerScrollView())
        return platform::screenFrameOfWidgetRect(scrollView, scrollView->rect());
    return platform::screenFrameOfWidgetRect(this, rect());
}

QRectF RBGraphicView::visibleScreenFrame() const
{
    return platform::visibleScreenFrame(screen());
}

platform::UndoManager* RBGraphicView::undoManager() const
{
    // Null without a document, so callers have to test the result.
    RBDocument* doc = document();
    return doc ? doc->undoManager() : nullptr;
}
