/*
 * Shows a small generated PDF in the view and checks page layout, scaling, scrolling and the
 * handling of bad data. Each test makes its own view and loads the same two-page Letter document,
 * so no files on disk are needed.
 */
#include "platform/appkit/PDFView.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

using platform::PDFView;

namespace {

// Writes the PDF into memory, with a red mark on the first page and nothing on the second.
QByteArray twoLetterPages()
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins({});
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 100, 100), Qt::red);
    writer.newPage();
    // Ending the painter finishes the PDF, so it has to come before the bytes are returned.
    painter.end();
    return data;
}

} // namespace

TEST(PDFView, ShowsThePagesOneBelowTheOtherAtTheScale)
{
    PDFView view;
    view.resize(300, 400);
    ASSERT_TRUE(view.setDocumentData(twoLetterPages()));
    ASSERT_EQ(view.pageCount(), 2);
    EXPECT_NEAR(view.pageSize(0).width(), 612, 1);
    const int fullHeight = view.documentView()->height();
    // Letter is 612 by 792 points, so two stacked pages need at least 1584 pixels at the initial
    // scale.
    EXPECT_GE(fullHeight, 2 * 792);

    QList<double> scales;
    QObject::connect(&view, &PDFView::scaleFactorChanged, [&](double factor) { scales.append(factor); });
    view.setScaleFactor(0.25);
    EXPECT_EQ(scales.count(), 1);
    EXPECT_LT(view.documentView()->height(), fullHeight / 2);
    // Setting the same factor again must not emit the signal, hence the count stays at 1.
    view.setScaleFactor(0.25);
    EXPECT_EQ(scales.count(), 1);
    // Too large a factor is clamped to the maximum, not refused.
    view.setScaleFactor(1000);
    EXPECT_EQ(view.scaleFactor(), PDFView::maximumScaleFactor);
}

TEST(PDFView, ScrollsTheLeastThatBringsARectangleIntoSight)
{
    PDFView view;
    view.resize(300, 400);
    view.show();
    ASSERT_TRUE(view.setDocumentData(twoLetterPages()));
    const QRect first = view.documentVisibleRect();
    EXPECT_EQ(first.topLeft(), QPoint(0, 0));
    // The rectangle is as large as the visible area, so it fits only when the view scrolls by
    // exactly 500.
    view.scrollRectToVisible(first.translated(0, 500));
    EXPECT_EQ(view.documentVisibleRect().top(), 500);
    // This one lies above the visible area, so the least scroll puts its top at the upper edge.
    view.scrollRectToVisible(QRect(0, 10, 10, 10));
    EXPECT_EQ(view.documentVisibleRect().top(), 10);
}

TEST(PDFView, UnreadableDataShowsNoDocument)
{
    PDFView view;
    ASSERT_TRUE(view.setDocumentData(twoLetterPages()));
    EXPECT_FALSE(view.setDocumentData("not a PDF"));
    EXPECT_FALSE(view.hasDocument());
    EXPECT_EQ(view.pageCount(), 0);
    // Empty data counts as success, unlike unreadable data.
    EXPECT_TRUE(view.setDocumentData({}));
}
