// Reads back the data of a drawn barcode, for the tests of every module that
// draws barcodes: zxing-cpp for the nine symbologies it reads, the bar reader
// for the other seven.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace barcode_testing {

// The data of the barcode of the symbology number in the image (with its
// check digits, padding or Codabar guards, as a scanner reports them), or
// nullopt when the image holds no readable barcode of that symbology. The
// image may hold a margin around the barcode and may be drawn at any scale.
std::optional<QString> readBarcode(const QImage& image, int barcodeID);

} // namespace barcode_testing
