/*
 * Checks fading and tinting on a one-row image with an opaque, a half covered and two clear
 * pixels, so that one picture covers each kind of alpha.
 */
#include "frameworks/RUDazizodazi/ImageExtensions.h"

#include <gtest/gtest.h>

namespace {

QImage halfCovered()
{
    QImage image(4, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    image.setPixelColor(1, 0, QColor(0, 255, 0, 128));
    return image;
}

TEST(ImageExtensions, AlphaScalesEveryPixelAndKeepsItsColour)
{
    const QImage faded = imageWithAlpha(halfCovered(), 0.5);
    // 255 * 0.5 is 127.5 and 128 * 0.5 is 64; the tolerance of one leaves room for rounding.
    EXPECT_NEAR(faded.pixelColor(0, 0).alpha(), 128, 1);
    EXPECT_EQ(faded.pixelColor(0, 0).red(), 255);
    EXPECT_NEAR(faded.pixelColor(1, 0).alpha(), 64, 1);
    EXPECT_EQ(faded.pixelColor(2, 0).alpha(), 0);
}

TEST(ImageExtensions, ATintKeepsTheShapeAndTakesTheColour)
{
    const QImage tinted = tintedImageWithColor(halfCovered(), QColor(255, 255, 255, 153));
    EXPECT_EQ(tinted.pixelColor(0, 0).rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(tinted.pixelColor(0, 0).alpha(), 153, 1);
    // 128 / 255 * 153 is about 76.8.
    EXPECT_NEAR(tinted.pixelColor(1, 0).alpha(), 77, 2) << "its own alpha times the colour's";
    EXPECT_EQ(tinted.pixelColor(3, 0).alpha(), 0);
}

} // namespace
