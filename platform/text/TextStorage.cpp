/*
 * Gathers changes to an attributed string into one pending edit and delivers it to the delegate,
 * the observers and the layout managers when no editing group is open. Each change widens the
 * pending range, and the outermost endEditing, or the change itself outside a group, starts the
 * processing. The storage shares ownership of its layout managers, while each manager points back
 * to the storage; adding and removing keep both sides in step.
 */
#include "platform/text/TextStorage.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextArchiving.h"
#include "platform/text/TextStorageDelegate.h"

#include <algorithm>

namespace platform {

const QString TextStorageWillProcessEditingNotification
    = QStringLiteral("NSTextStorageWillProcessEditingNotification");
const QString TextStorageDidProcessEditingNotification
    = QStringLiteral("NSTextStorageDidProcessEditingNotification");

TextStorage::TextStorage()
{
    registerTextArchiveCodecs();
}

TextStorage::TextStorage(const AttributedString& string)
    : AttributedString(string)
{
    registerTextArchiveCodecs();
}

TextStorage::TextStorage(const QString& string, const QVariantMap& attributes)
    : AttributedString(string, attributes)
{
}

TextStorage::~TextStorage()
{
    // Managers can be held elsewhere and outlive the storage, so their pointers back to it are
    // cleared.
    for (const auto& manager : _layoutManagers)
        manager->setTextStorage(nullptr);
}

void TextStorage::addLayoutManager(std::shared_ptr<LayoutManager> manager)
{
    if (!manager || manager->textStorage() == this)
        return;
    // Leaving the previous storage first keeps a manager in one list at a time; the manager
    // parameter holds it alive meanwhile.
    if (TextStorage* previous = manager->textStorage())
        previous->removeLayoutManager(manager.get());
    _layoutManagers.push_back(manager);
    manager->setTextStorage(this);
}

void TextStorage::removeLayoutManager(LayoutManager* manager)
{
    const auto found = std::find_if(_layoutManagers.begin(), _layoutManagers.end(),
        [manager](const std::shared_ptr<LayoutManager>& m) { return m.get() == manager; });
    if (found == _layoutManagers.end())
        return;
    const std::shared_ptr<LayoutManager> keep = *found; // alive until it has let go of this storage
    _layoutManagers.erase(found);
    keep->setTextStorage(nullptr);
}

void TextStorage::beginEditing()
{
    ++_editingDepth;
}

void TextStorage::endEditing()
{
    // An unmatched call is ignored, so the depth can't wrap below zero.
    if (_editingDepth == 0)
        return;
    if (--_editingDepth == 0)
        processEditing();
}

// While managers and did-process observers run, this is the edit being delivered, even if they
// make new ones. In the will-process notice it is still the pending edit.
unsigned TextStorage::editedMask() const
{
    return _current.mask ? _current.mask : _pending.mask;
}

Range TextStorage::editedRange() const
{
    return _current.mask ? _current.range : _pending.range;
}

qint64 TextStorage::changeInLength() const
{
    return _current.mask ? _current.delta : _pending.delta;
}

// Called after the text has changed, with the range as it was before. Replacing 3 characters at 5
// by 10 gives { 5, 10 } and delta 7; an attribute change at { 20, 4 } in the same group widens
// that to { 5, 19 }.
void TextStorage::edited(unsigned mask, Range oldRange, qint64 changeInLength)
{
    if (_pending.mask == 0) {
        _pending.range = oldRange;
        _pending.delta = 0;
    } else {
        _pending.range = unionRange(_pending.range, oldRange);
    }
    _pending.mask |= mask;
    _pending.delta += changeInLength;
    _pending.range.length = std::max<qint64>(_pending.range.length + changeInLength, 0);
    _pending.range.location = std::min(_pending.range.location, length());
    _pending.range.length = std::min(_pending.range.length, length() - _pending.range.location);
    if (_editingDepth == 0)
        processEditing();
}

void TextStorage::didReplaceCharacters(Range oldRange, qint64 newLength)
{
    edited(TextStorageEditedCharacters | TextStorageEditedAttributes, oldRange, newLength - oldRange.length);
}

void TextStorage::didChangeAttributes(Range range)
{
    edited(TextStorageEditedAttributes, range, 0);
}

// Edits made by observers while an edit is processed are processed next, in
// turn, so layout managers see every edit in order; attribute changes made
// while the will-process notice runs join the edit it announces.
void TextStorage::processEditing()
{
    // A change made by an observer ends here and stays pending for the running loop.
    if (_processing)
        return;
    _processing = true;
    while (_pending.mask != 0) {
        if (_delegate)
            _delegate->textStorageWillProcessEditing(*this);
        NotificationCenter::defaultCenter().postNotification(TextStorageWillProcessEditingNotification, this);
        // Taken only after the will-process notice, so changes made there are included; clearing
        // _pending lets later ones start a new edit.
        _current = _pending;
        _pending = {};
        notifyLayoutManagers(_current);
        if (_delegate)
            _delegate->textStorageDidProcessEditing(*this);
        NotificationCenter::defaultCenter().postNotification(TextStorageDidProcessEditingNotification, this);
        _current = {};
    }
    _processing = false;
}

void TextStorage::notifyLayoutManagers(const Edit& edit)
{
    // A copy, since a manager may be added or removed during the calls. One that has left in the
    // meantime is skipped.
    const auto managers = _layoutManagers;
    for (const auto& manager : managers) {
        if (manager->textStorage() == this)
            manager->textStorageEdited(*this, edit.mask, edit.range, edit.delta);
    }
}

} // namespace platform
