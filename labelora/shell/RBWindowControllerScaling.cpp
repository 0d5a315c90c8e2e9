// Picture data scaled into a box, for document previews and template
// thumbnails: quality 1 by an affine transform, 2 by Lanczos resampling, 0
// and above 2 by the plain fitting of the window controller.
#include "labelora/shell/RBWindowController.h"

#include "platform/graphics/AffineTransform.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/FilterImage.h"

#include <cmath>

platform::ImageRef RBWindowController::scaleImageFromData(
    const QByteArray& data, double maxWidth, double maxHeight, qint64 quality)
{
    if (quality < 0)
        return nullptr;
    const platform::ImageRef picture = platform::Image::imageWithData(data);
    if (!picture)
        return nullptr;
    if (quality == 0 || quality > 2)
        return platform::Image::imageWithBitmap(scaleImage(picture->bitmap(), maxWidth, maxHeight));

    // 1. The bitmap and its size in points.
    const QImage bitmap = picture->bitmap();
    const QSizeF size = picture->size();
    if (bitmap.isNull() || size.isEmpty())
        return nullptr;
    if (size.width() <= maxWidth && size.height() <= maxHeight) {
        auto fitted = platform::Image::imageWithBitmap(bitmap);
        fitted->setSize(size);
        return fitted;
    }
    // 2. The scale, from the extent in pixels and the size in points.
    const platform::FilterImage input = platform::FilterImage::imageWithImage(bitmap);
    const double ew = bitmap.width();
    const double eh = bitmap.height();
    const double scale = maxHeight / eh > maxWidth / ew ? maxWidth / size.width() : maxHeight / size.height();
    // 3. The filter of the quality; the Lanczos filter is made once.
    platform::FilterImage output;
    if (quality == 1) {
        platform::Filter affine(QStringLiteral("CIAffineTransform"));
        platform::AffineTransform transform;
        transform.scaleBy(scale);
        affine.setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
        affine.setValue(QStringLiteral("inputTransform"), QVariant::fromValue(transform));
        output = affine.outputImage();
    } else {
        static platform::Filter lanczos = [] {
            platform::Filter filter(QStringLiteral("CILanczosScaleTransform"));
            filter.setDefaults();
            return filter;
        }();
        lanczos.setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
        lanczos.setValue(QStringLiteral("inputScale"), scale);
        output = lanczos.outputImage();
        // The kept filter holds no picture between calls.
        lanczos.setValue(QStringLiteral("inputImage"), QVariant());
    }
    // 4., 5. Rendered into a bitmap, in an image of the scaled size.
    const QImage scaled = output.renderExtent();
    if (scaled.isNull())
        return nullptr;
    auto result = platform::Image::imageWithBitmap(scaled);
    result->setSize(QSizeF(std::trunc(scale * size.width()), std::trunc(scale * size.height())));
    return result;
}
