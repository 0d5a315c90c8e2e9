/*
 * Exports small PDFs through PDFRasterizer and decodes the results with libtiff, libpng and
 * libjpeg, so the checks do not depend on the code under test. The export tests write a PDF into a
 * temporary folder, rasterize it, and judge the files by size, recorded resolution, page count and
 * two sampled pixels. The three readers fill the same Decoded struct, which lets one table of
 * cases call them through a function pointer. A reader that cannot open its file returns the
 * struct zeroed, and the size checks then fail.
 */
#include "platform/graphics/PDFRasterizer.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <png.h>
#include <tiffio.h>

#include <cstdio>

#include <jpeglib.h>

using namespace platform;

namespace {

// A PDF of label-sized pages, each with a red square at its top left.
QString writePDF(const QString& path, int pages)
{
    QPdfWriter writer(path);
    // 252 × 144 points is 3.5 × 2 inches, so 300 dpi gives 1050 × 600 pixels and 1200 dpi gives
    // 4200 × 2400.
    writer.setPageSize(QPageSize(QSizeF(252, 144), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    // At 72 dpi one painter unit is one point. The 36-unit square is therefore half an inch wide:
    // 36 pixels when rasterized at 72 dpi and 150 at 300 dpi.
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        // The painter starts on the first page, so a new page is asked for only from the second
        // one on; otherwise the PDF would open with an empty page.
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRectF(0, 0, 36, 36), Qt::red);
    }
    painter.end();
    return path;
}

// What a reader found. A zero means not read: readPNG and readJPEG leave compression at 0, and
// readJPEG leaves dpi at 0 when the file gives no density per inch.
struct Decoded {
    int width = 0;
    int height = 0;
    double dpi = 0;
    int pages = 0;
    int compression = 0;
    // Sampled at pixel (10, 10), which lies inside the red square at 72 dpi and above, while the
    // centre lies outside it.
    QRgb topLeft = 0;
    QRgb centre = 0;
};

// Takes size, resolution, compression and pixels from the first page only; the page count is the
// number of directories in the file.
Decoded readTIFF(const QString& path)
{
    Decoded d;
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return d;
    uint32_t w = 0, h = 0;
    float xres = 0;
    uint16_t compression = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    std::vector<uint32_t> raster(size_t(w) * h);
    // With the top-left orientation row 0 is the top of the page; libtiff's default puts the
    // bottom row first, and (10, 10) would miss the square. If decoding fails both samples stay 0,
    // which neither isRed nor isWhite accepts.
    if (TIFFReadRGBAImageOriented(tiff, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        auto at = [&](uint32_t x, uint32_t y) {
            const uint32_t p = raster[size_t(y) * w + x];
            return qRgb(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p));
        };
        d.topLeft = at(10, 10);
        d.centre = at(w / 2, h / 2);
    }
    d.pages = TIFFNumberOfDirectories(tiff);
    TIFFClose(tiff);
    d.width = int(w);
    d.height = int(h);
    d.dpi = xres;
    d.compression = compression;
    return d;
}

Decoded readPNG(const QString& path)
{
    Decoded d;
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return d;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    d.width = int(png_get_image_width(png, info));
    d.height = int(png_get_image_height(png, info));
    // PNG stores whole pixels per metre: 300 dpi becomes 11811, which reads back as 299.9994. The
    // test compares with a tolerance for this reason.
    d.dpi = png_get_x_pixels_per_meter(png, info) * 0.0254;
    png_bytepp rows = png_get_rows(png, info);
    // The rows come untransformed, so three bytes per pixel holds only for 8-bit RGB without
    // alpha.
    auto at = [&](int x, int y) { return qRgb(rows[y][x * 3], rows[y][x * 3 + 1], rows[y][x * 3 + 2]); };
    d.topLeft = at(10, 10);
    d.centre = at(d.width / 2, d.height / 2);
    d.pages = 1;
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return d;
}

Decoded readJPEG(const QString& path)
{
    Decoded d;
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return d;
    jpeg_decompress_struct jpeg {};
    jpeg_error_mgr errors {};
    // The error manager has to be in place before the decompressor is created, since creating it
    // can already report an error.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&jpeg);
    jpeg_stdio_src(&jpeg, file);
    jpeg_read_header(&jpeg, TRUE);
    jpeg_start_decompress(&jpeg);
    d.width = int(jpeg.output_width);
    d.height = int(jpeg.output_height);
    // Unit 1 means dots per inch. Any other unit leaves 0, which fails the resolution check.
    d.dpi = jpeg.density_unit == 1 ? jpeg.X_density : 0;
    std::vector<JSAMPLE> row(size_t(d.width) * jpeg.output_components);
    // Every row lands in the same buffer, so a sample must be taken while its row is there.
    // Reading a scanline advances output_scanline, and y keeps step with it.
    for (int y = 0; jpeg.output_scanline < jpeg.output_height; ++y) {
        JSAMPROW rows[] = { row.data() };
        jpeg_read_scanlines(&jpeg, rows, 1);
        // Pixel 10 starts at byte 10 × 3 = 30, with three components per pixel.
        if (y == 10)
            d.topLeft = qRgb(row[30], row[31], row[32]);
        if (y == d.height / 2)
            d.centre = qRgb(row[d.width / 2 * 3], row[d.width / 2 * 3 + 1], row[d.width / 2 * 3 + 2]);
    }
    // Finishing is only allowed once all scanlines have been read, which the loop above ensures.
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
    std::fclose(file);
    d.pages = 1;
    return d;
}

// The margins here and in isWhite leave room for the small colour changes of lossy JPEG.
bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

bool isWhite(QRgb c)
{
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}

} // namespace

TEST(PDFRasterizer, ALabelAt300DpiIs1050By600PixelsRecording300Dpi)
{
    QTemporaryDir folder;
    const QString pdf = writePDF(folder.filePath("label.pdf"), 1);
    // A compression of 0 means there is none to check; libtiff's constant for uncompressed data is
    // 1, so that case is still compared.
    struct Case {
        BandedImageOptions options;
        const char* name;
        Decoded (*read)(const QString&);
        int compression;
    };
    const Case cases[] = {
        { { BandedImageFormat::PNG }, "label.png", readPNG, 0 },
        { { BandedImageFormat::JPEG, TIFFCompression::LZW, 0.9 }, "label.jpg", readJPEG, 0 },
        { { BandedImageFormat::TIFF, TIFFCompression::LZW }, "lzw.tif", readTIFF, COMPRESSION_LZW },
        { { BandedImageFormat::TIFF, TIFFCompression::PackBits }, "packbits.tif", readTIFF, COMPRESSION_PACKBITS },
        { { BandedImageFormat::TIFF, TIFFCompression::None }, "none.tif", readTIFF, COMPRESSION_NONE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        const auto files = PDFRasterizer::writePages(pdf, 300, c.options, folder.filePath(c.name), &error);
        ASSERT_TRUE(files) << error.localizedDescription().toStdString();
        // A single page keeps the file name it was given, without a page number.
        EXPECT_EQ(*files, QStringList({ folder.filePath(c.name) }));
        const Decoded d = c.read(folder.filePath(c.name));
        EXPECT_EQ(d.width, 1050);
        EXPECT_EQ(d.height, 600);
        EXPECT_NEAR(d.dpi, 300, 0.5);
        EXPECT_TRUE(isRed(d.topLeft)) << std::hex << d.topLeft;
        EXPECT_TRUE(isWhite(d.centre)) << std::hex << d.centre;
        if (c.compression)
            EXPECT_EQ(d.compression, c.compression);
    }
    // Only the exported files and the PDF remain: nothing temporary.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

// A TIFF takes all pages into one file, while PNG gets one numbered file per page, listed in page
// order.
TEST(PDFRasterizer, EveryPageIsWritten)
{
    QTemporaryDir folder;
    const QString pdf = writePDF(folder.filePath("sheet.pdf"), 3);
    const auto tiff = PDFRasterizer::writePages(pdf, 72, { BandedImageFormat::TIFF }, folder.filePath("sheet.tif"));
    ASSERT_TRUE(tiff);
    EXPECT_EQ(readTIFF(folder.filePath("sheet.tif")).pages, 3);

    const auto pngs = PDFRasterizer::writePages(pdf, 72, { BandedImageFormat::PNG }, folder.filePath("sheet.png"));
    ASSERT_TRUE(pngs);
    EXPECT_EQ(*pngs, QStringList({ folder.filePath("sheet-1.png"), folder.filePath("sheet-2.png"),
                         folder.filePath("sheet-3.png") }));
    for (const QString& png : *pngs)
        EXPECT_EQ(readPNG(png).width, 252);
}

TEST(PDFRasterizer, BandsCoverTallPagesWithoutSeams)
{
    // 1,200 dpi of a label is 4,200 × 2,400 pixels: several bands of 32 MB.
    QTemporaryDir folder;
    const QString pdf = writePDF(folder.filePath("label.pdf"), 1);
    ASSERT_TRUE(PDFRasterizer::writePages(pdf, 1200, { BandedImageFormat::TIFF }, folder.filePath("big.tif")));
    const Decoded d = readTIFF(folder.filePath("big.tif"));
    EXPECT_EQ(d.width, 4200);
    EXPECT_EQ(d.height, 2400);
    // The square ends at pixel 600 in both axes, so the centre at (2100, 1200) must be bare page.
    EXPECT_TRUE(isWhite(d.centre));
}

TEST(PDFRasterizer, FailuresLeaveNoFile)
{
    QTemporaryDir folder;
    Error error;
    {
        // The inner scope closes the file, so its bytes are on disk before the rasterizer opens
        // it.
        QFile bad(folder.filePath("bad.pdf"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a pdf");
    }
    EXPECT_FALSE(PDFRasterizer::writePages(folder.filePath("bad.pdf"), 300, {}, folder.filePath("out.png"), &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    const QString pdf = writePDF(folder.filePath("label.pdf"), 1);
    EXPECT_FALSE(PDFRasterizer::writePages(pdf, 0, {}, folder.filePath("out.png"), &error));
    // The PDF and resolution are good here; the target's folder does not exist.
    EXPECT_FALSE(PDFRasterizer::writePages(pdf, 300, {}, folder.filePath("missing/out.png"), &error));
    EXPECT_FALSE(QFile::exists(folder.filePath("out.png")));
    // Just bad.pdf and label.pdf remain. Hidden files are listed too, so a leftover temporary file
    // would be counted.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The page index counts from 0 but the number in the name from 1, so index 1 of 3 gives "-2". The
// number goes before the last dot, which keeps "my.label" whole.
TEST(PDFRasterizer, PagePaths)
{
    EXPECT_EQ(PDFRasterizer::pagePath("/a/name.png", 0, 1), "/a/name.png");
    EXPECT_EQ(PDFRasterizer::pagePath("/a/name.png", 1, 3), "/a/name-2.png");
    EXPECT_EQ(PDFRasterizer::pagePath("/a/my.label.jpg", 0, 2), "/a/my.label-1.jpg");
}
