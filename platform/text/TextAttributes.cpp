/*
 * Defines the keys under which text attributes are stored and looked up.
 */
#include "platform/text/TextAttributes.h"

namespace platform {

// These objects are set up at program start, so the initializer of a global in another source file
// cannot rely on them being filled yet.
const QString FontAttributeName = QStringLiteral("NSFont");
const QString ForegroundColorAttributeName = QStringLiteral("NSColor");
const QString BackgroundColorAttributeName = QStringLiteral("NSBackgroundColor");
// The same text also names the paragraph style codec in the archives, but the two uses are
// independent: here it is the key of an attribute.
const QString ParagraphStyleAttributeName = QStringLiteral("NSParagraphStyle");
const QString KernAttributeName = QStringLiteral("NSKern");
const QString StrokeWidthAttributeName = QStringLiteral("NSStrokeWidth");
const QString StrokeColorAttributeName = QStringLiteral("NSStrokeColor");
// The text lacks the "Style" of the constant's name, as it does for strikethrough.
const QString UnderlineStyleAttributeName = QStringLiteral("NSUnderline");
const QString UnderlineColorAttributeName = QStringLiteral("NSUnderlineColor");
const QString StrikethroughStyleAttributeName = QStringLiteral("NSStrikethrough");
const QString StrikethroughColorAttributeName = QStringLiteral("NSStrikethroughColor");
// Note the capital S inside the text; QString keys are compared with case.
const QString SuperscriptAttributeName = QStringLiteral("NSSuperScript");
const QString BaselineOffsetAttributeName = QStringLiteral("NSBaselineOffset");
const QString LigatureAttributeName = QStringLiteral("NSLigature");
const QString ShadowAttributeName = QStringLiteral("NSShadow");
const QString ObliquenessAttributeName = QStringLiteral("NSObliqueness");
const QString ExpansionAttributeName = QStringLiteral("NSExpansion");
const QString AttachmentAttributeName = QStringLiteral("NSAttachment");

} // namespace platform
