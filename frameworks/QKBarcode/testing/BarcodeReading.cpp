/*
 * Turns a drawn picture back into its data by sending the symbology number down one of three
 * routes: a ZXing decode, the bar reader by widths, or the bar reader by heights. The width
 * readers need a single row of pixels, so a row is picked first; the height readers measure whole
 * columns and take the image as it is. No state is kept between calls, and a number outside 0 to
 * 15 gives nullopt.
 */
#include "frameworks/QKBarcode/testing/BarcodeReading.h"

#include "frameworks/QKBarcode/testing/BarReader.h"

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

namespace barcode_testing {

namespace {

std::optional<QString> decoded(const QImage& image, ZXing::BarcodeFormat format)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points into gray's pixels, so gray must live until ReadBarcode returns. QImage
    // pads its rows to four bytes, hence the explicit stride: a row 5 pixels wide takes 8 bytes.
    const ZXing::ImageView view(
        gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, gray.bytesPerLine());
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    // Symbologies 0 and 2 both come here as Code39. In the extended mode a pair such as +A comes
    // back as the single character a.
    hints.setTryCode39ExtendedMode(true);
    // Keeps the guards in the text, so 12345 between two A guards reads as A12345A.
    hints.setReturnCodabarStartEnd(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(ZXing::TextUtfEncoding::ToUtf8(result.text()));
}

// The row with the most changes between dark and light: one through the bars,
// clear of the human-readable text.
int busiestRow(const QImage& image)
{
    // Starting at -1 lets a blank image settle on row 0; on a tie the upper row stays.
    int best = 0, most = -1;
    for (int y = 0; y < image.height(); ++y) {
        int changes = 0;
        for (int x = 1; x < image.width(); ++x)
            changes += (qGray(image.pixel(x - 1, y)) < 128) != (qGray(image.pixel(x, y)) < 128) ? 1 : 0;
        if (changes > most) {
            most = changes;
            best = y;
        }
    }
    return best;
}

std::optional<QString> byWidths(
    const QImage& image, std::optional<QString> (*reader)(const std::vector<bar_reader::Run>&))
{
    return reader(bar_reader::linearRuns(image, busiestRow(image)));
}

} // namespace

std::optional<QString> readBarcode(const QImage& image, int barcodeID)
{
    using F = ZXing::BarcodeFormat;
    switch (barcodeID) {
    case 0:
    case 2:
        return decoded(image, F::Code39);
    case 1:
        return decoded(image, F::Code128);
    case 3:
        return decoded(image, F::ITF);
    case 4:
        return byWidths(image, bar_reader::readIndustrial2of5);
    case 5:
        return decoded(image, F::UPCA);
    case 6:
        return decoded(image, F::UPCE);
    case 7:
        return decoded(image, F::EAN13);
    case 8:
        return decoded(image, F::EAN8);
    case 9:
        return bar_reader::readPostnet(bar_reader::postalBars(image), false);
    case 10:
        return byWidths(image, bar_reader::readMSIPlessey);
    case 11:
        return byWidths(image, bar_reader::readUKPlessey);
    case 12:
        return decoded(image, F::Codabar);
    case 13:
        return bar_reader::readRoyalMail(bar_reader::postalBars(image));
    case 14:
        return bar_reader::readPostnet(bar_reader::postalBars(image), true);
    case 15:
        return bar_reader::readJapanPost(bar_reader::postalBars(image));
    default:
        return std::nullopt;
    }
}

} // namespace barcode_testing
