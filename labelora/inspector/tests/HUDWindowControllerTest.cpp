/*
 * Exercises the inspector window's controller from outside: a test gives it a canvas, calls
 * updateFromGraphicView(), then reads the tool lists, the selected tag, the window frame or the
 * painted pixels. Most behaviour runs against FakeCanvas, whose selection and screen rectangles
 * are plain fields. The later tests use CanvasScene, which puts a real canvas in a scroll view so
 * that real coordinate conversion takes part. Window frames are in screen coordinates with y
 * growing upward, so a frame's top edge is y + height and "under the selection" means a smaller y.
 * User defaults and the list of stand-alone inspectors are shared by the whole process, so what a
 * test writes there has to be removed again.
 */
#include "labelora/inspector/HUDWindowController.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/inspector/HUDContentView.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/RBImageButton.h"
#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBParametricShapes.h"
#include "labelora/model/RBPlainShapes.h"
#include "labelora/model/RBTextArea.h"
#include "platform/appkit/ScreenCompositing.h"

#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/RulerScrollView.h"
#include "platform/appkit/ScreenFrames.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <memory>

namespace {

// The process-wide store, not a copy for the test: a value left behind here is seen by the tests
// that run afterwards.
platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// SUITE_TEST_DATA_DIR has to be a string literal macro, because it is joined to the relative part
// at compile time. cleanPath() then folds the three ".." steps into a direct path.
void useResources()
{
    platform::ImageResources::sharedResources().setResourceFolder(
        QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
}

// The default bounds serve tests where only the kind of graphic matters. Each call makes a new
// object, so two calls in one selection give two distinct graphics.
RBGraphicRef rectangle(const QRectF& bounds = QRectF(10, 10, 40, 30))
{
    auto graphic = std::make_shared<RBRectangle>();
    graphic->setBounds(bounds);
    return graphic;
}

// A text box with an image fill, which the controller reports as croppable when it is the only
// graphic selected. The picture needs pixels but its size and colour play no part in the checks,
// and the box gets no bounds because the tests using it look only at tool lists.
RBGraphicRef imageCropTextBox()
{
    auto text = std::make_shared<RBTextArea>();
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    text->setImage(picture, 0);
    return text;
}

// A canvas whose rectangles on the screen are given: the selection, the
// scroll view and the visible screen.
class FakeCanvas : public RBInspectedCanvas {
public:
    QWidget* canvasWidget() override { return &widget; }
    // The flag is ignored: callers get the same list whichever way they ask.
    QList<RBGraphicRef> selectedGraphics(bool) const override { return selection; }
    bool isCroppingImage() const override { return cropping; }
    void finishCroppingImage() override { ++cropsFinished; }
    // With selectionFrame set, the answer is that rectangle whatever was asked, so a test can
    // place the selection on the screen without working out handle and shadow margins. With it
    // unset (zero width and height), canvas coordinates pass through unchanged as screen
    // coordinates.
    QRectF screenFrameOfCanvasRect(const QRectF& rect) const override
    {
        return selectionFrame.isNull() ? rect : selectionFrame;
    }
    QRectF scrollViewScreenFrame() const override { return scrollView; }
    QRectF visibleScreenFrame() const override { return screen; }
    platform::UndoManager* undoManager() const override { return &undo; }
    RBImage* croppingImage() const override { return croppedPicture.get(); }

    QWidget widget;
    // Empty means that croppingImage() returns null. It is independent of the cropping flag, so a
    // test can set one without the other.
    std::shared_ptr<RBImage> croppedPicture;
    QList<RBGraphicRef> selection;
    bool cropping = false;
    // Counts calls rather than storing a flag, so a crop committed twice by one key press would
    // show.
    int cropsFinished = 0;
    QRectF selectionFrame;
    QRectF scrollView { 0, 0, 1000, 800 };
    QRectF screen { 0, 0, 1200, 900 };
    // Mutable because undoManager() is const in the interface yet hands out a pointer through
    // which the stack can be changed.
    mutable platform::UndoManager undo;
};

// Shared setup for the suite. Results depend on the gap preference, so it is fixed at 10 before
// each test; the expected frames in the placement tests are worked out from that number.
class HUDWindowControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useResources();
        defaults().setInteger(10, RBInspectorWindowGapKey);
    }
    // Runs after a failed ASSERT as well, so a test that stops early still leaves these keys
    // unset. The list holds plain pointers to inspectors that are local to the test bodies and
    // already destroyed by now; clearing it keeps the next test from meeting them. Tests that
    // write other keys remove those themselves.
    void TearDown() override
    {
        RBStandaloneInspectors.clear();
        defaults().removeObjectForKey(RBInspectorWindowGapKey);
        defaults().removeObjectForKey(RBInspectorShowGroupHUDWindowKey);
    }

    // Keeps the pop-up's order, as tags() does, so that comparing with an expected list checks the
    // sequence of the items and not just their presence.
    static QStringList titles(const platform::PopUpButton* popup)
    {
        QStringList result;
        for (const QAction* item : popup->items())
            result << item->text();
        return result;
    }
    static QList<qint64> tags(const platform::PopUpButton* popup)
    {
        QList<qint64> result;
        for (const QAction* item : popup->items())
            result << platform::menuItemTag(item);
        return result;
    }
};

// A selection is reduced to one number by merging the types of its graphics. Two rectangles stay
// at 9 and polygon with gear stays at 10, but a rectangle (9) with a polygon (10) gives the
// broader 8, and a shape with an image or a line gives 7. Star polygons are 10 among themselves,
// yet 8 next to a polygon, so equal single types do not always merge to that same type.
TEST_F(HUDWindowControllerTest, SelectionTypesMergeKindsInOrder)
{
    // Kept as the derived type because the path has to be closed through it. Being closed moves a
    // curve from the line type 3 to the shape type 9, the same value as a rectangle.
    auto closedCurve = std::make_shared<RBCurvedLine>();
    closedCurve->setClosedPath(true);
    const RBGraphicRef polygon = std::make_shared<RBPolygon>();
    const RBGraphicRef gear = std::make_shared<RBGear>();
    const RBGraphicRef star = std::make_shared<RBStarPolygon>();
    const RBGraphicRef image = std::make_shared<RBImage>();
    const RBGraphicRef barcode = std::make_shared<RBBarcodeImage>(0);
    const RBGraphicRef text = std::make_shared<RBTextArea>();
    const RBGraphicRef line = std::make_shared<RBLine>();
    const RBGraphicRef openCurve = std::make_shared<RBCurvedLine>();
    // Each row carries a name that is printed on failure, since all rows share one EXPECT. In the
    // "mixed ends the scan" row the first two graphics already give 7, and the polygon after them
    // must not turn it into something else.
    struct Case {
        const char* name;
        QList<RBGraphicRef> graphics;
        qint64 type;
    } cases[] = {
        { "nothing", {}, 0 },
        { "two rectangles", { rectangle(), rectangle() }, 9 },
        { "rectangle and polygon", { rectangle(), polygon }, 8 },
        { "polygon and gear", { polygon, gear }, 10 },
        { "star polygons alone", { star, star }, 10 },
        { "polygon and star polygon", { polygon, star }, 8 },
        { "image and rectangle", { image, rectangle() }, 7 },
        { "mixed ends the scan", { image, rectangle(), polygon }, 7 },
        { "barcode", { barcode }, 4 },
        { "image", { image }, 1 },
        { "text box", { text }, 2 },
        { "line", { line }, 3 },
        { "open curved line", { openCurve }, 3 },
        { "closed curved line", { closedCurve }, 9 },
        { "shape and line", { rectangle(), line }, 7 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HUDWindowController::selectionTypeOfGraphics(c.graphics), c.type) << c.name;
}

// Walks one on-demand inspector through several selections. The lists are rebuilt by
// updateFromGraphicView(), so each change of canvas.selection or canvas.cropping has to be
// followed by that call before the pop-up is read.
TEST_F(HUDWindowControllerTest, ToolListsCarryTitlesTagsAndKeyEquivalents)
{
    HUDWindowController inspector(HUDWindowController::OnDemandMode);
    FakeCanvas canvas;
    QMenu toolsMenu;
    // The handler is left empty because this test reads the menu's contents and never triggers an
    // item.
    inspector.setToolsMenu(&toolsMenu, {});

    canvas.selection = { rectangle(), rectangle() };
    inspector.setSelectedGraphicView(&canvas);
    inspector.updateFromGraphicView(&canvas);
    EXPECT_EQ(tags(inspector.toolsPopup()), QList<qint64>({ 2, 4, 11, 21, 13, 5, 6, 15 }));
    EXPECT_EQ(titles(inspector.toolsPopup()).first(), QStringLiteral("Dimensions (group)"));
    // Item pointers are fetched again after each update rather than kept, since an update fills
    // the pop-up anew for the new selection.
    const QAction* dimensions = inspector.toolsPopup()->itemWithTag(2);
    EXPECT_EQ(dimensions->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
    // The pull-down opens with a blank title item; the tools menu mirrors the pop-up.
    EXPECT_EQ(titles(inspector.toolsPulldown()).first(), QStringLiteral(" "));
    // ASSERT, because first() on an empty list in the next checks would be invalid. Eight is the
    // length of the tag list above; the menu does not get the pull-down's extra title item.
    ASSERT_EQ(toolsMenu.actions().size(), 8);
    EXPECT_EQ(toolsMenu.actions().first()->text(), QStringLiteral("Dimensions (group)"));
    EXPECT_EQ(toolsMenu.actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));

    // One image-filled text box: Image and Effects, no Gradient; Crop at the end.
    canvas.selection = { imageCropTextBox() };
    inspector.updateFromGraphicView(&canvas);
    EXPECT_TRUE(inspector.selectedGraphicIsCrop());
    // Compared with the list for two such boxes further down, a single box has 8, 9 and 19, while
    // 21 and 13 appear only for the pair.
    EXPECT_EQ(tags(inspector.toolsPopup()), QList<qint64>({ 2, 4, 11, 8, 9, 10, 23, 16, 5, 6, 15, 17, 19 }));
    EXPECT_EQ(inspector.toolsPopup()->itemWithTag(19)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1));
    EXPECT_EQ(inspector.toolsPopup()->itemWithTag(23)->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_6));
    // Two of them do not: the image fill needs exactly one graphic.
    canvas.selection = { imageCropTextBox(), imageCropTextBox() };
    inspector.updateFromGraphicView(&canvas);
    EXPECT_FALSE(inspector.selectedGraphicIsCrop());
    EXPECT_EQ(tags(inspector.toolsPopup()), QList<qint64>({ 2, 4, 11, 21, 10, 23, 16, 13, 5, 6, 15, 17 }));

    // Curved text: Curved Text with Ctrl+Shift+2, neither Image (21) nor Gradient.
    auto curved = std::make_shared<RBTextArea>();
    curved->setIsCurved(true);
    canvas.selection = { curved };
    inspector.updateFromGraphicView(&canvas);
    EXPECT_EQ(tags(inspector.toolsPopup()), QList<qint64>({ 2, 4, 11, 10, 23, 16, 5, 6, 15, 22, 17 }));
    EXPECT_EQ(inspector.toolsPopup()->itemWithTag(22)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_2));

    // Polygons: the modified-shape item, titled by the shape and never suffixed.
    canvas.selection = { std::make_shared<RBPolygon>(), std::make_shared<RBGear>() };
    // Both graphics are of type 10, so the pair still counts as one kind and tag 18 is offered.
    // Although two graphics are selected, its title lacks the " (group)" that Dimensions gets.
    inspector.updateFromGraphicView(&canvas);
    const QAction* sides = inspector.toolsPopup()->itemWithTag(18);
    ASSERT_NE(sides, nullptr);
    EXPECT_EQ(sides->text(), QStringLiteral("Sides"));
    EXPECT_TRUE(sides->shortcut().isEmpty());
    EXPECT_FALSE(inspector.toolsPopup()->itemWithTag(20)) << "Group only when the setting is on";

    // A barcode, a line, a crop in progress.
    canvas.selection = { std::make_shared<RBBarcodeImage>(0) };
    inspector.updateFromGraphicView(&canvas);
    EXPECT_EQ(tags(inspector.toolsPopup()), QList<qint64>({ 2, 4, 15, 14 }));
    canvas.selection = { std::make_shared<RBLine>() };
    // A line has no image fill to crop, so tag 19 at the end of its list comes from the canvas
    // reporting a crop in progress.
    canvas.cropping = true;
    inspector.updateFromGraphicView(&canvas);
    EXPECT_EQ(tags(inspector.toolsPopup()), QList<qint64>({ 2, 4, 12, 5, 6, 15, 19 }));
}

// One grouped member is enough: the second rectangle is not grouped and the item still appears.
// The preference is set before updateFromGraphicView() because that call decides which items the
// list gets.
TEST_F(HUDWindowControllerTest, GroupItemNeedsTheSettingAndAGroupedGraphic)
{
    HUDWindowController inspector(HUDWindowController::OnDemandMode);
    FakeCanvas canvas;
    auto member = rectangle();
    member->setIsGrouped(true);
    canvas.selection = { member, rectangle() };
    defaults().setBool(true, RBInspectorShowGroupHUDWindowKey);
    inspector.updateFromGraphicView(&canvas);
    const QAction* group = inspector.toolsPopup()->itemWithTag(20);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(), QStringLiteral("Group")) << "never suffixed";
}

// Follows the selected tag and the preferred tag separately. The selected tag is what the window
// shows now; the preferred tag is what the selection type will open with later, and not every
// choice is stored there.
TEST_F(HUDWindowControllerTest, ChoosingAToolIsRememberedPerTypeExceptForPolygons)
{
    HUDWindowController inspector(HUDWindowController::StandaloneMode);
    FakeCanvas canvas;
    canvas.selection = { rectangle() };
    inspector.setStandaloneToolTag(2, QPointF(100, 100));
    inspector.updateFromGraphicView(&canvas);
    // Goes through the pop-up's action rather than selectToolsWithTag(), because it is the user's
    // choice from the list that is to be remembered.
    inspector.toolsPopupAction(inspector.toolsPopup()->itemWithTag(5));
    EXPECT_EQ(inspector.selectedToolsTag(), 5);
    EXPECT_EQ(inspector.preferredToolsTag(), 5);

    canvas.selection = { std::make_shared<RBPolygon>() };
    inspector.updateFromGraphicView(&canvas);
    inspector.toolsPopupAction(inspector.toolsPopup()->itemWithTag(6));
    EXPECT_EQ(inspector.preferredToolsTag(), 5) << "type 10 remembers nothing: the shape's tool stays";

    // A shape with an image fill does not remember Crop.
    auto filled = rectangle();
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    filled->setImage(picture, 0);
    canvas.selection = { filled };
    inspector.updateFromGraphicView(&canvas);
    ASSERT_TRUE(inspector.selectedGraphicIsCrop());
    inspector.toolsPopupAction(inspector.toolsPopup()->itemWithTag(19));
    EXPECT_EQ(inspector.selectedToolsTag(), 19);
    // Tag 19 is shown but not stored: the preferred tag reads 2 here, neither the 19 just chosen
    // nor the 5 chosen earlier for the plain rectangle.
    EXPECT_EQ(inspector.preferredToolsTag(), 2);
}

// Covers the cycle of no selection, selection and no selection again. The controls follow it,
// while the close button stays enabled throughout, so that the window can be dismissed with
// nothing selected.
TEST_F(HUDWindowControllerTest, StandaloneInspectorKeepsItsPlaceAndDisablesControlsWithoutSelection)
{
    HUDWindowController inspector(HUDWindowController::StandaloneMode);
    FakeCanvas canvas;
    // The point is the frame's bottom left corner: (300, 200) with a panel of 230 by 136 gives a
    // top edge at 336.
    inspector.setStandaloneToolTag(2, QPointF(300, 200));
    const QRectF frame = inspector.hudWindow()->frame();
    EXPECT_EQ(frame, QRectF(300, 200, 230, 136));
    EXPECT_FALSE(inspector.toolsPopup()->isEnabled());
    EXPECT_TRUE(inspector.closeHUDButton()->isEnabled());

    canvas.selection = { rectangle() };
    // Far from the window's own place, so that a frame moved towards the selection would differ
    // clearly from the stored one.
    canvas.selectionFrame = QRectF(600, 400, 50, 50);
    inspector.updateFromGraphicView(&canvas);
    EXPECT_TRUE(inspector.toolsPopup()->isEnabled());
    EXPECT_EQ(inspector.hudWindow()->frame(), frame) << "a stand-alone inspector never follows the selection";
    canvas.selection.clear();
    inspector.updateFromGraphicView(&canvas);
    EXPECT_FALSE(inspector.toolsPopup()->isEnabled());
    EXPECT_TRUE(inspector.closeHUDButton()->isEnabled());
    EXPECT_EQ(inspector.selectedToolsTag(), 2);
}

// Closing does not destroy the controller: it leaves the list, hides the window, saves its
// location and tells the handler. Ownership stays with the unique_ptr here, which is why the
// window can still be read after the click.
TEST_F(HUDWindowControllerTest, ClosingAStandaloneInspectorSavesItsPlaceAndLeavesTheList)
{
    auto inspector = std::make_unique<HUDWindowController>(HUDWindowController::StandaloneMode);
    inspector->setStandaloneToolTag(2, QPointF(320, 240));
    // Filled by hand, as the controller does not need to be opened through the application for
    // this test. Without the entry the later isEmpty() check would prove nothing.
    RBStandaloneInspectors = { inspector.get() };
    HUDWindowController* closed = nullptr;
    inspector->setCloseHandler([&](HUDWindowController* which) { closed = which; });
    QTest::mouseClick(inspector->closeHUDButton(), Qt::LeftButton);
    EXPECT_EQ(closed, inspector.get());
    EXPECT_TRUE(RBStandaloneInspectors.isEmpty());
    EXPECT_FALSE(inspector->hudWindow()->isVisible());
    EXPECT_EQ(platform::pointFromString(defaults().stringForKey(RBStandaloneInspectorLocationKey)),
        QPointF(320, 240));
    // TearDown() does not cover this key, so it is removed here to keep the saved location out of
    // other tests.
    defaults().removeObjectForKey(RBStandaloneInspectorLocationKey);
}

// Checks constrainedWindowRect() with a window of 200 by 100, of which only the size counts once a
// canvas has a selection. In the first row the selection's centre is x = 450, so the window starts
// at 450 - 100 = 350; its top lies 10 under the selection's bottom at 300, so y = 300 - 10 - 100 =
// 190.
TEST_F(HUDWindowControllerTest, PlacementFollowsTheRules)
{
    struct Case {
        const char* name;
        // Limits the window first. With its bottom at 100, a top edge at 110 is too near and is
        // lifted to 140, giving y = 40; with its top at 150, a top edge at 190 is lowered to 145,
        // giving y = 45. Sideways, a left edge at 50 gives x = 60, and a right edge at 1000 gives
        // x = 1000 - 26 - 200 = 774.
        QRectF scrollView;
        // Decides the side when there is no room underneath. A selection at y = 50 would put the
        // window at 50 - 10 - 100 = -60, under the screen, so it goes to x = 400 - 10 - 200 = 190.
        // For a selection from 100 to 200 the left side would be -110, so the right side, 200 + 10
        // = 210, is taken.
        QRectF selection;
        // Has the last word, with a margin of 8. For a selection from 100 to 1000 the left side
        // gives -110 and the right side would end at 1210, past 1200, so the window stays centred
        // at 550 - 100 = 450 and only its y becomes 8. At the right edge x is 1200 - 8 - 200 =
        // 992.
        QRectF screen;
        QRectF expected; // for a window of 200 by 100
    } cases[] = {
        { "centred under the selection, gap 10", { 0, 0, 1000, 800 }, { 400, 300, 100, 50 }, { 0, 0, 1200, 900 },
            { 350, 190, 200, 100 } },
        { "near the scroll view's bottom: top 40 above it", { 0, 100, 1000, 700 }, { 400, 120, 100, 50 },
            { 0, 0, 1200, 900 }, { 350, 40, 200, 100 } },
        { "near the top of a short scroll view: top 5 below it", { 0, 0, 1000, 150 }, { 400, 200, 100, 50 },
            { 0, 0, 1200, 900 }, { 350, 45, 200, 100 } },
        { "at the left edge: 10 inside", { 50, 0, 1000, 800 }, { 40, 300, 20, 20 }, { 0, 0, 1200, 900 },
            { 60, 190, 200, 100 } },
        { "at the right edge: 26 inside", { 0, 0, 1000, 800 }, { 960, 300, 30, 30 }, { 0, 0, 1200, 900 },
            { 774, 190, 200, 100 } },
        { "below the screen: beside the selection on the left", { 0, -200, 1000, 1000 }, { 400, 50, 100, 50 },
            { 0, 0, 1200, 900 }, { 190, 8, 200, 100 } },
        { "no room on the left: on the right", { 0, -200, 1000, 1000 }, { 100, 50, 100, 50 }, { 0, 0, 1200, 900 },
            { 210, 8, 200, 100 } },
        { "no room on either side: centred at the constrained x", { 0, -200, 1000, 1000 }, { 100, 50, 900, 50 },
            { 0, 0, 1200, 900 }, { 450, 8, 200, 100 } },
        { "across the screen's left edge: 8 inside", { -300, 0, 1000, 800 }, { -250, 300, 50, 50 },
            { 0, 0, 1200, 900 }, { 8, 190, 200, 100 } },
        { "across the screen's right edge: 8 inside", { 0, 0, 1400, 800 }, { 1200, 300, 50, 50 },
            { 0, 0, 1200, 900 }, { 992, 190, 200, 100 } },
    };
    for (const Case& c : cases) {
        // A new controller and canvas for each row, so no row inherits a placement or tool from
        // the one before.
        HUDWindowController inspector(HUDWindowController::OnDemandMode);
        FakeCanvas canvas;
        canvas.selection = { rectangle() };
        canvas.scrollView = c.scrollView;
        canvas.selectionFrame = c.selection;
        canvas.screen = c.screen;
        // Hands the canvas to the controller; until then constrainedWindowRect() returns its
        // argument unchanged.
        inspector.updateFromGraphicView(&canvas);
        EXPECT_EQ(inspector.constrainedWindowRect(QRectF(0, 0, 200, 100)), c.expected) << c.name;
    }
}

// While croppingImage() returns a picture, placement uses that picture's bounds instead of the
// selection's. The bounds include shadow and handles in both cases, so the expected values are
// computed from shadowDrawingBoundsWithHandles() and not from the plain rectangles.
TEST_F(HUDWindowControllerTest, DuringACropTheWindowGoesUnderThePictureBeingCropped)
{
    HUDWindowController inspector(HUDWindowController::OnDemandMode);
    FakeCanvas canvas; // canvas rectangles are screen rectangles
    canvas.selection = { rectangle(QRectF(100, 500, 40, 30)) };
    inspector.updateFromGraphicView(&canvas);
    const QRectF underMask = inspector.constrainedWindowRect(QRectF(0, 0, 200, 100));
    EXPECT_DOUBLE_EQ(
        underMask.center().x(), canvas.selection.first()->shadowDrawingBoundsWithHandles(true).center().x());

    // No further updateFromGraphicView() follows: the controller asks the canvas for the cropped
    // picture at each placement, so the next call already uses it.
    canvas.croppedPicture = std::make_shared<RBImage>();
    canvas.croppedPicture->setBounds(QRectF(400, 300, 300, 200));
    const QRectF picture = canvas.croppedPicture->shadowDrawingBoundsWithHandles(true);
    const QRectF placed = inspector.constrainedWindowRect(QRectF(0, 0, 200, 100));
    EXPECT_DOUBLE_EQ(placed.center().x(), picture.center().x());
    EXPECT_DOUBLE_EQ(placed.y() + placed.height(), picture.y() - 10) << "the gap below the picture";
}

// Two fallbacks. Without a canvas the rectangle comes back as it was given. With a canvas but no
// selection there is nothing to centre on, so only the limits act: x = -50 is brought to 10 inside
// the scroll view and y = -300 to 8 above the screen's bottom.
TEST_F(HUDWindowControllerTest, PlacementWithoutCanvasOrSelection)
{
    HUDWindowController inspector(HUDWindowController::OnDemandMode);
    EXPECT_EQ(inspector.constrainedWindowRect(QRectF(5, 6, 7, 8)), QRectF(5, 6, 7, 8));
    // Nothing selected and below the screen: the constrained x, 8 above the bottom.
    FakeCanvas canvas;
    inspector.updateFromGraphicView(&canvas);
    EXPECT_EQ(inspector.constrainedWindowRect(QRectF(-50, -300, 200, 100)), QRectF(10, 8, 200, 100));
}

// The canvas is not owned by the controller and may be destroyed first. Afterwards the controller
// must report no canvas and no undo manager, and leave rectangles alone as if none had ever been
// set.
TEST_F(HUDWindowControllerTest, CanvasThatGoesAwayLeavesNone)
{
    HUDWindowController inspector(HUDWindowController::OnDemandMode);
    auto canvas = std::make_unique<FakeCanvas>();
    canvas->selection = { rectangle() };
    inspector.updateFromGraphicView(canvas.get());
    ASSERT_EQ(inspector.selectedGraphicView(), canvas.get());
    canvas.reset();
    EXPECT_EQ(inspector.selectedGraphicView(), nullptr);
    EXPECT_EQ(inspector.windowWillReturnUndoManager(), nullptr);
    EXPECT_EQ(inspector.constrainedWindowRect(QRectF(1, 2, 3, 4)), QRectF(1, 2, 3, 4));
    // Nothing to compare: the call only has to return without touching the destroyed canvas.
    inspector.insertNewline();
}

// Collapsing swaps the panel for a badge in the same window. The badge stays centred under the
// same top edge: 230 - 40 leaves 95 on each side, and y rises by 136 - 19 = 117.
TEST_F(HUDWindowControllerTest, CollapseAndDoubleClickToggleBadgeAndPreferredPanel)
{
    HUDWindowController inspector(HUDWindowController::OnDemandMode);
    FakeCanvas canvas;
    canvas.selection = { rectangle() };
    canvas.selectionFrame = QRectF(400, 500, 100, 50);
    inspector.updateFromGraphicView(&canvas);
    // Makes 2 the preferred tag for this type; the second request below reads it to know which
    // panel to open.
    inspector.toolsPopupAction(inspector.toolsPopup()->itemWithTag(2));
    HUDWindow* window = inspector.hudWindow();
    const QRectF expanded = window->frame();
    EXPECT_EQ(expanded.size(), QSizeF(230, 136));

    // The same notification that a double click on the frame posts. The content view is passed as
    // the sender, which ties the request to this window.
    platform::NotificationCenter::defaultCenter().postNotification(RBCollapseInspectorNotification, window->contentView());
    EXPECT_EQ(inspector.selectedToolsTag(), HUDWindowController::CollapsedToolTag);
    const QRectF badge = window->frame();
    EXPECT_EQ(badge.size(), QSizeF(40, 19));
    EXPECT_EQ(badge.x(), expanded.x() + (expanded.width() - 40) / 2) << "keeps the centre";
    EXPECT_EQ(badge.y() + badge.height(), expanded.y() + expanded.height()) << "keeps the top edge";
    EXPECT_TRUE(window->contentView()->isCollapsed());
    // The content view hosts either the collapsed view or the title bar, so the parent tells which
    // of the two is in place.
    EXPECT_EQ(inspector.collapsedView()->parentWidget(), window->contentView());

    // A second double click opens the preferred panel of the type again.
    platform::NotificationCenter::defaultCenter().postNotification(RBCollapseInspectorNotification, window->contentView());
    EXPECT_EQ(inspector.selectedToolsTag(), 2);
    EXPECT_EQ(window->frame().size(), QSizeF(230, 136));
    EXPECT_FALSE(window->contentView()->isCollapsed());
    EXPECT_EQ(inspector.titleBarView()->parentWidget(), window->contentView());
}

// Selecting the tag already shown must keep the same panel object, not build an equal one, hence
// the pointer comparison.
TEST_F(HUDWindowControllerTest, SelectingTheShownTagChangesNothing)
{
    HUDWindowController inspector(HUDWindowController::StandaloneMode);
    inspector.setStandaloneToolTag(11, QPointF(100, 100));
    const QRectF frame = inspector.hudWindow()->frame();
    QWidget* panel = inspector.currentTools();
    inspector.selectToolsWithTag(11);
    EXPECT_EQ(inspector.hudWindow()->frame(), frame);
    EXPECT_EQ(inspector.currentTools(), panel);
    EXPECT_EQ(frame.height(), 69 + 20);
    // A switch keeps the top edge and the centre.
    inspector.selectToolsWithTag(2);
    // The frame starts at y = 100 with height 89, so its top is 189. The Dimensions panel is 136
    // high and has to move down to y = 53 to keep that top.
    const QRectF switched = inspector.hudWindow()->frame();
    EXPECT_EQ(switched.y() + switched.height(), frame.y() + frame.height());
    EXPECT_EQ(switched.center().x(), frame.center().x());
}

// Without stored values the panel opens at its own size of 495 by 370. With 600 and 400 stored,
// the width is used as it is and the frame comes out 2 lower, at 398.
TEST_F(HUDWindowControllerTest, FontPreviewTakesTheKeptSize)
{
    HUDWindowController inspector(HUDWindowController::StandaloneMode);
    inspector.setStandaloneToolTag(23, QPointF(0, 0));
    EXPECT_EQ(inspector.hudWindow()->frame().size(), QSizeF(495, 370));
    // Switching away first is needed: the stored size is picked up when the panel is selected, and
    // selecting the tag already shown does nothing.
    inspector.selectToolsWithTag(2);
    defaults().setDouble(600, QStringLiteral("RBFontPreviewWindowWidth"));
    defaults().setDouble(400, QStringLiteral("RBFontPreviewWindowHeight"));
    inspector.selectToolsWithTag(23);
    EXPECT_EQ(inspector.hudWindow()->frame().size(), QSizeF(600, 398));
    defaults().removeObjectForKey(QStringLiteral("RBFontPreviewWindowWidth"));
    defaults().removeObjectForKey(QStringLiteral("RBFontPreviewWindowHeight"));
}

// Each key restarts the wait, so three keys 0.2 seconds apart lead to one call after the last of
// them. The delay has to be longer than 0.2 seconds for this to hold.
TEST_F(HUDWindowControllerTest, TypingTimerAppliesOnceAfterTheLastKey)
{
    HUDWindowController inspector(HUDWindowController::StandaloneMode);
    // Declared after the inspector and therefore destroyed before it. The other way round, the
    // window would delete its child, an object on the stack.
    QLineEdit field(inspector.hudWindow());
    int applied = 0;
    bool byTimer = false;
    QString refreshed;
    inspector.registerTextField(&field, [&] {
        ++applied;
        // Read inside the callback because the flag is true only while the timer's call is
        // running; the check after the loop expects it to be false again.
        byTimer = inspector.textChangeInvokedByTimer();
        // A panel's action refreshes its fields only when the timer did not run it.
        if (!inspector.textChangeInvokedByTimer())
            field.setText(refreshed);
    });
    for (const char* key : { "1", "2", "5" }) {
        QTest::keyClicks(&field, QString::fromLatin1(key));
        platform::runUntil(0.2);
    }
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(inspector.typingTimerPending());
    platform::runUntil([&] { return applied > 0; }, 2.0);
    // Waits on after the first call, so that a timer firing repeatedly would raise the count to 2.
    platform::runUntil(0.6);
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(byTimer);
    EXPECT_FALSE(inspector.textChangeInvokedByTimer());
    EXPECT_EQ(field.text(), QStringLiteral("125")) << "the refresh leaves the field alone";
}

// The inspector is destroyed between the key press and the moment its timer would fire. The field
// has no parent here, so it outlives the window and the registration is ended from the inspector's
// side alone.
TEST_F(HUDWindowControllerTest, PendingTypingTimerDiesWithItsInspector)
{
    auto inspector = std::make_unique<HUDWindowController>(HUDWindowController::StandaloneMode);
    QLineEdit field;
    int applied = 0;
    inspector->registerTextField(&field, [&] { ++applied; });
    QTest::keyClicks(&field, QStringLiteral("7"));
    inspector.reset();
    platform::runUntil(0.7);
    EXPECT_EQ(applied, 0);
}

// Zeros are removed only after a decimal point, and the point goes too when nothing follows it:
// "10.000000" becomes "10", not "1". "100" and "000" have no point and come back unchanged.
TEST_F(HUDWindowControllerTest, TrailingZerosAreStripped)
{
    const std::pair<const char*, const char*> cases[]
        = { { "1.500000", "1.5" }, { "2.000000", "2" }, { "0.000000", "0" }, { "1.250000", "1.25" },
              { "10.000000", "10" }, { "100", "100" }, { "000", "000" } };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(HUDWindowController::stripTrailingZerosFromString(QString::fromLatin1(text)),
            QString::fromLatin1(expected))
            << text;
}

// The tag alone decides: the first item has none set and stays valid, while the title plays no
// part.
TEST_F(HUDWindowControllerTest, MenuItemsTagged9999AreDisabled)
{
    QAction plain(QStringLiteral("A"));
    QAction disabled(QStringLiteral("B"));
    platform::setMenuItemTag(&disabled, 9999);
    EXPECT_TRUE(HUDWindowController::validateMenuItem(&plain));
    EXPECT_FALSE(HUDWindowController::validateMenuItem(&disabled));
}

// Return is first pressed without crop tools, where it must do nothing, and then with them.
// canvas.cropping is false both times, so the difference comes from the tools the inspector has
// selected.
TEST_F(HUDWindowControllerTest, ReturnCommitsACropInProgressAndUndoUndoesTheDesign)
{
    HUDWindowController inspector(HUDWindowController::StandaloneMode);
    FakeCanvas canvas;
    canvas.selection = { rectangle() };
    inspector.updateFromGraphicView(&canvas);
    HUDWindow* window = inspector.hudWindow();
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(canvas.cropsFinished, 0);
    inspector.forceSelectCropTools(true);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(canvas.cropsFinished, 1);

    bool undone = false;
    canvas.undo.registerUndo(&canvas, [&] { undone = true; });
    // Closes the open group before the key press, so the registered action stands as a finished
    // step when Ctrl+Z asks for it.
    canvas.undo.closeAutomaticGroup();
    EXPECT_EQ(inspector.windowWillReturnUndoManager(), &canvas.undo);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(undone);
}

// The key goes to the inspector's window and must arrive at whatever canvasWidget() returns.
// KeyCanvas records it in a list, so a key delivered twice would fail the comparison too.
TEST_F(HUDWindowControllerTest, UnusedKeysReachTheCanvas)
{
    struct KeyCanvas : QWidget {
        void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
        QList<int> keys;
    };
    class Canvas : public FakeCanvas {
    public:
        QWidget* canvasWidget() override { return &receiver; }
        KeyCanvas receiver;
    } canvas;
    // Declared after the canvas, so the inspector is gone before the canvas it refers to.
    HUDWindowController inspector(HUDWindowController::StandaloneMode);
    inspector.updateFromGraphicView(&canvas);
    QTest::keyClick(inspector.hudWindow(), Qt::Key_Delete);
    EXPECT_EQ(canvas.receiver.keys, QList<int>({ Qt::Key_Delete }));
}

// Renders the view into a transparent image and reads alpha values. Image rows count downward,
// unlike window frames, so the bottom of the 136-row view is at row 135.
TEST_F(HUDWindowControllerTest, FrameBodyIsDrawnAtItsOpacity)
{
    HUDWindowController inspector(HUDWindowController::StandaloneMode);
    inspector.setStandaloneToolTag(2, QPointF(0, 0));
    HUDContentView* view = inspector.hudWindow()->contentView();
    view->resize(230, 136);
    QImage grabbed(view->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents; without this fill the alpha of untouched pixels would
    // mean nothing.
    grabbed.fill(Qt::transparent);
    view->render(&grabbed, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // A point of the body between the panel's (empty) controls, and of the opaque top row.
    const QColor body = grabbed.pixelColor(100, 80);
    // Alpha is stored in 8 bits, in steps of about 0.004, so the tolerance of 0.01 allows for
    // rounding but not for a visibly different opacity.
    EXPECT_NEAR(body.alphaF(), HUDContentView::lowerOpacity, 0.01);
    EXPECT_NEAR(grabbed.pixelColor(3, 10).alphaF(), 1.0, 0.01);
    // Collapsed, only the badge at the bottom left, whatever the size.
    view->setCollapsed(true);
    grabbed.fill(Qt::transparent);
    view->render(&grabbed, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    EXPECT_EQ(grabbed.pixelColor(100, 80).alpha(), 0);
    // The badge is 19 high and lies in rows 117 to 135. Row 9 would fall inside it if it were
    // drawn at the top, so this point checks which end it is on.
    EXPECT_EQ(grabbed.pixelColor(20, 9).alpha(), 0);
    EXPECT_GT(grabbed.pixelColor(20, 136 - 10).alpha(), 200);
}

// Under an X server without a compositing manager a translucent panel shows black
// wherever it is clear: there its window is cut to the frame, and the frame is
// painted opaque on the window colour.
TEST_F(HUDWindowControllerTest, WithoutCompositingThePanelIsOpaqueOnTheWindowColour)
{
    // Returns the compositing answer to the real one however the test ends; the override is global
    // and would otherwise reach later tests.
    const auto restore = qScopeGuard([] { platform::ScreenCompositing::setAnswerForTesting(std::nullopt); });
    for (const bool blends : { true, false }) {
        platform::ScreenCompositing::setAnswerForTesting(blends);
        // Built after the answer is set, once for each answer, so that nothing decided while the
        // window was set up comes from the previous pass.
        HUDWindowController inspector(HUDWindowController::StandaloneMode);
        inspector.setStandaloneToolTag(2, QPointF(0, 0));
        HUDContentView* view = inspector.hudWindow()->contentView();
        view->resize(230, 136);
        for (const bool collapsed : { false, true }) {
            view->setCollapsed(collapsed);
            QImage grabbed(view->size(), QImage::Format_ARGB32_Premultiplied);
            grabbed.fill(Qt::transparent);
            view->render(&grabbed, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            // The window is cut to the frame: the collapsed badge alone at the bottom left.
            const QRegion shape = inspector.hudWindow()->mask();
            if (blends)
                EXPECT_TRUE(shape.isEmpty());
            else if (collapsed)
                EXPECT_TRUE(shape.contains(QPoint(20, 136 - 10)) && !shape.contains(QPoint(100, 80)));
            else
                EXPECT_TRUE(shape.contains(QPoint(100, 80)));
            // The two corners (0, 0) and (229, 135) lie at opposite ends of the view. Without
            // blending they must be opaque even where the mask cuts them away, as must (100, 80)
            // while collapsed; with blending all three must let something through.
            for (const QPoint at : { QPoint(100, 80), QPoint(0, 0), QPoint(229, 135) }) {
                const QColor pixel = grabbed.pixelColor(at);
                if (blends) {
                    EXPECT_LT(pixel.alpha(), 255)
                        << "collapsed " << collapsed << " at " << at.x() << "," << at.y();
                } else {
                    EXPECT_EQ(pixel.alpha(), 255)
                        << "collapsed " << collapsed << " at " << at.x() << "," << at.y();
                }
            }
        }
    }
}

// A single click must not post. A double click also delivers ordinary press and release events, so
// the count of exactly one shows that these add no request of their own.
TEST_F(HUDWindowControllerTest, DoubleClickOnTheFramePostsOneCollapseRequest)
{
    HUDContentView view;
    view.resize(100, 100);
    int posts = 0;
    platform::ScopedObserver observer;
    observer.observe(RBCollapseInspectorNotification, &view, [&](const platform::Notification&) { ++posts; });
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(posts, 0);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(posts, 1);
}

// A canvas in its scroll view with real rectangles.
struct CanvasScene {
    // Gives the canvas its document. The pointer is not owned; the document member of the scene
    // outlives it.
    struct Controller : RBGraphicView::WindowController {
        explicit Controller(RBDocument* document)
            : _document(document)
        {
        }
        RBDocument* document() const override { return _document; }

    private:
        RBDocument* _document;
    };

    CanvasScene()
    {
        document.setSelectedLayerIndex(0);
        auto* view = new RBGraphicView;
        canvas = view;
        view->setWindowController(&controller);
        view->resize(600, 600);
        view->setNumSubpages(1, 1);
        view->setVisiblePageRect(QRectF(0, 0, 600, 600));
        scrollView.setWidget(view);
        // The offset from the origin keeps canvas and screen coordinates apart, so a missing
        // conversion shows up in the placement checks.
        scrollView.setGeometry(100, 50, 640, 480);
        scrollView.show();
    }
    RBGraphicRef add(const QRectF& bounds)
    {
        RBGraphicRef box = rectangle(bounds);
        document.insertGraphic(box, 0, 0, 0);
        return box;
    }

    RBDocument document;
    Controller controller { &document };
    platform::RulerScrollView scrollView;
    RBGraphicView* canvas = nullptr;
};

// Takes a contextual inspector through its whole course: shown on selection, collapsed to the
// badge by itself, expanded from the menu and hidden when the selection becomes empty.
TEST_F(HUDWindowControllerTest, ContextualInspectorOpensUnderTwoRectanglesAndHidesWhenEmpty)
{
    CanvasScene scene;
    RBGraphicRef a = scene.add(QRectF(100, 60, 80, 40));
    RBGraphicRef b = scene.add(QRectF(220, 80, 60, 40));
    scene.canvas->selectGraphic(a);
    // Adds to the selection and does not replace it; the later " (group)" title and the united
    // bounds depend on both rectangles being selected.
    scene.canvas->selectGraphic(b);

    HUDWindowController inspector(HUDWindowController::ContextualMode);
    QMenu toolsMenu;
    // The menu only reports the item chosen; this handler passes it on, and without it trigger()
    // below would change nothing.
    inspector.setToolsMenu(&toolsMenu, [&](QAction* item) { inspector.toolsPopupAction(item); });
    inspector.updateFromGraphicView(scene.canvas);
    HUDWindow* window = inspector.hudWindow();
    EXPECT_TRUE(window->isVisible());
    // The badge half a second after loading.
    platform::runUntil([&] { return inspector.selectedToolsTag() == HUDWindowController::CollapsedToolTag; }, 3.0);
    ASSERT_EQ(inspector.selectedToolsTag(), HUDWindowController::CollapsedToolTag);
    EXPECT_EQ(window->frame().size(), QSizeF(40, 19));

    // Ctrl+1 from the tools menu: Dimensions, 136 points high, its top the gap below the selection.
    QAction* dimensions = toolsMenu.actions().value(0);
    ASSERT_NE(dimensions, nullptr);
    EXPECT_EQ(dimensions->text(), QStringLiteral("Dimensions (group)"));
    EXPECT_EQ(dimensions->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
    dimensions->trigger();
    EXPECT_EQ(inspector.selectedToolsTag(), 2);
    const QRectF frame = window->frame();
    EXPECT_EQ(frame.height(), 136);
    QRectF bounds = a->shadowDrawingBoundsWithHandles(true).united(b->shadowDrawingBoundsWithHandles(true));
    const QRectF selection = scene.canvas->screenFrameOfCanvasRect(bounds);
    EXPECT_DOUBLE_EQ(frame.y() + frame.height(), selection.y() - 10);
    EXPECT_DOUBLE_EQ(frame.center().x(), selection.center().x());
    // frame() gives the target at once, while the widget's geometry moves there during the
    // animation, so the two can be compared only once it has ended. The comparison is rounded
    // because widget geometry is in whole pixels.
    platform::runUntil([&] { return !window->isAnimating(); }, 2.0);
    EXPECT_EQ(QRectF(window->geometry()), platform::globalRectFromScreenFrame(frame).toRect());

    // Nothing selected: hidden, and the tools menu holds one disabled "No Selection".
    scene.canvas->clearSelection();
    inspector.updateFromGraphicView(scene.canvas);
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(toolsMenu.actions().size(), 1);
    EXPECT_EQ(toolsMenu.actions().first()->text(), QStringLiteral("No Selection"));
    EXPECT_FALSE(toolsMenu.actions().first()->isEnabled());
}

// After an empty selection the next one shows its own kind's tool, not the panel
// the previous selection left open.
TEST_F(HUDWindowControllerTest, AfterAnEmptySelectionTheContextualInspectorShowsTheNewKindsTool)
{
    CanvasScene scene;
    RBGraphicRef shape = scene.add(QRectF(100, 60, 80, 40));
    // Inserted directly because the scene's add() makes only rectangles.
    auto text = std::make_shared<RBTextArea>();
    text->setBounds(QRectF(220, 80, 60, 40));
    text->setContents(platform::AttributedString(QStringLiteral("Text")));
    scene.document.insertGraphic(text, 0, 0, 0);

    HUDWindowController inspector(HUDWindowController::ContextualMode);
    scene.canvas->selectGraphic(shape);
    inspector.updateFromGraphicView(scene.canvas);
    inspector.toolsPopupAction(inspector.toolsPopup()->itemWithTag(HUDWindowController::DimensionsToolTag));
    ASSERT_EQ(inspector.selectedToolsTag(), HUDWindowController::DimensionsToolTag);

    scene.canvas->clearSelection();
    inspector.updateFromGraphicView(scene.canvas);
    scene.canvas->selectGraphic(text);
    inspector.updateFromGraphicView(scene.canvas);
    EXPECT_EQ(inspector.selectedToolsTag(), HUDWindowController::FontToolTag);

    // Without the empty selection between, a panel that fits stays.
    inspector.toolsPopupAction(inspector.toolsPopup()->itemWithTag(HUDWindowController::DimensionsToolTag));
    // There is no clearSelection() before this, so the text box stays selected and the rectangle
    // joins it. Dimensions is offered for the mixed selection and therefore stays open.
    scene.canvas->selectGraphic(shape);
    inspector.updateFromGraphicView(scene.canvas);
    EXPECT_EQ(inspector.selectedToolsTag(), HUDWindowController::DimensionsToolTag);
}

// In this mode an update never brings the window up; only choosing a tool does. The tool list is
// filled all the same while the window is hidden, which lets the first choice be made from it.
TEST_F(HUDWindowControllerTest, OnDemandInspectorHidesAtSelectionChangesAndOpensFromTheMenu)
{
    CanvasScene scene;
    scene.canvas->selectGraphic(scene.add(QRectF(100, 60, 80, 40)));
    HUDWindowController inspector(HUDWindowController::OnDemandMode);
    inspector.updateFromGraphicView(scene.canvas);
    EXPECT_FALSE(inspector.hudWindow()->isVisible());
    inspector.toolsPopupAction(inspector.toolsPopup()->itemWithTag(4));
    EXPECT_TRUE(inspector.hudWindow()->isVisible());
    EXPECT_EQ(inspector.selectedToolsTag(), 4);
    // The title button hides it; the next tool opens it expanded to that tool.
    inspector.collapseButtonAction(true);
    EXPECT_FALSE(inspector.hudWindow()->isVisible());
    inspector.toolsPopupAction(inspector.toolsPopup()->itemWithTag(2));
    EXPECT_TRUE(inspector.hudWindow()->isVisible());
    EXPECT_EQ(inspector.hudWindow()->frame().height(), 136);
}

} // namespace
