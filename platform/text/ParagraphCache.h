// Shaped paragraphs of one text, kept until an edit touches them, so that a
// relayout after a change of containers or an invalidation without an edit
// does not shape the text again. Glyphs depend only on the characters and
// their attributes; the text storage reports every edit of either. A new
// paragraph is taken from the layouts of equal paragraphs that no layout
// manager holds any more, when there is one.
#pragma once

#include "platform/foundation/Range.h"

#include <map>
#include <memory>

namespace platform {

class AttributedString;
class ParagraphLayout;

class ParagraphCache {
public:
    // The cached layout of exactly this paragraph, or a new one (then cached).
    std::shared_ptr<ParagraphLayout> layoutFor(const AttributedString& text, Range paragraph);
    // The characters of oldRange were replaced; paragraphs that touch it go,
    // later ones move by changeInLength.
    void textEdited(Range oldRange, qint64 changeInLength);
    void clear() { _byStart.clear(); }

private:
    std::map<qint64, std::shared_ptr<ParagraphLayout>> _byStart;
};

} // namespace platform
