/*
 * Turns an image name into pixels and keeps the result. A name is first looked up in the cache
 * together with its pixel ratio; on a miss it is resolved to a file in the resource folder, then
 * rendered from SVG or read from PNG. The free function goes through the one shared instance, so a
 * folder set there applies to it too.
 */
#include "platform/graphics/ImageResources.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileOperations.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace platform {

namespace {

// Larger renderings are refused rather than allocated.
constexpr int kLargestSide = 8192;

// Refusing a leading dot also refuses "..", and without separators the name can only mean an entry
// directly in the folder.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Image resources are small; a larger file is no resource of ours.
constexpr qint64 kLargestFile = 16 * 1024 * 1024;

QByteArray resourceData(const QString& path)
{
    // A file that cannot be read, or is too large, becomes empty data, which the SVG and PNG
    // loaders turn into a null image.
    return readRegularFile(path, kLargestFile).value_or(QByteArray());
}

QImage renderSvg(const QString& path, double pixelRatio)
{
    QSvgRenderer renderer(resourceData(path));
    if (!renderer.isValid())
        return {};
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty())
        size = renderer.viewBoxF().size();
    // Rounded up so that a fraction of a pixel is not cut off: 10.5 points at ratio 1 take 11
    // pixels, and the drawing is stretched to fill them.
    const QSize pixels(static_cast<int>(std::ceil(size.width() * pixelRatio)),
        static_cast<int>(std::ceil(size.height() * pixelRatio)));
    if (pixels.isEmpty() || pixels.width() > kLargestSide || pixels.height() > kLargestSide)
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    // Set after painting: with the ratio already in place the painter would count in points, and
    // the rectangle in pixels would be too large.
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

QImage readPng(const QString& path, double pixelRatio)
{
    QBuffer buffer;
    buffer.setData(resourceData(path));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before decoding, so that a picture known to be too large is refused
    // before its pixels are read.
    const QSize size = reader.size();
    if (size.width() > kLargestSide || size.height() > kLargestSide)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

} // namespace

ImageResources& ImageResources::sharedResources()
{
    static ImageResources shared;
    return shared;
}

ImageResources::ImageResources(const QString& folder)
    : _folder(folder)
    , _useMainBundle(folder.isEmpty())
{
}

void ImageResources::setResourceFolder(const QString& folder)
{
    _folder = folder;
    _useMainBundle = folder.isEmpty();
    // The cache keys hold no folder, so images from the old one would otherwise still be found.
    _cache.clear();
}

QString ImageResources::resourceFolder() const
{
    return _useMainBundle ? Bundle::mainBundle().resourcePath() : _folder;
}

QString ImageResources::pathForImageNamed(const QString& name) const
{
    if (!isPlainName(name))
        return {};
    const QDir folder(resourceFolder());
    // Lower case is for comparing only; "Logo.PNG" is still looked up under that spelling.
    const QString suffix = QFileInfo(name).suffix().toLower();
    QStringList candidates;
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("png")) {
        candidates << name;
    } else {
        // Names written with another picture ending ("Badge.tif") find the
        // picture we ship under that name.
        static const QStringList otherEndings{QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("jpg"),
                                              QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("pdf")};
        // "Badge.tif" becomes "Badge", while an ending not listed stays part of the name: "v1.2"
        // leads to "v1.2.svg" and then "v1.2.png".
        const QString base = otherEndings.contains(suffix) ? name.left(name.size() - suffix.size() - 1) : name;
        candidates << base + QLatin1String(".svg") << base + QLatin1String(".png");
    }
    for (const QString& file : candidates) {
        const QString path = folder.filePath(file);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QImage ImageResources::imageNamed(const QString& name, double pixelRatio)
{
    if (!std::isfinite(pixelRatio) || pixelRatio <= 0.0)
        pixelRatio = 1.0;
    // "Logo" at ratio 2 is kept as "Logo@2", apart from the same image at ratio 1.
    const QString key = name + QLatin1Char('@') + QString::number(pixelRatio);
    if (const auto cached = _cache.constFind(key); cached != _cache.constEnd())
        return *cached;
    const QString path = pathForImageNamed(name);
    if (path.isEmpty())
        return {};
    QImage image;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        image = renderSvg(path, pixelRatio);
    } else {
        const QString base = path.left(path.size() - 4);
        const QString doubled = base + QLatin1String("@2x.png");
        // The ratio set is the file's, not the one asked for: at 1.5 or 3 the doubled file still
        // comes back with ratio 2, and the plain one with 1.
        image = pixelRatio > 1.0 && QFileInfo(doubled).isFile() ? readPng(doubled, 2.0) : readPng(path, 1.0);
    }
    // Failures are not kept, so a file that appears later is found on the next call.
    if (!image.isNull())
        _cache.insert(key, image);
    return image;
}

QImage imageNamed(const QString& name, double pixelRatio)
{
    return ImageResources::sharedResources().imageNamed(name, pixelRatio);
}

} // namespace platform
