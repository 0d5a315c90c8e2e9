// Scaling images to a size and reaching their pixels as a bitmap.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// The image drawn at the target size with smooth interpolation. The image
// itself comes back when, without downscaleOnly, the target is its size, or,
// with downscaleOnly, the target is at least as large in both directions.
// With proportional the target shrinks to keep the image's aspect ratio
// (the smaller of the two scales). A null image, or a target without area,
// gives a null image.
QImage imageScaledToSize(const QImage& image, QSize target, bool proportional = false, bool downscaleOnly = false);

// An image read from the data (any format Qt reads), scaled as above; a null
// image when the data holds none.
QImage imageWithData(const QByteArray& data, QSize target, bool proportional, bool downscaleOnly);

// The image's pixels as 32-bit premultiplied ARGB; a null image has none.
QImage bitmapImageRep(const QImage& image);
// Every image but a null one is already a bitmap, so this is bitmapImageRep.
QImage forcedBitmapImageRep(const QImage& image);
