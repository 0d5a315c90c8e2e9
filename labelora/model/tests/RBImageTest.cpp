// The image graphic: its defaults and roles, copy, archive keys, natural size,
// the drawing of its picture (flips, frame line, shadow margin, opacity, crop
// frame, print scaling) and a round trip through a design package.
#include "labelora/model/RBImage.h"

#include "labelora/model/RBGraphicFactory.h"
#include "labelora/model/tests/RBDocumentTestSupport.h"
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "platform/foundation/Color.h"
#include "platform/foundation/UserDefaults.h"

#include "testing/PDFPages.h"
#include "testing/TestFiles.h"

#include <gtest/gtest.h>
#include <poppler-qt6.h>

using graphic_test::pixel;
using graphic_test::render;

namespace {

// Red on the top half, blue on the bottom half.
QImage twoColourPicture(int width = 40, int height = 40)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    QPainter painter(&image);
    // With 40 rows, rows 0-19 turn red and 20-39 stay blue; an odd height leaves the extra row
    // blue.
    painter.fillRect(0, 0, width, height / 2, Qt::red);
    return image;
}

// The margins in these colour checks allow for slight rounding and smoothing, while a real blend
// of two colours fails them all.
bool isRed(const QColor& c)
{
    return c.red() > 230 && c.green() < 25 && c.blue() < 25;
}

bool isBlue(const QColor& c)
{
    return c.blue() > 230 && c.red() < 25 && c.green() < 25;
}

bool isWhite(const QColor& c)
{
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}

// The default bounds match the 40 by 40 picture, so it is drawn unscaled: red at y 30-50, blue at
// y 50-70, and white beyond 30-70 on both axes. The sample points in the drawing tests rest on
// this.
std::shared_ptr<RBImage> imageGraphic(const QRectF& bounds = QRectF(30, 30, 40, 40))
{
    auto g = std::make_shared<RBImage>();
    g->setImage(twoColourPicture(), 0);
    g->setBounds(bounds);
    return g;
}

// At scale 1 a pixel's position equals the document coordinate, so samples can be read straight
// from the graphic's bounds.
QImage draw(RBImage& g,
    platform::GraphicsContext::Destination destination = platform::GraphicsContext::Destination::Output)
{
    return render(
        { 100, 100 }, [&] { g.drawInView(nullptr, false); }, Qt::white, 1.0, destination);
}

TEST(RBImageTest, StartsWithoutFrameLineResizingProportionally)
{
    RBImage g;
    EXPECT_FALSE(g.drawsStroke());
    EXPECT_TRUE(g.constrainProportions());
    EXPECT_FALSE(g.canDrawFill());
    EXPECT_EQ(g.specialImageType(), RBImage::PlainImage);
    EXPECT_EQ(g.contactIndexForHiResImage(), -1);
    EXPECT_FALSE(g.scaledForPrinting());
    EXPECT_EQ(g.imageFile(), "");
    g.setImage(twoColourPicture(), 0);
    EXPECT_FALSE(g.isImageCrop()) << "the picture is the graphic, not a fill";
    EXPECT_EQ(RBGraphicFactory::makeGraphic("RBImage")->graphicType(), "RBImage");
}

TEST(RBImageTest, CopyKeepsRoleAndPrintFlagButNotTheLazyPath)
{
    const auto g = imageGraphic();
    RBImage crop;
    g->setSpecialImageType(RBImage::KitPaperImage);
    g->setScaledForPrinting(true);
    g->setLazyImagePath("/kits/paper.png");
    // The path, index and crop frame get values other than their defaults, so finding the defaults
    // in the copy proves they were not carried over.
    g->setContactIndexForHiResImage(4);
    g->setTemporaryCropGraphic(&crop);
    const auto copy = std::dynamic_pointer_cast<RBImage>(g->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->specialImageType(), RBImage::KitPaperImage);
    EXPECT_TRUE(copy->scaledForPrinting());
    EXPECT_TRUE(copy->lazyImagePath().isNull());
    EXPECT_EQ(copy->contactIndexForHiResImage(), -1);
    EXPECT_EQ(copy->cropGraphic(), nullptr);
    EXPECT_EQ(copy->imageOfType(0), g->imageOfType(0));
}

TEST(RBImageTest, ArchiveWritesRoleAndLazyPath)
{
    const auto g = imageGraphic();
    QVariantMap d = g->propertyListRepresentation();
    EXPECT_EQ(d.value("ImageType").toString(), "0");
    EXPECT_FALSE(d.contains("LazyImagePathKey"));
    EXPECT_FALSE(d.contains("Image"));
    EXPECT_TRUE(d.contains("FillImage")) << "the picture goes under the base keys";

    g->setSpecialImageType(RBImage::ContactImage);
    g->setLazyImagePath("/kits/paper.png");
    // The list is taken again because the earlier one is a snapshot from before the role and path
    // were set.
    d = g->propertyListRepresentation();
    RBImage back;
    back.loadPropertyListRepresentation(d);
    EXPECT_EQ(back.specialImageType(), RBImage::ContactImage);
    EXPECT_EQ(back.lazyImagePath(), "/kits/paper.png");
    EXPECT_EQ(back.imageOfType(0).size(), QSize(40, 40));
}

TEST(RBImageTest, ReaderAcceptsTheOlderPictureKeys)
{
    RBImage fromData;
    // The picture and mask differ in size, so a reader that swapped them would be caught.
    fromData.loadPropertyListRepresentation({ { "Image", testing_support::encodedImage(twoColourPicture(), "PNG") },
        { "ExternalImageMask", testing_support::encodedImage(twoColourPicture(8, 8), "PNG") } });
    EXPECT_EQ(fromData.imageOfType(0).size(), QSize(40, 40));
    EXPECT_EQ(fromData.imageOfType(2).size(), QSize(8, 8));
    EXPECT_TRUE(fromData.imageFilePathOfType(0).isEmpty());
    EXPECT_EQ(fromData.specialImageType(), RBImage::PlainImage);

    RBImage fromPaths;
    // Relative names of files that are not there are kept as they stand: this reader does not
    // check paths as the pasteboard reader does.
    fromPaths.loadPropertyListRepresentation(
        { { "ImageFilePath", "photo.png" }, { "ImageMaskPath", "mask.png" }, { "ImageType", "9" } });
    EXPECT_EQ(fromPaths.imageFilePathOfType(0), "photo.png");
    EXPECT_EQ(fromPaths.imageFilePathOfType(2), "mask.png");
    EXPECT_EQ(fromPaths.specialImageType(), RBImage::KitPaperImage);
}

TEST(RBImageTest, NaturalSizeIsThePicturesOrTenByTen)
{
    // The bounds are deliberately out of proportion. Natural size keeps the origin (5, 6),
    // replaces 100 by 7 with the picture's 40 by 40 and clears both flips.
    const auto g = imageGraphic(QRectF(5, 6, 100, 7));
    g->setFlippedHorizontally(true);
    g->setFlippedVertically(true);
    g->makeNaturalSize();
    EXPECT_EQ(g->bounds(), QRectF(5, 6, 40, 40));
    EXPECT_FALSE(g->flippedHorizontally());
    EXPECT_FALSE(g->flippedVertically());

    RBImage empty;
    empty.setBounds(QRectF(1, 2, 50, 50));
    empty.makeNaturalSize();
    EXPECT_EQ(empty.bounds(), QRectF(1, 2, 10, 10));
}

TEST(RBImageTest, ABitmapPictureNeverNeedsAHighResolutionCopy)
{
    const auto g = imageGraphic();
    // Reduced opacity is enough to make a vector picture need the copy, as the PDF test at the end
    // shows; for a bitmap, or no picture at all, the answer stays no.
    g->setBrightness(0.3);
    g->setGraphicAlpha(0.5);
    EXPECT_FALSE(g->shouldCreateHiResImageWhenPrinting());
    EXPECT_FALSE(RBImage().shouldCreateHiResImageWhenPrinting());
}

TEST(RBImageTest, DrawsUprightUnlessFlipped)
{
    const auto g = imageGraphic();
    QImage image = draw(*g);
    EXPECT_TRUE(isRed(pixel(image, 50, 35)));
    EXPECT_TRUE(isBlue(pixel(image, 50, 65)));
    EXPECT_TRUE(isWhite(pixel(image, 25, 50)));

    g->setFlippedVertically(true);
    image = draw(*g);
    EXPECT_TRUE(isBlue(pixel(image, 50, 35)));
    EXPECT_TRUE(isRed(pixel(image, 50, 65)));

    // The flip is undone first so that the rotation alone decides the result.
    g->setFlippedVertically(false);
    g->setRotation(90);
    image = draw(*g);
    // A quarter turn puts the halves side by side.
    const bool redLeft = isRed(pixel(image, 35, 50)) && isBlue(pixel(image, 65, 50));
    // Either order is accepted, so the test fixes that the halves turn, not in which direction.
    const bool redRight = isBlue(pixel(image, 35, 50)) && isRed(pixel(image, 65, 50));
    EXPECT_TRUE(redLeft || redRight);
}

TEST(RBImageTest, TheFrameLineShrinksThePictureOnScreenAndIsDrawnOverIt)
{
    const auto g = imageGraphic();
    g->setStrokeColor(platform::Color::colorWithCalibratedRed(0, 1, 0, 1));
    g->setStrokeLineWidth(4);
    // A new image has no stroke, so this also shows that setting the colour and width switches it
    // on.
    ASSERT_TRUE(g->drawsStroke());
    const QImage image = draw(*g);
    const QColor line = pixel(image, 31, 50);
    EXPECT_TRUE(line.green() > 230 && line.red() < 25) << "the line lies over the picture's edge";
    EXPECT_TRUE(isRed(pixel(image, 50, 35)));
    EXPECT_TRUE(isWhite(pixel(image, 25, 50)));
}

TEST(RBImageTest, ADropShadowGrowsSourceAndDestinationAlike)
{
    const auto g = imageGraphic();
    g->setShadowInfo(1, 3, 6, 90, 0.5, platform::Color::colorWithCalibratedRed(0, 0, 0, 1));
    const QImage image = draw(*g);
    // The picture keeps its place and size: the margin maps to nothing of the picture.
    EXPECT_TRUE(isRed(pixel(image, 31, 31)));
    // Both samples lie just inside opposite corners of 30-70. Had the picture been stretched over
    // the area enlarged for the shadow, the points outside, (28, 31) and (50, 72), would show its
    // red and blue.
    EXPECT_TRUE(isBlue(pixel(image, 68, 68)));
    // Checked as not red rather than as white, since the shadow may tint the ground here.
    EXPECT_FALSE(isRed(pixel(image, 28, 31)));
    EXPECT_FALSE(isBlue(pixel(image, 50, 72)));
}

TEST(RBImageTest, ZeroOpacityStillShowsAHundredth)
{
    const auto g = imageGraphic();
    QImage black(40, 40, QImage::Format_ARGB32_Premultiplied);
    black.fill(Qt::black);
    g->setImage(black, 0);
    g->setGraphicAlpha(0);
    const QColor c = pixel(draw(*g), 50, 50);
    // Black at one hundredth over white gives about 255 × 0.99 = 252, between the two limits; full
    // transparency would leave exactly 255.
    EXPECT_LT(c.red(), 255);
    EXPECT_GT(c.red(), 245);
}

TEST(RBImageTest, ACropFrameFadesThePictureOutsideIt)
{
    const auto g = imageGraphic();
    RBGraphic crop;
    crop.setBounds(QRectF(40, 40, 20, 20));
    g->setTemporaryCropGraphic(&crop);
    const QImage image = draw(*g);
    EXPECT_TRUE(isBlue(pixel(image, 50, 55))) << "full opacity inside the frame";
    // This point is inside the picture but below the frame, which ends at y 60. Blue at a third of
    // its opacity over white has a red part of about 255 × 2/3 = 170.
    const QColor faded = pixel(image, 50, 65);
    EXPECT_GT(faded.red(), 150) << "a third of the opacity outside";
    EXPECT_LT(faded.red(), 190);
    // The fading belongs to the drawing alone; a lowered value left in the graphic would affect
    // later draws and what is saved.
    EXPECT_EQ(g->graphicAlpha(), 1.0);
}

TEST(RBImageTest, SettingTheCropFrameUndoes)
{
    graphic_test::CountingDocument doc;
    const auto g = imageGraphic();
    // Inserted before the frame is set, so that an undo manager is at hand to record the change.
    doc.document.insertGraphic(g, 0, 0, 0);
    RBGraphic crop;
    g->setTemporaryCropGraphic(&crop);
    ASSERT_EQ(g->cropGraphic(), &crop);
    ASSERT_TRUE(g->undoManager());
    g->undoManager()->undo();
    EXPECT_EQ(g->cropGraphic(), nullptr);
}

TEST(RBImageTest, APrintResolutionPictureDrawsScaledDownInOutputOnly)
{
    // At 144 dpi the 80 pixels make 80 × 72 / 144 = 40 points, so output covers 30-70 and is white
    // at y 75. On screen the picture stays 80 wide and high, reaching 110, and y 95 falls in its
    // blue half.
    platform::UserDefaults::standardUserDefaults().setInteger(144, "Print Quality");
    auto g = std::make_shared<RBImage>();
    g->setImage(twoColourPicture(80, 80), 0);
    g->setBounds(QRectF(30, 30, 40, 40));
    g->setFlippedVertically(false);
    g->setScaledForPrinting(true);
    QImage image = draw(*g);
    EXPECT_TRUE(isBlue(pixel(image, 50, 65)));
    EXPECT_TRUE(isWhite(pixel(image, 50, 75)));
    image = draw(*g, platform::GraphicsContext::Destination::Screen);
    EXPECT_TRUE(isBlue(pixel(image, 50, 100 - 5))) << "on screen the picture keeps its own size";

    // The same graphic follows the changed setting at its next draw. At 300 dpi it shrinks to 80 ×
    // 72 / 300 = 19.2 points and ends near 49, so (35, 35) is red and (60, 60) is white.
    platform::UserDefaults::standardUserDefaults().setInteger(0, "Print Quality");
    image = draw(*g);
    EXPECT_TRUE(isRed(pixel(image, 35, 35))) << "no print quality counts as 300 dpi";
    EXPECT_TRUE(isWhite(pixel(image, 60, 60)));
}

// A suite name of its own is needed because GoogleTest does not allow TEST and TEST_F to share
// one.
class RBImagePackageTest : public document_test::DocumentFolderTest { };

TEST_F(RBImagePackageTest, AnImageGraphicRoundTripsThroughADesignPackage)
{
    const auto g = imageGraphic(QRectF(12, 20, 40, 40));
    g->setSpecialImageType(RBImage::LogoImage);
    g->setLazyImagePath("/kits/logo.png");
    const QVariantMap written = g->propertyListRepresentation();
    RBDocument original;
    original.insertGraphic(g, 0, 0, 0);
    platform::Error error;
    ASSERT_TRUE(original.saveDocumentAs(path("image.quomlb"), {}, &error))
        << error.localizedDescription().toStdString();

    // A second document reads the package from disk, so nothing held in memory by the first can
    // make the checks pass.
    RBDocument reopened;
    ASSERT_TRUE(reopened.initWithContentsOfFile(path("image.quomlb"), {}, &error))
        << error.localizedDescription().toStdString();
    const RBLayer& layer = (*reopened.graphicsOnPage(0))[0];
    ASSERT_EQ(layer.size(), 1);
    const auto back = std::dynamic_pointer_cast<RBImage>(layer[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->specialImageType(), RBImage::LogoImage);
    EXPECT_TRUE(back->lazyImagePath().isNull()) << "a design file keeps no unloaded paths";
    EXPECT_EQ(back->bounds(), QRectF(12, 20, 40, 40));
    ASSERT_EQ(back->imageOfType(0).size(), QSize(40, 40));
    EXPECT_TRUE(isRed(back->imageOfType(0).pixelColor(5, 5)));
    EXPECT_TRUE(isBlue(back->imageOfType(0).pixelColor(5, 35)));
    const QImage drawn = draw(*back);
    // The top edge is at y 20, so y 25 is 5 rows into the red half.
    EXPECT_TRUE(isRed(pixel(drawn, 20, 25)));
}

} // namespace

TEST(RBImageTest, APDFPictureNeedsAHighResolutionCopyOnlyWhenProcessedAndPrintsAsVectors)
{
    // The page is blue only from y 20 to 40, its lower half, so a picture printed upside down
    // would be noticed.
    const QByteArray pdf = testing_support::pdfPage(
        { 40, 40 }, [](QPainter& painter) { painter.fillRect(QRectF(0, 20, 40, 20), Qt::blue); });
    RBImage image;
    image.setPicture(platform::Image::imageWithData(pdf), 0);
    image.setBounds(QRectF(10, 10, 40, 40));
    ASSERT_TRUE(image.picture() && image.picture()->isVector());
    EXPECT_FALSE(image.shouldCreateHiResImageWhenPrinting());
    image.setGraphicAlpha(0.5);
    EXPECT_TRUE(image.shouldCreateHiResImageWhenPrinting()) << "faded vectors are rasterised";
    // Full opacity must be back before printing, or the picture would count as one that needs
    // rasterising.
    image.setGraphicAlpha(1);

    const QByteArray printed = testing_support::pdfPage({ 60, 60 }, [&image](QPainter& painter) {
        platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Output);
        image.drawInView(nullptr, false);
    });
    // A PDF marks each embedded bitmap with this entry in its dictionary, which stays readable
    // when the pixel data are compressed. Its absence shows that the picture was not turned into
    // pixels.
    EXPECT_FALSE(printed.contains("/Subtype /Image"));
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::loadFromData(printed);
    ASSERT_TRUE(read);
    // At 72 dpi one pixel is one point. The graphic starts at y 10, so its blue half covers y
    // 30-50: y 40 is blue and y 20 shows the white page.
    const QImage page = read->page(0)->renderToImage(72, 72);
    EXPECT_EQ(page.pixelColor(30, 40), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(30, 20), QColor(Qt::white));
}
