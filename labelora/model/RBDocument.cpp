// RBDocument: construction and lifetime, the store of pages, layers and
// graphics with its undoable edits, and change tracking.
#include "labelora/model/RBDocument.h"

#include "labelora/model/RBGraphic.h"

#include "platform/foundation/BackgroundTask.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"

#include <algorithm>

const QString RBRedrawGraphicViews = QStringLiteral("RBRedrawGraphicViews");
const QString RBAutoRecoverIntervalChanged = QStringLiteral("RBAutoRecoverIntervalChanged");
const QString RBImageQualityChanged = QStringLiteral("RBImageQualityChanged");

namespace {

// The static lives inside the function, so it is built on first use and can be set before any
// document exists. It starts empty, which makeWindowControllers treats as having no windows to
// make.
RBDocument::WindowControllerFactory& windowControllerFactory()
{
    static RBDocument::WindowControllerFactory factory;
    return factory;
}

// Union as the platform has it: an empty rectangle adds nothing.
QRectF unionRect(const QRectF& a, const QRectF& b)
{
    // A rectangle flat in one direction counts as empty too, so a box 100 wide and 0 high does not
    // widen the union. When both are empty the result is b as it stands.
    const auto empty = [](const QRectF& r) { return r.width() <= 0 || r.height() <= 0; };
    if (empty(a))
        return b;
    if (empty(b))
        return a;
    const double left = std::min(a.left(), b.left());
    const double top = std::min(a.top(), b.top());
    return QRectF(left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top);
}

template <typename Bounds> QRectF unionOf(const RBLayer& graphics, Bounds bounds)
{
    // This also guards first(), which needs a list with at least one element.
    if (graphics.isEmpty())
        return {};
    QRectF result = bounds(*graphics.first());
    for (qsizetype i = 1; i < graphics.size(); ++i)
        result = unionRect(result, bounds(*graphics[i]));
    return result;
}

// Moves the element at from so that it ends at to.
template <typename List> void moveElement(List& list, qint64 from, qint64 to)
{
    // The element is copied out first, because the insertion below may shift or reallocate the
    // storage that a reference would point into.
    const auto element = list[from];
    // The insertion comes before the removal, so each index allows for the extra element. Moving 0
    // to 2 in A B C inserts at 3, giving A B C A, then removes 0 and leaves B C A. Moving 2 to 0
    // gives C A B C, then removes 3 and leaves C A B.
    list.insert(from < to ? to + 1 : to, element);
    list.removeAt(from >= to ? from + 1 : from);
}

} // namespace

// Construction and lifetime.

RBDocument::RBDocument()
{
    initializeSettings();
    // One page with two empty layers, to match the two names and two visibility flags below. A
    // layer is known by the same index in all three lists, so an edit to one has to keep the
    // others in step.
    _graphics = { RBPage { RBLayer(), RBLayer() } };
    _layerNameArray
        = { platform::localizedString(QStringLiteral("Background"), QStringLiteral("Miscellaneous")),
              platform::localizedString(QStringLiteral("Foreground"), QStringLiteral("Miscellaneous")) };
    _layerVisibilityArray = { true, true };
    createTemporaryFilePath();
    createTempFileTimer();
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // Both handlers capture this, so they must be gone before the document is. removeRetainers
    // takes them off together, by observer.
    center.addObserver(this, RBAutoRecoverIntervalChanged, nullptr,
        [this](const platform::Notification&) { createTempFileTimer(); });
    center.addObserver(this, RBImageQualityChanged, nullptr,
        [this](const platform::Notification&) { imageQualityChanged(true); });
}

RBDocument::~RBDocument()
{
    // A document may be destroyed without close() having run, so the same clean-up is called from
    // both places and has to bear being run twice.
    removeRetainers();
    for (const RBPage& page : std::as_const(_graphics)) {
        for (const RBLayer& layer : page) {
            for (const RBGraphicRef& graphic : layer) {
                // Graphics are held by shared references and can outlive the store. Only a back
                // pointer to this document is cleared; a graphic that by now belongs to another
                // document keeps its owner.
                if (graphic->document() == this)
                    graphic->setDocument(nullptr);
            }
        }
    }
    deleteTemporaryFile();
}

void RBDocument::setWindowControllerFactory(WindowControllerFactory factory)
{
    windowControllerFactory() = std::move(factory);
}

void RBDocument::makeWindowControllers()
{
    if (!windowControllerFactory())
        return;
    std::unique_ptr<RBDocumentWindowDelegate> controller = windowControllerFactory()();
    if (!controller)
        return;
    // The plain pointer is taken before the move, since the unique_ptr is null afterwards.
    RBDocumentWindowDelegate* added = controller.get();
    addWindowController(std::move(controller));
    if (_addQUOMLabelControls)
        added->shouldAddQUOMLabelControls(true);
}

RBDocumentWindowDelegate* RBDocument::windowController() const
{
    const std::vector<platform::WindowController*> controllers = windowControllers();
    // Null also when the first controller is of some other kind, as the cast then fails. Callers
    // must test the result.
    return controllers.empty() ? nullptr : dynamic_cast<RBDocumentWindowDelegate*>(controllers.front());
}

void RBDocument::close()
{
    removeRetainers();
    platform::Document::close();
}

void RBDocument::removeRetainers()
{
    killTempFileTimer();
    // Only actions with this document as target go here, which covers all that registerUndo adds.
    // They capture this and may hold the last reference to a removed graphic.
    undoManager()->removeAllActions(this);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    _pictureConversion.reset();
}

// Pages.

const RBPage* RBDocument::graphicsOnPage(qint64 page) const
{
    // The pointer leads into the store itself and holds only until the page list is next changed.
    return page >= 0 && page < numPages() ? &_graphics[page] : nullptr;
}

void RBDocument::addPageWithGraphics(const RBPage& page)
{
    _graphics.append(page);
}

void RBDocument::insertPageWithGraphics(const RBPage& page, qint64 index)
{
    // An index out of range goes to the nearest end: with three pages, -1 inserts in front and 9
    // appends.
    _graphics.insert(std::clamp<qint64>(index, 0, numPages()), page);
}

void RBDocument::removePageAtIndex(qint64 index)
{
    if (index >= 0 && index < numPages())
        _graphics.removeAt(index);
}

// Graphics.

bool RBDocument::validPlace(qint64 layer, qint64 page) const
{
    // The order of the tests matters: the page is checked before it is used to read its layer
    // count. That count is the page's own, which may differ from layerCount().
    return page >= 0 && page < numPages() && layer >= 0 && layer < _graphics[page].size();
}

void RBDocument::registerUndo(std::function<void(RBDocument&)> inverse)
{
    // An inverse calls one of the document's editing methods, which registers an inverse in its
    // turn; that is how an undone step can be redone. Its captures must be values, because it runs
    // long after the edit has returned.
    undoManager()->registerUndo(this, [this, inverse = std::move(inverse)] { inverse(*this); });
}

void RBDocument::insertGraphic(const RBGraphicRef& graphic, qint64 index, qint64 layer, qint64 page)
{
    // 1. The place must exist.
    if (!graphic || !validPlace(layer, page) || index < 0 || index > _graphics[page][layer].size()) {
        platform::beep();
        return;
    }
    // 2. The inverse.
    registerUndo([index, layer, page](RBDocument& d) { d.removeGraphicAtIndex(index, layer, page); });
    // 3. Into the layer, told its document, redrawn.
    _graphics[page][layer].insert(index, graphic);
    graphic->setDocument(this);
    invalidateGraphic(graphic.get(), layer, page);
}

void RBDocument::removeGraphicAtIndex(qint64 index, qint64 layer, qint64 page)
{
    // 1. The place must exist.
    if (!validPlace(layer, page) || index < 0 || index >= _graphics[page][layer].size()) {
        platform::beep();
        return;
    }
    // 2. Out of its layer, redrawn where it was.
    const RBGraphicRef graphic = _graphics[page][layer].takeAt(index);
    // The graphic has already left the store, so the overload that searches for it would find no
    // page and tell no window. The place is therefore passed along.
    invalidateGraphic(graphic.get(), layer, page);
    // 3. The inverse.
    registerUndo(
        [graphic, index, layer, page](RBDocument& d) { d.insertGraphic(graphic, index, layer, page); });
    // 4. Curve making ends with the graphic.
    if (RBDocumentWindowDelegate* controller = windowController(); controller && controller->bezierMode())
        controller->setBezierMode(false);
}

void RBDocument::removeGraphic(const RBGraphicRef& graphic, qint64 layer, qint64 page)
{
    if (!validPlace(layer, page)) {
        platform::beep();
        return;
    }
    // A graphic that is not on the layer is no error: nothing changes and there is no beep.
    const qsizetype index = _graphics[page][layer].indexOf(graphic);
    if (index >= 0)
        removeGraphicAtIndex(index, layer, page);
}

void RBDocument::moveGraphic(const RBGraphicRef& graphic, qint64 toIndex, qint64 layer, qint64 page)
{
    // 1. The place must exist.
    if (!validPlace(layer, page) || toIndex < 0 || toIndex > _graphics[page][layer].size()) {
        platform::beep();
        return;
    }
    // 2. Where the graphic is now.
    RBLayer& graphics = _graphics[page][layer];
    const qint64 from = graphics.indexOf(graphic);
    if (from < 0 || toIndex == from)
        return;
    // 3. The inverse: the gap that puts it back.
    const qint64 back = toIndex < from ? from + 1 : from;
    // With A B C D, moving A to gap 3 gives B C A D, and gap 0 takes it back. Moving D to gap 1
    // gives A D B C; D now stands at 1, so the way back is gap 4, one more than its old index 3,
    // because the gap is counted with D still in the list.
    registerUndo([graphic, back, layer, page](RBDocument& d) { d.moveGraphic(graphic, back, layer, page); });
    // 4. The move.
    graphics.removeAt(from);
    // Taking the graphic out shifts every later gap down by one: from 0 to gap 3 inserts at 2.
    graphics.insert(from < toIndex ? toIndex - 1 : toIndex, graphic);
    invalidateGraphic(graphic.get(), layer, page);
}

void RBDocument::setGraphics(const RBPage& layers, qint64 page)
{
    // 1. The page must exist.
    if (page < 0 || page >= numPages()) {
        platform::beep();
        return;
    }
    // 2. Every graphic of the page goes, undoably.
    for (qint64 layer = _graphics[page].size() - 1; layer >= 0; --layer) {
        // Going from the last index down keeps the remaining indexes valid. Undo runs in reverse,
        // so three graphics removed as 2, 1, 0 come back as 0, 1, 2, each at an index that exists
        // by then.
        for (qint64 index = _graphics[page][layer].size() - 1; index >= 0; --index)
            removeGraphicAtIndex(index, layer, page);
    }
    // 3. Enough layers; surplus layers stay.
    while (_graphics[page].size() < layers.size())
        _graphics[page].append(RBLayer());
    // 4. The new graphics, layers from the last.
    for (qint64 layer = layers.size() - 1; layer >= 0; --layer) {
        // The layer was emptied above, so each index equals the current count and passes the range
        // check in insertGraphic.
        for (qint64 index = 0; index < layers[layer].size(); ++index)
            insertGraphic(layers[layer][index], index, layer, page);
    }
}

void RBDocument::invalidateGraphic(const RBGraphic* graphic)
{
    for (qint64 page = 0; page < numPages(); ++page) {
        for (qint64 layer = 0; layer < _graphics[page].size(); ++layer) {
            const RBLayer& graphics = _graphics[page][layer];
            // Graphics are compared by address, and the search stops at the first place that holds
            // this one.
            if (std::ranges::any_of(
                    graphics, [graphic](const RBGraphicRef& g) { return g.get() == graphic; })) {
                invalidateGraphic(graphic, layer, page);
                return;
            }
        }
    }
    // A graphic outside the store has no page to give the windows, so only the handler hears of
    // it.
    if (_invalidateGraphicHandler)
        _invalidateGraphicHandler(graphic);
}

void RBDocument::invalidateGraphic(const RBGraphic* graphic, qint64 layer, qint64 page)
{
    for (platform::WindowController* controller : windowControllers()) {
        if (auto* window = dynamic_cast<RBDocumentWindowDelegate*>(controller))
            window->invalidateGraphic(graphic, page);
    }
    if (_invalidateGraphicHandler)
        _invalidateGraphicHandler(graphic);
}

void RBDocument::setInvalidateGraphicHandler(std::function<void(const RBGraphic*)> handler)
{
    _invalidateGraphicHandler = std::move(handler);
}

// Layers.

QString RBDocument::layerNameAtIndex(qint64 index) const
{
    return index >= 0 && index < layerCount() ? _layerNameArray[index] : QString();
}

void RBDocument::replaceLayerNameAtIndex(qint64 index, const QString& name)
{
    if (index < 0 || index >= layerCount()) {
        platform::beep();
        return;
    }
    // The old name is captured before it is overwritten. Undo comes back through this same method,
    // which then captures the newer name for redo.
    registerUndo(
        [index, old = layerNameAtIndex(index)](RBDocument& d) { d.replaceLayerNameAtIndex(index, old); });
    _layerNameArray[index] = name;
}

void RBDocument::setSelectedLayerIndex(qint64 index)
{
    registerUndo([old = _selectedLayerIndex](RBDocument& d) { d.setSelectedLayerIndex(old); });
    _selectedLayerIndex = index;
}

// A query that can change the document: each call past the end grows the lists by one entry at
// most. With two flags, asking for index 4 answers true and leaves three flags, so index 4 still
// has none of its own.
bool RBDocument::layerAtIndexIsVisible(qint64 index)
{
    if (index < 0)
        return false;
    if (index < _layerVisibilityArray.size())
        return _layerVisibilityArray[index];
    // Older documents list fewer layers than their pages hold.
    _layerVisibilityArray.append(true);
    _layerNameArray.append(QStringLiteral("New Layer"));
    return true;
}

void RBDocument::showLayerAtIndex(qint64 index, bool show)
{
    if (index < 0 || index >= _layerVisibilityArray.size()) {
        platform::beep();
        return;
    }
    registerUndo(
        [index, old = _layerVisibilityArray[index]](RBDocument& d) { d.showLayerAtIndex(index, old); });
    _layerVisibilityArray[index] = show;
    // The flag is set before the post, so a view that redraws at once sees the new state. Undo
    // passes through here as well and redraws in the same way.
    postRedrawGraphicViews();
}

void RBDocument::insertLayerWithName(const QString& name, qint64 index)
{
    if (index < 0 || index > layerCount()) {
        platform::beep();
        return;
    }
    _layerNameArray.insert(index, name);
    // The flags, and the layers of a page, can be fewer than the names, so the index is cut to
    // each list's own length. For index 4, a page with two layers gets the new one at 2.
    _layerVisibilityArray.insert(std::min<qint64>(index, _layerVisibilityArray.size()), true);
    for (RBPage& page : _graphics)
        page.insert(std::min<qint64>(index, page.size()), RBLayer());
}

void RBDocument::deleteLayerAtIndex(qint64 index)
{
    if (index < 0 || index >= layerCount()) {
        platform::beep();
        return;
    }
    for (RBPage& page : _graphics) {
        // A page with fewer layers than there are names has nothing to remove at this index.
        if (index < page.size())
            page.removeAt(index);
    }
    _layerNameArray.removeAt(index);
    if (index < _layerVisibilityArray.size())
        _layerVisibilityArray.removeAt(index);
}

void RBDocument::duplicateLayerAtIndex(qint64 index)
{
    if (index < 0 || index >= layerCount()) {
        platform::beep();
        return;
    }
    // The copy takes the same name and lies directly behind the original in the list. It starts
    // out visible even when the original is hidden.
    insertLayerWithName(layerNameAtIndex(index), index + 1);
    for (qint64 page = 0; page < numPages(); ++page) {
        // A page that lacked the original layer has only gained an empty one at its end. With two
        // layers and index 3 it now has three, and 4 >= 3 skips it.
        if (index + 1 >= _graphics[page].size())
            continue;
        const RBLayer originals = _graphics[page][index];
        // Inserting at 0 from the last to the first keeps the order: for A B, the copy of B goes
        // in, then the copy of A in front of it.
        for (qint64 i = originals.size() - 1; i >= 0; --i)
            insertGraphic(originals[i]->copy(), 0, index + 1, page);
    }
}

void RBDocument::moveLayerAtIndex(qint64 from, qint64 to)
{
    if (from < 0 || to < 0 || from >= layerCount() || to >= layerCount()) {
        platform::beep();
        return;
    }
    for (RBPage& page : _graphics) {
        // A page that lacks either layer keeps its order, while the names below still move.
        if (from < page.size() && to < page.size())
            moveElement(page, from, to);
    }
    moveElement(_layerNameArray, from, to);
    if (from < _layerVisibilityArray.size() && to < _layerVisibilityArray.size())
        moveElement(_layerVisibilityArray, from, to);
}

void RBDocument::moveGraphics(const std::optional<RBLayer>& graphics, qint64 fromLayer, qint64 toLayer)
{
    if (fromLayer < 0 || toLayer < 0 || fromLayer >= layerCount() || toLayer >= layerCount()) {
        platform::beep();
        return;
    }
    // The loop below relies on two different layers: inserting at 0 in the same one would shift
    // the index that is about to be removed.
    if (fromLayer == toLayer)
        return;
    for (qint64 page = 0; page < numPages(); ++page) {
        if (!validPlace(fromLayer, page) || !validPlace(toLayer, page))
            continue;
        for (qint64 index = _graphics[page][fromLayer].size() - 1; index >= 0; --index) {
            const RBGraphicRef graphic = _graphics[page][fromLayer][index];
            // Without a list every graphic moves; an empty list moves none.
            if (graphics && !graphics->contains(graphic))
                continue;
            // Walking backwards and inserting at 0 keeps the order: if A and C of A B C move, C
            // goes in first and then A, so they stand as A C in front of what the layer held.
            insertGraphic(graphic, 0, toLayer, page);
            removeGraphicAtIndex(index, fromLayer, page);
        }
    }
}

void RBDocument::deleteGraphicsOnLayer(qint64 layer)
{
    if (layer < 0 || layer >= layerCount()) {
        platform::beep();
        return;
    }
    for (qint64 page = 0; page < numPages(); ++page) {
        if (!validPlace(layer, page))
            continue;
        for (qint64 index = _graphics[page][layer].size() - 1; index >= 0; --index)
            removeGraphicAtIndex(index, layer, page);
    }
}

void RBDocument::postRedrawGraphicViews()
{
    platform::NotificationCenter::defaultCenter().postNotification(RBRedrawGraphicViews, this);
}

// Bounds of a list of graphics.

QRectF RBDocument::drawingBoundsForGraphics(const RBLayer& graphics)
{
    return unionOf(graphics, [](const RBGraphic& g) { return g.drawingBounds(); });
}

QRectF RBDocument::shadowBoundsForGraphics(const RBLayer& graphics)
{
    return unionOf(graphics, [](const RBGraphic& g) { return g.shadowDrawingBoundsWithHandles(true); });
}

QRectF RBDocument::boundsForGraphics(const RBLayer& graphics)
{
    return unionOf(graphics, [](const RBGraphic& g) { return g.rotatedBounds(); });
}

// Change tracking.

void RBDocument::updateChangeCount(platform::DocumentChangeType change)
{
    // 1. Only a change other than a selection change marks the design edited.
    if (change == platform::ChangeDone && !_documentWasReallyChanged) {
        // The undo manager offers the action's name only, so a selection change is recognised by
        // its localized text. The action must be named from the same table entry, or selecting
        // something would count as an edit.
        const QString selectionChange
            = platform::localizedString(QStringLiteral("Selection Change"), QStringLiteral("UndoStrings"));
        if (undoManager()->undoActionName() != selectionChange)
            _documentWasReallyChanged = true;
    }
    // 2. A save ends the undo history.
    if (change == platform::ChangeCleared) {
        // Called without a target, this drops the actions of the graphics as well, which share
        // this undo manager; removeRetainers drops only the document's own.
        undoManager()->removeAllActions();
        _documentWasReallyChanged = false;
    }
    // 3. The auto-recover copy is behind; the window's mark follows in the base.
    if (change != platform::ChangeCleared)
        _temporaryFileIsDirty = true;
    platform::Document::updateChangeCount(change);
}

bool RBDocument::isDocumentEdited() const
{
    // Both parts are needed. The base also counts selection changes, while the flag alone would
    // stay raised after an undo, since a cleared count is what lowers it.
    return platform::Document::isDocumentEdited() && _documentWasReallyChanged;
}

void RBDocument::resetChangeCount()
{
    updateChangeCount(platform::ChangeCleared);
}

void RBDocument::resetThenSetChangeCount()
{
    // The order matters: clearing empties the undo history, so the change that follows finds no
    // selection change on top and marks the design edited. The other way round it would end up
    // unedited.
    updateChangeCount(platform::ChangeCleared);
    updateChangeCount(platform::ChangeDone);
}

bool RBDocument::validateMenuItem(const QString& action) const
{
    // An untitled design can be saved even when unchanged, as it has no file yet; for the same
    // reason it cannot be reverted.
    if (action == QLatin1String("saveDocument:"))
        return fileName().isEmpty() || isDocumentEdited();
    if (action == QLatin1String("revertDocumentToSaved:"))
        return !fileName().isEmpty() && isDocumentEdited();
    return true;
}
