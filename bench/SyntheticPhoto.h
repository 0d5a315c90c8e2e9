// A 3000 × 2000 synthetic photo (gradients and a pattern), made once per
// process, for the imaging and picture-effect benchmarks.
#pragma once

#include <QImage>

namespace bench {

inline QImage photo()
{
    static const QImage image = [] {
        QImage picture(3000, 2000, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgb((x * 255) / 3000, (y * 255) / 2000, ((x ^ y) & 0xFF));
        }
        return picture;
    }();
    return image;
}

} // namespace bench
