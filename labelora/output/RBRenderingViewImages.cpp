// The renderer: the pictures and barcodes of a record, made for the label or
// page being drawn and dropped with it.
#include "labelora/output/RBRenderingView.h"

#include "labelora/model/RBImage.h"
#include "labelora/output/RBContactServer.h"

#include "platform/foundation/UndoManager.h"

#include <cmath>

std::shared_ptr<RBImage> RBRenderingView::substituteImageForGraphic(const RBImage& graphic)
{
    const platform::UndoRegistrationDisabler noUndo(undoManager());
    auto copy = std::static_pointer_cast<RBImage>(graphic.copy());
    copy->setDocument(graphic.document());
    RBContactServer* server = contactServer();
    const platform::ImageRef picture = server ? server->substituteImageForGraphic(*copy, _contactIndex) : nullptr;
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
        if (size.width() > size.height()) {
            width = std::min(size.width(), box.width());
            height = width * size.height() / size.width();
        } else {
            height = std::min(size.height(), box.height());
            width = height * size.width() / size.height();
        }
    }
    if (!(width > 0 && height > 0)) {
        copy->setImage(QImage(), 0);
        return copy;
    }
    copy->setSpecialImageType(RBImage::PlainImage);
    copy->setImage(picture->bitmap(), 0);
    copy->setBoundsNoOtherChanges(QRectF(box.x(), box.y(), width, height));
    return copy;
}
