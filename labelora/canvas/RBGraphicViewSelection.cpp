/*
 * Keeps the canvas's selection as a list in the order of selecting, and makes its changes undoable
 * and known to observers. selectGraphic and deselectGraphic settle pending regrouping and
 * cropping, widen the request to the whole group, and hand each member to selectGraphic2 or
 * deselectGraphic2. Those change the list between a will-change and a did-change notification and
 * register the opposite step for undo. Lookups in the document's selected layer supply stacking
 * order and group membership. Locking and unlocking build on the same calls.
 */
#include "labelora/canvas/RBGraphicView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>

// Without a document the index is -1, which selectedLayer rejects.
qint64 RBGraphicView::selectedLayerIndex() const
{
    RBDocument* doc = document();
    return doc ? doc->selectedLayerIndex() : -1;
}

// The pointer leads into the page's own storage, so it should not be kept across changes to the
// page.
const RBLayer* RBGraphicView::selectedLayer() const
{
    const RBPage* page = graphics();
    const qint64 index = selectedLayerIndex();
    if (!page || index < 0 || index >= page->size())
        return nullptr;
    return &(*page)[index];
}

qint64 RBGraphicView::indexInSelectedLayer(const RBGraphic* graphic) const
{
    const RBLayer* layer = selectedLayer();
    if (!layer)
        return -1;
    for (qint64 i = 0; i < layer->size(); ++i) {
        if ((*layer)[i].get() == graphic)
            return i;
    }
    return -1;
}

// Returns a new list, so callers can change the selection while looping over the result.
QList<RBGraphicRef> RBGraphicView::selectedGraphics(bool includeLocked) const
{
    QList<RBGraphicRef> result;
    for (const RBGraphicRef& graphic : _selectedGraphics) {
        if (includeLocked || !graphic->locked())
            result.append(graphic);
    }
    return result;
}

QList<RBGraphicRef> RBGraphicView::orderedSelectedGraphics() const
{
    QList<RBGraphicRef> result = selectedGraphics(false);
    // Sorts by position in the layer. Graphics outside it have index -1 and come first, in
    // selection order: indexes 4, -1, 2 become -1, 2, 4.
    std::stable_sort(result.begin(), result.end(), [this](const RBGraphicRef& a, const RBGraphicRef& b) {
        return indexInSelectedLayer(a.get()) < indexInSelectedLayer(b.get());
    });
    return result;
}

bool RBGraphicView::graphicIsSelected(const RBGraphic* graphic) const
{
    return std::any_of(_selectedGraphics.begin(), _selectedGraphics.end(),
        [graphic](const RBGraphicRef& g) { return g.get() == graphic; });
}

void RBGraphicView::postSelectionWillChange()
{
    platform::NotificationCenter::defaultCenter().postNotification(
        RBGraphicViewSelectionWillChangeNotification, this);
}

void RBGraphicView::postSelectionDidChange()
{
    platform::NotificationCenter::defaultCenter().postNotification(
        RBGraphicViewSelectionDidChangeNotification, this);
    updateRulers();
}

void RBGraphicView::registerSelectionUndo(const RBGraphicRef& graphic, bool reselect)
{
    RBDocument* doc = document();
    if (!doc)
        return;
    // The step goes through the public methods, which register their own opposite and so provide
    // redo. For a group, the first step brings back all members and the others find nothing to do.
    // The captured reference keeps the graphic alive.
    doc->undoManager()->registerUndo(this, [this, graphic, reselect] {
        if (reselect)
            selectGraphic(graphic);
        else
            deselectGraphic(graphic);
    });
}

void RBGraphicView::nameUndoAction(const QString& name)
{
    if (RBDocument* doc = document())
        doc->undoManager()->setActionName(platform::localizedString(name, QStringLiteral("UndoStrings")));
}

void RBGraphicView::nameChangeUndoAction(const QString& name)
{
    RBDocument* doc = document();
    // Names the action only while an undo group is open, so a change outside one sets no name.
    if (doc && doc->undoManager()->groupingLevel() > 0)
        nameUndoAction(name);
}

QList<RBGraphicRef> RBGraphicView::groupRunOfGraphic(const RBGraphicRef& graphic) const
{
    if (!graphic->isGrouped())
        return { graphic };
    // A grouped graphic outside the selected layer gives an empty run, so selecting or deselecting
    // it changes nothing.
    if (indexInSelectedLayer(graphic.get()) < 0)
        return {};
    const RBGraphicRef parent = groupParentOfGraphic(graphic, true);
    return parent ? groupMembersOfParent(parent) : QList<RBGraphicRef> { graphic };
}

void RBGraphicView::selectGraphic(const RBGraphicRef& graphic)
{
    // Comes before the test below, since regrouping can alter what is selected.
    regroupWaitingGraphics();
    if (!graphic || graphicIsSelected(graphic.get()))
        return;
    finishCropUnlessCropGraphic(graphic.get());
    for (const RBGraphicRef& member : groupRunOfGraphic(graphic))
        selectGraphic2(member);
}

void RBGraphicView::deselectGraphic(const RBGraphicRef& graphic)
{
    regroupWaitingGraphics();
    if (!graphic || !graphicIsSelected(graphic.get()))
        return;
    finishCropUnlessCropGraphic(graphic.get());
    for (const RBGraphicRef& member : groupRunOfGraphic(graphic))
        deselectGraphic2(member);
}

void RBGraphicView::selectGraphic2(const RBGraphicRef& graphic)
{
    // Checked again for each member, because part of a group may already be selected and must not
    // be listed twice.
    if (!graphic || graphicIsSelected(graphic.get()))
        return;
    postSelectionWillChange();
    registerSelectionUndo(graphic, false);
    _selectedGraphics.append(graphic);
    invalidateGraphic(graphic);
    _pasteCascadeDelta = QPointF(10, 10);
    postSelectionDidChange();
}

void RBGraphicView::deselectGraphic2(const RBGraphicRef& graphic)
{
    if (!graphic || !graphicIsSelected(graphic.get()))
        return;
    // Text editing ends while its graphic is still selected, before observers hear of the change.
    if (graphic.get() == _editingGraphic)
        endEditing();
    postSelectionWillChange();
    registerSelectionUndo(graphic, true);
    _selectedGraphics.removeIf([&graphic](const RBGraphicRef& g) { return g.get() == graphic.get(); });
    invalidateGraphic(graphic);
    _pasteCascadeDelta = QPointF(10, 10);
    postSelectionDidChange();
}

void RBGraphicView::clearSelection()
{
    regroupWaitingGraphics();
    if (_selectedGraphics.isEmpty())
        return;
    finishCropUnlessCropGraphic(nullptr);
    postSelectionWillChange();
    // Registered from last to first because undo runs steps in reverse: A, B, C are registered as
    // C, B, A and selected again as A, B, C.
    for (qint64 i = _selectedGraphics.size() - 1; i >= 0; --i) {
        const RBGraphicRef graphic = _selectedGraphics[i];
        registerSelectionUndo(graphic, true);
        invalidateGraphic(graphic);
    }
    nameUndoAction(QStringLiteral("Selection Change"));
    _selectedGraphics.clear();
    _pasteCascadeDelta = QPointF(10, 10);
    postSelectionDidChange();
}

void RBGraphicView::selectAll()
{
    nameUndoAction(QStringLiteral("Selection Change"));
    const RBLayer* layer = selectedLayer();
    if (!layer)
        return;
    // Loops over a copy, so that regrouping or ending a crop inside selectGraphic cannot disturb
    // the iteration.
    const RBLayer graphicsToSelect = *layer;
    for (const RBGraphicRef& graphic : graphicsToSelect)
        selectGraphic(graphic);
}

void RBGraphicView::lock()
{
    for (const RBGraphicRef& graphic : selectedGraphics(false))
        graphic->setLocked(true);
    // Locked graphics do not stay selected; unlock therefore acts on ones that were selected again
    // after locking.
    clearSelection();
    nameUndoAction(QStringLiteral("Lock"));
}

void RBGraphicView::unlock()
{
    bool cleared = false;
    for (const RBGraphicRef& graphic : selectedGraphics(true)) {
        if (!graphic->locked())
            continue;
        // The selection is cleared once, at the first locked graphic, and then rebuilt from the
        // unlocked ones. With A unlocked and B locked, only B and its group end up selected; if
        // nothing is locked, the selection stays.
        if (!cleared) {
            clearSelection();
            cleared = true;
        }
        graphic->setLocked(false);
        selectGraphic(graphic);
    }
    nameUndoAction(QStringLiteral("Unlock"));
}
