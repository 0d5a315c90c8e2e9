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
// lines are those of its last use. A bounded number is kept in two
// generations: a full generation becomes the older one and the oldest goes,
// but a layout lent from the older one moves to the newer, so that values
// that keep repeating among ones that never do stay shaped.
struct SharedParagraphLayouts {
    struct Entry {
        AttributedString text;
        std::shared_ptr<ParagraphLayout> layout;
    };
    struct Generation {
        QHash<QString, std::vector<Entry>> byCharacters;
        qsizetype count = 0;
    };
    static constexpr qsizetype MaximumParagraphsPerGeneration = 256;

    // The free layout of exactly these characters, taken out of its generation.
    static std::shared_ptr<ParagraphLayout> take(Generation& generation, const AttributedString& characters)
    {
        const auto found = generation.byCharacters.find(characters.string());
        if (found == generation.byCharacters.end())
            return nullptr;
        std::vector<Entry>& entries = *found;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->layout.use_count() == 1 && it->text == characters) {
                std::shared_ptr<ParagraphLayout> layout = std::move(it->layout);
                entries.erase(it);
                if (entries.empty())
                    generation.byCharacters.erase(found);
                --generation.count;
                return layout;
            }
        }
        return nullptr;
    }
    void keep(AttributedString characters, std::shared_ptr<ParagraphLayout> layout)
    {
        if (newer.count >= MaximumParagraphsPerGeneration) {
            older = std::move(newer);
            newer = Generation();
        }
        const QString key = characters.string();
        newer.byCharacters[key].push_back({ std::move(characters), std::move(layout) });
        ++newer.count;
    }

    Generation newer;
    Generation older;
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
    std::shared_ptr<ParagraphLayout> layout = SharedParagraphLayouts::take(shared.newer, characters);
    if (!layout)
        layout = SharedParagraphLayouts::take(shared.older, characters);
    if (layout)
        layout->moveBy(paragraph.location - layout->characters().location);
    else
        layout = std::make_shared<ParagraphLayout>(text, paragraph);
    shared.keep(std::move(characters), layout);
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
