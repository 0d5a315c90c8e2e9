// Bitmaps of PICT pictures (QuickDraw version 1 and 2 files and clipboard
// data): the bitmap opcodes are drawn into the picture's frame; vector
// drawing, text and QuickTime data are skipped. Bounded: every length is
// checked against the data and the frame is limited in size.
#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// The picture's bitmaps on white at the size of its frame; null when the data
// is no PICT, is cut short, or holds no bitmap.
QImage imageFromPICTData(const QByteArray& data);

// The same as TIFF data; empty when it gives no image.
QByteArray tiffDataFromPICTData(const QByteArray& data);

} // namespace platform
