// How text attributes and paragraph styles become Qt's character formats and
// text options for shaping. Only what changes the shapes and advances goes
// into a format (font, kerning, stretch); colours, strokes, lines and shifts
// are drawn by the layout manager.
#pragma once

#include "platform/text/AttributeSet.h"
#include "platform/text/ParagraphStyle.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextOption>

class QPaintDevice;

namespace platform {

class Font;

// Layout happens on a device of 72 dots per inch, so that a point is one unit.
QPaintDevice* pointsPaintDevice();

Font fontOfAttributes(const AttributeSet& attributes);
QFont shapingFont(const AttributeSet& attributes);
QTextCharFormat shapingFormat(const AttributeSet& attributes);
ParagraphStyle paragraphStyleOfAttributes(const AttributeSet& attributes);

// Whether the paragraph runs right to left: its style's direction, or for a
// natural direction the first strong character of its text.
bool isRightToLeftParagraph(const ParagraphStyle& style, const QString& text);
QTextOption textOptionForParagraph(const ParagraphStyle& style, bool rightToLeft);

} // namespace platform
