// Names of the standard text attributes and the forms of their values.
//
// Values are QVariants: NSFont a FontDescriptor, NSColor / NSBackgroundColor /
// NSStrokeColor / NSUnderlineColor / NSStrikethroughColor a ColorRef,
// NSParagraphStyle a ParagraphStyle, NSShadow a platform::Shadow, NSAttachment
// a TextAttachmentRef, the others numbers. An absent attribute is not the
// same as a value of 0 (an absent kern is the font's own spacing, a kern of 0
// turns pair kerning off). A positive stroke width strokes the glyph outlines
// without filling them, a negative one fills and strokes, 0 only fills.
#pragma once

#include <QString>

namespace platform {

extern const QString FontAttributeName; // "NSFont"
extern const QString ForegroundColorAttributeName; // "NSColor"
extern const QString BackgroundColorAttributeName; // "NSBackgroundColor"
extern const QString ParagraphStyleAttributeName; // "NSParagraphStyle"
extern const QString KernAttributeName; // "NSKern", points added after each character
extern const QString StrokeWidthAttributeName; // "NSStrokeWidth", percent of the font size
extern const QString StrokeColorAttributeName; // "NSStrokeColor"
extern const QString UnderlineStyleAttributeName; // "NSUnderline"
extern const QString UnderlineColorAttributeName; // "NSUnderlineColor"
extern const QString StrikethroughStyleAttributeName; // "NSStrikethrough"
extern const QString StrikethroughColorAttributeName; // "NSStrikethroughColor"
extern const QString SuperscriptAttributeName; // "NSSuperScript", levels up (negative: down)
extern const QString BaselineOffsetAttributeName; // "NSBaselineOffset", points up
extern const QString LigatureAttributeName; // "NSLigature", 0 none, 1 default
extern const QString ShadowAttributeName; // "NSShadow"
extern const QString ObliquenessAttributeName; // "NSObliqueness", skew (tangent of the slant)
extern const QString ExpansionAttributeName; // "NSExpansion", log of the horizontal stretch
extern const QString AttachmentAttributeName; // "NSAttachment", a TextAttachmentRef on an attachment character

// Underline and strikethrough styles (the low byte of the attribute's value).
enum UnderlineStyle : int {
    UnderlineStyleNone = 0x00,
    UnderlineStyleSingle = 0x01,
    UnderlineStyleThick = 0x02,
    UnderlineStyleDouble = 0x09,
};

} // namespace platform
