/*
 * Exercises a context that wraps a QPainter and registers itself as the current one for as long as
 * it lives. Each test paints into an in-memory image, a PDF or a widget, then checks the context's
 * answers, the painter's state or the resulting pixels. Contexts are scoped by braces where the
 * test depends on their end, since their destruction brings back the previous current context.
 * Painters are declared before the contexts that use them and so outlive them. Where pixels are
 * read from a QImage, the painter is ended first.
 */
#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/GraphicsStateGuard.h"
#include "testing/PDFPages.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QWidget>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using platform::CompositingOperation;
using platform::GraphicsContext;

namespace {

// Returns a square image filled with one colour, opaque white unless told otherwise, so that
// untouched pixels can be recognised later.
QImage blank(int size = 20, QColor color = Qt::white)
{
    // QImage leaves new pixels uninitialised; without the fill the comparisons would read
    // arbitrary values.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

class ProbeWidget : public QWidget {
public:
    // Stays empty until a paint event has run, which keeps "never painted" apart from "painted and
    // answered false".
    std::optional<bool> drawingToScreen;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        GraphicsContext context(painter);
        // Has to be asked while context is alive, because the static query answers for the current
        // context.
        drawingToScreen = GraphicsContext::currentContextDrawingToScreen();
    }
};

} // namespace

TEST(GraphicsContext, DrawingToScreenDependsOnTheDestination)
{
    QImage image = blank();
    QPainter painter(&image);
    // The temporary context dies at the end of the statement, so the next line starts with none
    // current.
    EXPECT_FALSE(GraphicsContext(painter).isDrawingToScreen());
    EXPECT_TRUE(GraphicsContext(painter, GraphicsContext::Destination::Screen).isDrawingToScreen());
    painter.end();

    // Declared before the writer, so the folder is removed only after the writer has let go of its
    // file.
    QTemporaryDir folder;
    QPdfWriter pdf(folder.filePath("out.pdf"));
    QPainter pdfPainter(&pdf);
    EXPECT_FALSE(GraphicsContext(pdfPainter).isDrawingToScreen());
    pdfPainter.end();

    ProbeWidget widget;
    widget.resize(10, 10);
    // grab() runs paintEvent at once without showing a window. Painting on a widget has to count
    // as drawing to the screen even though no destination was passed.
    widget.grab();
    ASSERT_TRUE(widget.drawingToScreen.has_value());
    EXPECT_TRUE(*widget.drawingToScreen);
    // The probe's context ended with its paint event; with no current context the answer is false.
    EXPECT_FALSE(GraphicsContext::currentContextDrawingToScreen());
}

TEST(GraphicsContext, ContextsNestAsCurrent)
{
    QImage outerImage = blank();
    QImage innerImage = blank();
    QPainter outerPainter(&outerImage);
    QPainter innerPainter(&innerImage);
    // A painter alone makes nothing current; only constructing a context does.
    EXPECT_EQ(GraphicsContext::current(), nullptr);
    {
        GraphicsContext outer(outerPainter);
        EXPECT_EQ(GraphicsContext::current(), &outer);
        {
            GraphicsContext inner(innerPainter, GraphicsContext::Destination::Screen);
            EXPECT_EQ(GraphicsContext::current(), &inner);
            EXPECT_TRUE(GraphicsContext::currentContextDrawingToScreen());
        }
        // Ending the inner context must bring back the outer one, not clear the pointer.
        EXPECT_EQ(GraphicsContext::current(), &outer);
    }
    EXPECT_EQ(GraphicsContext::current(), nullptr);
}

TEST(GraphicsContext, SaveAndRestoreBracketClipsAndTransforms)
{
    QImage image = blank();
    QPainter painter(&image);
    {
        GraphicsContext context(painter);
        context.restoreGraphicsState(); // nothing saved: ignored
        {
            // Takes no context argument, so it depends on the one made current just above.
            platform::GraphicsStateGuard guard;
            // Clips intersect rather than replace each other: columns 0 to 10 here and 5 to 20
            // from the path leave 5 to 10 paintable.
            context.clipToRect({ 0, 0, 10, 20 });
            context.clipToPath(platform::BezierPath::bezierPathWithRect({ 5, 0, 15, 20 }));
            platform::AffineTransform shift;
            shift.translateXBy(1, 0);
            context.concatTransform(shift);
            context.saveGraphicsState(); // left open: the guard restores it too
            // With the shift of 1, the fill from -1 starts at column 0 and covers the full width,
            // so only the clips decide what turns black.
            context.painter()->fillRect(QRectF(-1, 0, 20, 10), Qt::black);
        }
        EXPECT_EQ(context.savedStateCount(), 0);
        EXPECT_FALSE(context.painter()->hasClipping());
        EXPECT_TRUE(context.currentTransform() == platform::AffineTransform());
        // Column 12 lay outside the clipped area, so blue there shows that the clip has really
        // gone.
        context.painter()->fillRect(QRectF(0, 15, 20, 5), Qt::blue);
    }
    painter.end();
    EXPECT_EQ(image.pixel(3, 5), qRgb(255, 255, 255)); // outside the path
    EXPECT_EQ(image.pixel(7, 5), qRgb(0, 0, 0)); // inside both
    EXPECT_EQ(image.pixel(12, 5), qRgb(255, 255, 255)); // outside the rectangle
    EXPECT_EQ(image.pixel(12, 17), qRgb(0, 0, 255)); // unclipped again
}

// A clip into a PDF goes on whole points without the segments that the
// rounding leaves without length or lays flat, and clips the same area.
TEST(GraphicsContext, PDFClipsDropSegmentsTheRoundingFlattens)
{
    // The first two points both round to (10, 10), and the first curve's controls round to y = 10.
    // What remains of them is one straight line to (40, 10).
    platform::BezierPath path;
    path.moveToPoint({ 10.2, 10.1 });
    path.lineToPoint({ 10.4, 9.9 }); // no length once rounded
    path.curveToPoint({ 40, 10 }, { 20.1, 10.2 }, { 30.3, 9.8 }); // flat along the top edge
    path.curveToPoint({ 40, 40 }, { 50, 15 }, { 50, 35 }); // a real bulge to the right
    path.lineToPoint({ 10, 40 });
    path.closePath();
    const QByteArray pdf = testing_support::pdfPage(QSizeF(60, 50), [&](QPainter& painter) {
        GraphicsContext context(painter);
        context.clipToPath(path);
        painter.fillRect(QRectF(0, 0, 60, 50), Qt::black);
    });
    // Rendering could not tell a dropped segment from one of no length, so the path operators
    // themselves are read.
    const QByteArray content = testing_support::pdfPageContent(pdf);
    EXPECT_TRUE(content.contains("10 10 m\n40 10 l\n")) << content.constData();

    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(document);
    // At 72 dpi a pixel is a point, so path coordinates serve as pixel positions. The curve
    // reaches furthest at its middle, x = 0.25 * 40 + 0.75 * 50 = 47.5, which lies between the
    // probes at 45 and 55.
    const QImage image = document->page(0)->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(25, 25), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(45, 25), qRgb(0, 0, 0)); // inside the bulge
    EXPECT_EQ(image.pixel(25, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(55, 25), qRgb(255, 255, 255));
}

TEST(GraphicsContext, DrawsImagesWithOperationAndFraction)
{
    QImage source = blank(10, Qt::red);
    // Over a half-transparent green backdrop.
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    // Prepares opaque green in columns 0 to 14 and full transparency in 15 to 19.
    image.fill(Qt::transparent);
    {
        QPainter setup(&image);
        setup.fillRect(QRect(0, 0, 20, 10), QColor(0, 255, 0, 255));
        // Clear mode zeroes the pixels whatever colour is passed.
        setup.setCompositionMode(QPainter::CompositionMode_Clear);
        setup.fillRect(QRect(15, 0, 5, 10), Qt::transparent);
    }
    QPainter painter(&image);
    {
        GraphicsContext context(painter);
        context.drawImage(source, { 0, 0, 10, 10 }, {}, CompositingOperation::SourceOver, 0.5);
        context.drawImage(source, { 10, 0, 10, 10 }, {}, CompositingOperation::SourceAtop, 1.0);
    }
    painter.end();
    // Half of opaque red over opaque green gives about 255 / 2 in both channels; the tolerance
    // takes up rounding.
    const QRgb half = image.pixel(5, 5);
    EXPECT_NEAR(qRed(half), 128, 2);
    EXPECT_NEAR(qGreen(half), 127, 2);
    EXPECT_EQ(image.pixel(12, 5), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(17, 5)), 0); // atop paints only where there is backdrop
}

TEST(GraphicsContext, StateCarriesCompositingAndInterpolation)
{
    QImage image = blank();
    QPainter painter(&image);
    GraphicsContext context(painter);
    EXPECT_EQ(context.compositingOperation(), CompositingOperation::SourceOver);
    context.saveGraphicsState();
    // The setters must reach the painter immediately, so both the context's value and the
    // painter's own mode are checked.
    context.setCompositingOperation(CompositingOperation::Copy);
    context.setImageInterpolation(platform::ImageInterpolation::High);
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_Source);
    EXPECT_TRUE(painter.testRenderHint(QPainter::SmoothPixmapTransform));
    context.setImageInterpolation(platform::ImageInterpolation::None);
    EXPECT_FALSE(painter.testRenderHint(QPainter::SmoothPixmapTransform));
    // Must undo the context's record and the painter's mode together, or the two would disagree
    // afterwards.
    context.restoreGraphicsState();
    EXPECT_EQ(context.compositingOperation(), CompositingOperation::SourceOver);
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
    EXPECT_EQ(context.imageInterpolation(), platform::ImageInterpolation::Default);
}
