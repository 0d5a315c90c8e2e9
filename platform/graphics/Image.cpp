// Pictures: reading by content, bitmaps and drawing.
#include "platform/graphics/Image.h"

#include "platform/foundation/FileOperations.h"
#include "platform/graphics/BitmapReading.h"
#include "platform/graphics/EPSImageRep.h"
#include "platform/graphics/ImageConverters.h"
#include "platform/graphics/PDFImageRep.h"

#include <QPainter>

#include <cmath>

namespace platform {

namespace {

// Larger files than this are no pictures we open.
constexpr qint64 maximumFileSize = qint64(2) << 30;

// Wraps the decoded pixels, or passes on null; the caller's error is handed straight to
// readBitmap.
std::shared_ptr<const ImageRep> bitmapRepresentation(const QByteArray& data, Error* error)
{
    const std::optional<QImage> bitmap = readBitmap(data, error);
    return bitmap ? std::make_shared<BitmapImageRep>(*bitmap) : nullptr;
}

std::shared_ptr<const ImageRep> representationOfData(const QByteArray& data, Error* error)
{
    // Only the bytes choose the reader, so a PDF saved with a .png ending still becomes a vector
    // representation.
    switch (imageFormatOfData(data)) {
    case ImageFormat::PDF:
        return PDFImageRep::imageRepWithData(data, error);
    case ImageFormat::EPS:
        return EPSImageRep::imageRepWithData(data, error);
    case ImageFormat::PSD: {
        // Two steps share one error: the conversion can fail, and so can reading the PNG it
        // produced.
        const std::optional<QByteArray> png = convertPSDToPNG(data, error);
        return png ? bitmapRepresentation(*png, error) : nullptr;
    }
    case ImageFormat::Unknown:
        setError(error,
            Error::withDescription(ImageErrorDomain, ImageUnreadable, "The data is not a readable picture."));
        return nullptr;
    default:
        return bitmapRepresentation(data, error);
    }
}

} // namespace

Image::Image(QSizeF size)
    : _size(size)
{
}

std::shared_ptr<Image> Image::imageWithData(const QByteArray& data, Error* error)
{
    std::shared_ptr<const ImageRep> representation = representationOfData(data, error);
    if (!representation)
        return nullptr;
    // The size is read before the representation is moved into the list below; after the move the
    // pointer is null.
    auto image = std::make_shared<Image>(representation->size());
    // These are the bytes as given: a converted Photoshop picture keeps its Photoshop data, not
    // the PNG, and format() answers from them.
    image->_data = data;
    image->addRepresentation(std::move(representation));
    return image;
}

std::shared_ptr<Image> Image::imageWithContentsOfFile(const QString& path, Error* error)
{
    const std::optional<QByteArray> data = readRegularFile(path, maximumFileSize, error);
    if (!data)
        return nullptr;
    // A local error is used so that the path can be added even when the caller passed no error;
    // the caller's is only written on failure.
    Error reason;
    std::shared_ptr<Image> image = imageWithData(*data, &reason);
    if (!image) {
        reason.userInfo().insert(FilePathErrorKey, path);
        reason.userInfo().insert(LocalizedDescriptionKey,
            QStringLiteral("The file %1 is not a readable picture: %2")
                .arg(path, reason.localizedDescription()));
        setError(error, reason);
    }
    return image;
}

std::shared_ptr<Image> Image::imageWithBitmap(const QImage& bitmap)
{
    // No encoded data are set, so format() gives Unknown for such a picture and drawInRect asks
    // for lossless rendering.
    auto representation = std::make_shared<BitmapImageRep>(bitmap);
    auto image = std::make_shared<Image>(representation->size());
    image->addRepresentation(std::move(representation));
    return image;
}

std::shared_ptr<Image> Image::copy() const
{
    // The copy gets its own list and size, but the representations in it are shared; they are
    // const, so neither picture can change the other through them.
    return std::make_shared<Image>(*this);
}

void Image::addRepresentation(std::shared_ptr<const ImageRep> representation)
{
    if (representation)
        _representations.push_back(std::move(representation));
}

std::shared_ptr<const ImageRep> Image::firstRepresentation() const
{
    return _representations.empty() ? nullptr : _representations.front();
}

const BitmapImageRep* Image::firstBitmapRepresentation() const
{
    // The pointer returned is owned by the list: it does not keep the representation alive once
    // that is removed.
    for (const auto& representation : _representations) {
        if (representation->kind() == ImageRep::Kind::Bitmap)
            return static_cast<const BitmapImageRep*>(representation.get());
    }
    return nullptr;
}

bool Image::isVector() const
{
    const auto first = firstRepresentation();
    return first && first->kind() != ImageRep::Kind::Bitmap;
}

QImage Image::bitmap(QSize pixels) const
{
    const auto first = firstRepresentation();
    return first ? first->bitmap(pixels) : QImage();
}

void Image::drawInRect(
    QPainter& painter, const QRectF& destination, const QRectF& source, double fraction, bool toScreen) const
{
    const auto first = firstRepresentation();
    if (!first || destination.isEmpty())
        return;
    // The source in the representation's points: the picture's size may differ from its own.
    const QSizeF own = first->size();
    // A picture without a size of its own draws at the representation's size, which also keeps the
    // divisions below from dividing by zero.
    const QSizeF shown = _size.isEmpty() ? own : _size;
    if (own.isEmpty())
        return;
    // A representation of 200 x 100 points shown at 100 x 50 gives a factor of 2, so a source of
    // (10, 10, 20, 20) becomes (20, 20, 40, 40).
    const double ux = own.width() / shown.width(), uy = own.height() / shown.height();
    const QRectF asked = source.isNull() ? QRectF(QPointF(), shown) : source;
    const QRectF from(asked.x() * ux, asked.y() * uy, asked.width() * ux, asked.height() * uy);
    if (from.isEmpty())
        return;
    // The early returns all come before this save, and each path after it restores once, so the
    // painter's state stays balanced.
    painter.save();
    // Multiplied rather than set, so an opacity already on the painter still counts: 0.5 drawn at
    // 0.5 gives 0.25.
    painter.setOpacity(painter.opacity() * fraction);
    if (isVector() && !toScreen && fraction >= 1) {
        // The whole picture's rectangle that puts the source part on the destination.
        const double kx = destination.width() / from.width(), ky = destination.height() / from.height();
        // With a 100 x 100 picture, source (50, 0, 50, 100) and destination (0, 0, 200, 400), both
        // scales are 4 and the whole is (-200, 0, 400, 400): the right half lands on the
        // destination.
        const QRectF whole(destination.x() - from.x() * kx, destination.y() - from.y() * ky, own.width() * kx,
            own.height() * ky);
        // The clip hides the parts of the picture outside the source. It is left out only when the
        // whole picture is drawn and the representation promises to stay inside its rectangle.
        // Intersecting keeps a clip the caller has set.
        if (!(first->drawsInsideRect() && from == QRectF(QPointF(), own)))
            painter.setClipRect(destination, Qt::IntersectClip);
        first->drawInRect(painter, whole);
        painter.restore();
        return;
    }
    QImage pixels;
    QRectF sourcePixels;
    if (first->kind() == ImageRep::Kind::Bitmap) {
        pixels = first->bitmap();
        // Points become pixels here: a bitmap 200 pixels wide at 144 dpi is 100 points wide, so x
        // = 25 is pixel 50.
        sourcePixels
            = QRectF(from.x() * pixels.width() / own.width(), from.y() * pixels.height() / own.height(),
                from.width() * pixels.width() / own.width(), from.height() * pixels.height() / own.height());
    } else {
        // Rendered at the device pixels the destination covers.
        const QRectF device = painter.transform().mapRect(destination);
        // Device pixels for each point of the source, counting a destination under one pixel as
        // one. A 50 point source on 100 device pixels gives 2, so a 200 point picture is rendered
        // 400 pixels wide and the source part is cut from that.
        const double kx = std::max(1.0, device.width()) / from.width();
        const double ky = std::max(1.0, device.height()) / from.height();
        const QSize whole(
            std::max(1, int(std::ceil(own.width() * kx))), std::max(1, int(std::ceil(own.height() * ky))));
        pixels = first->bitmap(whole);
        sourcePixels = QRectF(from.x() * kx, from.y() * ky, from.width() * kx, from.height() * ky);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // PDF and printers re-encode bitmaps as JPEG unless told not to: only a JPEG may be.
    painter.setRenderHint(QPainter::LosslessImageRendering, format() != ImageFormat::JPEG);
    painter.drawImage(destination, pixels, sourcePixels);
    painter.restore();
}

} // namespace platform
