// Picture encoders over QImageWriter (TIFF through Qt's image-format plugins).
#include "platform/graphics/ImageWriting.h"

#include "platform/graphics/Image.h"
#include "platform/graphics/PDFImageRep.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A negative quality or compression leaves the writer's default in place; a failed write gives
// empty data.
QByteArray encode(const QImage& image, const char* format, int quality, int compression)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image))
        return {};
    return data;
}

} // namespace

QByteArray JPEGRepresentation(const QImage& image, double factor)
{
    // JPEG has no transparency: transparent parts become white.
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        // The new image starts with a default resolution, so the original's is copied to reach the
        // file.
        opaque.setDotsPerMeterX(image.dotsPerMeterX());
        opaque.setDotsPerMeterY(image.dotsPerMeterY());
        opaque.fill(Qt::white);
        // The painter ends with this block, before the pixels are encoded.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    // The factor becomes Qt's 0 to 100 scale: 0.7 gives 70, and 1.5 is held at 100.
    return encode(opaque, "jpeg", static_cast<int>(std::lround(std::clamp(factor, 0.0, 1.0) * 100)), -1);
}

QByteArray PNGRepresentation(const QImage& image)
{
    return encode(image, "png", -1, -1);
}

QByteArray TIFFRepresentation(const QImage& image)
{
    // Qt's TIFF writer: compression 1 is LZW.
    return encode(image, "tiff", -1, 1);
}

QByteArray PDFRepresentation(const Image& image)
{
    // The image's list keeps the representation alive after the temporary pointer is gone. With no
    // representation the cast gives null and drawing goes on below.
    if (const auto* pdf = dynamic_cast<const PDFImageRep*>(image.firstRepresentation().get()))
        return pdf->PDFRepresentation();
    const QSizeF size = image.size();
    if (!(size.width() > 0 && size.height() > 0))
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope finishes the PDF before data is returned: the painter goes first, then
        // the writer.
        QPdfWriter writer(&buffer);
        // At 72 dpi one unit is one point, so the picture's size serves directly as the drawing
        // rectangle.
        writer.setResolution(72);
        writer.setPageMargins({});
        writer.setPageSize(QPageSize(size, QPageSize::Point));
        QPainter painter(&writer);
        // Full opacity and no screen let vector data stay vectors.
        image.drawInRect(painter, QRectF(QPointF(), size), {}, 1, false);
    }
    return data;
}

} // namespace platform
