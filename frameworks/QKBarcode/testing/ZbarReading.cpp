/*
 * Reads a picture with zbar, limited to the one symbology asked for. The image becomes a packed
 * grey buffer, a scanner is set up for the symbology, and the first symbol of exactly that type
 * gives the answer. Scanner, frame and buffer live for one call only.
 */
#include "frameworks/QKBarcode/testing/ZbarReading.h"

#include <zbar.h>

#include <cstring>
#include <memory>
#include <vector>

namespace barcode_testing {

namespace {

// Both public functions ask this table, so they agree on which numbers zbar reads.
std::optional<zbar::zbar_symbol_type_t> zbarSymbology(int barcodeID)
{
    switch (barcodeID) {
    case 0: // not 2: zbar has no full-ASCII mode of Code 39
        return zbar::ZBAR_CODE39;
    case 1:
        return zbar::ZBAR_CODE128;
    case 3:
        return zbar::ZBAR_I25;
    case 5:
        return zbar::ZBAR_UPCA;
    case 6:
        return zbar::ZBAR_UPCE;
    case 7:
        return zbar::ZBAR_EAN13;
    case 8:
        return zbar::ZBAR_EAN8;
    case 12:
        return zbar::ZBAR_CODABAR;
    default:
        return std::nullopt;
    }
}

} // namespace

bool zbarReads(int barcodeID)
{
    return zbarSymbology(barcodeID).has_value();
}

std::optional<QString> readBarcodeWithZbar(const QImage& image, int barcodeID)
{
    const std::optional<zbar::zbar_symbol_type_t> symbology = zbarSymbology(barcodeID);
    if (!symbology || image.isNull())
        return std::nullopt;
    // zbar takes tightly packed 8-bit grey rows.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const auto width = static_cast<size_t>(gray.width());
    const auto height = static_cast<size_t>(gray.height());
    std::vector<unsigned char> pixels(width * height);
    // Copying row by row drops QImage's padding: of the 8 bytes in a row 5 pixels wide, 5 are
    // kept.
    for (size_t y = 0; y < height; ++y)
        std::memcpy(pixels.data() + y * width, gray.constScanLine(int(y)), width);

    const std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)> scanner(
        zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
    // ZBAR_NONE addresses every symbology at once, so this must come before the enabling calls;
    // after them it would switch the wanted one off again.
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), *symbology, zbar::ZBAR_CFG_ENABLE, 1);
    // zbar finds UPC-A only as a case of EAN-13.
    if (*symbology == zbar::ZBAR_UPCA)
        zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_EAN13, zbar::ZBAR_CFG_ENABLE, 1);
    const std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> frame(
        zbar::zbar_image_create(), zbar::zbar_image_destroy);
    zbar::zbar_image_set_format(frame.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(frame.get(), unsigned(width), unsigned(height));
    // With no cleanup handler zbar leaves the buffer to the vector. The vector is declared before
    // frame, so it is destroyed after it.
    zbar::zbar_image_set_data(frame.get(), pixels.data(), pixels.size(), nullptr);
    // Zero means no symbol was found and a negative result means an error; both end as nullopt.
    if (zbar::zbar_scan_image(scanner.get(), frame.get()) <= 0)
        return std::nullopt;
    for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(frame.get()); symbol;
         symbol = zbar::zbar_symbol_next(symbol)) {
        // The type is compared because a UPC-A scan has EAN-13 switched on too and can also find a
        // plain EAN-13 symbol. The text belongs to zbar, so it is copied into the QString before
        // frame goes.
        if (zbar::zbar_symbol_get_type(symbol) == *symbology)
            return QString::fromUtf8(
                zbar::zbar_symbol_get_data(symbol), int(zbar::zbar_symbol_get_data_length(symbol)));
    }
    return std::nullopt;
}

} // namespace barcode_testing
