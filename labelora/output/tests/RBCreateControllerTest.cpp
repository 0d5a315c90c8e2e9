// The preview: its page count, the pages it draws and its zoom.
#include "labelora/output/tests/RBPreviewTestSupport.h"

#include "labelora/inspector/RBPageView.h"
#include "labelora/inspector/RBZoomScrollView.h"
#include "labelora/output/RBCreateController.h"
#include "labelora/output/RBRenderingView.h"

#include "frameworks/QKAppKit/QKPopUpImageButton.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

using namespace merge_test;
using namespace preview_test;

namespace {

TEST_F(CreateController, ThousandRecordsReadThirtyFourPagesAndOnlyVisiblePagesAreDrawn)
{
    // A sheet takes 30 records: 33 pages hold only 990 of the 1000, so a 34th is needed.
    sheetWithRecords(1000);
    QWidget area;
    area.resize(700, 600);
    RBCreateController preview;
    // The window comes first, and the preview must be updated before its page count is read.
    preview.setWindowController(&window());
    preview.showPageInView(&area, QRectF(0, 0, 700, 566));
    preview.updateViewWithNewRenderingView(true);
    QLabel count;
    preview.updatePageCountText(&count);
    EXPECT_EQ(count.text(), "34 pages");
    EXPECT_EQ(preview.pageView()->numPages(), 34);

    // The top of the sheet: pages 0 and 1 meet it, no others.
    const QRectF top(0, 0, 700, 900);
    EXPECT_EQ(preview.pagesInRect(top), std::make_pair(qint64(0), qint64(1)));
    QImage image(700, 900, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        preview.renderGraphicsInRect(painter, top);
    }
    // The number left behind is that of the last page drawn, so drawing stopped at page 1 and did
    // not run through all 34. Drawing is switched off again afterwards.
    EXPECT_EQ(preview.renderingView()->pageNum(), 1);
    EXPECT_FALSE(preview.renderingView()->drawingEnabled());
    // Page 20 of the sheet, and past its end.
    const QRectF page20 = preview.pageView()->pageRectForPageNum(20, 7);
    // The inset of 10 keeps the rectangle away from the neighbouring pages. A rectangle that meets
    // no page gives -1 as the first page.
    EXPECT_EQ(preview.pagesInRect(page20.adjusted(10, 10, -10, -10)), std::make_pair(qint64(20), qint64(20)));
    EXPECT_EQ(preview.pagesInRect(QRectF(0, 40000, 700, 100)).first, -1);
}

TEST_F(CreateController, PageCountTextAndZoomItems)
{
    sheetWithRecords(25);
    RBCreateController preview;
    preview.setWindowController(&window());
    preview.updateViewWithNewRenderingView(true);
    QLabel count;
    preview.updatePageCountText(&count);
    EXPECT_EQ(count.text(), "1 page");
    // Only the first three indexes move the slider, to 6.0, 2.3 and 10.0 in that order; 14, 15 and
    // -1 must leave it alone.
    for (const qint64 index : { qint64(4), qint64(0), qint64(13), qint64(14), qint64(15), qint64(-1) })
        preview.zoomPopupAction(index);
    EXPECT_EQ(window().sliderValues, QList<double>({ 6.0, 2.3, 10.0 }));

    // The scroll view's zoom pop-up reaches the same action.
    window().sliderValues.clear();
    QKPopUpImageButton* zoom = preview.scrollView()->zoomPopup();
    zoom->performClickOnItem(6);
    zoom->performClickOnItem(14);
    EXPECT_EQ(window().sliderValues, QList<double>({ 7.3 }));
}

TEST_F(CreateController, ZoomKeepsTheCentreAndAnEmptySheetDrawsNothing)
{
    // At 30 records a page this makes four pages, enough height to scroll down to 1000.
    sheetWithRecords(100);
    QWidget area;
    area.resize(500, 434);
    RBCreateController preview;
    preview.setWindowController(&window());
    preview.showPageInView(&area, QRectF(0, 0, 500, 400));
    preview.updateViewWithNewRenderingView(true);
    area.show();
    RBZoomScrollView* scroll = preview.scrollView();
    scroll->verticalScrollBar()->setValue(1000);
    const QSize before = preview.pageView()->size();
    // The centre is taken as a fraction of the view's height, because its position in pixels
    // changes with the zoom.
    const double centreY
        = (scroll->verticalScrollBar()->value() + scroll->viewport()->height() / 2.0) / before.height();
    window().zoom = 2;
    preview.setZoomFactor(2);
    const QSize after = preview.pageView()->size();
    const double centreAfter
        = (scroll->verticalScrollBar()->value() + scroll->viewport()->height() / 2.0) / after.height();
    // The margin of one hundredth of the height leaves room for whole-pixel scroll positions.
    EXPECT_NEAR(centreAfter, centreY, 0.01);
    EXPECT_EQ(scroll->zoomPopup()->titleOfSelectedItem(), QStringLiteral(" 200%"));

    // A page size of zero (a layout without a page) neither divides by zero nor draws.
    document.dimensionInfo().insert("pageWidth", 0.0);
    document.dimensionInfo().insert("pageHeight", 0.0);
    // Setting the zoom again makes the preview work with the zero page size.
    preview.setZoomFactor(2);
    EXPECT_EQ(preview.pagesInRect(QRectF(0, 0, 100, 100)).first, -1);
}

TEST_F(CreateController, AWindowThatWentAwayIsNotCalled)
{
    sheetWithRecords(3);
    RBCreateController preview;
    preview.setWindowController(&window());
    preview.updateViewWithNewRenderingView(true);
    // The preview outlives its window here, so each later call has to notice that it is gone. Item
    // 4 is one that would otherwise move the window's slider.
    _window.reset();
    preview.zoomPopupAction(4);
    preview.updateViewWithNewRenderingView(false);
    // Without a window the paper size comes from the shared print settings.
    EXPECT_EQ(preview.paperSize(), platform::PrintInfo::sharedPrintInfo()->paperSize());
}

} // namespace
