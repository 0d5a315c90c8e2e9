// Pictures: formats by content, resolution, EXIF orientation, the size limit,
// PDF drawn as vectors, EPS and Photoshop data through their converters.
#include "platform/graphics/Image.h"
#include "platform/graphics/BitmapReading.h"
#include "platform/graphics/EPSImageRep.h"
#include "platform/graphics/ImageConverters.h"
#include "platform/graphics/ImageWriting.h"
#include "platform/graphics/PDFImageRep.h"

#include "testing/PDFPages.h"
#include "testing/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

using namespace platform;

namespace {

// An orange-brown bitmap with an 8 x 8 blue square in its top-left corner, a landmark that shows
// how the picture is turned.
QImage testBitmap(int width = 40, int height = 20)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 100, 50));
    // The temporary painter ends with this statement, before the image is returned.
    QPainter(&image).fillRect(0, 0, 8, 8, Qt::blue);
    return image;
}

// Gives the picture's file bytes in the named format. The result of write() is not passed on; a
// missing encoder shows as an empty array, which the format test asserts against.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return data;
}

// A one-page PDF of the size in points: a blue rectangle in the lower right quarter.
QByteArray vectorPDF(QSizeF size)
{
    // The painter's y axis runs downwards, so starting at half the width and half the height gives
    // the lower right quarter.
    return testing_support::pdfPage(size, [size](QPainter& painter) {
        painter.fillRect(
            QRectF(size.width() / 2, size.height() / 2, size.width() / 2, size.height() / 2), Qt::blue);
    });
}

// The bounding box makes a picture of 110 - 10 = 100 by 70 - 20 = 50 points, and the rectangle
// fills it exactly. The print line writes to the interpreter's standard output, where it could mix
// with a PDF written to the same place.
const QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n"
                       "%%BoundingBox: 10 20 110 70\n"
                       "(output that must not reach the PDF) print flush\n"
                       "0 0 1 setrgbcolor 10 20 100 50 rectfill\n"
                       "showpage\n";

// Pairs the name QImageWriter knows a format by with the value that detection must return.
struct FormatCase {
    const char* writer;
    ImageFormat format;
};

class ImageFormatTest : public ::testing::TestWithParam<FormatCase> { };

// Only bytes are handed over, with no file name, so the format has to be found from the content.
TEST_P(ImageFormatTest, IsToldByContentAndLoads)
{
    const QByteArray data = encoded(testBitmap(), GetParam().writer);
    // Some formats depend on installed Qt plugins; this names the absent encoder instead of
    // failing later on detection.
    ASSERT_FALSE(data.isEmpty()) << GetParam().writer;
    EXPECT_EQ(imageFormatOfData(data), GetParam().format);
    const ImageRef image = Image::imageWithData(data);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitmap().size(), QSize(40, 20));
    // The picture keeps the bytes it was made from, unchanged by decoding.
    EXPECT_EQ(image->data(), data);
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, ImageFormatTest,
    ::testing::Values(FormatCase { "png", ImageFormat::PNG }, FormatCase { "jpeg", ImageFormat::JPEG },
        FormatCase { "tiff", ImageFormat::TIFF }, FormatCase { "bmp", ImageFormat::BMP },
        FormatCase { "webp", ImageFormat::WebP }));

TEST(ImageFormat, TellsVectorAndPhotoshopData)
{
    EXPECT_EQ(imageFormatOfData(vectorPDF({ 50, 50 })), ImageFormat::PDF);
    EXPECT_EQ(imageFormatOfData(eps), ImageFormat::EPS);
    // The length is given explicitly because zeros follow. The leading four bytes suffice for
    // detection, even though the rest of the header is blank.
    EXPECT_EQ(imageFormatOfData(QByteArray("\xC5\xD0\xD3\xC6", 4) + QByteArray(40, 0)), ImageFormat::EPS);
    // Converted from a literal, the text stops at its first NUL, so the four letters alone must be
    // enough.
    EXPECT_EQ(imageFormatOfData("8BPS\0\1"), ImageFormat::PSD);
    EXPECT_EQ(imageFormatOfData("plain text"), ImageFormat::Unknown);
}

TEST(ImageFormat, RefusesADosEPSHeaderPointingOutside)
{
    QByteArray data("\xC5\xD0\xD3\xC6", 4);
    data += QByteArray(26, 0);
    // The PostScript part is said to start at byte 20 and run for 1000, though the data hold only
    // 4 + 26 = 30 bytes. The extent must be checked before anything is cut out.
    qToLittleEndian<quint32>(20, data.data() + 4);
    qToLittleEndian<quint32>(1000, data.data() + 8);
    EXPECT_TRUE(postScriptOfEPS(data).isEmpty());
}

TEST(Image, SizeInPointsComesFromTheResolution)
{
    QImage bitmap = testBitmap(300, 150);
    // 144 dots an inch puts two pixels in a point, so 300 x 150 pixels become 150 x 75 points. The
    // file stores whole dots per metre, 5669 here or about 143.99 dpi, and the exact result
    // expected means that this rounding must be absorbed.
    bitmap.setDotsPerMeterX(qRound(144 / 0.0254));
    bitmap.setDotsPerMeterY(qRound(144 / 0.0254));
    const ImageRef image = Image::imageWithData(encoded(bitmap, "png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSizeF(150, 75));
    // With no resolution set on the bitmap, a pixel counts as a point.
    EXPECT_EQ(Image::imageWithData(encoded(testBitmap(), "png"))->size(), QSizeF(40, 20));
}

// A JPEG with an EXIF block that gives the orientation.
QByteArray jpegWithOrientation(const QImage& image, quint16 orientation)
{
    // A plain JPEG supplies everything but the EXIF segment, which is built separately and spliced
    // in.
    const QByteArray jpeg = encoded(image, "jpeg");
    // "II" declares little-endian data, which is why the orientation is stored that way while the
    // JPEG segment length below is big-endian. The directory starts at offset 8, directly behind
    // this header.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2); // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8); // orientation, SHORT, count 1
    QByteArray value(4, 0);
    qToLittleEndian<quint16>(orientation, value.data());
    // A SHORT fills the first two of the four value bytes. The four zeros after it say that no
    // further directory follows.
    tiff += value + QByteArray(4, 0);
    QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    QByteArray length(2, 0);
    // The length counts its own two bytes but not the marker: 6 + 26 bytes of content give 34.
    qToBigEndian<quint16>(static_cast<quint16>(app1.size() + 2), length.data());
    segment += length + app1;
    // The segment goes right behind the two-byte start marker, ahead of everything else in the
    // file.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

TEST(Image, TurnsJPEGPhotosUprightByTheirOrientation)
{
    // Orientation 6: the stored picture must be turned a quarter clockwise.
    const ImageRef image = Image::imageWithData(jpegWithOrientation(testBitmap(40, 20), 6));
    ASSERT_TRUE(image);
    const QImage upright = image->bitmap();
    EXPECT_EQ(upright.size(), QSize(20, 40));
    // The stored top-left corner is now the top-right.
    EXPECT_GT(upright.pixelColor(17, 2).blue(), 200);
    // The background's blue is 50 and the square's 255; the loose limits leave room for JPEG loss.
    EXPECT_LT(upright.pixelColor(2, 2).blue(), 100);
}

// A BMP header claiming the size, without the pixel data.
QByteArray bmpClaiming(qint32 width, qint32 height)
{
    // Starting from a real 1 x 1 file keeps the other header fields valid. Width and height sit at
    // byte offsets 18 and 22, little-endian.
    QByteArray header = encoded(testBitmap(1, 1), "bmp");
    qToLittleEndian<qint32>(width, header.data() + 18);
    qToLittleEndian<qint32>(height, header.data() + 22);
    return header;
}

TEST(Image, RefusesPicturesOfMoreThanAHundredMegapixels)
{
    Error error;
    // 10001 x 10000 is 100,010,000 pixels, just over the limit. The file has almost no pixel data,
    // so the refusal has to come from the claimed size, before decoding.
    EXPECT_FALSE(Image::imageWithData(bmpClaiming(10001, 10000), &error));
    EXPECT_EQ(error.domain(), ImageErrorDomain);
    EXPECT_EQ(error.code(), ImageTooLarge);
}

// A GIF of a few bytes that claims a 10,000 x 10,000 screen decodes to some
// 400 MB of blank picture: a size out of all proportion to the file is refused.
TEST(Image, RefusesASizeOutOfAllProportionToTheData)
{
    QByteArray gif("GIF89a");
    // GIF numbers are little-endian: 10000 is 0x2710 and goes in as 0x10, 0x27.
    const auto add16 = [&](quint16 value) { gif += char(value & 0xFF) + QByteArray(1, char(value >> 8)); };
    add16(10000);
    add16(10000);
    gif += QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9); // two colours
    gif += ',';
    // The single frame starts at the screen's corner and claims the same size as the screen.
    add16(0);
    add16(0);
    add16(10000);
    add16(10000);
    gif += QByteArray("\x00\x02\x02\x4c\x01\x00\x3b", 7);
    ASSERT_LT(gif.size(), 40);
    QBuffer buffer(&gif);
    // Qt itself accepts the header, so the refusal below is not due to a malformed file. At
    // exactly 100 megapixels the picture is also not over the absolute limit, which leaves the
    // proportion as the reason.
    ASSERT_EQ(QImageReader(&buffer).size(), QSize(10000, 10000));
    Error error;
    EXPECT_FALSE(Image::imageWithData(gif, &error));
    EXPECT_EQ(error.code(), ImageTooLarge);
    EXPECT_TRUE(error.localizedDescription().contains("proportion"))
        << error.localizedDescription().toStdString();
}

TEST(Image, ReadsPicturesLargerThanQtsDefaultAllocationLimit)
{
    // 6000 x 6000 RGB needs 144 MB, above Qt's 128 MB default.
    QImage large(6000, 6000, QImage::Format_RGB32);
    large.fill(QColor(10, 20, 30));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // The lowest real compression level keeps encoding of this large picture quick.
    writer.setCompression(1);
    ASSERT_TRUE(writer.write(large));
    // Frees the 144 MB of pixels before decoding allocates as much again.
    large = QImage();
    // The allocation limit is one setting for the whole process, so a decoder that raises it has
    // to put it back.
    const int limitBefore = QImageReader::allocationLimit();
    const ImageRef image = Image::imageWithData(data);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitmap().size(), QSize(6000, 6000));
    EXPECT_EQ(QImageReader::allocationLimit(), limitBefore);
}

TEST(Image, BrokenDataGiveAnErrorNamingTheFile)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("broken.png");
    // Sixty bytes keep the PNG signature and header chunk, 8 + 25 bytes, so the format is
    // recognisable but the picture data are cut short.
    testing_support::writeBytes(path, encoded(testBitmap(), "png").left(60));
    Error error;
    EXPECT_FALSE(Image::imageWithContentsOfFile(path, &error));
    EXPECT_EQ(error.domain(), ImageErrorDomain);
    EXPECT_TRUE(error.localizedDescription().contains(path));
    // Called without an error object, which callers may leave out.
    EXPECT_FALSE(Image::imageWithData("not a picture at all"));
}

// Draws the picture over the top half of a 200 x 200 point page and returns the parsed document.
// The raw bytes go to *bytes, so bytes must not be null.
std::unique_ptr<Poppler::Document> drawIntoPDF(
    const Image& image, bool toScreen, double fraction, QByteArray* bytes)
{
    *bytes = testing_support::pdfPage({ 200, 200 }, [&](QPainter& painter) {
        image.drawInRect(painter, QRectF(0, 0, 200, 100), {}, fraction, toScreen);
    });
    return Poppler::Document::loadFromData(*bytes);
}

TEST(Image, PDFDrawsAsVectorsIntoPrintOutput)
{
    const ImageRef image = Image::imageWithData(vectorPDF({ 100, 50 }));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->firstRepresentation()->kind(), ImageRep::Kind::PDF);
    EXPECT_EQ(image->size(), QSizeF(100, 50));

    QByteArray vectors;
    const auto document = drawIntoPDF(*image, false, 1, &vectors);
    ASSERT_TRUE(document);
    EXPECT_FALSE(vectors.contains("/Subtype /Image")) << "the picture went in as a bitmap";
    // At 72 dpi a pixel is a point. The 100 x 50 picture is drawn at twice its size, which puts
    // the blue quarter's corner at (100, 50), between the close probes at 102, 52 and 97, 47.
    const QImage page = document->page(0)->renderToImage(72, 72);
    EXPECT_EQ(page.pixelColor(150, 75), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(50, 25), QColor(Qt::white));
    // The quarter's corner stays where it is, whatever the output's resolution.
    EXPECT_EQ(page.pixelColor(102, 52), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(97, 47), QColor(Qt::white));

    // Partial opacity is expected to go in as a bitmap. Finding the marker here also shows that
    // its absence above means something.
    QByteArray faded;
    drawIntoPDF(*image, false, 0.5, &faded);
    EXPECT_TRUE(faded.contains("/Subtype /Image"));
}

// Print output re-encodes a bitmap as JPEG only when it came from a JPEG.
TEST(Image, OnlyJPEGPicturesGoIntoPrintOutputAsJPEG)
{
    QImage photo(120, 120, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x + y * 5) % 256));
    for (const char* format : { "png", "tiff", "jpeg" }) {
        const ImageRef image = Image::imageWithData(encoded(photo, format));
        ASSERT_TRUE(image) << format;
        QByteArray bytes;
        ASSERT_TRUE(drawIntoPDF(*image, false, 1, &bytes)) << format;
        // DCTDecode is the PDF filter for JPEG data, so its presence tells how the picture was
        // stored.
        EXPECT_EQ(bytes.contains("/DCTDecode"), QByteArray(format) == "jpeg") << format;
    }
}

// A source rectangle is in the units of the picture's size, which may differ from its data's.
TEST(Image, TheSourceRectangleIsInThePicturesOwnSize)
{
    // The same content is tried as a vector PDF and as a PNG made from it, since the two are drawn
    // differently.
    for (const ImageRef& data : { Image::imageWithData(vectorPDF({ 100, 50 })),
             Image::imageWithData(encoded(Image::imageWithData(vectorPDF({ 100, 50 }))->bitmap(), "png")) }) {
        ASSERT_TRUE(data);
        const ImageRef image = data->copy();
        // Halves the size while the data stay 100 x 50. The source rectangle below is the blue
        // quarter in the new units; read in the data's units it would fall in the white upper
        // left, and the canvas would stay white.
        image->setSize({ 50, 25 });
        for (const bool toScreen : { true, false }) {
            QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::white);
            QPainter painter(&canvas);
            // The lower right quarter of the picture, which is blue.
            image->drawInRect(painter, QRectF(0, 0, 100, 100), QRectF(25, 12.5, 25, 12.5), 1, toScreen);
            painter.end();
            for (const QPoint p : { QPoint(5, 5), QPoint(50, 50), QPoint(94, 94) })
                EXPECT_EQ(canvas.pixelColor(p), QColor(Qt::blue)) << p.x() << "," << p.y() << " " << toScreen;
        }
    }
}

TEST(Image, PDFRasterisesAtTheAskedPixels)
{
    const ImageRef image = Image::imageWithData(vectorPDF({ 100, 50 }));
    ASSERT_TRUE(image);
    // Four times the size in points, so the blue quarter starts at (200, 100) and the probe sits
    // in its middle.
    const QImage pixels = image->bitmap(QSize(400, 200));
    EXPECT_EQ(pixels.size(), QSize(400, 200));
    EXPECT_EQ(pixels.pixelColor(300, 150), QColor(Qt::blue));
}

TEST(Image, EPSDrawsThroughItsPDFConversion)
{
    const ImageRef image = Image::imageWithData(eps);
    ASSERT_TRUE(image);
    // The cast gives null for any other kind of representation, so the assertion also checks the
    // type chosen.
    const auto* rep = dynamic_cast<const EPSImageRep*>(image->firstRepresentation().get());
    ASSERT_TRUE(rep);
    // The comment in the data gives two corners; the rectangle holds the lower one and the extent
    // between them.
    EXPECT_EQ(rep->boundingBox(), QRectF(10, 20, 100, 50));
    EXPECT_EQ(image->size(), QSizeF(100, 50));
    EXPECT_TRUE(rep->PDFRepresentation().PDFRepresentation().startsWith("%PDF-"));
    const QImage pixels = image->bitmap();
    EXPECT_EQ(pixels.size(), QSize(100, 50));
    EXPECT_EQ(pixels.pixelColor(50, 25), QColor(Qt::blue));
}

TEST(Image, EPSWithoutBoundingBoxIsRefused)
{
    Error error;
    // Without a bounding box the picture has no size to be drawn at, so loading must fail.
    EXPECT_FALSE(Image::imageWithData("%!PS-Adobe-3.0\nshowpage\n", &error));
    EXPECT_EQ(error.code(), ImageUnreadable);
}

// Photoshop references made once with ImageMagick: RGB, 16-bit RGB, grey and CMYK, each
// of two colours, with the header fields, size and probe colours it must give beside it.
// The CMYK colours follow R = (255 - C)(255 - K) / 255.
TEST(Image, PhotoshopReferencesReadAsTheirFlattenedPictures)
{
    const QDir folder(QStringLiteral(SUITE_TEST_DATA_DIR "/photoshop"));
    const QStringList references = folder.entryList({ "*.psd" }, QDir::Files, QDir::Name);
    // Guards the loop: an empty or misplaced folder would otherwise pass without testing anything.
    ASSERT_EQ(references.size(), 4);
    for (const QString& name : references) {
        SCOPED_TRACE(name.toStdString());
        QFile psd(folder.filePath(name));
        ASSERT_TRUE(psd.open(QIODevice::ReadOnly));
        // The 26-byte file header holds the depth at offset 22 and the colour mode at 24, both
        // big-endian. They are read here directly, independently of the code under test.
        const QByteArray header = psd.read(26);
        QFile expected(folder.filePath(QFileInfo(name).completeBaseName() + ".expected"));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly | QIODevice::Text));
        const ImageRef image = Image::imageWithContentsOfFile(folder.filePath(name));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->format(), ImageFormat::PSD);
        const QImage pixels = image->bitmap();
        while (!expected.atEnd()) {
            // simplified() drops the line end and doubled spaces. Even an empty line yields one
            // field, so f[0] exists.
            const QStringList f = QString::fromLatin1(expected.readLine()).simplified().split(' ');
            if (f[0] == "mode") // the file is what it claims to be
                EXPECT_EQ(qFromBigEndian<quint16>(header.constData() + 24), f[1].toInt());
            else if (f[0] == "depth")
                EXPECT_EQ(qFromBigEndian<quint16>(header.constData() + 22), f[1].toInt());
            else if (f[0] == "size")
                EXPECT_EQ(pixels.size(), QSize(f[1].toInt(), f[2].toInt()));
            else if (f[0] == "pixel") {
                // A pixel line gives x, y and then red, green, blue. One step of tolerance covers
                // conversion rounding: C = 100 and K = 50 give 155 * 205 / 255 = 124.6, which may
                // end up as 124 or 125.
                const QColor got = pixels.pixelColor(f[1].toInt(), f[2].toInt());
                EXPECT_NEAR(got.red(), f[3].toInt(), 1) << f.join(' ').toStdString();
                EXPECT_NEAR(got.green(), f[4].toInt(), 1) << f.join(' ').toStdString();
                EXPECT_NEAR(got.blue(), f[5].toInt(), 1) << f.join(' ').toStdString();
            }
        }
    }
}

TEST(ImageWriting, WritesJPEGPNGAndLZWTIFF)
{
    const QImage bitmap = testBitmap();
    EXPECT_TRUE(JPEGRepresentation(bitmap).startsWith("\xFF\xD8\xFF"));
    // The second argument is the quality, so a lower value must give fewer bytes for the same
    // picture.
    EXPECT_LT(JPEGRepresentation(bitmap, 0.1).size(), JPEGRepresentation(bitmap, 1).size());
    EXPECT_TRUE(PNGRepresentation(bitmap).startsWith("\x89PNG"));
    const QByteArray tiff = TIFFRepresentation(bitmap);
    ASSERT_EQ(imageFormatOfData(tiff), ImageFormat::TIFF);
    // Tag 259 (compression), type SHORT, count 1, value 5 (LZW).
    EXPECT_TRUE(tiff.contains(QByteArray("\x03\x01\x03\x00\x01\x00\x00\x00\x05\x00", 10)));
    // LZW loses nothing, so the colour must come back exactly; the probe lies outside the blue
    // corner.
    EXPECT_EQ(Image::imageWithData(tiff)->bitmap().pixelColor(20, 10), QColor(200, 100, 50));
}

} // namespace
