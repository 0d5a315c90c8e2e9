// Encoded forms of a bitmap: JPEG at a compression factor, PNG, and TIFF with
// LZW compression. Each keeps the bitmap's resolution. And a picture as PDF.
#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

class Image;

// factor from 0 (smallest) to 1 (best quality).
QByteArray JPEGRepresentation(const QImage& image, double factor = 0.7);
QByteArray PNGRepresentation(const QImage& image);
QByteArray TIFFRepresentation(const QImage& image);
// A PDF picture's own data; any other picture drawn on one page of its size.
QByteArray PDFRepresentation(const Image& image);

} // namespace platform
