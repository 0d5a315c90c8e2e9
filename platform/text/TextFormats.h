// How text attributes and paragraph styles become Qt's character formats and
// text options for shaping. Only what changes the shapes and advances goes
// into a format (font, kerning, stretch, the room of attachments); colours,
// strokes, lines, shifts and the pictures of attachments are drawn by the
// layout manager.
#pragma once

#include "platform/foundation/Range.h"
#include "platform/text/AttributeSet.h"
#include "platform/text/ParagraphStyle.h"

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>

class QPaintDevice;

namespace platform {

class AttributedString;
class Font;

// Qt sizes inline objects only inside a text document, so an attachment
// character is shaped as this digit (a glyph every font has), spaced out to
// its picture's width; attachments are drawn, never their stand-ins.
inline constexpr char16_t AttachmentStandIn = u'0';

// Layout happens on a device of 72 dots per inch, so that a point is one unit.
QPaintDevice* pointsPaintDevice();

Font fontOfAttributes(const AttributeSet& attributes);

// Qt sets a font only at a whole pixel size. Text whose fonts all have whole
// sizes is shaped at scale 1, a point being one unit; text with a fractional
// size is shaped at a finer scale, every font size and length multiplied by
// it, so that it measures as its sizes ask (ParagraphLine divides it out).
// Very large fonts, whose rounding hardly shows, stay at scale 1.
double shapingScale(const AttributedString& text, Range range);

// Fonts, formats and options at a shaping scale.
QFont shapingFont(const AttributeSet& attributes, double scale = 1);
QTextCharFormat shapingFormat(const AttributeSet& attributes, double scale = 1);
// The formats of a range of the text, in the range's own positions.
// Neighbouring runs that shape alike share one format, so kerning and
// ligatures carry across colour changes. Kerns and attachments take
// per-character spacing.
QList<QTextLayout::FormatRange> shapingFormats(const AttributedString& text, Range range, double scale = 1);
// Whether a layout whose font is that of the attributes at fontIndex needs
// the formats of the range: not for one run of those attributes without kern
// or attachment, whose one format would say no more than the font.
bool needsShapingFormats(const AttributedString& text, Range range, qint64 fontIndex);
ParagraphStyle paragraphStyleOfAttributes(const AttributeSet& attributes);

// Whether the paragraph runs right to left: its style's direction, or for a
// natural direction the first strong character of its text.
bool isRightToLeftParagraph(const ParagraphStyle& style, const QString& text);
QTextOption textOptionForParagraph(const ParagraphStyle& style, bool rightToLeft, double scale = 1);

} // namespace platform
