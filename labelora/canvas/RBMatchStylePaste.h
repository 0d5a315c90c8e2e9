// Paste and Match Style of the design's text views: the pasteboard's plain
// text, or the characters of its rich text, takes the attributes of the text
// it replaces, and the menu item is enabled only while there is text to paste.
#pragma once

namespace platform {
class TextView;
class ValidatedItem;
}

// False, changing nothing, when the general pasteboard offers neither plain
// nor rich text: the caller then runs the platform's paste.
bool pasteAndMatchStyle(platform::TextView& view);

// The item of "pasteAndMatchStyle:" only while the pasteboard offers text; every other item.
bool validatePasteAndMatchStyleItem(const platform::ValidatedItem& item);
