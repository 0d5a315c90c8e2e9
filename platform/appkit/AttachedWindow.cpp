// A borderless window pointing at a point of its parent window.
#include "platform/appkit/AttachedWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace platform {

// parentWindow is replaced by its top-level window, in whose coordinates the point is read; that
// window becomes the Qt parent and destroys this one with it. The view's current size sets the
// frame, so it should be sized beforehand.
AttachedWindow::AttachedWindow(
    QWidget* view, const QPointF& point, QWidget* parentWindow, Side side, double distance)
    : QWidget(parentWindow ? parentWindow->window() : nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , _view(view)
    , _parentWindow(parentWindow ? parentWindow->window() : nullptr)
    , _point(point)
    , _side(side)
    , _distance(distance)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (_view) {
        // Reparenting hides a widget, hence the show() after it.
        _view->setParent(this);
        _view->show();
    }
    updatePlacement();
}

AttachedWindow::~AttachedWindow() = default;

QWidget* AttachedWindow::takeView()
{
    QWidget* view = _view;
    if (view) {
        view->hide();
        view->setParent(nullptr);
    }
    _view = nullptr;
    return view;
}

void AttachedWindow::setPoint(const QPointF& point, Side side)
{
    _point = point;
    _side = side;
    updatePlacement();
}

void AttachedWindow::setBorderWidth(double width)
{
    // Border and arrow height are part of the frame size and need a new placement; arrow base,
    // corner radius and corner style change only the outline, so their setters stop at
    // updateShape().
    _borderWidth = std::max(0.0, width);
    updatePlacement();
}

void AttachedWindow::setBackgroundColor(const QColor& color)
{
    _backgroundColor = color;
    update();
}

void AttachedWindow::setArrowBaseWidth(double width)
{
    _arrowBaseWidth = std::max(0.0, width);
    updateShape();
}

void AttachedWindow::setArrowHeight(double height)
{
    _arrowHeight = std::max(0.0, height);
    updatePlacement();
}

void AttachedWindow::setHasArrow(bool hasArrow)
{
    _hasArrow = hasArrow;
    updatePlacement();
}

void AttachedWindow::setCornerRadius(double radius)
{
    _cornerRadius = std::max(0.0, radius);
    updateShape();
}

void AttachedWindow::setDrawsRoundCornerBesideArrow(bool rounds)
{
    _roundCornerBesideArrow = rounds;
    updateShape();
}

void AttachedWindow::detachFromParentWindow()
{
    if (!_parentWindow)
        return;
    // Point, position and visibility are read first, because setParent() hides the window and
    // globalPoint() needs the parent. With the parent's origin at (200, 100), a point (50, 40)
    // becomes (250, 140).
    const QPointF global = globalPoint();
    const QPoint position = pos();
    const bool visible = isVisible();
    // The flags are passed along because setParent() without them drops the Tool window type.
    setParent(nullptr, windowFlags());
    _parentWindow = nullptr;
    _point = global;
    move(position);
    if (visible)
        show();
}

QPointF AttachedWindow::globalPoint() const
{
    if (!_parentWindow)
        return _point;
    return QPointF(_parentWindow->mapToGlobal(QPoint(0, 0))) + _point;
}

AttachedWindow::Placement AttachedWindow::placement(const QSize& contentSize, const QPointF& globalPoint,
    Side side, double distance, double arrowHeight, double borderWidth, const QRect& available)
{
    // Content of 200 by 100 with arrow 15 and border 1 gives a frame of 217 by 102. For the point
    // (500, 300) at distance 10, Right puts it at (510, 249) with the tip at (0, 51), Left at
    // (273, 249) with the tip at (217, 51).
    const int width = int(std::ceil(contentSize.width() + arrowHeight + 2 * borderWidth));
    const int height = int(std::ceil(contentSize.height() + 2 * borderWidth));
    double x = side == Side::Left ? globalPoint.x() - distance - width : globalPoint.x() + distance;
    double y = globalPoint.y() - height / 2.0;
    if (!available.isEmpty()) {
        // right() and bottom() are the last pixels inside, hence the added 1. The inner max keeps
        // the upper bound from falling below the lower one, which std::clamp does not allow; a
        // window too large for the screen starts at its left or top edge.
        x = std::clamp(
            x, double(available.left()), std::max(double(available.left()), available.right() + 1.0 - width));
        y = std::clamp(
            y, double(available.top()), std::max(double(available.top()), available.bottom() + 1.0 - height));
    }
    const QRect frame(int(std::floor(x)), int(std::floor(y)), width, height);
    const double tipX = side == Side::Left ? width : 0;
    // Measured from the final frame, so the tip stays level with the point after clamping: a frame
    // 102 high, pushed from y -31 to 0 for a point at y 20, has its tip at 20 instead of 51.
    const double tipY = std::clamp(globalPoint.y() - frame.top(), 0.0, double(height));
    return { frame, QPointF(tipX, tipY) };
}

void AttachedWindow::updatePlacement()
{
    if (!_placesByPoint) {
        layOutView();
        updateShape();
        return;
    }
    const QSize content = _view ? _view->size() : QSize();
    const QPointF global = globalPoint();
    QScreen* screen = QGuiApplication::screenAt(global.toPoint());
    if (!screen)
        screen = _parentWindow ? _parentWindow->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const Placement place
        = placement(content, global, _side, _distance, _hasArrow ? _arrowHeight : 0, _borderWidth, available);
    // Stored before setGeometry(), whose resize event may build the outline from it. The last
    // updateShape() covers a tip that moved while the size stayed the same.
    _arrowTip = place.arrowTip;
    setGeometry(place.frame);
    layOutView();
    updateShape();
}

void AttachedWindow::layOutView()
{
    if (!_view)
        return;
    const double arrow = _hasArrow ? _arrowHeight : 0;
    // On the Right side the arrow takes the left strip, so with border 1 and arrow 15 the view
    // starts at 16, otherwise at 1.
    const int left = int(std::round(_borderWidth + (_side == Side::Right ? arrow : 0)));
    _view->move(left, int(std::round(_borderWidth)));
}

void AttachedWindow::showEvent(QShowEvent* event)
{
    updatePlacement();
    QWidget::showEvent(event);
}

QPainterPath AttachedWindow::outline() const
{
    const double arrow = _hasArrow ? _arrowHeight : 0;
    QRectF body(0, 0, width() - arrow, height());
    if (_side == Side::Right)
        body.moveLeft(arrow);
    QPainterPath path;
    path.addRoundedRect(body, _cornerRadius, _cornerRadius);
    if (_hasArrow && arrow > 0) {
        // The base is never taller than the body, which keeps the clamp bounds in order. With base
        // 30 and height 102 its middle stays between 15 and 87; a tip at 5 keeps its place and the
        // arrow slants.
        const double half = std::min(_arrowBaseWidth / 2, body.height() / 2);
        const double baseY = std::clamp(_arrowTip.y(), half, body.height() - half);
        const double baseX = _side == Side::Left ? body.right() : body.left();
        QPainterPath pointer;
        pointer.moveTo(baseX, baseY - half);
        pointer.lineTo(_arrowTip);
        pointer.lineTo(baseX, baseY + half);
        pointer.closeSubpath();
        if (!_roundCornerBesideArrow) {
            // Square corners on the arrow's side.
            const double edge = _side == Side::Left ? body.right() - _cornerRadius : body.left();
            pointer.addRect(QRectF(edge, body.top(), _cornerRadius, body.height()));
        }
        // United into one path, so the border is not drawn across the arrow's base.
        path = path.united(pointer);
    }
    return path;
}

void AttachedWindow::updateShape()
{
    if (width() > 0 && height() > 0)
        setMask(QRegion(outline().toFillPolygon().toPolygon(), Qt::WindingFill));
    update();
}

void AttachedWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateShape();
}

void AttachedWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The mask cuts the shape: its edge pixels are the background's, never
    // half see-through, which shows black without a compositor.
    painter.fillRect(rect(), _backgroundColor);
    const QPainterPath path = outline();
    if (_borderWidth > 0) {
        painter.setPen(QPen(QColor(0, 0, 0, 90), _borderWidth));
        painter.drawPath(path);
    }
}

} // namespace platform
