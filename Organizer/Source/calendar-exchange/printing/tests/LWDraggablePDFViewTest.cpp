/*
 * Sends synthetic mouse events to the PDF view and checks how far the document scrolls and which
 * cursor shows. The pages are generated in memory, and drag turns a list of points into a press,
 * moves and a release on the viewport. Windows of 300 by 300 leave something to scroll; the 900 by
 * 900 one shows a whole page.
 */
#include "Organizer/Source/calendar-exchange/printing/LWDraggablePDFView.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace {

QByteArray letterPages(int count)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    QPainter painter(&writer);
    // A new document already has its first page, so the loop adds count - 1 more.
    for (int i = 1; i < count; ++i)
        writer.newPage();
    // Finishes the PDF; before this the data is incomplete.
    painter.end();
    return data;
}

void send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // A move has no button of its own and reports the held one in buttons; a release names the
    // left button with none still held.
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Press at from, drag through the points, release at the last.
void drag(LWDraggablePDFView& view, QPoint from, const QList<QPoint>& through)
{
    QWidget* viewport = view.viewport();
    send(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (const QPoint& point : through)
        send(viewport, QEvent::MouseMove, point, Qt::LeftButton);
    send(viewport, QEvent::MouseButtonRelease, through.isEmpty() ? from : through.last(), Qt::NoButton);
}

} // namespace

TEST(LWDraggablePDFView, DraggingMovesTheDocumentByTheOffsetFromTheFirstLocation)
{
    LWDraggablePDFView view;
    view.resize(300, 300);
    view.show();
    ASSERT_TRUE(view.setDocumentData(letterPages(2)));
    ASSERT_TRUE(view.canScroll());
    view.cursorUpdate();
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::OpenHandCursor);

    // Many drag events, one offset: the page follows the hand without drifting.
    drag(view, { 150, 250 }, { { 150, 240 }, { 150, 200 }, { 150, 150 } });
    EXPECT_TRUE(view.lastDragMoved());
    EXPECT_EQ(view.documentVisibleRect().top(), 100);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::OpenHandCursor);

    // Back to where it started: the document is where it was.
    drag(view, { 150, 150 }, { { 150, 100 }, { 150, 150 } });
    EXPECT_EQ(view.documentVisibleRect().top(), 100);
}

TEST(LWDraggablePDFView, OnePointOrLessIsNoMove)
{
    LWDraggablePDFView view;
    view.resize(300, 300);
    view.show();
    ASSERT_TRUE(view.setDocumentData(letterPages(2)));
    drag(view, { 100, 100 }, {});
    EXPECT_FALSE(view.lastDragMoved());
    // Both points are one away on each axis, which still counts as no move.
    drag(view, { 100, 100 }, { { 101, 99 }, { 99, 101 } });
    EXPECT_FALSE(view.lastDragMoved());
    EXPECT_EQ(view.documentVisibleRect().topLeft(), QPoint(0, 0));
}

TEST(LWDraggablePDFView, AWholeDocumentInSightShowsTheArrow)
{
    LWDraggablePDFView view;
    view.resize(900, 900);
    view.show();
    ASSERT_TRUE(view.setDocumentData(letterPages(1)));
    // A Letter page is 612 by 792 points, so half scale makes it 306 by 396, well inside the
    // window.
    view.setScaleFactor(0.5);
    EXPECT_FALSE(view.canScroll());
    view.cursorUpdate();
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ArrowCursor);
    drag(view, { 100, 100 }, { { 10, 10 } });
    EXPECT_EQ(view.documentVisibleRect().topLeft(), QPoint(0, 0));
    // After the release the open hand shows until the next update.
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::OpenHandCursor);
}
