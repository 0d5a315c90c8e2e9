// The document's linked text flow: its storage and layout manager, the
// parent page of every page, and the page additions and removals that the
// layout of the flow asks for.
#include "labelora/model/RBDocument.h"

#include "labelora/model/RBPrintRenderer.h"
#include "labelora/model/RBTextArea.h"

#include "platform/foundation/RunLoop.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"

using platform::LayoutManager;
using platform::TextContainer;
using platform::TextStorage;

const QString RBCreateMultitextContainersNotification
    = QStringLiteral("RBCreateMultitextContainersNotification");

namespace {

constexpr double FlowContainerLength = 1000000;

// Tracking is off in both directions so that the container keeps this size instead of following a
// text view.
std::shared_ptr<TextContainer> newFlowContainer()
{
    auto container = std::make_shared<TextContainer>(QSizeF(FlowContainerLength, FlowContainerLength));
    container->setWidthTracksTextView(false);
    container->setHeightTracksTextView(false);
    return container;
}

// The flow boxes of the last page that has any (0 when none has).
qint64 boxesOnLastPageWithBoxes(const RBDocument& document)
{
    for (qint64 page = document.numPages() - 1; page >= 0; --page) {
        if (const qint64 boxes = document.numMultitextContainersOnPage(page))
            return boxes;
    }
    return 0;
}

qint64 boxesOnPages(const RBDocument& document, qint64 pageCount)
{
    qint64 boxes = 0;
    // The limit guards against a caller's page count that is larger than the document's.
    for (qint64 page = 0; page < std::min(pageCount, document.numPages()); ++page)
        boxes += document.numMultitextContainersOnPage(page);
    return boxes;
}

qint64 containerCount(const std::shared_ptr<LayoutManager>& layoutManager)
{
    return layoutManager ? static_cast<qint64>(layoutManager->textContainers().size()) : 0;
}

} // namespace

// The layout manager can outlive this object, so its pointer back is cleared here. The comparison
// leaves a delegate that someone else has set since then in place.
RBDocument::MultitextLayoutDelegate::~MultitextLayoutDelegate()
{
    if (const std::shared_ptr<LayoutManager> layoutManager = _layoutManager.lock()) {
        if (layoutManager->delegate() == this)
            layoutManager->setDelegate(nullptr);
    }
}

void RBDocument::MultitextLayoutDelegate::attach(const std::shared_ptr<LayoutManager>& layoutManager)
{
    // Held weakly, so the delegate does not keep the layout manager alive and the destructor can
    // tell whether it still exists.
    _layoutManager = layoutManager;
    layoutManager->setDelegate(this);
}

// ---- Storage ----

void RBDocument::createMultitextStorage()
{
    if (_multitextStorage)
        return;
    _multitextStorage = std::make_shared<TextStorage>();
    setupMultitextStorage();
}

// Must run once per storage: each call adds another layout manager, while multitextLayoutManager
// returns the first. An existing parent page list is kept.
void RBDocument::setupMultitextStorage()
{
    if (!_multitextStorage)
        return;
    auto layoutManager = std::make_shared<LayoutManager>();
    _multitextStorage->addLayoutManager(layoutManager);
    _multitextLayoutDelegate.attach(layoutManager);
    if (!_parentPages)
        _parentPages = QList<qint64> { 0 };
}

// Undoes the setup in reverse, taking the delegate off before the layout manager is removed. The
// parent pages go too, so parentPageNumForPage then answers 0 for every page.
void RBDocument::deleteMultitextStorage()
{
    if (!_multitextStorage)
        return;
    if (const std::shared_ptr<LayoutManager> layoutManager = multitextLayoutManager()) {
        if (layoutManager->delegate() == &_multitextLayoutDelegate)
            layoutManager->setDelegate(nullptr);
        _multitextStorage->removeLayoutManager(layoutManager.get());
    }
    _multitextStorage.reset();
    _parentPages.reset();
}

void RBDocument::setMultitextStorage(const std::shared_ptr<TextStorage>& storage)
{
    if (storage == _multitextStorage)
        return;
    if (!storage) {
        deleteMultitextStorage();
        return;
    }
    // An existing layout manager moves to the new storage, which keeps its containers, its
    // delegate and the parent pages. The field is assigned afterwards because the lookup goes
    // through the old storage.
    if (const std::shared_ptr<LayoutManager> layoutManager = multitextLayoutManager()) {
        layoutManager->replaceTextStorage(*storage);
        _multitextStorage = storage;
        return;
    }
    _multitextStorage = storage;
    setupMultitextStorage();
}

std::shared_ptr<LayoutManager> RBDocument::multitextLayoutManager() const
{
    if (!_multitextStorage || _multitextStorage->layoutManagers().empty())
        return nullptr;
    return _multitextStorage->layoutManagers().front();
}

qint64 RBDocument::numMultitextContainersOnPage(qint64 page) const
{
    const RBPage* layers = graphicsOnPage(page);
    if (!layers)
        return 0;
    qint64 boxes = 0;
    for (const RBLayer& layer : *layers) {
        for (const RBGraphicRef& graphic : layer) {
            const auto* box = dynamic_cast<const RBTextArea*>(graphic.get());
            if (box && box->isInTextFlow())
                ++boxes;
        }
    }
    return boxes;
}

// ---- Layout of the flow ----

void RBDocument::layoutManagerDidCompleteLayoutForTextContainer(
    LayoutManager& layoutManager, TextContainer* container, bool atEnd)
{
    RBDocumentWindowDelegate* window = windowController();
    const qint64 mode = window ? window->mode() : 0;
    if (mode != RBDocumentWindowDelegate::DesignMode && mode != RBDocumentWindowDelegate::PreviewMode)
        return;
    const qint64 count = static_cast<qint64>(layoutManager.textContainers().size());

    if (atEnd && container) {
        // The text ends in the container; more trailing boxes than the last
        // page holds means at least one trailing page is empty.
        const qint64 index = layoutManager.indexOfTextContainer(container);
        // The difference counts the ending container as well. With 6 containers and 2 boxes on the
        // last page, text ending at index 3 leaves 3, and 2 >= 3 fails, so that page is empty.
        // Ending at index 4 leaves 2 and the page stays.
        if (index < 0 || boxesOnLastPageWithBoxes(*this) >= count - index)
            return;
        if (mode == RBDocumentWindowDelegate::PreviewMode) {
            if (RBPrintRenderer* renderer = printRenderingView())
                renderer->setTextUnderflow(true);
            else
                window->setTextUnderflow(true);
            return;
        }
        if (_doMultitextRemovePage)
            return;
        // The flag lets one request stand for the many callbacks that can arrive before the next
        // turn. The work waits until then so that pages and containers do not change while the
        // layout manager is still reporting.
        _doMultitextRemovePage = true;
        platform::RunLoop::mainRunLoop().performOnNextTurn(
            this, [this, index] { removePagesAfterContainerIndex(index); }, _runLoopOrder++);
        return;
    }

    // The text does not fit the containers.
    if (container && count > 0 && container != layoutManager.textContainers().back().get())
        return;
    if (mode == RBDocumentWindowDelegate::PreviewMode) {
        if (RBPrintRenderer* renderer = printRenderingView())
            renderer->setTextOverflow(true);
        else
            window->setTextOverflow(true);
        return;
    }
    if (_doMultitextAddPage)
        return;
    _doMultitextAddPage = true;
    platform::RunLoop::mainRunLoop().performOnNextTurn(
        this, [this] { multitextAddPage(); }, _runLoopOrder++);
}

void RBDocument::multitextAddPage()
{
    // Cleared first: the layout of the new page may ask for the next one at once.
    const bool pending = _doMultitextAddPage;
    _doMultitextAddPage = false;
    if (!pending)
        return;
    if (RBDocumentWindowDelegate* window = windowController())
        window->multitextAddPage();
}

// Removes pages from the back while every box on the last one lies behind the ending container.
// With three pages of 2 boxes and index 1, the tests are 2 < 5, 2 < 3 and 2 < 1 as containers go
// with their pages, so two pages are removed.
void RBDocument::removePagesAfterContainerIndex(qint64 index)
{
    if (!_doMultitextRemovePage)
        return;
    RBDocumentWindowDelegate* window = windowController();
    qint64 count = containerCount(multitextLayoutManager());
    qint64 page = numPages() - 1;
    qint64 last = numMultitextContainersOnPage(page);
    while (page >= 0 && last < count - index) {
        if (last == 0) {
            // A page without flow boxes is stepped over.
            if (page == 0)
                break;
            --page;
            last = numMultitextContainersOnPage(page);
            continue;
        }
        // A page that starts its own flow stays.
        if (page == 0 || parentPageNumForPage(page) != parentPageNumForPage(page - 1))
            break;
        if (window)
            window->multitextRemovePageAtIndex(page);
        // Read again because a removal can take containers with it. The index stays valid, since
        // the removed boxes all come after it.
        count = containerCount(multitextLayoutManager());
        --page;
        last = numMultitextContainersOnPage(page);
    }
    // Cleared last, unlike the add flag, so that layout finishing during the removals cannot queue
    // another round.
    _doMultitextRemovePage = false;
}

// Drops containers and parent page entries that no longer have a box or page. It only shortens
// both lists and adds nothing.
void RBDocument::resetTextContainers()
{
    if (const std::shared_ptr<LayoutManager> layoutManager = multitextLayoutManager()) {
        const qint64 boxes = boxesOnPages(*this, numPages());
        // Going from the end keeps the remaining indexes valid: with 6 containers and 4 boxes, 5
        // and then 4 are removed.
        for (qint64 index = containerCount(layoutManager) - 1; index >= boxes; --index)
            layoutManager->removeTextContainerAtIndex(static_cast<int>(index));
    }
    if (_parentPages) {
        while (_parentPages->size() > numPages())
            _parentPages->removeLast();
    }
}

// Rebuilds the containers from scratch, one per flow box. The array supplies only the number of
// pages; the boxes are counted in the document, so its pages must be in place before this is
// called.
void RBDocument::createMultitextContainersForArray(const RBGraphicsStore& pages)
{
    const std::shared_ptr<LayoutManager> layoutManager = multitextLayoutManager();
    if (!layoutManager)
        return;
    while (!layoutManager->textContainers().empty())
        layoutManager->removeTextContainerAtIndex(
            static_cast<int>(layoutManager->textContainers().size()) - 1);
    for (qint64 box = boxesOnPages(*this, pages.size()); box > 0; --box)
        layoutManager->addTextContainer(newFlowContainer());
}
