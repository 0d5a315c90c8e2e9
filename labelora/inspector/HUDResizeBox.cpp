/*
 * Resizes the enclosing window by dragging, in global coordinates. The press notes where in the
 * window it fell, each move works out width and height afresh from that and the pointer, and the
 * release stores the size.
 */
#include "labelora/inspector/HUDResizeBox.h"

#include "labelora/inspector/HUDImages.h"

#include "platform/foundation/UserDefaults.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

HUDResizeBox::HUDResizeBox(QWidget* parent)
    : QWidget(parent)
{
    resize(16, 16);
    setCursor(Qt::SizeFDiagCursor);
}

void HUDResizeBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    compositeHUDImage(painter, hudImage(QStringLiteral("HUDResizeIcon")), QPointF(2, 14));
}

void HUDResizeBox::mousePressEvent(QMouseEvent* event)
{
    const QRectF frame = window()->geometry();
    const QPointF press = event->globalPosition();
    // Measured from the lower-left corner, upwards.
    _initialLocation = QPointF(press.x() - frame.x(), frame.y() + frame.height() - press.y());
    // Pressed 490 from the left edge of a window 500 wide, the offset is 10; adding it back in
    // each move keeps the window from jumping at the grab.
    _xOffset = frame.width() - _initialLocation.x();
    _shouldResize = true;
}

void HUDResizeBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!_shouldResize) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The left and top edges stay; the right and bottom edges follow the pointer at the grab offset.
    const QPointF p = event->globalPosition();
    const QRect frame = window()->geometry();
    const double width = std::max(minimumWidth, p.x() - frame.x() + _xOffset);
    // The pointer plus the press's distance from the bottom edge is the new bottom; less the top
    // edge, that is the height.
    const double height = std::max(minimumHeight, p.y() + _initialLocation.y() - frame.y());
    window()->setGeometry(frame.x(), frame.y(), int(width), int(height));
    window()->repaint();
}

void HUDResizeBox::mouseReleaseEvent(QMouseEvent* event)
{
    _shouldResize = false;
    QWidget::mouseReleaseEvent(event);
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setDouble(window()->width(), QStringLiteral("RBFontPreviewWindowWidth"));
    defaults.setDouble(window()->height(), QStringLiteral("RBFontPreviewWindowHeight"));
}
