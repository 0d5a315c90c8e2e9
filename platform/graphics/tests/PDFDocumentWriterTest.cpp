#include "platform/graphics/PDFDocumentWriter.h"
#include "platform/graphics/GlyphRunEngine.h"
#include "platform/graphics/PDFContentStream.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using platform::GlyphRunEngine;
using platform::PDFContentStream;
using platform::PDFDocumentWriter;

namespace {

constexpr int kResolution = 1200;

// pages pages of size points, each drawn by draw with one unit a point.
QByteArray writtenPDF(int pages, QSizeF size, const std::function<void(QPainter&, int)>& draw)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    PDFDocumentWriter writer(buffer, size, kResolution, QStringLiteral("Sheet"));
    QPainter painter(&writer);
    painter.scale(kResolution / 72.0, kResolution / 72.0);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            EXPECT_TRUE(writer.newPage());
        draw(painter, page);
    }
    painter.end();
    EXPECT_TRUE(writer.finish());
    return data;
}

// The text set on one line in the family at the size, its baseline starting at baseline.
QList<QGlyphRun> runsOf(const QString& text, const QString& family, int pixelSize, QPointF baseline)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p += baseline - QPointF(0, line.ascent());
        run.setPositions(positions);
    }
    return runs;
}

QImage renderedPage(const QByteArray& pdf, int index, double dpi = 72)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || index >= document->numPages())
        return {};
    return document->page(index)->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32);
}

int darkPixels(const QImage& image, const QRect& area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace

// What many pages use (a face, a picture, a gradient) is written once; every
// page keeps its own text, and the file reads back as drawn.
TEST(PDFDocumentWriter, ManyPagesShareOneFontOnePictureAndOneShading)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    QLinearGradient gradient(QPointF(100, 0), QPointF(200, 0));
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::white);
    const auto draw = [&](QPainter& painter, int page) {
        for (const QGlyphRun& run :
            runsOf(QStringLiteral("Label %1").arg(page), QStringLiteral("DejaVu Sans"), 12, QPointF(10, 20)))
            GlyphRunEngine::drawGlyphRun(painter, QPointF(), run);
        painter.drawImage(QRectF(10, 40, 40, 40), picture);
        painter.fillRect(QRectF(100, 40, 100, 40), QBrush(gradient));
        painter.fillRect(QRectF(220, 40, 40, 40), Qt::red);
    };
    constexpr int pages = 40;
    const QByteArray pdf = writtenPDF(pages, QSizeF(300, 100), draw);

    EXPECT_EQ(pdf.count("/Subtype/Type0"), 1);
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
    EXPECT_EQ(pdf.count("/ShadingType"), 1);
    // Once the shared objects are written, a page costs a few hundred bytes.
    EXPECT_LT(writtenPDF(2 * pages, QSizeF(300, 100), draw).size() - pdf.size(), pages * 400);

    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), pages);
    EXPECT_EQ(document->info(QStringLiteral("Title")), QStringLiteral("Sheet"));
    for (int page : { 0, 17, pages - 1 })
        EXPECT_EQ(document->page(page)->text(QRectF()).trimmed(), QStringLiteral("Label %1").arg(page));
    const QImage image = renderedPage(pdf, pages - 1);
    EXPECT_EQ(image.pixel(30, 60), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(240, 60), qRgb(255, 0, 0));
    EXPECT_LT(qGray(image.pixel(105, 60)), 40);
    EXPECT_GT(qGray(image.pixel(195, 60)), 215);
    EXPECT_GT(darkPixels(image, QRect(10, 8, 60, 14)), 20);
}

// Faces with TrueType outlines and faces without font tables (drawn
// outlines) are both embedded as fonts: their text reads back and shows.
TEST(PDFDocumentWriter, TextOfEveryKindOfFaceIsEmbeddedAndReadable)
{
    for (const QString& family : { QStringLiteral("DejaVu Sans"), QStringLiteral("Nimbus Sans") }) {
        SCOPED_TRACE(family.toStdString());
        const QString text = QStringLiteral("Hamburg 20095, fine & well");
        const QByteArray pdf = writtenPDF(1, QSizeF(300, 60), [&](QPainter& painter, int) {
            for (const QGlyphRun& run : runsOf(text, family, 14, QPointF(10, 30)))
                GlyphRunEngine::drawGlyphRun(painter, QPointF(), run);
        });
        EXPECT_EQ(pdf.count("/FontFile2"), 1);
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->page(0)->text(QRectF()).trimmed(), text);
        const QList<Poppler::FontInfo> fonts = document->fonts();
        ASSERT_EQ(fonts.size(), 1);
        EXPECT_TRUE(fonts.front().isEmbedded());

        // The glyphs land where Qt's own rendering puts them.
        QImage expected(300, 60, QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            for (const QGlyphRun& run : runsOf(text, family, 14, QPointF(10, 30)))
                painter.drawGlyphRun(QPointF(), run);
        }
        const QImage image = renderedPage(pdf, 0);
        ASSERT_EQ(image.size(), expected.size());
        // Hinting differs; the ink spans the same columns and rows, so no
        // glyph drifted from its place.
        const auto inkedExtent = [](const QImage& picture) {
            QRect extent;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (qGray(picture.pixel(x, y)) < 160)
                        extent |= QRect(x, y, 1, 1);
            return extent;
        };
        const QRect want = inkedExtent(expected);
        const QRect got = inkedExtent(image);
        ASSERT_GT(want.width(), 150);
        EXPECT_NEAR(got.left(), want.left(), 1);
        EXPECT_NEAR(got.right(), want.right(), 1);
        EXPECT_NEAR(got.top(), want.top(), 1);
        EXPECT_NEAR(got.bottom(), want.bottom(), 1);
    }
}

// A clip to text is the text itself (not its outlines as a path) and cuts
// what is painted to the glyphs until the state is restored.
TEST(PDFDocumentWriter, AClipToTextCutsToTheGlyphsUntilRestored)
{
    const QByteArray pdf = writtenPDF(1, QSizeF(200, 100), [](QPainter& painter, int) {
        const QList<QGlyphRun> runs
            = runsOf(QStringLiteral("II"), QStringLiteral("DejaVu Sans"), 80, QPointF(10, 80));
        QPainterPath outline;
        for (const QGlyphRun& run : runs)
            for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
                outline.addPath(
                    run.rawFont().pathForGlyph(run.glyphIndexes()[i]).translated(run.positions()[i]));
        painter.save();
        GlyphRunEngine::clipToGlyphRuns(painter, runs, outline);
        painter.fillRect(QRectF(0, 0, 200, 100), Qt::blue);
        painter.restore();
        painter.fillRect(QRectF(150, 10, 40, 40), Qt::red);
    });
    EXPECT_TRUE(pdf.contains("/Subtype/Type0"));
    const QImage image = renderedPage(pdf, 0);
    ASSERT_FALSE(image.isNull());
    // The stem of the first I is blue, the gap beside it white.
    int blue = 0;
    for (int x = 10; x < 40; ++x)
        blue += image.pixel(x, 50) == qRgb(0, 0, 255);
    EXPECT_GT(blue, 5);
    EXPECT_EQ(image.pixel(5, 50), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(100, 95), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(170, 30), qRgb(255, 0, 0));
}

// A device that takes no bytes makes the document fail, not succeed silently.
TEST(PDFDocumentWriter, AFailedWriteIsReported)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    PDFDocumentWriter writer(buffer, QSizeF(100, 100), kResolution);
    {
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, 50, 50), Qt::red);
    }
    EXPECT_FALSE(writer.finish());
}

TEST(PDFContentStream, NumbersAreWrittenShortAndExact)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        { 0, 3, "0 " },
        { 12, 3, "12 " },
        { 1.5, 3, "1.5 " },
        { -0.25, 3, "-0.25 " },
        { 0.05, 1, "0.1 " },
        { 2.0000001, 4, "2 " },
        { 123456.789, 2, "123456.79 " },
        { -0.004, 2, "0 " },
        { 0.001, 3, "0.001 " },
        { 1e300, 2, "1000000000 " },
        { std::numeric_limits<double>::quiet_NaN(), 2, "0 " },
    };
    for (const auto& c : cases) {
        PDFContentStream stream;
        stream.number(c.value, c.decimals);
        EXPECT_EQ(stream.data(), QByteArray(c.text)) << c.value;
    }
}
