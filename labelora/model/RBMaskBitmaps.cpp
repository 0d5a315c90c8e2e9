// Mask pixel arithmetic.
#include "labelora/model/RBMaskBitmaps.h"

namespace rbmasks {

// A null picture or mask returns the picture unchanged, while a failed conversion or allocation
// returns a null image.
QImage maskedPicture(const QImage& picture, const QImage& mask)
{
    if (picture.isNull() || mask.isNull())
        return picture;
    const int width = picture.width(), height = picture.height();
    const bool hasAlpha = picture.hasAlphaChannel();
    // This format holds colours not yet multiplied by alpha. The loop multiplies them once;
    // premultiplied input would be darkened twice.
    const QImage source = picture.convertToFormat(QImage::Format_RGBA8888);
    QImage sized = mask.size() == picture.size()
        ? mask
        : mask.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage grey = sized.convertToFormat(QImage::Format_RGBA8888);
    QImage out(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (source.isNull() || grey.isNull() || out.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        const uchar* p = source.constScanLine(y);
        const uchar* k = grey.constScanLine(y);
        uchar* o = out.scanLine(y);
        for (int x = 0; x < width; ++x, p += 4, k += 4, o += 4) {
            int m = k[0];
            // Mask 128 and alpha 128 give 64.25, cut to 64. A colour value of 200 then becomes 200
            // x 64 / 255 = 50.
            if (hasAlpha)
                m = static_cast<int>(m / 255.0 * (p[3] / 255.0) * 255);
            for (int i = 0; i < 3; ++i)
                o[i] = static_cast<uchar>(p[i] * m / 255);
            o[3] = static_cast<uchar>(m);
        }
    }
    // A new image does not inherit the resolution, so it is carried over to keep the physical
    // size.
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    return out;
}

QImage coloredMask(const QImage& grey, int red, int green, int blue)
{
    const QImage source = grey.convertToFormat(QImage::Format_RGBA8888);
    QImage out(grey.size(), QImage::Format_RGBA8888_Premultiplied);
    if (source.isNull() || out.isNull())
        return {};
    for (int y = 0; y < out.height(); ++y) {
        const uchar* g = source.constScanLine(y);
        uchar* o = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x, g += 4, o += 4) {
            const int v = g[0];
            // The components must lie in 0 to 255. Then none exceeds the alpha, as premultiplied
            // pixels require: 200 at grey 128 gives 100.
            o[0] = static_cast<uchar>(red * v / 255);
            o[1] = static_cast<uchar>(green * v / 255);
            o[2] = static_cast<uchar>(blue * v / 255);
            o[3] = static_cast<uchar>(v);
        }
    }
    return out;
}

} // namespace rbmasks
