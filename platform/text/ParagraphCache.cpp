#include "platform/text/ParagraphCache.h"

#include "platform/text/ParagraphLayout.h"

namespace platform {

std::shared_ptr<ParagraphLayout> ParagraphCache::layoutFor(const AttributedString& text, Range paragraph)
{
    auto& entry = _byStart[paragraph.location];
    if (!entry || entry->characters() != paragraph)
        entry = std::make_shared<ParagraphLayout>(text, paragraph);
    return entry;
}

void ParagraphCache::textEdited(Range oldRange, qint64 changeInLength)
{
    // A paragraph that ends where the edit starts goes too: its terminator may
    // join the edited characters ("\r" followed by an inserted "\n").
    auto it = _byStart.begin();
    while (it != _byStart.end() && maxRange(it->second->characters()) < oldRange.location)
        ++it;
    while (it != _byStart.end() && it->first <= maxRange(oldRange))
        it = _byStart.erase(it);
    if (changeInLength == 0)
        return;
    std::map<qint64, std::shared_ptr<ParagraphLayout>> moved;
    while (it != _byStart.end()) {
        it->second->moveBy(changeInLength);
        moved.emplace(it->first + changeInLength, std::move(it->second));
        it = _byStart.erase(it);
    }
    _byStart.merge(moved);
}

} // namespace platform
