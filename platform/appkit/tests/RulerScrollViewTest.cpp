/*
 * Checks the layout, the coordinate conversion and the ruler lines of a scroll view with rulers.
 * The scene puts a 1000 by 800 document into a 300 by 200 view, which leaves room to scroll both
 * ways, and gives it two rulers that stay hidden until a test shows them. Rulers come from a
 * replaceable factory, which one test swaps for a ruler that counts upwards.
 */
#include "platform/appkit/RulerScrollView.h"

#include <QScrollBar>

#include <gtest/gtest.h>

using platform::RulerScrollView;
using platform::RulerView;

namespace {

struct Scene {
    Scene()
    {
        scrollView.resize(300, 200);
        document->resize(1000, 800);
        scrollView.setWidget(document);
        scrollView.setHasHorizontalRuler(true);
        scrollView.setHasVerticalRuler(true);
        scrollView.show();
    }
    RulerScrollView scrollView;
    QWidget* document = new QWidget; // owned by the scroll view
};

TEST(RulerScrollViewTest, VisibleRulersTakeTheirThicknessBesideTheDocument)
{
    Scene scene;
    RulerView* horizontal = scene.scrollView.horizontalRulerView();
    RulerView* vertical = scene.scrollView.verticalRulerView();
    horizontal->setReservedThicknessForMarkers(8);
    horizontal->setReservedThicknessForAccessoryView(10);
    // Having a ruler is not the same as showing it: until the rulers are visible, the viewport
    // keeps the full top left corner.
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_EQ(scene.scrollView.viewport()->geometry().topLeft(), scene.scrollView.contentsRect().topLeft());

    scene.scrollView.setRulersVisible(true);
    // The ruler itself takes 16, the markers 8 and the accessory view 10, together 34. The
    // vertical ruler below has nothing reserved and stays at 16.
    EXPECT_DOUBLE_EQ(horizontal->requiredThickness(), 34);
    const QRect viewport = scene.scrollView.viewport()->geometry();
    EXPECT_EQ(horizontal->geometry(), QRect(viewport.x(), viewport.y() - 34, viewport.width(), 34));
    EXPECT_EQ(vertical->geometry(), QRect(viewport.x() - 16, viewport.y(), 16, viewport.height()));
    EXPECT_TRUE(horizontal->isVisible());

    scene.scrollView.setRulersVisible(false);
    EXPECT_FALSE(vertical->isVisible());
    EXPECT_EQ(scene.scrollView.viewport()->geometry().topLeft(), scene.scrollView.contentsRect().topLeft());
}

TEST(RulerScrollViewTest, RectanglesConvertToEachRulerAfterScrolling)
{
    Scene scene;
    scene.scrollView.setRulersVisible(true);
    scene.scrollView.horizontalScrollBar()->setValue(50);
    scene.scrollView.verticalScrollBar()->setValue(30);
    EXPECT_EQ(scene.scrollView.documentVisibleRect().topLeft(), QPointF(50, 30));

    const QRectF rect(100, 60, 20, 10);
    RulerView* horizontal = scene.scrollView.horizontalRulerView();
    // The scroll offset is taken off: 100 - 50 = 50 across and 60 - 30 = 30 down, with the size
    // unchanged.
    EXPECT_EQ(horizontal->convertRectFromDocument(rect), QRectF(50, 30, 20, 10));
    // A flipped vertical ruler counts downwards like the document.
    RulerView* vertical = scene.scrollView.verticalRulerView();
    EXPECT_EQ(vertical->convertRectFromDocument(rect), QRectF(50, 30, 20, 10));
}

// An unflipped vertical ruler measures upwards from its bottom edge.
class UpwardRuler : public RulerView {
public:
    using RulerView::RulerView;
    bool isFlipped() const override { return false; }
};

TEST(RulerScrollViewTest, UnflippedVerticalRulerCountsUpwards)
{
    // This has to come before the scene, whose constructor makes the view create its rulers.
    RulerScrollView::setRulerViewClass([](RulerScrollView* scrollView, RulerView::Orientation orientation) {
        return new UpwardRuler(scrollView, orientation);
    });
    Scene scene;
    RulerView* vertical = scene.scrollView.verticalRulerView();
    // The factory is shared by all scroll views, so it is reset before a failing assertion can
    // leave the test early.
    RulerScrollView::setRulerViewClass({});
    scene.scrollView.setRulersVisible(true);
    scene.scrollView.verticalScrollBar()->setValue(30);
    ASSERT_NE(dynamic_cast<UpwardRuler*>(vertical), nullptr);
    const double height = vertical->height();
    // The rectangle's lower edge is at 60 + 10 = 70, which is 40 below the top of the view after
    // scrolling by 30. Measured from the bottom that is height - 40.
    EXPECT_EQ(vertical->convertRectFromDocument(QRectF(0, 60, 20, 10)), QRectF(0, height - 40, 20, 10));
    // The document from 30 to 30 + height is in view. Counted upwards it runs from -30 - height to
    // -30.
    EXPECT_EQ(vertical->documentVisibleRect(),
        QRectF(0, -30 - height, vertical->documentVisibleRect().width(), height));
}

TEST(RulerScrollViewTest, RulerLinesMoveAndMinusOneMeansNone)
{
    Scene scene;
    RulerView* ruler = scene.scrollView.horizontalRulerView();
    // An old location of -1 adds a line and a new location of -1 removes one. Moving 10 to 15 puts
    // the moved line last, so 10, 20 becomes 20, 15.
    ruler->moveRulerlineFromLocation(-1, 10);
    ruler->moveRulerlineFromLocation(-1, 20);
    ruler->moveRulerlineFromLocation(10, 15);
    EXPECT_EQ(ruler->rulerlineLocations(), (QList<double> { 20, 15 }));
    ruler->moveRulerlineFromLocation(20, -1);
    ruler->moveRulerlineFromLocation(15, -1);
    EXPECT_TRUE(ruler->rulerlineLocations().isEmpty());

    ruler->setMarkers({ platform::RulerMarker { 5, QImage() } });
    EXPECT_EQ(ruler->markers().size(), 1);
    ruler->setClientView(scene.document);
    EXPECT_EQ(ruler->clientView(), scene.document);
    ruler->setOriginOffset(12);
    ruler->setMeasurementUnits(QStringLiteral("Points"));
    EXPECT_DOUBLE_EQ(ruler->originOffset(), 12);
    EXPECT_EQ(ruler->measurementUnits(), QStringLiteral("Points"));
}

} // namespace
