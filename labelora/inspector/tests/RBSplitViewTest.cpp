#include "labelora/inspector/RBSplitView.h"

#include <gtest/gtest.h>

namespace {

TEST(RBSplitViewTest, GrabStripsLieInTheFollowingPaneAndDisabledDividersHaveNone)
{
    RBSplitView split(true);
    split.resize(300, 200);
    for (int i = 0; i < 3; ++i)
        split.addSubview(new QWidget);
    split.setSubviewLengths({ 100, 100, 100 });
    const QRectF second = split.subviews().at(1)->geometry();
    EXPECT_EQ(split.dividerRectAtIndex(0), QRectF(second.x(), second.y(), 8, second.height()));
    split.setDividerEnabledArray({ 1 });
    EXPECT_TRUE(split.dividerRectAtIndex(0).isEmpty());
    const QRectF third = split.subviews().at(2)->geometry();
    EXPECT_EQ(split.dividerRectAtIndex(1), QRectF(third.x(), third.y(), 8, third.height()));
    EXPECT_TRUE(split.dividerRectAtIndex(2).isEmpty()) << "no divider after the last pane";

    RBSplitView rows(false);
    rows.resize(200, 300);
    rows.addSubview(new QWidget);
    rows.addSubview(new QWidget);
    rows.setSubviewLengths({ 120, 180 });
    const QRectF lower = rows.subviews().at(1)->geometry();
    EXPECT_EQ(rows.dividerRectAtIndex(0), QRectF(lower.x(), lower.y(), lower.width(), 8));
}

TEST(RBSplitViewTest, OnePointDividerIsAGreyLine)
{
    RBSplitView split(true);
    split.resize(200, 50);
    split.setDividerThickness(1);
    split.addSubview(new QWidget);
    split.addSubview(new QWidget);
    split.setSubviewLengths({ 80, 119 });
    QImage image(split.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    split.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int at = int(split.positionOfDivider(0));
    EXPECT_EQ(image.pixelColor(at, 25), QColor(155, 155, 155));
}

} // namespace
