/*
 * Works on a copy of the text: the recorded range and dictionary are checked against the present
 * contents first, and the copy replaces them in a single call, so a refusal leaves the text
 * untouched.
 */
#include "labelora/canvas/RBFieldRewrite.h"

#include "labelora/model/RBTextArea.h"

#include "platform/foundation/GeometryStrings.h"
#include "platform/text/TextStorage.h"

bool rewriteFieldOfRolloverEntry(RBTextArea& text, const QVariantMap& entry, const QVariantMap& dictionary)
{
    const std::shared_ptr<platform::TextStorage> contents = text.contents();
    if (!contents)
        return false;
    // In a text of 10 characters, location 8 with length 3 would end at 11 and is refused.
    const platform::Range range = platform::rangeFromString(entry.value(QStringLiteral("RBFieldRange")).toString());
    if (range.length <= 0 || range.location < 0 || range.location + range.length > contents->length())
        return false;
    platform::Range run;
    // The reported run must cover the whole range; a longer run passes, but only the recorded
    // range is rewritten.
    const QVariant present = contents->attributeAtIndex(ABSFieldAttributeName, range.location, &run);
    if (present.toMap() != entry.value(QStringLiteral("RBFieldDictionary")).toMap() || run.location > range.location
        || run.location + run.length < range.location + range.length)
        return false;
    platform::AttributedString rewritten(*contents);
    rewritten.removeAttribute(ABSFieldAttributeName, range);
    rewritten.addAttribute(ABSFieldAttributeName, dictionary, range);
    text.setContents(rewritten);
    text.resetFieldRolloverArray();
    return true;
}
