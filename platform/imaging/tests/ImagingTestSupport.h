// Pictures and probes shared by the filter tests.
#pragma once

#include "platform/imaging/Filter.h"

#include <QColor>
#include <QImage>

#include <array>

namespace platform::test {

// Premultiplied 8-bit red, green, blue, alpha.
using Rgba = std::array<int, 4>;

inline QImage solidImage(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(color);
    return image;
}

// Each pixel's red is its x and its green its y (image coordinates, y up): the colour a
// warp shows tells where it read.
inline QImage coordinateImage(int size = 256)
{
    QImage image(size, size, QImage::Format_RGBA8888);
    for (int row = 0; row < size; ++row)
        for (int x = 0; x < size; ++x)
            image.setPixelColor(x, row, QColor(x, size - 1 - row, 128));
    return image;
}

inline Rgba probe(const FilterImage& image, int x, int y)
{
    const QImage pixel = image.render(QRect(x, y, 1, 1));
    const uchar* p = pixel.constBits();
    return { p[0], p[1], p[2], p[3] };
}

inline FilterImage apply(const QString& name, const FilterImage& input, const QVariantMap& values = {})
{
    Filter filter(name);
    filter.setValue("inputImage", QVariant::fromValue(input));
    for (auto it = values.begin(); it != values.end(); ++it)
        filter.setValue(it.key(), it.value());
    return filter.outputImage();
}

} // namespace platform::test
