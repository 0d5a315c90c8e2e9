// Shadow images kept for drawings that come again: a sheet of labels casts
// the same shadow from the same graphic on every label, and one image drawn
// many times is embedded once in a PDF. Bounded in count and size; main
// thread (one cache per thread).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>

#include <optional>

namespace platform {

struct ShadowImage {
    QImage image;
    QRectF rect; // where it lies, in the coordinates of the drawing it was made from
};

namespace ShadowImageCache {

std::optional<ShadowImage> find(const QByteArray& key);
void insert(const QByteArray& key, const ShadowImage& shadow);
void clear();

} // namespace ShadowImageCache

} // namespace platform
