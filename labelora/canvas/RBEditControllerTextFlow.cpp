// The linked text flow of the design editor: boxes joining and leaving the
// flow with their copies on the matching pages, dense container indexes in
// page order, and the editing of the flow with one text view per box.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/RBTextView.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QSet>

namespace {

RBTextArea* flowBoxOf(const RBGraphicRef& graphic)
{
    auto* box = dynamic_cast<RBTextArea*>(graphic.get());
    return box && box->isInTextFlow() ? box : nullptr;
}

// The graphics of the layer of the page; null when there is no such place.
const RBLayer* layerOfPage(const RBDocument& doc, qint64 layer, qint64 page)
{
    const RBPage* layers = doc.graphicsOnPage(page);
    return layers && layer >= 0 && layer < layers->size() ? &(*layers)[layer] : nullptr;
}

qint64 containerCount(const RBDocument& doc)
{
    const std::shared_ptr<platform::LayoutManager> layout = doc.multitextLayoutManager();
    return layout ? qint64(layout->textContainers().size()) : 0;
}

} // namespace

// Compares references, not contents: a copy of the graphic is not found. A missing document, page
// or layer gives -1 as well.
qint64 RBEditController::indexOfGraphic(const RBGraphicRef& graphic, qint64 layer, qint64 page) const
{
    const RBDocument* doc = document();
    const RBLayer* graphics = doc ? layerOfPage(*doc, layer, page) : nullptr;
    return graphics ? graphics->indexOf(graphic) : -1;
}

// The document has to be set because the handlers for matching pages ignore a graphic whose
// document is not this one.
RBGraphicRef RBEditController::copyOfGraphicForDocument(const RBGraphic& original) const
{
    const RBGraphicRef copy = original.copy();
    copy->setDocument(document());
    copy->setZoomFactor(zoomFactor());
    return copy;
}

void RBEditController::nameUndoAction(const QString& name)
{
    if (RBDocument* doc = document())
        doc->undoManager()->setActionName(platform::localizedString(name, QStringLiteral("UndoStrings")));
}

void RBEditController::toggleTextFlow()
{
    const QList<RBGraphicRef> selection = selectedGraphics(false);
    if (selection.isEmpty())
        return;
    if (flowBoxOf(selection.first()))
        removeFromTextFlow(selection.first());
    else
        insertInTextFlow(selection.first());
}

// Gives -1 unless exactly one text area is selected, 1 if it is in the flow and 0 if it is not.
qint64 RBEditController::multitextTypeOfSelectedObject() const
{
    const QList<RBGraphicRef> selection = selectedGraphics(false);
    if (selection.size() != 1 || !dynamic_cast<RBTextArea*>(selection.first().get()))
        return -1;
    return flowBoxOf(selection.first()) ? 1 : 0;
}

// The copies take their places in the flow after the last flow box of their
// own page; each new container goes in at its index in the layout's list.
void RBEditController::insertInTextFlow(const RBGraphicRef& box)
{
    RBDocument* doc = document();
    auto* text = dynamic_cast<RBTextArea*>(box.get());
    if (!doc || !text || !_selectedGraphicView)
        return;
    // 1.
    setTextMode(false);
    const qint64 pageNum = selectedPageNum();
    const qint64 parent = doc->parentPageNumForPage(pageNum);
    const qint64 layer = doc->selectedLayerIndex();
    const qint64 k = indexOfGraphic(box, layer, pageNum);
    if (k < 0)
        return;
    // Remembered before the storage is created, since it decides the name of the undo action at
    // the end.
    const bool hadStorage = doc->multitextStorage() != nullptr;
    // 2.
    if (!hadStorage) {
        doc->createMultitextStorage();
        // A new flow starts with the text of the selected box. When the flow exists already,
        // nothing is appended to its storage here.
        if (const std::shared_ptr<platform::TextStorage> own = text->contents())
            doc->multitextStorage()->appendAttributedString(platform::AttributedString(*own));
    }
    // 3.
    RBGraphicRef lastCopy;
    qint64 s = 0;
    for (qint64 i = 0; i < doc->numPages(); ++i) {
        // Counted before pages are skipped, so s is the index after the last flow box up to and
        // including page i. With 1, 0 and 2 flow boxes on three matching pages, the copies get
        // indexes 1, 2 and 5: each copy adds one to s, and the boxes of the third page move from 1
        // and 2 to 3 and 4.
        s += doc->numMultitextContainersOnPage(i);
        const RBLayer* graphics = layerOfPage(*doc, layer, i);
        if (doc->parentPageNumForPage(i) != parent || !graphics || k >= graphics->size())
            continue;
        const RBGraphicRef original = graphics->at(k);
        if (!dynamic_cast<RBTextArea*>(original.get()))
            continue;
        // Matching pages share one object, but a flow box has one container and one index, so each
        // page needs a copy of its own.
        const RBGraphicRef copy = copyOfGraphicForDocument(*original);
        doc->removeGraphicAtIndex(k, layer, i);
        doc->insertGraphic(copy, k, layer, i);
        // Passing s - 1 moves the box at s as well, which frees that index before the copy takes
        // it.
        adjustMultitextIndexesGreaterThan(s - 1, 1);
        static_cast<RBTextArea&>(*copy).setMultitextContainerIndex(s, true);
        placeLastContainerAtIndex(s);
        s += 1;
        lastCopy = copy;
    }
    // 4.
    nameUndoAction(hadStorage ? QStringLiteral("Insert In Text Flow") : QStringLiteral("Create Text Flow"));
    // One copy is enough for the undo: removeFromTextFlow finds its page and place and treats the
    // matching pages along with it.
    if (lastCopy)
        doc->undoManager()->registerUndo(this, [this, lastCopy] { removeFromTextFlow(lastCopy); });
}

// A text area appends its new container; the flow needs it at its index.
void RBEditController::placeLastContainerAtIndex(qint64 index)
{
    const RBDocument* doc = document();
    const std::shared_ptr<platform::LayoutManager> layout = doc ? doc->multitextLayoutManager() : nullptr;
    if (!layout || layout->textContainers().empty())
        return;
    const int last = int(layout->textContainers().size()) - 1;
    // Nothing to move when the new container belongs at the end anyway. Otherwise A, B, C, N with
    // index 1 becomes A, N, B, C.
    if (index < 0 || index >= last)
        return;
    // Held here so that the container stays alive while it is out of the layout's list.
    const std::shared_ptr<platform::TextContainer> container = layout->textContainers().back();
    layout->removeTextContainerAtIndex(last);
    layout->insertTextContainer(container, int(index));
}

// Returns the plain copy that replaces the box on its page and the matching pages, or null when
// the graphic is no text area or is not found in the selected layer.
RBGraphicRef RBEditController::removeFromTextFlow(const RBGraphicRef& box)
{
    RBDocument* doc = document();
    if (!doc || !dynamic_cast<RBTextArea*>(box.get()))
        return nullptr;
    // 1.
    const qint64 layer = doc->selectedLayerIndex();
    qint64 pageNum = selectedPageNum();
    qint64 k = indexOfGraphic(box, layer, pageNum);
    // An undo may hand in a copy that lies on another page than the selected one, so the other
    // pages are searched too. The loop ends with k and pageNum from the same page.
    for (qint64 i = 0; k < 0 && i < doc->numPages(); ++i) {
        k = indexOfGraphic(box, layer, i);
        pageNum = i;
    }
    if (k < 0)
        return nullptr;
    const qint64 parent = doc->parentPageNumForPage(pageNum);
    // 2.
    const RBGraphicRef plain = copyOfGraphicForDocument(*box);
    // 3.
    for (qint64 i = doc->numPages() - 1; i >= 0; --i) {
        const RBLayer* graphics = layerOfPage(*doc, layer, i);
        if (doc->parentPageNumForPage(i) != parent || !graphics || k >= graphics->size())
            continue;
        const RBTextArea* flowBox = flowBoxOf(graphics->at(k));
        // Read before the box leaves the page. Boxes above o then move down by one and the
        // container at o is removed, which keeps indexes and layout list in step: with boxes 0, 1
        // and 2 and o = 1, box 2 becomes 1.
        const qint64 o = flowBox ? flowBox->multitextContainerIndex() : -1;
        doc->removeGraphicAtIndex(k, layer, i);
        doc->insertGraphic(plain, k, layer, i);
        if (o < 0)
            continue;
        adjustMultitextIndexesGreaterThan(o, -1);
        if (const std::shared_ptr<platform::LayoutManager> layout = doc->multitextLayoutManager();
            layout && o < qint64(layout->textContainers().size()))
            layout->removeTextContainerAtIndex(int(o));
    }
    // 4.
    if (doc->multitextStorage() && containerCount(*doc) == 0)
        doc->deleteMultitextStorage();
    // 5.
    nameUndoAction(QStringLiteral("Remove From Text Flow"));
    // insertInTextFlow looks the graphic up by reference, so the undo has to hold the very object
    // that was put on the pages.
    doc->undoManager()->registerUndo(this, [this, plain] { insertInTextFlow(plain); });
    return plain;
}

qint64 RBEditController::numMultitextObjectsOnPage(qint64 page) const
{
    const RBDocument* doc = document();
    return doc ? doc->numMultitextContainersOnPage(page) : 0;
}

// Each flow box once, even if a page list held it twice.
void RBEditController::adjustMultitextIndexesGreaterThan(qint64 index, qint64 amount)
{
    // Changes the numbers on the boxes and leaves the layout's containers alone; the caller has to
    // insert or remove containers to match. The box at the given index itself is not moved.
    const RBDocument* doc = document();
    if (!doc)
        return;
    QSet<const RBGraphic*> done;
    for (const RBPage& page : doc->graphicsArray())
        for (const RBLayer& layer : page)
            for (const RBGraphicRef& graphic : layer) {
                RBTextArea* box = flowBoxOf(graphic);
                if (!box || box->multitextContainerIndex() <= index || done.contains(box))
                    continue;
                done.insert(box);
                box->setMultitextContainerIndex(box->multitextContainerIndex() + amount, false);
            }
}

void RBEditController::redrawMultitextObjectsGreaterThanIndex(qint64 index)
{
    const RBDocument* doc = document();
    if (!doc)
        return;
    for (qint64 page = 0; page < doc->numPages(); ++page)
        for (const RBLayer& layer : *doc->graphicsOnPage(page))
            for (const RBGraphicRef& graphic : layer) {
                const auto* box = dynamic_cast<const RBTextArea*>(graphic.get());
                if (box && box->multitextContainerIndex() > index)
                    invalidateGraphic(graphic, page);
            }
}

void RBEditController::startEditingMultitextObject(const platform::Notification* notification)
{
    const RBDocument* doc = document();
    if (!doc || (notification && !isSameDocument(*notification)))
        return;
    const qint64 layer = doc->selectedLayerIndex();
    const qint64 containers = containerCount(*doc);
    // Indexes rise in page order, so the search for the next container resumes on the canvas where
    // the last one was found. With boxes 0 and 1 on page 0 and box 2 on page 1, the search for 2
    // starts at canvas 0 and goes on to 1. A container without a box in the selected layer gets no
    // text view and leaves start unchanged.
    qint64 start = 0;
    for (qint64 i = 0; i < containers; ++i) {
        for (qint64 v = start; v < _graphicViews.size(); ++v) {
            RBGraphicView* view = _graphicViews[v];
            const RBLayer* graphics = layerOfPage(*doc, layer, view->multitextPageNum());
            bool found = false;
            for (const RBGraphicRef& graphic : graphics ? *graphics : RBLayer {}) {
                auto* box = dynamic_cast<RBTextArea*>(graphic.get());
                if (!box || box->multitextContainerIndex() != i)
                    continue;
                found = true;
                RBTextView* textView = createTextViewForTextGraphic(*box, view);
                if (!textView)
                    continue;
                _flowTextViews.append(textView);
                for (HUDWindowController* inspector : RBAllInspectors())
                    inspector->addTextView(textView);
            }
            if (found) {
                start = v;
                break;
            }
        }
    }
    // The callback checks the sender against the flow's own text views, so selection changes
    // elsewhere do not touch the text controls. An entry is null once its view is gone.
    _flowTextObserver.observe(platform::TextViewDidChangeSelectionNotification, nullptr,
        [this](const platform::Notification& n) {
            for (const QPointer<RBTextView>& view : _flowTextViews)
                if (view && static_cast<const platform::TextView*>(view.data()) == n.object)
                    updateTextControlsForSelection();
        });
    redrawMultitextObjectsGreaterThanIndex(-1);
}

// Returns null when there is no editing host or no container at the box's index; the caller then
// leaves the box without a text view.
RBTextView* RBEditController::createTextViewForTextGraphic(RBTextArea& box, RBGraphicView* view)
{
    const RBDocument* doc = document();
    RBTextArea::EditingHost* host = RBTextArea::editingHost();
    const std::shared_ptr<platform::LayoutManager> layout = doc ? doc->multitextLayoutManager() : nullptr;
    const qint64 index = box.multitextContainerIndex();
    if (!host || !layout || index < 0 || index >= qint64(layout->textContainers().size()))
        return nullptr;
    auto* editor = dynamic_cast<RBTextView*>(
        host->makeTextEditor(QRectF(0, 0, 100, 100), layout->textContainers()[size_t(index)]));
    if (!editor)
        return nullptr;
    // Without an inset the view adds no margin of its own around the text of the container.
    editor->setTextContainerInset(QSizeF(0, 0));
    editor->setDrawsBackground(false);
    editor->setAllowsUndo(true);
    editor->setImportsGraphics(true);
    box.setupEditor(editor, view);
    return editor;
}

void RBEditController::stopEditingMultitextObject(const platform::Notification* notification)
{
    if (notification && !isSameDocument(*notification))
        return;
    // The inspectors let go of the text views and the observer stops before the views are freed
    // below, so that neither works with a view that is being taken down.
    for (HUDWindowController* inspector : RBAllInspectors())
        inspector->clearTextViews();
    _flowTextObserver.stopObserving();
    RBTextArea::EditingHost* host = RBTextArea::editingHost();
    for (RBGraphicView* view : _graphicViews) {
        // The editors are taken from the canvases rather than from _flowTextViews, so a text view
        // directly on a canvas is freed even if it is not in that list.
        const QList<RBTextView*> editors = view->findChildren<RBTextView*>(QString(), Qt::FindDirectChildrenOnly);
        for (qsizetype i = editors.size() - 1; i >= 0; --i) {
            RBTextView* editor = editors[i];
            editor->setDelegate(nullptr);
            editor->removeFromSuperview();
            // The container outlives its editor, and hasFlowTextView reads this pointer to tell
            // whether the flow is being edited.
            if (platform::TextContainer* container = editor->textContainer())
                container->setTextView(nullptr);
            if (host)
                host->freeTextEditor(editor);
        }
        view->setEditingGraphic(nullptr, nullptr);
    }
    _flowTextViews.clear();
    redrawMultitextObjectsGreaterThanIndex(-1);
    // Skipped when the method is called directly, without a notification.
    if (notification)
        updateInspectorsFromSelectedView();
}
