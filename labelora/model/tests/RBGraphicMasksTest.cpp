// Masks of the fill picture and the colour mask: the multiplication on any
// pixel layout, the unmasked picture kept aside, and the colour mask's geometry.
#include "labelora/model/RBMaskBitmaps.h"
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "platform/foundation/UndoManager.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using graphic_test::TestShape;
using platform::Color;

namespace {

QImage filled(int w, int h, QColor c, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    image.fill(c);
    return image;
}

} // namespace

TEST(RBGraphicMasks, AMaskMultipliesEveryPixelLayout)
{
    // Grey 128 on an opaque picture: alpha 128 and the colour halved, integer parts.
    const QImage grey = filled(3, 2, QColor(128, 128, 128), QImage::Format_Grayscale8);
    const struct {
        const char* name;
        QImage picture;
    } pictures[] = {
        { "RGB, rows padded", filled(3, 2, QColor(200, 100, 51), QImage::Format_RGB888) },
        { "16-bit", filled(3, 2, QColor(200, 100, 51), QImage::Format_RGBA64) },
        { "32-bit", filled(3, 2, QColor(200, 100, 51), QImage::Format_RGB32) },
    };
    for (const auto& p : pictures) {
        const QImage masked = rbmasks::maskedPicture(p.picture, grey);
        ASSERT_EQ(masked.size(), QSize(3, 2)) << p.name;
        const QRgb pixel = masked.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(2, 1);
        EXPECT_EQ(qAlpha(pixel), 128) << p.name;
        EXPECT_EQ(qRed(pixel), 200 * 128 / 255) << p.name;
        EXPECT_EQ(qGreen(pixel), 100 * 128 / 255) << p.name;
        EXPECT_EQ(qBlue(pixel), 51 * 128 / 255) << p.name;
    }
    // A picture with alpha multiplies it in; a mask of another size is scaled first.
    const QImage half = filled(4, 4, QColor(255, 0, 0, 128));
    const QImage masked = rbmasks::maskedPicture(half, filled(1, 1, Qt::white));
    EXPECT_EQ(qAlpha(masked.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(3, 3)), 128);
}

TEST(RBGraphicMasks, AnExternalMaskIsAppliedToTheUnmaskedPicture)
{
    TestShape g;
    const QImage picture = filled(10, 10, Qt::red);
    // An object mask without a fill picture is kept and changes nothing.
    g.setImage(filled(10, 10, Qt::black), 1);
    EXPECT_TRUE(g.imageOfType(0).isNull());
    g.setImage(QImage(), 1);
    g.setImage(picture, 0);
    g.setCropImageBounds(QRectF(0, 0, 10, 10), QRectF(0, 0, 10, 10));
    g.setBounds(QRectF(0, 0, 10, 10));
    g.setImage(filled(10, 10, QColor(128, 128, 128)), 2);
    EXPECT_EQ(g.imageOfType(0).pixelColor(5, 5).alpha(), 128);
    g.setImage(filled(10, 10, QColor(64, 64, 64)), 2);
    EXPECT_EQ(g.imageOfType(0).pixelColor(5, 5).alpha(), 64) << "not on top of the first";
    g.setImage(QImage(), 2);
    EXPECT_EQ(g.imageOfType(0).cacheKey(), picture.cacheKey()) << "the unmasked picture is back";
}

TEST(RBGraphicMasks, AnExternalMaskCoversWhatTheShapeShows)
{
    // The picture 20 x 10 placed at (-10, 0): the shape shows its right half.
    TestShape g;
    g.setImage(filled(20, 10, Qt::red), 0);
    g.setCropImageBounds(QRectF(-10, 0, 20, 10), QRectF(0, 0, 10, 10));
    g.setBounds(QRectF(0, 0, 10, 10));
    g.setImage(filled(5, 5, Qt::white), 2);
    const QImage masked = g.imageOfType(0);
    EXPECT_EQ(masked.pixelColor(15, 5).alpha(), 255);
    EXPECT_EQ(masked.pixelColor(4, 5).alpha(), 0) << "outside the shape the fitted mask is empty";
}

TEST(RBGraphicMasks, TheObjectMaskIsFoundInTheMasksFolderBesideThePictures)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("Art/Flowers"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("Art/Masks"));
    ASSERT_TRUE(filled(4, 4, Qt::black).save(folder.filePath("Art/Masks/rose.png")));
    TestShape g;
    g.setImage(filled(4, 4, Qt::red), 0);
    g.locateMaskForFile(folder.filePath("Art/Flowers/rose.jpg"));
    EXPECT_EQ(g.imageFilePathOfType(1), folder.filePath("Art/Masks/rose.png"));
    EXPECT_EQ(g.imageOfType(0).pixelColor(1, 1).alpha(), 0);
    TestShape other;
    other.locateMaskForFile(folder.filePath("Art/Flowers/tulip.jpg"));
    EXPECT_TRUE(other.imageFilePathOfType(1).isEmpty());
}

TEST(RBGraphicMasks, AFirstColourMaskStartsFromTheDefaults)
{
    graphic_test::CountingDocument doc;
    const auto g = std::make_shared<TestShape>();
    g->setDocument(&doc.document);
    qint64 t, s, f, o, d, a;
    g->setColorMaskType(1, -1, -1, -1, -1, -1);
    g->colorMaskType(&t, &s, &f, &o, &d, &a);
    EXPECT_EQ(std::vector<qint64>({ t, s, f, o, d, a }), std::vector<qint64>({ 1, 90, 7, 100, 0, 90 }));
    doc.document.undoManager()->closeAutomaticGroup();
    ASSERT_TRUE(doc.document.undoManager()->undo());
    EXPECT_EQ(g->colorMaskType(), 0);
    g->setColorMaskType(1, 50, -1, -1, -1, -1);
    g->colorMaskType(&t, &s, &f, nullptr, nullptr, nullptr);
    EXPECT_EQ(s, 50);
    EXPECT_EQ(f, 7);
    // A new fill colour before the mask was ever rendered turns it off.
    g->setFillColor(Color::blueColor());
    EXPECT_EQ(g->colorMaskType(), 0);
}

TEST(RBGraphicMasks, TheColourMaskColoursTheMiddleOrTheBorder)
{
    TestShape g;
    g.setDrawsStroke(false);
    g.setBounds(QRectF(0, 0, 200, 100));
    g.setFillColor(Color::colorWithCalibratedRed(1, 0, 0, 1));
    g.setColorMaskType(1, 90, 2, 100, 0, 90);
    QImage mask = g.colorMaskImage();
    ASSERT_EQ(mask.size(), QSize(200, 100));
    EXPECT_EQ(mask.pixelColor(100, 50), QColor(255, 0, 0)) << "the middle in the fill colour";
    EXPECT_LT(mask.pixelColor(1, 50).alpha(), 10) << "outside the inner outline, 5 points in";
    // Offset 20 at 90 degrees moves the middle 10 points up.
    g.setColorMaskType(-1, -1, -1, -1, 20, -1);
    mask = g.colorMaskImage();
    EXPECT_LT(mask.pixelColor(100, 96).alpha(), 10);
    EXPECT_GT(mask.pixelColor(100, 3).alpha(), 245);
    // The border kind: colour at the edge, none in the middle; recoloured in place.
    g.setColorMaskType(2, -1, -1, -1, 0, -1);
    mask = g.colorMaskImage();
    EXPECT_EQ(mask.pixelColor(100, 50).alpha(), 0);
    EXPECT_EQ(mask.pixelColor(1, 50), QColor(255, 0, 0));
    g.setFillColor(Color::colorWithCalibratedRed(0, 0, 1, 1));
    EXPECT_EQ(g.colorMaskImage().pixelColor(1, 50), QColor(0, 0, 255));
    // At opacity 0 the mask still shows faintly.
    g.setGraphicAlpha(0);
    const int faint = g.colorMaskImage().pixelColor(1, 50).alpha();
    EXPECT_GT(faint, 0);
    EXPECT_LE(faint, 3);
}

TEST(RBGraphicMasks, ACopyKeepsTheMaskedPictureWithoutMaskingItAgain)
{
    TestShape g;
    g.setImage(filled(10, 10, Qt::red), 0);
    g.setImage(filled(10, 10, QColor(128, 128, 128)), 1);
    g.setImage(filled(10, 10, QColor(128, 128, 128)), 2);
    const int alpha = g.imageOfType(0).pixelColor(5, 5).alpha();
    const std::shared_ptr<RBGraphic> copy = g.copy();
    EXPECT_EQ(copy->imageOfType(0).pixelColor(5, 5).alpha(), alpha);
    // Its external mask still comes off again.
    copy->setImage(QImage(), 2);
    EXPECT_EQ(copy->imageOfType(0).pixelColor(5, 5).alpha(), 128);
}
