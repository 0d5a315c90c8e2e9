/*
 * Draws red squares and text while a Shadow is set and checks where the shadow falls, how dark it
 * is and that the drawing itself is unchanged. Shadow::set takes no context: it works on the
 * current GraphicsContext, so one has to be alive, and the shadow lasts until the graphics state
 * is restored. The image tests read pixels after the painter has ended. The printing tests clear
 * the shared ShadowImageCache first, then count the pictures in the PDF's bytes and render the
 * page with Poppler.
 */
#include "platform/graphics/Shadow.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateGuard.h"
#include "platform/graphics/ShadowImageCache.h"
#include "platform/graphics/ShadowedDrawing.h"
#include "testing/PDFPages.h"

#include <QImage>
#include <QPainter>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using platform::GraphicsContext;
using platform::Shadow;

namespace {

// Covers 20..50 in both axes; the positions checked below follow from this and the shadow's
// offset.
const QRectF kShape(20, 20, 30, 30);

QImage blank(int width = 100, int height = 100)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Fills kShape in red with the shadow set (or without a shadow for a null one).
QImage drawShape(const Shadow* shadow, double baseScale = 1.0, const QRectF& bounds = {},
    const std::function<void(QPainter&)>& extra = {})
{
    QImage image = blank();
    QPainter painter(&image);
    {
        GraphicsContext context(painter, GraphicsContext::Destination::Automatic, baseScale);
        // Declared after the context and so destroyed before it, which lets the guard finish while
        // the context still exists.
        platform::GraphicsStateGuard guard;
        if (shadow)
            shadow->set(bounds);
        // The painter is asked of the context after the shadow is set, not kept from before; the
        // other tests that draw through a context do the same.
        context.painter()->fillRect(kShape, Qt::red);
        if (extra)
            extra(*context.painter());
    }
    // Ended before the image is returned, so nobody reads it while a painter is still active on
    // it.
    painter.end();
    return image;
}

void expectSameTransform(const platform::AffineTransform& a, const platform::AffineTransform& b)
{
    const auto& m = a.transformStruct();
    const auto& n = b.transformStruct();
    // All six matrix entries are compared, with a tiny tolerance for rounding in multiplied and
    // inverted matrices.
    for (auto [x, y] : { std::pair { m.m11, n.m11 }, { m.m12, n.m12 }, { m.m21, n.m21 }, { m.m22, n.m22 },
             { m.tX, n.tX }, { m.tY, n.tY } })
        EXPECT_NEAR(x, y, 1e-9);
}

// Exact on purpose of the checks: even the faintest trace of a shadow makes a pixel fail.
bool isWhite(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// A black shadow 10 right and 10 down (y is up in shadow offsets), blur radius 4.
const Shadow kDownRight(QSizeF(10, -10), 4, Qt::black);

} // namespace

TEST(Shadow, DarkensTheOffsetAreaAndLeavesTheShapeAlone)
{
    const QImage plain = drawShape(nullptr);
    const QImage shadowed = drawShape(&kDownRight);
    // All 900 pixels of the square are compared, since the shadow from 30 on lies under much of it
    // and must not show through.
    for (int y = 20; y < 50; ++y)
        for (int x = 20; x < 50; ++x)
            ASSERT_EQ(shadowed.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
    // The shadow covers 30..60 in both axes, blurred by a deviation of 2.
    EXPECT_LT(qGray(shadowed.pixel(55, 40)), 8);
    EXPECT_LT(qGray(shadowed.pixel(40, 55)), 8);
    // Half intensity at its edge, which runs between pixels 59 and 60.
    EXPECT_NEAR((qGray(shadowed.pixel(59, 45)) + qGray(shadowed.pixel(60, 45))) / 2.0, 127, 6);
    // Nothing beyond the blur's reach, nor on the far side of the shape.
    EXPECT_TRUE(isWhite(shadowed, 67, 45));
    EXPECT_TRUE(isWhite(shadowed, 45, 67));
    EXPECT_TRUE(isWhite(shadowed, 15, 15));
    // Right of the shape, yet above the shadow's top edge at 30 by more than the blur reaches.
    EXPECT_TRUE(isWhite(shadowed, 55, 22));
}

TEST(Shadow, OffsetYPointsUpAndScalesWithTheBaseUnit)
{
    const Shadow up(QSizeF(0, 10), 0, Qt::black);
    const QImage image = drawShape(&up);
    // Moved up by 10 the shadow covers rows 10..40, and rows 10..20 show above the square. With no
    // blur they are fully black.
    EXPECT_EQ(qGray(image.pixel(35, 12)), 0);
    EXPECT_TRUE(isWhite(image, 35, 55));

    // Two device pixels per base unit double the offset.
    const QImage scaled = drawShape(&up, 2.0);
    // The offset is now 20 pixels, so the shadow starts at row 0. At a scale of 1 row 2 would
    // still be white.
    EXPECT_EQ(qGray(scaled.pixel(35, 2)), 0);
    EXPECT_TRUE(isWhite(scaled, 35, 55));
}

TEST(Shadow, ColourOpacityAndBoundsHint)
{
    const Shadow faint(QSizeF(10, -10), 0, QColor(0, 0, 255, 128));
    const QImage image = drawShape(&faint);
    // Inside the shadow's 30..60 and outside the square. Blue at opacity 128 of 255 over white
    // leaves red at 255 - 128 = 127 and blue at 255.
    const QRgb pixel = image.pixel(55, 55);
    EXPECT_NEAR(qRed(pixel), 127, 2);
    EXPECT_NEAR(qBlue(pixel), 255, 1);

    // Bounds that hold the drawing give the same picture as none.
    const QImage hinted = drawShape(&kDownRight, 1.0, kShape);
    EXPECT_EQ(hinted, drawShape(&kDownRight));
}

TEST(Shadow, EverythingDrawnWhileSetCastsIt)
{
    const QImage image
        = drawShape(&kDownRight, 1.0, {}, [](QPainter& p) { p.fillRect(QRectF(70, 5, 10, 10), Qt::red); });
    // The second square covers 70..80 by 5..15, so its own shadow is centred on (85, 20).
    EXPECT_LT(qGray(image.pixel(85, 20)), 60);
    EXPECT_EQ(image.pixel(75, 10), qRgb(255, 0, 0));
}

TEST(Shadow, RestoringTheStateEndsTheShadow)
{
    QImage image = blank();
    QPainter painter(&image);
    {
        GraphicsContext context(painter);
        context.saveGraphicsState();
        kDownRight.set();
        context.painter()->fillRect(QRectF(5, 5, 10, 10), Qt::red);
        context.restoreGraphicsState();
        // Drawn after the restore. Had the shadow lasted, it would cover 70..80 by 15..25, which
        // is where (75, 20) is checked.
        context.painter()->fillRect(QRectF(60, 5, 10, 10), Qt::red);
    }
    painter.end();
    EXPECT_LT(qGray(image.pixel(20, 20)), 60);
    EXPECT_TRUE(isWhite(image, 75, 20));
}

TEST(Shadow, KeepsTheUserTransformWhileSet)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.translate(10, 0);
    painter.scale(2, 2);
    {
        GraphicsContext context(painter);
        const platform::AffineTransform before = context.currentTransform();
        context.saveGraphicsState();
        Shadow(QSizeF(0, -4), 0, Qt::black).set();
        // Setting a shadow must not change the transform that callers see, whatever the drawing is
        // redirected to.
        expectSameTransform(context.currentTransform(), before);
        context.painter()->translate(5, 0);
        platform::AffineTransform moved = before;
        // The 5 is in user units, 10 device pixels at this scale, just as for the painter's own
        // translate.
        moved.translateXBy(5, 0);
        expectSameTransform(context.currentTransform(), moved);
        // Undoes the translation while the shadow is still set, so the square must land where the
        // original transform puts it.
        context.setCurrentTransform(before);
        context.painter()->fillRect(QRectF(0, 0, 5, 5), Qt::red); // device 10..20 x 0..10
        context.restoreGraphicsState();
    }
    painter.end();
    EXPECT_EQ(image.pixel(15, 5), qRgb(255, 0, 0));
    EXPECT_EQ(qGray(image.pixel(15, 12)), 0); // 4 base units down
    // Red would appear here, in device 20..30, if the translation by 5 units had stayed in force.
    EXPECT_TRUE(isWhite(image, 25, 5));
}

TEST(Shadow, HonoursTheTargetClipAndPixelRatio)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The clip is logical, so it ends at pixel 110, inside the shadow, which spans pixels 60..120.
    // That allows a check on each side of the clip edge.
    painter.setClipRect(QRectF(0, 0, 55, 100));
    {
        // Used directly, without a GraphicsContext. The block ends the drawing before the painter
        // is ended.
        platform::ShadowedDrawing drawing(painter, kDownRight);
        drawing.painter()->fillRect(kShape, Qt::red);
    }
    painter.end();
    // Logical (55, 40) is pixel (110, 80); the offset is 20 pixels at ratio 2.
    EXPECT_EQ(image.pixel(70, 70), qRgb(255, 0, 0));
    EXPECT_LT(qGray(image.pixel(105, 80)), 8);
    EXPECT_TRUE(isWhite(image, 115, 80)); // clipped away
}

TEST(Shadow, TextInTheLayerMatchesTextOnTheTarget)
{
    // A 300-dpi page: a font in points must come out as large in the layer.
    auto render = [](const Shadow* shadow) {
        QImage image(300, 120, QImage::Format_ARGB32_Premultiplied);
        // 11811 dots per metre is 300 dpi, at which a 12-point font is 50 pixels high.
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The font is set before the context exists, so it also has to carry over to the painter
        // the context hands out.
        painter.setFont(QFont("DejaVu Sans", 12));
        {
            GraphicsContext context(painter);
            platform::GraphicsStateGuard guard;
            if (shadow)
                shadow->set();
            context.painter()->drawText(QPointF(10, 60), "Shadow");
        }
        painter.end();
        return image;
    };
    const Shadow far(QSizeF(0, -100), 0, Qt::black); // falls below the image
    const QImage plain = render(nullptr);
    const QImage shadowed = render(&far);
    int dark = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            ASSERT_NEAR(qGray(shadowed.pixel(x, y)), qGray(plain.pixel(x, y)), 2) << x << "," << y;
            dark += qGray(plain.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    // Guards the comparison itself: if no text were drawn at all, the two images would match and
    // prove nothing.
    EXPECT_GT(dark, 200);
}

TEST(Shadow, InvisibleShadowsDrawStraightThrough)
{
    const Shadow clear(QSizeF(10, -10), 4, Qt::transparent);
    EXPECT_FALSE(clear.isVisible());
    // The whole images must be equal, so a fully transparent shadow may not alter even the edges
    // of the drawing.
    EXPECT_EQ(drawShape(&clear), drawShape(nullptr));
    const Shadow defaults;
    EXPECT_EQ(defaults.shadowOffset(), QSizeF(0, 0));
    EXPECT_EQ(defaults.shadowBlurRadius(), 0.0);
    EXPECT_NEAR(defaults.shadowColor().alphaF(), 1.0 / 3.0, 0.01);
}

TEST(Shadow, ExtremeValuesAreHeldToTheDevice)
{
    const Shadow farAway(QSizeF(1e12, -1e12), 1e9, Qt::black);
    // The bounds hold a NaN width on top of the huge offset and blur; the square must still be
    // drawn and its surroundings stay white.
    const QImage image = drawShape(&farAway, 1.0, QRectF(0, 0, std::nan(""), 5));
    EXPECT_EQ(image.pixel(30, 30), qRgb(255, 0, 0));
    EXPECT_TRUE(isWhite(image, 80, 80));
    const QImage huge = drawShape(&kDownRight, 1.0, QRectF(-1e300, -1e300, 2e300, 2e300));
    // Bounds far larger than the image must change nothing in the picture.
    EXPECT_EQ(huge, drawShape(&kDownRight));
}

TEST(Shadow, SetWithoutContextDoesNothing)
{
    // The test means something only if no context is current, so one left over from elsewhere
    // stops it here.
    ASSERT_EQ(GraphicsContext::current(), nullptr);
    kDownRight.set();
    SUCCEED();
}

namespace {

// Two squares, 100 points apart, each casting kDownRight, printed to a PDF at
// 1200 dpi whose shadows are made at 300 dpi.
QByteArray printTwoShadowedSquares(const std::function<void(QPainter&)>& second = {})
{
    return testing_support::pdfPage(
        QSizeF(200, 100),
        [&](QPainter& painter) {
            // The base scale is 1200 / 72, about 16.7 device pixels per point, so the shadow's
            // offset and blur count in points.
            GraphicsContext context(painter, GraphicsContext::Destination::Automatic, 1200.0 / 72);
            // Shadows get 300 / 72, about 4.2 pixels per point, a quarter of the page's
            // resolution.
            context.setOutputShadowResolution(300.0 / 72);
            for (int square = 0; square < 2; ++square) {
                // One guard per square, so the shadow and the translation of one do not reach the
                // next.
                platform::GraphicsStateGuard guard;
                context.painter()->translate(100 * square, 0);
                kDownRight.set(kShape);
                context.painter()->fillRect(kShape, Qt::red);
                if (square == 1 && second)
                    second(*context.painter());
            }
        },
        1200);
}

// Returns a null image when the PDF cannot be loaded or has no pages, which callers must check
// before reading pixels. At 72 dpi one pixel is one point.
QImage renderPDF(const QByteArray& pdf)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->numPages() < 1)
        return {};
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    return page->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(Shadow, PrintedShapesStayVectorsOverOneSharedShadowImage)
{
    // The cache outlives a single test, so pictures made earlier could otherwise take part in this
    // one.
    platform::ShadowImageCache::clear();
    const QByteArray pdf = printTwoShadowedSquares();
    // The squares are no pictures; their shadows are one picture (with its
    // transparency mask), drawn twice.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 2);
    const qsizetype width = pdf.indexOf("/Width ");
    ASSERT_GE(width, 0);
    // Skips the 7 characters of "/Width " and reads up to the next space or line end. Text that is
    // not a number gives 0, which fails the lower limit.
    const int pixels = pdf.mid(width + 7, 8).split(' ').first().split('\n').first().toInt();
    // 30 points and the blur's reach at 300 dpi, not at the page's 1200.
    EXPECT_GT(pixels, 125);
    // The 30-point square alone is 125 pixels at 300 dpi and 500 at 1200, so a picture made at the
    // page's resolution fails this limit.
    EXPECT_LT(pixels, 250);

    const QImage page = renderPDF(pdf);
    ASSERT_FALSE(page.isNull());
    // The same points are checked in both squares, as the shared picture has to be placed
    // correctly each time.
    for (const int left : { 0, 100 }) {
        EXPECT_EQ(page.pixel(left + 35, 35), qRgb(255, 0, 0)) << left;
        EXPECT_LT(qGray(page.pixel(left + 55, 40)), 16) << left;
        EXPECT_LT(qGray(page.pixel(left + 40, 55)), 16) << left;
        EXPECT_EQ(page.pixel(left + 15, 15), qRgb(255, 255, 255)) << left;
        EXPECT_EQ(page.pixel(left + 70, 45), qRgb(255, 255, 255)) << left;
    }
}

TEST(Shadow, PrintedDrawingKeepsItsClipAndOnlyEqualDrawingsShare)
{
    platform::ShadowImageCache::clear();
    // The second square's drawing also clips and fills beyond the clip it replaces.
    const QByteArray pdf = printTwoShadowedSquares([](QPainter& p) {
        // The translation is already in force, so the clip is 100..110 by 0..10 on the page.
        p.setClipRect(QRectF(0, 0, 10, 10));
        p.fillRect(QRectF(0, 0, 100, 100), Qt::blue);
    });
    // The drawings now differ, so there are two shadow pictures, each with its transparency mask.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 4);
    const QImage page = renderPDF(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.pixel(105, 5), qRgb(0, 0, 255));
    // The blue fill covers this point but the clip does not, so it stays white; likewise the
    // square at (135, 35) stays red.
    EXPECT_EQ(page.pixel(115, 15), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(135, 35), qRgb(255, 0, 0));
}

TEST(Shadow, PrintedTextUnderAShadowIsDrawn)
{
    platform::ShadowImageCache::clear();
    const QByteArray pdf = printTwoShadowedSquares([](QPainter& p) {
        QFont font;
        // A pixel size counts in painter units, here points, so the text does not depend on the
        // 1200 dpi of the page.
        font.setPixelSize(20);
        p.setFont(font);
        p.setPen(Qt::blue);
        p.drawText(QPointF(20, 90), QStringLiteral("HH"));
    });
    const QImage page = renderPDF(pdf);
    ASSERT_FALSE(page.isNull());
    int blue = 0;
    // The window surrounds the two letters, whose baseline starts at (120, 90) on the page. White
    // also has full blue, so a pixel counts only if its red is low.
    for (int y = 70; y < 92; ++y)
        for (int x = 118; x < 150; ++x)
            blue += qBlue(page.pixel(x, y)) > 200 && qRed(page.pixel(x, y)) < 80 ? 1 : 0;
    EXPECT_GT(blue, 20);
}
