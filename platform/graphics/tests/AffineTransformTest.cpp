/*
 * Checks how the operations of AffineTransform combine, using points small enough to work out by
 * hand. A new transform is the identity, and a translation, rotation or scale is put before what
 * is already there, so the last call acts first on a point; appendTransform acts after instead.
 * The later tests cover inversion, sizes, Bézier paths and a QPainter.
 */
#include "platform/graphics/AffineTransform.h"

#include "platform/graphics/BezierPath.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

using platform::AffineTransform;

namespace {

// Rotations go through sine and cosine, so a coordinate that should be 0 can come out near 1e-16
// and an exact comparison would fail.
void expectNear(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

struct OrderCase {
    const char* name;
    std::function<void(AffineTransform&)> build;
    QPointF point;
    QPointF expected;
};

}  // namespace

TEST(AffineTransform, OperationWrittenLastActsFirstOnPoints)
{
    // In the first row (1, 0) turns to (0, 1) and then moves to (10, 1); in the second it moves to
    // (11, 0) first and then turns to (0, 11).
    const OrderCase cases[] = {
        {"translate then rotate", [](AffineTransform& t) { t.translateXBy(10, 0); t.rotateByDegrees(90); },
         {1, 0}, {10, 1}},
        {"rotate then translate", [](AffineTransform& t) { t.rotateByDegrees(90); t.translateXBy(10, 0); },
         {1, 0}, {0, 11}},
        {"translate then scale", [](AffineTransform& t) { t.translateXBy(5, 5); t.scaleBy(2); },
         {1, 1}, {7, 7}},
        {"scale then translate", [](AffineTransform& t) { t.scaleBy(2); t.translateXBy(5, 5); },
         {1, 1}, {12, 12}},
        {"non-uniform scale then rotate", [](AffineTransform& t) { t.scaleXBy(2, 3); t.rotateByDegrees(90); },
         {1, 0}, {0, 3}},
        {"rotate by radians", [](AffineTransform& t) { t.rotateByRadians(3.14159265358979323846 / 2); },
         {1, 0}, {0, 1}},
        {"rotate about a centre", [](AffineTransform& t) {
             // (0, 0) moves to (-5, -5), turns to (5, 5) and moves on to (10, 10).
             t.translateXBy(5, 5); t.rotateByDegrees(180); t.translateXBy(-5, -5); },
         {0, 0}, {10, 10}},
        {"reflect about y = 10", [](AffineTransform& t) { t.scaleXBy(1, -1); t.translateXBy(0, -20); },
         {3, 4}, {3, 16}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        AffineTransform t;
        c.build(t);
        expectNear(t.transformPoint(c.point), c.expected);
    }
}

TEST(AffineTransform, AppendActsAfterAndPrependBefore)
{
    AffineTransform translate;
    translate.translateXBy(10, 0);
    AffineTransform rotate;
    rotate.rotateByDegrees(90);

    AffineTransform appended = translate;
    appended.appendTransform(rotate);  // translate, then rotate
    expectNear(appended.transformPoint({1, 0}), {0, 11});

    AffineTransform prepended = translate;
    // The result is the same as calling rotateByDegrees on the translation, as the first row of
    // the table above does.
    prepended.prependTransform(rotate);  // rotate, then translate
    expectNear(prepended.transformPoint({1, 0}), {10, 1});
}

TEST(AffineTransform, InvertUndoesAndRefusesSingularMatrices)
{
    AffineTransform t;
    t.translateXBy(3, -7);
    t.rotateByDegrees(30);
    t.scaleXBy(2, 0.5);
    AffineTransform inverse = t;
    ASSERT_TRUE(inverse.invert());
    expectNear(inverse.transformPoint(t.transformPoint({4, 9})), {4, 9});

    // A zero x scale makes the determinant 0. invert must then report failure and leave the matrix
    // as it was.
    AffineTransform singular;
    singular.scaleXBy(0, 1);
    const AffineTransform before = singular;
    EXPECT_FALSE(singular.invert());
    EXPECT_EQ(singular, before);
}

TEST(AffineTransform, SizesIgnoreTheTranslation)
{
    AffineTransform t;
    t.translateXBy(100, 100);
    t.rotateByDegrees(90);
    // (2, 3) turns to (-3, 2). The sign is kept, so a transformed size can have a negative width.
    const QSizeF size = t.transformSize({2, 3});
    EXPECT_NEAR(size.width(), -3, 1e-12);
    EXPECT_NEAR(size.height(), 2, 1e-12);
}

TEST(AffineTransform, TransformsBezierPathPoints)
{
    AffineTransform t;
    t.translateXBy(10, 20);
    const platform::BezierPath moved = t.transformBezierPath(platform::BezierPath::bezierPathWithRect({0, 0, 4, 2}));
    EXPECT_EQ(moved.controlPointBounds(), QRectF(10, 20, 4, 2));
}

TEST(AffineTransform, ConcatActsBeforeThePaintersTransform)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(20, 0);
    AffineTransform scale;
    scale.scaleBy(2);
    scale.concat(painter);
    // Drawn at (3, 5): scaled to (6, 10), then moved to (26, 10).
    painter.fillRect(QRectF(3, 5, 1, 1), Qt::black);
    painter.end();
    // The square becomes 2 by 2 and covers pixels 26 to 27 across and 10 to 11 down. In the
    // opposite order x would be (3 + 20) * 2 = 46, outside the image.
    EXPECT_EQ(image.pixel(26, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(27, 11), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(25, 10), qRgb(255, 255, 255));
}
