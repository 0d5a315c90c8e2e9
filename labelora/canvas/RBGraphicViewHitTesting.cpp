/*
 * Answers which graphic lies under a point and which graphics a rectangle touches, and stores the
 * rubber band that the second answer depends on. The point search walks the selected layer from
 * index 0, its front, and stops at one graphic. The rectangle search collects from the selected
 * layer or from the visible ones, and lets a parent stand for its whole group. A rubber band has
 * to be set before the rectangle search for rotated bounds to be used, because that search reads
 * the stored band and not a parameter.
 */
#include "labelora/canvas/RBGraphicView.h"

#include <algorithm>

namespace {

// Left and top edges count, right and bottom ones do not, so a point on the edge between two
// touching rectangles is in just one of them. With left 10 and width 5, x = 10 is inside and x =
// 15 is outside; a rectangle of no width holds no point.
bool mouseInRect(const QPointF& p, const QRectF& r)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

} // namespace

bool RBGraphicView::graphicIsUnderPoint(const RBGraphic& graphic, const QPointF& point, bool isSelected)
{
    // A graphic with children is tested by the bounds of its group, so a point between the members
    // still passes this first filter; hitTest has the last word.
    const QRectF bounds
        = graphic.groupedChildrenCount() != 0 ? graphic.groupDrawingBounds() : graphic.drawingBounds();
    return mouseInRect(point, bounds) && graphic.hitTest(point, isSelected);
}

RBGraphicRef RBGraphicView::graphicUnderPoint(const QPointF& point, bool checkForPlaceholder) const
{
    // Knobs of selected graphics win over everything in front of them.
    if (!checkForPlaceholder) {
        for (const RBGraphicRef& graphic : selectedGraphics(false)) {
            if (graphicIsUnderPoint(*graphic, point, true) && graphic->knobUnderPoint(point) != RBGraphic::NoKnob)
                return graphic;
        }
    }

    const RBLayer* layer = selectedLayer();
    if (!layer)
        return nullptr;
    // Used in the placeholder search alone: the frontmost hit is kept as the answer in case no
    // placeholder lies further back.
    RBGraphicRef firstHit;
    for (const RBGraphicRef& graphic : *layer) {
        if (!graphicIsUnderPoint(*graphic, point, graphicIsSelected(graphic.get())))
            continue;
        if (!checkForPlaceholder)
            return graphic;
        if (!firstHit)
            firstHit = graphic;
        // A text box passes as a placeholder only with the type "Text+Image"; other text boxes are
        // walked past, though one may still be returned as the first hit.
        if (graphic->isPlaceholder()
            && (!graphic->isTextBox() || graphic->placeholderTypeString() == QLatin1String("Text+Image")))
            return graphic;
    }
    return firstHit;
}

QList<RBGraphicRef> RBGraphicView::graphicsIntersectingRect(
    const QRectF& rect, bool checkSelectedLayerOnly) const
{
    QList<RBGraphicRef> result;
    const RBPage* page = graphics();
    RBDocument* doc = document();
    if (!page || !doc)
        return result;
    // Indexes into the page. The list stays empty when the selected layer is asked for and there
    // is none, and so does the result.
    QList<qint64> layers;
    if (checkSelectedLayerOnly) {
        if (selectedLayer())
            layers.append(selectedLayerIndex());
    } else {
        for (qint64 i = 0; i < page->size(); ++i) {
            if (doc->layerAtIndexIsVisible(i))
                layers.append(i);
        }
    }
    const bool rubberband = _rubberbandRect.width() != 0;
    // Compares by identity: several members of a group lead to the same parent, which must appear
    // once.
    const auto add = [&result](const RBGraphicRef& graphic) {
        if (!std::any_of(result.begin(), result.end(),
                [&](const RBGraphicRef& g) { return g.get() == graphic.get(); }))
            result.append(graphic);
    };
    for (qint64 layerIndex : layers) {
        const RBLayer& layer = (*page)[layerIndex];
        for (qint64 i = 0; i < layer.size(); ++i) {
            const RBGraphicRef& graphic = layer[i];
            const QRectF tested = rubberband ? graphic->rotatedBounds() : graphic->drawingBounds();
            if (!tested.intersects(rect))
                continue;
            if (!graphic->isGrouped()) {
                add(graphic);
                continue;
            }
            // The group parent stands for its members: the nearest graphic
            // towards the front that has children.
            RBGraphicRef parent = graphic;
            // Starts at the graphic itself, so a parent finds itself. With the parent at 2 and
            // members at 3 and 4, index 4 tries 4, 3 and then 2. If no parent turns up, the
            // graphic stands for itself.
            for (qint64 p = i; p >= 0; --p) {
                if (layer[p]->groupedChildrenCount() != 0) {
                    parent = layer[p];
                    break;
                }
            }
            add(parent);
        }
    }
    return result;
}

void RBGraphicView::setRubberband(
    const QRectF& rect, const std::optional<QList<RBGraphicRef>>& graphics, bool deselecting)
{
    _rubberbandRect = rect;
    _rubberbandGraphics = graphics;
    _rubberbandIsDeselecting = deselecting;
    update();
}
