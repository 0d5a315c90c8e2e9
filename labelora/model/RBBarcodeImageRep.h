// A barcode picture as a representation of a platform image: vector data,
// so it draws as vectors into print and PDF output and is rasterised at the
// device's pixels on the screen, like a PDF picture.
#pragma once

#include "frameworks/QKBarcode/QKBarcodeImage.h"

#include "platform/graphics/ImageRep.h"

class RBBarcodeImageRep : public platform::ImageRep {
public:
    explicit RBBarcodeImageRep(QKBarcodeImage picture)
        : _picture(std::move(picture))
    {
    }

    Kind kind() const override { return Kind::PDF; }
    QSizeF size() const override { return _picture.size(); }
    // One pixel a point when pixels is empty.
    QImage bitmap(QSize pixels = {}) const override;
    void drawInRect(QPainter& painter, const QRectF& rect) const override;
    // The ground, bars and text all lie inside the picture.
    bool drawsInsideRect() const override { return true; }

private:
    QKBarcodeImage _picture;
};
