// New graphics of the design editor: the remembered style and size of the
// last single selected shape or line, text boxes centred in the visible part
// of the page, and moving the selection by a typed distance.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBEditorTestSupport.h"
#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphicFactory.h"
#include "labelora/model/RBModifiedShape.h"
#include "labelora/model/RBTextArea.h"

#include "platform/foundation/Color.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/TestFiles.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using editor_test::EditorScene;

// Tests prepare the remembered style through select() and read its effect through make(). A
// property changed after select() needs another rememberStyleOfSelection() before make() can see
// it.
struct NewGraphicsScene : EditorScene {
    // Selects a new graphic of the class with the bounds and lets the editor note its style.
    RBGraphicRef select(const QString& className, const QRectF& bounds, qint64 alternate = 0)
    {
        // Comes straight from the factory and not from the editor's own creation call, so the
        // graphic does not start out with a style remembered earlier.
        RBGraphicRef graphic = RBGraphicFactory::makeGraphic(className);
        // Zero leaves the shape as the factory made it. For a class that is not an RBModifiedShape
        // the cast gives null and the number is ignored.
        if (alternate)
            if (auto* modified = dynamic_cast<RBModifiedShape*>(graphic.get()))
                modified->setAlternateShape(alternate);
        // The bounds have to be in place before the style is noted, because the size is remembered
        // along with it.
        graphic->setBoundsNoOtherChanges(bounds);
        // The numbers are the index in the layer, the layer and the page: in front on layer 1 of
        // page 0.
        document.insertGraphic(graphic, 0, 1, 0);
        // Empties the selection first, so that the new graphic is the only one the editor takes
        // its style from.
        canvas(0)->clearSelection();
        canvas(0)->selectGraphic(graphic);
        editor.rememberStyleOfSelection();
        return graphic;
    }
    // Goes through the editor, so the remembered style and size apply. The result is null for a
    // class name the factory does not know.
    RBGraphicRef make(const QString& className, qint64 alternate = 0)
    {
        return editor.createShapeOfClass(className, alternate);
    }
};

// Style and size are remembered separately. The circle made at the end keeps its own 50 by 50,
// although a rectangle of 80 by 30 was the last shape noted.
TEST(RBEditControllerNewGraphicsTest, ANewShapeTakesTheLastShapesStyleAndItsKindsSize)
{
    NewGraphicsScene scene;
    const RBGraphicRef gradient = scene.select(QStringLiteral("RBRectangle"), QRectF(0, 0, 80, 30));
    gradient->setFillColor(platform::Color::redColor());
    gradient->setFillColor1(platform::Color::blueColor());
    gradient->setFillType(RBGraphic::LinearGradientFill);
    gradient->setStrokeLineWidth(4);
    // select() noted the rectangle before its fill and stroke were changed, so it has to be noted
    // again.
    scene.editor.rememberStyleOfSelection();

    const RBGraphicRef rectangle = scene.make(QStringLiteral("RBRectangle"));
    EXPECT_EQ(rectangle->bounds(), QRectF(0, 0, 80, 30));
    EXPECT_EQ(rectangle->fillType(), RBGraphic::LinearGradientFill);
    EXPECT_EQ(rectangle->fillColor()->toQColor(), QColor(Qt::red));
    EXPECT_EQ(rectangle->fillColor1()->toQColor(), QColor(Qt::blue));
    EXPECT_EQ(rectangle->strokeLineWidth(), 4);
    EXPECT_EQ(scene.make(QStringLiteral("RBCircle"))->bounds().size(), QSizeF(50, 50));
}

// The stroke is on when it was on in the remembered shape or when there is no fill. NoFill with
// the stroke off therefore gives true, while SolidFill with it off stays false; a shape with
// neither would be invisible.
TEST(RBEditControllerNewGraphicsTest, AShapeWithoutFillAlwaysDrawsItsStroke)
{
    struct Case {
        qint64 fill;
        bool strokeOn;
        bool expected;
    } const cases[] = {
        { RBGraphic::SolidFill, false, false },
        { RBGraphic::NoFill, false, true },
        { RBGraphic::SolidFill, true, true },
    };
    // Each case has its own scene and sets both properties before noting them, so no result rests
    // on the case before.
    for (const Case& c : cases) {
        NewGraphicsScene scene;
        const RBGraphicRef shape = scene.select(QStringLiteral("RBDiamond"), QRectF(0, 0, 30, 30));
        shape->setFillType(c.fill);
        shape->setDrawsStroke(c.strokeOn);
        scene.editor.rememberStyleOfSelection();
        // The style is noted from a diamond and read from a circle, so it has to carry over
        // between classes.
        const RBGraphicRef circle = scene.make(QStringLiteral("RBCircle"));
        EXPECT_EQ(circle->drawsStroke(), c.expected) << c.fill << c.strokeOn;
        EXPECT_EQ(circle->fillType(), c.fill);
    }
}

// Only the class that was selected takes the new size of 120 by 40; the others keep their starting
// sizes.
TEST(RBEditControllerNewGraphicsTest, EveryKindKeepsItsOwnSize)
{
    NewGraphicsScene scene;
    scene.select(QStringLiteral("RBOneRoundCorner"), QRectF(0, 0, 120, 40));
    EXPECT_EQ(scene.make(QStringLiteral("RBOneRoundCorner"))->bounds().size(), QSizeF(120, 40));
    EXPECT_EQ(scene.make(QStringLiteral("RBRoundedRect"))->bounds().size(), QSizeF(50, 50));
    // The starting size depends on the alternate as well as the class: 50 by 20 here, against 50
    // by 50 for the same class without one.
    EXPECT_EQ(scene.make(QStringLiteral("RBRoundedRect"), 1)->bounds().size(), QSizeF(50, 20));
    EXPECT_EQ(scene.make(QStringLiteral("RBArrow"))->bounds().size(), QSizeF(100, 50));
    EXPECT_EQ(scene.make(QStringLiteral("RBSpeechBubble"))->bounds().size(), QSizeF(1, 1));
    // An unknown class name gives null and not some substitute shape, so callers have to check the
    // result.
    EXPECT_EQ(scene.make(QStringLiteral("NoSuchShape")), nullptr);
}

// A remembered width counts only when it is above 0 and below 1000; anything else falls back to 1.
// So 999 is kept, while 1000, 0 and -2 all give 1.
TEST(RBEditControllerNewGraphicsTest, LinesTakeTheLastLinesWidthWithinLimits)
{
    struct Case {
        double width;
        double expected;
    } const cases[] = { { 3, 3 }, { 0, 1 }, { -2, 1 }, { 1000, 1 }, { 999, 999 } };
    for (const Case& c : cases) {
        NewGraphicsScene scene;
        // The width is noted from a curve and used for a straight line: both kinds share it.
        const RBGraphicRef curve = scene.select(QStringLiteral("RBCurvedLine"), QRectF(0, 0, 60, 60));
        curve->setStrokeLineWidth(c.width);
        scene.editor.rememberStyleOfSelection();
        EXPECT_EQ(scene.make(QStringLiteral("RBLine"))->strokeLineWidth(), c.expected) << c.width;
        const RBGraphicRef line = scene.make(QStringLiteral("RBLine"));
        // The curve that was noted measures 60 by 60, yet a new line is 50 by 50 and a new curve 8
        // by 8.
        EXPECT_EQ(line->bounds().size(), QSizeF(50, 50)) << "a line's size is never remembered";
        const RBGraphicRef newCurve = scene.make(QStringLiteral("RBCurvedLine"));
        EXPECT_EQ(newCurve->bounds().size(), QSizeF(8, 8));
        EXPECT_EQ(static_cast<RBCurvedLine&>(*newCurve).numControlPoints(), 1);
    }
}

// The box is 2.5 times as wide and twice as high as its text: a text of 40 by 12 would give a box
// of 100 by 24.
TEST(RBEditControllerNewGraphicsTest, TextBoxesAreSizedFromTheirTextAndCentredInTheVisiblePage)
{
    NewGraphicsScene scene;
    // The expected centre is that of the visible part of the page, so the window is shown before
    // the box is made.
    scene.host.windowWidget.show();
    scene.editor.createTextBoxAction(1);
    // The new box is expected to be the selection. value(0) gives null when nothing is selected,
    // which the assertion then catches.
    const auto box = std::dynamic_pointer_cast<RBTextArea>(scene.canvas(0)->selectedGraphics(false).value(0));
    ASSERT_TRUE(box);
    // The limit of 1000000 is far wider than the text, so the line is measured at its natural
    // size.
    const QSizeF text = box->requiredSize(1000000);
    EXPECT_NEAR(box->bounds().width(), 2.5 * text.width(), 0.01);
    EXPECT_NEAR(box->bounds().height(), 2 * text.height(), 0.01);
    const QPointF centre = scene.canvas(0)->visiblePartOfPage().center();
    EXPECT_NEAR(box->bounds().center().x(), centre.x(), 0.01);
    EXPECT_NEAR(box->bounds().center().y(), centre.y(), 0.01);
    // New boxes go to index 0 of layer 1, ahead of what is already there.
    EXPECT_EQ(scene.document.graphicsOnPage(0)->at(1).first(), box);

    scene.editor.createTextBoxAction(2);
    const auto curved = std::dynamic_pointer_cast<RBTextArea>(scene.canvas(0)->selectedGraphics(false).value(0));
    ASSERT_TRUE(curved);
    EXPECT_TRUE(curved->isCurved());
    EXPECT_EQ(curved->bounds().width(), curved->bounds().height());
}

// Both boxes are placeholders and differ only in their type string. "Photo" takes the picture into
// the box itself, while "Alphabet" stays empty and the picture becomes a graphic of its own.
TEST(RBEditControllerNewGraphicsTest, AnInsertedPictureFillsASelectedPhotoPlaceholderAndLandsBesideOthers)
{
    QTemporaryDir folder;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    testing_support::writeBytes(path, testing_support::encodedImage(picture, "PNG"));
    struct Case {
        const char* type;
        bool fills;
    };
    for (const Case c : { Case { "Photo", true }, Case { "Alphabet", false } }) {
        SCOPED_TRACE(c.type);
        NewGraphicsScene scene;
        const RBGraphicRef box = scene.addBox(0, QRectF(100, 100, 80, 80));
        box->setIsPlaceholder(true);
        box->setDrawPlaceholderText(true);
        box->setPlaceholderTypeString(QString::fromLatin1(c.type));
        RBGraphicView* view = scene.canvas(0);
        view->selectGraphic(box);
        // Counted after the box was added, so before + 1 means exactly one new graphic, and an
        // unchanged count means the picture went into the box.
        const qsizetype before = scene.document.graphicsOnPage(0)->at(1).size();
        scene.editor.insertImageAtPath(path);
        if (c.fills) {
            // The crop tools open on the placeholder with the picture in it.
            EXPECT_EQ(view->croppingShape(), box.get());
            // Must stop the test when it fails, as the next line finishes a crop that would not be
            // open.
            ASSERT_NE(view->croppingImage(), nullptr);
            // The box counts as an image crop and loses its placeholder text once the cropping is
            // finished, so the checks come after this call.
            view->finishCroppingImage();
            EXPECT_TRUE(box->isImageCrop());
            EXPECT_FALSE(box->drawsPlaceholderText());
            EXPECT_EQ(scene.document.graphicsOnPage(0)->at(1).size(), before);
        } else {
            EXPECT_EQ(view->croppingImage(), nullptr);
            EXPECT_TRUE(box->imageOfType(0).isNull());
            EXPECT_EQ(scene.document.graphicsOnPage(0)->at(1).size(), before + 1);
        }
    }
}

TEST(RBEditControllerNewGraphicsTest, MovingBySheetUsesTheUnitsSetting)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    // The defaults are shared by the whole process, so the old value is kept here and written back
    // at the end for the tests that follow.
    const qint64 saved = defaults.integerForKey(QStringLiteral("Units Type"));
    NewGraphicsScene scene;
    const RBGraphicRef shape = scene.select(QStringLiteral("RBRectangle"), QRectF(100, 100, 20, 20));
    defaults.setInteger(1, QStringLiteral("Units Type"));
    EXPECT_EQ(RBEditController::moveGraphicsUnitsLabel(), QStringLiteral("cm"));
    // The first argument is the button, 0 for Cancel, and the two others are the distances across
    // and down in the current unit.
    scene.editor.moveGraphicsButtonAction(0, 1, 1);
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(100, 100)) << "Cancel only closes the sheet";
    scene.editor.moveGraphicsButtonAction(1, 1, 0);
    // One centimetre is 72 / 2.54 = 28.3464567 points, so x goes from 100 to about 128.35. The
    // tolerance of 1.0 also accepts a result rounded to whole points.
    EXPECT_NEAR(shape->bounds().x(), 128.3464567, 1.0);
    defaults.setInteger(saved, QStringLiteral("Units Type"));
}

} // namespace
