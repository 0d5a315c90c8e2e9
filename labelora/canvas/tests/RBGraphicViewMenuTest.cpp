/*
 * Tests the menu that lists the graphics under a canvas point, and the names the view gives to
 * graphics. The menu tests share a scene with a group of three shapes in front of a diamond; they
 * build the menu at a fixed point, trigger an item and compare the selection and the grouping that
 * result. Choosing a member takes its group apart for a while, and the next selection change puts
 * it back together, so those tests go on to change the selection. The undo checks need the
 * automatic undo group closed between steps. The name test needs only a bare view and a table of
 * graphics.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBParametricShapes.h"
#include "labelora/model/RBPlainShapes.h"
#include "labelora/model/RBRoundedRects.h"

#include "platform/foundation/UndoManager.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using canvas_test::Box;
using canvas_test::Controller;

template <typename Shape> RBGraphicRef makeShape(const QRectF& bounds)
{
    auto shape = std::make_shared<Shape>();
    shape->setBounds(bounds);
    return shape;
}

// Front to back: a group of a rectangle, a circle and a star (only the first two
// under the point), a diamond behind it under the point too, and a cloud elsewhere.
struct Scene : canvas_test::CanvasScene<> {
    static constexpr QPointF point { 30, 30 };

    Scene()
    {
        // The shapes are declared further down but are built before this body runs. Inserting each
        // at its own list index keeps the order, with index 0 in front.
        const QList<RBGraphicRef> graphics { rectangle, circle, star, diamond, cloud };
        for (qint64 i = 0; i < graphics.size(); ++i)
            document.insertGraphic(graphics[i], i, 0, 0);
        for (const RBGraphicRef& member : { rectangle, circle, star })
            view.selectGraphic(member);
        // Grouping acts on the selection. The rectangle then carries the other two as children,
        // hence the count of 2 in the tests.
        view.group();
        view.clearSelection();
    }

    QStringList itemTexts(const QMenu& menu) const
    {
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts << action->text();
        return texts;
    }
    // Triggers the item at position tag of a freshly built menu, which has to stay alive until
    // trigger() returns. A failed ASSERT leaves only this helper, not the calling test.
    void choose(qint64 tag)
    {
        const std::unique_ptr<QMenu> menu = view.buildMenuOfGraphicsUnderPoint(point);
        ASSERT_TRUE(menu);
        ASSERT_LT(tag, menu->actions().size());
        menu->actions()[tag]->trigger();
    }
    RBGraphicRef rectangle = makeShape<RBRectangle>(QRectF(0, 0, 40, 40));
    RBGraphicRef circle = makeShape<RBCircle>(QRectF(10, 10, 40, 40));
    RBGraphicRef star = makeShape<RBStar>(QRectF(100, 100, 40, 40));
    RBGraphicRef diamond = makeShape<RBDiamond>(QRectF(0, 0, 60, 60));
    RBGraphicRef cloud = makeShape<RBCloud>(QRectF(200, 200, 40, 40));
};

TEST(RBGraphicViewMenuTest, ListsTheHitGroupWithAllItsMembersThenTheGraphicBehind)
{
    Scene s;
    const std::unique_ptr<QMenu> menu = s.view.buildMenuOfGraphicsUnderPoint(Scene::point);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("Contextual Menu"));
    EXPECT_EQ(
        s.itemTexts(*menu), QStringList({ "GROUP", "   Rectangle", "   Circle", "   Star", "Diamond" }));
    // choose() picks an item by position while hitGraphicsMenuAction() takes a tag, so the two
    // must agree.
    for (qint64 tag = 0; tag < menu->actions().size(); ++tag)
        EXPECT_EQ(menu->actions()[tag]->data().toLongLong(), tag);
}

TEST(RBGraphicViewMenuTest, ChoosingTheGroupOrAPlainGraphicSelectsItAlone)
{
    Scene s;
    struct Case {
        qint64 tag;
        QList<RBGraphicRef> selection;
    };
    const Case cases[] = {
        { 0, { s.rectangle, s.circle, s.star } },
        { 4, { s.diamond } },
    };
    for (const Case& c : cases) {
        // With the cloud selected first, a choice that merely added to the selection would show up
        // as an extra entry.
        s.view.selectGraphic(s.cloud);
        s.choose(c.tag);
        EXPECT_EQ(s.view.orderedSelectedGraphics(), c.selection) << c.tag;
        EXPECT_EQ(s.rectangle->groupedChildrenCount(), 2) << c.tag;
    }

    // A tag past the last item changes nothing.
    s.view.buildMenuOfGraphicsUnderPoint(Scene::point);
    // The five items carry tags 0 to 4, so 5 is the first one out of range. No item has it, so the
    // handler is called directly.
    s.view.hitGraphicsMenuAction(5);
    EXPECT_EQ(s.view.orderedSelectedGraphics(), QList<RBGraphicRef>({ s.diamond }));
}

TEST(RBGraphicViewMenuTest, ChoosingAMemberSelectsItAloneUntilTheNextSelectionChange)
{
    struct Case {
        const char* change;
        std::function<void(RBGraphicView&, const RBGraphicRef& other)> run;
    };
    // The cloud passed as other is not selected at that moment, so the deselect case shows that
    // even a call with nothing to take out brings the regrouping.
    const Case cases[] = {
        { "clear", [](RBGraphicView& v, const RBGraphicRef&) { v.clearSelection(); } },
        { "select", [](RBGraphicView& v, const RBGraphicRef& other) { v.selectGraphic(other); } },
        { "deselect", [](RBGraphicView& v, const RBGraphicRef& other) { v.deselectGraphic(other); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Scene s;
        // Tag 0 is the group's own item and 1 the rectangle, so 2 is the circle.
        s.choose(2);
        EXPECT_EQ(s.view.selectedGraphics(true), QList<RBGraphicRef>({ s.circle }));
        for (const RBGraphicRef& member : { s.rectangle, s.circle, s.star })
            EXPECT_FALSE(member->isGrouped());

        // The star leaves the layer while the circle is edited alone.
        s.document.removeGraphic(s.star, 0, 0);
        // With the star gone only the rectangle and the circle can be joined again, so the
        // rectangle ends with 1 child where it had 2.
        c.run(s.view, s.cloud);
        EXPECT_EQ(s.rectangle->groupedChildrenCount(), 1);
        EXPECT_TRUE(s.circle->isGrouped());
        EXPECT_FALSE(s.star->isGrouped());

        // Regrouping happens once: a group taken apart afterwards stays apart.
        s.view.clearSelection();
        // Selecting the circle brings in the rectangle too, so the group is a real one again.
        // After ungroup(), the last clearing would join them once more if the regrouping were
        // still pending.
        s.view.selectGraphic(s.circle);
        EXPECT_EQ(s.view.orderedSelectedGraphics(), QList<RBGraphicRef>({ s.rectangle, s.circle }));
        s.view.ungroup();
        s.view.clearSelection();
        EXPECT_FALSE(s.rectangle->isGrouped());
    }
}

TEST(RBGraphicViewMenuTest, UndoAndRedoKeepTheRegroupingToCome)
{
    Scene s;
    const auto circleAloneAndApart = [&s] {
        EXPECT_EQ(s.view.selectedGraphics(true), QList<RBGraphicRef>({ s.circle }));
        EXPECT_FALSE(s.rectangle->isGrouped());
        EXPECT_FALSE(s.star->isGrouped());
    };
    // Closing the undo group here makes the clearing and the regrouping it causes one step, which
    // the next undo() takes back whole.
    const auto regroupedByClearing = [&s] {
        s.view.clearSelection();
        s.undo().closeAutomaticGroup();
        EXPECT_EQ(s.rectangle->groupedChildrenCount(), 2);
        EXPECT_TRUE(s.star->isGrouped());
    };
    // Whatever building the scene registered is closed off and dropped, so the first undo() below
    // meets the choice and nothing older.
    s.undo().closeAutomaticGroup();
    s.undo().removeAllActions();
    s.choose(2);
    s.undo().closeAutomaticGroup();

    // Undoing the choice restores both the group and the empty selection from before it.
    ASSERT_TRUE(s.undo().undo());
    EXPECT_EQ(s.rectangle->groupedChildrenCount(), 2);
    EXPECT_TRUE(s.view.selectedGraphics(true).isEmpty());
    ASSERT_TRUE(s.undo().redo());
    circleAloneAndApart();
    regroupedByClearing();

    ASSERT_TRUE(s.undo().undo());
    circleAloneAndApart();
    regroupedByClearing();
}

TEST(RBGraphicViewMenuTest, FewerThanTwoItemsGiveNoMenu)
{
    Scene s;
    // (55, 55) is beyond the rectangle, which ends at 40, and the circle, which ends at 50.
    EXPECT_FALSE(s.view.buildMenuOfGraphicsUnderPoint(QPointF(55, 55))); // the diamond alone
    EXPECT_FALSE(s.view.buildMenuOfGraphicsUnderPoint(QPointF(300, 10))); // nothing
}

// A subclass is named after the nearest class of the table it derives from.
class Square : public RBRectangle { };

TEST(RBGraphicViewNames, EachKindHasItsName)
{
    const auto placeholder = [](RBGraphicRef g) {
        g->setBounds(QRectF(0, 0, 10, 10));
        g->setIsPlaceholder(true);
        return g;
    };
    auto shapeWithText = std::make_shared<RBRectangle>();
    shapeWithText->setContents(QStringLiteral("Hi"));

    // The placeholder flag wins over the kind, and text contents turn a plain rectangle into
    // "Shape + Text". Related classes may share a name, as RBTriangle and RBRightTriangle do. The
    // last three rows get the general "Shape".
    const std::pair<RBGraphicRef, const char*> cases[] = {
        { placeholder(std::make_shared<RBRectangle>()), "Image Placeholder" },
        { placeholder(std::make_shared<RBTextArea>()), "Text Placeholder" },
        { std::make_shared<RBTextArea>(), "Text Box" },
        { shapeWithText, "Shape + Text" },
        { std::make_shared<RBRectangle>(), "Rectangle" },
        { std::make_shared<Square>(), "Rectangle" },
        { std::make_shared<RBCircle>(), "Circle" },
        { std::make_shared<RBTriangle>(), "Triangle" },
        { std::make_shared<RBRightTriangle>(), "Triangle" },
        { std::make_shared<RBDiamond>(), "Diamond" },
        { std::make_shared<RBStar>(), "Star" },
        { std::make_shared<RBCloud>(), "Cloud" },
        { std::make_shared<RBArrow>(), "Arrow" },
        { std::make_shared<RBArrowHead>(), "Arrow" },
        { std::make_shared<RBOneRoundCorner>(), "One Round Corner Rectangle" },
        { std::make_shared<RBTwoRoundCorner>(), "Two Round Corner Rectangle" },
        { std::make_shared<RBTwoRoundCorner2>(), "Two Round Corner Rectangle" },
        { std::make_shared<RBThreeRoundCorner>(), "Three Round Corner Rectangle" },
        { std::make_shared<RBReverseTwoRoundCorner>(), "Reverse Two Round Corner Rectangle" },
        { std::make_shared<RBReverseRoundedRect>(), "Reverse Rounded Rectangle" },
        { std::make_shared<RBRoundedRect>(), "Rounded Rectangle" },
        { std::make_shared<RBPolygon>(), "Polygon" },
        { std::make_shared<RBCurvedLine>(), "Bezier Shape" },
        { std::make_shared<RBStarPolygon>(), "Starburst" },
        { std::make_shared<RBCross>(), "Cross" },
        { std::make_shared<RBGear>(), "Gear" },
        { std::make_shared<RBLine>(), "Line" },
        { std::make_shared<RBWedge>(), "Shape" },
        { std::make_shared<RBSemiCircle>(), "Shape" },
        { std::make_shared<Box>(), "Shape" },
    };
    RBGraphicView view;
    // Several rows expect the same name, so a failure also prints the graphic's type to tell them
    // apart.
    for (const auto& [graphic, name] : cases)
        EXPECT_EQ(view.nameForGraphic(*graphic), QString::fromLatin1(name))
            << graphic->graphicType().toStdString();
}

} // namespace
