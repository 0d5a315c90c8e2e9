/*
 * Paints the label canvas from back to front: the grey ground, page colours, underlay and
 * background image, graphics with the grid below or above them, guides, page outlines, overlay and
 * last the selection handles. The paint event turns widget pixels into canvas units and hands them
 * to the list form of drawRect, which does the work; the form taking one rectangle only wraps it.
 * The painter must already be scaled by the zoom, because sizes meant in screen pixels are divided
 * by it here.
 */
#include "labelora/canvas/RBGraphicView.h"

#include "platform/foundation/StringTable.h"
#include "platform/graphics/GraphicsContext.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

QColor RBGraphicView::canvasColor()
{
    return QColor::fromRgbF(131 / 255.0f, 148 / 255.0f, 165 / 255.0f, 1.0f);
}

QColor RBGraphicView::pageOutlineColor()
{
    return QColor::fromRgbF(0, 0, 0, 0.4f);
}

void RBGraphicView::paintEvent(QPaintEvent* event)
{
    // The rectangles of the dirty region, not their bounding box: two far-apart
    // changes must not redraw everything between them.
    QPainter painter(this);
    const double zoom = zoomFactor();
    painter.scale(zoom, zoom);
    QList<QRectF> dirty;
    // The painter is scaled already, so pixels become canvas units: at zoom 2, a rectangle at
    // (100, 50) of 40 by 20 turns into (50, 25) of 20 by 10. Converting to floating point first
    // keeps the fractions.
    for (const QRect& rect : event->region())
        dirty.append(QRectF(QPointF(rect.topLeft()) / zoom, QSizeF(rect.size()) / zoom));
    drawRect(painter, dirty);
}

void RBGraphicView::drawGrid(QPainter& painter, const QList<QRectF>& pages, const QRectF& dirtyRect) const
{
    const QPointF origin = _visiblePageRect.topLeft();
    // The spacings are settings: read once for all the pages.
    const qint64 majorInterval = guideSpacing();
    const double spacing = gridSpacing();
    for (const QRectF& page : pages) {
        const QRectF area = page.intersected(dirtyRect);
        if (!area.isEmpty())
            drawGridLines(painter, majorInterval, _gridColor, spacing, origin, zoomFactor(), area);
    }
}

void RBGraphicView::drawDocumentOutline(QPainter& painter, const QRectF& pageRect)
{
    // One screen pixel in canvas units, 0.25 at zoom 4, so the outline lies just outside the page.
    // The pen width of 0 below is Qt's cosmetic pen, one pixel wide at any scale.
    const double grow = 1 / zoomFactor();
    painter.save();
    QPen pen(pageOutlineColor());
    pen.setWidthF(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(pageRect.adjusted(-grow, -grow, grow, grow));
    painter.restore();
}

void RBGraphicView::drawRect(QPainter& painter, const QRectF& dirtyRect)
{
    drawRect(painter, QList<QRectF> { dirtyRect });
}

void RBGraphicView::drawRect(QPainter& painter, const QList<QRectF>& dirtyRects)
{
    platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Screen);
    const double zoom = zoomFactor();
    const QRectF viewBounds(QPointF(0, 0), QSizeF(width() / zoom, height() / zoom));
    QList<QRectF> dirty;
    for (const QRectF& rect : dirtyRects) {
        if (!rect.isEmpty())
            dirty.append(rect);
    }
    QList<QRectF> pages;
    for (qint64 i = 0; i < _numSubpages; ++i)
        pages.append(pageRectForSubpageNum(i));
    // What is drawn once for each dirty rectangle keeps to it, so that nothing
    // translucent is laid twice where two rectangles meet.
    const auto forEachDirtyRect = [&](const std::function<void(const QRectF& rect)>& draw) {
        for (const QRectF& rect : dirty) {
            painter.save();
            // Intersecting keeps a clip set earlier, such as the trim to the pages; the save and
            // restore stop one rectangle's clip from cutting into the next.
            painter.setClipRect(rect, Qt::IntersectClip);
            draw(rect);
            painter.restore();
        }
    };
    // The window controller draws the part of each page in every dirty rectangle.
    const auto forDirtyPageParts
        = [&](const std::function<void(const QRectF& part, const QRectF& page)>& draw) {
              forEachDirtyRect([&](const QRectF& rect) {
                  for (const QRectF& page : pages) {
                      const QRectF part = page.intersected(rect);
                      if (!part.isEmpty())
                          draw(part, page);
                  }
              });
          };

    for (const QRectF& rect : dirty)
        painter.fillRect(rect.intersected(viewBounds), canvasColor());

    // While the design prints, the canvas says so and shows nothing else.
    RBDocument* printingDocument = document();
    if (printingDocument && printingDocument->printing()) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setBold(true);
        // Dividing by the zoom cancels the painter's scale, so the text stays 16 points on screen.
        font.setPointSizeF(16 / zoom);
        const QString text
            = platform::localizedString(QStringLiteral("Printing..."), QStringLiteral("Miscellaneous"));
        const QFontMetricsF metrics(font, painter.device());
        const QRect shown = visibleRegion().boundingRect();
        const QRectF visible
            = shown.isEmpty() ? viewBounds : QRectF(shown.topLeft() / zoom, shown.size() / zoom);
        painter.save();
        painter.setFont(font);
        painter.setPen(QColor::fromRgbF(0.28f, 0.28f, 0.28f, 1.0f));
        // drawText wants a baseline, so adding the ascent puts the top of the line, not its
        // middle, at the centre height.
        const QPointF at(visible.center().x() - metrics.horizontalAdvance(text) / 2, visible.center().y());
        painter.drawText(at + QPointF(0, metrics.ascent()), text);
        painter.restore();
        return;
    }

    startShadow();
    if (_windowController) {
        for (const QRectF& page : pages)
            _windowController->drawBackgroundColor(page);
    }
    stopShadow();
    if (_windowController) {
        forDirtyPageParts(
            [this](const QRectF& part, const QRectF& page) { _windowController->drawUnderlay(part, page); });
        forDirtyPageParts([this](const QRectF& part, const QRectF& page) {
            _windowController->drawBackgroundImage(part, page);
        });
    }

    context.saveGraphicsState();
    // This clip lasts until the final restore of the method. With no pages it is left out, because
    // an empty path would leave nothing to draw in.
    if (_trimToPage && !pages.isEmpty()) {
        QPainterPath clip;
        for (const QRectF& page : pages)
            clip.addRect(page);
        painter.setClipPath(clip, Qt::IntersectClip);
    }

    // A value of 2 lays the grid beneath the graphics; 1 lays it over them further down.
    if (showsGrid() == 2)
        forEachDirtyRect([&](const QRectF& rect) { drawGrid(painter, pages, rect); });

    QList<RBGraphicRef> withHandles;
    const RBPage* page = graphics();
    RBDocument* doc = document();
    if (page && doc) {
        // Eight screen pixels in canvas units, 2 at zoom 4. The drawing bounds grow by this before
        // the test against the dirty rectangles, so a graphic just outside one is still redrawn.
        const double margin = 8 / zoom;
        for (qint64 layerIndex = 0; layerIndex < page->size(); ++layerIndex) {
            if (!doc->layerAtIndexIsVisible(layerIndex))
                continue;
            const RBLayer& layer = (*page)[layerIndex];
            // Index 0 is the front of a layer, so drawing runs from the last index down and nearer
            // graphics cover those behind.
            for (qint64 i = layer.size() - 1; i >= 0; --i) {
                const RBGraphicRef& graphic = layer[i];
                const QRectF drawn = graphic->shadowDrawingBoundsWithHandles(false).adjusted(
                    -margin, -margin, margin, margin);
                if (std::none_of(
                        dirty.begin(), dirty.end(), [&](const QRectF& r) { return drawn.intersects(r); }))
                    continue;
                context.saveGraphicsState();
                if (_knobsHidden || graphic.get() == _editingGraphic) {
                    graphic->drawInView(this, false);
                } else {
                    bool selected = graphicIsSelected(graphic.get());
                    // Previews the rubber band: when it adds, unselected graphics in it show as
                    // selected; when it deselects, selected ones show as unselected. Only this
                    // local flag flips.
                    if (_rubberbandGraphics && selected == _rubberbandIsDeselecting
                        && std::any_of(_rubberbandGraphics->begin(), _rubberbandGraphics->end(),
                            [&](const RBGraphicRef& g) { return g.get() == graphic.get(); }))
                        selected = !selected;
                    graphic->drawInView(this, selected);
                    // A grouped child gets no handles of its own; within a group only the parent,
                    // whose children count is above 0, is listed.
                    if (selected && (!graphic->isGrouped() || graphic->groupedChildrenCount() > 0))
                        withHandles.append(graphic);
                }
                context.restoreGraphicsState();
            }
        }
    }

    if (!_rubberbandRect.isNull()) {
        painter.save();
        QPen pen(palette().color(QPalette::Highlight));
        pen.setWidthF(1);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Moving the edges in by half the pen width keeps the stroke inside the band: a left edge
        // at 10 is centred on 10.5 and covers 10 to 11.
        painter.drawRect(_rubberbandRect.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
    }

    if (showsGrid() == 1)
        forEachDirtyRect([&](const QRectF& rect) { drawGrid(painter, pages, rect); });
    drawDynamicGuides(painter);

    for (const QRectF& pageRect : pages)
        drawDocumentOutline(painter, pageRect);
    if (_windowController) {
        forDirtyPageParts([this](const QRectF& part, const QRectF& page) {
            _windowController->drawOverlay(part, page, false);
        });
    }

    // The list was filled from back to front, so running it backwards draws the handles of rear
    // graphics last, on top of those in front.
    for (qint64 i = withHandles.size() - 1; i >= 0; --i)
        withHandles[i]->drawHandlesInView(this);
    context.restoreGraphicsState();
}
