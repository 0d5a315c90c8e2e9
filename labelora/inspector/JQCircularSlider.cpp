/*
 * Turns mouse points into an angle and a distance, and paints a knob from them. A point is flipped
 * to y-up coordinates, scaled to an offset from the centre, passed through constrainAngle and kept
 * by storeAngle, which redraws on a change; knobCenter runs the same path backwards for painting
 * and hit tests. The angle is stored in radians, anticlockwise from the right, and is converted to
 * degrees just in setAngle and getAngle. A press starts tracking, moves and the release go through
 * trackTo, and the stored modifiers decide snapping meanwhile. paintEvent also sets the knob
 * radius that the next press tests against.
 */
#include "labelora/inspector/JQCircularSlider.h"

#include "labelora/inspector/HUDImages.h"

#include "platform/foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Compass degrees run clockwise from the top: 0 radians (right) gives 90, pi / 2 (top) gives 0,
// and pi (left) gives -90, which wraps to 270.
double degreesFromRadians(double radians)
{
    const double degrees = 90 - radians * 180 / pi;
    return degrees < 0 ? degrees + 360 : degrees;
}

// The inverse, adding at most one turn: 300 degrees gives -210, which becomes 150 degrees in
// radians. Input from 0 to 360 therefore lands between -pi and pi.
double radiansFromDegrees(double degrees)
{
    const double radians = pi / 2 - degrees * pi / 180;
    return radians < -pi ? radians + 2 * pi : radians;
}

} // namespace

JQCircularSlider::JQCircularSlider(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The Shift handling during a drag relies on key events, which need the focus that the click
    // brings.
    setFocusPolicy(Qt::ClickFocus);
}

QImage JQCircularSlider::trackImage(bool hud)
{
    return hudImage(hud ? QStringLiteral("HUDCircularSlider") : QStringLiteral("CircularSlider"));
}

QImage JQCircularSlider::knobImageWithTint(qint32 tint, bool highlighted)
{
    // The inactive knob has one image, so highlighted makes no difference here.
    if (tint == -1)
        return hudImage(QStringLiteral("SKnobLite"));
    if (tint == 4)
        return hudImage(highlighted ? QStringLiteral("HUDSliderKnobRoundH") : QStringLiteral("HUDSliderKnobRound"));
    return hudImage(highlighted ? QStringLiteral("SKnobDark") : QStringLiteral("SKnob"));
}

void JQCircularSlider::redraw()
{
    // Counts requests, not paints: Qt may merge several update() calls into one paint.
    ++_redrawCount;
    update();
}

void JQCircularSlider::setEnabled(bool enabled)
{
    // This flag is separate from QWidget's own enabled state; mousePressEvent, tint and paintEvent
    // read it.
    store(_enabled, enabled);
}

void JQCircularSlider::setAppearance(qint32 appearance)
{
    // -1 is stored as 0, the value for which tint() picks the colour from the user's preference.
    store(_appearance, appearance == -1 ? 0 : appearance);
}

void JQCircularSlider::setSnapBehavior(qint32 behavior)
{
    // The current angle stays where it is; the new behaviour applies when the angle is next
    // constrained.
    store(_snapBehavior, behavior);
}

void JQCircularSlider::setNumberOfSnapMarks(qint64 marks)
{
    store(_snapMarks, marks);
}

void JQCircularSlider::setDrawTicksBehavior(qint32 behavior)
{
    store(_drawSnapBehavior, behavior);
}

void JQCircularSlider::setAllowsCenterPoint(bool allows)
{
    // A knob resting at the centre must leave it once the centre is forbidden, so the state is
    // constrained again after a real change.
    if (store(_allowsCenter, allows))
        constrainState();
}

void JQCircularSlider::setAllowsNonEdgePositions(bool allows)
{
    if (store(_allowsNonEdge, allows))
        constrainState();
}

void JQCircularSlider::setMaximumDistance(double distance)
{
    // Written as a negated comparison so that NaN is rejected as well as zero and negative values.
    if (!(distance > 0) || !std::isfinite(distance))
        return;
    // A smaller maximum pulls the distance in. A larger one leaves it alone if inner positions are
    // allowed, so the knob moves inward: distance 1 of a maximum of 2 is drawn halfway out.
    if (store(_maxDistance, distance))
        constrainState();
}

void JQCircularSlider::setAngle(double angle, double distance)
{
    // Must come before constrainAngle, which works in radians whatever the units are.
    if (_angleUnits == Degrees)
        angle = radiansFromDegrees(angle);
    constrainAngle(&angle, &distance);
    storeAngle(angle, distance);
}

void JQCircularSlider::getAngle(double* angle, double* distance) const
{
    if (angle)
        *angle = _angleUnits == Degrees ? degreesFromRadians(_angle) : _angle;
    if (distance)
        *distance = _distance;
}

void JQCircularSlider::getXOffset(double* x, double* y) const
{
    if (x)
        *x = _distance * std::cos(_angle);
    if (y)
        *y = _distance * std::sin(_angle);
}

void JQCircularSlider::setXOffset(double x, double y)
{
    // The centre has no direction, so (0, 0) is given angle 0.
    double angle = 0;
    double distance = 0;
    if (x != 0 || y != 0) {
        angle = std::atan2(y, x);
        distance = std::hypot(x, y);
    }
    constrainAngle(&angle, &distance);
    storeAngle(angle, distance);
}

JQCircularSlider::Geometry JQCircularSlider::geometry() const
{
    // The radius comes from the width alone: a width of 61 leaves 40 inside the insets, so the
    // radius is 20 and the centre lies 30.5 from the left and from the bottom.
    const QRectF track = QRectF(rect()).adjusted(trackInset, trackInset, -trackInset, -trackInset);
    const double r = track.width() / 2;
    // y-up: the track's bottom edge is trackInset above the view's.
    return { QPointF(track.x() + r, trackInset + r), r };
}

QPointF JQCircularSlider::yUp(const QPointF& widgetPoint) const
{
    // Flipping twice gives the point back, so the same call also turns y-up points into widget
    // ones.
    return QPointF(widgetPoint.x(), height() - widgetPoint.y());
}

void JQCircularSlider::setBallToClosestFitForLocation(const QPointF& point)
{
    const Geometry g = geometry();
    const QPointF p = yUp(point);
    // The knob's centre travels to 3 points inside the track: with radius 20, a point 17 to the
    // right means the full distance at angle 0, and points farther out are clamped later. The
    // widget must be wider than 27 points for this divisor to be above 0.
    setXOffset((p.x() - g.center.x()) / (g.radius - 3) * _maxDistance,
        (p.y() - g.center.y()) / (g.radius - 3) * _maxDistance);
}

QPointF JQCircularSlider::knobCenter() const
{
    const Geometry g = geometry();
    const double scale = _distance / _maxDistance * (g.radius - 3);
    const QPointF up(g.center.x() + scale * std::cos(_angle), g.center.y() + scale * std::sin(_angle));
    return yUp(up);
}

// The order matters: the distance is clamped, then forced to the rim or centre, then kept off a
// forbidden centre, and the resulting angle is snapped last. The result is also true when snapping
// ran without moving the angle, so storeAngle compares the values for itself.
bool JQCircularSlider::constrainAngle(double* angle, double* distance) const
{
    double a = *angle;
    double d = *distance;
    const double M = _maxDistance;
    if (d > M)
        d = M;
    if (d < M && !_allowsNonEdge) {
        // With both rules in force the nearer of centre and rim wins: for a maximum of 1, 0.4 goes
        // to the centre and 0.5 to the rim.
        if (d < M / 2 && _allowsCenter) {
            if (d != 0) {
                a = 0;
                d = 0;
            }
        } else {
            d = M;
        }
    }
    // A tiny distance instead of 0 keeps a direction when the centre is forbidden.
    if (d == 0 && !_allowsCenter) {
        a = 0;
        d = 0.01;
    }
    const bool snapped = snapAngle(&a, &d);
    const bool changed = snapped || a != *angle || d != *distance;
    *angle = a;
    *distance = d;
    return changed;
}

bool JQCircularSlider::shiftIsDown() const
{
    // During a drag the modifiers of the latest event count, so snapping agrees with the event
    // being handled.
    const Qt::KeyboardModifiers modifiers = _tracking ? _eventModifiers : QGuiApplication::keyboardModifiers();
    return modifiers.testFlag(Qt::ShiftModifier);
}

bool JQCircularSlider::snapAngle(double* angle, double* distance) const
{
    // Without marks there is no step to divide the circle by.
    if (!(_snapBehavior == AlwaysSnap || (_snapBehavior == SnapWithShift && shiftIsDown())) || _snapMarks <= 0)
        return false;
    // Works on 0 to 2 pi so that floor finds the mark below. With 8 marks the step is 45 degrees:
    // 100 lies between 90 and 135 and goes to 90, while a tie such as 112.5 goes up. 350 rounds up
    // to 360, which the last wrap turns into 0.
    double a = *angle;
    if (a < 0)
        a += 2 * pi;
    const double step = 2 * pi / double(_snapMarks);
    const double lower = std::floor(a / step) * step;
    const double upper = lower + step;
    a = a - lower < upper - a ? lower : upper;
    if (a > pi)
        a -= 2 * pi;
    *angle = a;
    return true;
}

bool JQCircularSlider::constrainState()
{
    double angle = _angle;
    double distance = _distance;
    constrainAngle(&angle, &distance);
    return storeAngle(angle, distance);
}

bool JQCircularSlider::storeAngle(double angle, double distance)
{
    if (angle == _angle && distance == _distance)
        return false;
    _angle = angle;
    _distance = distance;
    redraw();
    return true;
}

bool JQCircularSlider::sendAction()
{
    if (!_action)
        return false;
    _action(this);
    return true;
}

void JQCircularSlider::mousePressEvent(QMouseEvent* event)
{
    // 1.
    if (event->button() != Qt::LeftButton || !_enabled)
        return;
    // Modifiers and tracking are set before the knob is moved below, because snapping reads both
    // through shiftIsDown.
    _eventModifiers = event->modifiers();
    _tracking = true;
    // 2. The knob is hit within its radius and a point.
    const Geometry g = geometry();
    const QPointF click = event->position();
    const QPointF knob(std::round(knobCenter().x()), std::round(knobCenter().y()));
    const QPointF offset = click - knob;
    // The radius is set by paintEvent; once that has run, a click within 7 points of the knob's
    // centre grabs it.
    _knobHit = std::hypot(offset.x(), offset.y()) <= double(_ballRadius) + 1;
    // 3. The track: the whole disc, or only the rim ring; the centre when allowed.
    const QPointF fromCenter = yUp(click) - g.center;
    const double distance = std::hypot(fromCenter.x(), fromCenter.y());
    // With radius 20 and inner positions forbidden, the ring that takes clicks runs from 14 to 21
    // points from the centre.
    bool trackHit = distance <= g.radius + 1 && (_allowsNonEdge || distance >= g.radius - 6);
    if (distance < 4)
        trackHit = _allowsCenter;
    // 4.
    _grabOffset = QPointF();
    if (_knobHit) {
        // Keeping the offset stops the knob from jumping to the pointer when grabbed off its
        // centre. The value has not changed, so no action is sent.
        _grabOffset = offset;
    } else if (trackHit) {
        setBallToClosestFitForLocation(click);
        if (_continuous)
            sendAction();
    } else {
        // A miss ends tracking, so the following moves and the release are ignored.
        _tracking = false;
        return;
    }
    // 5. Alt at the click starts the fine mode there.
    _fineMode = event->modifiers().testFlag(Qt::AltModifier);
    _fineAnchor = click - _grabOffset;
    // 6.
    _ballHighlighted = true;
    redraw();
}

void JQCircularSlider::trackTo(const QPointF& widgetPoint, Qt::KeyboardModifiers modifiers)
{
    _eventModifiers = modifiers;
    QPointF position = widgetPoint - _grabOffset;
    if (modifiers.testFlag(Qt::AltModifier)) {
        if (!_fineMode) {
            // Alt pressed in mid-drag anchors at the present position, so the knob does not jump.
            // From an anchor at x 100, a pointer at 130 then puts the knob at 103; letting Alt go
            // returns it to the pointer on the next move.
            _fineAnchor = position;
            _fineMode = true;
        }
    } else {
        _fineMode = false;
    }
    if (_fineMode)
        position = _fineAnchor + (position - _fineAnchor) / 10;
    setBallToClosestFitForLocation(position);
}

void JQCircularSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!_tracking)
        return;
    trackTo(event->position(), event->modifiers());
    if (_continuous)
        sendAction();
}

void JQCircularSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button leaves the drag running.
    if (!_tracking || event->button() != Qt::LeftButton)
        return;
    // Must precede the clearing of _tracking, so that the final position snaps by this event's
    // Shift state. The action follows even when the dial is not continuous.
    trackTo(event->position(), event->modifiers());
    sendAction();
    // 7.
    _tracking = false;
    _fineMode = false;
    _ballHighlighted = false;
    redraw();
}

void JQCircularSlider::keyPressEvent(QKeyEvent* event)
{
    // A modifier change while tracking: the ticks may appear or vanish.
    if (_tracking && event->key() == Qt::Key_Shift) {
        // Just the ticks react at once; the knob snaps, or stops snapping, with the next move.
        _eventModifiers = event->modifiers();
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void JQCircularSlider::keyReleaseEvent(QKeyEvent* event)
{
    if (_tracking && event->key() == Qt::Key_Shift) {
        _eventModifiers = event->modifiers();
        update();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void JQCircularSlider::changeEvent(QEvent* event)
{
    // These are the appearances that tint() may turn into the inactive knob when the window loses
    // activation.
    if (event->type() == QEvent::ActivationChange && (_appearance == 1 || _appearance == 2 || _appearance == 0))
        update();
    QWidget::changeEvent(event);
}

qint32 JQCircularSlider::tint() const
{
    if (_hudAppearance)
        return 4;
    qint32 tint = _appearance;
    if (tint == 0)
        tint = platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("AppleAquaColorVariant")) == 6
            ? 2
            : 1;
    // Just tints 1 and 2 have an inactive look; other appearance values keep theirs when the dial
    // is disabled or its window is inactive.
    if ((tint == 1 || tint == 2) && (!_enabled || !(window() && window()->isActiveWindow())))
        return -1;
    return tint;
}

void JQCircularSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // 1-3.
    const double opacity = _enabled ? 1.0 : 0.6;
    const qint32 knobTint = tint();
    _ballRadius = 6;
    const double halfSize = knobTint == 4 ? 6 : 10;
    // 4. The track into the bounds, from the image's square at its origin.
    const QImage track = trackImage(knobTint == 4);
    if (!track.isNull()) {
        // The source is measured in image pixels: a width of 61 at pixel ratio 2 takes a square of
        // 122.
        const double side = std::floor(double(width()));
        const double ratio = track.devicePixelRatio();
        painter.setOpacity(opacity);
        painter.drawImage(QRectF(rect()), track, QRectF(0, 0, side * ratio, side * ratio));
    }
    // 5. Ticks 5 to 10 points outside the track's circle.
    const bool ticks = _drawSnapBehavior == 1 || (_drawSnapBehavior == 2 && shiftIsDown() && _ballHighlighted);
    if (ticks && _snapMarks != 0) {
        const Geometry g = geometry();
        QPainterPath path;
        for (qint64 i = 0; i < _snapMarks; ++i) {
            const double a = double(i) * 2 * pi / double(_snapMarks);
            // The sine is negated because the painter's y runs down. The ticks then fall on the
            // multiples of the step that snapAngle uses, and end at radius + 10, within the 10.5
            // inset.
            const QPointF direction(std::cos(a), -std::sin(a));
            const QPointF center = yUp(g.center);
            path.moveTo(center + direction * (g.radius + 5));
            path.lineTo(center + direction * (g.radius + 10));
        }
        painter.setOpacity(1.0);
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, _enabled ? 0.52 : 0.25), 1));
        painter.drawPath(path);
    }
    // 6. The knob, its origin on whole points.
    const QImage knob = knobImageWithTint(knobTint, _ballHighlighted);
    const QPointF center = knobCenter();
    const QRectF knobRect(std::round(center.x() - halfSize), std::round(center.y() - halfSize), 2 * halfSize, 2 * halfSize);
    const QSizeF knobSize = hudImageSize(knob);
    // A larger image is cropped to the knob's square; a smaller one keeps its own size, drawn from
    // the square's top left corner.
    const QRectF source(0, 0, std::min(knobSize.width(), 2 * halfSize) * knob.devicePixelRatio(),
        std::min(knobSize.height(), 2 * halfSize) * knob.devicePixelRatio());
    painter.setOpacity(opacity);
    if (!knob.isNull())
        painter.drawImage(QRectF(knobRect.topLeft(), source.size() / knob.devicePixelRatio()), knob, source);
}
