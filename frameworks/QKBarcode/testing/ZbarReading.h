// A second, independent reader of drawn barcodes: zbar, for the linear
// symbologies it reads, so that a test can check a symbol with two decoders.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace barcode_testing {

// Whether zbar reads the barcodes of the symbology number.
bool zbarReads(int barcodeID);

// The data zbar reads from the barcode of the symbology number in the image,
// or nullopt when it finds none of that symbology (or does not read it).
std::optional<QString> readBarcodeWithZbar(const QImage& image, int barcodeID);

} // namespace barcode_testing
