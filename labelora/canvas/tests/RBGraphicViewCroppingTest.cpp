/*
 * Checks cropping a picture by a temporary frame or by a shape, from starting the crop to
 * committing, cancelling, undoing, uncropping and cropping again. While a crop runs, the view
 * holds both a cropping image and a cropping shape. Committing takes the image out of the layer
 * and leaves the shape there as an image crop, while cancelling brings back what was there before.
 * A crop also keeps an undo group open, so several tests compare the grouping level once it has
 * ended. The view reaches the inspector through a global pointer that the fixture sets and clears.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBLine.h"
#include "labelora/model/RBPlainShapes.h"

#include "platform/foundation/UndoManager.h"
#include "testing/MouseGestures.h"

#include <QAction>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using canvas_test::Box;
using canvas_test::expectRect;
using canvas_test::solidPicture;

class CroppingTest : public ::testing::Test, public canvas_test::CanvasScene<> {
protected:
    CroppingTest() { RBSmartInspectorController = &inspector; }
    // Runs before the inspector member is destroyed. The view belongs to the base class and
    // outlives that member, so the pointer must be cleared by then.
    ~CroppingTest() override { RBSmartInspectorController = nullptr; }

    // A reference into the document's own list, not a copy, so it shows later changes.
    const RBLayer& layer() const { return (*document.graphicsOnPage(0))[0]; }
    std::shared_ptr<RBImage> addImage(const QRectF& bounds, const QImage& picture)
    {
        auto image = std::make_shared<RBImage>();
        image->setBounds(bounds);
        image->setImage(picture, 0);
        // Index 0 puts the image in front of what the layer already holds.
        document.insertGraphic(image, 0, 0, 0);
        return image;
    }
    std::shared_ptr<Box> addBox(const QRectF& bounds)
    {
        auto box = std::make_shared<Box>();
        box->setBounds(bounds);
        document.insertGraphic(box, 0, 0, 0);
        return box;
    }
    // The image graphic cropped by its temporary frame and committed, as one closed step.
    RBGraphicRef committedCrop(const std::shared_ptr<RBImage>& image)
    {
        startFresh();
        view.selectGraphic(image);
        view.cropUncrop();
        // Taken before the commit, after which the view no longer has a cropping shape. The shared
        // reference gives the test its own hold on the frame.
        const RBGraphicRef frame = view.croppingShape()->shared_from_this();
        view.finishCroppingImage();
        // Closes the crop's step, so that what a test does next isn't merged into it.
        undo().closeAutomaticGroup();
        return frame;
    }

    HUDWindowController inspector;
};

TEST_F(CroppingTest, CropImageFramesTwoThirdsAndCommitIsOneUndoStep)
{
    // The bitmap is 30 by 15 but is shown at 300 by 150, so the frame expected below shows that
    // bounds count, not pixels.
    const QImage picture = solidPicture(30, 15);
    const auto image = addImage(QRectF(0, 0, 300, 150), picture);
    image->setBrightness(0.25);
    image->setRotation(-30);
    startFresh();
    view.selectGraphic(image);
    // The command type is 1 when a crop can start, 2 when the selection can be uncropped and 0
    // when neither applies.
    EXPECT_EQ(view.cropUncropCommandType(), 1);
    view.cropUncrop();
    ASSERT_EQ(view.croppingImage(), image.get());
    ASSERT_NE(view.croppingShape(), nullptr);
    // Two thirds of 300 by 150 is 200 by 100, and centring leaves 50 at the sides and 25 above and
    // below.
    expectRect(view.croppingShape()->bounds(), QRectF(50, 25, 200, 100));
    EXPECT_TRUE(inspector.forcesCropTools());
    EXPECT_TRUE(inspector.showsCropConstrainTools());

    view.finishCroppingImage();
    undo().closeAutomaticGroup();
    EXPECT_EQ(view.croppingImage(), nullptr);
    EXPECT_FALSE(inspector.forcesCropTools());
    ASSERT_EQ(layer().size(), 1);
    const RBGraphicRef crop = layer().front();
    EXPECT_TRUE(crop->isImageCrop());
    // The frame remembers where the whole picture lay, which uncropping and cropping again need.
    EXPECT_EQ(crop->origCropImageBounds(), QRectF(0, 0, 300, 150));
    // Brightness and rotation pass from the image to the frame that now shows it.
    EXPECT_DOUBLE_EQ(crop->brightness(), 0.25);
    // The value for an ordinary crop; a tiled one gets 1.
    EXPECT_EQ(crop->fillImageScaling(), 2);
    double rotation = 0;
    bool h = false, v = false;
    crop->getFillImageRotation(&rotation, &h, &v);
    EXPECT_DOUBLE_EQ(rotation, 330); // negative angles are kept as the angle plus 360
    EXPECT_EQ(undo().undoActionName(), "Crop");
    // Every group the crop opened has been closed again.
    EXPECT_EQ(undo().groupingLevel(), 0);

    // A single undo must take back the whole crop: the frame goes and the same image object
    // returns.
    ASSERT_TRUE(undo().undo());
    ASSERT_EQ(layer().size(), 1);
    EXPECT_EQ(layer().front(), image);
    EXPECT_EQ(image->bounds(), QRectF(0, 0, 300, 150));
    // Equal cache keys mean the same QImage data, not just a picture that looks alike.
    EXPECT_EQ(image->imageOfType(0).cacheKey(), picture.cacheKey());
    EXPECT_DOUBLE_EQ(image->brightness(), 0.25);
    EXPECT_EQ(image->cropGraphic(), nullptr);
    EXPECT_EQ(view.croppingImage(), nullptr);
}

TEST_F(CroppingTest, ACommittedCropShowsThePictureOnlyInsideTheFrame)
{
    const auto image = addImage(QRectF(0, 0, 300, 150), solidPicture(30, 15));
    committedCrop(image);
    QImage canvas(400, 400, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        view.drawRect(painter, QRectF(0, 0, 400, 400));
    }
    // The middle of the frame, which spans x 50 to 250 and y 25 to 125. The limits below leave
    // room for small colour changes from scaling.
    const QColor inside = canvas.pixelColor(150, 75);
    EXPECT_GT(inside.red(), 200);
    EXPECT_LT(inside.green(), 60);
    // In the picture but outside the frame, the page shows as it does away from the crop.
    EXPECT_EQ(canvas.pixelColor(20, 10), canvas.pixelColor(380, 380));
}

TEST_F(CroppingTest, DraggingTheCroppedPictureMovesItInsideItsFrame)
{
    const auto image = addImage(QRectF(0, 0, 300, 150), solidPicture(30, 15));
    startFresh();
    view.selectGraphic(image);
    view.cropUncrop();
    ASSERT_EQ(view.croppingImage(), image.get());
    RBGraphic* frame = view.croppingShape();
    ASSERT_NE(frame, nullptr);
    const QRectF frameBounds = frame->bounds();

    // Once on the picture outside the frame, once inside the frame over the picture.
    testing_support::drag(&view, { QPointF(20, 10), QPointF(30, 15), QPointF(40, 20) });
    EXPECT_EQ(view.croppingImage(), image.get());
    expectRect(image->bounds(), QRectF(20, 10, 300, 150));
    // Starts inside the frame and goes back by the same amount, so the picture returns to its
    // first place while the frame stays put throughout.
    testing_support::drag(&view, { QPointF(150, 75), QPointF(140, 70), QPointF(130, 65) });
    EXPECT_EQ(view.croppingImage(), image.get());
    expectRect(image->bounds(), QRectF(0, 0, 300, 150));
    expectRect(frame->bounds(), frameBounds);
    EXPECT_TRUE(view.graphicIsSelected(image.get()));

    view.finishCroppingImage();
    ASSERT_EQ(layer().size(), 1);
    EXPECT_TRUE(layer().front()->isImageCrop());
}

TEST_F(CroppingTest, RatioConstraintFollowsThePicturesOrientation)
{
    struct Case {
        QSizeF picture;
        double ratio;
        QRectF mask;
    };
    // The frame is the largest one of that ratio inside the picture, centred. For 400 by 300 the
    // height is 400 / 1.5 = 266.667, leaving 16.667 above and below. The upright picture uses the
    // ratio turned round. For 400 by 100 the height is the limit: 100 * 1.5 = 150 wide, with 125
    // left at each side.
    const Case cases[] = {
        { { 400, 300 }, 1.5, { 0, 16.667, 400, 266.667 } },
        { { 300, 400 }, 1.5, { 16.667, 0, 266.667, 400 } },
        { { 400, 100 }, 1.5, { 125, 0, 150, 100 } },
    };
    for (const Case& c : cases) {
        view.clearSelection();
        document.deleteGraphicsOnLayer(0);
        // The bitmap is 4 by 3 in each case, so the orientation has to come from the bounds.
        const auto image = addImage(QRectF(QPointF(0, 0), c.picture), solidPicture(4, 3));
        view.selectGraphic(image);
        view.cropUncrop();
        view.constrainCropProportionsToRatio(c.ratio);
        expectRect(view.croppingShape()->bounds(), c.mask);
        EXPECT_TRUE(view.croppingShape()->constrainProportions());
        // Ends the crop, so the next case starts with none running.
        view.cancelCrop();
    }
}

TEST_F(CroppingTest, ZoomKeepsTheCentreAndTilingNeedsALargerPicture)
{
    const auto image = addImage(QRectF(0, 0, 300, 150), solidPicture(30, 15));
    view.selectGraphic(image);
    view.cropUncrop();
    view.zoomCroppedImageToWidth(600);
    // The centre stays at (150, 75): 150 - 300 = -150 and 75 - 150 = -75. The height follows the
    // width.
    expectRect(image->bounds(), QRectF(-150, -75, 600, 300));
    view.zoomCroppedImageToWidth(100); // smaller than the frame one way
    view.tileCroppedImage(true);
    // At 100 by 50 the picture can't cover the frame of 200 by 100, so the request to tile leaves
    // the frame as it was.
    expectRect(view.croppingShape()->bounds(), QRectF(50, 25, 200, 100));
    view.zoomCroppedImageToWidth(400);
    view.tileCroppedImage(true);
    // At 400 by 200 the picture is larger than the frame, and tiling widens the frame to the
    // picture's bounds.
    EXPECT_EQ(view.croppingShape()->bounds(), image->bounds());
    // Held here because the view lets go of its cropping shape on commit.
    const RBGraphicRef frame = view.croppingShape()->shared_from_this();
    view.finishCroppingImage();
    EXPECT_EQ(frame->fillImageScaling(), 1);
}

TEST_F(CroppingTest, CancelRemovesTheTemporaryFrameAndKeepsAFilledShape)
{
    const auto image = addImage(QRectF(0, 0, 300, 150), solidPicture(30, 15));
    view.selectGraphic(image);
    view.cropUncrop();
    view.cancelCrop();
    ASSERT_EQ(layer().size(), 1);
    EXPECT_EQ(layer().front(), image);
    EXPECT_EQ(image->cropGraphic(), nullptr);
    EXPECT_EQ(undo().groupingLevel() <= 1, true);

    // After cancelling, a shape with a fill or a stroke stays in the layer; one with neither would
    // be invisible and is removed.
    struct Case {
        qint64 fill;
        bool stroke;
        bool kept;
    };
    for (const Case c : { Case { RBGraphic::SolidFill, false, true }, Case { RBGraphic::NoFill, true, true },
             Case { RBGraphic::NoFill, false, false } }) {
        const auto box = addBox(QRectF(20, 20, 50, 50));
        box->setFillType(c.fill);
        box->setDrawsStroke(c.stroke);
        view.clearSelection();
        view.selectGraphic(image);
        view.selectGraphic(box);
        EXPECT_EQ(view.cropWithShapeCommandType(), 1);
        view.cropWithShape();
        // The fill is taken off while the shape serves as the frame, and cancelling puts it back.
        EXPECT_EQ(box->fillType(), RBGraphic::NoFill);
        view.cancelCrop();
        EXPECT_EQ(layer().contains(box), c.kept);
        // Holds for the removed shape as well, which the local reference keeps alive.
        EXPECT_EQ(box->fillType(), c.fill);
        // A kept box is removed here, so the next case has just the image and its own box.
        if (c.kept)
            document.removeGraphic(box, 0, 0);
    }
}

TEST_F(CroppingTest, SelectingAThirdGraphicCommitsFirst)
{
    const auto image = addImage(QRectF(0, 0, 300, 150), solidPicture(30, 15));
    const auto other = addBox(QRectF(320, 320, 20, 20));
    view.selectGraphic(image);
    view.cropUncrop();
    // A plain pointer is enough, since the committed frame stays in the layer and is read again
    // below.
    const RBGraphic* frame = view.croppingShape();
    // Neither the image nor the frame, so selecting it ends the crop by committing it, not by
    // cancelling.
    view.selectGraphic(other);
    EXPECT_EQ(view.croppingImage(), nullptr);
    EXPECT_FALSE(layer().contains(image));
    EXPECT_TRUE(frame->isImageCrop());
    EXPECT_TRUE(view.graphicIsSelected(other.get()));
    // The automatic group may still be open, but no group of the crop's own.
    EXPECT_EQ(undo().groupingLevel() <= 1, true);
}

TEST_F(CroppingTest, UncropPutsThePictureBackAndABareShapeGoes)
{
    const auto image = addImage(QRectF(0, 0, 300, 150), solidPicture(30, 15));
    const RBGraphicRef frame = committedCrop(image);
    // Moved after the crop, so the picture has to come back moved by the same (10, 5) instead of
    // at its first place.
    frame->setBounds(frame->bounds().translated(10, 5));
    view.clearSelection();
    view.selectGraphic(frame);
    EXPECT_EQ(view.cropUncropCommandType(), 2);
    view.cropUncrop();
    // The frame has no fill or stroke of its own once the picture is out, so it leaves the layer.
    ASSERT_EQ(layer().size(), 1);
    const auto restored = std::dynamic_pointer_cast<RBImage>(layer().front());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->bounds(), QRectF(10, 5, 300, 150));
    EXPECT_FALSE(restored->imageOfType(0).isNull());
    EXPECT_EQ(undo().undoActionName(), "Uncrop");
}

TEST_F(CroppingTest, CancellingARecropRestoresTheCropAndTouchesNoEarlierStep)
{
    const auto image = addImage(QRectF(0, 0, 300, 150), solidPicture(30, 15));
    const RBGraphicRef frame = committedCrop(image); // step 1, named "Crop"
    const QRectF cropBounds = frame->origCropImageBounds();
    const qint64 pictureKey = frame->imageOfType(0).cacheKey();
    // Moves the frame by (10, 5) from where the crop left it, at (50, 25).
    frame->setBounds(QRectF(60, 30, 200, 100)); // step 2
    undo().closeAutomaticGroup();
    view.clearSelection();
    view.selectGraphic(frame);
    // Makes the selection a step of its own, apart from the move before it and the crop after it.
    undo().closeAutomaticGroup();
    view.recrop();
    ASSERT_NE(view.croppingImage(), nullptr);
    // The constrain tools show for a new crop but not when an existing crop is opened again.
    EXPECT_FALSE(inspector.showsCropConstrainTools());
    // A change for the cancel to take back; without it the comparisons below would prove little.
    view.zoomCroppedImageToWidth(500);
    view.cancelCrop();

    EXPECT_EQ(view.croppingImage(), nullptr);
    // Cancelling closes its group and adds no step, so the three undos below meet the selection,
    // the move and the first crop in turn.
    EXPECT_EQ(undo().groupingLevel(), 0);
    ASSERT_EQ(layer().size(), 1);
    EXPECT_EQ(layer().front(), frame);
    EXPECT_EQ(frame->origCropImageBounds(), cropBounds);
    // The frame shows the very same picture data as before, not a copy rendered anew.
    EXPECT_EQ(frame->imageOfType(0).cacheKey(), pictureKey);
    EXPECT_EQ(frame->bounds(), QRectF(60, 30, 200, 100));
    // The move and the crop are still the last steps.
    ASSERT_TRUE(undo().undo()); // the selection
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(frame->bounds(), QRectF(50, 25, 200, 100));
    ASSERT_TRUE(undo().undo());
    EXPECT_TRUE(layer().contains(image));
}

TEST_F(CroppingTest, ACanvasGoingAwayMidCropLeavesNoGroupOpen)
{
    const auto image = addImage(QRectF(0, 0, 300, 150), solidPicture(30, 15));
    {
        // A second canvas on the same controller. The inner block destroys it while its crop is
        // still running.
        RBGraphicView other;
        other.setWindowController(&controller);
        other.setNumSubpages(1, 1);
        other.setVisiblePageRect(QRectF(0, 0, 400, 400));
        other.selectGraphic(image);
        other.cropUncrop();
        // Makes sure a group really was open, or the check at the end would pass without testing
        // anything.
        ASSERT_GE(undo().groupingLevel(), 1);
    }
    // Closes the automatic group; a group left behind by the crop would keep the level above 0.
    undo().closeAutomaticGroup();
    EXPECT_EQ(undo().groupingLevel(), 0);
}

TEST_F(CroppingTest, CommandStatesOfShapesLinesAndTextBoxes)
{
    const auto image = addImage(QRectF(0, 0, 30, 30), solidPicture(3, 3));
    const auto line = std::make_shared<RBLine>();
    line->setBounds(QRectF(0, 0, 40, 40));
    document.insertGraphic(line, 0, 0, 0);
    view.selectGraphic(image);
    view.selectGraphic(line);
    // A line encloses no area to show a picture in, so it can't serve as a frame.
    EXPECT_EQ(view.cropWithShapeCommandType(), 0);
    view.clearSelection();
    const auto box = addBox(QRectF(5, 5, 10, 10));
    // The shape is selected before the image here, the other way round from the cancel test; both
    // orders allow the command.
    view.selectGraphic(box);
    view.selectGraphic(image);
    EXPECT_EQ(view.cropWithShapeCommandType(), 1);
    // Cropping with a temporary frame needs the image alone, so two selected graphics rule it out.
    EXPECT_EQ(view.cropUncropCommandType(), 0);
}

TEST_F(CroppingTest, TheCropMenuItemIsTitledByWhatItWillDo)
{
    const auto image = addImage(QRectF(0, 0, 300, 150), solidPicture(30, 15));
    QAction action;
    platform::ValidatedItem::setAction(&action, QStringLiteral("cropUncrop:"));
    platform::ValidatedItem item(&action);
    // With nothing selected the command is off.
    EXPECT_FALSE(view.validateUserInterfaceItem(item));
    view.selectGraphic(image);
    // Validating also sets the item's title, so it has to run before each comparison of the text.
    EXPECT_TRUE(view.validateUserInterfaceItem(item));
    EXPECT_EQ(action.text(), "Crop Image");
    // Committing leaves the frame selected, and that turns the same item from cropping to
    // uncropping.
    const RBGraphicRef frame = committedCrop(image);
    EXPECT_TRUE(view.graphicIsSelected(frame.get()));
    EXPECT_TRUE(view.validateUserInterfaceItem(item));
    EXPECT_EQ(action.text(), "Uncrop Image");
}

} // namespace
