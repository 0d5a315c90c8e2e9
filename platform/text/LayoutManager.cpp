// Set-up, invalidation and the driving of the flow; the questions about the
// layout are in LayoutManagerQueries.cpp, drawing in LayoutManagerDrawing.cpp.
#include "platform/text/LayoutManager.h"

#include "platform/foundation/RunLoop.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManagerDelegate.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextContainerView.h"
#include "platform/text/TextStorage.h"

#include <algorithm>

namespace platform {

LayoutManager::LayoutManager() = default;

// Containers are shared and may outlive the manager, so their back pointers are cleared.
LayoutManager::~LayoutManager()
{
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    for (const auto& container : _containers)
        container->setLayoutManager(nullptr);
}

// A null storage detaches the manager. Cached paragraphs belong to the old text and are dropped
// here, as invalidateAll leaves the cache alone. The spaces in _temporary only carry attributes;
// their number must match the storage's length.
void LayoutManager::setTextStorage(TextStorage* storage)
{
    _textStorage = storage;
    _cache.clear();
    const qint64 length = storage ? storage->length() : 0;
    _temporary = AttributedString(QString(length, QLatin1Char(' ')));
    invalidateAll();
}

void LayoutManager::replaceTextStorage(TextStorage& storage)
{
    if (_textStorage == &storage)
        return;
    // A local list of shared pointers keeps the managers alive and the loop steady while they
    // change storage. With no storage yet, only this manager moves, provided a shared pointer owns
    // it.
    std::vector<std::shared_ptr<LayoutManager>> managers;
    if (_textStorage)
        managers = _textStorage->layoutManagers();
    else if (auto self = weak_from_this().lock())
        managers.push_back(std::move(self));
    for (const auto& manager : managers)
        storage.addLayoutManager(manager);
}

void LayoutManager::addTextContainer(std::shared_ptr<TextContainer> container)
{
    insertTextContainer(std::move(container), static_cast<int>(_containers.size()));
}

void LayoutManager::insertTextContainer(std::shared_ptr<TextContainer> container, int index)
{
    if (!container)
        return;
    if (LayoutManager* previous = container->layoutManager()) {
        const int at = previous->indexOfTextContainer(container.get());
        // Removing the container from this same chain shifts later places down by one: moving A of
        // A, B, C to index 2 inserts it at 1, giving B, A, C.
        if (previous == this && at < index)
            --index;
        previous->removeTextContainerAtIndex(at);
    }
    index = std::clamp(index, 0, static_cast<int>(_containers.size()));
    container->setLayoutManager(this);
    _containers.insert(_containers.begin() + index, std::move(container));
    // The geometry must be current before invalidating, because views and the delegate are called
    // from there and may ask for layout at once.
    rebuildGeometry();
    invalidateFromContainer(index);
}

// An index outside the chain, such as the -1 of a failed search, is ignored. Later containers move
// up one place, so layout is invalid from the removed index on.
void LayoutManager::removeTextContainerAtIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(_containers.size()))
        return;
    _containers[index]->setLayoutManager(nullptr);
    _containers.erase(_containers.begin() + index);
    rebuildGeometry();
    invalidateFromContainer(index);
}

int LayoutManager::indexOfTextContainer(const TextContainer* container) const
{
    const auto found = std::find_if(_containers.begin(), _containers.end(),
        [container](const std::shared_ptr<TextContainer>& c) { return c.get() == container; });
    return found == _containers.end() ? -1 : static_cast<int>(found - _containers.begin());
}

TextContainer* LayoutManager::containerAt(int index) const
{
    return index >= 0 && index < static_cast<int>(_containers.size()) ? _containers[index].get() : nullptr;
}

void LayoutManager::setUsesFontLeading(bool uses)
{
    if (uses == _usesFontLeading)
        return;
    _usesFontLeading = uses;
    invalidateAll();
}

void LayoutManager::setBackgroundLayoutEnabled(bool enabled)
{
    _backgroundLayout = enabled;
    if (enabled)
        scheduleBackgroundLayout();
    else
        RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
}

// The descender is subtracted, so one below the baseline is negative: 12, -3 and a leading of 1
// give 16, or 15 without leading.
double LayoutManager::defaultLineHeightForFont(const Font& font) const
{
    return font.ascender() - font.descender() + (_usesFontLeading ? font.leading() : 0);
}

// The flow reads this copy and not the containers, so each change to the chain or to a container's
// geometry has to rebuild it.
void LayoutManager::rebuildGeometry()
{
    _geometry.clear();
    for (const auto& container : _containers)
        _geometry.push_back({ container->containerSize(), container->lineFragmentPadding() });
}

void LayoutManager::invalidateGlyphsForCharacterRange(Range range, qint64, Range* actualRange)
{
    invalidateLayoutForCharacterRange(range, actualRange);
}

// Only the start of the range matters, since later lines depend on earlier ones: {10, 5} in a text
// of 100 characters reports {10, 90}.
void LayoutManager::invalidateLayoutForCharacterRange(Range range, Range* actualRange)
{
    const qint64 length = numberOfGlyphs();
    const qint64 start = std::clamp<qint64>(range.location, 0, length);
    invalidateFromCharacter(start);
    if (actualRange)
        *actualRange = { start, length - start };
}

// Called once the storage already holds the new text. The range before the edit is worked out from
// the change in length: {10, 8} with a change of 3 was {10, 5}. The cache and the temporary
// attributes are brought up to date before the invalidation, whose callbacks may start layout
// again.
void LayoutManager::textStorageEdited(
    TextStorage& storage, unsigned mask, Range newRange, qint64 changeInLength)
{
    if (&storage != _textStorage)
        return;
    const Range oldRange { newRange.location, newRange.length - changeInLength };
    _cache.textEdited(oldRange, changeInLength);
    if (mask & TextStorageEditedCharacters) {
        _temporary.replaceCharactersInRange(oldRange, QString(newRange.length, QLatin1Char(' ')));
        _temporary.setAttributes({}, newRange);
        // If the lengths still differ, ranges would point at the wrong characters, so all
        // temporary attributes are given up for a fresh run of the right length.
        if (_temporary.length() != storage.length())
            _temporary = AttributedString(QString(storage.length(), QLatin1Char(' ')));
    }
    invalidateFromCharacter(newRange.location);
}

void LayoutManager::textContainerChangedGeometry(TextContainer* container)
{
    const int index = indexOfTextContainer(container);
    if (index < 0)
        return;
    rebuildGeometry();
    invalidateFromContainer(index);
}

void LayoutManager::invalidateFromCharacter(qint64 index)
{
    _flow.invalidateFromCharacter(index);
    afterInvalidation();
}

void LayoutManager::invalidateFromContainer(int container)
{
    _flow.invalidateFromContainer(container);
    afterInvalidation();
}

void LayoutManager::invalidateAll()
{
    _flow.reset();
    afterInvalidation();
}

// Views repaint, the delegate hears, and completions of the old layout are dropped.
void LayoutManager::afterInvalidation()
{
    // Counted before the callbacks, so that completions from layout they trigger carry the new
    // number and are kept.
    ++_generation;
    for (const auto& container : _containers) {
        if (TextContainerView* view = container->textView())
            view->textContainerLayoutInvalidated();
    }
    if (_delegate)
        _delegate->layoutManagerDidInvalidateLayout(*this);
    scheduleBackgroundLayout();
}

void LayoutManager::scheduleBackgroundLayout()
{
    RunLoop& loop = RunLoop::mainRunLoop();
    // A request already waiting covers later invalidations too, so a burst of edits leads to one
    // layout pass.
    if (!_backgroundLayout || !_textStorage || loop.hasPendingRequests(this))
        return;
    // The request must not keep the manager alive, so it holds a weak pointer and does nothing
    // once the manager is gone.
    const std::weak_ptr<LayoutManager> weak = weak_from_this();
    loop.performOnNextTurn(this, [weak] {
        if (const auto self = weak.lock())
            self->ensureLayoutForAllText();
    });
}

void LayoutManager::layoutStep()
{
    if (!_textStorage || _flow.status() != TextFlow::Status::InProgress)
        return;
    // Gathered locally and stamped with the generation after the step, so the delegate is called
    // only when the flow is no longer in the middle of its work.
    std::vector<FlowCompletion> completions;
    _flow.step({ *_textStorage, _geometry, _cache, _usesFontLeading, completions });
    for (const FlowCompletion& completion : completions)
        _completions.push_back({ completion, _generation });
    deliverCompletions();
}

// In order, outside the flow's step; a delegate that asks for more layout
// while hearing of one container has its later completions queued behind.
void LayoutManager::deliverCompletions()
{
    if (_delivering)
        return;
    _delivering = true;
    while (!_completions.empty()) {
        // Copied and removed before the call, since the delegate may ask for layout and so add to
        // the queue. The generation is compared for each entry: if the delegate invalidates the
        // layout, the remaining older entries are dropped.
        const PendingCompletion pending = _completions.front();
        _completions.pop_front();
        if (pending.generation != _generation || !_delegate)
            continue;
        _delegate->layoutManagerDidCompleteLayoutForTextContainer(
            *this, containerAt(pending.completion.container), pending.completion.atEnd);
    }
    _delivering = false;
}

// layoutStep does nothing once the flow has stopped, so isLaidOutThrough must then answer true or
// this loop would not end. The storage is tested on each turn because the delegate runs inside
// layoutStep and may detach it.
void LayoutManager::ensureLaidOutThrough(qint64 characterIndex)
{
    while (_textStorage && !_flow.isLaidOutThrough(characterIndex))
        layoutStep();
}

void LayoutManager::ensureContainerComplete(int container)
{
    while (_textStorage && !_flow.isContainerComplete(container))
        layoutStep();
}

void LayoutManager::ensureLayoutForTextContainer(const TextContainer* container)
{
    const int index = indexOfTextContainer(container);
    if (index >= 0)
        ensureContainerComplete(index);
}

void LayoutManager::ensureLayoutForCharacterRange(Range range)
{
    // The last character of {10, 5} is 14. An empty range {10, 0} would give 9, so its location,
    // 10, is used instead.
    ensureLaidOutThrough(std::max<qint64>(maxRange(range) - 1, range.location));
}

// The status is read again on each turn, so if the delegate invalidates the layout midway, the
// loop carries on with the restarted flow.
void LayoutManager::ensureLayoutForAllText()
{
    while (_textStorage && _flow.status() == TextFlow::Status::InProgress)
        layoutStep();
}

qint64 LayoutManager::firstUnlaidCharacterIndex() const
{
    return _flow.status() == TextFlow::Status::Finished ? numberOfGlyphs() : _flow.laidOutLength();
}

qint64 LayoutManager::numberOfGlyphs() const
{
    return _textStorage ? _textStorage->length() : 0;
}

QVariantMap LayoutManager::temporaryAttributesAtCharacterIndex(qint64 index, Range* effectiveRange) const
{
    return _temporary.attributesAtIndex(index, effectiveRange);
}

void LayoutManager::setTemporaryAttributes(const QVariantMap& attributes, Range characterRange)
{
    _temporary.setAttributes(attributes, characterRange);
    afterTemporaryChange();
}

void LayoutManager::addTemporaryAttributes(const QVariantMap& attributes, Range characterRange)
{
    _temporary.addAttributes(attributes, characterRange);
    afterTemporaryChange();
}

void LayoutManager::addTemporaryAttribute(const QString& name, const QVariant& value, Range characterRange)
{
    _temporary.addAttribute(name, value, characterRange);
    afterTemporaryChange();
}

void LayoutManager::removeTemporaryAttribute(const QString& name, Range characterRange)
{
    _temporary.removeAttribute(name, characterRange);
    afterTemporaryChange();
}

// Temporary attributes do not affect line layout, so views only repaint; the flow and the
// generation stay as they are, and queued completions remain valid.
void LayoutManager::afterTemporaryChange()
{
    for (const auto& container : _containers) {
        if (TextContainerView* view = container->textView())
            view->textContainerDisplayInvalidated();
    }
}

} // namespace platform
