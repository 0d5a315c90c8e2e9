// PDF pictures over poppler-qt6.
#include "platform/graphics/PDFImageRep.h"

#include "platform/graphics/BitmapReading.h"

#include <QPainter>
#include <QPicture>

#include <poppler-qt6.h>

namespace platform {

// Fails with a null result and an error when the data does not parse, is locked by a password, or
// has no usable first page. On success the document moves into the representation.
std::shared_ptr<PDFImageRep> PDFImageRep::imageRepWithData(const QByteArray& data, Error* error)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
    if (!document || document->isLocked() || document->numPages() < 1) {
        setError(
            error, Error::withDescription(ImageErrorDomain, ImageUnreadable, "The PDF data cannot be read."));
        return nullptr;
    }
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    // An empty size is refused here because bitmap() and drawInRect() divide by the width and
    // height.
    const QSizeF size = page ? page->pageSizeF() : QSizeF();
    if (size.isEmpty()) {
        setError(
            error, Error::withDescription(ImageErrorDomain, ImageUnreadable, "The PDF data has no page."));
        return nullptr;
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    return std::shared_ptr<PDFImageRep>(new PDFImageRep(data, std::move(document), size));
}

PDFImageRep::PDFImageRep(QByteArray data, std::unique_ptr<Poppler::Document> document, QSizeF size)
    : _data(std::move(data))
    , _document(std::move(document))
    , _size(size)
{
}

PDFImageRep::~PDFImageRep() = default;

QImage PDFImageRep::bitmap(QSize pixels) const
{
    // Without a requested size the page is rendered at one pixel a point, and at least 1 by 1.
    if (pixels.isEmpty())
        pixels = _size.toSize().expandedTo(QSize(1, 1));
    // The product is taken in 64 bits, as two large int sides would overflow; above the limit the
    // result is a null image.
    if (qint64(pixels.width()) * pixels.height() > maximumImagePixels)
        return {};
    // The back end is a setting of the whole document and recordedPage() switches it, so it is
    // chosen again before each rendering.
    _document->setRenderBackend(Poppler::Document::SplashBackend);
    const std::unique_ptr<Poppler::Page> page = _document->page(0);
    if (!page)
        return {};
    // Each axis gets its own resolution so that the page fills the pixels exactly: a page 612
    // points wide asked for at 1224 pixels is rendered at 144 dpi.
    QImage image = page->renderToImage(72.0 * pixels.width() / _size.width(),
        72.0 * pixels.height() / _size.height(), 0, 0, pixels.width(), pixels.height());
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const QPicture& PDFImageRep::recordedPage() const
{
    // The lock lets one caller record while others wait. The picture is not replaced afterwards,
    // so the returned reference holds as long as this object. A page that cannot be opened leaves
    // an empty picture, which is kept too.
    const std::lock_guard<std::mutex> lock(_recordingMutex);
    if (!_recorded) {
        _recorded = std::make_unique<QPicture>();
        if (const std::unique_ptr<Poppler::Page> page = _document->page(0)) {
            QPainter recorder(_recorded.get());
            _document->setRenderBackend(Poppler::Document::QPainterBackend);
            // At 72 dpi: the picture's own resolution (the screen's) would enlarge the page.
            page->renderToPainter(&recorder, 72, 72);
        }
    }
    return *_recorded;
}

void PDFImageRep::drawInRect(QPainter& painter, const QRectF& rect) const
{
    if (rect.isEmpty())
        return;
    // Poppler's painter back end replaces the painter's transform, so the page is recorded
    // once into a picture, one unit a point, that is then played through our transform,
    // still as vectors.
    const QPicture& picture = recordedPage();
    painter.save();
    painter.translate(rect.topLeft());
    // From here one unit is one point of the page: 600 points shown in a rectangle 300 wide give a
    // factor of 0.5.
    painter.scale(rect.width() / _size.width(), rect.height() / _size.height());
    // The clip is set before the resolution correction, while the units are still points, and it
    // narrows the caller's clip instead of replacing it.
    painter.setClipRect(QRectF(QPointF(), _size), Qt::IntersectClip);
    // Playing a picture scales it by the device's resolution over its own; undone here.
    if (const QPaintDevice* device = painter.device();
        device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0) {
        // With a picture at 96 dpi and a device at 1200, playing enlarges by 12.5 and this factor
        // of 0.08 cancels it.
        painter.scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
            double(picture.logicalDpiY()) / device->logicalDpiY());
    }
    painter.drawPicture(QPointF(), picture);
    painter.restore();
}

} // namespace platform
