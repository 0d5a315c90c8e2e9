/*
 * Exercises a curve graphic whose points and handles are kept as strings in fractions of its
 * bounds, while callers pass and read them in view coordinates. Curves are built from view points
 * outside a document, then changed and read back as points, handles, bounds, path elements or
 * pixels. Tests of undo or redraws first put the finished curve into the fixture's document, and
 * close the automatic undo group after each change so that it becomes a step of its own.
 * Comparisons carry a small tolerance where positions have gone through the conversion to
 * fractions and back.
 */
#include "ShapeTestSupport.h"

#include "labelora/model/RBCurvedLine.h"

#include "RBGraphicTestSupport.h"

#include "platform/foundation/Color.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

using platform::BezierPath;
using platform::BezierPathElement;
using namespace shape_test;

namespace {

// A curve through the view points given, each with both handles on it.
std::shared_ptr<RBCurvedLine> curveThrough(std::initializer_list<QPointF> points)
{
    auto curve = std::make_shared<RBCurvedLine>();
    // Points are stored relative to the bounds, so the curve gets a frame with a real width and
    // height before the first point arrives. The 10 by 10 frame does not last: the bounds follow
    // the points added.
    curve->setBounds(QRectF(0, 0, 10, 10));
    for (const QPointF& p : points)
        curve->addControlPointAndModifiersAtPoint(p);
    return curve;
}

// Reads one handle in view coordinates. A modifier rect is a pair of points in disguise: its
// origin is the first, incoming handle, and its width and height are the x and y of the second,
// outgoing handle, not an extent.
QPointF handle(const RBCurvedLine& curve, qint64 index, int which)
{
    const QRectF r = curve.modifierRectAtIndex(index, true);
    return which == 0 ? r.topLeft() : QPointF(r.width(), r.height());
}

class RBCurvedLineTest : public ::testing::Test {
protected:
    graphic_test::CountingDocument doc;
    platform::UndoManager& undo() { return *doc.document.undoManager(); }
    // Attaches a curve that is already built, so that adding its points is no step of the undo.
    // Closing the group keeps whatever attaching might register apart from the change under test.
    std::shared_ptr<RBCurvedLine> inDocument(std::shared_ptr<RBCurvedLine> curve)
    {
        curve->setDocument(&doc.document);
        undo().closeAutomaticGroup();
        return curve;
    }
};

TEST_F(RBCurvedLineTest, PointsAreRelativeToTheBounds)
{
    RBCurvedLine curve;
    curve.setBounds(QRectF(100, 100, 200, 100));
    curve.setControlPoints({ "{0.5, 0.5}" });
    curve.setModifierRects({ "{{0.5, 0.5}, {0.5, 0.5}}" });
    // x is 100 + 0.5 * 200 = 200 and y is 100 + 0.5 * 100 = 150.
    EXPECT_TRUE(near(curve.controlPointAtIndex(0, true), { 200, 150 }));
    curve.setBounds(QRectF(100, 100, 400, 100));
    // Widening the frame to 400 carries the point along, to 100 + 0.5 * 400 = 300, while its
    // stored fraction stays 0.5.
    EXPECT_TRUE(near(curve.controlPointAtIndex(0, true), { 300, 150 }));
    EXPECT_TRUE(near(curve.controlPointAtIndex(0, false), { 0.5, 0.5 }));
    // Out of range: the zero point.
    EXPECT_TRUE(near(curve.controlPointAtIndex(1, true), { 0, 0 }));
    EXPECT_TRUE(nearRect(curve.modifierRectAtIndex(-1, true), QRectF()));
}

TEST_F(RBCurvedLineTest, BoundsFollowThePathAndAreAtLeastEightPoints)
{
    const auto flat = curveThrough({ { 100, 150 }, { 300, 150 } });
    // A level line has no height of its own. The minimum of 8 is added below it, so the top stays
    // at 150 and both points keep y fraction 0.
    EXPECT_TRUE(nearRect(flat->bounds(), QRectF(100, 150, 200, 8), 1e-9));
    EXPECT_TRUE(near(flat->controlPointAtIndex(0, true), { 100, 150 }, 1e-9));
    EXPECT_TRUE(near(flat->controlPointAtIndex(1, true), { 300, 150 }, 1e-9));
    EXPECT_EQ(flat->controlPoints().at(1), "{1, 0}");

    const auto one = curveThrough({ { 50, 60 } });
    EXPECT_TRUE(nearRect(one->bounds(), QRectF(50, 60, 8, 8), 1e-9));
    EXPECT_EQ(corners(*one->shapeBezierPath()).size(), 1u);

    // Heads count in the bounds.
    const auto headed = curveThrough({ { 100, 150 }, { 300, 150 } });
    headed->setArrow1Type(1);
    headed->updateBounds();
    // The head reaches 3.5 beyond the first point, so the left edge goes from 100 to 96.5 and the
    // top from 150 to 146.5. The right edge stays where it was: 96.5 + 203.5 = 300.
    EXPECT_TRUE(nearRect(headed->bounds(), QRectF(96.5, 146.5, 203.5, 8), 1e-9));
}

TEST_F(RBCurvedLineTest, DrawingBoundsTakeTheEndHandlesAndTurnAboutTheirOwnCentre)
{
    const auto curve = curveThrough({ { 100, 100 }, { 200, 100 } });
    // With false as last argument the opposite handle keeps its own distance from the point. That
    // distance is 0 here, so the outgoing handle stays on the point and the drawing bounds can
    // grow only to the left.
    curve->moveModifier(0, 0, { 60, 100 }, false);
    curve->updateBounds();
    // The incoming handle of the first point reaches 40 points to the left.
    EXPECT_NEAR(curve->rotatedDrawingBounds().left(), 60, 1e-9);
    curve->setIncludeModifierRectsInBounds(false);
    EXPECT_NEAR(curve->rotatedDrawingBounds().left(), 100, 1e-9);
    const QRectF flat = curve->rotatedDrawingBounds();
    // A quarter turn swaps width and height. The centre must stay put, or the area to redraw would
    // miss the turned curve.
    curve->setRotation(90);
    const QRectF turned = curve->rotatedDrawingBounds();
    EXPECT_NEAR(turned.width(), flat.height(), 1e-9);
    EXPECT_NEAR(turned.height(), flat.width(), 1e-9);
    EXPECT_TRUE(near(turned.center(), flat.center(), 1e-9));
}

TEST_F(RBCurvedLineTest, PathRunsThroughThePointsWithTheirHandles)
{
    RBCurvedLine curve;
    curve.setBounds(QRectF(0, 0, 100, 100));
    curve.setControlPoints({ "{0, 0}", "{1, 0}", "{1, 1}" });
    // Each rect lists the incoming, then the outgoing handle of the point with the same index. The
    // first segment therefore leaves by {0.2, 0}, view point 20, 0, and arrives by {0.8, 0.1},
    // view point 80, 10.
    curve.setModifierRects({ "{{0, 0}, {0.2, 0}}", "{{0.8, 0.1}, {1, 0.2}}", "{{1, 0.9}, {1, 1}}" });
    curve.setStrokeLineWidth(3);
    curve.setDrawsStroke(true);
    std::vector<Element> e = elements(*curve.shapeBezierPath());
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1].type, BezierPathElement::CurveTo);
    EXPECT_TRUE(near(e[1].p[0], { 20, 0 }));
    EXPECT_TRUE(near(e[1].p[1], { 80, 10 }));
    EXPECT_TRUE(near(e[1].p[2], { 100, 0 }));
    EXPECT_TRUE(near(e[2].p[0], { 100, 20 }));
    EXPECT_TRUE(near(e[2].p[1], { 100, 90 }));
    EXPECT_EQ(curve.shapeBezierPath()->lineWidth(), 3);
    EXPECT_EQ(curve.bezierPathForStrokeWidth(7)->lineWidth(), 7);
    curve.setDrawsStroke(false);
    EXPECT_EQ(curve.shapeBezierPath()->lineWidth(), 0);

    curve.setClosedPath(true);
    e = elements(*curve.shapeBezierPath());
    // Closing adds two elements to the three: a curve from the last point's outgoing handle at
    // 100, 100 to the first point's incoming handle at 0, 0, and the close itself.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_TRUE(near(e[3].p[0], { 100, 100 }));
    EXPECT_TRUE(near(e[3].p[1], { 0, 0 }));
    EXPECT_TRUE(near(e[3].p[2], { 0, 0 }));
    EXPECT_EQ(e[4].type, BezierPathElement::ClosePath);
    // Without points there is no path at all, not an empty one, so callers have to test the result
    // before using it.
    EXPECT_FALSE(RBCurvedLine().shapeBezierPath());
}

TEST_F(RBCurvedLineTest, MovingAPointMovesItsHandlesAndIsUndoable)
{
    const auto curve = inDocument(curveThrough({ { 100, 100 }, { 200, 150 }, { 300, 100 } }));
    // Keeping the same distance puts the incoming handle at 170, 150, opposite 230, 150. The
    // point's move by 0, 50 must then shift both handles by the same amount.
    curve->moveModifier(1, 1, { 230, 150 }, true);
    undo().closeAutomaticGroup();
    curve->moveControlPointAtIndex(1, { 200, 200 });
    undo().closeAutomaticGroup();
    EXPECT_TRUE(near(curve->controlPointAtIndex(1, true), { 200, 200 }, 1e-9));
    EXPECT_TRUE(near(handle(*curve, 1, 0), { 170, 200 }, 1e-9));
    EXPECT_TRUE(near(handle(*curve, 1, 1), { 230, 200 }, 1e-9));
    EXPECT_TRUE(near(curve->controlPointAtIndex(0, true), { 100, 100 }, 1e-9));
    // The bounds grew around the moved point.
    EXPECT_GT(curve->bounds().bottom(), 190);

    // This overload takes an offset, not a position: 200 - 10 = 190 and 200 + 5 = 205.
    curve->moveControlPointAtIndex(1, -10, 5);
    EXPECT_TRUE(near(curve->controlPointAtIndex(1, true), { 190, 205 }, 1e-9));
    undo().closeAutomaticGroup();
    // Two undos take back the offset move and the move to 200, 200. The handle move before them
    // stays done, which is why the outgoing handle is still at 230, 150.
    undo().undo();
    undo().undo();
    EXPECT_TRUE(near(curve->controlPointAtIndex(1, true), { 200, 150 }, 1e-9));
    EXPECT_TRUE(near(handle(*curve, 1, 1), { 230, 150 }, 1e-9));
}

// The handle moved lands where it is put; the other turns to the opposite side of the point. With
// keep set it takes over the moved handle's distance, without it keeps its own. For h1 at 230, 190
// the offset from the point is 30, 40, so h2 goes to 200 - 30, 150 - 40 = 170, 110. With its own
// distance of 20, h2 goes from 220 to 180 when h1 moves to the right.
TEST_F(RBCurvedLineTest, MovingAHandlePutsTheOtherOppositeIt)
{
    struct {
        const char* name;
        int modifier;
        QPointF to;
        bool keep;
        QPointF moved, other;
    } const cases[] = {
        { "h1 right, same distance", 0, { 230, 150 }, true, { 230, 150 }, { 170, 150 } },
        { "h1 right, own distance", 0, { 230, 150 }, false, { 230, 150 }, { 180, 150 } },
        { "h1 down right, same distance", 0, { 230, 190 }, true, { 230, 190 }, { 170, 110 } },
        { "h2 up left, h1 on the point", 1, { 170, 110 }, false, { 170, 110 }, { 200, 150 } },
        { "h2 straight up", 1, { 200, 120 }, true, { 200, 120 }, { 200, 180 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a new curve, since the result depends on the other handle's distance
        // before the move.
        const auto curve = curveThrough({ { 100, 100 }, { 200, 150 }, { 300, 100 } });
        // h2 of the middle point 20 to the right.
        curve->moveModifier(1, 1, { 220, 150 }, false);
        curve->moveModifier(c.modifier, 1, c.to, c.keep);
        const int other = 1 - c.modifier;
        EXPECT_TRUE(near(handle(*curve, 1, c.modifier), c.moved, 1e-9));
        EXPECT_TRUE(near(handle(*curve, 1, other), c.other, 1e-9));
    }
}

TEST_F(RBCurvedLineTest, AHandleMovedOntoItsPointLeavesTheOtherInPlace)
{
    const auto curve = curveThrough({ { 100, 100 }, { 200, 150 }, { 300, 100 } });
    curve->moveModifier(0, 1, { 170, 140 }, true);
    const QPointF h2 = handle(*curve, 1, 1);
    // A handle on its point has no direction, so there is no opposite side to turn the other one
    // to. Dividing by the zero length would put nan into the stored strings, which the loop below
    // looks for.
    curve->moveModifier(0, 1, { 200, 150 }, true);
    EXPECT_TRUE(near(handle(*curve, 1, 0), { 200, 150 }, 1e-9));
    EXPECT_TRUE(near(handle(*curve, 1, 1), h2, 1e-9));
    for (const QString& s : curve->modifierRects())
        EXPECT_FALSE(s.contains("nan") || s.contains("inf")) << s.toStdString();
}

// Bad indexes must leave no trace: points, handles, bounds, selection, redraw count and undo stack
// all stay as they were.
TEST_F(RBCurvedLineTest, IndexesOutOfRangeChangeNothing)
{
    const auto curve = inDocument(curveThrough({ { 100, 100 }, { 200, 150 } }));
    const QStringList points = curve->controlPoints();
    const QStringList rects = curve->modifierRects();
    const QRectF bounds = curve->bounds();
    const int redraws = doc.redraws;
    for (const qint64 bad : { qint64(-1), qint64(2), qint64(99) }) {
        curve->moveControlPointAtIndex(bad, { 0, 0 });
        curve->moveControlPointAtIndex(bad, 5, 5);
        curve->moveModifier(0, bad, { 0, 0 }, true);
        curve->removeControlPointAndModifiersAtIndex(bad);
        curve->selectControlPointAtIndex(bad, false);
    }
    // Two points leave 0 to 2 as places to insert at, so 3 is the first beyond the end.
    curve->insertControlPoint({ 0, 0 }, {}, 3);
    curve->insertControlPoint({ 0, 0 }, {}, -1);
    // Only 0 and 1 name a handle; the point index 0 is valid here, so the call can be refused only
    // for its handle number.
    curve->moveModifier(2, 0, { 0, 0 }, true);
    EXPECT_EQ(curve->controlPoints(), points);
    EXPECT_EQ(curve->modifierRects(), rects);
    EXPECT_TRUE(nearRect(curve->bounds(), bounds));
    EXPECT_TRUE(curve->selectedControlPoints().isEmpty());
    EXPECT_EQ(doc.redraws, redraws);
    undo().closeAutomaticGroup();
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(RBCurvedLineTest, RemovingAPointIsUndoable)
{
    const auto curve = inDocument(curveThrough({ { 100, 100 }, { 200, 150 }, { 300, 100 } }));
    curve->moveModifier(1, 1, { 230, 150 }, true);
    undo().closeAutomaticGroup();
    curve->removeControlPointAndModifiersAtIndex(1);
    undo().closeAutomaticGroup();
    EXPECT_EQ(curve->numControlPoints(), 2);
    // The last point has moved up from index 2 to 1. Undo has to put the removed point back
    // between its neighbours, together with both handles.
    EXPECT_TRUE(near(curve->controlPointAtIndex(1, true), { 300, 100 }, 1e-9));
    undo().undo();
    ASSERT_EQ(curve->numControlPoints(), 3);
    EXPECT_TRUE(near(curve->controlPointAtIndex(1, true), { 200, 150 }, 1e-9));
    EXPECT_TRUE(near(handle(*curve, 1, 0), { 170, 150 }, 1e-9));
    EXPECT_TRUE(near(handle(*curve, 1, 1), { 230, 150 }, 1e-9));
}

TEST_F(RBCurvedLineTest, SelectionIsSortedAndClosedPathIsUndoable)
{
    const auto curve = inDocument(curveThrough({ { 0, 0 }, { 10, 10 }, { 20, 0 }, { 30, 10 } }));
    curve->selectControlPointAtIndex(3, false);
    // With false the selection is extended, and it stays in ascending order whatever the order of
    // the calls.
    curve->selectControlPointAtIndex(1, false);
    EXPECT_EQ(curve->selectedControlPoints(), (QList<qint64> { 1, 3 }));
    // Index -1 with true is the way to deselect everything; with false it changes nothing.
    curve->selectControlPointAtIndex(-1, true);
    EXPECT_TRUE(curve->selectedControlPoints().isEmpty());

    curve->setClosedPath(true);
    undo().closeAutomaticGroup();
    undo().undo();
    EXPECT_FALSE(curve->closedPath());
}

TEST_F(RBCurvedLineTest, PointsAndHandlesUnderAPoint)
{
    const auto curve = curveThrough({ { 100, 100 }, { 200, 150 } });
    curve->moveModifier(1, 0, { 120, 100 }, false);
    struct {
        QPointF at;
        double zoom;
        qint64 index;
    } const cases[] = {
        { { 104.9, 100 }, 1, 0 },
        { { 105, 100 }, 1, -1 },
        { { 95, 95 }, 1, 0 },
        { { 94.9, 100 }, 1, -1 },
        { { 202.4, 150 }, 2, 1 },
        { { 202.6, 150 }, 2, -1 },
        { { 150, 125 }, 1, -1 },
    };
    for (const auto& c : cases) {
        curve->setZoomFactor(c.zoom);
        EXPECT_EQ(curve->controlPointUnderPoint(c.at), c.index) << c.at.x() << " at zoom " << c.zoom;
    }
    curve->setZoomFactor(1);

    // Starts as true so that the false expected for the outgoing handle shows that the call has
    // written it.
    bool first = true;
    EXPECT_EQ(curve->modifierPointUnderPoint(&first, { 120, 100 }), -1); // not selected
    curve->selectControlPointAtIndex(0, true);
    EXPECT_EQ(curve->modifierPointUnderPoint(&first, { 121, 101 }), 0);
    EXPECT_FALSE(first);
    // The incoming handle now lies at 80, 100 and the outgoing one keeps its distance of 20, so
    // the two are 40 apart and cannot be confused.
    curve->moveModifier(0, 0, { 80, 100 }, false);
    EXPECT_EQ(curve->modifierPointUnderPoint(&first, { 80, 100 }), 0);
    EXPECT_TRUE(first);

    // A curve inside a group offers neither points nor handles, even while one of its points is
    // selected.
    curve->setIsGrouped(true);
    EXPECT_EQ(curve->controlPointUnderPoint({ 100, 100 }), -1);
    EXPECT_EQ(curve->modifierPointUnderPoint(&first, { 80, 100 }), -1);
}

TEST_F(RBCurvedLineTest, RotatedCurvesAreHitAtTheirTurnedPoints)
{
    const auto curve = curveThrough({ { 100, 100 }, { 200, 100 } });
    curve->setRotation(90);
    EXPECT_EQ(curve->controlPointUnderPoint(curve->rotatedPoint({ 100, 100 }, false)), 0);
    EXPECT_EQ(curve->controlPointUnderPoint(curve->rotatedPoint({ 200, 100 }, false)), 1);
    // Turned by 90 degrees the curve stands upright around x = 150, so nothing is left to hit at
    // the first point's unturned place.
    EXPECT_EQ(curve->controlPointUnderPoint({ 100, 100 }), -1);
}

TEST_F(RBCurvedLineTest, ArrowHeads)
{
    const auto curve = curveThrough({ { 100, 100 }, { 200, 100 }, { 300, 100 } });
    curve->setArrow1Type(1);
    curve->setArrow2Type(1);
    std::optional<BezierPath> a1, a2;
    curve->arrow1Path(&a1, &a2);
    ASSERT_TRUE(a1 && a2);
    // With the handles on the points, head 1 points away from the second point.
    EXPECT_TRUE(near(corners(*a1)[1], { 96.5, 100 }, 1e-9));
    EXPECT_TRUE(near(corners(*a2)[1], { 303.5, 100 }, 1e-9));
    // Else from the first point's own incoming handle.
    curve->moveModifier(0, 0, { 100, 50 }, false);
    curve->arrow1Path(&a1, &a2);
    // The incoming handle lies above the point, so the head points away from it, downwards: its
    // tip is at 100 + 3.5 = 103.5.
    EXPECT_TRUE(near(corners(*a1)[1], { 100, 103.5 }, 1e-9));

    curve->setClosedPath(true);
    // Both variables still hold the heads of the call before, so this also shows that the call
    // empties them when there are none to draw.
    curve->arrow1Path(&a1, &a2);
    EXPECT_FALSE(a1 || a2);
    // A single point has no neighbour to give the head a direction.
    const auto single = curveThrough({ { 100, 100 } });
    single->setArrow1Type(1);
    single->arrow1Path(&a1, &a2);
    EXPECT_FALSE(a1 || a2);
}

TEST_F(RBCurvedLineTest, FlipsMirrorTheUnitCoordinatesAndWaitWhilePointsAreSelected)
{
    const auto curve = curveThrough({ { 100, 100 }, { 200, 150 } });
    curve->moveModifier(1, 0, { 120, 110 }, true);
    const QRectF b = curve->bounds();
    const QPointF p0 = curve->controlPointAtIndex(0, false);
    curve->flipHorizontally();
    EXPECT_TRUE(near(curve->controlPointAtIndex(0, false), { 1 - p0.x(), p0.y() }, 1e-12));
    EXPECT_TRUE(nearRect(curve->bounds(), b));
    // The flip is worked into the points themselves. Setting the flag as well would mirror the
    // curve a second time wherever the flag is applied.
    EXPECT_FALSE(curve->flippedHorizontally());

    curve->selectControlPointAtIndex(0, true);
    // With a point selected the flip only drops the selection at first. The points are mirrored
    // once the run loop has had a turn, so code that reads them straight after the call still sees
    // the old ones.
    curve->flipVertically();
    EXPECT_TRUE(curve->selectedControlPoints().isEmpty());
    EXPECT_TRUE(near(curve->controlPointAtIndex(0, false), { 1 - p0.x(), p0.y() }, 1e-12));
    platform::runUntil(0.1);
    EXPECT_TRUE(near(curve->controlPointAtIndex(0, false), { 1 - p0.x(), 1 - p0.y() }, 1e-12));
}

TEST_F(RBCurvedLineTest, HitTestUsesTheFilledOutline)
{
    const auto curve = curveThrough({ { 100, 100 }, { 200, 100 }, { 150, 200 } });
    EXPECT_TRUE(curve->hitTest({ 150, 130 }, false));
    // Inside the bounds but outside the outline: at y = 190 the triangle spans only x 145 to 155.
    // The path is not closed, yet its inside counts as hit.
    EXPECT_FALSE(curve->hitTest({ 110, 190 }, false));
    EXPECT_EQ(curve->knobMask(), 0x4FFu);
    EXPECT_TRUE(curve->canDrawFill());
    EXPECT_TRUE(curve->isEditable());
}

TEST_F(RBCurvedLineTest, SelectedPointsDrawTheirKnobImages)
{
    const auto curve = curveThrough({ { 20, 20 }, { 80, 40 } });
    curve->moveModifier(1, 0, { 40, 20 }, false);
    curve->selectControlPointAtIndex(0, true);
    const QImage image = graphic_test::render(
        { 100, 60 }, [&] { curve->drawControlAndModifierPointsInView(nullptr); }, Qt::white, 1.0,
        platform::GraphicsContext::Destination::Screen);
    // Knob2 on the selected point, Knob3 on its handle, Knob1 on the other point.
    EXPECT_EQ(graphic_test::pixel(image, 20, 20).red(), 0xd8);
    // The handle's knob is hollow: white at its centre, with a coloured pixel 4 above it.
    EXPECT_EQ(graphic_test::pixel(image, 40, 20), QColor(Qt::white));
    EXPECT_NE(graphic_test::pixel(image, 40, 16), QColor(Qt::white));
    EXPECT_EQ(graphic_test::pixel(image, 80, 40), QColor(0xf2, 0xc2, 0x00));
}

TEST_F(RBCurvedLineTest, ArchiveKeepsTheStringsAndMendsMissingHandles)
{
    RBCurvedLine curve;
    curve.setBounds(QRectF(10, 20, 30, 40));
    // The long fraction shows that the strings are carried over as written, not parsed and
    // formatted anew.
    curve.setControlPoints({ "{0.1, 0.2}", "{0.333333333, 1}", "{1, 0}" });
    curve.setModifierRects({ "{{0.1, 0.2}, {0.1, 0.2}}", "{{0.3, 0.9}, {0.4, 1.1}}", "{{1, 0}, {1, 0}}" });
    curve.setClosedPath(true);
    const QVariantMap d = curve.propertyListRepresentation();
    EXPECT_EQ(d.value("ClosedPath"), "YES");
    for (const auto& g : { curve.copy(), RBGraphic::graphicWithPropertyListRepresentation(d) }) {
        const auto back = std::dynamic_pointer_cast<RBCurvedLine>(g);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->controlPoints(), curve.controlPoints());
        EXPECT_EQ(back->modifierRects(), curve.modifierRects());
        EXPECT_TRUE(back->closedPath());
        EXPECT_TRUE(back->selectedControlPoints().isEmpty());
    }

    // Fewer handles than points, a point that is not finite, handles that are not.
    QVariantMap broken = d;
    broken.insert(
        "ControlPoints", QVariantList { "{0.1, 0.2}", "{nan, 0.5}", "{0.5, 1e999}", "{1, 0}", "{0.5, 0.5}" });
    broken.insert("ModifierRects",
        QVariantList {
            "{{0, 0}, {0.2, 0.2}}", "{{0, 0}, {0, 0}}", "{{0, 0}, {0, 0}}", "{{inf, 0}, {1, 0}}" });
    // Only the exact text YES, as written by the archive, is shown to close the path; lower case
    // loads as open.
    broken.insert("ClosedPath", "yes");
    const auto mended
        = std::dynamic_pointer_cast<RBCurvedLine>(RBGraphic::graphicWithPropertyListRepresentation(broken));
    ASSERT_TRUE(mended);
    EXPECT_EQ(mended->controlPoints(), (QStringList { "{0.1, 0.2}", "{1, 0}", "{0.5, 0.5}" }));
    EXPECT_EQ(mended->modifierRects(),
        (QStringList { "{{0, 0}, {0.2, 0.2}}", "{{1, 0}, {1, 0}}", "{{0.5, 0.5}, {0.5, 0.5}}" }));
    EXPECT_FALSE(mended->closedPath());
}

} // namespace
