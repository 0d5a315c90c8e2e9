/*
 * Looks up pictures by name in a folder of test data and checks which file is chosen, the pixel
 * size produced and what is refused. Most tests use their own ImageResources; the last one goes
 * through the shared instance behind platform::imageNamed.
 */
#include "platform/graphics/ImageResources.h"

#include <gtest/gtest.h>

using platform::ImageResources;

namespace {

const QString kFolder = QStringLiteral(SUITE_TEST_DATA_DIR "/images");

}  // namespace

TEST(ImageResources, RendersSvgAtItsSizeAndPixelRatio)
{
    ImageResources resources(kFolder);
    const QImage dot = resources.imageNamed("Dot");
    ASSERT_FALSE(dot.isNull());
    EXPECT_EQ(dot.size(), QSize(10, 10));
    EXPECT_EQ(dot.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(dot.pixel(0, 0)), 0);

    // A ratio of 2 doubles the pixels while the size in points stays 10 x 10.
    const QImage fine = resources.imageNamed("Dot", 2.0);
    EXPECT_EQ(fine.size(), QSize(20, 20));
    EXPECT_EQ(fine.deviceIndependentSize(), QSizeF(10, 10));
}

TEST(ImageResources, FindsPngAndPrefersSvg)
{
    ImageResources resources(kFolder);
    const QImage square = resources.imageNamed("Square");
    ASSERT_FALSE(square.isNull());
    EXPECT_EQ(square.size(), QSize(4, 4));
    EXPECT_EQ(square.pixel(1, 1), qRgb(0, 0, 255));
    // The 4 x 4 picture is brought to 8 x 8 pixels for the ratio.
    EXPECT_EQ(resources.imageNamed("Square", 2.0).size(), QSize(8, 8));
    EXPECT_EQ(resources.imageNamed("Square.png").size(), QSize(4, 4));
    EXPECT_EQ(resources.imageNamed("Square.tif").size(), QSize(4, 4));
    // An extension in the name does not bind the search: the SVG is still preferred.
    EXPECT_TRUE(resources.pathForImageNamed("Both.TIFF").endsWith("Both.svg"));

    EXPECT_TRUE(resources.pathForImageNamed("Both").endsWith("Both.svg"));
    EXPECT_EQ(resources.imageNamed("Both").size(), QSize(10, 10));
}

TEST(ImageResources, MissingBrokenAndOutsideNamesGiveNullImages)
{
    ImageResources resources(kFolder);
    EXPECT_TRUE(resources.imageNamed("Nothing").isNull());
    EXPECT_TRUE(resources.imageNamed("Broken").isNull());
    EXPECT_TRUE(resources.imageNamed("").isNull());
    // This path would lead back to the existing Dot, so it is refused for its form and not because
    // nothing is there.
    EXPECT_TRUE(resources.pathForImageNamed("../images/Dot").isEmpty());
    EXPECT_TRUE(resources.pathForImageNamed("images/Dot").isEmpty());
    EXPECT_TRUE(resources.pathForImageNamed(".hidden").isEmpty());
}

TEST(ImageResources, SharedResourcesUseTheRegisteredFolder)
{
    ImageResources::sharedResources().setResourceFolder(kFolder);
    EXPECT_EQ(platform::imageNamed("Square").size(), QSize(4, 4));
    // The shared instance outlives the test, so the folder is cleared again; a picture found
    // earlier must not survive that.
    ImageResources::sharedResources().setResourceFolder({});
    EXPECT_TRUE(platform::imageNamed("Square").isNull());
}
