/*
 * Loads control images and draws them in points rather than pixels. drawThreePieces() places the
 * caps through compositeHUDImage(), which turns a lower-left corner into a rectangle and hands it
 * to stretchHUDImage(), so the image drawing, null test and opacity handling sit in one place.
 */
#include "labelora/inspector/HUDImages.h"

#include "platform/graphics/ImageResources.h"

#include <QGuiApplication>
#include <QPainter>

QImage hudImage(const QString& name)
{
    return platform::imageNamed(name, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QSizeF hudImageSize(const QImage& image)
{
    // 40 by 20 pixels at ratio 2 measure 20 by 10 points.
    return image.isNull() ? QSizeF(0, 0) : QSizeF(image.size()) / image.devicePixelRatio();
}

void compositeHUDImage(QPainter& painter, const QImage& image, const QPointF& lowerLeft, double opacity)
{
    const QSizeF size = hudImageSize(image);
    stretchHUDImage(painter, image, QRectF(QPointF(lowerLeft.x(), lowerLeft.y() - size.height()), size), opacity);
}

void stretchHUDImage(QPainter& painter, const QImage& image, const QRectF& rect, double opacity)
{
    if (image.isNull() || rect.isEmpty())
        return;
    const double saved = painter.opacity();
    painter.setOpacity(saved * opacity);
    painter.drawImage(rect, image);
    painter.setOpacity(saved);
}

void drawThreePieces(QPainter& painter, double x, double width, const QImage& left, const QImage& center,
    const QImage& right, double leftBottom, double centerTop, double rightBottom)
{
    const QSizeF L = hudImageSize(left);
    const QSizeF C = hudImageSize(center);
    const QSizeF R = hudImageSize(right);
    compositeHUDImage(painter, left, QPointF(x, leftBottom));
    // With width 100 and caps of 10 and 15 the centre is 75 wide; caps wider than the control
    // leave an empty rectangle, which is skipped.
    stretchHUDImage(painter, center, QRectF(x + L.width(), centerTop, width - L.width() - R.width(), C.height()));
    compositeHUDImage(painter, right, QPointF(x + width - R.width(), rightBottom));
}
