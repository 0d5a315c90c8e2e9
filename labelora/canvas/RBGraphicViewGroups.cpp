// Groups on the canvas: a parent graphic followed directly in its layer by its
// children, all marked by their own fields; making, taking apart, finding and
// turning such runs.
#include "labelora/canvas/RBGraphicView.h"

#include "platform/graphics/AffineTransform.h"

#include <algorithm>

RBGraphicRef RBGraphicView::groupParentOfGraphic(
    const RBGraphicRef& graphic, bool checkSelectedLayerOnly) const
{
    if (!graphic)
        return nullptr;
    if (graphic->groupedChildrenCount() != 0)
        return graphic;
    const RBPage* page = graphics();
    if (!page)
        return nullptr;
    const auto parentInLayer = [&graphic](const RBLayer& layer) -> RBGraphicRef {
        const qint64 index = layer.indexOf(graphic);
        for (qint64 i = index - 1; i >= 0; --i) {
            if (layer[i]->groupedChildrenCount() != 0)
                return layer[i];
        }
        return nullptr;
    };
    if (checkSelectedLayerOnly) {
        const RBLayer* layer = selectedLayer();
        return layer && layer->contains(graphic) ? parentInLayer(*layer) : nullptr;
    }
    for (const RBLayer& layer : *page) {
        if (layer.contains(graphic))
            return parentInLayer(layer);
    }
    return nullptr;
}

QList<RBGraphicRef> RBGraphicView::groupMembersOfParent(const RBGraphicRef& parent) const
{
    const RBLayer* layer = selectedLayer();
    const qint64 index = parent ? indexInSelectedLayer(parent.get()) : -1;
    if (!layer || index < 0)
        return {};
    // A count running past the end of the layer stops at its last graphic.
    const qint64 last = std::min<qint64>(index + parent->groupedChildrenCount(), layer->size() - 1);
    return layer->mid(index, last - index + 1);
}

void RBGraphicView::group()
{
    RBDocument* doc = document();
    const QList<RBGraphicRef> members = orderedSelectedGraphics();
    if (!doc || members.isEmpty())
        return;
    // 1. The front-most graphic becomes the parent.
    const RBGraphicRef& parent = members.first();
    QRectF united = parent->rotatedBounds();
    // 2. It counts the others.
    parent->setGroupedChildrenCount(members.size() - 1);
    parent->setIsGrouped(true);
    // 3. The others follow it directly, in their front-to-back order.
    const qint64 layer = selectedLayerIndex();
    for (qint64 j = 1; j < members.size(); ++j) {
        const RBGraphicRef& child = members[j];
        child->setGroupedChildrenCount(0);
        united = united.united(child->rotatedBounds());
        child->setIsGrouped(true);
        doc->moveGraphic(child, indexInSelectedLayer(parent.get()) + j, layer, _multitextPageNum);
    }
    // 4. One frame for the whole group.
    for (const RBGraphicRef& member : members)
        member->setGroupBounds(united);
    // 5. The parent's redraw covers the group.
    invalidateGraphic(parent);
    nameUndoAction(QStringLiteral("Group"));
}

void RBGraphicView::ungroup()
{
    const QList<RBGraphicRef> members = orderedSelectedGraphics();
    if (members.isEmpty())
        return;
    bool groupRedrawn = false;
    for (qint64 i = members.size() - 1; i >= 0; --i) {
        const RBGraphicRef& graphic = members[i];
        if (!graphic->isGrouped())
            continue;
        if (!groupRedrawn) {
            invalidateGraphic(groupParentOfGraphic(graphic, true));
            groupRedrawn = true;
        }
        // Clearing the mark folds the group rotation into the graphic's own.
        graphic->setGroupedChildrenCount(0);
        graphic->setIsGrouped(false);
        invalidateGraphic(graphic);
    }
    nameUndoAction(QStringLiteral("Ungroup"));
}

bool RBGraphicView::ungroupCommandEnabled() const
{
    const QList<RBGraphicRef> selected = selectedGraphics(false);
    return std::any_of(
        selected.begin(), selected.end(), [](const RBGraphicRef& g) { return g->isGrouped(); });
}

bool RBGraphicView::groupCommandEnabled() const
{
    const QList<RBGraphicRef> selected = selectedGraphics(false);
    if (selected.size() <= 1)
        return false;
    const auto grouped = std::find_if(
        selected.begin(), selected.end(), [](const RBGraphicRef& g) { return g->isGrouped(); });
    if (grouped == selected.end())
        return true;
    // Exactly one whole group selected: nothing to group.
    const RBGraphicRef parent = groupParentOfGraphic(*grouped, true);
    return !parent || selected.size() != parent->groupedChildrenCount() + 1;
}

void RBGraphicView::setRotation(double degrees, const RBGraphicRef& parent)
{
    if (!parent)
        return;
    // 1. The group turns about the centre of its frame.
    const QPointF centre = parent->groupBounds().center();
    // 2. By the difference to its present rotation.
    platform::AffineTransform transform;
    transform.translateXBy(centre.x(), centre.y());
    transform.rotateByDegrees(degrees - parent->groupRotation());
    transform.translateXBy(-centre.x(), -centre.y());
    // 3. Each member's centre moves along; its own rotation stays.
    for (const RBGraphicRef& member : groupMembersOfParent(parent)) {
        const QRectF bounds = member->bounds();
        const QPointF middle = bounds.center();
        member->setBounds(bounds.translated(transform.transformPoint(middle) - middle));
        member->setGroupRotation(degrees);
    }
}
