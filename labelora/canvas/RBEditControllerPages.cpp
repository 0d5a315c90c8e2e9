// Pages and matching pages of the design editor: adding, removing,
// disconnecting and reconnecting pages with their canvases, and repeating on
// the matching pages what is inserted, deleted or moved on one of them.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/RBTextView.h"
#include "labelora/inspector/RBPageView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/Beep.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"

#include <algorithm>

namespace {

RBTextArea* flowBoxIn(const RBGraphicRef& graphic)
{
    auto* box = dynamic_cast<RBTextArea*>(graphic.get());
    return box && box->isInTextFlow() ? box : nullptr;
}

// Callers take this snapshot before inserting or removing a page, work out the new list from it,
// and write it back with setParents once the page count has changed.
QList<qint64> parentsOf(const RBDocument& doc)
{
    QList<qint64> parents;
    for (qint64 page = 0; page < doc.numPages(); ++page)
        parents.append(doc.parentPageNumForPage(page));
    return parents;
}

// Entry i becomes the parent of page i, so the list must fit the page count at the time of the
// call.
void setParents(RBDocument& doc, const QList<qint64>& parents)
{
    for (qint64 page = 0; page < parents.size(); ++page)
        doc.setParentPageNum(parents[page], page);
}

// Whether every flow container of the page is empty of text.
bool flowBoxesOfPageTookNoText(const RBDocument& doc, qint64 page)
{
    const std::shared_ptr<platform::LayoutManager> layout = doc.multitextLayoutManager();
    const RBPage* layers = doc.graphicsOnPage(page);
    if (!layout || !layers)
        return false;
    // Stays false when no flow box of the page has a container, so a page without flow boxes is
    // not reported as one that took no text.
    bool any = false;
    for (const RBLayer& layer : *layers)
        for (const RBGraphicRef& graphic : layer) {
            const RBTextArea* box = flowBoxIn(graphic);
            if (!box || box->multitextContainerIndex() >= qint64(layout->textContainers().size()))
                continue;
            any = true;
            const auto& container = layout->textContainers()[size_t(box->multitextContainerIndex())];
            if (layout->glyphRangeForTextContainer(container.get()).length > 0)
                return false;
        }
    return any;
}

} // namespace

// ---- Commands ----

void RBEditController::addPage()
{
    const RBDocument* doc = document();
    if (!doc)
        return;
    // The count before the insertion is the index of the new page. With three pages, page 3 starts
    // as a copy of page 2 with the same parent; the disconnect then makes it its own parent.
    const qint64 n = doc->numPages();
    multitextInsertPageAtIndex(n, false);
    doDisconnectPageRange({ n, 1 });
}

// Undoable as "Remove Page": the page comes back with its layers, the
// parents of all pages and its flow boxes.
void RBEditController::removePage()
{
    RBDocument* doc = document();
    const qint64 page = selectedPageNum();
    if (!doc || page <= 0 || page >= doc->numPages())
        return;
    // Taken before the removal, while the parents still follow the old page numbers. The layers
    // hold references, which keep the graphics alive for the undo, and the removal renumbers the
    // flow boxes of later pages but not these.
    RemovedPage removed { page, *doc->graphicsOnPage(page), parentsOf(*doc) };
    multitextRemovePageAtIndex(page);
    doc->undoManager()->registerUndo(this, [this, removed] { restorePage(removed); });
    nameUndoAction(QStringLiteral("Remove Page"));
}

void RBEditController::restorePage(const RemovedPage& removed)
{
    RBDocument* doc = document();
    if (!doc || removed.index <= 0 || removed.index > doc->numPages())
        return;
    QList<RBTextArea*> boxes;
    for (const RBLayer& layer : removed.layers)
        for (const RBGraphicRef& graphic : layer)
            if (RBTextArea* box = flowBoxIn(graphic))
                boxes.append(box);
    // The first box gives the place of the gap, and in ascending order each container can go
    // straight to its index because those before it are already listed.
    std::sort(boxes.begin(), boxes.end(),
        [](const RBTextArea* a, const RBTextArea* b) { return a->multitextContainerIndex() < b->multitextContainerIndex(); });
    const qint64 k = boxes.size();
    // The page's own boxes are not in the document yet and so are not shifted. For removed boxes 2
    // and 3, a box now at 2 becomes 4.
    if (k > 0)
        adjustMultitextIndexesGreaterThan(boxes.first()->multitextContainerIndex() - 1, k);
    RBGraphicView* view = insertCanvasForPage(removed.index);
    doc->insertPageWithGraphics(removed.layers, removed.index);
    // The saved list counts the restored page too, so it fits once the page is back.
    setParents(*doc, removed.parents);
    for (RBTextArea* box : boxes) {
        // The index stays the same; the call makes the box append a new container. With containers
        // A, B, E and boxes 2 and 3, the list becomes A, B, 2, E and then A, B, 2, 3, E.
        box->setMultitextContainerIndex(box->multitextContainerIndex(), true);
        placeLastContainerAtIndex(box->multitextContainerIndex());
    }
    layOutCanvases();
    doc->undoManager()->registerUndo(this, [this, index = removed.index, view] {
        // removePage works on the selected page, so the restored one must be selected. The
        // captured canvas is compared by address and not dereferenced, as it may have been deleted
        // since.
        if (_selectedGraphicView == view || selectedPageNum() != index)
            selectCanvasWithoutUndo(index);
        removePage();
    });
}

// ---- Range queries ----

RBEditController::PageRange RBEditController::pageRangeForDisconnectIsValid(bool* valid) const
{
    return selectedPageRange(false, valid);
}

RBEditController::PageRange RBEditController::pageRangeForReconnectIsValid(bool* valid) const
{
    return selectedPageRange(true, valid);
}

// The selected page up to the first later page of another parent; for a
// reconnect from the run's first page. A disconnect needs a page before of
// the same parent, a reconnect one of another parent.
RBEditController::PageRange RBEditController::selectedPageRange(bool wholeRun, bool* valid) const
{
    const RBDocument* doc = document();
    if (valid)
        *valid = false;
    if (!doc || !_selectedGraphicView)
        return {};
    const qint64 p = selectedPageNum();
    const qint64 r = doc->parentPageNumForPage(p);
    qint64 start = p;
    while (wholeRun && start > 0 && doc->parentPageNumForPage(start - 1) == r)
        --start;
    qint64 end = p + 1;
    while (end < doc->numPages() && doc->parentPageNumForPage(end) == r)
        ++end;
    // The test looks at the page before the selected one, not before start. With parents 0, 0, 0,
    // 3, 3, page 3 gives pages 3 and 4 as a valid reconnect range, page 4 gives the same range as
    // invalid, and page 1 gives a valid disconnect range of pages 1 and 2.
    if (valid)
        *valid = p > 0 && (doc->parentPageNumForPage(p - 1) == r) != wholeRun;
    return { start, end - start };
}

void RBEditController::disconnectOnePage()
{
    doDisconnectPageRange({ selectedPageNum(), 1 });
    nameUndoAction(QStringLiteral("Disconnect Page"));
}

void RBEditController::reconnectOnePage()
{
    doReconnectPageRange({ selectedPageNum(), 1 });
    nameUndoAction(QStringLiteral("Reconnect Page"));
}

void RBEditController::disconnectPageRange()
{
    bool valid = false;
    const PageRange range = pageRangeForDisconnectIsValid(&valid);
    if (valid)
        doDisconnectPageRange(range);
}

void RBEditController::reconnectPageRange()
{
    bool valid = false;
    const PageRange range = pageRangeForReconnectIsValid(&valid);
    if (valid)
        doReconnectPageRange(range);
}

// ---- Disconnect and reconnect ----

void RBEditController::doDisconnectPageRange(PageRange range)
{
    // Pages of a group refer to the same plain graphics, so copying them is what ends the sharing
    // with the old group. Within the range the copies are shared again, with the first page as
    // parent. Flow boxes are not copied, because each page has its own with its own container.
    RBDocument* doc = document();
    if (!doc || range.first < 0 || range.count <= 0 || range.first + range.count > doc->numPages())
        return;
    // 1.
    setTextMode(false);
    // 2.
    const qint64 f = range.first;
    RBPage copies = *doc->graphicsOnPage(f);
    for (RBLayer& layer : copies)
        for (RBGraphicRef& graphic : layer)
            if (!flowBoxIn(graphic))
                graphic = copyOfGraphicForDocument(*graphic);
    doc->setGraphics(copies, f);
    doc->setParentPageNum(f, f);
    // 3.
    for (qint64 i = f + 1; i < f + range.count; ++i) {
        RBPage layers = copies;
        const RBPage& own = *doc->graphicsOnPage(i);
        // The copied layers still hold the flow boxes of page f. A later page puts its own boxes
        // back at the same layer and place, or two pages would refer to one container.
        for (qsizetype l = 0; l < layers.size(); ++l)
            for (qsizetype g = 0; g < layers[l].size(); ++g)
                if (flowBoxIn(layers[l][g]) && l < own.size() && g < own[l].size())
                    layers[l][g] = own[l][g];
        doc->setGraphics(layers, i);
        doc->setParentPageNum(f, i);
    }
    // 4.
    doc->undoManager()->registerUndo(this, [this, range] { doReconnectPageRange(range); });
}

// Each page is removed and inserted again as a copy of the page before it, with that page's parent
// and shared graphics. Going upward, page i copies a page that is already reconnected, so the
// whole range joins the group of the page before it. Page 0 has none and is refused.
void RBEditController::doReconnectPageRange(PageRange range)
{
    RBDocument* doc = document();
    if (!doc || range.first <= 0 || range.count <= 0 || range.first + range.count > doc->numPages())
        return;
    setTextMode(false);
    for (qint64 i = range.first; i < range.first + range.count; ++i) {
        multitextRemovePageAtIndex(i);
        multitextInsertPageAtIndex(i, false);
    }
    doc->undoManager()->registerUndo(this, [this, range] { doDisconnectPageRange(range); });
}

// ---- Inserting and removing pages ----

void RBEditController::multitextInsertPageAtIndex(qint64 index, bool searchForMultitextObj)
{
    RBDocument* doc = document();
    if (!doc)
        return;
    // 1.
    const qint64 n = doc->numPages();
    // x ends up between 1 and n: index 0 beeps and appends, and other values out of range append
    // without a beep.
    qint64 x = index;
    if (x == 0) {
        platform::beep();
        x = n;
    }
    if (x < 0 || x > n)
        x = n;
    // A page added for overflowing text that took none of it would only be followed by more.
    if (searchForMultitextObj && n > 1 && flowBoxesOfPageTookNoText(*doc, n - 1))
        return;
    // 3.
    qint64 source = x - 1;
    // Page 0 is the fallback. The pages between the source and x hold no flow boxes, so the copies
    // can follow the source's boxes directly and the indexes stay in page order.
    if (searchForMultitextObj) {
        source = 0;
        for (qint64 i = x - 1; i >= 1; --i)
            if (doc->numMultitextContainersOnPage(i) > 0) {
                source = i;
                break;
            }
    }
    // 4.
    RBPage layers = *doc->graphicsOnPage(source);
    QList<RBTextArea*> copies;
    bool editing = false;
    for (RBLayer& layer : layers)
        for (RBGraphicRef& graphic : layer) {
            const RBTextArea* box = flowBoxIn(graphic);
            if (!box)
                continue;
            if (copies.isEmpty())
                editing = hasFlowTextView(*box);
            const RBGraphicRef copy = copyOfGraphicForDocument(*graphic);
            auto* copyBox = static_cast<RBTextArea*>(copy.get());
            // The source's index is kept for now, without a container, as the key by which step 9
            // finds the copy.
            copyBox->setMultitextContainerIndex(box->multitextContainerIndex(), false);
            copies.append(copyBox);
            graphic = copy;
        }
    const qint64 k = copies.size();
    // m is the lowest index on the source page. Indexes are dense, so the source holds m to m + k
    // - 1 and the copies are to get m + k to m + 2k - 1: for boxes 1 and 2 that is 3 and 4.
    qint64 m = 0;
    if (k > 0)
        m = (*std::min_element(copies.begin(), copies.end(), [](const RBTextArea* a, const RBTextArea* b) {
            return a->multitextContainerIndex() < b->multitextContainerIndex();
        }))->multitextContainerIndex();
    // 5. to 8.
    const QList<qint64> parents = parentsOf(*doc);
    if (k > 0) {
        // Later boxes make room before the new page is in the document, so the copies are not
        // shifted with them. In the example, boxes 3 and 4 become 5 and 6. Until step 9 is done,
        // these indexes run ahead of the layout's list.
        for (qint64 i = x; i < n; ++i)
            for (const RBLayer& layer : *doc->graphicsOnPage(i))
                for (const RBGraphicRef& graphic : layer)
                    if (RBTextArea* box = flowBoxIn(graphic))
                        box->setMultitextContainerIndex(box->multitextContainerIndex() + k, false);
    }
    RBGraphicView* view = insertCanvasForPage(x);
    doc->insertPageWithGraphics(layers, x);
    QList<qint64> shifted;
    // Parents at x or beyond move with their pages. With parents 0, 0, 2 and x = 2 this gives 0,
    // 0, 3, and with the new page 0, 0, 0, 3.
    for (qint64 i = 0; i < parents.size(); ++i)
        shifted.append(parents[i] >= x ? parents[i] + 1 : parents[i]);
    // The parent comes from the page before x even when the graphics come from further back; step
    // 11 then disconnects such a page.
    shifted.insert(x, parents.value(x - 1, 0));
    setParents(*doc, shifted);
    layOutCanvases();
    // 9.
    for (qint64 i = m; i < m + k; ++i)
        for (RBTextArea* box : copies)
            if (box->multitextContainerIndex() == i) {
                // Ascending i lets each new container go straight behind its predecessor. A copy
                // that has its new index is at m + k or above and cannot match a later i.
                box->setMultitextContainerIndex(i + k, true, editing, view);
                placeLastContainerAtIndex(i + k);
            }
    // 10.
    updateView();
    // 11.
    if (searchForMultitextObj && source < x - 1)
        doDisconnectPageRange({ x, 1 });
}

void RBEditController::multitextRemovePageAtIndex(qint64 index)
{
    RBDocument* doc = document();
    if (!doc)
        return;
    // An index of -1 means the last page. Page 0 is refused, so there is a canvas at x - 1 to take
    // over the selection.
    const qint64 x = index == -1 ? doc->numPages() - 1 : index;
    if (x <= 0 || x >= doc->numPages() || x >= _graphicViews.size())
        return;
    RBGraphicView* view = _graphicViews[x];
    // 1.
    qint64 m = 32000;
    // Stays -1 on a page without flow boxes; the container loop then does nothing and later
    // indexes are left alone.
    qint64 big = -1;
    for (const RBLayer& layer : *doc->graphicsOnPage(x))
        for (const RBGraphicRef& graphic : layer) {
            const RBTextArea* box = flowBoxIn(graphic);
            if (!box)
                continue;
            // The text view is found through the container at the box's index, so it has to go
            // before step 3 takes the containers out. That step runs from the highest index down,
            // so a removal does not move those still to go.
            freeFlowTextView(*box);
            m = std::min(m, box->multitextContainerIndex());
            big = std::max(big, box->multitextContainerIndex());
        }
    // 2.
    view->setEditingGraphic(nullptr, nullptr);
    // 3.
    if (const std::shared_ptr<platform::LayoutManager> layout = doc->multitextLayoutManager())
        for (qint64 i = std::min<qint64>(big, qint64(layout->textContainers().size()) - 1); i >= m && i >= 0; --i)
            layout->removeTextContainerAtIndex(int(i));
    // 4.
    for (qint64 i = x + 1; i < _graphicViews.size(); ++i) {
        // The page held the dense run from m to big, so big - m + 1 places close up. With boxes 2
        // and 3 removed, box 4 becomes 2.
        if (big >= 0)
            for (const RBLayer& layer : *doc->graphicsOnPage(i))
                for (const RBGraphicRef& graphic : layer)
                    if (RBTextArea* box = flowBoxIn(graphic))
                        box->setMultitextContainerIndex(box->multitextContainerIndex() - (big - m + 1), false);
        _graphicViews[i]->setMultitextPageNum(i - 1);
    }
    // 5.
    if (_selectedGraphicView == view)
        _selectedGraphicView = _graphicViews[x - 1];
    // 6. The parents follow the pages; a removed head hands its group to its next page.
    const QList<qint64> parents = parentsOf(*doc);
    QList<qint64> remaining;
    // The number, after the removal, of the first remaining page whose parent was x. With x = 1,
    // parents 0, 1, 1, 1 become 0, 1, 1 through this new head, and 0, 0, 2, 2 become 0, 1, 1
    // through the shift of parents above x.
    qint64 newHead = -1;
    for (qint64 i = 0; i < parents.size(); ++i) {
        if (i == x)
            continue;
        const qint64 at = remaining.size();
        qint64 parent = parents[i];
        if (parent == x) {
            if (newHead < 0)
                newHead = at;
            parent = newHead;
        } else if (parent > x) {
            parent -= 1;
        }
        remaining.append(parent);
    }
    doc->removePageAtIndex(x);
    setParents(*doc, remaining);
    doc->resetTextContainers();
    // Step 5 has moved the selection off this canvas, and it leaves the list here, so neither
    // refers to it once it is deleted.
    _graphicViews.removeAt(x);
    delete view;
    // 7.
    layOutCanvases();
    updateView();
}

RBGraphicView* RBEditController::insertCanvasForPage(qint64 page)
{
    const RBGraphicView* before = _graphicViews.value(page - 1);
    RBGraphicView* view = makeGraphicView(before ? QRectF(before->geometry()) : QRectF(), page);
    if (before) {
        view->setSnapsToGrid(before->snapsToGrid());
        view->setShowsGrid(before->showsGrid());
        view->setGridColor(before->gridColor());
        view->setWindowController(before->windowController());
    }
    // Done before the insertion, while the position in the list is still the old page number.
    for (qint64 i = page; i < _graphicViews.size(); ++i)
        _graphicViews[i]->setMultitextPageNum(i + 1);
    _graphicViews.insert(page, view);
    return view;
}

// The zoom is read and set again unchanged, so that a canvas just inserted gets it for its
// graphics too.
void RBEditController::layOutCanvases()
{
    const double zoom = zoomFactor();
    for (RBGraphicView* view : std::as_const(_graphicViews))
        setZoomOfGraphics(view, zoom);
    setZoomFactor(zoom);
}

void RBEditController::selectCanvasWithoutUndo(qint64 page)
{
    if (page >= 0 && page < _graphicViews.size())
        _selectedGraphicView = _graphicViews[page];
}

bool RBEditController::hasFlowTextView(const RBTextArea& box) const
{
    const RBDocument* doc = document();
    const std::shared_ptr<platform::LayoutManager> layout = doc ? doc->multitextLayoutManager() : nullptr;
    const qint64 index = box.multitextContainerIndex();
    return layout && index >= 0 && index < qint64(layout->textContainers().size())
        && layout->textContainers()[size_t(index)]->textView() != nullptr;
}

// Has to run while the box's index still matches the layout's list, as that index leads to the
// container and on to its editor. The list, the delegate, the superview and the container let go
// of the editor before the host frees it.
void RBEditController::freeFlowTextView(const RBTextArea& box)
{
    const RBDocument* doc = document();
    const std::shared_ptr<platform::LayoutManager> layout = doc ? doc->multitextLayoutManager() : nullptr;
    RBTextArea::EditingHost* host = RBTextArea::editingHost();
    const qint64 index = box.multitextContainerIndex();
    if (!layout || !host || index < 0 || index >= qint64(layout->textContainers().size()))
        return;
    platform::TextContainer* container = layout->textContainers()[size_t(index)].get();
    auto* editor = dynamic_cast<RBTextView*>(host->textEditorForContainer(container));
    if (!editor)
        return;
    _flowTextViews.removeAll(editor);
    editor->setDelegate(nullptr);
    editor->removeFromSuperview();
    container->setTextView(nullptr);
    host->freeTextEditor(editor);
}

// ---- Matching pages ----

void RBEditController::updateGraphicsOnMatchingPages(const platform::Notification& notification)
{
    RBDocument* doc = document();
    auto* graphic = static_cast<RBGraphic*>(const_cast<void*>(notification.object));
    const bool own = graphic && doc && graphic->document() == static_cast<RBGraphicOwner*>(doc);
    if (own && _graphicViews.size() > 1) {
        // 2.
        _needsUpdate = true;
        const qint64 p = selectedPageNum();
        const qint64 r = doc->parentPageNumForPage(p);
        const qint64 layer = doc->selectedLayerIndex();
        const RBGraphicRef ref = graphic->shared_from_this();
        const qint64 k = indexOfGraphic(ref, layer, p);
        // A graphic outside the selected layer of the selected page ends the method here, before
        // the HUD update.
        if (k < 0)
            return;
        // 3.
        const bool bounds = notification.name == RBMultitextBoundsChangeNotification;
        const QRectF noted = graphic->bounds();
        invalidateGraphic(ref, p);
        // 4.
        qint64 d = -1;
        const qint64 count = doc->graphicsOnPage(p)->at(layer).size();
        for (qint64 i = 0; i < doc->numPages(); ++i) {
            if (i == p || doc->parentPageNumForPage(i) != r)
                continue;
            const RBPage* page = doc->graphicsOnPage(i);
            if (layer >= page->size())
                continue;
            const RBLayer& graphics = page->at(layer);
            // The first matching page that has this layer settles the offset for the rest. If it
            // has fewer graphics there, counterparts are looked up one place lower: with 5 here
            // and 4 there, k = 3 leads to place 2, and k = 0 has no counterpart.
            if (d < 0) {
                d = graphics.size() < count ? 1 : 0;
                if (d == 1 && k == 0)
                    break;
            }
            if (k - d < 0 || k - d >= graphics.size())
                continue;
            invalidateGraphic(graphics[k - d], i);
            // A shared graphic already has these bounds; for a flow box, which is a separate
            // object on each page, this is what carries the change over.
            if (bounds)
                graphics[k - d]->setBoundsNoOtherChanges(noted);
        }
        // 5.
        if (bounds)
            if (const auto* box = dynamic_cast<const RBTextArea*>(graphic))
                redrawMultitextObjectsGreaterThanIndex(box->multitextContainerIndex());
    }
    // 6.
    if (own)
        updateHUD(platform::Notification { RBGraphicView::RBDraggingGraphicNotification, graphic, {} });
    invalidateSelectedCursorRects();
}

void RBEditController::insertGraphicOnMatchingPages(const platform::Notification& notification)
{
    // The graphic must already be on the selected page, because its place there is used for the
    // others. They get the same reference, not a copy, so later changes to it reach the whole
    // group.
    RBDocument* doc = document();
    auto* graphic = static_cast<RBGraphic*>(const_cast<void*>(notification.object));
    if (!graphic || !doc || graphic->document() != static_cast<RBGraphicOwner*>(doc))
        return;
    if (graphic->isTextBox())
        for (RBGraphicView* view : std::as_const(_graphicViews))
            view->deselectAll();
    if (_graphicViews.size() < 2)
        return;
    _needsUpdate = true;
    const qint64 p = selectedPageNum();
    const qint64 layer = doc->selectedLayerIndex();
    const RBGraphicRef ref = graphic->shared_from_this();
    const qint64 k = indexOfGraphic(ref, layer, p);
    if (k < 0)
        return;
    const qint64 r = doc->parentPageNumForPage(p);
    for (qint64 i = 0; i < doc->numPages(); ++i)
        if (i != p && doc->parentPageNumForPage(i) == r)
            doc->insertGraphic(ref, k, layer, i);
}

void RBEditController::deleteGraphicOnMatchingPages(const platform::Notification& notification)
{
    RBDocument* doc = document();
    auto* graphic = static_cast<RBGraphic*>(const_cast<void*>(notification.object));
    if (!graphic || !doc || graphic->document() != static_cast<RBGraphicOwner*>(doc))
        return;
    RBGraphicRef ref = graphic->shared_from_this();
    const bool inFlow = flowBoxIn(ref) != nullptr;
    if (_graphicViews.size() < 2 && !inFlow)
        return;
    _needsUpdate = true;
    const qint64 p = selectedPageNum();
    const qint64 r = doc->parentPageNumForPage(p);
    const qint64 layer = doc->selectedLayerIndex();
    if (inFlow) {
        // The flow boxes of the group have been swapped for one shared plain copy, which is what
        // now lies on the pages. It is taken off page p here and off the matching pages in the
        // loop below.
        ref = removeFromTextFlow(ref);
        if (!ref)
            return;
        doc->removeGraphic(ref, layer, p);
    }
    for (qint64 i = 0; i < doc->numPages(); ++i)
        if (i != p && doc->parentPageNumForPage(i) == r)
            doc->removeGraphic(ref, layer, i);
}
