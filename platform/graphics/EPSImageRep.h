// An EPS picture: its PostScript, the bounding box from its comments, and the
// PDF made from it by ghostscript, through which it draws.
#pragma once

#include "platform/graphics/PDFImageRep.h"

namespace platform {

class EPSImageRep : public ImageRep {
public:
    // Converts the data; null with an error when they have no bounding box or
    // the converter fails.
    static std::shared_ptr<EPSImageRep> imageRepWithData(const QByteArray& data, Error* error = nullptr);

    Kind kind() const override { return Kind::EPS; }
    QSizeF size() const override { return _boundingBox.size(); }
    QImage bitmap(QSize pixels = {}) const override { return _pdf->bitmap(pixels); }
    void drawInRect(QPainter& painter, const QRectF& rect) const override { _pdf->drawInRect(painter, rect); }

    // In PostScript points, y up.
    const QRectF& boundingBox() const { return _boundingBox; }
    const QByteArray& EPSRepresentation() const { return _data; }
    const PDFImageRep& PDFRepresentation() const { return *_pdf; }

    // The "%%HiResBoundingBox" or else "%%BoundingBox" comment's rectangle.
    static QRectF boundingBoxOfPostScript(const QByteArray& postScript);

private:
    EPSImageRep(QByteArray data, QRectF boundingBox, std::shared_ptr<PDFImageRep> pdf);

    QByteArray _data;
    QRectF _boundingBox;
    std::shared_ptr<PDFImageRep> _pdf;
};

} // namespace platform
