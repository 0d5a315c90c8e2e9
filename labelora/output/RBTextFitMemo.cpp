// The memo of merged texts that fit their boxes.
#include "labelora/output/RBTextFitMemo.h"

std::optional<bool> RBTextFitMemo::fits(const platform::AttributedString& text, const QSizeF& size) const
{
    const auto found = _entries.constFind(text.string());
    if (found == _entries.cend())
        return std::nullopt;
    for (const Entry& entry : *found) {
        if (entry.size == size && entry.text == text)
            return entry.fits;
    }
    return std::nullopt;
}

void RBTextFitMemo::remember(const platform::AttributedString& text, const QSizeF& size, bool fits)
{
    // A full memo is emptied whole before the insertion: with 4096 entries kept, the next call
    // leaves just the new one. The same text remembered again counts again.
    if (_count >= MaximumTexts)
        clear();
    // Must stay in step with the count, which sums the entries over all the lists.
    _entries[text.string()].push_back({ text, size, fits });
    ++_count;
}

void RBTextFitMemo::clear()
{
    _entries.clear();
    _count = 0;
}
