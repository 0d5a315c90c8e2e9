/*
 * Checks barcodes mainly from the outside: data is encoded, drawn to an image and read back by one
 * or two decoders. Other tests look at the picture itself, at its natural sizes, at refused data
 * giving a null picture, and at the agreement between toImage and draw. The last test draws into a
 * box that is no whole multiple of the modules and measures the runs of pixels. Each test makes
 * its own barcodes, so their order does not matter.
 */
#include "frameworks/QKBarcode/QKBarcode.h"
#include "frameworks/QKBarcode/testing/BarcodeReading.h"
#include "frameworks/QKBarcode/testing/ZbarReading.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPicture>

namespace {

using barcode_testing::readBarcode;

// Whole, so that a 1-point module covers exactly 4 pixels.
constexpr double pixelsPerPoint = 4;

QImage drawn(int id, const QString& data)
{
    const std::unique_ptr<QKBarcode> barcode = QKBarcode::barcodeWithBarcodeID(id, data);
    return barcode->barcodeImage().toImage(pixelsPerPoint);
}

// Expected text differs from the data where encoding adds to it. Interleaved 2 of 5 codes digits
// in pairs, so 12345 becomes 012345. For UPC-A, 12345678901 gives 3 x 26 + 20 = 98, and the check
// digit 2 brings it to 100. The rows read by bar_reader, such as POSTNET, expect the bare data,
// because those readers leave check characters out.
TEST(QKBarcodeTest, EverySymbologyDecodesToItsSampleData)
{
    struct {
        int id;
        const char* name;
        const char* data;
        const char* expected; // with check digits, padding or guards
    } const cases[] = {
        { 0, "Code 39", "666205110038", "666205110038" },
        { 1, "Code 128", "ABC123", "ABC123" },
        { 2, "Code 39 extended", "ABC123", "ABC123" },
        { 2, "Code 39 extended, lower case", "abc+1", "abc+1" },
        { 3, "Interleaved 2 of 5", "12345", "012345" },
        { 4, "Industrial 2 of 5", "12345", "12345" },
        { 5, "UPC-A", "12345678901", "123456789012" },
        { 6, "UPC-E", "0123456", "01234565" },
        { 7, "EAN-13", "123456789012", "1234567890128" },
        { 8, "EAN-8", "1234567", "12345670" },
        { 9, "POSTNET", "12345", "12345" },
        { 9, "POSTNET, ZIP + 4", "123456789", "123456789" },
        { 10, "Modified Plessey", "12345", "12345" },
        { 11, "Modified Plessey, hexadecimal", "12345", "12345" },
        { 11, "Modified Plessey, hexadecimal letters", "1A2F", "1A2F" },
        { 12, "Codabar", "12345", "A12345A" },
        { 12, "Codabar with its own guards", "B12345D", "B12345D" },
        { 13, "Royal Mail", "ABC123", "ABC123" },
        { 14, "PLANET", "12345678901", "12345678901" },
        { 15, "Japan Post", "1234567", "1234567" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = drawn(c.id, c.data);
        ASSERT_FALSE(image.isNull());
        const std::optional<QString> text = readBarcode(image, c.id);
        // ASSERT leaves the whole test here, so the empty optional is not dereferenced below; the
        // cases after it are then not run.
        ASSERT_TRUE(text);
        EXPECT_EQ(text->toStdString(), c.expected);
        // A second decoder, where it reads the symbology, reads the same.
        if (barcode_testing::zbarReads(c.id)) {
            const std::optional<QString> second = barcode_testing::readBarcodeWithZbar(image, c.id);
            ASSERT_TRUE(second);
            EXPECT_EQ(second->toStdString(), c.expected);
        }
    }
}

// The refusals come from characters the symbology lacks, from too many digits (16 for EAN-13), and
// from numbers just outside 0 to 15. A barcode object is returned even then, and it keeps the data
// it was given; only its picture is null.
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
    EXPECT_EQ(readBarcode(barcode->barcodeImage().toImage(pixelsPerPoint), 1), "ABC123ABC123");
    // The UTF-8 bytes of a word with two accented letters, outside ASCII. Only the presence of a
    // picture is checked, not what it decodes to.
    barcode->setDataString(QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    EXPECT_FALSE(barcode->barcodeImage().isNull());
    const std::unique_ptr<QKBarcode> upc = QKBarcode::barcodeWithBarcodeID(5, "12345678901");
    // Refused data must also clear the picture of the earlier, valid data.
    upc->setDataString("letters");
    EXPECT_TRUE(upc->barcodeImage().isNull());
}

TEST(QKBarcodeTest, NaturalSizes)
{
    // Linear codes: 1-point modules, so Code 128's narrowest bar is 1 point.
    const std::unique_ptr<QKBarcode> code128 = QKBarcode::barcodeWithBarcodeID(1, "ABC123");
    // Larger than any real bar, so a picture without bars would fail the comparison below.
    double narrowest = 1e9;
    for (const QRectF& bar : code128->barcodeImage().bars())
        narrowest = std::min(narrowest, bar.width());
    EXPECT_DOUBLE_EQ(narrowest, 1);

    // POSTNET and PLANET: 22 bars per inch, full bars 1/8 inch.
    for (const int id : { 9, 14 }) {
        const std::unique_ptr<QKBarcode> postal = QKBarcode::barcodeWithBarcodeID(id, "12345678901");
        std::vector<QRectF> bars = postal->barcodeImage().bars();
        // Sorted by left edge, so that front and back are the outermost bars whatever order the
        // picture lists them in.
        std::sort(bars.begin(), bars.end(), [](const QRectF& a, const QRectF& b) { return a.x() < b.x(); });
        // Also keeps the division below from a zero divisor and front and back from an empty
        // vector.
        ASSERT_GT(bars.size(), 10u);
        // The bars have one gap fewer than their count: 62 bars span 61 pitches. At 72 points to
        // the inch, 22 bars per inch means a pitch of about 3.27 points.
        const double pitch = (bars.back().x() - bars.front().x()) / (bars.size() - 1);
        EXPECT_NEAR(72 / pitch, 22, 1e-9);
        double tallest = 0;
        for (const QRectF& bar : bars)
            tallest = std::max(tallest, bar.height());
        // An eighth of an inch is 72 / 8 = 9 points.
        EXPECT_NEAR(tallest, 9, 1e-9);
    }
}

// toImage sets bars straight into the pixels when all their edges fall on whole pixels, and
// otherwise paints through draw. Both ways must give the same image. At scale 1.5 a bar from 1 to
// 2 points would run from 1.5 to 3 pixels, which takes the painter's way.
TEST(QKBarcodeTest, RastersMatchThePicturePaintedIntoAnImage)
{
    const std::pair<int, const char*> samples[] = { { 0, "666205110038" }, { 1, "ABC123" },
        { 5, "12345678901" }, { 9, "123456789" }, { 12, "12345" }, { 15, "1234567" } };
    for (const auto& [id, data] : samples) {
        const std::unique_ptr<QKBarcode> barcode = QKBarcode::barcodeWithBarcodeID(id, data);
        const QKBarcodeImage& image = barcode->barcodeImage();
        for (const double scale : { 1.0, 1.5, 2.0, 4.0 }) {
            SCOPED_TRACE(testing::Message() << id << " at " << scale);
            const QImage raster = image.toImage(scale);
            // Takes toImage's size, which is rounded up: 10.5 pixels become 11. draw whitens only
            // its target, so the fill below is needed for any leftover strip.
            QImage painted(raster.size(), QImage::Format_RGB32);
            painted.fill(Qt::white);
            QPainter painter(&painted);
            image.draw(painter, QRectF(0, 0, image.size().width() * scale, image.size().height() * scale));
            painter.end();
            EXPECT_EQ(raster, painted);
        }
    }
}

TEST(QKBarcodeTest, PicturesStayVectorWhenDrawn)
{
    const std::unique_ptr<QKBarcode> barcode = QKBarcode::barcodeWithBarcodeID(0, "666205110038");
    const QKBarcodeImage& image = barcode->barcodeImage();
    // Recorded drawing keeps one filled rectangle per bar, at any scale.
    QPicture picture;
    // The paint engine of a QPicture is not a raster one, so draw leaves the target unsnapped and
    // hands over the bars in one drawRects call.
    QPainter painter(&picture);
    image.draw(painter, QRectF(QPointF(0, 0), image.size() * 10));
    painter.end();
    EXPECT_GT(picture.size(), 0u);
    // At 10 pixels per point, the row sampled below, 200, lies 20 points down the picture.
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
    // Each bar adds a left and a right edge. The count holds only if no two bars touch and there
    // is white outside the first and last bar.
    EXPECT_EQ(edges, 2 * static_cast<int>(image.bars().size()));
}

} // namespace

TEST(QKBarcodeTest, AtABoxSizeTheModulesTakeWholePixelsAndStillDecode)
{
    const auto barcode = QKBarcode::barcodeWithBarcodeID(1, QStringLiteral("10115")); // Code 128
    ASSERT_TRUE(barcode);
    const QKBarcodeImage& symbol = barcode->barcodeImage();
    // The box width is derived from this count, and draw divides by it.
    ASSERT_GT(symbol.moduleCount(), 0);
    // A box 2.35 modules a pixel wide: each module takes two whole pixels, the symbol centred in it.
    const double boxWidth = 2.35 * symbol.moduleCount();
    // The extra 80 pixels leave a margin of about 40 on each side of the box. A new QImage has
    // undefined content, so it must be filled before the search for dark pixels.
    QImage image(int(boxWidth) + 80, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // draw rounds 2.35 down to 2 pixels a module and shares the rest between both sides. With 100
    // modules, the box of 235 pixels would hold a symbol 200 wide, starting at 40 + 17.5, rounded
    // to 58.
    symbol.draw(painter, QRectF(40, 20, boxWidth, 120));
    painter.end();
    // Every bar and gap between the first bar and the last is a whole number of two-pixel modules.
    const int y = 60;
    // Row 60 is 40 pixels into the drawn height of 120, so it crosses the bars.
    const auto dark = [&](int x) { return qGray(image.pixel(x, y)) < 128; };
    int first = 0;
    int last = image.width() - 1;
    while (first < image.width() && !dark(first))
        ++first;
    while (last > first && !dark(last))
        --last;
    // Without any dark pixel, first stops at the image width, past last, and the test ends here.
    ASSERT_LT(first, last);
    int runStart = first;
    // Goes one pixel past the last bar, because a run is measured only when the colour changes;
    // otherwise the last bar would go unchecked. The right margin keeps that pixel inside the
    // image.
    for (int x = first; x <= last + 1; ++x) {
        // A grey pixel would mean a bar edge falling inside a pixel.
        ASSERT_TRUE(qGray(image.pixel(x, y)) == 0 || qGray(image.pixel(x, y)) == 255) << x;
        if (dark(x) != dark(runStart)) {
            // A run from 58 to 64 is 6 pixels, or three modules; an odd length would mean a module
            // of another width.
            EXPECT_EQ((x - runStart) % 2, 0) << "run from " << runStart << " to " << x;
            runStart = x;
        }
    }
    EXPECT_EQ(barcode_testing::readBarcode(image, 1), QStringLiteral("10115"));
}
