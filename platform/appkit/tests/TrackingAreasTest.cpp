/*
 * Feeds made-up mouse and leave events to a view and compares the enter and leave reports of its
 * tracking rectangles with the expected sequence. No real pointer is involved, so the order of
 * events is exact.
 */
#include "platform/appkit/TrackingAreas.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Sends the move directly to the view, so its reports have been made when this returns. The global
// position is derived from the local one to keep the two consistent.
void moveTo(QWidget& view, const QPointF& at)
{
    QMouseEvent event(
        QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

} // namespace

TEST(TrackingAreas, EnteringAndLeavingEachRectangleIsReportedOnce)
{
    QWidget view;
    view.resize(300, 300);
    QStringList seen;
    auto* areas = new platform::TrackingAreas(
        &view, [&](qint64 tag) { seen.append(QStringLiteral("in %1").arg(tag)); },
        [&](qint64 tag) { seen.append(QStringLiteral("out %1").arg(tag)); });
    const qint64 top = areas->addTrackingRect(QRectF(0, 0, 100, 100));
    const qint64 bottom = areas->addTrackingRect(QRectF(0, 150, 100, 100));
    moveTo(view, QPointF(10, 10));
    moveTo(view, QPointF(20, 20));
    moveTo(view, QPointF(10, 160));
    // The pointer is still in the lower rectangle here; leaving the view has to close it, as no
    // further move will come.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    EXPECT_EQ(seen,
        QStringList({ QStringLiteral("in %1").arg(top), QStringLiteral("out %1").arg(top),
            QStringLiteral("in %1").arg(bottom), QStringLiteral("out %1").arg(bottom) }));

    // A removed rectangle reports nothing more; the view tracks the pointer.
    seen.clear();
    // The pointer is outside the view by now, so removing the rectangle has no open entry to
    // settle.
    areas->removeTrackingRect(top);
    moveTo(view, QPointF(10, 10));
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(areas->count(), 1);
    EXPECT_TRUE(view.hasMouseTracking());
}
