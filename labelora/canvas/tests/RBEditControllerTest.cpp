// The design editor: its notification table with the same-document filter,
// the once-per-pass inspector refresh, the selected page with its undo, the
// saved state, page layout and zoom, the pop-ups, grid, drawers and the
// description line.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/RBLayersController.h"
#include "labelora/canvas/RBRulerView.h"
#include "labelora/canvas/tests/RBEditorTestSupport.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBPageView.h"
#include "labelora/inspector/RBZoomScrollView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"

#include "frameworks/QKAppKit/QKPopUpImageButton.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/RulerScrollView.h"
#include "platform/appkit/RulerView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using canvas_test::Box;

using editor_test::EditorScene;
using editor_test::FakeHost;
using editor_test::zoomForSlider;

// Counts what the editor asks of it.
class FakeInspector : public HUDWindowController {
public:
    // Keeps the view as well as counting the call, so a test can read graphicView() afterwards and
    // see which canvas the inspector was last given.
    void updateFromGraphicView(RBInspectedCanvas* view) override
    {
        setSelectedGraphicView(view);
        ++refreshes;
    }
    void updateSelectedTools() override { ++toolRefreshes; }
    // Reports whatever the test put in toolTag. Setting it to CropToolTag makes this panel look
    // busy with the crop tool, which the drag test uses to have one panel skipped and the other
    // refreshed.
    qint64 selectedToolsTag() const override { return toolTag; }
    void centerWindowUnderSelectedGraphics() override { ++centerings; }
    void clearTextViews() override { ++textViewClears; }
    int refreshes = 0;
    int toolRefreshes = 0;
    int centerings = 0;
    int textViewClears = 0;
    qint64 toolTag = 0;
};

// Puts one inspector in the single global pointer and one in the global list, so a test can check
// that the editor reaches both. Tests build their own EditorScene after SetUp has run, and that
// scene is gone before TearDown.
class RBEditControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RBSmartInspectorController = &smart;
        RBStandaloneInspectors = { &standalone };
    }
    // The globals point at members of this fixture, which die right after this, so they have to be
    // emptied here. The alert responder goes too, because the one set below captures a local
    // variable of its test by reference.
    void TearDown() override
    {
        RBSmartInspectorController = nullptr;
        RBStandaloneInspectors.clear();
        platform::Alert::setResponderForTesting({});
    }
    platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

    FakeInspector smart;
    FakeInspector standalone;
};

TEST_F(RBEditControllerTest, FiveSelectionChangesInOneEventRefreshEachInspectorOnce)
{
    EditorScene scene;
    scene.host.windowWidget.show();
    QList<RBGraphicRef> boxes;
    // The boxes start at x = 10, 70, 130, 190 and 250 and are 50 wide, so none overlaps its
    // neighbour.
    for (int i = 0; i < 5; ++i)
        boxes.append(scene.addBox(0, QRectF(10 + 60 * i, 10, 50, 50)));
    // Lets the updates caused by showing the window and adding the boxes run out. The counters are
    // zeroed after that, so what they hold later comes from the selection changes alone.
    QApplication::processEvents();
    smart.refreshes = standalone.refreshes = 0;

    for (const RBGraphicRef& box : boxes)
        scene.canvas(0)->selectGraphic(box);
    // The five selections only leave a mark that a refresh is due. No event has been processed
    // since, so both inspectors still stand at zero.
    EXPECT_EQ(smart.refreshes, 0) << "nothing is refreshed during the event";

    // Asks for one update pass and lets the event loop deliver it. Five marks end in one refresh,
    // because the pass looks at whether something changed and not at how often.
    platform::Application::sharedApplication().setWindowsNeedUpdate();
    QApplication::processEvents();
    EXPECT_EQ(smart.refreshes, 1);
    EXPECT_EQ(standalone.refreshes, 1);
    EXPECT_EQ(smart.graphicView(), scene.canvas(0));

    // The first pass cleared the mark, so a second pass finds nothing to do and the count stays at
    // 1 and does not become 2.
    platform::Application::sharedApplication().setWindowsNeedUpdate();
    QApplication::processEvents();
    EXPECT_EQ(smart.refreshes, 1) << "a pass without changes refreshes nothing";
}

TEST_F(RBEditControllerTest, AnotherWindowsUpdateKeepsTheRefreshWaiting)
{
    EditorScene scene;
    scene.canvas(0)->selectGraphic(scene.addBox(0));
    // Adding and selecting the box is setup. The count starts from zero here so that the two calls
    // below are measured alone.
    smart.refreshes = 0;
    QWidget other;
    // Calls the update hook directly, with no event loop, and passes a foreign window. The editor
    // must compare it with its own window and keep the mark. Clearing it here would lose the
    // refresh, since the editor's own window has not updated yet.
    scene.editor.windowDidUpdate(&other);
    EXPECT_EQ(smart.refreshes, 0);
    EXPECT_TRUE(scene.editor.needsUpdate());
    scene.editor.windowDidUpdate(&scene.host.windowWidget);
    EXPECT_EQ(smart.refreshes, 1);
    EXPECT_FALSE(scene.editor.needsUpdate());
}

TEST_F(RBEditControllerTest, AnExplicitRequestRefreshesOnlyWhileTheWindowIsMain)
{
    EditorScene scene;
    auto& center = platform::NotificationCenter::defaultCenter();
    // This notification carries the host as its object, not a canvas. It asks for a refresh at
    // once, so the only thing holding it back here is that the window is not the active one.
    center.postNotification(RBUpdateUtilityWindowsForSelection, &scene.host);
    EXPECT_EQ(smart.refreshes, 0) << "the window is not shown";

    scene.host.windowWidget.show();
    QApplication::setActiveWindow(&scene.host.windowWidget);
    // An ASSERT, because the counts below would fail for the wrong reason if the window had not
    // become active.
    ASSERT_TRUE(scene.host.windowWidget.isActiveWindow());
    // No events are processed between this post and the checks, so the refresh has to happen
    // inside the post itself and not wait for the next update pass.
    center.postNotification(RBUpdateUtilityWindowsForSelection, &scene.host);
    EXPECT_EQ(smart.refreshes, 1);
    EXPECT_EQ(standalone.refreshes, 1);
}

TEST_F(RBEditControllerTest, NotificationsOfAnotherDocumentAreIgnored)
{
    EditorScene first;
    EditorScene second;
    auto& center = platform::NotificationCenter::defaultCenter();

    // Both editors listen to the same notification center, so each one receives this post. The
    // canvas passed as the object tells them whose document changed, and only the first editor may
    // mark itself.
    center.postNotification(RBGraphicViewSelectionDidChangeNotification, first.canvas(0));
    EXPECT_TRUE(first.editor.needsUpdate());
    EXPECT_FALSE(second.editor.needsUpdate());

    // A drag refreshes the tool panels once: only the first editor's document moves.
    const RBGraphicRef box = first.addBox(0);
    // The object is the dragged graphic here, not a canvas, so the editor has to find the document
    // through the graphic. Had the second editor answered as well, each panel would count 2.
    center.postNotification(RBGraphicView::RBDraggingGraphicNotification, box.get());
    EXPECT_EQ(smart.toolRefreshes, 1);
    EXPECT_EQ(standalone.toolRefreshes, 1);
    // Only the smart inspector gets the crop tag. The standalone one keeps tag 0, so the same post
    // leaves the first at 1 and takes the second to 2, which shows that the tag is checked for
    // each panel.
    smart.toolTag = HUDWindowController::CropToolTag;
    center.postNotification(RBGraphicView::RBDraggingGraphicNotification, box.get());
    EXPECT_EQ(smart.toolRefreshes, 1) << "the crop tool is left alone";
    EXPECT_EQ(standalone.toolRefreshes, 2);

    // A drag start of the other document does not end this one's text mode.
    first.editor.setTextMode(true);
    center.postNotification(RBGraphicView::RBStopEditingTextDuringDrag, second.canvas(0));
    EXPECT_TRUE(first.editor.textMode());
    center.postNotification(RBGraphicView::RBStopEditingTextDuringDrag, first.canvas(0));
    EXPECT_FALSE(first.editor.textMode());
    // The count covers the whole test, so 1 also proves that entering text mode and the other
    // document's drag start cleared no text views.
    EXPECT_EQ(smart.textViewClears, 1);
}

TEST_F(RBEditControllerTest, EndingTextEditingKeepsTextMode)
{
    EditorScene scene;
    auto text = std::make_shared<RBTextArea>();
    scene.document.insertGraphic(text, 0, 1, 0);
    // Text mode is switched on by hand, so the check below can tell the end of editing one text
    // area from the end of the mode. A drag start ends both, as the test above shows.
    scene.editor.setTextMode(true);
    smart.refreshes = 0;
    platform::NotificationCenter::defaultCenter().postNotification(
        RBTextArea::RBEndEditingTextNotification, text.get());
    EXPECT_TRUE(scene.editor.textMode());
    EXPECT_EQ(smart.textViewClears, 1);
    // The refresh comes with the notification itself. No update pass runs in this test.
    EXPECT_EQ(smart.refreshes, 1);
}

TEST_F(RBEditControllerTest, SelectingAnotherPageIsUndoneAsSelectPage)
{
    // Three pages give three canvases, and each canvas knows its page by the same index the editor
    // uses. The page change below relies on that, since the notification carries just the canvas.
    EditorScene scene(3);
    ASSERT_EQ(scene.editor.numberOfPages(), 3);
    for (qint64 i = 0; i < 3; ++i)
        EXPECT_EQ(scene.canvas(i)->multitextPageNum(), i);
    const RBGraphicRef box = scene.addBox(0);
    scene.canvas(0)->selectGraphic(box);
    // The open group holds the insertion of the box. It is closed before the stack is emptied, so
    // that the page change below starts a group of its own and undo does not take the box away
    // with it.
    scene.document.undoManager()->closeAutomaticGroup();
    scene.document.undoManager()->removeAllActions();

    // Stands in for a click on the third page. The editor takes the page number from the canvas in
    // the notification, selects it and clears the selection on page 0.
    platform::NotificationCenter::defaultCenter().postNotification(
        RBGraphicView::RBMouseDownInGraphicViewNotification, scene.canvas(2));
    EXPECT_EQ(scene.editor.selectedPageNum(), 2);
    EXPECT_TRUE(scene.canvas(0)->selectedGraphics(true).isEmpty()) << "the old page deselects";
    // No event loop runs here to end the group, so the test closes it before asking for the name
    // and undoing.
    scene.document.undoManager()->closeAutomaticGroup();
    EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("Select Page"));

    scene.document.undoManager()->undo();
    EXPECT_EQ(scene.editor.selectedPageNum(), 0);
    // Redo works only if undoing the page change registered the way back, so going 2, 0, 2 checks
    // both directions.
    scene.document.undoManager()->redo();
    EXPECT_EQ(scene.editor.selectedPageNum(), 2);
}

TEST_F(RBEditControllerTest, AMouseDownInAnotherDocumentsCanvasChangesNothing)
{
    EditorScene first(2);
    EditorScene second(2);
    // Both documents have a page 1, so the number would be valid in the first editor too. What
    // keeps that editor on page 0 is the comparison of documents.
    platform::NotificationCenter::defaultCenter().postNotification(
        RBGraphicView::RBMouseDownInGraphicViewNotification, second.canvas(1));
    EXPECT_EQ(first.editor.selectedPageNum(), 0);
    EXPECT_EQ(second.editor.selectedPageNum(), 1);
}

TEST_F(RBEditControllerTest, SavedStateComesBackAfterPreview)
{
    EditorScene scene(2);
    const RBGraphicRef box = scene.addBox(1);
    scene.editor.selectGraphicView(scene.canvas(1));
    scene.canvas(1)->selectGraphic(box);

    // The state holds the slider value passed in, the selected page and the selection on it. It
    // has to be saved before hidePage, which clears the selection.
    scene.editor.saveState(7.3);
    scene.editor.hidePage(false);
    EXPECT_TRUE(scene.canvas(1)->selectedGraphics(true).isEmpty());
    // Hiding takes the main view out of the window without destroying it, so the same view can be
    // put back below.
    EXPECT_EQ(scene.editor.mainView()->parentWidget(), nullptr);
    // Moves the slider away from 7.3, so the check after restoreState can't pass merely because
    // nothing had changed.
    scene.host.setZoomSliderValue(6);

    // The view goes back into the window first and the state is restored second, the reverse of
    // saving and hiding.
    scene.editor.showPageInView(&scene.host.windowWidget, QRectF(0, 0, 800, 600));
    scene.editor.restoreState();
    EXPECT_DOUBLE_EQ(scene.host.slider, 7.3);
    EXPECT_EQ(scene.editor.selectedGraphicView(), scene.canvas(1));
    EXPECT_EQ(scene.canvas(1)->selectedGraphics(true), QList<RBGraphicRef> { box });

    // Restored once: a second restore keeps the selection as it is.
    scene.canvas(1)->clearSelection();
    // The first restore used the saved state up. If it were still there, this call would bring the
    // box back into the selection the test has just cleared.
    scene.editor.restoreState();
    EXPECT_TRUE(scene.canvas(1)->selectedGraphics(true).isEmpty());
}

TEST_F(RBEditControllerTest, PageViewFillsAWideRoomAndScrollsInANarrowOne)
{
    EditorScene scene;
    // The scroll bar's width depends on the widget style, so it is asked for and not assumed. With
    // a bar of 16, for example, the room is 800 - 16 - 2 = 782.
    const double scroller = scene.editor.scrollView()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const double roomWidth = 800 - scroller - 2;

    scene.host.setZoomSliderValue(5.09); // about 67 %: the page is narrower than the room
    const QRectF page = scene.editor.topPageRect();
    // A 612 point page at about 67 % is roughly 410 wide, less than the room, so the page view
    // takes the width of the room and the page sits in its middle.
    EXPECT_EQ(scene.editor.pageView()->width(), int(roomWidth));
    EXPECT_NEAR(page.center().x(), roomWidth / 2, 1.0) << "the page is centred";

    scene.host.setZoomSliderValue(7.3); // about 200 %
    // At about 200 % the page is some 1224 wide and no longer fits. The page view then follows the
    // page and adds 14, which is 7 on either side, so the scroll view has something to scroll.
    const int w = int(612 * scene.host.zoom);
    EXPECT_EQ(scene.editor.pageView()->width(), w + 14);
}

TEST_F(RBEditControllerTest, AtTwiceTheSizeOnePageIs1612PointsHigh)
{
    EditorScene scene;
    // The host keeps a zoom of its own. Since the factor is handed straight to the editor here and
    // not through the slider, both are set to the same value by hand.
    scene.host.zoom = 2.0;
    scene.editor.setZoomFactor(2.0);
    // The page is 792 * 2 = 1584 high with 14 above and 14 below, which makes 1612. With a single
    // page the canvas covers the whole page view, margins included.
    EXPECT_EQ(scene.editor.pageView()->height(), 1612);
    EXPECT_EQ(scene.canvas(0)->geometry(), QRect(QPoint(0, 0), scene.editor.pageView()->size()));
    EXPECT_EQ(scene.editor.topPageRect(), QRectF(7, 14, 1224, 1584));
    // The same page in the canvas's own coordinates, before zooming: the top margin of 14 becomes
    // 14 / 2 = 7, and the left one of 7 becomes 3.5, which is given as 4.
    EXPECT_EQ(scene.canvas(0)->visiblePageRect(), QRectF(4, 7, 612, 792));
}

TEST_F(RBEditControllerTest, EveryPageHasACanvasOnePageAndAGapBelowTheOneBefore)
{
    EditorScene scene(3);
    const QRectF first = scene.editor.topPageRect();
    for (qint64 i = 0; i < 3; ++i) {
        const QRect frame = scene.canvas(i)->geometry();
        // At actual size each page starts 792 + 7 = 799 below the one before, so the three
        // canvases lie 0, 799 and 1598 below the top of the first page.
        EXPECT_EQ(frame.y(), int(first.y() + i * (792 + 7))) << "page " << i;
        EXPECT_EQ(frame.height(), 792);
        EXPECT_EQ(frame.width(), scene.editor.pageView()->width());
        // With several pages a canvas starts at the top edge of its page, so y is 0. It still
        // spans the full width of the page view, so x keeps the offset that centres the page.
        EXPECT_EQ(scene.canvas(i)->visiblePageRect(), QRectF(first.x(), 0, 612, 792));
    }
    // The page view holds every page: their heights, two gaps and a margin above and below.
    EXPECT_EQ(scene.editor.pageView()->height(), 3 * 792 + 7 * 2 + 14);
    EXPECT_EQ(scene.editor.pageView()->numPages(), 3);
}

TEST_F(RBEditControllerTest, RulersTakeRoomAndStartAtTheFirstPage)
{
    // The ruler class is set before the scene is built and reset right after it. The scroll view
    // has to pick it up while it is being made, and the casts to RBRulerView below depend on that.
    platform::RulerScrollView::setRulerViewClass(
        [](platform::RulerScrollView* scrollView, platform::RulerView::Orientation orientation) {
            return new RBRulerView(scrollView, orientation);
        });
    EditorScene scene;
    // Reset at once and not at the end, so an ASSERT that stops this test early can't leave the
    // class set for other tests.
    platform::RulerScrollView::setRulerViewClass({});
    scene.host.zoom = 2.0;
    scene.editor.setZoomFactor(2.0);
    // At twice the size the page is wider than the room, so the page view is as wide as the page
    // and its margins need. Taking room away for the rulers then changes neither of these two
    // values.
    const int width = scene.editor.pageView()->width();
    const int height = scene.editor.pageView()->height();
    EXPECT_FALSE(scene.editor.rulersAreVisible());

    scene.editor.toggleRulers(nullptr);
    ASSERT_TRUE(scene.editor.rulersAreVisible());
    const platform::RulerView* horizontal = scene.editor.scrollView()->horizontalRulerView();
    const platform::RulerView* vertical = scene.editor.scrollView()->verticalRulerView();
    const QRectF first = scene.editor.topPageRect();
    EXPECT_EQ(horizontal->originOffset(), first.x());
    // The vertical offset is given from the bottom edge of the page view: 1612 - 14 - 1 = 1597 at
    // this zoom. The horizontal one is simply the left edge of the page, 7.
    EXPECT_EQ(vertical->originOffset(), scene.editor.pageView()->height() - first.y() - 1);
    EXPECT_EQ(scene.editor.pageView()->width(), width) << "a page wider than the room keeps its width";
    EXPECT_EQ(scene.editor.pageView()->height(), height);
    EXPECT_EQ(static_cast<const RBRulerView*>(horizontal)->zoomFactor(), 2.0);
    EXPECT_EQ(static_cast<const RBRulerView*>(vertical)->zoomFactor(), 2.0);

    // The setting is written first and announced second, because the editor reads the units when
    // the notification arrives. It is posted without an object, as it concerns no particular
    // document.
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Units Type"));
    platform::NotificationCenter::defaultCenter().postNotification(RBUnitsTypeChanged);
    EXPECT_EQ(horizontal->measurementUnits(), QStringLiteral("Centimeters"));
    EXPECT_EQ(vertical->measurementUnits(), QStringLiteral("Centimeters"));
    // The defaults outlive this test, so the key is removed again for the tests that follow.
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("Units Type"));

    scene.editor.toggleRulers(nullptr);
    EXPECT_FALSE(scene.editor.rulersAreVisible());
}

TEST_F(RBEditControllerTest, PagesAreDrawnOneBelowTheOtherWithTheGroundBetween)
{
    EditorScene scene(2);
    scene.host.windowWidget.show();
    QApplication::processEvents();
    // Renders the page view together with the canvases lying on it, so the picture shows what
    // covers what and not just the sheet's own drawing.
    const QImage shot = scene.editor.pageView()->grab().toImage();
    const QRectF first = scene.editor.topPageRect();
    // The gap between the pages shows the page sheet's ground under the first page's shadow,
    // darker than the canvas that covers each page.
    const int x = int(first.center().x());
    // Three points below the first page is inside the gap of 7. The colour compared with has a
    // lightness of (131 + 165) / 2 = 148, so the gap has to be darker than that.
    const QColor gap = shot.pixelColor(x, int(first.bottom()) + 3);
    EXPECT_LT(gap.lightness(), QColor(131, 148, 165).lightness()) << "in the gap";
    EXPECT_NE(shot.pixelColor(x, int(first.center().y())), gap) << "inside the first page";
    // Skips the gap of 7 and goes 20 further, which lands on the second page's canvas.
    EXPECT_NE(shot.pixelColor(x, int(first.bottom()) + 7 + 20), gap) << "inside the second page";
}

TEST_F(RBEditControllerTest, ZoomPopupItemsGiveTheZoomSteps)
{
    EditorScene scene;
    struct Case {
        qint64 item;
        qint64 percent;
    };
    const Case cases[] = { { 0, 25 }, { 1, 33 }, { 2, 50 }, { 3, 66 }, { 4, 100 }, { 5, 150 }, { 6, 200 },
        { 7, 300 }, { 8, 400 }, { 9, 600 }, { 10, 800 }, { 11, 1200 }, { 12, 1600 }, { 13, 2100 } };
    // Each item goes through the editor to the zoom and comes back as the title the pop-up shows,
    // so item 3 must end up as " 66%" with its leading space. An error in either direction breaks
    // the match.
    for (const Case& c : cases) {
        scene.editor.zoomPopupAction(c.item);
        EXPECT_EQ(scene.editor.scrollView()->zoomPopup()->titleOfSelectedItem(),
            QStringLiteral(" %1%").arg(c.percent))
            << "item " << c.item;
    }
    // The loop ended at 2100 %, so choosing item 4 again shows that the way back to exactly 1.0
    // works from there too.
    scene.editor.zoomPopupAction(4);
    EXPECT_DOUBLE_EQ(scene.host.zoom, 1.0);
    // The steps end at item 13. An index past them gives 0.0 as its slider value.
    EXPECT_EQ(RBEditController::zoomPopupSliderValue(14), 0.0);
    scene.editor.zoomPopupAction(RBZoomScrollView::CustomZoomItem);
    EXPECT_DOUBLE_EQ(scene.host.zoom, 1.0) << "the custom item changes nothing";
}

TEST_F(RBEditControllerTest, ZoomingKeepsTheMiddleOfTheView)
{
    EditorScene scene;
    scene.host.windowWidget.show();
    auto* scroll = scene.editor.scrollView();
    // Set after the window is shown, because a scroll bar clamps values to its range and the range
    // depends on the laid out sizes.
    scroll->horizontalScrollBar()->setValue(0);
    scroll->verticalScrollBar()->setValue(100);
    // The viewport, the page view's size and the middle are all read before zooming, since the
    // zoom changes the size and the scroll positions.
    const QSize viewport = scroll->viewport()->size();
    const QSizeF oldSize = scene.editor.pageView()->size();
    const QPointF middle(scroll->horizontalScrollBar()->value() + viewport.width() / 2.0,
        scroll->verticalScrollBar()->value() + viewport.height() / 2.0);

    scene.host.setZoomSliderValue(7.3);
    const QSizeF newSize = scene.editor.pageView()->size();
    // The middle has to stay at the same fraction of the page view. If it was at 403 of 806 and
    // the view grows to 1612, it belongs at 403 / 806 * 1612 = 806.
    const QPointF expected(
        middle.x() / oldSize.width() * newSize.width(), middle.y() / oldSize.height() * newSize.height());
    const QPointF now(scroll->horizontalScrollBar()->value() + viewport.width() / 2.0,
        scroll->verticalScrollBar()->value() + viewport.height() / 2.0);
    // Scroll bars hold whole numbers, so the result may be off by up to a point.
    EXPECT_NEAR(now.x(), expected.x(), 1.0);
    EXPECT_NEAR(now.y(), expected.y(), 1.0);
    EXPECT_EQ(scene.canvas(0)->size(), scene.editor.pageView()->size());
}

TEST_F(RBEditControllerTest, ChoosingTheBottomLayerIsolatesIt)
{
    EditorScene scene;
    scene.document.insertLayerWithName(QStringLiteral("Top"), 2);
    scene.editor.updateLayerPopup();
    QKPopUpImageButton* popup = scene.editor.scrollView()->layerPopup();
    // The new layer makes three. The pop-up lists them from the top down and ends with two more
    // items, the last of which opens the layers palette.
    ASSERT_EQ(popup->numberOfItems(), 5);
    EXPECT_EQ(popup->itemTitleAtIndex(0), QStringLiteral("Top"));
    EXPECT_EQ(popup->itemTitleAtIndex(4), QStringLiteral("Edit Layers..."));

    // The list runs against the document's order: with three layers, item 2 is layer 3 - 1 - 2 =
    // 0. Choosing that one hides the other layers.
    scene.editor.layerPopupAction(2); // the bottom layer
    EXPECT_EQ(scene.document.selectedLayerIndex(), 0);
    EXPECT_TRUE(scene.document.layerAtIndexIsVisible(0));
    EXPECT_FALSE(scene.document.layerAtIndexIsVisible(1));
    EXPECT_FALSE(scene.document.layerAtIndexIsVisible(2));

    // Choosing a layer other than the bottom one ends the isolation and shows all the layers
    // again, not just the chosen one.
    scene.editor.layerPopupAction(0);
    EXPECT_EQ(scene.document.selectedLayerIndex(), 2);
    for (qint64 i = 0; i < 3; ++i)
        EXPECT_TRUE(scene.document.layerAtIndexIsVisible(i));
}

class FakePalette : public RBLayersController {
public:
    // The parameter hides the member of the same name, so the assignment needs this->.
    void setDocument(RBDocument* document) override { this->document = document; }
    void setEditController(RBEditController* editor) override { _editor = editor; }
    RBEditController* editController() const override { return _editor; }
    // Notes that it was asked to show and opens no window, so windowIsVisible answers from the
    // same flag.
    void showWindow() override { shown = true; }
    bool windowIsVisible() const override { return shown; }
    RBDocument* document = nullptr;
    bool shown = false;

private:
    RBEditController* _editor = nullptr;
};

TEST_F(RBEditControllerTest, EditLayersMakesThePaletteWhichForgetsTheEditorWhenItGoes)
{
    RBLayersController::setFactory([] { return std::make_unique<FakePalette>(); });
    {
        // The scene lives in an inner block so that its editor is destroyed before the checks that
        // follow the block.
        EditorScene scene;
        scene.editor.layerPopupAction(scene.editor.scrollView()->editLayersItemIndex());
        // The cast holds because the factory set above makes nothing but FakePalette.
        auto* palette = static_cast<FakePalette*>(RBLayersPaletteController);
        ASSERT_NE(palette, nullptr);
        EXPECT_TRUE(palette->shown);
        EXPECT_EQ(palette->editController(), &scene.editor);
        // The last item is a command and not a layer, so the pop-up goes back to item 0 and does
        // not stay on it.
        EXPECT_EQ(scene.editor.scrollView()->layerPopup()->indexOfSelectedItem(), 0);
        // Hands the inspector a canvas of this editor, so there is a pointer for the editor to
        // clear when it goes.
        smart.updateFromGraphicView(scene.canvas(0));
    }
    // The shared palette outlives the editor. Both it and the inspector must have let go by now,
    // or they would hold pointers to destroyed objects.
    EXPECT_EQ(RBLayersPaletteController->editController(), nullptr);
    EXPECT_EQ(smart.graphicView(), nullptr) << "no inspector keeps a canvas of the editor";
    RBLayersController::releaseSharedPalette();
    RBLayersController::setFactory({});
}

TEST_F(RBEditControllerTest, ACustomImageQualityGetsItsOwnItem)
{
    const qint64 saved = RBCurrentImageDPI;
    // Set before the scene is built, so the pop-up is filled while 200 is current and gets the
    // extra item for it.
    RBCurrentImageDPI = 200;
    EditorScene scene;
    RBZoomScrollView* scroll = scene.editor.scrollView();
    // The custom value takes index 4 among the seven items, and the last one opens the settings.
    EXPECT_EQ(scroll->numberOfDpiItems(), 7);
    EXPECT_EQ(scroll->dpiItemTitleAtIndex(4), QStringLiteral("Custom (200 dpi)"));
    EXPECT_EQ(scroll->indexOfSelectedDpiItem(), 4);
    EXPECT_EQ(scroll->dpiPopupImageName(), QStringLiteral("DpiPopupCustom"));

    int alerts = 0;
    // Answers each alert without showing it and ticks its suppression box, so the first change of
    // quality should also be the last one to ask.
    platform::Alert::setResponderForTesting([&](platform::Alert& alert) {
        ++alerts;
        alert.setSuppressionButtonState(true);
        return qint64(1000);
    });
    scene.editor.dpiPopupAction(0);
    EXPECT_EQ(RBCurrentImageDPI, 72);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Image Quality")), 72);
    EXPECT_EQ(scroll->dpiPopupImageName(), QStringLiteral("DpiPopupFaster"));
    EXPECT_EQ(alerts, 1);
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("DisableImageResolutionChangeAlert")));

    // The custom item stays in the list after another quality was chosen, so 200 can be picked
    // again.
    scene.editor.dpiPopupAction(4);
    EXPECT_EQ(RBCurrentImageDPI, 200) << "read back from the item's title";
    EXPECT_EQ(alerts, 1) << "the alert was silenced";

    // The last item opens the settings pane and sets no quality. The pop-up must return to the
    // item that is in force, index 4.
    scene.editor.dpiPopupAction(scroll->numberOfDpiItems() - 1);
    EXPECT_EQ(scene.host.prefPane, QStringLiteral("DisplayPrefs"));
    EXPECT_EQ(RBCurrentImageDPI, 200);
    EXPECT_EQ(scroll->indexOfSelectedDpiItem(), 4);
    // The silenced alert and the quality are global, so both are put back for other tests.
    defaults().removeObjectForKey(QStringLiteral("DisableImageResolutionChangeAlert"));
    RBCurrentImageDPI = saved;
}

TEST_F(RBEditControllerTest, GridTogglesAboveAndBelow)
{
    EditorScene scene(2);
    scene.editor.toggleGridAbove(nullptr);
    // showsGrid gives 0 for no grid, 1 for a grid above the graphics and 2 for one below. The
    // checks switch between the two canvases because the setting has to reach every page.
    EXPECT_EQ(scene.canvas(1)->showsGrid(), 1);
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Show Grid")));
    scene.editor.toggleGridBelow(nullptr);
    EXPECT_EQ(scene.canvas(0)->showsGrid(), 2) << "below replaces above at once";
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("Show Grid")));
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Show Grid Below")));
    scene.editor.hideGrid(nullptr);
    EXPECT_EQ(scene.canvas(0)->showsGrid(), 0);
    EXPECT_EQ(scene.canvas(1)->showsGrid(), 0);
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("Show Grid Below")));

    // Toggling the same kind twice turns the grid on and off again, which is another way to 0
    // besides hideGrid.
    scene.editor.toggleGridAbove(nullptr);
    scene.editor.toggleGridAbove(nullptr);
    EXPECT_EQ(scene.canvas(0)->showsGrid(), 0);

    // Two overloads share this name: without an argument it reads the setting, with a sender it
    // flips it. The last call in this test flips it back, so the stored default ends as it began.
    const bool snapped = scene.editor.snapToGrid();
    scene.editor.snapToGrid(nullptr);
    EXPECT_EQ(scene.editor.snapToGrid(), !snapped);
    EXPECT_EQ(defaults().boolForKey(QStringLiteral("Snap To Grid")), !snapped);
    scene.editor.snapToGrid(nullptr);
}

class FakeDrawer : public RBEditorDrawer {
public:
    // Gives the view a definite width, because the editor stores a drawer's width when it is taken
    // out.
    FakeDrawer() { view.resize(180, 400); }
    // The base class asks for a plain pointer from a const method, while the editor puts the
    // widget into the window and so changes its parent. Hence the cast.
    QWidget* mainView() const override { return const_cast<QWidget*>(&view); }
    void setEditController(RBEditController* editor) override { this->editor = editor; }
    void setMode(qint64 mode) override { modes.append(mode); }
    RBEditController* editor = nullptr;
    QList<qint64> modes;
    QWidget view;
};

TEST_F(RBEditControllerTest, DrawersOpenSwitchAndCloseAndRememberTheOpenOne)
{
    QList<FakeDrawer*> made;
    // The editor takes over each drawer, and the list keeps plain pointers to look at them. They
    // are used only inside the block in which the scene lives.
    RBEditController::setDrawerFactory([&](qint64) {
        auto drawer = std::make_unique<FakeDrawer>();
        made.append(drawer.get());
        return drawer;
    });
    const QString openKey = QStringLiteral("Graphics Drawer Open");
    {
        EditorScene scene;
        scene.editor.toggleDrawer(1);
        // A drawer is made when it is first needed, so opening drawer 1 makes just that one. The
        // list follows the order of making and not the drawer index: made[0] is drawer 1 and
        // made[1] becomes drawer 0.
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(scene.editor.openDrawerIndex(), 1);
        EXPECT_EQ(made[0]->view.parentWidget(), &scene.host.drawerHost);
        EXPECT_EQ(made[0]->editor, &scene.editor);
        EXPECT_EQ(scene.host.sizedDrawers, QList<qint64> { 1 });
        EXPECT_EQ(defaults().integerForKey(openKey), 1);

        // Widens the drawer as a user would. Switching to drawer 0 takes it out of the host and
        // stores its width plus one, 230 + 1 = 231.
        made[0]->view.resize(230, 400);
        scene.editor.toggleDrawer(0);
        EXPECT_EQ(made[0]->view.parentWidget(), nullptr);
        EXPECT_DOUBLE_EQ(defaults().doubleForKey(QStringLiteral("Fields Drawer Width")), 231);
        EXPECT_EQ(defaults().integerForKey(openKey), 0);

        // An index of -1 empties the area without closing it and leaves the remembered drawer at
        // 0.
        scene.editor.toggleDrawer(-1);
        EXPECT_EQ(scene.editor.openDrawerIndex(), -1);
        EXPECT_TRUE(scene.host.drawerAreaOpen) << "the area stays open but empty";
        EXPECT_EQ(defaults().integerForKey(openKey), 0) << "the next design mode reopens it";

        // Toggling the open drawer a second time does close the area and stores -1, unlike the
        // call with -1 above.
        scene.editor.toggleDrawer(3);
        scene.editor.toggleDrawer(3);
        EXPECT_FALSE(scene.host.drawerAreaOpen);
        EXPECT_EQ(defaults().integerForKey(openKey), -1);

        platform::NotificationCenter::defaultCenter().postNotification(
            RBGraphicView::RBPlaceholderDoubleClicked, scene.canvas(0),
            { { QStringLiteral("placeholderTypeStr"), QStringLiteral("Photo") } });
        // The double click on a photo placeholder goes to drawer 0, which was made second, and
        // switches it to mode 2. The drawer made earlier is used again.
        EXPECT_EQ(made[1]->modes, QList<qint64> { 2 });
    }
    // The factory belongs to the class and captures the local list by reference, so it has to go
    // before the list does.
    RBEditController::setDrawerFactory({});
    defaults().removeObjectForKey(openKey);
}

TEST_F(RBEditControllerTest, WithoutADrawerFactoryTogglingShowsNothing)
{
    EditorScene scene;
    scene.editor.toggleDrawer(0);
    EXPECT_EQ(scene.editor.drawerAtIndex(0), nullptr);
    EXPECT_TRUE(scene.host.drawerHost.children().isEmpty());
    // Has no check after it: the import passes by returning normally although there is no drawer
    // to take it.
    scene.editor.importVellumark(QStringLiteral("kit.vellumark"), 0, 1);
}

TEST_F(RBEditControllerTest, DescriptionLine)
{
    EditorScene scene;
    QString maker;
    QString stock;
    scene.document.dimensionInfo()[QStringLiteral("labelType")] = 6;
    // Both names come back through the arguments. The type alone gives the first, and without a
    // maker's sheet the second falls back to a custom size.
    scene.editor.selectedManufacturerName(maker, stock);
    EXPECT_EQ(maker, QStringLiteral("Envelope"));
    EXPECT_EQ(stock, QStringLiteral("Custom size"));

    // A layout of a maker's sheet, from a template without project description, names the sheet.
    scene.document.dimensionInfo()[QStringLiteral("labelType")] = 3;
    scene.document.dimensionInfo()[QStringLiteral("paperManufacturer")] = QStringLiteral("Avery");
    scene.document.dimensionInfo()[QStringLiteral("paperCode")] = QStringLiteral("5160");
    scene.editor.selectedManufacturerName(maker, stock);
    EXPECT_EQ(maker, QStringLiteral("Label"));
    EXPECT_EQ(stock, QStringLiteral("Avery 5160"));
    // The paper code is still set at this point. This manufacturer value alone is enough to turn
    // the sheet back into a custom size.
    scene.document.dimensionInfo()[QStringLiteral("paperManufacturer")] = QStringLiteral("QUOM");
    scene.editor.selectedManufacturerName(maker, stock);
    EXPECT_EQ(stock, QStringLiteral("Custom size"));
    scene.document.dimensionInfo()[QStringLiteral("labelType")] = 6;

    scene.document.dimensionInfo()[QStringLiteral("labelType")] = 9;
    // A type without a name empties the string and does not leave the earlier "Label" in it.
    scene.editor.selectedManufacturerName(maker, stock);
    EXPECT_EQ(maker, QString());

    // The project description wins over the layout record: the type is still 9 here, yet both
    // names are filled. Project type and maker are joined with a dash.
    scene.document.setProjectDescription(
        QVariantMap { { QStringLiteral("ProjectTypeName"), QStringLiteral("CD") },
            { QStringLiteral("ManufacturerName"), QStringLiteral("Maker") },
            { QStringLiteral("CardStockName"), QStringLiteral("Glossy") } });
    scene.editor.selectedManufacturerName(maker, stock);
    EXPECT_EQ(maker, QStringLiteral("CD - Maker"));
    EXPECT_EQ(stock, QStringLiteral("Glossy"));
}

TEST_F(RBEditControllerTest, ANewLayoutRecordZoomsToActualSizeFirst)
{
    EditorScene scene;
    // Starts well away from actual size, so the return to 1.0 below is a real change.
    scene.host.setZoomSliderValue(7.3);
    // This is a copy, so the document keeps its old width until the whole record is handed to the
    // editor.
    QVariantMap layout = scene.document.dimensionInfo();
    layout[QStringLiteral("pageWidth")] = 300.0;
    scene.editor.setDimensionInfo(layout);
    EXPECT_EQ(scene.host.actualSizeCalls, 1);
    EXPECT_DOUBLE_EQ(scene.host.zoom, 1.0);
    EXPECT_DOUBLE_EQ(scene.document.editableDocumentSize().width(), 300.0);
}

TEST_F(RBEditControllerTest, ArrangeCommandsActOnTheSelectedPage)
{
    EditorScene scene(2);
    const RBGraphicRef back = scene.addBox(1);
    const RBGraphicRef front = scene.addBox(1);
    // The commands work on the editor's selected page. Without this line that would be page 0,
    // where nothing is selected.
    scene.editor.selectGraphicView(scene.canvas(1));
    scene.canvas(1)->selectGraphic(front);
    scene.editor.sendToBack();
    // The list for a layer runs from front to back, so the graphic sent to the back is its last
    // entry and the one brought forward its first.
    EXPECT_EQ(scene.document.graphicsOnPage(1)->at(1).back(), front);
    scene.editor.bringToFront();
    EXPECT_EQ(scene.document.graphicsOnPage(1)->at(1).front(), front);
}

TEST_F(RBEditControllerTest, AnInvalidPageBeeps)
{
    EditorScene scene;
    int beeps = 0;
    // The handler captures a local counter, so the previous one is kept and put back before the
    // test returns.
    platform::BeepHandler previous = platform::setBeepHandler([&] { ++beeps; });
    // The document has one page, numbered 0, so page 3 does not exist. The editor answers with a
    // single beep.
    scene.editor.invalidateGraphic(scene.addBox(0), 3);
    EXPECT_EQ(beeps, 1);
    platform::setBeepHandler(previous);
}

} // namespace
