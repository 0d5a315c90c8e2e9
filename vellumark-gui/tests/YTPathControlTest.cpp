#include "vellumark-gui/YTPathControl.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(YTPathControl, WidthsShrinkMiddleFirstThenTheFirstThenTheLast)
{
    struct Case {
        QList<int> widths;
        int available;
        QList<int> shrunk;
    };
    const Case cases[] = {
        { { 30, 100, 100, 70 }, 200, { 30, 50, 50, 70 } }, // 300 into 200: the middle halves
        { { 30, 33, 47, 70 }, 150, { 30, 20, 29, 70 } }, // in proportion, truncated
        { { 60, 40, 40, 70 }, 150, { 50, 15, 15, 70 } }, // middle at 15, then the first
        { { 30, 40, 40, 70 }, 100, { 15, 15, 15, 55 } }, // then the last
        { { 30, 40, 40, 70 }, 20, { 15, 15, 15, 15 } }, { { 30, 70 }, 60, { 15, 45 } }, // no middle
        { { 30, 70 }, 100, { 30, 70 } }, // fits
        { { 100 }, 50, { 100 } }, // one segment never shrinks
    };
    for (const Case& c : cases)
        EXPECT_EQ(YTPathControl::shrunkWidths(c.widths, c.available), c.shrunk) << c.available;
}

// Shrunk segments show as much of their labels as fits before their right
// piece, cut with an ellipsis, and nothing when not even a letter fits.
TEST(YTPathControl, ShrunkLabelsAreCutShortWithinTheirSegments)
{
    YTPathControl bar;
    bar.resize(10, 22);
    const QStringList labels { "W", "Colors", "Zivariv Orever", "ALL TYPES" };
    bar.setPath(labels, 1000);
    const YTPathCell& cell = bar.pathCell();
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(cell.shownLabel(i, cell.segmentDrawingFrame(i, 22)), labels[i]) << "room for all";

    bar.setPath(labels, 150);
    const QFontMetricsF metrics(cell.font());
    EXPECT_EQ(cell.shownLabel(1, cell.segmentDrawingFrame(1, 22)), QString()) << bar.widthForSegment(1);
    EXPECT_EQ(cell.shownLabel(3, cell.segmentDrawingFrame(3, 22)), "ALL TYPES") << "the last keeps its width";
    bar.setPath(labels, 230);
    const QRectF frame = cell.segmentDrawingFrame(2, 22);
    const QString cut = cell.shownLabel(2, frame);
    ASSERT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_TRUE(labels[2].startsWith(cut.chopped(1))) << cut.toStdString();
    // Its text ends before the segment's right arrow, under which the next one begins.
    EXPECT_LE(13 + metrics.horizontalAdvance(cut), frame.width() - 9);
}

TEST(YTPathControl, ASegmentIsItsLabelPlusTwentyAndTheBarTakesTheSum)
{
    YTPathControl bar;
    bar.resize(10, 22);
    bar.setPath({ "W", "Kits", "A kit with a long name" }, 1000);
    ASSERT_EQ(bar.segmentCount(), 3);
    int sum = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar.widthForSegment(i), YTPathControl::widthForLabel(bar.labelForSegment(i)));
        EXPECT_GT(bar.widthForSegment(i), 20);
        sum += int(bar.widthForSegment(i));
    }
    EXPECT_EQ(bar.width(), sum);
    bar.setPath({ "W", "Kits", "A kit with a long name" }, 80);
    EXPECT_EQ(bar.width(), 80);
}

TEST(YTPathControl, SegmentsOverlapAtTheirJointsAndThePressedOneIsHighlighted)
{
    YTPathControl bar;
    bar.resize(10, 22);
    bar.setPath({ "W", "Kits", "Leaves" }, 1000);
    const YTPathCell& cell = bar.pathCell();
    const double w0 = bar.widthForSegment(0);
    const double w1 = bar.widthForSegment(1);
    EXPECT_EQ(cell.segmentDrawingFrame(0, 22), QRectF(0, 0, w0 + 4, 22));
    EXPECT_EQ(cell.segmentDrawingFrame(1, 22), QRectF(w0 - 4, 0, w1 + 8, 22));
    EXPECT_EQ(cell.segmentDrawingFrame(2, 22), QRectF(w0 + w1 - 4, 0, bar.widthForSegment(2) + 4, 22));

    // A probe in the middle piece of segment 1, between its labels' glyphs and the edges.
    const QPoint probe(int(w0 + 6), 19);
    const QImage normal = bar.grab().toImage();
    bar.setSelectedSegment(1);
    const QImage highlighted = bar.grab().toImage();
    EXPECT_GT(normal.pixelColor(probe).lightness(), 180) << "the light look";
    EXPECT_LT(highlighted.pixelColor(probe).lightness(), normal.pixelColor(probe).lightness());
    EXPECT_EQ(highlighted.pixelColor(QPoint(int(w0 + w1 + 10), 19)),
        normal.pixelColor(QPoint(int(w0 + w1 + 10), 19)))
        << "the others keep theirs";
    EXPECT_FALSE(YTPathCell::homeImage().isNull());
    QImage pieces[5];
    YTPathCell::getCellImageLeft(&pieces[0], &pieces[1], &pieces[2], &pieces[3], &pieces[4], true);
    for (const QImage& piece : pieces)
        EXPECT_FALSE(piece.isNull());
}

} // namespace
