/*
 * Checks small helpers on short inputs: a callable applied over a list or set, a rectangle built
 * from two corners, and image scaling. Two of the tests walk tables of cases, and the image tests
 * share one function that paints their sources. No state passes between tests, so each can run
 * alone.
 */
#include "labelora/model/ImageScaling.h"
#include "labelora/model/RBPerformExtras.h"
#include "labelora/model/RectFromTwoPoints.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

TEST(PerformExtras, CallsOncePerElementInOrder)
{
    QStringList seen;
    const auto record = [&](const QString& s) { seen << s; };
    performSelectorWithEachObjectInArray(record, QList<QString>());
    EXPECT_TRUE(seen.isEmpty());
    performSelectorWithEachObjectInArray(record, QList<QString>{"a", "b", "a"});
    EXPECT_EQ(seen, QStringList({"a", "b", "a"}));

    int sum = 0;
    // A set has no fixed order, so the check uses a sum: 1 + 2 + 4 = 7 whichever element comes
    // first.
    performSelectorWithEachObjectInSet([&](int n) { sum += n; }, QSet<int>{1, 2, 4});
    EXPECT_EQ(sum, 7);
}

TEST(RectFromTwoPoints, NormalisesTheCorners)
{
    struct Case {
        QPointF a, b;
        QRectF rect;
    };
    // The first two rows swap the corners and expect one result. In the third the least x and y
    // are -5 and -3, and the spans are 10 and 6.
    const Case cases[] = {
        {{10, 40}, {30, 20}, {10, 20, 20, 20}},
        {{30, 20}, {10, 40}, {10, 20, 20, 20}},
        {{-5, 3}, {5, -3}, {-5, -3, 10, 6}},
        {{7, 7}, {7, 7}, {7, 7, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rectFromTwoPoints(c.a, c.b), c.rect);
}

QImage filled(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

TEST(ImageScaling, SizesForEachFlag)
{
    struct Case {
        QSize target;
        bool proportional;
        bool downscaleOnly;
        QSize size;
        bool same;
    };
    // The source is 200x100. Fitting it into 100x100 in proportion takes the smaller factor, 0.5,
    // hence 100x50.
    const Case cases[] = {
        {{100, 100}, true, false, {100, 50}, false},
        {{300, 300}, true, true, {200, 100}, true},
        {{300, 300}, false, true, {200, 100}, true},
        {{200, 100}, false, false, {200, 100}, true},
        {{100, 100}, false, false, {100, 100}, false},
        {{400, 400}, true, false, {400, 200}, false},
        {{150, 100}, false, true, {150, 100}, false},
    };
    const QImage image = filled(200, 100);
    for (const Case& c : cases) {
        const QImage scaled = imageScaledToSize(image, c.target, c.proportional, c.downscaleOnly);
        EXPECT_EQ(scaled.size(), c.size) << c.target.width() << "x" << c.target.height();
        // Copies of a QImage share its cache key, so equal keys show that the source came back
        // unscaled.
        EXPECT_EQ(scaled.cacheKey() == image.cacheKey(), c.same) << c.target.width() << "x" << c.target.height();
    }
    EXPECT_EQ(imageScaledToSize(image, {50, 50}).pixelColor(25, 25), QColor(Qt::red));
}

TEST(ImageScaling, NullImagesAndEmptyTargetsGiveNullImages)
{
    EXPECT_TRUE(imageScaledToSize(QImage(), {10, 10}).isNull());
    EXPECT_TRUE(imageScaledToSize(filled(20, 10), {0, 10}, true).isNull());
    EXPECT_TRUE(imageScaledToSize(filled(20, 10), {-4, -4}).isNull());
    EXPECT_TRUE(imageWithData("not an image", {10, 10}, true, false).isNull());
}

TEST(ImageScaling, ReadsDataAndGivesBitmaps)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // An ASSERT, since the checks below read these bytes.
    ASSERT_TRUE(filled(40, 20).save(&buffer, "PNG"));
    EXPECT_EQ(imageWithData(png, {10, 10}, true, true).size(), QSize(10, 5));

    const QImage bitmap = forcedBitmapImageRep(QImage::fromData(png));
    EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(bitmap.size(), QSize(40, 20));
    EXPECT_TRUE(bitmapImageRep(QImage()).isNull());
}

}  // namespace
