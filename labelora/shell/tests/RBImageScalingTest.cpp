/*
 * Checks how picture data is scaled into a box of 120 × 120 at several quality settings. A
 * generated PNG with a red and a blue half goes through scaleImageFromData, and both the image's
 * size and its bitmap are examined. Pictures that already fit must come back at their own size,
 * and unusable input must give no image.
 */
#include "labelora/shell/RBWindowController.h"

#include "platform/graphics/ImageWriting.h"

#include <gtest/gtest.h>

namespace {

// A picture of w × h pixels at 72 dpi: red left half, blue right half.
QByteArray pictureData(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    // 72 / 0.0254 is 2834.6, rounded to 2835 dots per metre, so that one pixel counts as one
    // point.
    const int dotsPerMeter = int(72 / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return platform::PNGRepresentation(image);
}

} // namespace

TEST(RBImageScaling, LargePicturesShrinkIntoTheBox)
{
    for (const qint64 quality : { 1, 2 }) {
        // The width decides: 120 / 400 is 0.3, and 200 × 0.3 gives a height of 60.
        const auto image = RBWindowController::scaleImageFromData(pictureData(400, 200), 120, 120, quality);
        ASSERT_TRUE(image) << quality;
        EXPECT_EQ(image->size(), QSizeF(120, 60)) << quality;
        const QImage bitmap = image->bitmap();
        EXPECT_NEAR(bitmap.width(), 120, 1) << quality;
        // Red near the left edge and blue near the right show that the whole picture was scaled,
        // not cropped.
        EXPECT_GT(qRed(bitmap.pixel(10, 30)), 200) << quality;
        EXPECT_GT(qBlue(bitmap.pixel(bitmap.width() - 10, 30)), 200) << quality;
    }
    const auto plain = RBWindowController::scaleImageFromData(pictureData(400, 200), 120, 120, 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->bitmap().size(), QSize(120, 60));
}

TEST(RBImageScaling, PicturesThatFitKeepTheirSizeAndBadInputGivesNothing)
{
    const auto fitting = RBWindowController::scaleImageFromData(pictureData(100, 50), 120, 120, 2);
    ASSERT_TRUE(fitting);
    EXPECT_EQ(fitting->size(), QSizeF(100, 50));
    EXPECT_EQ(fitting->bitmap().size(), QSize(100, 50));
    // The picture itself is good here, so the quality of -1 alone is refused.
    EXPECT_FALSE(RBWindowController::scaleImageFromData(pictureData(100, 50), 120, 120, -1));
    EXPECT_FALSE(RBWindowController::scaleImageFromData("not a picture", 120, 120, 1));
}
