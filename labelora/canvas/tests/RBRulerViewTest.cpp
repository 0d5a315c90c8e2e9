/*
 * Checks what the rulers draw for a given unit and zoom, then how the canvas uses them as their
 * client. RecordingRuler notes the text and place of each label as it is painted, so a test has to
 * trigger a paint before it reads the labels. RulerScene reads them in order of distance from the
 * zero, whatever the drawing order. The class of new rulers is a static setting of
 * RulerScrollView; both fixtures install their own and reset it, or later scroll views in the
 * process would get it too.
 */
#include "labelora/canvas/RBRulerView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "platform/appkit/RulerScrollView.h"

#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::RulerScrollView;
using platform::RulerView;

struct Label {
    QString text;
    QPointF at;
};

// Keeps the labels it draws.
class RecordingRuler : public RBRulerView {
public:
    using RBRulerView::RBRulerView;
    std::vector<Label> labels;

protected:
    void drawLabel(QPainter& painter, const QString& text, const QPointF& at) override
    {
        labels.push_back({ text, at });
        // Passes the label on, so that the recording ruler still paints like the real one.
        RBRulerView::drawLabel(painter, text, at);
    }
};

// A scroll view with our rulers over a large document, the zero at the
// document's top-left corner.
struct RulerScene {
    RulerScene()
    {
        // The rulers must be fetched while this factory is installed; the static_casts below are
        // valid only for the class it makes.
        RulerScrollView::setRulerViewClass(
            [](RulerScrollView* scrollView, RulerView::Orientation orientation) {
                return new RecordingRuler(scrollView, orientation);
            });
        horizontal = static_cast<RecordingRuler*>(scrollView.horizontalRulerView());
        vertical = static_cast<RecordingRuler*>(scrollView.verticalRulerView());
        RulerScrollView::setRulerViewClass({});
        // The longest case has eight labels 144 points apart, the last 1008 points from the zero,
        // so 1300 leaves room for them.
        scrollView.resize(1300, 1300);
        document->resize(4000, 4000);
        scrollView.setWidget(document);
        scrollView.setHasHorizontalRuler(true);
        scrollView.setHasVerticalRuler(true);
        scrollView.setRulersVisible(true);
        for (RecordingRuler* ruler : { horizontal, vertical })
            ruler->setOriginOffset(-ruler->ruleThickness());
    }

    // The labels from the zero outwards: rightwards on the horizontal ruler,
    // downwards on the vertical one (whose zero lies at the top of the document).
    QStringList labelsFromZero(RecordingRuler* ruler, int count)
    {
        ruler->labels.clear();
        // grab() paints the widget at once, without a shown window or an event loop.
        ruler->grab();
        std::vector<std::pair<double, QString>> placed;
        for (const Label& label : ruler->labels) {
            // Horizontal labels start 3 points right of their tick. The vertical ruler's y grows
            // upwards, so the height minus y is the distance from the top.
            const double distance
                = ruler == horizontal ? label.at.x() - 3 : double(ruler->height()) - label.at.y();
            // The zero tick itself lies half a point past the zero.
            if (distance > -1)
                placed.emplace_back(distance, label.text);
        }
        std::sort(
            placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList texts;
        // With too few labels the list comes out shorter, and the comparison fails instead of
        // reading past the end.
        for (int i = 0; i < count && i < int(placed.size()); ++i)
            texts.append(placed[std::size_t(i)].second);
        return texts;
    }

    RulerScrollView scrollView;
    QWidget* document = new QWidget; // owned by the scroll view
    RecordingRuler* horizontal = nullptr;
    RecordingRuler* vertical = nullptr;
};

struct LabelCase {
    const char* units;
    double zoom;
    bool vertical;
    // The expected distance between two labelled ticks, in points on the ruler.
    double unitSize;
    QStringList labels;
};

TEST(RBRulerViewTest, LabelsFollowTheUnitsAndZoom)
{
    const QString half = QString(QChar(0x00BD));
    const QString quarter = QString(QChar(0x00BC));
    const QString threeQuarters = QString(QChar(0x00BE));
    // Units are grouped or divided to keep labels a readable distance apart. An inch at 0.25 takes
    // 18 points, so every second one is labelled, 36 apart. At 8 it takes 576 and is divided into
    // quarters of 144. Points count in hundreds: at 3 that is 300, halved to 150, hence labels 50
    // apart. Where inches are divided, the label at the zero is empty.
    const LabelCase cases[] = {
        { "Inches", 1.0, false, 72, { "0", "1", "2", "3" } },
        { "Inches", 0.25, false, 36, { "0", "2", "4", "6" } },
        { "Inches", 4.0, false, 144, { "", half, "1", "1" + half, "2" } },
        { "Inches", 8.0, false, 144, { "", quarter, half, threeQuarters, "1", "1" + quarter } },
        { "Points", 3.0, false, 150, { "0", "50", "100", "150" } },
        { "Centimeters", 1.0, false, 28.3464567 * 2, { "0", "2", "4", "6" } },
        { "Inches", 8.0, true, 144,
            { "", quarter, half, threeQuarters, "1", "1" + quarter, "1" + half, "1" + threeQuarters } },
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " at " << c.zoom << (c.vertical ? " vertical" : ""));
        // A fresh scene for each case, so no unit or zoom carries over from the one before.
        RulerScene scene;
        RecordingRuler* ruler = c.vertical ? scene.vertical : scene.horizontal;
        ruler->setMeasurementUnits(QString::fromLatin1(c.units));
        ruler->setZoomFactor(c.zoom);
        EXPECT_NEAR(ruler->unitSize(), c.unitSize, 1e-9);
        EXPECT_EQ(scene.labelsFromZero(ruler, int(c.labels.size())), c.labels);
    }
}

TEST(RBRulerViewTest, UnitFieldsForTheZoom)
{
    RulerScene scene;
    RBRulerView* ruler = scene.horizontal;
    ruler->setMeasurementUnits(QStringLiteral("Inches"));
    ruler->setZoomFactor(8.0);
    // Divider 4 and multiplier 1 mean a label at each quarter of an inch.
    EXPECT_EQ(ruler->unitDivider(), 4);
    EXPECT_EQ(ruler->unitMultiplier(), 1);
    ruler->setZoomFactor(0.25);
    // At a quarter of the size, the labels go to every second inch.
    EXPECT_EQ(ruler->unitMultiplier(), 2);
    // A name other than inches and centimetres measures in hundreds of points.
    ruler->setMeasurementUnits(QStringLiteral("Picas"));
    EXPECT_EQ(ruler->labelMultiplier(), 100);
    // The unknown name is kept as given, although the ruler measures in points.
    EXPECT_EQ(ruler->measurementUnits(), QStringLiteral("Picas"));
}

TEST(RBRulerViewTest, LabelsOfTicksOutsideTheRedrawnPartAreDrawnToo)
{
    RulerScene scene;
    RecordingRuler* ruler = scene.horizontal;
    ruler->setMeasurementUnits(QStringLiteral("Inches"));
    ruler->setZoomFactor(1.0);
    ruler->labels.clear();
    // Only 10 points wide, yet the labelled ticks on both sides get their labels.
    QImage image(ruler->size(), QImage::Format_ARGB32);
    // The strip runs from 100 to 110, between the ticks at 72 and 144. A label extends from its
    // tick, so one that starts outside may reach into the strip and would be cut if skipped.
    ruler->render(&image, QPoint(), QRegion(100, 0, 10, ruler->height()));
    QStringList texts;
    for (const Label& label : ruler->labels)
        texts.append(label.text);
    EXPECT_EQ(texts, (QStringList { "0", "1", "2" }));
}

} // namespace

namespace {

// ---- The canvas as the rulers' client ----

class RulerClientTest : public ::testing::Test, public canvas_test::CanvasScene<> {
protected:
    RulerClientTest()
    {
        // Stays installed until the destructor, since the rulers are first asked for in the tests
        // themselves.
        RulerScrollView::setRulerViewClass(
            [](RulerScrollView* scrollView, RulerView::Orientation orientation) {
                return new RBRulerView(scrollView, orientation);
            });
        scrollView.resize(500, 500);
        scrollView.setWidget(&view); // the scroll view owns the canvas from here
        view.resize(1000, 1000);
    }
    ~RulerClientTest() override
    {
        RulerScrollView::setRulerViewClass({});
        // Takes the canvas back before the scroll view is destroyed. The canvas is a member of the
        // base class, not a heap object, and the scroll view would otherwise delete it.
        scrollView.takeWidget();
    }

    RulerScrollView scrollView;
};

TEST_F(RulerClientTest, ToggleShowsAndHidesAndSizesTheAreasOnce)
{
    EXPECT_FALSE(view.rulersShown());
    view.toggleRuler();
    EXPECT_TRUE(view.rulersShown());
    RulerView* horizontal = scrollView.horizontalRulerView();
    // The first showing reserves 8 for markers and 10 for the accessory view.
    EXPECT_DOUBLE_EQ(horizontal->reservedThicknessForMarkers(), 8);
    EXPECT_DOUBLE_EQ(horizontal->reservedThicknessForAccessoryView(), 10);
    EXPECT_DOUBLE_EQ(scrollView.verticalRulerView()->reservedThicknessForMarkers(), 8);
    EXPECT_EQ(horizontal->clientView(), &view);

    view.toggleRuler();
    EXPECT_FALSE(view.rulersShown());
    // A value unlike the canvas's own: if the third toggle reserved the areas again, the 3 would
    // turn back into 8.
    horizontal->setReservedThicknessForMarkers(3);
    view.toggleRuler();
    EXPECT_TRUE(view.rulersShown());
    EXPECT_DOUBLE_EQ(horizontal->reservedThicknessForMarkers(), 3);
}

TEST_F(RulerClientTest, SelectionChangesClearTheMarkers)
{
    view.toggleRuler();
    RulerView* horizontal = scrollView.horizontalRulerView();
    // Placed by hand, so that there is something for the selection change to clear.
    horizontal->setMarkers({ platform::RulerMarker { 5, QImage() } });
    auto box = std::make_shared<canvas_test::Box>();
    box->setBounds(QRectF(10, 10, 10, 10));
    document.insertGraphic(box, 0, 0, 0);
    view.selectGraphic(box);
    EXPECT_TRUE(horizontal->markers().isEmpty());
}

TEST_F(RulerClientTest, EchoShowsThreeLinesPerRulerUntilItStops)
{
    controller.zoom = 2;
    view.toggleRuler();
    RulerView* horizontal = scrollView.horizontalRulerView();
    RulerView* vertical = scrollView.verticalRulerView();
    view.beginEchoingMoveToRulers(QRectF(10, 20, 30, 40));
    // The lines mark the left edge, middle and right edge: 10, 25 and 40 on the page, doubled by
    // the zoom.
    EXPECT_EQ(horizontal->rulerlineLocations(), (QList<double> { 20, 50, 80 }));
    EXPECT_EQ(view.horizontalRulerLineRect(), QRectF(20, 40, 60, 80));
    // The vertical ruler counts upwards from its bottom edge.
    const double h = vertical->height();
    // Top, middle and bottom are 20, 40 and 60 on the page and 40, 80 and 120 zoomed. Counted from
    // the bottom edge their order turns round, so the lowest line comes first.
    EXPECT_EQ(vertical->rulerlineLocations(), (QList<double> { h - 120, h - 80, h - 40 }));

    view.continueEchoingMoveToRulers(QRectF(15, 20, 30, 40));
    // A move by 5 on the page shifts the lines by 10, and they replace the former three instead of
    // adding to them.
    EXPECT_EQ(horizontal->rulerlineLocations(), (QList<double> { 30, 60, 90 }));
    EXPECT_EQ(vertical->rulerlineLocations().size(), 3);

    view.stopEchoingMoveToRulers();
    EXPECT_TRUE(horizontal->rulerlineLocations().isEmpty());
    EXPECT_TRUE(vertical->rulerlineLocations().isEmpty());
    EXPECT_EQ(view.horizontalRulerLineRect(), QRectF());
    EXPECT_EQ(view.verticalRulerLineRect(), QRectF());
}

} // namespace
