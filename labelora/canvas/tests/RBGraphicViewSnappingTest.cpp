/*
 * Checks how the canvas rounds positions to the grid, snaps a moved selection to the edges of
 * other graphics and of the page, and draws guides and grid lines. The fixture puts a real canvas
 * over a document and keeps the settings in the shared user defaults, which the canvas consults
 * again as it works. Snapping tests add graphics, pass a moved rectangle to the canvas and read
 * both the returned position and the guides it left behind. Hiding happens later from the run
 * loop, so those tests have to turn it; the drawing tests paint into a small image and read
 * pixels.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

using canvas_test::Controller;

// Overrides no path method, so its bounds are all that snapping has to work with.
class Plain : public RBGraphic {
public:
    QString graphicType() const override { return QStringLiteral("Plain"); }

protected:
    std::shared_ptr<RBGraphic> newInstance() const override { return std::make_shared<Plain>(); }
};

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

class SnappingTest : public ::testing::Test, public canvas_test::CanvasScene<> {
protected:
    SnappingTest()
        : canvas_test::CanvasScene<>(400, 300)
    {
        // The view already exists here, built by the CanvasScene base, so these values count only
        // because it reads them later. Writing them for each test also undoes a spacing or switch
        // that the test before changed.
        defaults().setBool(true, QStringLiteral("Draw Dynamic Guides"));
        defaults().setDouble(9.0, QStringLiteral("Grid Spacing"));
    }

    RBGraphicRef add(const QRectF& bounds, qint64 layer = 0)
    {
        auto graphic = std::make_shared<Plain>();
        graphic->setBounds(bounds);
        // Index 0 is the front: each graphic added lies in front of the earlier ones in its layer.
        document.insertGraphic(graphic, 0, layer, 0);
        return graphic;
    }

    // Moves a selection of the given size whose top-left is at topLeft, as a nudge does.
    QPointF nudge(const QPointF& topLeft, const QSizeF& size, double sensitivity = 4.0)
    {
        // The point is in canvas units but the size is that of the image on screen, hence the
        // factor: at zoom 2 a 20-unit selection is passed as 40.
        return view.checkDynamicGuidesAtPoint(
            topLeft, QPointF(0, 0), size * controller.zoom, sensitivity, {});
    }
};

struct GridCase {
    bool snaps;
    double spacing;
    // Rounding counts from here: with y origin 30 and spacing 9 the lines lie at 30, 39, 48, so
    // 34.5 goes to 39.
    QPointF pageOrigin;
    QPointF point;
    QPointF expected;
};

class GridRoundingTest : public SnappingTest, public ::testing::WithParamInterface<GridCase> { };

TEST_P(GridRoundingTest, RoundsFromThePageOrigin)
{
    const GridCase& c = GetParam();
    defaults().setDouble(c.spacing, QStringLiteral("Grid Spacing"));
    view.setSnapsToGrid(c.snaps);
    view.setVisiblePageRect(QRectF(c.pageOrigin, QSizeF(300, 300)));
    // Halves go up, below zero too: with spacing 9, 4.5 becomes 9 but -4.5 becomes 0, not -9.
    EXPECT_EQ(view.snapPointToGrid(c.point), c.expected);
    // Only the corner is rounded. The fractional size shows that the far edges are not pulled onto
    // the grid as well.
    const QRectF snapped = view.snapRectToGrid(QRectF(c.point, QSizeF(13.3, 7.7)));
    EXPECT_EQ(snapped.topLeft(), c.expected);
    EXPECT_EQ(snapped.size(), QSizeF(13.3, 7.7));
}

INSTANTIATE_TEST_SUITE_P(Table, GridRoundingTest,
    ::testing::Values(GridCase { true, 9, { 0, 0 }, { 4.4, 4.5 }, { 0, 9 } },
        GridCase { true, 9, { 0, 0 }, { 13.6, -4.6 }, { 18, -9 } },
        GridCase { true, 9, { 0, 0 }, { -4.5, 22.4 }, { 0, 18 } },
        // The grid starts at the page's corner, not at the canvas's.
        GridCase { true, 9, { 20, 30 }, { 24, 34.5 }, { 20, 39 } },
        GridCase { true, 10, { 20, 30 }, { 44.9, 25 }, { 40, 30 } },
        // Without snapping positions land on whole units from the page origin.
        GridCase { false, 9, { 0, 0 }, { 4.4, 4.6 }, { 4, 5 } },
        GridCase { false, 9, { 20, 30 }, { -4.4, 34.6 }, { -4, 35 } },
        // A spacing that cannot be a grid falls back to whole units.
        GridCase { true, 0, { 0, 0 }, { 4.4, 4.6 }, { 4, 5 } },
        GridCase { true, -9, { 0, 0 }, { 4.4, 4.6 }, { 4, 5 } }));

TEST_F(SnappingTest, GuidesOnOneLineWidenIntoOne)
{
    // On y = 50 the spans 10 to 30 and 40 to 50 join across the gap into 10 to 50, and 5 to 15
    // then stretches that to 5 to 50, a width of 45. The guide on y = 60 stays separate.
    view.addHorizontalDynamicGuide(QRectF(10, 50, 20, 1));
    view.addHorizontalDynamicGuide(QRectF(40, 50, 10, 1));
    view.addHorizontalDynamicGuide(QRectF(5, 50, 10, 1));
    view.addHorizontalDynamicGuide(QRectF(0, 60, 10, 1));
    view.addVerticalDynamicGuide(QRectF(70, 30, 1, 10));
    view.addVerticalDynamicGuide(QRectF(70, 5, 1, 30));
    EXPECT_EQ(view.horizontalDynamicGuides(), (QList<QRectF> { QRectF(5, 50, 45, 1), QRectF(0, 60, 10, 1) }));
    EXPECT_EQ(view.verticalDynamicGuides(), (QList<QRectF> { QRectF(70, 5, 1, 35) }));

    view.resetDynamicGuides();
    EXPECT_TRUE(view.horizontalDynamicGuides().isEmpty());
    EXPECT_TRUE(view.verticalDynamicGuides().isEmpty());
}

TEST_F(SnappingTest, GuidesHideAfterTheirLifetimeAndEachNudgeRestartsIt)
{
    add(QRectF(100, 100, 40, 40));
    // The top at 102 is 2 units from the candidate's top at 100, which leaves a guide to hide.
    nudge(QPointF(150, 102), QSizeF(20, 20));
    ASSERT_FALSE(view.horizontalDynamicGuides().isEmpty());
    view.scheduleHideDynamicGuides();
    // Scheduling twice must still leave a single pending hide: once the guides are gone, none may
    // be waiting.
    view.scheduleHideDynamicGuides();
    EXPECT_TRUE(view.hideDynamicGuidesPending());

    // This wait has to end before the hide is due. The next one stops as soon as the guides go,
    // with two seconds as its limit.
    platform::runUntil(0.05);
    EXPECT_FALSE(view.horizontalDynamicGuides().isEmpty());
    EXPECT_TRUE(platform::runUntil([this] { return view.horizontalDynamicGuides().isEmpty(); }, 2.0));
    EXPECT_FALSE(view.hideDynamicGuidesPending());
}

TEST_F(SnappingTest, ADestroyedCanvasDropsItsPendingHide)
{
    auto other = std::make_unique<RBGraphicView>();
    other->setWindowController(&controller);
    other->addHorizontalDynamicGuide(QRectF(0, 0, 10, 1));
    other->scheduleHideDynamicGuides();
    // The hide is still waiting in the run loop, so destruction has to cancel it.
    other.reset();
    platform::runUntil(0.3); // would touch the freed canvas
    EXPECT_TRUE(view.horizontalDynamicGuides().isEmpty());
}

TEST_F(SnappingTest, MovedRectangleSnapsWithinReachOnly)
{
    add(QRectF(100, 100, 40, 40));
    // Top 3 units below the candidate's top: snaps up, guide spans both.
    EXPECT_EQ(nudge(QPointF(160, 103), QSizeF(20, 20)), QPointF(160, 100));
    // From the candidate's left edge at 100 to the moved right edge at 180, hence the width of 80.
    EXPECT_EQ(view.horizontalDynamicGuides(), (QList<QRectF> { QRectF(100, 100, 80, 1) }));
    EXPECT_TRUE(view.verticalDynamicGuides().isEmpty());

    // 4.5 units away: nothing.
    EXPECT_EQ(nudge(QPointF(160, 104.5), QSizeF(20, 20)), QPointF(160, 104.5));
    // Each check starts without guides, so the one from the previous nudge is gone.
    EXPECT_TRUE(view.horizontalDynamicGuides().isEmpty());

    // Right edges 2 units apart (and far from the page's edges): snaps left.
    EXPECT_EQ(nudge(QPointF(122, 200), QSizeF(20, 20)), QPointF(120, 200));
    // The right edge moves from 142 to 140, and the guide runs from the candidate's top at 100 to
    // the moved bottom at 220.
    EXPECT_EQ(view.verticalDynamicGuides(), (QList<QRectF> { QRectF(140, 100, 1, 120) }));
}

TEST_F(SnappingTest, LaterMatchWithinToleranceOfTheFirstStillSnaps)
{
    // Checked front-most first: the first match is 3 units away, moving the top to 97;
    // the other top is then 3.1 away (3.1 - 3 < 0.15), so it snaps again.
    add(QRectF(50, 100.1, 20, 50)); // checked second
    add(QRectF(10, 97, 20, 50)); // checked first
    EXPECT_DOUBLE_EQ(nudge(QPointF(200, 100), QSizeF(20, 20)).y(), 100.1);
    // Two guides prove the order. Checked the other way round, the top would snap by 0.1 to 100.1
    // first, and 97 would then be too far off to add a second guide.
    EXPECT_EQ(view.horizontalDynamicGuides().size(), 2);

    // 3.2 away is beyond the tolerance.
    document.setGraphics({ {} }, 0);
    // Added in the same order as before, so the top at 97 is again checked first.
    add(QRectF(50, 100.2, 20, 50));
    add(QRectF(10, 97, 20, 50));
    EXPECT_EQ(nudge(QPointF(200, 100), QSizeF(20, 20)).y(), 97);
    EXPECT_EQ(view.horizontalDynamicGuides(), (QList<QRectF> { QRectF(10, 97, 210, 1) }));
}

TEST_F(SnappingTest, HiddenLayersAndIgnoredGraphicsAreNoCandidates)
{
    document.insertLayerWithName(QStringLiteral("Top"), 1);
    auto moving = add(QRectF(160, 150, 20, 20));
    add(QRectF(100, 100, 40, 40), 1);
    document.showLayerAtIndex(1, false);
    // The moved graphic is still in the document at its old place, so the caller has to name it to
    // keep it from being a candidate for itself.
    const QList<RBGraphicRef> ignored { moving };
    EXPECT_EQ(
        view.checkDynamicGuidesAtPoint(QPointF(160, 102), {}, QSizeF(20, 20), 4, ignored), QPointF(160, 102));

    document.showLayerAtIndex(1, true);
    EXPECT_EQ(
        view.checkDynamicGuidesAtPoint(QPointF(160, 102), {}, QSizeF(20, 20), 4, ignored), QPointF(160, 100));
}

TEST_F(SnappingTest, PageEdgeIsACandidateAndZoomKeepsReachInCanvasUnits)
{
    // Set before the page rectangle, which is given in screen units and divided by the zoom.
    controller.zoom = 2.0;
    view.setVisiblePageRect(QRectF(0, 0, 600, 600)); // 300 x 300 canvas units
    // The drag image is in screen units; the selection is 20 x 20 canvas units.
    EXPECT_EQ(view.checkDynamicGuidesAtPoint(QPointF(3.5, 150), {}, QSizeF(40, 40), 4, {}), QPointF(0, 150));
    // The right edge at 283 + 20 = 303 is 3 units past the page's edge at 300. In the check
    // before, 3.5 canvas units are 7 on screen, so a reach of 4 measured on screen would have
    // missed.
    EXPECT_EQ(
        view.checkDynamicGuidesAtPoint(QPointF(283, 150), {}, QSizeF(40, 40), 4, {}), QPointF(280, 150));
}

TEST_F(SnappingTest, SwitchedOffGuidesNeitherSnapNorShowNorGoAway)
{
    add(QRectF(100, 100, 40, 40));
    // Added while the switch is still on, so that there is a guide which the later reset must
    // leave alone.
    view.addVerticalDynamicGuide(QRectF(50, 0, 1, 10));
    defaults().setBool(false, QStringLiteral("Draw Dynamic Guides"));
    EXPECT_EQ(nudge(QPointF(160, 102), QSizeF(20, 20)), QPointF(160, 102));
    view.addHorizontalDynamicGuide(QRectF(0, 0, 10, 1));
    EXPECT_TRUE(view.horizontalDynamicGuides().isEmpty());
    view.resetDynamicGuides();
    EXPECT_EQ(view.verticalDynamicGuides(), (QList<QRectF> { QRectF(50, 0, 1, 10) }));
}

TEST_F(SnappingTest, ShowsGridKeepsAtMostOnePlace)
{
    view.setShowsGrid(1);
    EXPECT_EQ(view.showsGrid(), 1);
    view.setShowsGrid(2);
    EXPECT_EQ(view.showsGrid(), 2);
    EXPECT_FALSE(view.showsGridAbove());
    // A value other than 1 or 2 turns the grid off; it is not clamped to 2.
    view.setShowsGrid(3);
    EXPECT_EQ(view.showsGrid(), 0);
}

TEST_F(SnappingTest, ViewSwitchesAreStoredInTheUserDefaults)
{
    // Read instead of assumed, because the starting value comes from the user defaults.
    const bool trim = view.trimToPage();
    view.trimToPageAction();
    EXPECT_EQ(view.trimToPage(), !trim);
    EXPECT_EQ(defaults().boolForKey(QStringLiteral("Trim To Page")), !trim);
    const bool postal = view.drawPostalGuidelines();
    view.postalGuidelinesAction();
    view.postalGuidelinesAction();
    EXPECT_EQ(view.drawPostalGuidelines(), postal);
    EXPECT_EQ(defaults().boolForKey(QStringLiteral("DrawPostalGuidelines")), postal);
}

TEST_F(SnappingTest, GuidesAreDrawnOnTheirLines)
{
    view.addHorizontalDynamicGuide(QRectF(2, 5, 10, 1));
    view.addVerticalDynamicGuide(QRectF(15, 2, 1, 10));
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view.drawDynamicGuides(painter);
    }
    // The guide colour is left open: on a guide the pixel need only differ from the white ground.
    EXPECT_NE(image.pixel(6, 5), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(15, 8), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(6, 8), qRgb(255, 255, 255));
}

TEST_F(SnappingTest, GridLinesAreMeasuredFromThePageOrigin)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Minor lines at x = 3, 13, 23, 33; a major one at 23 (every second from 3).
        RBGraphicView::drawGridLines(painter, 2, Qt::black, 10, QPointF(3, 3), 2.0, QRectF(0, 0, 40, 40));
        // Bad spacings draw nothing and never hang.
        RBGraphicView::drawGridLines(painter, 2, Qt::black, 0, QPointF(0, 0), 1.0, QRectF(0, 0, 40, 40));
        // At this spacing 40 units would hold 40 billion lines in each direction, so the call has
        // to give up before it loops.
        RBGraphicView::drawGridLines(painter, 2, Qt::black, 1e-9, QPointF(0, 0), 1.0, QRectF(0, 0, 40, 40));
    }
    EXPECT_EQ(image.pixel(23, 8), qRgb(0, 0, 0));
    EXPECT_NE(image.pixel(13, 8), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(13, 8), qRgb(0, 0, 0));
    // Halfway between the lines at 3 and 13 both ways. Had either bad spacing drawn its lines,
    // they would have coloured this pixel.
    EXPECT_EQ(image.pixel(8, 8), qRgb(255, 255, 255));
}

} // namespace
