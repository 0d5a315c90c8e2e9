// The picture fill of a graphic: the crop frame scaling with the graphic, the
// composed picture's size, where tiles, natural-size and cropped pictures land,
// and PDF pictures drawn as vectors in output.
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "testing/PDFPages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using graphic_test::TestShape;

namespace {

// Filling with one colour makes a composed pixel tell whether the picture covers that spot, but
// not which part of the picture landed there.
QImage solidPicture(int width, int height, QColor color = Qt::blue)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The margins leave room for rounding and resampling. A white pixel fails on red and green, an
// empty one on blue and alpha.
bool isBlue(const QColor& c)
{
    return c.blue() > 230 && c.red() < 25 && c.green() < 25 && c.alpha() > 230;
}

// Looks at alpha alone, because the colour channels of a nearly transparent pixel say nothing
// useful.
bool isClear(const QColor& c)
{
    return c.alpha() < 10;
}

// Each case: a picture placed in a graphic, which then has the given size, composed.
struct FillCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // The tests use 0 for natural size, 1 for tiles and 2 for a picture that is cropped or fills
    // the graphic.
    qint64 scaling;
    QSize picture;
    // The crop frame is given relative to placedGraphic, the graphic's frame at the time of
    // placing. If the graphic later has another size, the crop grows by the same ratio: from 100 x
    // 50 to 200 x 100 everything doubles.
    QRectF placedImage;
    QRectF placedGraphic;
    QSizeF size;
    // In points at zoom factor 1, unlike composed, which counts pixels and may be larger when the
    // picture has more resolution.
    QSizeF croppedSize;
    QSize composed;
    // Points here and in uncovered are pixels of the composed picture, so they do not include the
    // graphic's origin of (10, 10).
    std::vector<QPoint> covered;
    std::vector<QPoint> uncovered;
};

class RBGraphicPictureFillTest : public testing::TestWithParam<FillCase> { };

TEST_P(RBGraphicPictureFillTest, ComposesThePictureWhereTheCropFrameSays)
{
    const FillCase& c = GetParam();
    TestShape shape;
    shape.setDrawsStroke(false); // the outline then is the frame itself
    shape.setImage(solidPicture(c.picture.width(), c.picture.height()), 0);
    // For cases without a crop both rectangles are empty, and the call must then leave the picture
    // uncropped.
    shape.setCropImageBounds(c.placedImage, c.placedGraphic);
    shape.setFillImageScaling(c.scaling);
    // An origin other than (0, 0) lets the bounds check after composing notice a graphic that was
    // moved for composing and not put back.
    shape.setBounds(QRectF(QPointF(10, 10), c.size));

    EXPECT_EQ(shape.croppedImageSizeForZoomFactor(1), c.croppedSize);
    const QImage composed = shape.fillImage();
    EXPECT_EQ(composed.size(), c.composed);
    EXPECT_EQ(shape.bounds(), QRectF(QPointF(10, 10), c.size)) << "the graphic is back in place";
    for (const QPoint& p : c.covered)
        EXPECT_TRUE(isBlue(composed.pixelColor(p))) << p.x() << "," << p.y();
    for (const QPoint& p : c.uncovered)
        EXPECT_TRUE(isClear(composed.pixelColor(p))) << p.x() << "," << p.y();
}

INSTANTIATE_TEST_SUITE_P(Cases, RBGraphicPictureFillTest,
    testing::Values(
        // Placed at (-20, -10, 200, 100) in a 100 x 50 graphic, which then doubles:
        // the picture lies at (-40, -20, 400, 200) and covers the graphic.
        FillCase { "CropScalesWithTheGraphic", 2, { 200, 100 }, { -20, -10, 200, 100 }, { 0, 0, 100, 50 },
            { 200, 100 }, { 400, 200 }, { 200, 100 }, { { 0, 0 }, { 199, 99 } }, {} },
        // The same with a picture of 3000 x 2000: 540 dpi in 400 x 200 points, composed at 7.5 times.
        FillCase { "CropComposesAtThePicturesResolution", 2, { 3000, 2000 }, { -20, -10, 200, 100 },
            { 0, 0, 100, 50 }, { 200, 100 }, { 400, 200 }, { 1500, 750 }, { { 0, 0 }, { 1499, 749 } }, {} },
        // A crop lying in the right half of the graphic leaves the left half empty.
        FillCase { "CropPlacesThePicture", 2, { 50, 50 }, { 50, 0, 50, 50 }, { 0, 0, 100, 50 }, { 100, 50 },
            { 50, 50 }, { 100, 50 }, { { 75, 25 } }, { { 25, 25 } } },
        // A crop frame without width or height is no crop: the picture fills the graphic.
        FillCase { "CropFrameWithoutWidthIsNoCrop", 2, { 40, 20 }, { 0, 0, 0, 30 }, { 0, 0, 0, 0 },
            { 80, 40 }, { 80, 40 }, { 80, 40 }, { { 0, 0 }, { 79, 39 } }, {} },
        FillCase { "CropFrameWithoutHeightIsNoCrop", 2, { 40, 20 }, { 5, 5, 30, 0 }, { 0, 0, 80, 40 },
            { 80, 40 }, { 80, 40 }, { 80, 40 }, { { 0, 0 }, { 79, 39 } }, {} },
        // Natural size: centred, keeping its own size.
        FillCase { "NaturalSizeIsCentred", 0, { 20, 10 }, {}, {}, { 100, 50 }, { 100, 50 }, { 100, 50 },
            { { 50, 25 }, { 41, 21 }, { 58, 28 } }, { { 38, 25 }, { 50, 18 }, { 62, 25 } } }),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// Records where tiles are drawn: the painted rows and columns of a picture with a marked corner.
TEST(RBGraphicPictureTilesTest, TilesOverlapByOnePixel)
{
    TestShape shape;
    shape.setDrawsStroke(false); // the outline then is the frame itself
    shape.setBounds(QRectF(0, 0, 300, 100));
    // The odd size makes the steps round: with one pixel of overlap, 101 x 51 repeats every 100
    // and 50 points.
    QImage picture = solidPicture(101, 51, Qt::blue);
    // The red pixel marks a tile's origin. At x = 100 it shows only if the second tile is painted
    // over the last column of the first, which covers 0 to 100.
    picture.setPixelColor(0, 0, Qt::red);
    shape.setImage(picture, 0);
    shape.setFillImageScaling(1);
    const QImage composed = shape.fillImage();
    // Stops here on a wrong size, since the pixel reads below would fall outside the image.
    ASSERT_EQ(composed.size(), QSize(300, 100));
    // Tiles start every 100 and 50 points: 4 columns and 3 rows, the last ones cut off.
    for (const int x : { 0, 100, 200 })
        for (const int y : { 0, 50 })
            EXPECT_GT(composed.pixelColor(x, y).red(), 200) << x << "," << y;
    EXPECT_TRUE(isBlue(composed.pixelColor(299, 99)));
    EXPECT_TRUE(isBlue(composed.pixelColor(150, 75)));
}

TEST(RBGraphicPictureTilesTest, APictureOfOnePixelTilesWithoutOverlap)
{
    // The usual overlap would make the step 1 - 1 = 0 and the tiling would not advance, so such a
    // picture has to step by its full size. Checking the whole 6 x 4 area shows that no gap is
    // left.
    TestShape shape;
    shape.setDrawsStroke(false); // the outline then is the frame itself
    shape.setBounds(QRectF(0, 0, 6, 4));
    shape.setImage(solidPicture(1, 1), 0);
    shape.setFillImageScaling(1);
    const QImage composed = shape.fillImage();
    ASSERT_EQ(composed.size(), QSize(6, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_TRUE(isBlue(composed.pixelColor(x, y))) << x << "," << y;
}

TEST(RBGraphicPictureFillDrawingTest, AShapeShowsItsPictureInsideItsOutline)
{
    // The oval has its centre at (50, 50) and a radius of 30. (25, 50) is 25 away and inside; (22,
    // 22) is about 40 away, so it lies in the frame but outside the oval and must be clipped.
    TestShape shape(TestShape::Outline::Oval);
    shape.setBounds(QRectF(20, 20, 60, 60));
    shape.setImage(solidPicture(30, 30), 0);
    const QImage image = graphic_test::render({ 100, 100 }, [&] { shape.drawInView(nullptr, false); });
    EXPECT_TRUE(isBlue(image.pixelColor(50, 50)));
    EXPECT_TRUE(isBlue(image.pixelColor(25, 50)));
    const QColor corner = image.pixelColor(22, 22);
    EXPECT_TRUE(corner.red() > 245 && corner.green() > 245) << "outside the oval stays white";
}

TEST(RBGraphicPictureFillDrawingTest, ATransparentPictureStillShowsFaintly)
{
    TestShape shape;
    shape.setDrawsStroke(false); // the outline then is the frame itself
    shape.setBounds(QRectF(0, 0, 10, 10));
    shape.setImage(solidPicture(10, 10), 0);
    // The value works as an opacity: 1.0 is the opaque default and 0 the faintest. Even at 0 a
    // little alpha, below 10 of 255, has to remain.
    shape.setFillImageTransparency(0);
    const QImage composed = shape.fillImage();
    EXPECT_GT(composed.pixelColor(5, 5).alpha(), 0);
    EXPECT_LT(composed.pixelColor(5, 5).alpha(), 10);
}

TEST(RBGraphicPictureFillSettingsTest, FittingChangesRecomposeAndUndo)
{
    graphic_test::CountingDocument doc;
    auto shape = std::make_shared<TestShape>();
    shape->setDrawsStroke(false);
    shape->setBounds(QRectF(0, 0, 100, 50));
    shape->setImage(solidPicture(20, 10), 0);
    doc.document.insertGraphic(shape, 0, 0, 0);
    EXPECT_TRUE(isBlue(shape->fillImage().pixelColor(5, 5))) << "cropped: the picture fills the shape";
    // Without a composed picture in the cache here, the check that changing the scaling empties it
    // would prove nothing.
    ASSERT_FALSE(shape->cachedImageOfType(0).isNull());

    const int redraws = doc.redraws;
    shape->setFillImageScaling(0);
    // Has to come before the next fillImage call, which composes a new picture.
    EXPECT_TRUE(shape->cachedImageOfType(0).isNull());
    EXPECT_GT(doc.redraws, redraws);
    EXPECT_TRUE(isClear(shape->fillImage().pixelColor(5, 5))) << "natural size leaves the corner empty";
    shape->setFillImageTransparency(0.5);
    shape->setFillImageRotation(0, true, false);

    ASSERT_TRUE(shape->undoManager());
    // One undo takes back the scaling, the transparency and the flip, because no undo group was
    // closed between the three setters.
    shape->undoManager()->undo();
    EXPECT_EQ(shape->fillImageScaling(), 2);
    EXPECT_EQ(shape->fillImageTransparency(), 1.0);
    // Starts as true so that a getter which leaves the value unwritten fails the test. The other
    // two results are not wanted and are passed as null.
    bool flipped = true;
    shape->getFillImageRotation(nullptr, &flipped, nullptr);
    EXPECT_FALSE(flipped);
}

TEST(RBGraphicPictureFillSettingsTest, AFrameTooLargeToComposeGivesNoPicture)
{
    TestShape shape;
    // A width of 1e30 is far beyond what an int pixel size can hold, and tiling it would need a
    // like number of tiles. The result must be a null image, with the bounds still unchanged on
    // this early way out.
    shape.setBounds(QRectF(0, 0, 1e30, 10));
    shape.setImage(solidPicture(2, 2), 0);
    shape.setFillImageScaling(1);
    EXPECT_TRUE(shape.fillImage().isNull());
    EXPECT_EQ(shape.bounds(), QRectF(0, 0, 1e30, 10));
}

} // namespace

namespace {

// A PDF picture of 40 x 20 points: blue on the left, red on the right.
platform::ImageRef twoColourPDF()
{
    // Two colours make a shifted or mirrored picture visible, which a single colour would hide.
    return platform::Image::imageWithData(testing_support::pdfPage({ 40, 20 }, [](QPainter& painter) {
        painter.fillRect(QRectF(0, 0, 20, 20), Qt::blue);
        painter.fillRect(QRectF(20, 0, 20, 20), Qt::red);
    }));
}

// Holds no expected positions: the screen rendering of the same shape is the reference for the
// output.
struct VectorCase {
    const char* name;
    qint64 scaling;
    QRectF placedImage;
    QRectF placedGraphic;
};

class RBGraphicVectorFillTest : public testing::TestWithParam<VectorCase> { };

} // namespace

// Output draws a PDF fill picture as vectors where the screen draws its processed bitmap.
TEST_P(RBGraphicVectorFillTest, OutputPlacesTheVectorsWhereTheScreenPlacesTheBitmap)
{
    const VectorCase& c = GetParam();
    TestShape shape(TestShape::Outline::Oval);
    shape.setDrawsStroke(false);
    shape.setBounds(QRectF(10, 10, 100, 50));
    shape.setPicture(twoColourPDF(), 0);
    // If the picture were a bitmap, both renderings would take the same path and the comparison
    // would mean nothing.
    ASSERT_TRUE(shape.pictureOfType(0)->isVector());
    shape.setCropImageBounds(c.placedImage, c.placedGraphic);
    shape.setFillImageScaling(c.scaling);
    const auto draw = [&] { shape.drawInView(nullptr, false); };
    const QImage screen = graphic_test::render(
        { 120, 70 }, draw, Qt::white, 1.0, platform::GraphicsContext::Destination::Screen);
    const QImage output = graphic_test::render({ 120, 70 }, draw);
    int compared = 0;
    // The grid starts at 2 and ends at 65 and 116, so the neighbours two pixels away stay inside
    // the 120 x 70 image.
    for (int y = 2; y < 68; y += 3) {
        for (int x = 2; x < 118; x += 3) {
            // Only inside areas of one colour: edges may differ by antialiasing.
            const QColor here = screen.pixelColor(x, y);
            if (screen.pixelColor(x - 2, y) != here || screen.pixelColor(x + 2, y) != here
                || screen.pixelColor(x, y - 2) != here || screen.pixelColor(x, y + 2) != here)
                continue;
            const QColor there = output.pixelColor(x, y);
            // Red and blue are enough to tell blue, red and white apart; the tolerance of 8 allows
            // for different resampling.
            EXPECT_NEAR(there.red(), here.red(), 8) << x << "," << y;
            EXPECT_NEAR(there.blue(), here.blue(), 8) << x << "," << y;
            ++compared;
        }
    }
    // Guards against a run in which nearly all of the 22 x 39 sample points were skipped as lying
    // near an edge.
    EXPECT_GT(compared, 200);
    // Two blank renderings would agree as well. This point is covered in all four cases; at
    // natural size the picture spans x 40 to 80 and y 25 to 45.
    EXPECT_NE(screen.pixelColor(60, 25), QColor(Qt::white)) << "the picture shows";
}

// The placed graphic has the shape's own size, so the crops are not scaled. One hangs over the top
// left corner, the other lies wholly inside and leaves a margin around it.
INSTANTIATE_TEST_SUITE_P(Cases, RBGraphicVectorFillTest,
    testing::Values(VectorCase { "NaturalSize", 0, {}, {} }, VectorCase { "Tiles", 1, {}, {} },
        VectorCase { "Crop", 2, { -20, -10, 80, 40 }, { 0, 0, 100, 50 } },
        VectorCase { "CropOfPart", 2, { 30, 5, 40, 20 }, { 0, 0, 100, 50 } }),
    [](const testing::TestParamInfo<VectorCase>& info) { return std::string(info.param.name); });

// The parametrised runs are registered under the prefix "Cases/", so this plain test can share
// their suite name without mixing fixtures.
TEST(RBGraphicVectorFillTest, AMaskTurnsThePictureIntoItsBitmapAndUndoOfANewPictureBringsTheVectorsBack)
{
    graphic_test::CountingDocument doc;
    const auto shape = std::make_shared<TestShape>();
    shape->setDocument(&doc.document);
    shape->setBounds(QRectF(0, 0, 40, 20));
    const platform::ImageRef pdf = twoColourPDF();
    shape->setPicture(pdf, 0);
    EXPECT_EQ(shape->pictureOfType(0), pdf);
    EXPECT_EQ(shape->imageOfType(0).size(), QSize(40, 20)) << "its raster, a pixel a point";
    EXPECT_EQ(shape->imageOfType(0).pixelColor(30, 10), QColor(Qt::red));

    // A bitmap picture replaces it; undo brings the PDF back, redo the bitmap.
    doc.document.undoManager()->closeAutomaticGroup();
    // The group was closed just before, so undoing this step does not also take away the PDF set
    // earlier.
    shape->setImage(solidPicture(10, 10), 0);
    EXPECT_FALSE(shape->pictureOfType(0)->isVector());
    doc.document.undoManager()->closeAutomaticGroup();
    ASSERT_TRUE(doc.document.undoManager()->undo());
    EXPECT_EQ(shape->pictureOfType(0), pdf);
    ASSERT_TRUE(doc.document.undoManager()->redo());
    EXPECT_EQ(shape->imageOfType(0).size(), QSize(10, 10));
    // Goes back to the PDF, so that the mask below meets a vector picture and not the 10 x 10
    // bitmap.
    ASSERT_TRUE(doc.document.undoManager()->undo());

    // Multiplied by a mask, the picture is its bitmap only.
    QImage mask(40, 20, QImage::Format_ARGB32_Premultiplied);
    // White leaves the colours as they are, so what the check sees is the loss of the vectors
    // alone.
    mask.fill(Qt::white);
    shape->setImage(mask, 1);
    EXPECT_FALSE(shape->pictureOfType(0)->isVector());
}

// A small vector picture tiled many times goes into output as one bitmap.
TEST(RBGraphicVectorFillTest, ManyTilesOfAVectorPictureAreOneBitmapInOutput)
{
    // Tiles overlap by one point, so they step by 39 and by 3: 200 / 39 needs 6 a row, 36 in
    // total, and 200 / 3 needs 67, 4489 in total. Only the second count is large enough to switch
    // to a bitmap.
    for (const double side : { 40.0, 4.0 }) {
        TestShape shape;
        shape.setDrawsStroke(false);
        shape.setBounds(QRectF(0, 0, 200, 200));
        shape.setPicture(
            platform::Image::imageWithData(testing_support::pdfPage({ side, side },
                [side](QPainter& painter) { painter.fillRect(QRectF(0, 0, side / 2, side), Qt::blue); })),
            0);
        shape.setFillImageScaling(1);
        const QByteArray output = testing_support::pdfPage({ 200, 200 }, [&shape](QPainter& painter) {
            // Nothing refers to this object, but drawInView is given no painter, so the context
            // must exist while the shape draws.
            platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Output);
            shape.drawInView(nullptr, false);
        });
        // 6 x 6 tiles of 40 points, 67 x 67 of 4.
        EXPECT_EQ(output.contains("/Subtype /Image"), side < 10) << side;
    }
}

TEST(RBGraphicPictureFileTest, APDFFileKeepsItsVectorsForOutput)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("art.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testing_support::pdfPage({ 40, 20 }, [](QPainter& painter) {
        painter.fillRect(QRectF(0, 0, 20, 20), Qt::blue);
        painter.fillRect(QRectF(20, 0, 20, 20), Qt::red);
    }));
    // Writes out what QFile still buffers, so that the shape reads the complete file.
    file.close();

    TestShape shape(TestShape::Outline::Oval);
    shape.setBounds(QRectF(10, 10, 100, 50));
    shape.setImageFilePath(path, true, false, 0);
    ASSERT_TRUE(shape.pictureOfType(0));
    EXPECT_TRUE(shape.pictureOfType(0)->isVector());
    EXPECT_EQ(shape.imageFilePathOfType(0), path);
    EXPECT_FALSE(shape.imageOfType(0).isNull());
}

TEST(RBGraphicPictureFileTest, APictureFileLoadsWithItsPathAndABadOneChangesNothing)
{
    QTemporaryDir folder;
    const QString good = folder.filePath("photo.png");
    ASSERT_TRUE(solidPicture(8, 4).save(good));
    const QString bad = folder.filePath("notes.png");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file that opens but does not decode; "missing.png" below covers the other failure, a file
    // that cannot be opened.
    file.write("no picture here");
    file.close();

    graphic_test::CountingDocument doc;
    auto shape = std::make_shared<TestShape>();
    doc.document.insertGraphic(shape, 0, 0, 0);
    // Ends the step of the insertion, so the undo at the end takes back only the picture and its
    // paths.
    doc.document.undoManager()->closeAutomaticGroup();
    shape->setImageFilePath(good, true, false, 0);
    EXPECT_EQ(shape->imageOfType(0).size(), QSize(8, 4));
    EXPECT_EQ(shape->imageFilePathOfType(0), good);
    // The key identifies the pixel data of a QImage. An unchanged key shows that the same picture
    // is still held, which an equal size would not.
    const qint64 loaded = shape->imageOfType(0).cacheKey();
    for (const QString& path : { bad, folder.filePath("missing.png") }) {
        shape->setImageFilePath(path, true, false, 0);
        EXPECT_EQ(shape->imageOfType(0).cacheKey(), loaded);
        EXPECT_EQ(shape->imageFilePathOfType(0), good);
    }
    // Without loading only the path changes.
    shape->setImageFilePath(bad, false, false, 0);
    EXPECT_EQ(shape->imageFilePathOfType(0), bad);
    EXPECT_EQ(shape->imageOfType(0).cacheKey(), loaded);

    doc.document.undoManager()->closeAutomaticGroup();
    // The load and the later change of path belong to one step, so a single undo leads back to no
    // picture and no path.
    ASSERT_TRUE(doc.document.undoManager()->undo());
    EXPECT_TRUE(shape->imageOfType(0).isNull());
    EXPECT_TRUE(shape->imageFilePathOfType(0).isEmpty());
}
