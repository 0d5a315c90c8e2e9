/*
 * Pins down with worked numbers how a slider position becomes a zoom factor and how the drawer
 * tabs are sized, stacked and centred in their strip. Most expectations are literal results, so a
 * changed formula, stop or tab height shows up as a changed number. The last test instead loads
 * the images that the tab code names and measures their pixels, for which it points the shared
 * image folder at the resources.
 */
#include "labelora/shell/RBZoomSteps.h"
#include "labelora/shell/RBDrawerTabs.h"

#include "platform/graphics/ImageResources.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RBZoomSteps, SliderValuesGiveTheFormulasZoom)
{
    const struct {
        double slider;
        double zoom;
    } cases[] = { { 2, 0.2291 }, { 6, 1.0 }, { 7.3, 2.0014 }, { 9.538, 12.0087 }, { 9.7865, 16.0053 },
        { 10, 21.0 } };
    // The expected zooms are rounded to four decimals, so the comparison allows half of the last
    // digit.
    for (const auto& c : cases)
        EXPECT_NEAR(RBZoomSteps::zoomFactorForSliderValue(c.slider), c.zoom, 5e-5) << c.slider;
    EXPECT_EQ(RBZoomSteps::zoomFactorForSliderValue(6), 1.0);
    EXPECT_EQ(RBZoomSteps::sliderValueForStep(12), 9.538);
    // Step 12 is a stop, while 15 and -1 lie outside the range and must answer 0.
    EXPECT_EQ(RBZoomSteps::sliderValueForStep(15), 0);
    EXPECT_EQ(RBZoomSteps::sliderValueForStep(-1), 0);
}

TEST(RBZoomSteps, SliderValuesPastTheEndsStayFinite)
{
    // Positions beyond 10 give the zoom of 10, and -3 gives the zoom of 2, so both ends clamp. NaN
    // falls back to actual size.
    EXPECT_EQ(RBZoomSteps::zoomFactorForSliderValue(12), 21.0);
    EXPECT_EQ(RBZoomSteps::zoomFactorForSliderValue(40), 21.0);
    EXPECT_NEAR(RBZoomSteps::zoomFactorForSliderValue(-3), 0.2291, 5e-5);
    EXPECT_EQ(RBZoomSteps::zoomFactorForSliderValue(std::nan("")), 1.0);
}

TEST(RBZoomSteps, ZoomInAndOutStepAndStopAtTheEnds)
{
    // A start between two stops moves to its neighbour: 5.5 goes in to 6 and out to 5.09. The ends
    // hold, and 1.5, below the lowest stop, stays as it is in both directions.
    const struct {
        double from;
        double in;
        double out;
    } cases[] = { { 9.9, 10, 9.7865 }, { 10, 10, 9.7865 }, { 2, 2.3, 2 }, { 6, 6.8, 5.09 }, { 1.5, 1.5, 1.5 },
        { 5.5, 6, 5.09 } };
    for (const auto& c : cases) {
        EXPECT_EQ(RBZoomSteps::zoomInValue(c.from), c.in) << c.from;
        EXPECT_EQ(RBZoomSteps::zoomOutValue(c.from), c.out) << c.from;
    }
}

TEST(RBZoomSteps, SliderSnapsToActualSizeOnlyStrictlyInside)
{
    // The pull towards 6 reaches less than 0.3 to either side, so 6.29 snaps while 6.3 itself does
    // not.
    EXPECT_EQ(RBZoomSteps::snappedSliderValue(5.8), 6);
    EXPECT_EQ(RBZoomSteps::snappedSliderValue(6.29), 6);
    EXPECT_EQ(RBZoomSteps::snappedSliderValue(6.3), 6.3);
    EXPECT_EQ(RBZoomSteps::snappedSliderValue(5.7), 5.7);
}

TEST(RBZoomSteps, ZoomToFitNeverGoesBelowActualSizeAndFitsInTenths)
{
    EXPECT_EQ(RBZoomSteps::sliderValueToFit(QSizeF(612, 792), QSizeF(500, 500), 15), 0)
        << "a page larger than the view";
    const double value = RBZoomSteps::sliderValueToFit(QSizeF(252, 144), QSizeF(800, 600), 15);
    ASSERT_GT(value, 6);
    EXPECT_DOUBLE_EQ(value * 10, std::round(value * 10));
    // Each page side gets 70 added: 800 / 322 is about 2.48 and 600 / 214 about 2.80, so the width
    // limits the zoom here.
    const double room = std::min(800 / (252 + 70.0), 600 / (144 + 70.0));
    EXPECT_LE(RBZoomSteps::zoomFactorForSliderValue(value), room);
    EXPECT_GT(RBZoomSteps::zoomFactorForSliderValue(value + 0.1), room) << "the largest such value";
}

TEST(RBDrawerTabs, TheOpenDrawersTabIsTallerAndTheOneAboveNarrower)
{
    using namespace RBDrawerTabs;
    EXPECT_EQ(
        tabForDrawer(FavoritesDrawer, FavoritesDrawer).componentImageString, "FavoritesTab1|FavoritesTab1H");
    EXPECT_EQ(tabForDrawer(FavoritesDrawer, FavoritesDrawer).height, 87);
    EXPECT_EQ(
        tabForDrawer(FieldsDrawer, FavoritesDrawer).componentImageString, "ContactsTab0S|ContactsTab0SH");
    EXPECT_EQ(tabForDrawer(TextDrawer, FieldsDrawer).height, 56);
    EXPECT_EQ(tabForDrawer(GraphicsDrawer, TextDrawer).componentImageString, "GraphicsTab0S|GraphicsTab0SH");
    EXPECT_EQ(tabForDrawer(GraphicsDrawer, -1).height, 85);

    // Each top is the previous top plus the previous height: 12 + 79 = 91, 91 + 77 = 168, 168 + 64
    // = 232.
    const auto closed = tabFrames(-1);
    EXPECT_EQ(closed[FavoritesDrawer], QRectF(0, 12, 21, 79));
    EXPECT_EQ(closed[FieldsDrawer], QRectF(0, 91, 21, 77));
    EXPECT_EQ(closed[TextDrawer], QRectF(0, 168, 21, 64));
    EXPECT_EQ(closed[GraphicsDrawer], QRectF(0, 232, 21, 85));
    const auto fields = tabFrames(FieldsDrawer);
    // The open tab grows from 77 to 85 and the text tab shrinks from 64 to 56, so the graphics tab
    // still starts at 232.
    EXPECT_EQ(fields[GraphicsDrawer].top(), 12 + 79 + 85 + 56.0);
}

TEST(RBDrawerTabs, TheTabGroupSitsInTheMiddleOfTheStrip)
{
    const RBDrawerTabs::StripLayout tall = RBDrawerTabs::stripLayout(600);
    // Positions count from the bottom: the group starts at 136 and the upper filler at 465, which
    // leaves 329 for the group.
    EXPECT_EQ(tall.bottomFiller, QRectF(0, 1, 21, 135));
    EXPECT_EQ(tall.groupY, 136);
    EXPECT_EQ(tall.topFiller, QRectF(0, 465, 21, 135));
    const RBDrawerTabs::StripLayout low = RBDrawerTabs::stripLayout(300);
    EXPECT_EQ(low.groupY, -29) << "a strip lower than the group keeps the group's top at the top";
}

// Each tab's title is drawn whole inside the tab's rounded edge, in every
// look the tab takes.
TEST(RBDrawerTabs, EveryTabsTitleLiesInsideTheTab)
{
    auto& images = platform::ImageResources::sharedResources();
    const QString saved = images.resourceFolder();
    images.setResourceFolder(QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
    using namespace RBDrawerTabs;
    for (const qint64 open : { qint64(-1), qint64(FavoritesDrawer), qint64(FieldsDrawer), qint64(TextDrawer),
             qint64(GraphicsDrawer) }) {
        for (const Drawer drawer : { FavoritesDrawer, FieldsDrawer, TextDrawer, GraphicsDrawer }) {
            for (const QString& name :
                tabForDrawer(drawer, open).componentImageString.split(QLatin1Char('|'))) {
                SCOPED_TRACE(name.toStdString());
                const QImage tab = platform::imageNamed(name).convertToFormat(QImage::Format_ARGB32);
                ASSERT_EQ(tab.width(), 21);
                int ink = 0;
                int right = 0;
                for (int y = 0; y < tab.height(); ++y) {
                    for (int x = 0; x < tab.width(); ++x) {
                        if (qAlpha(tab.pixel(x, y)) > 200 && qGray(tab.pixel(x, y)) < 110) {
                            ++ink;
                            right = std::max(right, x);
                        }
                    }
                }
                // A blank image would leave right at 0 and pass the next check, so some ink must
                // be found first. With a width of 21 the last ink column may be 17, which keeps
                // columns 18 to 20 clear.
                EXPECT_GT(ink, 10);
                EXPECT_LE(right, tab.width() - 4);
            }
        }
    }
    images.setResourceFolder(saved);
}

} // namespace
