// Thumbnails of library entries: pictures scaled down to fit 120 by 120
// points, kept as PNG, and read back only when they claim a small size.
#pragma once

#include <QByteArray>
#include <QImage>

// The side of the square a thumbnail fits in.
constexpr int RBThumbnailSide = 120;
// The largest thumbnail read back from a store, in pixels a side (room for
// thumbnails made at twice the resolution).
constexpr int RBMaximumThumbnailPixels = 2 * RBThumbnailSide;

// An image no larger than 120 by 120 as it is; a larger one drawn centred and
// scaled to fit into a new 120 by 120 image.
QImage RBThumbnailFromImage(const QImage& image);
// The thumbnail in the data, or a null image when the data is no picture or
// claims a size beyond the bound (nothing larger is ever decoded).
QImage RBImageFromThumbnailData(const QByteArray& data);
