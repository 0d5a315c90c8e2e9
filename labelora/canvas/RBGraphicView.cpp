/*
 * Holds the canvas's page geometry in unscaled units and turns it into widget pixels for
 * repainting. Document and zoom are asked of the window controller on each use, with a null
 * document and a zoom of 1 when there is none. Moving the visible page carries its graphics along,
 * and invalidating a graphic also drops it from the selection once it has left the selected layer.
 */
#include "labelora/canvas/RBGraphicView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/text/TextView.h"

#include <cmath>

const QString RBGraphicViewSelectionWillChangeNotification
    = QStringLiteral("RBGraphicViewSelectionWillChangeNotification");
const QString RBGraphicViewSelectionDidChangeNotification = QStringLiteral("RBGraphicViewSelectionDidChange");

// The shadow angle is almost a quarter turn, so the cosine is nearly 0 and the sine nearly 1: the
// offset comes to about (0, -4).
RBGraphicView::RBGraphicView(QWidget* parent)
    : QWidget(parent)
    , _gridColor(QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f))
    , _shadow(QSizeF(-4 * std::cos(1.570795), -4 * std::sin(1.570795)), 8,
          QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.6f))
{
    // Qt no longer erases the background before a paint, so painting has to cover every dirty
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // the cursor follows the cursor rectangles
    const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    _snapsToGrid = defaults.boolForKey(QStringLiteral("Snap To Grid"));
    _showsGridAbove = defaults.boolForKey(QStringLiteral("Show Grid"));
    _showsGridBelow = defaults.boolForKey(QStringLiteral("Show Grid Below"));
    _trimToPage = defaults.boolForKey(QStringLiteral("Trim To Page"));
    _drawPostalGuidelines = defaults.boolForKey(QStringLiteral("DrawPostalGuidelines"));
    registerActions();
    setAcceptDrops(true);
    observeDragNotifications();
}

RBGraphicView::~RBGraphicView()
{
    platform::NotificationCenter::defaultCenter().removeObserver(&_editingBezierGraphicRef);
    // Undo actions that target this canvas must not outlive it. The document is reached through
    // the window controller, so a controller still set here has to be alive.
    if (RBDocument* doc = document())
        doc->undoManager()->removeAllActions(this);
}

RBDocument* RBGraphicView::document() const
{
    return _windowController ? _windowController->document() : nullptr;
}

const RBPage* RBGraphicView::graphics() const
{
    RBDocument* doc = document();
    return doc ? doc->graphicsOnPage(_multitextPageNum) : nullptr;
}

double RBGraphicView::zoomFactor() const
{
    const double zoom = _windowController ? _windowController->zoomFactor() : 1.0;
    // Zero, negative, infinite and NaN zooms all become 1, because callers divide by the result.
    return zoom > 0 && std::isfinite(zoom) ? zoom : 1.0;
}

void RBGraphicView::setEditingGraphic(RBGraphic* graphic, QWidget* editorView)
{
    _editingGraphic = graphic;
    _editorView = editorView;
}

int RBGraphicView::showsGrid() const
{
    // With both settings on, the grid above wins.
    if (_showsGridAbove)
        return 1;
    return _showsGridBelow ? 2 : 0;
}

void RBGraphicView::setKnobsHidden(bool hidden)
{
    _knobsHidden = hidden;
    update();
}

// Page geometry.

void RBGraphicView::setNumSubpages(qint64 subpages, qint64 columns)
{
    _numSubpages = std::max<qint64>(subpages, 0);
    _numColumns = std::max<qint64>(columns, 0);
}

QRectF RBGraphicView::pageRectForSubpageNum(qint64 subpage) const
{
    qint64 column = 0;
    qint64 row = 0;
    // With 3 columns, subpage 4 lands in column 1, row 1; for a 100 by 50 page at (0, 0) that is
    // (107, 57), counting the gap of 7. Zero columns put every subpage on the first page's place.
    if (_numColumns > 0) {
        column = subpage % _numColumns;
        row = subpage / _numColumns;
    }
    const QRectF& page = _visiblePageRect;
    return QRectF(page.x() + double(column) * (page.width() + 7),
        page.y() + double(row) * (page.height() + 7), page.width(), page.height());
}

void RBGraphicView::setVisiblePageRect(const QRectF& rect)
{
    const double zoom = zoomFactor();
    // Rounds to whole canvas units, halves upwards: 25 at zoom 2 gives 12.5, then 13.
    const QPointF origin(std::floor(0.5 + rect.x() / zoom), std::floor(0.5 + rect.y() / zoom));
    if (const RBPage* page = graphics()) {
        for (const RBLayer& layer : *page) {
            for (qint64 i = layer.size() - 1; i >= 0; --i) {
                const RBGraphicRef& graphic = layer[i];
                // The shift is measured from the origin each graphic last recorded, so repeating
                // the call with the same rectangle moves nothing.
                const QPointF shift = origin - graphic->visiblePageOrigin();
                const QRectF shifted = graphic->bounds().translated(shift);
                graphic->setBoundsNoOtherChanges(shifted);
                graphic->setVisiblePageOrigin(origin);
                // The text view places itself by its frame in canvas coordinates.
                if (graphic.get() == _editingGraphic) {
                    if (auto* editor = dynamic_cast<platform::TextView*>(_editorView))
                        editor->setFrame(shifted);
                }
            }
        }
    }
    _visiblePageRect = QRectF(
        origin, QSizeF(std::floor(0.5 + rect.width() / zoom), std::floor(0.5 + rect.height() / zoom)));
}

// Redrawing.

QRectF RBGraphicView::invalidationRectForGraphic(const RBGraphic& graphic) const
{
    const QRectF drawn
        = graphic.isGrouped() ? graphic.groupDrawingBounds() : graphic.shadowDrawingBoundsWithHandles(true);
    // Dividing by the zoom keeps the margin at 16 widget pixels: at zoom 2 it is 8 canvas units.
    const double margin = 16 / zoomFactor();
    return drawn.adjusted(-margin, -margin, margin, margin);
}

QRect RBGraphicView::widgetRectFromCanvas(const QRectF& rect) const
{
    // The widget shows the page scaled by the zoom factor.
    const double zoom = zoomFactor();
    // Rounds outwards so that partly covered pixels are repainted too: edges at 10.2 and 20.6
    // become 10 and 21.
    return QRectF(rect.topLeft() * zoom, rect.size() * zoom).toAlignedRect();
}

void RBGraphicView::invalidateGraphic(const RBGraphicRef& graphic)
{
    if (!graphic)
        return;
    update(widgetRectFromCanvas(invalidationRectForGraphic(*graphic)));
    // Still selected but no longer found in the selected layer means the graphic was removed, so
    // the selection has to let go of it.
    if (graphicIsSelected(graphic.get()) && indexInSelectedLayer(graphic.get()) < 0) {
        // A removed group member cannot find its group any more; it leaves alone.
        if (graphic->isGrouped())
            deselectGraphic2(graphic);
        else
            deselectGraphic(graphic);
    }
}

void RBGraphicView::invalidateGraphics(const QList<RBGraphicRef>& graphics)
{
    for (const RBGraphicRef& graphic : graphics)
        invalidateGraphic(graphic);
}

// Shadow.

void RBGraphicView::startShadow()
{
    // Pair each call with stopShadow while the same context is current, since the saved state
    // stays on its stack until then. Without a context both do nothing.
    if (platform::GraphicsContext* context = platform::GraphicsContext::current()) {
        context->saveGraphicsState();
        context->setShadow(_shadow);
    }
}

void RBGraphicView::stopShadow()
{
    // Restoring drops the shadow together with any other state set since startShadow; an unpaired
    // call would undo a state saved by someone else.
    if (platform::GraphicsContext* context = platform::GraphicsContext::current())
        context->restoreGraphicsState();
}
