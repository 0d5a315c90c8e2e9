/*
 * Paints axial and radial shadings over white images and compares single pixels with colours
 * computed from the shading's function, so an unpainted place shows as white. Expected values are
 * worked out at pixel centres, hence the added 0.5, and allow a small difference per channel.
 * Other tests compare the gradient stops directly, without painting. The last one prints to a PDF,
 * counts the objects in its bytes and renders it back with Poppler.
 */
#include "platform/graphics/Shading.h"
#include "testing/PDFPages.h"

#include <QImage>
#include <QPainter>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using platform::Shading;
using platform::ShadingComponents;

namespace {

// Red at t = 0 to blue at t = 1, opaque.
ShadingComponents redToBlue(double t)
{
    // The components are red, green, blue and opacity from 0 to 1: t = 0.25 gives 0.75, 0, 0.25,
    // 1, which is about 191, 0, 64 in a pixel.
    return { 1.0 - t, 0.0, t, 1.0 };
}

QImage draw(const Shading& shading, int width, int height, const QRectF& clip = {})
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The default rectangle is null and means no clip at all, so the shading may paint the whole
    // image.
    if (!clip.isNull())
        painter.setClipRect(clip);
    shading.draw(painter);
    painter.end();
    return image;
}

void expectColor(const QImage& image, int x, int y, int red, int green, int blue)
{
    const QRgb pixel = image.pixel(x, y);
    EXPECT_NEAR(qRed(pixel), red, 3) << x << "," << y;
    EXPECT_NEAR(qGreen(pixel), green, 3) << x << "," << y;
    EXPECT_NEAR(qBlue(pixel), blue, 3) << x << "," << y;
}

// The colour between circles of radius 40 (t = 0) and 10 (t = 1) about (50, 50).
void expectBetweenCircles(const QImage& image, int x, int y)
{
    const double distance = std::hypot(x + 0.5 - 50, y + 0.5 - 50);
    // The radius shrinks as t grows, so both differences are negative inside the start circle: a
    // distance of 25 gives -15 / -30 = 0.5.
    const double t = (distance - 40) / (10 - 40);
    expectColor(image, x, y, qRound(255 * (1 - t)), 0, qRound(255 * t));
}

} // namespace

TEST(Shading, AxialFollowsTheFunctionAlongItsAxisAndStopsAtItsEnds)
{
    const QImage image = draw(Shading::axial({ 10, 0 }, { 90, 0 }, redToBlue), 100, 10);
    for (int x : { 11, 30, 50, 70, 88 }) {
        // The axis is 80 long and starts at 10. Pixel 50 has its centre at 50.5, so t is 40.5 / 80
        // = 0.506 and the colour 126, 0, 129.
        const double t = (x + 0.5 - 10) / 80.0;
        expectColor(image, x, 5, qRound(255 * (1 - t)), 0, qRound(255 * t));
    }
    // An axial shading does not extend unless asked, so both sides of 10..90 stay white.
    expectColor(image, 5, 5, 255, 255, 255);
    expectColor(image, 95, 5, 255, 255, 255);
}

TEST(Shading, StraightBlendsKeepOnlyTheStopsTheyNeed)
{
    // A straight blend is fully described by its two ends, whatever number of samples it takes to
    // find that out.
    EXPECT_EQ(Shading::axial({ 0, 0 }, { 100, 0 }, redToBlue, true, true).stops().size(), 2);
    // A jump in the middle keeps the stops on both sides of it.
    const auto jump = [](double t) {
        return t < 0.5 ? ShadingComponents { 1, 0, 0, 1 } : ShadingComponents { 0, 0, 1, 1 };
    };
    const QGradientStops stops = Shading::axial({ 0, 0 }, { 100, 0 }, jump, true, true).stops();
    EXPECT_LE(stops.size(), 4);
    // The axis is as long as the image is wide, so pixel 100 is at t = 0.39 and pixel 156 at 0.61.
    // Both are well away from the jump and must have the pure colours, without tolerance.
    const QImage image = draw(Shading::axial({ 0, 0 }, { 256, 0 }, jump, true, true), 256, 4);
    EXPECT_EQ(image.pixelColor(100, 2), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(156, 2), QColor(0, 0, 255));
    // Asked again, each function still gets its own stops.
    EXPECT_EQ(Shading::axial({ 0, 0 }, { 100, 0 }, jump, true, true).stops(), stops);
    // Same axis and same extension as the jump above, with only the function different: stops
    // found for one must not be handed out for the other.
    const QGradientStops plain = Shading::axial({ 0, 0 }, { 100, 0 }, redToBlue, true, true).stops();
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain.back().second, QColor(0, 0, 255));
}

// A blend of two colours gives the stops of the function that mixes them,
// ends outside the unit range (clamped on the way) included.
TEST(Shading, BlendsGiveTheStopsOfTheirMixingFunction)
{
    // In turn: a plain blend, one whose opacity changes too, one with equal ends, and one that
    // leaves the unit range. In the last, red rises from -0.5 to 1 and reaches 0 at t = 1/3, where
    // blue has come down from 1.5 to 1; clamping bends both there, so two end stops would not
    // describe it.
    const std::pair<ShadingComponents, ShadingComponents> ends[] = {
        { { 1, 0, 0, 1 }, { 0, 0, 1, 1 } },
        { { 0, 0, 0, 1 }, { 1, 1, 1, 0.25 } },
        { { 0.3, 0.6, 0.9, 1 }, { 0.3, 0.6, 0.9, 1 } },
        { { -0.5, 0, 1.5, 1 }, { 1, 0.5, 0, 1 } },
    };
    for (const auto& end : ends) {
        const ShadingComponents from = end.first;
        const ShadingComponents to = end.second;
        const auto mix = [from, to](double t) {
            ShadingComponents mixed;
            for (size_t i = 0; i < mixed.size(); ++i)
                mixed[i] = (1 - t) * from[i] + t * to[i];
            return mixed;
        };
        // The stops must be equal exactly, not just look alike, for the axial and the radial form.
        EXPECT_EQ(Shading::axialBlend({ 0, 0 }, { 100, 0 }, from, to).stops(),
            Shading::axial({ 0, 0 }, { 100, 0 }, mix).stops());
        EXPECT_EQ(Shading::radialBlend({ 50, 50 }, 40, 10, from, to).stops(),
            Shading::radial({ 50, 50 }, 40, 10, mix).stops());
    }
}

TEST(Shading, AxialExtendsWhereAsked)
{
    const QImage both = draw(Shading::axial({ 10, 0 }, { 90, 0 }, redToBlue, true, true), 100, 10);
    expectColor(both, 2, 5, 255, 0, 0);
    expectColor(both, 97, 5, 0, 0, 255);
    // The first flag extends the start and the second the end, so only the blue side is painted
    // past the axis.
    const QImage endOnly = draw(Shading::axial({ 10, 0 }, { 90, 0 }, redToBlue, false, true), 100, 10);
    expectColor(endOnly, 2, 5, 255, 255, 255);
    expectColor(endOnly, 97, 5, 0, 0, 255);
}

TEST(Shading, AxialRunsAlongASlantedAxis)
{
    // From the top-left corner to the bottom-right one: equal t across the other diagonal.
    const QImage image = draw(Shading::axial({ 0, 0 }, { 100, 100 }, redToBlue), 100, 100);
    // The centre (90.5, 9.5) projects onto the diagonal at t = (90.5 + 9.5) / 200 = 0.5, the same
    // as its mirror image (9.5, 90.5).
    expectColor(image, 90, 9, 127, 0, 128);
    expectColor(image, 9, 90, 127, 0, 128);
    // Here t = 51 / 200 = 0.255, which gives 190, 0, 65.
    expectColor(image, 25, 25, 190, 0, 65);
}

TEST(Shading, PaintsOnlyInsideTheClip)
{
    const QImage image
        = draw(Shading::axial({ 0, 0 }, { 100, 0 }, redToBlue, true, true), 100, 10, { 0, 0, 30, 10 });
    // t is 20.5 / 100 = 0.205. Pixel 40 is on the axis as well, but outside the clip, so it stays
    // white.
    expectColor(image, 20, 5, 203, 0, 52);
    expectColor(image, 40, 5, 255, 255, 255);
}

TEST(Shading, RadialRunsFromTheStartCircleToTheEndCircleAndExtends)
{
    // Start circle of radius 40 (red), end circle of radius 10 (blue).
    const QImage image = draw(Shading::radial({ 50, 50 }, 40, 10, redToBlue), 100, 100);
    expectColor(image, 50 + 45, 50, 255, 0, 0); // beyond the start circle
    expectColor(image, 2, 2, 255, 0, 0);
    expectColor(image, 50, 50, 0, 0, 255); // inside the end circle
    expectColor(image, 50 + 5, 50, 0, 0, 255);
    // Points in different directions from the centre, at distances from about 24 to 38, all
    // between the two radii.
    for (auto [x, y] : { std::pair { 50, 75 }, { 25, 50 }, { 70, 70 }, { 50, 12 } })
        expectBetweenCircles(image, x, y);
}

TEST(Shading, RadialWithoutExtensionLeavesTheOutsideUnpainted)
{
    const QImage image = draw(Shading::radial({ 50, 50 }, 40, 10, redToBlue, false, false), 100, 100);
    expectColor(image, 50 + 45, 50, 255, 255, 255);
    expectColor(image, 50, 50, 255, 255, 255);
    expectBetweenCircles(image, 50, 75);

    // Growing circles: the small start circle is the inside.
    const QImage growing = draw(Shading::radial({ 50, 50 }, 10, 40, redToBlue, true, false), 100, 100);
    // With the start circle as the smaller one, extending the start fills the middle, and leaving
    // the end unextended keeps the outside white.
    expectColor(growing, 50, 50, 255, 0, 0);
    expectColor(growing, 50 + 45, 50, 255, 255, 255);
}

TEST(Shading, FollowsThePaintersTransform)
{
    QImage image(200, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(2, 1);
    Shading::axial({ 10, 0 }, { 90, 0 }, redToBlue).draw(painter);
    painter.end();
    // The doubled scale moves the axis to device 20..180. Pixels 15 and 185 are outside it, but 15
    // would be coloured if the scale were ignored.
    expectColor(image, 15, 5, 255, 255, 255);
    expectColor(image, 100, 5, 128, 0, 127);
    expectColor(image, 185, 5, 255, 255, 255);
}

// An axis of no length, equal radii and an empty function each leave the image untouched, even
// where extension is on.
TEST(Shading, DegenerateShadingsPaintNothing)
{
    const QImage white = draw(Shading::axial({ 0, 0 }, { 0, 0 }, redToBlue, true, true), 10, 10);
    expectColor(white, 5, 5, 255, 255, 255);
    const QImage equalRadii = draw(Shading::radial({ 5, 5 }, 3, 3, redToBlue), 10, 10);
    expectColor(equalRadii, 5, 5, 255, 255, 255);
    const QImage noFunction = draw(Shading::axial({ 0, 0 }, { 10, 0 }, {}, true, true), 10, 10);
    expectColor(noFunction, 5, 5, 255, 255, 255);
}

// Into a PDF an axial shading goes as one picture shared by all its uses,
// not as a shading object per use, and still shows its colours in place.
TEST(Shading, AxialShadingsInAPDFShareOnePicture)
{
    const QByteArray pdf = testing_support::pdfPage(
        QSizeF(200, 40),
        [](QPainter& painter) {
            for (int label = 0; label < 2; ++label) {
                painter.save();
                // Both ends extend, so without the clip each label's end colours would run over
                // the other label.
                painter.setClipRect(QRectF(100 * label, 0, 100, 40));
                // The axis moves with its label, so the two shadings differ only in position and
                // can share a picture.
                Shading::axial({ 100.0 * label + 10, 0 }, { 100.0 * label + 90, 0 }, redToBlue, true, true)
                    .draw(painter);
                painter.restore();
            }
        },
        1200);
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
    EXPECT_EQ(pdf.count("/ShadingType"), 0);

    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(document);
    // 72 dpi gives one pixel per point, so pixel positions equal page positions.
    const QImage image = document->page(0)->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(200, 40));
    for (int label = 0; label < 2; ++label) {
        // The ends carry on beyond the axis; between them the blend.
        expectColor(image, 100 * label + 3, 20, 255, 0, 0);
        expectColor(image, 100 * label + 96, 20, 0, 0, 255);
        for (int x : { 20, 50, 80 }) {
            // t is measured within the label, so both labels must show the same colours at the
            // same x.
            const double t = (x + 0.5 - 10) / 80.0;
            expectColor(image, 100 * label + x, 20, qRound(255 * (1 - t)), 0, qRound(255 * t));
        }
    }
}
