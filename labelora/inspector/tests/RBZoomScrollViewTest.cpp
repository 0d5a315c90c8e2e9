/*
 * Exercises the pop-ups that RBZoomScrollView places beside its horizontal scroller: their items,
 * titles, sizes and positions. Every test builds its own view, drives it through the view's public
 * calls or a simulated click, and reads the outcome back from the buttons. ASSERT guards a count
 * or an image that the checks after it depend on, while EXPECT lets the remaining checks run.
 * Positions are compared only after conversion to one coordinate system, or between edges that
 * line up directly.
 */
#include "labelora/inspector/RBZoomScrollView.h"

#include "frameworks/QKAppKit/QKPopUpImageButton.h"
#include "platform/graphics/ImageResources.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class RBZoomScrollViewTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so the image folder is set before any
    // test body creates its view.
    RBZoomScrollViewTest()
    {
        // The macro must expand to a string literal, because it is joined to the suffix at compile
        // time. cleanPath then resolves the dots as text: /a/b/c/d gives /a/resources.
        platform::ImageResources::sharedResources().setResourceFolder(
            QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
    }
};

TEST_F(RBZoomScrollViewTest, TheCustomZoomItemIsReplacedInPlace)
{
    RBZoomScrollView scroll;
    QKPopUpImageButton* zoom = scroll.zoomPopup();
    ASSERT_EQ(zoom->numberOfItems(), 16);
    EXPECT_EQ(zoom->indexOfSelectedItem(), 4);
    EXPECT_EQ(zoom->titleOfSelectedItem(), QStringLiteral("100%"));
    EXPECT_EQ(zoom->itemTitleAtIndex(14), QString());
    // The leading space tells the custom item's title from the preset "100%" at index 4.
    EXPECT_EQ(zoom->itemTitleAtIndex(15), QStringLiteral(" 100%"));
    EXPECT_EQ(zoom->size(), QSize(62, 16));

    // Two values in a row show that the second replaces the first: appending instead would raise
    // the count to 17 on the first pass.
    for (const qint64 percent : { 37, 2400 }) {
        scroll.setZoomPercent(percent);
        EXPECT_EQ(zoom->numberOfItems(), 16);
        EXPECT_EQ(zoom->indexOfSelectedItem(), RBZoomScrollView::CustomZoomItem);
        EXPECT_EQ(zoom->titleOfSelectedItem(), QStringLiteral(" %1%").arg(percent));
    }
    EXPECT_EQ(zoom->itemTitleAtIndex(13), QStringLiteral("2100%"));
}

TEST_F(RBZoomScrollViewTest, ChoosingAnItemSelectsItAndTellsTheAction)
{
    RBZoomScrollView scroll;
    // No item has index -1, so the check on 6 also fails if the action never runs.
    qint64 told = -1;
    scroll.setZoomPopupAction([&](qint64 index) { told = index; });
    scroll.zoomPopup()->performClickOnItem(6);
    EXPECT_EQ(told, 6);
    EXPECT_EQ(scroll.zoomPopup()->titleOfSelectedItem(), QStringLiteral("200%"));
}

TEST_F(RBZoomScrollViewTest, RemovingAllLayerNamesKeepsTheEditCommand)
{
    RBZoomScrollView scroll;
    scroll.addLayerPopup();
    // Inserting at 0 each time reverses the order to Top, Middle, Bottom. With the separator and
    // the edit command that makes 5 items.
    for (const char* name : { "Bottom", "Middle", "Top" })
        scroll.insertLayerName(QString::fromLatin1(name), 0);
    QKPopUpImageButton* layers = scroll.layerPopup();
    ASSERT_EQ(layers->numberOfItems(), 5);
    EXPECT_EQ(layers->itemTitleAtIndex(0), QStringLiteral("Top"));
    scroll.selectLayerNameAtIndex(1);
    EXPECT_EQ(layers->titleOfSelectedItem(), QStringLiteral("Middle"));
    // Removes Middle while it is selected, and Bottom moves up from 2 to 1.
    scroll.removeLayerNameAtIndex(1);
    EXPECT_EQ(layers->itemTitleAtIndex(1), QStringLiteral("Bottom"));

    scroll.removeAllLayerNames();
    ASSERT_EQ(layers->numberOfItems(), 2);
    EXPECT_TRUE(layers->menu()->actions().at(0)->isSeparator());
    EXPECT_EQ(scroll.editLayersItemIndex(), 1);
    EXPECT_EQ(layers->size(), QSize(81, 16));
}

// Each layer name shows whole in the pop-up's title, which widens for a long
// name, moves the scroller along, and narrows back to its image once the name is gone.
TEST_F(RBZoomScrollViewTest, TheLayerPopupShowsEveryLayerNameWhole)
{
    RBZoomScrollView scroll;
    scroll.addLayerPopup();
    scroll.resize(500, 300);
    // Qt may hold back a hidden widget's resize event until it is shown, so positions are read
    // only after this.
    scroll.show();
    QKPopUpImageButton* layers = scroll.layerPopup();
    // x() is relative to each widget's own parent; mapping to the view makes the values
    // comparable.
    const auto left = [&](QWidget* widget) { return widget->mapTo(&scroll, QPoint(0, 0)).x(); };
    const QStringList names { "Background", "Foreground", "Pictures and photographs of the class" };
    for (const QString& name : names)
        scroll.insertLayerName(name, scroll.numberOfLayerNames());
    for (qint64 i = 0; i < names.size(); ++i) {
        scroll.selectLayerNameAtIndex(i);
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_LE(QFontMetricsF(layers->font()).horizontalAdvance(layers->titleOfSelectedItem()),
            layers->titleRect().width());
        EXPECT_EQ(left(scroll.horizontalScrollBar()), left(layers) + layers->width());
    }
    EXPECT_GT(layers->width(), 81);
    // Index 2 is the long name, still selected from the loop's last pass.
    scroll.removeLayerNameAtIndex(2);
    EXPECT_EQ(layers->size(), QSize(81, 16));
    EXPECT_EQ(left(scroll.horizontalScrollBar()), left(layers) + 81);
}

TEST_F(RBZoomScrollViewTest, PopupsSitLeftOfTheScrollerAsZoomDpiLayer)
{
    // Both creation orders must give the same row.
    for (const bool dpiFirst : { true, false }) {
        RBZoomScrollView scroll;
        if (dpiFirst) {
            scroll.addDpiPopup();
            EXPECT_EQ(scroll.dpiPopupButton()->x(), scroll.zoomPopup()->x() + 62)
                << "made beside the zoom pop-up";
            scroll.addLayerPopup();
        } else {
            scroll.addLayerPopup();
            scroll.addDpiPopup();
        }
        scroll.resize(500, 300);
        scroll.show();
        const auto left = [&](QWidget* widget) { return widget->mapTo(&scroll, QPoint(0, 0)).x(); };
        QKPopUpImageButton* dpi = scroll.dpiPopupButton();
        EXPECT_EQ(dpi->size(), QSize(22, 15)) << "the size of its image";
        // With the row's left edge at 0, the pop-ups start at 0, 62 and 84, and the scroller at
        // 165.
        EXPECT_EQ(left(scroll.zoomPopup()), left(scroll.horizontalScrollBar()->parentWidget())) << dpiFirst;
        EXPECT_EQ(left(dpi), left(scroll.zoomPopup()) + 62) << dpiFirst;
        EXPECT_EQ(left(scroll.layerPopup()), left(dpi) + dpi->width()) << dpiFirst;
        EXPECT_EQ(left(scroll.horizontalScrollBar()), left(scroll.layerPopup()) + 81) << dpiFirst;
        const QWidget* row = scroll.horizontalScrollBar()->parentWidget();
        for (const QKPopUpImageButton* popup : { scroll.zoomPopup(), dpi, scroll.layerPopup() })
            EXPECT_EQ(popup->geometry().bottom(), row->geometry().bottom()) << "stands on the bottom edge";
    }
}

TEST_F(RBZoomScrollViewTest, ThePopupShowsItsImage)
{
    RBZoomScrollView scroll;
    const QImage shown = scroll.zoomPopup()->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    // Lightness runs from 0 to 255. Three pixels in from the right edge at half height, the sample
    // expects face, not title or arrow.
    const QColor inside = shown.pixelColor(shown.width() - 3, shown.height() / 2);
    EXPECT_GT(inside.lightness(), 200) << "the light face of the image";
    const QColor arrow = shown.pixelColor(4, 8);
    EXPECT_LT(arrow.lightness(), 150) << "the arrow left of the title";
}

} // namespace
