#include "platform/text/ParagraphCache.h"

#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphLayout.h"
#include "platform/text/TextAttachment.h"

#include <QHash>
#include <QString>

#include <vector>

namespace platform {

namespace {

// Shaped paragraphs by their characters and attributes, shared by the layout
// managers of a thread: a value that repeats over the records of a merge is
// shaped once. A layout is lent only while no layout manager holds it, as its
// lines are those of its last use; a bounded number is kept.
struct SharedParagraphLayouts {
    struct Entry {
        AttributedString text;
        std::shared_ptr<ParagraphLayout> layout;
    };
    static constexpr qsizetype MaximumParagraphs = 512;
    QHash<QString, std::vector<Entry>> byCharacters;
    qsizetype count = 0;
};

std::shared_ptr<ParagraphLayout> sharedParagraphLayout(const AttributedString& text, Range paragraph)
{
    // An empty paragraph takes its style from the one before it; a picture
    // may change its size without changing the attributes that hold it.
    if (paragraph.length <= 0
        || QStringView(text.string())
               .mid(paragraph.location, paragraph.length)
               .contains(QChar(AttachmentCharacter)))
        return std::make_shared<ParagraphLayout>(text, paragraph);
    thread_local SharedParagraphLayouts shared;
    AttributedString characters = text.attributedSubstringFromRange(paragraph);
    if (const auto found = shared.byCharacters.find(characters.string());
        found != shared.byCharacters.end()) {
        for (SharedParagraphLayouts::Entry& entry : *found) {
            if (entry.layout.use_count() == 1 && entry.text == characters) {
                entry.layout->moveBy(paragraph.location - entry.layout->characters().location);
                return entry.layout;
            }
        }
    }
    auto layout = std::make_shared<ParagraphLayout>(text, paragraph);
    if (shared.count >= SharedParagraphLayouts::MaximumParagraphs) {
        shared.byCharacters.clear();
        shared.count = 0;
    }
    const QString key = characters.string();
    shared.byCharacters[key].push_back({ std::move(characters), layout });
    ++shared.count;
    return layout;
}

} // namespace

std::shared_ptr<ParagraphLayout> ParagraphCache::layoutFor(const AttributedString& text, Range paragraph)
{
    auto& entry = _byStart[paragraph.location];
    if (!entry || entry->characters() != paragraph)
        entry = sharedParagraphLayout(text, paragraph);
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
