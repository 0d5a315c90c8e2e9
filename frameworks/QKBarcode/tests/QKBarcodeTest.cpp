#include "BarReader.h"

#include "frameworks/QKBarcode/QKBarcode.h"

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

#include <gtest/gtest.h>

#include <QPainter>
#include <QPicture>

#include <functional>

namespace {

constexpr double pixelsPerPoint = 4;

QImage drawn(int id, const QString& data)
{
    const std::unique_ptr<QKBarcode> barcode = QKBarcode::barcodeWithBarcodeID(id, data);
    return barcode->barcodeImage().toImage(pixelsPerPoint);
}

std::optional<QString> decoded(const QImage& image, ZXing::BarcodeFormat format)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(
        gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, gray.bytesPerLine());
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryCode39ExtendedMode(true);
    hints.setReturnCodabarStartEnd(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(ZXing::TextUtfEncoding::ToUtf8(result.text()));
}

// A row through the bars, above the human-readable text.
int barRow()
{
    return static_cast<int>(20 * pixelsPerPoint);
}

struct SymbologyCase {
    int id;
    const char* name;
    const char* data;
    const char* expected; // with check digits, padding or guards
    std::function<std::optional<QString>(const QImage&)> read;
};

std::function<std::optional<QString>(const QImage&)> zxing(ZXing::BarcodeFormat format)
{
    return [format](const QImage& image) { return decoded(image, format); };
}

std::function<std::optional<QString>(const QImage&)> widths(
    std::optional<QString> (*reader)(const std::vector<bar_reader::Run>&))
{
    return [reader](const QImage& image) { return reader(bar_reader::linearRuns(image, barRow())); };
}

std::function<std::optional<QString>(const QImage&)> heights(
    std::function<std::optional<QString>(const std::vector<bar_reader::Bar>&)> reader)
{
    return [reader](const QImage& image) { return reader(bar_reader::postalBars(image)); };
}

TEST(QKBarcodeTest, EverySymbologyDecodesToItsSampleData)
{
    using F = ZXing::BarcodeFormat;
    const std::vector<SymbologyCase> cases {
        { 0, "Code 39", "666205110038", "666205110038", zxing(F::Code39) },
        { 1, "Code 128", "ABC123", "ABC123", zxing(F::Code128) },
        { 2, "Code 39 extended", "ABC123", "ABC123", zxing(F::Code39) },
        { 2, "Code 39 extended, lower case", "abc+1", "abc+1", zxing(F::Code39) },
        { 3, "Interleaved 2 of 5", "12345", "012345", zxing(F::ITF) },
        { 4, "Industrial 2 of 5", "12345", "12345", widths(bar_reader::readIndustrial2of5) },
        { 5, "UPC-A", "12345678901", "123456789012", zxing(F::UPCA) },
        { 6, "UPC-E", "0123456", "01234565", zxing(F::UPCE) },
        { 7, "EAN-13", "123456789012", "1234567890128", zxing(F::EAN13) },
        { 8, "EAN-8", "1234567", "12345670", zxing(F::EAN8) },
        { 9, "POSTNET", "12345", "12345",
            heights([](const auto& b) { return bar_reader::readPostnet(b, false); }) },
        { 9, "POSTNET, ZIP + 4", "123456789", "123456789",
            heights([](const auto& b) { return bar_reader::readPostnet(b, false); }) },
        { 10, "Modified Plessey", "12345", "12345", widths(bar_reader::readMSIPlessey) },
        { 11, "Modified Plessey, hexadecimal", "12345", "12345", widths(bar_reader::readUKPlessey) },
        { 11, "Modified Plessey, hexadecimal letters", "1A2F", "1A2F", widths(bar_reader::readUKPlessey) },
        { 12, "Codabar", "12345", "A12345A", zxing(F::Codabar) },
        { 12, "Codabar with its own guards", "B12345D", "B12345D", zxing(F::Codabar) },
        { 13, "Royal Mail", "ABC123", "ABC123", heights(bar_reader::readRoyalMail) },
        { 14, "PLANET", "12345678901", "12345678901",
            heights([](const auto& b) { return bar_reader::readPostnet(b, true); }) },
        { 15, "Japan Post", "1234567", "1234567", heights(bar_reader::readJapanPost) },
    };
    for (const SymbologyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = drawn(c.id, c.data);
        ASSERT_FALSE(image.isNull());
        const std::optional<QString> text = c.read(image);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->toStdString(), c.expected);
    }
}

TEST(QKBarcodeTest, RefusedDataAndUnknownSymbologiesGiveNoPicture)
{
    struct {
        int id;
        const char* data;
    } const cases[] = { { 5, "12345ABC" }, { 9, "12345-6789" }, { 3, "12a45" }, { 7, "1234567890123456" },
        { 16, "12345" }, { -1, "12345" }, { 13, "abc!" } };
    for (const auto& c : cases) {
        const std::unique_ptr<QKBarcode> barcode = QKBarcode::barcodeWithBarcodeID(c.id, c.data);
        EXPECT_TRUE(barcode->barcodeImage().isNull()) << c.id << " " << c.data;
        EXPECT_TRUE(barcode->barcodeImage().toImage(1).isNull());
        EXPECT_EQ(barcode->dataString(), c.data);
    }
}

TEST(QKBarcodeTest, NewDataIsEncodedAgain)
{
    const std::unique_ptr<QKBarcode> barcode = QKBarcode::barcodeWithBarcodeID(1, "ABC123");
    const double before = barcode->barcodeImage().size().width();
    barcode->setDataString("ABC123ABC123");
    EXPECT_GT(barcode->barcodeImage().size().width(), before);
    EXPECT_EQ(decoded(barcode->barcodeImage().toImage(pixelsPerPoint), ZXing::BarcodeFormat::Code128),
        "ABC123ABC123");
    barcode->setDataString(QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    EXPECT_FALSE(barcode->barcodeImage().isNull());
    const std::unique_ptr<QKBarcode> upc = QKBarcode::barcodeWithBarcodeID(5, "12345678901");
    upc->setDataString("letters");
    EXPECT_TRUE(upc->barcodeImage().isNull());
}

TEST(QKBarcodeTest, NaturalSizes)
{
    // Linear codes: 1-point modules, so Code 128's narrowest bar is 1 point.
    const std::unique_ptr<QKBarcode> code128 = QKBarcode::barcodeWithBarcodeID(1, "ABC123");
    double narrowest = 1e9;
    for (const QRectF& bar : code128->barcodeImage().bars())
        narrowest = std::min(narrowest, bar.width());
    EXPECT_DOUBLE_EQ(narrowest, 1);

    // POSTNET and PLANET: 22 bars per inch, full bars 1/8 inch.
    for (const int id : { 9, 14 }) {
        const std::unique_ptr<QKBarcode> postal = QKBarcode::barcodeWithBarcodeID(id, "12345678901");
        std::vector<QRectF> bars = postal->barcodeImage().bars();
        std::sort(bars.begin(), bars.end(), [](const QRectF& a, const QRectF& b) { return a.x() < b.x(); });
        ASSERT_GT(bars.size(), 10u);
        const double pitch = (bars.back().x() - bars.front().x()) / (bars.size() - 1);
        EXPECT_NEAR(72 / pitch, 22, 1e-9);
        double tallest = 0;
        for (const QRectF& bar : bars)
            tallest = std::max(tallest, bar.height());
        EXPECT_NEAR(tallest, 9, 1e-9);
    }
}

TEST(QKBarcodeTest, PicturesStayVectorWhenDrawn)
{
    const std::unique_ptr<QKBarcode> barcode = QKBarcode::barcodeWithBarcodeID(0, "666205110038");
    const QKBarcodeImage& image = barcode->barcodeImage();
    // Recorded drawing keeps one filled rectangle per bar, at any scale.
    QPicture picture;
    QPainter painter(&picture);
    image.draw(painter, QRectF(QPointF(0, 0), image.size() * 10));
    painter.end();
    EXPECT_GT(picture.size(), 0u);
    const QImage fine = image.toImage(10);
    // A bar edge stays sharp: one pixel black, the next white.
    const int row = static_cast<int>(20 * 10);
    int edges = 0;
    for (int x = 1; x < fine.width(); ++x) {
        const int a = qGray(fine.pixel(x - 1, row)), b = qGray(fine.pixel(x, row));
        if ((a == 0 && b == 255) || (a == 255 && b == 0))
            ++edges;
        EXPECT_TRUE(b == 0 || b == 255) << x;
    }
    EXPECT_EQ(edges, 2 * static_cast<int>(image.bars().size()));
}

} // namespace
