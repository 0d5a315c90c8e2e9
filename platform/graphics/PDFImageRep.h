// A PDF picture: its first page through poppler, rasterised for the screen and
// drawn as vectors into print and PDF output (poppler's QPainter back end).
#pragma once

#include "platform/foundation/Error.h"
#include "platform/graphics/ImageRep.h"

#include <QByteArray>

#include <memory>
#include <mutex>

class QPicture;

namespace Poppler {
class Document;
}

namespace platform {

class PDFImageRep : public ImageRep {
public:
    // The representation of PDF data, or null with an error.
    static std::shared_ptr<PDFImageRep> imageRepWithData(const QByteArray& data, Error* error = nullptr);
    ~PDFImageRep() override;

    Kind kind() const override { return Kind::PDF; }
    // The first page's size in points.
    QSizeF size() const override { return _size; }
    QImage bitmap(QSize pixels = {}) const override;
    void drawInRect(QPainter& painter, const QRectF& rect) const override;

    const QByteArray& PDFRepresentation() const { return _data; }

private:
    PDFImageRep(QByteArray data, std::unique_ptr<Poppler::Document> document, QSizeF size);
    // The page as painter commands, recorded on first use: tiles replay it.
    const QPicture& recordedPage() const;

    QByteArray _data;
    std::unique_ptr<Poppler::Document> _document;
    QSizeF _size;
    mutable std::mutex _recordingMutex;
    mutable std::unique_ptr<QPicture> _recorded;
};

} // namespace platform
