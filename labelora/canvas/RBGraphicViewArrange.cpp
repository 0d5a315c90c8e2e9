// The canvas's commands that change the order, place or size of the selected
// graphics, delete them or duplicate them.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBCurvedLine.h"

#include "platform/appkit/CursorRects.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <functional>

// Works on the current selection and on the layer it lies in, where a lower index is nearer the
// front. The four ordering commands work out a target gap and leave the moving to one shared
// helper, which repeats it on pages with the same parent page. Aligning, distributing and sizing
// take their measure from selected graphics that stay as they are and change the others through
// their bounds. Deleting and duplicating go through the document's page and layer, and also bring
// the selection up to date. Commands that run to their end give the undo step its name last.
const QString RBGraphicView::RBInsertGraphicNotification = QStringLiteral("RBInsertGraphicNotification");
const QString RBGraphicView::RBDeleteGraphicNotification = QStringLiteral("RBDeleteGraphicNotification");

namespace {

// A grouped graphic moves with its group's frame, any other with its own.
QRectF alignmentRect(const RBGraphic& graphic)
{
    return graphic.isGrouped() ? graphic.groupBounds() : graphic.bounds();
}

} // namespace

// Arranging.

void RBGraphicView::moveOrderedSelectionToGap(qint64 gap, bool lastFirst)
{
    RBDocument* doc = document();
    const QList<RBGraphicRef> ordered = orderedSelectedGraphics();
    const qint64 layer = selectedLayerIndex();
    const qint64 parentPage = doc->parentPageNumForPage(_multitextPageNum);
    for (qint64 page = 0; page < doc->numPages(); ++page) {
        // Pages that share the edited page's parent get the same reordering, so a graphic present
        // on several of them keeps one stacking order.
        if (doc->parentPageNumForPage(page) != parentPage)
            continue;
        const RBPage* layers = doc->graphicsOnPage(page);
        if (!layers || layer < 0 || layer >= layers->size())
            continue;
        // The index is looked up anew for each graphic, because every move before it may have
        // shifted the others in the layer.
        for (qint64 k = 0; k < ordered.size(); ++k) {
            const RBGraphicRef& graphic = ordered[lastFirst ? ordered.size() - 1 - k : k];
            // Only a page whose layer holds this very graphic moves it, and only
            // when the gap is not the place where it already stands.
            const qint64 index = (*layers)[layer].indexOf(graphic);
            if (index >= 0 && gap != index && gap != index + 1)
                doc->moveGraphic(graphic, gap, layer, page);
        }
    }
}

// The gap is measured from the frontmost selected graphic, and the rest of the selection is
// gathered right behind it. With C alone selected in A, B, C, D, its index is 2 and the gap 1,
// which gives A, C, B, D.
void RBGraphicView::bringForward()
{
    const QList<RBGraphicRef> ordered = orderedSelectedGraphics();
    const RBLayer* layer = selectedLayer();
    if (ordered.isEmpty() || !layer)
        return;
    const qint64 front = indexInSelectedLayer(ordered.front().get());
    // When the front graphic already has index 0 the gap stays 0, so the others still close up
    // behind it: A and C selected in A, B, C become A, C, B.
    qint64 gap = 0;
    if (front > 0) {
        gap = front - 1;
        const RBGraphicRef& passed = (*layer)[gap];
        // A group is passed as a whole. Stopping one place ahead would put the selection between
        // the group's members, so the gap moves up to the group's parent.
        if (passed->isGrouped()) {
            if (const RBGraphicRef parent = groupParentOfGraphic(passed, true))
                gap = indexInSelectedLayer(parent.get());
        }
    }
    moveOrderedSelectionToGap(gap, true);
    nameChangeUndoAction(QStringLiteral("Bring Forward"));
}

// Mirrors bringForward, measuring from the rearmost selected graphic. If that one is already last,
// the gap is the end of the layer and the others gather in front of it.
void RBGraphicView::sendBackward()
{
    const QList<RBGraphicRef> ordered = orderedSelectedGraphics();
    const RBLayer* layer = selectedLayer();
    if (ordered.isEmpty() || !layer)
        return;
    const qint64 back = indexInSelectedLayer(ordered.back().get());
    qint64 passed = back;
    if (back < layer->size() - 1) {
        passed = back + 1;
        const RBGraphicRef& next = (*layer)[passed];
        if (next->isGrouped()) {
            // The members are taken to follow their parent in the layer, so the parent's index
            // plus the count of children is the group's last index. A parent at 4 with 3 children
            // ends at 7, and the selection goes to gap 8.
            if (const RBGraphicRef parent = groupParentOfGraphic(next, true))
                passed = indexInSelectedLayer(parent.get()) + parent->groupedChildrenCount();
        }
    }
    // One is added because the gap must lie behind the passed graphic; the gap at its own index
    // would be the place directly after the selection, which counts as no move.
    moveOrderedSelectionToGap(passed + 1, false);
    nameChangeUndoAction(QStringLiteral("Send Backward"));
}

void RBGraphicView::bringToFront()
{
    if (orderedSelectedGraphics().isEmpty() || !selectedLayer())
        return;
    moveOrderedSelectionToGap(0, true);
    nameChangeUndoAction(QStringLiteral("Bring To Front"));
}

void RBGraphicView::sendToBack()
{
    const RBLayer* layer = selectedLayer();
    if (orderedSelectedGraphics().isEmpty() || !layer)
        return;
    moveOrderedSelectionToGap(layer->size(), false);
    nameChangeUndoAction(QStringLiteral("Send To Back"));
}

// Aligning.

void RBGraphicView::alignSelection(AlignEdge edge)
{
    const QList<RBGraphicRef> selection = selectedGraphics(false);
    if (selection.size() < 2)
        return;
    const QRectF reference = alignmentRect(*selection.front());
    for (qint64 i = 1; i < selection.size(); ++i) {
        const RBGraphicRef& graphic = selection[i];
        const QRectF rect = alignmentRect(*graphic);
        const bool horizontal
            = edge == AlignLeftEdges || edge == AlignRightEdges || edge == AlignHorizontalCenters;
        // The coordinate is the new left or top of the rectangle, whichever edge is being aligned.
        // With a reference at x 10 and width 100, a graphic 40 wide gets 110 - 40 = 70 for right
        // edges and 60 - 20 = 40 for horizontal centers.
        double coordinate = 0;
        bool aligned = false;
        switch (edge) {
        case AlignLeftEdges:
            aligned = rect.x() == reference.x();
            coordinate = reference.x();
            break;
        case AlignRightEdges:
            aligned = rect.x() + rect.width() == reference.x() + reference.width();
            coordinate = reference.x() + reference.width() - rect.width();
            break;
        case AlignHorizontalCenters:
            aligned = rect.x() + rect.width() / 2 == reference.x() + reference.width() / 2;
            coordinate = reference.x() + reference.width() / 2 - rect.width() / 2;
            break;
        case AlignTopEdges:
            aligned = rect.y() == reference.y();
            coordinate = reference.y();
            break;
        case AlignBottomEdges:
            aligned = rect.y() + rect.height() == reference.y() + reference.height();
            coordinate = reference.y() + reference.height() - rect.height();
            break;
        case AlignVerticalCenters:
            aligned = rect.y() + rect.height() / 2 == reference.y() + reference.height() / 2;
            coordinate = reference.y() + reference.height() / 2 - rect.height() / 2;
            break;
        }
        if (aligned)
            continue;
        // The shift is measured on the alignment rectangle but applied to the graphic's own
        // bounds, so a grouped graphic keeps its place within the group's frame, which moves by
        // the same amount.
        const double shift = coordinate - (horizontal ? rect.x() : rect.y());
        const QPointF delta = horizontal ? QPointF(shift, 0) : QPointF(0, shift);
        graphic->setBounds(graphic->bounds().translated(delta));
        if (graphic->isGrouped())
            graphic->setGroupBounds(graphic->groupBounds().translated(delta));
    }
    // Indexed by the value of edge, so the names must stand in the order of the enumerators, which
    // have to run from 0 to 5. The order of the cases above does not matter here.
    static const char* const names[] = { "Align Left Edges", "Align Right Edges", "Align Top Edges",
        "Align Bottom Edges", "Align Horizontal Centers", "Align Vertical Centers" };
    nameChangeUndoAction(QString::fromLatin1(names[edge]));
}

// Makes the gaps between neighbours equal while the first and last graphic by position stay put.
// Tags from 12000 to 12999 distribute horizontally, all others vertically.
void RBGraphicView::distributeEvenly(qint64 tag)
{
    const bool horizontal = tag / 1000 == 12;
    QList<RBGraphicRef> sorted = selectedGraphics(false);
    if (sorted.size() < 3)
        return;
    const auto start
        = [horizontal](const RBGraphicRef& g) { return horizontal ? g->bounds().x() : g->bounds().y(); };
    const auto length = [horizontal](const RBGraphicRef& g) {
        return horizontal ? g->bounds().width() : g->bounds().height();
    };
    // Equal coordinates keep the order of the selection.
    std::stable_sort(sorted.begin(), sorted.end(),
        [&start](const RBGraphicRef& a, const RBGraphicRef& b) { return start(a) < start(b); });
    const RBGraphicRef& first = sorted.front();
    // The free space runs from the end of the first graphic to the start of the last, less the
    // lengths between them. With starts 0, 25, 90 and lengths 20, 30, 10 it is 90 - 20 - 30 = 40,
    // so the step is 20 and the middle one moves to 40. When the graphics don't fit, the step is
    // negative and they overlap evenly.
    double space = start(sorted.back()) - (start(first) + length(first));
    for (qint64 i = 1; i < sorted.size() - 1; ++i)
        space -= length(sorted[i]);
    const double step = space / double(sorted.size() - 1);
    double next = start(first) + length(first) + step;
    for (qint64 i = 1; i < sorted.size() - 1; ++i) {
        const RBGraphicRef& graphic = sorted[i];
        QRectF bounds = graphic->bounds();
        // moveLeft and moveTop shift the rectangle; setLeft and setTop would hold the opposite
        // edge and change the size.
        if (horizontal)
            bounds.moveLeft(next);
        else
            bounds.moveTop(next);
        graphic->setBounds(bounds);
        next += length(graphic) + step;
    }
    nameChangeUndoAction(
        horizontal ? QStringLiteral("Distribute Horizontally") : QStringLiteral("Distribute Vertically"));
}

// Sizes.

void RBGraphicView::makeSameWidth()
{
    const QList<RBGraphicRef> selection = selectedGraphics(false);
    if (selection.size() < 2)
        return;
    // The first selected graphic sets the width. setWidth holds the left edge, so the others grow
    // or shrink on their right side.
    const double width = selection.front()->bounds().width();
    for (qint64 i = 1; i < selection.size(); ++i) {
        QRectF bounds = selection[i]->bounds();
        if (bounds.width() == width)
            continue;
        bounds.setWidth(width);
        selection[i]->setBounds(bounds);
    }
    nameChangeUndoAction(QStringLiteral("Make Same Width"));
}

void RBGraphicView::makeSameHeight()
{
    const QList<RBGraphicRef> selection = selectedGraphics(false);
    if (selection.size() < 2)
        return;
    // As with the width, the first selected graphic is the model, and the top edge of the others
    // stays in place.
    const double height = selection.front()->bounds().height();
    for (qint64 i = 1; i < selection.size(); ++i) {
        QRectF bounds = selection[i]->bounds();
        if (bounds.height() == height)
            continue;
        bounds.setHeight(height);
        selection[i]->setBounds(bounds);
    }
    nameChangeUndoAction(QStringLiteral("Make Same Height"));
}

void RBGraphicView::makeNaturalSize()
{
    const QList<RBGraphicRef> selection = selectedGraphics(false);
    for (const RBGraphicRef& graphic : selection)
        graphic->makeNaturalSize();
    nameChangeUndoAction(QStringLiteral("Make Natural Size"));
}

// Deleting.

void RBGraphicView::removeGraphicFromPage(const RBGraphicRef& graphic)
{
    platform::NotificationCenter::defaultCenter().postNotification(
        RBDeleteGraphicNotification, graphic.get());
    deselectGraphic(graphic);
    document()->removeGraphic(graphic, selectedLayerIndex(), _multitextPageNum);
}

// An ongoing crop or curve edit takes precedence: the command then cancels the crop or drops the
// curve's last point, and the selection is left alone.
void RBGraphicView::deleteSelection()
{
    RBDocument* doc = document();
    if (!doc)
        return;
    if (croppingImage()) {
        cancelCrop();
        return;
    }
    if (_windowController && _windowController->bezierMode() && _editingBezierGraphic) {
        deleteLastPointOfEditedCurve();
        return;
    }
    std::optional<QList<RBGraphicRef>> regroup;
    if (_graphicsToRegroup) {
        // Copied before the member is reset, because the list is needed again once the deletion is
        // done.
        regroup = *_graphicsToRegroup;
        setGraphicsToRegroup(std::nullopt);
    }
    // This local list holds the graphics alive and stays unchanged while removeGraphicFromPage
    // deselects them one after another.
    const QList<RBGraphicRef> selection = selectedGraphics(false);
    for (const RBGraphicRef& graphic : selection) {
        const auto curve = std::dynamic_pointer_cast<RBCurvedLine>(graphic);
        // Selected control points stand for the thing to delete, so the curve itself stays as long
        // as it has points left.
        if (curve && !curve->selectedControlPoints().isEmpty()) {
            const QList<qint64> points = curve->selectedControlPoints();
            // Going from the end keeps the remaining indices valid, given that they are listed in
            // ascending order: with 1 and 3 selected, removing 1 first would turn 3 into 2.
            for (qint64 i = points.size() - 1; i >= 0; --i)
                curve->removeControlPointAndModifiersAtIndex(points[i]);
            // A curve left without points goes with them.
            if (curve->numControlPoints() == 0)
                removeGraphicFromPage(graphic);
            continue;
        }
        removeGraphicFromPage(graphic);
    }
    if (!selection.isEmpty())
        nameUndoAction(QStringLiteral("Delete"));
    if (regroup)
        regroupGraphics(*regroup);
}

// Duplicating.

void RBGraphicView::duplicate()
{
    RBDocument* doc = document();
    const RBLayer* layer = selectedLayer();
    if (!doc || !layer)
        return;
    const QList<RBGraphicRef> ordered = orderedSelectedGraphics();
    const qint64 layerIndex = selectedLayerIndex();
    qint64 first = -1;
    QList<RBGraphicRef> copies;
    for (qint64 i = 0; i < ordered.size(); ++i) {
        const RBGraphicRef& original = ordered[i];
        const qint64 index = indexInSelectedLayer(original.get());
        if (index < 0)
            continue;
        if (first < 0)
            first = index;
        const RBGraphicRef copy = copyOfGraphic(*original);
        copy->setBoundsNoOtherChanges(copy->bounds().translated(5, 5));
        // The copies go together ahead of the frontmost original, in the same order. Originals at
        // 2 and 4 get copies at 2 and 3, and then stand at 4 and 6 themselves.
        doc->insertGraphic(copy, first + i, layerIndex, _multitextPageNum);
        copies.append(copy);
    }
    // The selection passes from the originals to the copies, so a following command, such as
    // another duplicate, works on the new graphics.
    clearSelection();
    for (qint64 i = copies.size() - 1; i >= 0; --i)
        selectGraphic(copies[i]);
    nameUndoAction(QStringLiteral("Duplicate"));
}

// Gives the copy the canvas's document and page origin and the original's zoom. It is neither
// inserted nor selected here; duplicate does both.
RBGraphicRef RBGraphicView::copyOfGraphic(const RBGraphic& original) const
{
    const RBGraphicRef copy = original.copy();
    copy->setDocument(document());
    copy->setZoomFactor(original.zoomFactor());
    copy->setVisiblePageOrigin(_visiblePageRect.topLeft());
    return copy;
}
