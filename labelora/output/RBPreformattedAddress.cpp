// Preformatted address blocks.
#include "labelora/output/RBPreformattedAddress.h"

#include "labelora/output/RBMergeEnvironment.h"

#include "labelora/model/RBTextArea.h"
#include "labelora/model/RBValueForms.h"

#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Block names, field names and the fixed words of a block are all looked up in this one string
// table.
const QString tableName = QStringLiteral("PreformattedAddressFields");

// The two translation keys of one block layout, for the sender and for the recipient. The position
// in blockKinds plus one is the case number in preformattedAddressStringForFieldStr, so entries
// and cases have to be moved together.
struct BlockKind {
    const char* myKey;
    const char* key;
};

// Kinds 1 to 10.
const BlockKind blockKinds[] = {
    { "MyPrefix+Name", "Prefix+Name" },
    { "MyCompanyAddress", "CompanyAddress" },
    { "MyName+Company", "Name+Company" },
    { "MyCompany+Attention", "Company+Attention" },
    { "MyName+Title+Company", "Name+Title+Company" },
    { "MyName+Dept+Company", "Name+Dept+Company" },
    { "MyName+Title+Dept+Company", "Name+Title+Dept+Company" },
    { "MyName+Spouse", "Name+Spouse" },
    { "MyFamily", "Family" },
    { "MyWedding Invitation", "Wedding Invitation" },
};

// An empty text has no character to read a font from, so the default font stands in.
double lineHeightOf(const platform::AttributedString& text)
{
    return text.length() > 0
        ? platform::Font::fontFromAttributeValue(text.attributeAtIndex(platform::FontAttributeName, 0))
              .defaultLineHeight()
        : platform::Font().defaultLineHeight();
}

} // namespace

RBPreformattedAddress::RBPreformattedAddress(
    const RBMergeEnvironment& environment, FieldAttributes fieldAttributes)
    : _environment(environment)
    , _fieldAttributes(std::move(fieldAttributes))
{
}

QString RBPreformattedAddress::translated(const QString& key) const
{
    return _environment.localizedString(key, tableName);
}

// Compares with the translated names, so blockName has to be in the language of the environment's
// bundle. Both names of a pair give the same kind: "MyFamily" and "Family" are both 9. An unknown
// name gives 0, which leads to the plain layout of name and address.
int RBPreformattedAddress::kindOfBlock(const QString& blockName) const
{
    for (int kind = 0; kind < int(std::size(blockKinds)); ++kind) {
        if (blockName == translated(QString::fromLatin1(blockKinds[kind].myKey))
            || blockName == translated(QString::fromLatin1(blockKinds[kind].key)))
            return kind + 1;
    }
    return 0;
}

// Goes by the translated prefix alone and does not ask whether the block is known. A translation
// therefore has to begin the names of the sender's blocks with its word for "My".
bool RBPreformattedAddress::isMyBlock(const QString& blockName) const
{
    return blockName.startsWith(translated(QStringLiteral("My")));
}

// The prefix is joined to the key before translation, so "MyCompany" needs an entry of its own in
// the table. The translated name is both the text of the run and the name its attributes are asked
// for; the design scan later finds the field by that text.
platform::AttributedString RBPreformattedAddress::fieldRun(const QString& key, bool isMyField) const
{
    const QString name = translated(isMyField ? QStringLiteral("My") + key : key);
    return platform::AttributedString(name, { { ABSFieldAttributeName, _fieldAttributes(name) } });
}

// Brackets are not translated, but they carry the field attribute like a field, which sets them
// apart from brackets typed as ordinary text.
platform::AttributedString RBPreformattedAddress::bracketRun(const QString& bracket) const
{
    return platform::AttributedString(bracket, { { ABSFieldAttributeName, _fieldAttributes(bracket) } });
}

// Makes the pieces first, then lists them in the order of the block's kind and joins them. Kind 3,
// for instance, gives three lines: addressee, the matching company or person, and address. The
// flag isMyField applies to every field of the block, so sender and recipient fields are never
// mixed.
platform::AttributedString RBPreformattedAddress::preformattedAddressStringForFieldStr(
    const QString& blockName, bool isMyField) const
{
    const auto field = [&](const char* key) { return fieldRun(QString::fromLatin1(key), isMyField); };
    // Fixed words are plain runs without the field attribute. Their blanks belong to the
    // translation key, so "and " with its trailing blank is the entry to look up.
    const auto text
        = [&](const char* key) { return platform::AttributedString(translated(QString::fromLatin1(key))); };
    const platform::AttributedString name = field("First+Last");
    // The addressee line as the address book shows a card: the company of a
    // company card (or of a card without a person's name), else the name; then
    // the organisation of a person, or the person of a company, where the block
    // has a company line.
    const platform::AttributedString addressee = field("NameOrCompany");
    const platform::AttributedString addresseeCompany = field("CompanyOrName");
    const platform::AttributedString address = field("Address");
    const platform::AttributedString company = field("Company");
    const platform::AttributedString title = field("JobTitle");
    const platform::AttributedString department = field("Department");
    const platform::AttributedString open = bracketRun(QStringLiteral("["));
    const platform::AttributedString close = bracketRun(QStringLiteral("]"));
    const platform::AttributedString lineBreak(QStringLiteral("\r"));
    const platform::AttributedString blank(QStringLiteral(" "));

    QList<platform::AttributedString> parts;
    switch (kindOfBlock(blockName)) {
    case 1:
        parts = { open, field("Prefix"), blank, close, addressee, lineBreak, address };
        break;
    case 2:
        parts = { company, lineBreak, address };
        break;
    case 3:
        parts = { addressee, lineBreak, addresseeCompany, lineBreak, address };
        break;
    case 4:
        parts = { company, lineBreak, text("Attention: "), name, lineBreak, address };
        break;
    case 5:
        parts = { addressee, lineBreak, title, lineBreak, addresseeCompany, lineBreak, address };
        break;
    case 6:
        parts = { addressee, lineBreak, department, lineBreak, addresseeCompany, lineBreak, address };
        break;
    case 7:
        parts = { addressee, lineBreak, title, lineBreak, department, lineBreak, addresseeCompany, lineBreak,
            address };
        break;
    case 8:
        // The joining word and the blank after the spouse stand inside the brackets, so the
        // bracketed group carries its own spacing between first and last name.
        parts = { field("First"), blank, open, text("and "), field("Spouse"), blank, close, field("Last"),
            lineBreak, address };
        break;
    case 9:
        parts = { text("The "), field("Last"), text(" Family"), lineBreak, address };
        break;
    case 10:
        parts = { text("Mr. and Mrs. "), name, lineBreak, address };
        break;
    default:
        // A name that matches no kind still gives a usable address block.
        parts = { addressee, lineBreak, address };
        break;
    }
    platform::AttributedString block;
    for (const platform::AttributedString& part : parts)
        block.appendAttributedString(part);
    return block;
}

// Builds the text of a block, then a box for it that is shrunk to suit the label. The box is
// returned at the origin; placing it is left to the caller.
std::shared_ptr<RBTextArea> RBPreformattedAddress::textObjForPreformattedFieldStr(const QString& blockName,
    const QVariantMap& layout, const std::optional<platform::FontDescriptor>& selectedFont,
    double zoomFactor) const
{
    // This one answer chooses both the sender's or recipient's fields and, at the end, the type of
    // the box.
    const bool isMyBlock = this->isMyBlock(blockName);
    platform::AttributedString text = preformattedAddressStringForFieldStr(blockName, isMyBlock);
    const auto wholeText = platform::Range { 0, text.length() };
    platform::Font font = selectedFont ? platform::Font(*selectedFont) : platform::Font::userFontOfSize(0);
    // Without a selected font the text is left as built, and the user font only serves as the
    // starting size if the text has to shrink.
    if (selectedFont)
        text.addAttribute(platform::FontAttributeName, font.attributeValue(), wholeText);
    double lineHeight = selectedFont ? font.defaultLineHeight() : lineHeightOf(text);

    const double labelWidth = rbvalues::realValue(layout.value(QStringLiteral("labelWidth")));
    const double labelHeight = rbvalues::realValue(layout.value(QStringLiteral("labelHeight")));
    // Leaves 20 of the label's width free, within 1 to 200: a width of 100 gives 80, 300 gives the
    // limit of 200, and 15 gives 1 instead of a negative width.
    const double width = std::max(1.0, std::min(200.0, labelWidth - 20));

    auto area = std::make_shared<RBTextArea>();
    area->setZoomFactor(zoomFactor);
    // The width has to be in place before textHeight is asked. The height of 1 is provisional and
    // replaced once the font is settled.
    area->setBounds(QRectF(0, 0, width, 1));
    area->setContents(text);
    double height = 2 * lineHeight + area->textHeight();
    // Shrinks the font by a tenth, rounded down, until the box leaves 10 of the label's height
    // free: 12 goes to 10, 9, 8 and so on. Rounding down makes each step smaller and the size ends
    // at 2, so the loop finishes even on a label too low for the text, and the box may then be
    // higher than the label.
    while (height > labelHeight - 10 && font.pointSize() > 2) {
        font = font.fontWithSize(std::max(2.0, std::floor(font.pointSize() * 0.9)));
        text.addAttribute(platform::FontAttributeName, font.attributeValue(), wholeText);
        // The contents and the line height are renewed with the font, so the next test measures
        // the smaller text.
        area->setContents(text);
        lineHeight = font.defaultLineHeight();
        height = 2 * lineHeight + area->textHeight();
    }
    area->setBounds(QRectF(0, 0, width, height));
    // The design scan reads this type: a delivery address box makes it ask for contacts, while a
    // return address box is passed over.
    area->setTextBoxType(isMyBlock ? RBTextArea::ReturnAddressBox : RBTextArea::DeliveryAddressBox);
    return area;
}
