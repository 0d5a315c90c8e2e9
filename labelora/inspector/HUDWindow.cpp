/*
 * Keeps two descriptions of the window's place in step: the exact frame in screen coordinates and
 * Qt's rounded widget geometry. setFrame leads from frame to geometry, at once or by animation,
 * while moves and resizes from elsewhere lead back through followGeometry. Dragging takes the
 * second path.
 */
#include "labelora/inspector/HUDWindow.h"

#include "labelora/inspector/HUDContentView.h"

#include "platform/appkit/ScreenFrames.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>

HUDWindow::HUDWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint)
    , _contentView(new HUDContentView(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing the window, as orderFront does, leaves the active window active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::ClickFocus);
    _frame = platform::screenFrameFromGlobal(QRectF(geometry()));
}

HUDWindow::~HUDWindow() = default;

QRectF HUDWindow::frame() const
{
    return _frame;
}

void HUDWindow::setFrame(const QRectF& frame, bool animate)
{
    // Stored before the geometry changes, because the resulting move and resize events compare
    // against it. During an animation frame() therefore already gives the destination.
    _frame = frame;
    if (_animation)
        _animation->stop();
    const QRect target = platform::globalRectFromScreenFrame(frame).toRect();
    if (!animate || !isVisible()) {
        setGeometry(target);
        return;
    }
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(animationMilliseconds);
    // Starts from the present geometry, so a frame set in the middle of an animation carries on
    // from where the window stopped.
    animation->setStartValue(geometry());
    animation->setEndValue(target);
    _animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void HUDWindow::setFrameOrigin(const QPointF& origin)
{
    setFrame(QRectF(origin, _frame.size()));
}

bool HUDWindow::isAnimating() const
{
    return _animation && _animation->state() == QAbstractAnimation::Running;
}

void HUDWindow::orderFront()
{
    show();
    raise();
}

bool HUDWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        _contentView->update();
    return QWidget::event(event);
}

// A frame x of 10.4 gives a geometry x of 10; as that still matches, the fraction is kept.
// Intermediate animation steps are ignored, or they would overwrite the destination.
void HUDWindow::followGeometry()
{
    // Moved or sized by other means than setFrame: the frame follows, to the point.
    if (!isAnimating() && geometry() != platform::globalRectFromScreenFrame(_frame).toRect())
        _frame = platform::screenFrameFromGlobal(QRectF(geometry()));
}

void HUDWindow::moveEvent(QMoveEvent* event)
{
    followGeometry();
    QWidget::moveEvent(event);
}

void HUDWindow::resizeEvent(QResizeEvent* event)
{
    _contentView->setGeometry(rect());
    followGeometry();
    QWidget::resizeEvent(event);
}

void HUDWindow::keyPressEvent(QKeyEvent* event)
{
    // A handler that returns true uses the key up; otherwise it gets the normal treatment.
    if (_keyHandler && _keyHandler(event))
        return;
    QWidget::keyPressEvent(event);
}

void HUDWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    _dragging = true;
    // Pressing at (300, 200) in a window at (250, 180) stores (50, 20); moving to (310, 205) then
    // puts the window at (260, 185), the same point staying under the pointer.
    _dragOffset = event->globalPosition() - QPointF(pos());
}

void HUDWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!_dragging)
        return;
    const QPointF topLeft = event->globalPosition() - _dragOffset;
    move(topLeft.toPoint());
}

void HUDWindow::mouseReleaseEvent(QMouseEvent* event)
{
    _dragging = false;
}
