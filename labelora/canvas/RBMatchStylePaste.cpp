// Paste and Match Style.
#include "labelora/canvas/RBMatchStylePaste.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/Responder.h"
#include "platform/foundation/StringTable.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextView.h"

using platform::Range;

namespace {

const QStringList& textTypes()
{
    static const QStringList types { platform::StringPboardType, platform::RTFDPboardType };
    return types;
}

// Rich text is wrapped in mime data and read by the text view's own drag reader, and only its
// characters are kept. Data the reader can't turn into text gives an empty string.
QString pastedString(const platform::Pasteboard& pasteboard, const QString& type)
{
    if (type == platform::StringPboardType)
        return pasteboard.stringForType(type);
    QMimeData data;
    data.setData(platform::mimeTypeForPasteboardType(type), pasteboard.dataForType(type));
    const std::optional<platform::AttributedString> text = platform::TextView::draggedText(data);
    return text ? text->string() : QString();
}

} // namespace

// As in any plain replacement, the characters take the attributes of the
// first replaced character, or of the one before the caret (after it at the start).
bool pasteAndMatchStyle(platform::TextView& view)
{
    const platform::Pasteboard& pasteboard = platform::Pasteboard::generalPasteboard();
    const QString type = pasteboard.availableTypeFromArray(textTypes());
    if (type.isEmpty())
        return false;
    platform::TextStorage* storage = view.textStorage();
    // True although nothing changes, because false would send the caller on to the platform's
    // paste.
    if (!storage)
        return true;
    const QString string = pastedString(pasteboard, type);
    const Range selection = view.selectedRange();
    // These stay in use only when the storage is empty, since there is then no character to copy
    // attributes from.
    QVariantMap attributes = view.typingAttributes();
    if (storage->length() > 0) {
        // With five characters, a selection starting at 3 reads index 3, a caret at 3 reads 2, a
        // caret at the end reads 4 and a caret at 0 reads 0. Subtracting one can't go below zero,
        // because location 0 takes the other branch.
        const qint64 index = selection.length > 0 || selection.location == 0
            ? std::min(selection.location, storage->length() - 1)
            : selection.location - 1;
        attributes = storage->attributesAtIndex(index);
    }
    view.replaceCharactersInRange(selection, platform::AttributedString(string, attributes),
        platform::localizedString(QStringLiteral("Paste"), QStringLiteral("UndoStrings")));
    return true;
}

// Shares textTypes() with the paste, so both accept the same pasteboard types.
bool validatePasteAndMatchStyleItem(const platform::ValidatedItem& item)
{
    if (item.action() != QStringLiteral("pasteAndMatchStyle:"))
        return true;
    return !platform::Pasteboard::generalPasteboard().availableTypeFromArray(textTypes()).isEmpty();
}
