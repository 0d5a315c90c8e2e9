/*
 * Renders reduced previews of label sheets and checks their size and the colour of chosen pixels.
 * Layouts are maps with lengths in points, drawn at a scale of 0.222222 with the paper starting at
 * (10, 15) in the image. Tests change one base sheet, render it and use firstLabelRect on the same
 * map to find where to probe; disc sheets have their own map format and drawing function.
 */
#include "labelora/shell/RBPaperPreview.h"

#include <gtest/gtest.h>

namespace {

// The figures fill the page exactly: 13.5 + 3 × 189 + 2 × 9 + 13.5 = 612 and 36 + 10 × 72 + 36 =
// 792.
QVariantMap sheet()
{
    // 3 columns of 2.625 × 1 inch labels with 0.125 inch gaps on US Letter.
    return { { "paperSize", "Letter" }, { "labelWidth", 189.0 }, { "labelHeight", 72.0 }, { "numRows", 10 },
        { "numColumns", 3 }, { "topMargin", 36.0 }, { "leftMargin", 13.5 }, { "hLabelSpace", 9.0 },
        { "vLabelSpace", 0.0 } };
}

// Lightness runs from 0 to 255 with white at 255, so this accepts a range of shades instead of one
// exact colour.
bool isDark(const QColor& c)
{
    return c.lightness() < 160;
}

TEST(RBPaperPreview, SheetIsUprightWithLabelsOnWhitePaper)
{
    const QImage image = rbpreview::createPreviewImage(sheet(), false);
    // Truncation counts: 612 × 0.222222 is just under 136 and becomes 135, so the image is 155 ×
    // 200.
    EXPECT_EQ(image.size(), QSize(int(612 * 0.222222) + 20, int(792 * 0.222222) + 25));
    const QRectF first = rbpreview::firstLabelRect(sheet(), false);
    EXPECT_EQ(first.topLeft(), QPointF(10 + 13.5 * 0.222222, 15 + 36 * 0.222222));
    EXPECT_EQ(image.pixelColor(first.center().toPoint()), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(12, 17), QColor(Qt::white)); // paper margin
}

TEST(RBPaperPreview, TooWideARowTurnsThePaper)
{
    QVariantMap wide = sheet();
    // Three labels and two gaps now take 798 points, more than the 612 of upright Letter, so the
    // long side is expected across.
    wide.insert("labelWidth", 260.0);
    const QImage image = rbpreview::createPreviewImage(wide, false);
    EXPECT_EQ(image.size(), QSize(int(792 * 0.222222) + 20, int(612 * 0.222222) + 25));
}

TEST(RBPaperPreview, RoundedCornersAndRoundLabelsAreDarkenedOutside)
{
    QVariantMap rounded = sheet();
    // A radius of 36 is half the label height, about 8 pixels in the preview. The corner probes
    // fall outside the arc, while the middle of the top edge stays white.
    rounded.insert("cornerRadius", 36.0);
    QImage image = rbpreview::createPreviewImage(rounded, false);
    QRectF label = rbpreview::firstLabelRect(rounded, false);
    EXPECT_TRUE(isDark(image.pixelColor((label.topLeft() + QPointF(1, 1)).toPoint())));
    EXPECT_TRUE(isDark(image.pixelColor((label.bottomRight() - QPointF(1.5, 1.5)).toPoint())));
    EXPECT_EQ(image.pixelColor(label.center().toPoint()), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(QPointF(label.center().x(), label.top() + 1).toPoint()), QColor(Qt::white));

    QVariantMap round = sheet();
    round.insert("labelWidth", 144.0);
    round.insert("labelHeight", 144.0);
    // Four rows of 144 points fit the page height; the base sheet's ten would not.
    round.insert("numRows", 4);
    round.insert("outerDiameter", 144.0);
    round.insert("innerDiameter", 36.0);
    image = rbpreview::createPreviewImage(round, false);
    label = rbpreview::firstLabelRect(round, false);
    EXPECT_TRUE(isDark(image.pixelColor((label.topLeft() + QPointF(2, 2)).toPoint())));
    EXPECT_TRUE(isDark(image.pixelColor(label.center().toPoint()))); // the hole
    // Ten pixels from the centre lies on the ring, between the hole's radius of 4 and the outer
    // radius of 16.
    EXPECT_EQ(
        image.pixelColor(QPointF(label.center().x() + 10, label.center().y()).toPoint()), QColor(Qt::white));
}

TEST(RBPaperPreview, ZeroRowsShowOneLabelAsThePaper)
{
    QVariantMap roll = sheet();
    // With no rows the label itself acts as the paper, giving 41 + 20 by 15 + 25 pixels.
    roll.insert("numRows", 0);
    const QImage image = rbpreview::createPreviewImage(roll, false);
    EXPECT_EQ(image.size(), QSize(int(189 * 0.222222) + 20, int(72 * 0.222222) + 25));
}

TEST(RBPaperPreview, DiscSheetDrawsDiscsWithHoles)
{
    const QVariantMap disc { { "paperSize", "Letter" },
        { "labels",
            QVariantList {
                QVariantMap { { "labelType", "CDDisc" }, { "x", "20" }, { "y", "20" }, { "width", "117" },
                    { "height", "117" }, { "outerDiameter", "117" }, { "innerDiameter", "41" } } } } };
    const QImage image = rbpreview::createDiscPreviewImage(disc);
    // Disc lengths are millimetres held as strings, so the preview scale is multiplied by the
    // points per millimetre, 72 / 25.4.
    const double v = 0.222222 * 2.83464567;
    const QPointF centre(10 + (20 + 58.5) * v, 15 + (20 + 58.5) * v);
    EXPECT_NE(image.pixelColor(centre.toPoint()), QColor(Qt::white));
    // 40 mm from the centre is between the hole's radius of 20.5 and the disc's 58.5.
    EXPECT_EQ(image.pixelColor((centre + QPointF(40 * v, 0)).toPoint()), QColor(Qt::white));
}

} // namespace
