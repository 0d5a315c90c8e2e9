// Scanning a design for the records it needs.
#include "labelora/output/RBDesignScan.h"

#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/model/RBValueForms.h"

namespace {

// Walks the field runs of a text until one sets a result.
void scanText(const platform::AttributedString& text, const RBFieldFinder& fieldForFieldName,
    RBDesignScanResult& result)
{
    // Runs that carry ABSFieldAttributeName are the fields of the text. The attribute's value is
    // only tested for presence; the name to look up is the text of the run itself.
    text.enumerateAttribute(ABSFieldAttributeName, { 0, text.length() },
        [&](const QVariant& value, platform::Range range, bool* stop) {
            if (!value.isValid())
                return;
            bool isMyField = false;
            const QVariantMap field
                = fieldForFieldName(text.string().mid(range.location, range.length), &isMyField);
            const qint64 type = rbvalues::integerValue(field.value(QStringLiteral("propertyType")));
            const QVariant isContactField = field.value(QStringLiteral("isContactField"));
            // Type 15 is the type RBCalendarFieldGroupList gives its fields, and it is tested
            // first, so such a field counts as an activity field even when it comes from the
            // user's own card. Otherwise a field without an "isContactField" entry counts as a
            // contact field, and only an explicit false rules it out. A name the finder does not
            // know gives an empty map and lets the walk go on.
            if (!field.isEmpty() && type == 15)
                result.foundActivityField = true;
            else if (!field.isEmpty() && !isMyField && type != 10 && type != 11
                && (!isContactField.isValid() || rbvalues::boolValue(isContactField)))
                result.foundOtherContactField = true;
            *stop = result.foundActivityField || result.foundOtherContactField;
        });
}

} // namespace

RBDesignScanResult RBScanGraphicsForContactFields(
    const RBDocument& document, const RBFieldFinder& fieldForFieldName)
{
    RBDesignScanResult result;
    for (qint64 page = 0; page < document.numPages(); ++page) {
        for (const RBLayer& layer : *document.graphicsOnPage(page)) {
            for (const RBGraphicRef& graphic : layer) {
                const auto* barcode = dynamic_cast<const RBBarcodeImage*>(graphic.get());
                if (barcode && barcode->barcodeDataSource() == RBBarcodeImage::AddressBookFieldDataSource) {
                    result.foundOtherContactField = true;
                    // The barcode settles the need for contacts, but a delivery address box may
                    // still follow in this layer.
                    continue;
                }
                if (!graphic->isTextBox() && !graphic->isShapeWithText())
                    continue;
                const auto* area = dynamic_cast<const RBTextArea*>(graphic.get());
                if (!area)
                    continue;
                // The type of the box is enough here: its text is not read, and both flags are set
                // whatever fields it holds.
                if (area->textBoxType() == RBTextArea::DeliveryAddressBox) {
                    result.foundDeliveryAddress = true;
                    result.foundOtherContactField = true;
                    break;
                }
                // A return address box holds the sender's block, so its fields ask for no
                // contacts.
                if (area->textBoxType() == RBTextArea::ReturnAddressBox)
                    continue;
                const auto contents = area->contents();
                // Text is read only while neither flag is set, so the first deciding field in a
                // text wins. After that only barcodes and delivery address boxes can add to the
                // result.
                if (contents && !result.foundOtherContactField && !result.foundActivityField)
                    scanText(*contents, fieldForFieldName, result);
                if (result.foundActivityField
                    || (result.foundOtherContactField && result.foundDeliveryAddress))
                    break;
            }
        }
    }
    return result;
}
