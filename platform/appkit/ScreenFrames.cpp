/*
 * Converts between Qt's global geometry, where y grows downwards, and frames whose y grows
 * upwards. Both directions use the primary screen's height, also for rectangles on other screens,
 * so they undo each other only while that height stays the same.
 */
#include "platform/appkit/ScreenFrames.h"

#include "platform/appkit/YUpFrames.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

double primaryScreenHeight()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0.0;
}

} // namespace

QRectF screenFrameFromGlobal(const QRectF& globalRect)
{
    return yUpFromFrame(globalRect, primaryScreenHeight());
}

QRectF globalRectFromScreenFrame(const QRectF& screenFrame)
{
    return frameFromYUp(screenFrame, primaryScreenHeight());
}

QRectF screenFrameOfWidgetRect(const QWidget* widget, const QRectF& rect)
{
    // Only the corner is mapped; the size carries over unchanged.
    const QPointF topLeft = widget->mapToGlobal(rect.topLeft());
    return screenFrameFromGlobal(QRectF(topLeft, rect.size()));
}

QRectF visibleScreenFrame(const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screenFrameFromGlobal(screen->availableGeometry()) : QRectF();
}

} // namespace platform
