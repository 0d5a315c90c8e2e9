// The renderer: the pictures and barcodes of a record, made for the label or
// page being drawn and dropped with it; the POSTNET barcode of the delivery
// address and the FIM mark of an envelope.
#include "labelora/output/RBRenderingView.h"

#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/output/RBContactServer.h"

#include "platform/foundation/UndoManager.h"
#include "platform/graphics/ImageResources.h"

#include <cmath>

// Works on a copy throughout, so the design's graphic keeps its own picture and box whatever the
// record brings. The result is never null: a record without a usable picture yields a copy with an
// empty image, and callers dereference it unchecked.
std::shared_ptr<RBImage> RBRenderingView::substituteImageForGraphic(const RBImage& graphic)
{
    const platform::UndoRegistrationDisabler noUndo(undoManager());
    auto copy = std::static_pointer_cast<RBImage>(graphic.copy());
    copy->setDocument(graphic.document());
    if (auto* barcode = dynamic_cast<RBBarcodeImage*>(copy.get()))
        barcode->setDrawnOnly(true);
    RBContactServer* server = contactServer();
    // The server is handed the copy, since for a barcode it writes the record's data into the
    // object it gets. Without a server a barcode copy goes back as it is and a picture copy is
    // emptied.
    const platform::ImageRef picture
        = server ? server->substituteImageForGraphic(*copy, _contactIndex) : nullptr;
    // A barcode draws its own symbol once the server has given it the record's data.
    if (graphic.specialImageType() == RBImage::BarcodeImage)
        return copy;
    if (!picture) {
        copy->setImage(QImage(), 0);
        return copy;
    }
    const QSizeF size = picture->size();
    const QRectF box = copy->bounds();
    double width = 0;
    double height = 0;
    // Fitted by the longer side only, never enlarged; a picture without size shows nothing.
    if (size.width() > 0 && size.height() > 0) {
        // A 400 by 200 picture in a 100 by 80 box gets width 100 and height 100 * 200 / 400 = 50.
        // A square one takes the other branch: 200 by 200 becomes 80 by 80.
        if (size.width() > size.height()) {
            width = std::min(size.width(), box.width());
            height = width * size.height() / size.width();
        } else {
            height = std::min(size.height(), box.height());
            width = height * size.width() / size.height();
        }
    }
    // Also catches a box with a zero side, which would leave nothing to draw.
    if (!(width > 0 && height > 0)) {
        copy->setImage(QImage(), 0);
        return copy;
    }
    copy->setSpecialImageType(RBImage::PlainImage);
    copy->setImage(picture->bitmap(), 0);
    // The corner of the box stays put, so a picture smaller than its box sits at the top left.
    copy->setBoundsNoOtherChanges(QRectF(box.x(), box.y(), width, height));
    return copy;
}

namespace {

// The FIM mark's place at the top of the label, 180 points from its right edge.
QRectF FIMBounds(double labelWidth)
{
    // On a label 684 points wide the mark spans 504 to 540, which leaves 144 points to its right.
    return QRectF(labelWidth - 180, 0, 36, 45);
}

} // namespace

std::shared_ptr<RBImage> RBRenderingView::makeFIMMark(qint64 type) const
{
    if (type < 1 || type > 4)
        return nullptr;
    // The range check above keeps the letter within A to D; type 3 gives 'A' + 2, hence "FIM-C".
    const QString name = QStringLiteral("FIM-") + QChar(u'A' + int(type - 1));
    // Bars sharp at the print quality.
    const QImage picture = platform::imageNamed(name, double(RBDocument::printQuality()) / 72);
    if (picture.isNull())
        return nullptr;
    auto mark = std::make_shared<RBImage>();
    mark->setImage(picture, 0);
    mark->setBoundsNoOtherChanges(FIMBounds(_labelWidth));
    return mark;
}

void RBRenderingView::setFIMType(qint64 type)
{
    const platform::UndoRegistrationDisabler noUndo(undoManager());
    _FIMBarcode = makeFIMMark(type);
}

// The mark's bounds derive from the label width at the time it was made, so they must be set again
// whenever that width changes. The picture itself is kept.
void RBRenderingView::placeFIMMark()
{
    if (_FIMBarcode)
        _FIMBarcode->setBoundsNoOtherChanges(FIMBounds(_labelWidth));
}

void RBRenderingView::setPostnetBarcodeLocation(qint64 location)
{
    const platform::UndoRegistrationDisabler noUndo(undoManager());
    _postnetBarcode.reset();
    _postnetBarcodeLocation = location;
    if (location == 0)
        return;
    _postnetBarcode = std::make_shared<RBBarcodeImage>(RBBarcodeImage::POSTNET);
    _postnetBarcode->setSpecialImageType(RBImage::BarcodeImage);
    _postnetBarcode->setBarcodeDataSource(RBBarcodeImage::AddressBookFieldDataSource);
    _postnetBarcode->setDocument(serverDocument());
    const QSizeF size = _postnetBarcode->barcodeImageSize();
    // Beside the address only the size counts here; postnetBarcodeBesideAddress works out the
    // position for each record.
    if (location == 1 || location == 2)
        _postnetBarcode->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), size));
    else if (location == 3)
        _postnetBarcode->setBoundsNoOtherChanges(
            QRectF(QPointF(_labelWidth - 270, _labelHeight - size.height() - 10), size));
}

bool RBRenderingView::isDeliveryAddress(const RBGraphic& graphic) const
{
    const auto* text = dynamic_cast<const RBTextArea*>(&graphic);
    return text && text->textBoxType() == RBTextArea::DeliveryAddressBox;
}

// The lookup goes by label counter and contact, so both must already be those of the label being
// drawn.
bool RBRenderingView::hasEditedText(const RBTextArea& address) const
{
    return address.editedTextForLabelIndex(_counter, _contactUID, nullptr).has_value();
}

// A positive shift moves the address down, a negative one up. With a barcode 9 points high,
// location 1 gives 16 for alignment 0 and 8 for alignment 1; location 2 gives -9 for alignment 1
// and -18 for alignment 2. The barcode is still drawn where the shift is 0. Location 3 has a fixed
// place on the label and is left out.
double RBRenderingView::verticalBarcodeShiftForGraphic(const RBGraphic& graphic, bool* drawBarcode) const
{
    *drawBarcode = false;
    if (!_postnetBarcode || _postnetBarcodeLocation == 3 || !isDeliveryAddress(graphic))
        return 0;
    *drawBarcode = true;
    const double h = _postnetBarcode->bounds().height();
    // The cast relies on isDeliveryAddress having confirmed a text area above.
    const qint64 vertical = static_cast<const RBTextArea&>(graphic).textBlockVerticalAlignment();
    if (_postnetBarcodeLocation == 1) {
        if (vertical == 0)
            return h + 7;
        if (vertical == 1)
            return (h + 7) / 2;
        return 0;
    }
    if (_postnetBarcodeLocation == 2) {
        if (vertical == 1)
            return -h;
        if (vertical == 2)
            return -2 * h;
    }
    return 0;
}

// Requires _postnetBarcode to be set. It takes the drawn address, not the design's, because the
// offsets depend on the merged text.
std::shared_ptr<RBImage> RBRenderingView::postnetBarcodeBesideAddress(const RBTextArea& drawn)
{
    std::shared_ptr<RBImage> barcode = substituteImageForGraphic(*_postnetBarcode);
    const QSizeF size = barcode->bounds().size();
    const QSizeF delta = drawn.blockAlignmentDelta();
    const QRectF box = drawn.bounds();
    const double x = box.x() + delta.width() + 5;
    // With the text starting at 120 and a barcode 9 high, location 1 gives y = 106, so the barcode
    // ends 5 points above the text. Otherwise, with 40 points of recipient text, y = 169, one
    // barcode height below its end.
    const double y = _postnetBarcodeLocation == 1
        ? delta.height() + box.y() - size.height() - 5
        : delta.height() + box.y() + drawn.recipientTextHeight() + size.height();
    barcode->setBoundsNoOtherChanges(QRectF(QPointF(x, y), size));
    return barcode;
}
