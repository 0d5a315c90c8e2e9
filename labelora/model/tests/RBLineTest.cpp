/*
 * Checks a line shape whose end points follow from its bounds, one of four angles and a start
 * flag. The tests set these, then read the outline, knobs, heads, bounds and hits back and compare
 * them with numbers worked out by hand, in coordinates where y grows downward. Later tests take
 * the same settings through flips, undo, copying and archiving, and the last one renders heads to
 * an image and samples its pixels.
 */
#include "ShapeTestSupport.h"

#include "labelora/model/RBLine.h"

#include "RBGraphicTestSupport.h"

#include "platform/appkit/Document.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/UndoManager.h"

#include <functional>
#include <numbers>

using platform::BezierPath;
using namespace shape_test;

namespace {

TEST(RBLineTest, EndPointsAndKnobsByDirection)
{
    // The centre is (60, 45), so angle 0 runs at y 45 and angle 90 at x 60, while 45 and 135 join
    // opposite corners.
    const QRectF b(10, 20, 100, 50);
    struct {
        qint64 angle;
        // The flag picks one of the two ends, not literally the lower left: at 90 the flagged
        // start is the top and at 135 the upper left.
        QPointF start, end; // with the start flag set
        // Two bits per direction, one for the knob at each end. At 45 these are bit 5 (lower left)
        // and bit 2 (upper right), together 0x24.
        quint64 mask;
    } const cases[] = {
        { 0, { 10, 45 }, { 110, 45 }, 0x18 },
        { 45, { 10, 70 }, { 110, 20 }, 0x24 },
        { 90, { 60, 20 }, { 60, 70 }, 0x42 },
        { 135, { 10, 20 }, { 110, 70 }, 0x81 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        RBLine line;
        line.setBounds(b);
        line.setAngle(c.angle);
        line.setStartsAtLowerLeft(true);
        QPointF s, e;
        line.startPoint(&s, &e);
        EXPECT_TRUE(near(s, c.start));
        EXPECT_TRUE(near(e, c.end));
        EXPECT_EQ(line.knobMask(), c.mask);
        const std::vector<QPointF> path = corners(*line.shapeBezierPath());
        ASSERT_EQ(path.size(), 2u);
        EXPECT_TRUE(near(path[0], c.start));
        line.setStartsAtLowerLeft(false);
        line.startPoint(&s, &e);
        EXPECT_TRUE(near(s, c.end));
        EXPECT_TRUE(near(e, c.start));
        // In a group the direction no longer matters and the eight low bits are set.
        line.setIsGrouped(true);
        EXPECT_EQ(line.knobMask(), 0xFFu);
    }
    // A new line runs right to left: head 1 at the left end.
    RBLine line;
    line.setBounds(b);
    QPointF s, e;
    line.startPoint(&s, &e);
    EXPECT_TRUE(near(e, { 10, 45 }));
    // A line has no separate outline for a given stroke width, so the result is empty.
    EXPECT_FALSE(line.bezierPathForStrokeWidth(1));
}

TEST(RBLineTest, UnknownAngleShowsNoKnobs)
{
    int beeps = 0;
    // The handler refers to the local counter, so the old one must be back in place before this
    // test returns. The checks in between are EXPECTs, as a failing ASSERT would leave early and
    // skip that.
    const platform::BeepHandler old = platform::setBeepHandler([&] { ++beeps; });
    RBLine line;
    line.setAngle(30);
    EXPECT_EQ(line.knobMask(), 0u);
    // Setting the angle and asking once for the mask make one beep between them.
    EXPECT_EQ(beeps, 1);
    platform::setBeepHandler(old);
}

// Heads built pointing right at (100, 50) with size 10, from a reference to the left.
TEST(RBLineTest, HeadShapesOfEveryKind)
{
    // A head is centred on its point, so size 10 spans x 95 to 105 and y 45 to 55, and the tip
    // lies 5 beyond the point.
    const QPointF p(100, 50);
    const QPointF left(0, 50);
    struct {
        // Kinds 1 and 2 share an outline and differ only when drawn. Kind 40 yields the same
        // upright bar as 11.
        qint64 kind;
        std::vector<QPointF> corners;
    } const cases[] = {
        { 1, { { 95, 45 }, { 105, 50 }, { 95, 55 } } },
        { 2, { { 95, 45 }, { 105, 50 }, { 95, 55 } } },
        { 3, { { 95, 45 }, { 105, 50 }, { 95, 55 }, { 98, 50 } } },
        { 4, { { 95, 45 }, { 105, 50 }, { 95, 55 }, { 95, 50 }, { 105, 50 } } },
        { 7, { { 95, 45 }, { 105, 45 }, { 105, 55 }, { 95, 55 } } },
        { 9, { { 100, 45 }, { 105, 50 }, { 100, 55 }, { 95, 50 } } },
        { 11, { { 100, 45 }, { 100, 55 } } },
        { 40, { { 100, 45 }, { 100, 55 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::optional<BezierPath> head = RBLine::arrowPathForPoint(p, left, c.kind, 10);
        ASSERT_TRUE(head);
        const std::vector<QPointF> got = corners(*head);
        ASSERT_EQ(got.size(), c.corners.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (c.kind == 7) // a rectangle may start at any corner
                continue;
            EXPECT_TRUE(near(got[i], c.corners[i], 1e-9)) << i;
        }
        if (c.kind == 7)
            EXPECT_TRUE(nearRect(head->bounds(), QRectF(95, 45, 10, 10), 1e-9));
    }
    // Kind 0 means no head and yields no path, not an empty one.
    EXPECT_FALSE(RBLine::arrowPathForPoint(p, left, 0, 10));
    // Kind 5 is compared by its bounds alone, and to 1e-6 instead of 1e-9.
    EXPECT_TRUE(nearRect(RBLine::arrowPathForPoint(p, left, 5, 10)->bounds(), QRectF(95, 45, 10, 10), 1e-6));
}

TEST(RBLineTest, HeadsTurnAwayFromTheOtherEnd)
{
    struct {
        QPointF from;
        QPointF tip;
    } const cases[] = {
        { { 0, 50 }, { 105, 50 } }, // from the left: points right
        { { 200, 50 }, { 95, 50 } }, // from the right: points left
        { { 100, 0 }, { 100, 55 } }, // from above: points down
        { { 100, 100 }, { 100, 45 } }, // from below: points up
        { { 100, 50 }, { 100, 45 } }, // on the point: 3 pi / 2, up
    };
    for (const auto& c : cases) {
        // Corner 1 is the tip in a kind 1 head, so it alone shows which way the head was turned.
        const std::vector<QPointF> head = corners(*RBLine::arrowPathForPoint({ 100, 50 }, c.from, 1, 10));
        EXPECT_TRUE(near(head[1], c.tip, 1e-9)) << c.from.x() << ", " << c.from.y();
    }
}

TEST(RBLineTest, WorkedExamples)
{
    // A 7-point head with its tip 3.5 beyond the end.
    RBLine line;
    // The line runs at y 10, half the height, and its left end is (0, 10).
    line.setBounds(QRectF(0, 0, 100, 20));
    line.setArrow1Type(1);
    std::optional<BezierPath> a1, a2;
    // The second output stays empty because the line has no head at its other end.
    line.arrow1Path(&a1, &a2);
    ASSERT_TRUE(a1);
    EXPECT_FALSE(a2);
    EXPECT_TRUE(nearRect(a1->bounds(), QRectF(-3.5, 6.5, 7, 7), 1e-9));
    EXPECT_TRUE(near(corners(*a1)[1], { -3.5, 10 }, 1e-9));
    EXPECT_EQ(a1->lineWidth(), 1);

    // Rotated bounds 20 and 30 points high.
    for (const auto& [stroke, height] : { std::pair(4.0, 20.0), std::pair(30.0, 30.0) }) {
        // The bounds are 1 high, so the box is centred on y 0.5. Stroke 4 still gets a box 20
        // high, while stroke 30 gets its own width.
        RBLine flat;
        flat.setBounds(QRectF(0, 0, 100, 1));
        flat.setStrokeLineWidth(stroke);
        const QRectF r = flat.rotatedBounds();
        EXPECT_NEAR(r.width(), 100, 1e-9);
        EXPECT_NEAR(r.height(), height, 1e-9);
        EXPECT_NEAR(r.center().y(), 0.5, 1e-9);
    }

    // A hit at 2.4 points, none at 2.5.
    RBLine hit;
    hit.setBounds(QRectF(0, 0, 100, 20));
    // The segment lies at y 10, so 12.4 and 7.6 are both 2.4 away. The limit itself, 2.5, already
    // misses, and so do points 1 beyond either end.
    EXPECT_TRUE(hit.hitTest({ 50, 12.4 }, false));
    EXPECT_FALSE(hit.hitTest({ 50, 12.5 }, false));
    EXPECT_TRUE(hit.hitTest({ 50, 7.6 }, false));
    EXPECT_FALSE(hit.hitTest({ 101, 10 }, false));
    EXPECT_FALSE(hit.hitTest({ -1, 10 }, false));
    hit.setArrow1Type(1); // a head at the left end is hit beyond it
    // The 7-point head reaches to x -3.5, which takes in -1.
    EXPECT_TRUE(hit.hitTest({ -1, 10 }, false));
}

TEST(RBLineTest, RotatedBoundsCoverSegmentAndHeadsAndTurn)
{
    RBLine line;
    line.setBounds(QRectF(0, 0, 100, 1));
    line.setStrokeLineWidth(4);
    line.setArrow1Type(7);
    // Head of size 10 at the left end: the box covers it and the whole segment.
    QRectF r = line.rotatedBounds();
    EXPECT_NEAR(r.left(), -5, 1e-9);
    EXPECT_NEAR(r.right(), 100, 1e-9);
    // With a head the height is the head's 10, not the 20 that the same stroke gives a line
    // without heads.
    EXPECT_NEAR(r.height(), 10, 1e-9);

    RBLine turned;
    turned.setBounds(QRectF(0, 0, 100, 1));
    // Turned about its centre (50, 0.5), the line stands at x 50 from y -49.5 to 50.5. The point
    // (50, 10) would be 9.5 away from the unturned line, so its hit shows that the test follows
    // the rotation.
    turned.setRotation(90);
    r = turned.rotatedBounds();
    EXPECT_NEAR(r.height(), 100, 1e-9);
    EXPECT_NEAR(r.width(), 20, 1e-9);
    EXPECT_TRUE(turned.hitTest({ 50, 10 }, false));
    EXPECT_FALSE(turned.hitTest({ 60, 10 }, false));
}

TEST(RBLineTest, DrawingBoundsGrowByTheLargerHead)
{
    RBLine line;
    line.setBounds(QRectF(0, 0, 100, 20));
    line.setStrokeLineWidth(2);
    // Both baselines are taken with the stroke width set but no heads yet, so the later difference
    // comes from the heads alone.
    const QRectF plain = line.drawingBounds();
    const QRectF plainShadow = line.shadowDrawingBoundsWithHandles(false);
    line.setArrow2Type(3);
    line.setArrow2Size(4);
    line.setArrow1Type(1);
    // m = the larger of 1 x 2 and 4 x 2.
    EXPECT_TRUE(nearRect(line.drawingBounds(), plain.adjusted(-8, -8, 8, 8)));
    EXPECT_TRUE(nearRect(line.shadowDrawingBoundsWithHandles(false), plainShadow.adjusted(-8, -8, 8, 8)));
}

TEST(RBLineTest, FlipsAndScaling)
{
    struct {
        qint64 angle;
        bool flag;
        bool horizontal;
        qint64 angleAfter;
        bool flagAfter;
    } const cases[] = {
        { 45, false, true, 135, true },
        { 45, false, false, 135, false },
        { 135, true, true, 45, false },
        { 90, false, true, 90, true },
        { 90, false, false, 90, false },
        { 0, true, false, 0, true },
    };
    // With bounds (10, 20, 100, 50), angle 45 and no flag start at (110, 20). Mirrored left to
    // right that is (10, 20), the flagged start of 135. Mirrored top to bottom it is (110, 70),
    // the unflagged start of 135.
    for (const auto& c : cases) {
        RBLine line;
        line.setAngle(c.angle);
        line.setStartsAtLowerLeft(c.flag);
        if (c.horizontal)
            line.flipHorizontally();
        else
            line.flipVertically();
        EXPECT_EQ(line.angle(), c.angleAfter);
        EXPECT_EQ(line.startsAtLowerLeft(), c.flagAfter);
    }
    RBLine line;
    line.setArrow2Size(0.75);
    line.scaleOtherSettingsByFactor(2);
    EXPECT_EQ(line.arrow1Size(), 2);
    EXPECT_EQ(line.arrow2Size(), 1.5);
}

TEST(RBLineTest, ArrowSettersAreUndoableAndSkipEqualValues)
{
    graphic_test::CountingDocument doc;
    const auto line = std::make_shared<RBLine>();
    line->setDocument(&doc.document);
    platform::UndoManager& undo = *doc.document.undoManager();

    // Both values equal the defaults, so nothing may be recorded.
    line->setArrow1Size(1.0);
    line->setArrow2Type(0);
    undo.closeAutomaticGroup();
    EXPECT_FALSE(undo.canUndo());

    // Four changes fall into one group, so a single undo takes them all back.
    line->setArrow1Type(3);
    line->setArrow2Type(5);
    line->setArrow1Size(0.5);
    line->setArrow2Size(2);
    undo.closeAutomaticGroup();
    // The caller names the step.
    EXPECT_EQ(undo.undoActionName(), "");
    undo.undo();
    EXPECT_EQ(line->arrow1Type(), 0);
    EXPECT_EQ(line->arrow2Type(), 0);
    EXPECT_EQ(line->arrow1Size(), 1);
    EXPECT_EQ(line->arrow2Size(), 1);
    undo.redo();
    EXPECT_EQ(line->arrow1Type(), 3);
    EXPECT_EQ(line->arrow2Size(), 2);
}

TEST(RBLineTest, CopyAndArchive)
{
    RBLine line;
    line.setBounds(QRectF(5, 6, 70, 80));
    line.setAngle(135);
    line.setStartsAtLowerLeft(true);
    line.setArrow1Type(3);
    line.setArrow2Type(11);
    // 0.1 has no exact binary form but 0.75 has, so the loop below compares only the second size,
    // which survives the single-precision read unchanged.
    line.setArrow1Size(0.1);
    line.setArrow2Size(0.75);
    const QVariantMap d = line.propertyListRepresentation();
    EXPECT_EQ(d.value("LineAngle"), "135");
    EXPECT_EQ(d.value("LineStartsAtLowerLeft"), "YES");
    EXPECT_EQ(d.value("LineArrow1Size"), "0.100000");
    for (const auto& g : { line.copy(), RBGraphic::graphicWithPropertyListRepresentation(d) }) {
        const auto copy = std::dynamic_pointer_cast<RBLine>(g);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->angle(), 135);
        EXPECT_TRUE(copy->startsAtLowerLeft());
        EXPECT_EQ(copy->arrow1Type(), 3);
        EXPECT_EQ(copy->arrow2Type(), 11);
        EXPECT_EQ(copy->arrow2Size(), 0.75);
    }
    // Read in single precision.
    const auto loaded = std::static_pointer_cast<RBLine>(RBGraphic::graphicWithPropertyListRepresentation(d));
    EXPECT_EQ(loaded->arrow1Size(), double(0.1f));

    // Absent and non-finite values leave the defaults.
    QVariantMap sparse { { "Class", "RBLine" }, { "LineArrow1Size", "inf" },
        { "LineArrow2Size", std::nan("") } };
    const auto defaults
        = std::static_pointer_cast<RBLine>(RBGraphic::graphicWithPropertyListRepresentation(sparse));
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->angle(), 0);
    EXPECT_FALSE(defaults->startsAtLowerLeft());
    EXPECT_EQ(defaults->arrow1Size(), 1);
    EXPECT_EQ(defaults->arrow2Size(), 1);
}

TEST(RBLineTest, DrawnHeadsAreFilledByKind)
{
    // White is expected for kinds 2 and 8 although the background is green, so those heads are
    // painted and not left open.
    for (const auto& [kind, filled] : { std::pair(1, QColor(Qt::blue)), std::pair(2, QColor(Qt::white)),
             std::pair(7, QColor(Qt::blue)), std::pair(8, QColor(Qt::white)) }) {
        RBLine line;
        line.setBounds(QRectF(20, 20, 60, 20));
        line.setStrokeLineWidth(4);
        line.setStrokeColor(platform::Color::blueColor());
        line.setArrow1Type(kind);
        line.setArrow1Size(2); // a head of 20 at (20, 30)
        const QImage image = graphic_test::render(
            { 100, 60 }, [&] { line.drawInView(nullptr, false); }, QColor(Qt::green));
        // x 17 lies inside the head, which spans 10 to 30, but left of the line's end at 20, so
        // the line itself cannot colour this pixel.
        EXPECT_EQ(graphic_test::pixel(image, 17, 30), filled) << kind;
        // The line is 4 thick around y 30, which puts y 30 on it and y 45 on the bare background.
        EXPECT_EQ(graphic_test::pixel(image, 50, 30), QColor(Qt::blue));
        EXPECT_EQ(graphic_test::pixel(image, 50, 45), QColor(Qt::green));
    }
}

} // namespace
