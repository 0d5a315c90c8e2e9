/*
 * Drives a canvas over a 200-unit page and checks selection, undo, hit testing, page geometry and
 * painting. Graphics go into the document, the canvas reaches them through the window controller,
 * and results are read from the selection, the posted notifications or the pixels of a grabbed
 * image. Some settings are read from the shared user defaults when a canvas is built, so tests of
 * these store the keys first, then make a canvas of their own and remove the keys again. Grid
 * pixels are picked by arithmetic on the line spacing, so changing a spacing or a box means
 * choosing new pixels.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using canvas_test::Box;
using canvas_test::Controller;

// Without a stroke the fill reaches the very edge, so tests can tell a knob from the graphic one
// pixel inside a corner.
std::shared_ptr<Box> makeBox(const QRectF& bounds, QColor fill)
{
    auto box = std::make_shared<Box>();
    box->setBounds(bounds);
    box->setFillColor(platform::Color::colorWithCalibratedRed(fill.redF(), fill.greenF(), fill.blueF(), 1));
    box->setFillType(RBGraphic::SolidFill);
    box->setDrawsStroke(false);
    return box;
}

class RBGraphicViewTest : public ::testing::Test, public canvas_test::CanvasScene<> {
protected:
    RBGraphicViewTest()
        : canvas_test::CanvasScene<>(200)
    {
    }

    std::shared_ptr<Box> add(const QRectF& bounds, qint64 index, qint64 layer = 0, QColor fill = Qt::red)
    {
        auto box = makeBox(bounds, fill);
        // Index 0 is the front of the layer; a higher index lies further back.
        document.insertGraphic(box, index, layer, 0);
        return box;
    }

    // Hides the scene's method of the same name and also resets the change count, so a test can
    // tell whether what follows marks the document as edited. The open group is closed first so
    // that its actions are forgotten too.
    void startFresh()
    {
        undo().closeAutomaticGroup();
        undo().removeAllActions();
        document.resetChangeCount();
    }
};

// The observers hold this log's address, so it must stay where it was built. The names are
// declared before them and therefore outlive them on destruction.
struct NotificationLog {
    QStringList names;
    platform::ScopedObserver will;
    platform::ScopedObserver did;
    explicit NotificationLog(const RBGraphicView* view)
    {
        will.observe(RBGraphicViewSelectionWillChangeNotification, view,
            [this](const platform::Notification& n) { names << n.name; });
        did.observe(RBGraphicViewSelectionDidChangeNotification, view,
            [this](const platform::Notification& n) { names << n.name; });
    }
};

TEST_F(RBGraphicViewTest, SelectingPostsWillThenDidAndUndoDeselects)
{
    auto a = add(QRectF(10, 10, 20, 20), 0);
    // Drops the step that inserted the box, so the undo below can only take back the selection.
    startFresh();
    NotificationLog log(&view);

    view.selectGraphic(a);
    view.selectGraphic(a); // already selected: nothing happens
    EXPECT_EQ(log.names,
        QStringList(
            { RBGraphicViewSelectionWillChangeNotification, RBGraphicViewSelectionDidChangeNotification }));
    EXPECT_TRUE(view.graphicIsSelected(a.get()));

    // Undo works on closed groups, so the one that collected the selection is closed first.
    undo().closeAutomaticGroup();
    ASSERT_TRUE(undo().undo());
    EXPECT_FALSE(view.graphicIsSelected(a.get()));
    ASSERT_TRUE(undo().redo());
    EXPECT_TRUE(view.graphicIsSelected(a.get()));
}

TEST_F(RBGraphicViewTest, ClearSelectionIsOneNamedStepThatRestoresTheSelection)
{
    auto a = add(QRectF(10, 10, 20, 20), 0);
    auto b = add(QRectF(40, 40, 20, 20), 0);
    view.selectGraphic(b);
    view.selectGraphic(a);
    startFresh();

    NotificationLog log(&view);
    view.clearSelection();
    // One pair of notifications covers both graphics, not one pair for each.
    EXPECT_EQ(log.names.size(), 2);
    EXPECT_TRUE(view.selectedGraphics(true).isEmpty());
    undo().closeAutomaticGroup();
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Selection Change"));
    // A selection change can be undone but does not count as an edit of the document.
    EXPECT_FALSE(document.isDocumentEdited());

    ASSERT_TRUE(undo().undo());
    EXPECT_TRUE(view.graphicIsSelected(a.get()));
    EXPECT_TRUE(view.graphicIsSelected(b.get()));

    // Nothing selected: no notification and nothing to undo.
    view.clearSelection();
    // The clear just above recorded a step of its own. It is forgotten here so that canUndo tells
    // of the empty clear alone.
    startFresh();
    log.names.clear();
    view.clearSelection();
    EXPECT_TRUE(log.names.isEmpty());
    undo().closeAutomaticGroup();
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(RBGraphicViewTest, GroupMembersSelectAndDeselectTogether)
{
    auto parent = add(QRectF(10, 10, 20, 20), 0);
    auto child = add(QRectF(40, 10, 20, 20), 1);
    auto loose = add(QRectF(70, 10, 20, 20), 2);
    parent->setIsGrouped(true);
    // The count takes in the child placed next behind the parent, at index 1, and leaves the loose
    // box at index 2 outside the group.
    parent->setGroupedChildrenCount(1);
    child->setIsGrouped(true);

    view.selectGraphic(child);
    const QList<RBGraphicRef> selected = view.selectedGraphics(true);
    ASSERT_EQ(selected.size(), 2);
    // The parent comes first although the child was the one selected: the list runs from front to
    // back.
    EXPECT_EQ(selected[0].get(), parent.get());
    EXPECT_EQ(selected[1].get(), child.get());
    EXPECT_FALSE(view.graphicIsSelected(loose.get()));

    view.deselectGraphic(parent);
    EXPECT_TRUE(view.selectedGraphics(true).isEmpty());
}

TEST_F(RBGraphicViewTest, LockedGraphicsAreLeftOutUnlessAsked)
{
    auto front = add(QRectF(10, 10, 20, 20), 0);
    auto back = add(QRectF(40, 10, 20, 20), 1);
    view.selectGraphic(back);
    view.selectGraphic(front);
    back->setLocked(true);
    EXPECT_EQ(view.selectedGraphics(true).size(), 2);
    ASSERT_EQ(view.selectedGraphics(false).size(), 1);
    EXPECT_EQ(view.orderedSelectedGraphics().front().get(), front.get());

    view.unlock();
    ASSERT_EQ(view.selectedGraphics(true).size(), 1);
    // Unlocking narrows the selection to the graphics it unlocked, so the front box, which was not
    // locked, drops out.
    EXPECT_EQ(view.selectedGraphics(true).front().get(), back.get());
    EXPECT_FALSE(back->locked());
}

TEST_F(RBGraphicViewTest, RemovedGraphicLeavesTheSelectionWhenInvalidated)
{
    auto a = add(QRectF(10, 10, 20, 20), 0);
    view.selectAll();
    ASSERT_TRUE(view.graphicIsSelected(a.get()));
    document.removeGraphic(a, 0, 0);
    // The selection is only asked after this call, so do not count on it being up to date between
    // the removal and the invalidation.
    view.invalidateGraphic(a);
    EXPECT_FALSE(view.graphicIsSelected(a.get()));
}

TEST_F(RBGraphicViewTest, HitTestingFindsTheFrontmostGraphicOfTheSelectedLayer)
{
    auto front = add(QRectF(10, 10, 40, 40), 0);
    auto back = add(QRectF(30, 30, 40, 40), 1);
    auto otherLayer = add(QRectF(100, 100, 40, 40), 0, 1);

    // The boxes overlap from 30 to 50, so both contain this point and the stacking order decides.
    // At 60 only the back one is left.
    EXPECT_EQ(view.graphicUnderPoint(QPointF(40, 40), false).get(), front.get());
    EXPECT_EQ(view.graphicUnderPoint(QPointF(60, 60), false).get(), back.get());
    // This point lies inside the box on layer 1, but layer 0 is the selected one.
    EXPECT_EQ(view.graphicUnderPoint(QPointF(120, 120), false), nullptr);
    EXPECT_EQ(view.graphicUnderPoint(QPointF(5, 5), false), nullptr);

    // A placeholder behind a plain graphic is found when asked for.
    back->setIsPlaceholder(true);
    EXPECT_EQ(view.graphicUnderPoint(QPointF(40, 40), true).get(), back.get());
    // The flag is a preference, not a filter: with no placeholder at this point the plain graphic
    // is returned.
    EXPECT_EQ(view.graphicUnderPoint(QPointF(20, 20), true).get(), front.get());

    // Locked graphics are still hit.
    front->setLocked(true);
    EXPECT_EQ(view.graphicUnderPoint(QPointF(40, 40), false).get(), front.get());
}

TEST_F(RBGraphicViewTest, GraphicsInARectSkipHiddenLayers)
{
    auto a = add(QRectF(10, 10, 20, 20), 0);
    auto b = add(QRectF(15, 15, 20, 20), 0, 1);
    QList<RBGraphicRef> found = view.graphicsIntersectingRect(QRectF(0, 0, 50, 50), false);
    EXPECT_EQ(found.size(), 2);

    document.showLayerAtIndex(1, false);
    found = view.graphicsIntersectingRect(QRectF(0, 0, 50, 50), false);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front().get(), a.get());

    // The selected layer alone is scanned whatever its visibility.
    document.setSelectedLayerIndex(1);
    // Layer 1 is still hidden here, and its box is found all the same.
    found = view.graphicsIntersectingRect(QRectF(0, 0, 50, 50), true);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front().get(), b.get());
}

TEST_F(RBGraphicViewTest, PageGeometryFollowsTheZoomAndMovesGraphics)
{
    auto a = add(QRectF(10, 10, 20, 20), 0);
    controller.zoom = 2;
    view.setVisiblePageRect(QRectF(101, 40, 400, 300));
    // The screen rectangle is divided by the zoom and its origin rounded to whole units: 101 / 2 =
    // 50.5 becomes 51, while 400 x 300 becomes 200 x 150.
    EXPECT_EQ(view.visiblePageRect(), QRectF(51, 20, 200, 150));
    // Graphics keep their place on the page: the origin went from 0, 0 to 51, 20, so 10, 10
    // becomes 61, 30.
    EXPECT_EQ(a->bounds(), QRectF(61, 30, 20, 20));
    EXPECT_EQ(a->visiblePageOrigin(), QPointF(51, 20));

    view.setNumSubpages(4, 2);
    // With two columns, index 3 is the second column of the second row. Each step is the page size
    // plus a gap of 7: 200 + 7 across and 150 + 7 down.
    EXPECT_EQ(view.pageRectForSubpageNum(3), QRectF(51 + 207, 20 + 157, 200, 150));
    view.setNumSubpages(4, 0);
    // With no columns there is nothing to divide the index by, and the subpage falls back to the
    // place of the first.
    EXPECT_EQ(view.pageRectForSubpageNum(3), view.pageRectForSubpageNum(0));
}

TEST(RBGraphicViewSettingsTest, SettingsComeFromTheUserDefaults)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, QStringLiteral("Show Grid Below"));
    defaults.setBool(true, QStringLiteral("Snap To Grid"));
    defaults.setDouble(12, QStringLiteral("Grid Spacing"));
    defaults.setBool(true, QStringLiteral("Trim To Page"));
    RBGraphicView view;
    EXPECT_EQ(view.showsGrid(), 2);
    EXPECT_TRUE(view.snapsToGrid());
    EXPECT_EQ(view.gridSpacing(), 12);
    EXPECT_TRUE(view.trimToPage());
    // The store outlives this test, and the second canvas must find no keys. The checks above use
    // EXPECT, which carries on after a failure, so the removal is still reached.
    for (const char* key : { "Show Grid Below", "Snap To Grid", "Grid Spacing", "Trim To Page" })
        defaults.removeObjectForKey(QString::fromLatin1(key));
    RBGraphicView plain;
    EXPECT_EQ(plain.showsGrid(), 0);
    EXPECT_FALSE(plain.snapsToGrid());
}

TEST_F(RBGraphicViewTest, PaintsGraphicsBackToFrontWithKnobsOnTheSelection)
{
    // Set before the first grab, as in the other test that looks for knobs.
    platform::ImageResources::sharedResources().setResourceFolder(
        QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
    auto front = add(QRectF(20, 20, 60, 60), 0, 0, Qt::red);
    auto back = add(QRectF(50, 50, 60, 60), 1, 0, Qt::blue);
    auto hidden = add(QRectF(120, 120, 40, 40), 0, 1, Qt::green);
    document.showLayerAtIndex(1, false);
    view.selectGraphic(back);
    EXPECT_TRUE(view.graphicIsSelected(back.get()));

    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(70, 70), QColor(Qt::red)); // the front graphic covers the back one
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::blue));
    EXPECT_NE(image.pixelColor(140, 140), QColor(Qt::green));
    // One grab asks for the underlay once, with the whole page. This has to be checked before the
    // second grab, which may add another entry.
    EXPECT_EQ(controller.underlayPages, QList<QRectF>({ QRectF(0, 0, 200, 200) }));

    // The knob at the lower right corner of the selected graphic.
    EXPECT_NE(image.pixelColor(110, 110), QColor(Qt::blue));
    // The box ends at 110, so this pixel belongs to its fill and differs from blue only because a
    // knob covers the corner. With knobs hidden below, the same pixel is blue again.
    EXPECT_NE(image.pixelColor(109, 109), QColor(Qt::blue));
    // No knob on the unselected one.
    EXPECT_EQ(image.pixelColor(21, 21), QColor(Qt::red));

    view.setKnobsHidden(true);
    const QImage noKnobs = view.grab().toImage();
    EXPECT_EQ(noKnobs.pixelColor(109, 109), QColor(Qt::blue));
}

TEST_F(RBGraphicViewTest, RubberbandShowsGraphicsAsTheyWillBeSelected)
{
    platform::ImageResources::sharedResources().setResourceFolder(
        QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
    auto inBand = add(QRectF(20, 20, 40, 40), 0, 0, Qt::blue);
    auto selected = add(QRectF(100, 100, 40, 40), 1, 0, Qt::blue);
    view.selectGraphic(selected);

    // Selecting: the graphic in the band shows knobs although it is not selected yet.
    view.setRubberband(QRectF(10, 10, 60, 60), QList<RBGraphicRef>({ inBand }), false);
    QImage image = view.grab().toImage();
    EXPECT_NE(image.pixelColor(59, 59), QColor(Qt::blue));
    EXPECT_FALSE(view.graphicIsSelected(inBand.get()));

    // Deselecting: a selected graphic in the band shows without knobs.
    view.setRubberband(QRectF(90, 90, 60, 60), QList<RBGraphicRef>({ selected }), true);
    image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(139, 139), QColor(Qt::blue));
    EXPECT_TRUE(view.graphicIsSelected(selected.get()));
}

// Counts how often the canvas paints it.
class CountingBox : public Box {
public:
    void drawInView(RBGraphicView* view, bool isSelected) override
    {
        ++draws;
        Box::drawInView(view, isSelected);
    }
    // Reset by the test after the first full paint, so that only later repaints are counted.
    int draws = 0;
};

TEST_F(RBGraphicViewTest, PaintsTheDirtyRectanglesNotTheSpaceBetweenThem)
{
    std::vector<std::shared_ptr<CountingBox>> boxes;
    for (const QRectF& bounds :
        { QRectF(10, 10, 20, 20), QRectF(90, 90, 20, 20), QRectF(170, 170, 20, 20) }) {
        boxes.push_back(std::make_shared<CountingBox>());
        boxes.back()->setBounds(bounds);
        document.insertGraphic(boxes.back(), 0, 0, 0);
    }
    view.show();
    // Lets the paint caused by showing the widget happen now; otherwise it would be counted below
    // and would reach every box.
    QCoreApplication::processEvents();
    for (const auto& box : boxes)
        box->draws = 0;

    view.invalidateGraphic(boxes[0]);
    view.invalidateGraphic(boxes[2]);
    // Qt gathers both invalidations into one paint event. A canvas that painted their bounding
    // rectangle, about 10 to 190, would also draw the middle box at 90 to 110.
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes[0]->draws, 1);
    EXPECT_EQ(boxes[1]->draws, 0); // between the two, outside both
    EXPECT_EQ(boxes[2]->draws, 1);
}

TEST_F(RBGraphicViewTest, PrintingDesignShowsOnlyTheCanvasColourAndNoGraphics)
{
    add(QRectF(20, 20, 60, 60), 0, 0, Qt::red);
    document.setPrinting(true);
    const QImage image = view.grab().toImage();
    // Switched back before the checks, since the image already holds what was painted while
    // printing.
    document.setPrinting(false);
    EXPECT_EQ(image.pixelColor(40, 40), RBGraphicView::canvasColor());
    EXPECT_TRUE(controller.underlayPages.isEmpty());
}

// The grid colour at half its alpha over the colour below.
QColor minorLineOver(const QColor& grid, const QColor& below)
{
    // An equal mix for each channel: a grid value of 0.2 over 1.0 gives 0.6. This counts on the
    // grid colour itself being opaque.
    auto mix = [](double a, double b) { return 0.5 * a + 0.5 * b; };
    return QColor::fromRgbF(float(mix(grid.redF(), below.redF())), float(mix(grid.greenF(), below.greenF())),
        float(mix(grid.blueF(), below.blueF())));
}

// Blending in 8-bit channels rounds, so a difference of 2 out of 255 is let through. Alpha is not
// compared.
bool nearColor(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2;
}

// Unrelated to the type of the same name in the snapping tests; the unnamed namespaces keep the
// two apart.
struct GridCase {
    std::vector<const char*> keys;
    bool gridOverGraphic;
};

// Minor lines every 10 units, a major line every 4th.
class RBGraphicViewGridDrawingTest : public RBGraphicViewTest {
protected:
    RBGraphicViewGridDrawingTest()
    {
        defaults().setDouble(10, QStringLiteral("Grid Spacing"));
        defaults().setInteger(4, QStringLiteral("Grid Guide Spacing"));
    }
    // Also removes the keys that single tests switch on, so they go away even when an ASSERT ends
    // a test early.
    ~RBGraphicViewGridDrawingTest() override
    {
        for (const char* key : { "Show Grid", "Show Grid Below", "Grid Spacing", "Grid Guide Spacing" })
            defaults().removeObjectForKey(QString::fromLatin1(key));
    }
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

    // A canvas made after the grid settings were stored, showing a 100-unit page.
    std::unique_ptr<RBGraphicView> gridView(qint64 subpages = 1)
    {
        // The fixture's own view was built before the keys were stored, so it cannot stand in for
        // this one. Both share the controller and so the document, which is how graphics added by
        // the fixture show up here. The controller must outlive the returned canvas.
        auto made = std::make_unique<RBGraphicView>();
        made->setWindowController(&controller);
        // Room for all subpages in one row with 7 units between them: two pages need 100 * 2 + 7 =
        // 207.
        made->resize(int(100 * subpages + 7 * (subpages - 1)), 100);
        made->setNumSubpages(subpages, subpages);
        made->setVisiblePageRect(QRectF(0, 0, 100, 100));
        return made;
    }
};

class RBGraphicViewGridTest : public RBGraphicViewGridDrawingTest,
                              public ::testing::WithParamInterface<GridCase> { };

TEST_P(RBGraphicViewGridTest, MinorAndMajorLinesLieUnderOrOverTheGraphics)
{
    for (const char* key : GetParam().keys)
        defaults().setBool(true, QString::fromLatin1(key));
    const auto canvas = gridView();
    EXPECT_EQ(canvas->showsGrid(), GetParam().gridOverGraphic ? 1 : 2);
    add(QRectF(15, 15, 30, 30), 0, 0, Qt::red);

    const QImage image = canvas->grab().toImage();
    const QColor grid = canvas->gridColor();
    const QColor canvasColor = RBGraphicView::canvasColor();
    // Minor lines at half the grid's alpha, major ones in the grid colour.
    EXPECT_TRUE(nearColor(image.pixelColor(70, 75), minorLineOver(grid, canvasColor)));
    // Lines fall on multiples of 10 and major ones on multiples of 40, so x = 40 and y = 80 are
    // major and x = 70 is minor. The other coordinate, 75, lies between lines, so no crossing
    // blurs the result.
    EXPECT_EQ(image.pixelColor(40, 75), grid);
    EXPECT_EQ(image.pixelColor(75, 80), grid);
    EXPECT_EQ(image.pixelColor(75, 75), canvasColor);
    // Over the graphic the lines show only when the grid is above it.
    const QColor minorOnGraphic = image.pixelColor(30, 25);
    const QColor majorOnGraphic = image.pixelColor(40, 25);
    if (GetParam().gridOverGraphic) {
        EXPECT_TRUE(nearColor(minorOnGraphic, minorLineOver(grid, Qt::red)));
        EXPECT_EQ(majorOnGraphic, grid);
    } else {
        EXPECT_EQ(minorOnGraphic, QColor(Qt::red));
        EXPECT_EQ(majorOnGraphic, QColor(Qt::red));
    }
}

INSTANTIATE_TEST_SUITE_P(Placement, RBGraphicViewGridTest,
    ::testing::Values(GridCase { { "Show Grid" }, true }, GridCase { { "Show Grid Below" }, false },
        // Above wins when both are set.
        GridCase { { "Show Grid", "Show Grid Below" }, true }));

TEST_F(RBGraphicViewGridDrawingTest, DrawnAndSnappedGridsFollowTheSpacingSetting)
{
    defaults().setBool(true, QStringLiteral("Show Grid"));
    defaults().setBool(true, QStringLiteral("Snap To Grid"));
    const auto canvas = gridView();
    // The canvas took this switch when it was built and goes on snapping without the key. The
    // fixture's destructor does not remove it, so the test does.
    defaults().removeObjectForKey(QStringLiteral("Snap To Grid"));
    defaults().setDouble(25, QStringLiteral("Grid Spacing"));
    defaults().setInteger(2, QStringLiteral("Grid Guide Spacing"));

    EXPECT_EQ(canvas->gridSpacing(), 25);
    // The new spacing applies at once: 36 / 25 = 1.44 rounds to 1, giving 25, and 64 / 25 = 2.56
    // rounds to 3, giving 75.
    EXPECT_EQ(canvas->snapPointToGrid(QPointF(36, 64)), QPointF(25, 75));
    const QImage image = canvas->grab().toImage();
    const QColor minor = minorLineOver(canvas->gridColor(), RBGraphicView::canvasColor());
    EXPECT_TRUE(nearColor(image.pixelColor(25, 60), minor));
    EXPECT_EQ(image.pixelColor(50, 60), canvas->gridColor());
    EXPECT_EQ(image.pixelColor(40, 60), RBGraphicView::canvasColor()); // a line of the old spacing
}

TEST_F(RBGraphicViewGridDrawingTest, ALineWhereTwoDirtyRectanglesMeetIsDrawnOnce)
{
    defaults().setBool(true, QStringLiteral("Show Grid"));
    const auto canvas = gridView();
    // Both rectangles touch the minor line at x = 30. Painted once for each, its half alpha would
    // add up to 0.75 of the grid colour, well outside the tolerance.
    const QList<QRectF> dirty { QRectF(0, 0, 30, 100), QRectF(30, 0, 70, 100) };
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        painter.setClipRegion(QRegion(0, 0, 100, 100));
        // Called directly instead of through a paint event, so the test decides exactly how the
        // dirty rectangles meet.
        canvas->drawRect(painter, dirty);
    }
    EXPECT_TRUE(nearColor(
        image.pixelColor(30, 75), minorLineOver(canvas->gridColor(), RBGraphicView::canvasColor())));
}

TEST_F(RBGraphicViewGridDrawingTest, EachSubpageHasItsGridAndTheGapNone)
{
    defaults().setBool(true, QStringLiteral("Show Grid"));
    const auto canvas = gridView(2);
    const QImage image = canvas->grab().toImage();
    // The second page starts at 107; its lines are measured from the first page's corner.
    EXPECT_EQ(image.pixelColor(120, 55), canvas->gridColor());
    EXPECT_EQ(image.pixelColor(40, 55), canvas->gridColor());
    // y = 40 is a major line on both pages, so this pixel in the gap from 100 to 107 would show it
    // if lines ran straight across the canvas.
    EXPECT_EQ(image.pixelColor(103, 40), RBGraphicView::canvasColor());
}

TEST_F(RBGraphicViewTest, TrimToPageKeepsTheGapBetweenSubpagesEmpty)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, QStringLiteral("Trim To Page"));
    RBGraphicView trimmed;
    // Trimming was read when the canvas was built, so the key can go before anything is painted.
    defaults.removeObjectForKey(QStringLiteral("Trim To Page"));
    trimmed.setWindowController(&controller);
    trimmed.resize(100, 50);
    trimmed.setNumSubpages(2, 2);
    trimmed.setVisiblePageRect(QRectF(0, 0, 40, 40));
    // The pages cover x from 0 to 40 and from 47 to 87. The box runs from 30 to 55, so 35 and 50
    // lie on a page and 43 in the gap.
    add(QRectF(30, 10, 25, 20), 0, 0, Qt::red); // spans both pages and the gap

    const QImage image = trimmed.grab().toImage();
    EXPECT_EQ(image.pixelColor(35, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(43, 20), RBGraphicView::canvasColor());
}

} // namespace
