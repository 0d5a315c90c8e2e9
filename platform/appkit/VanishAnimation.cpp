/*
 * Shows a short puff of smoke in a small window of its own that fades and then deletes itself.
 * showAt() starts a timer, step() turns elapsed time into a progress from 0 to 1, and paintEvent()
 * draws from that progress alone.
 */
#include "platform/appkit/VanishAnimation.h"

#include <QDateTime>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace platform {

// The flags let clicks pass through and keep the focus where it is. With no parent to own it, the
// widget relies on being deleted when closed.
VanishAnimation::VanishAnimation()
    : QWidget(nullptr,
        Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
            | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("VanishAnimation"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(side, side);
    _timer.setInterval(16);
    connect(&_timer, &QTimer::timeout, this, [this] { step(); });
}

// Centres the window on the point. The returned pointer becomes null once the animation has closed
// and been deleted.
QPointer<VanishAnimation> VanishAnimation::showAt(const QPointF& globalPoint)
{
    auto* puff = new VanishAnimation;
    puff->move(QPointF(globalPoint.x() - side / 2.0, globalPoint.y() - side / 2.0).toPoint());
    puff->_startedMs = QDateTime::currentMSecsSinceEpoch();
    puff->show();
    puff->_timer.start();
    return puff;
}

void VanishAnimation::setProgress(double progress)
{
    _progress = std::clamp(progress, 0.0, 1.0);
    update();
}

void VanishAnimation::step()
{
    // Progress follows the clock, not the number of ticks, so late ticks skip ahead instead of
    // lengthening the animation.
    setProgress(double(QDateTime::currentMSecsSinceEpoch() - _startedMs) / durationMilliseconds);
    if (_progress >= 1) {
        _timer.stop();
        close();
    }
}

void VanishAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const double opacity = 1 - _progress;
    if (opacity <= 0)
        return;
    // Five puffs around the centre drift outwards and grow as the whole fades.
    const QPointF centre(width() / 2.0, height() / 2.0);
    // Both are fractions of the window's side: halfway through, the puffs sit 0.19 from the centre
    // with a radius of 0.23.
    const double spread = side * (0.08 + 0.22 * _progress);
    const double radius = side * (0.16 + 0.14 * _progress);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // The first puff is straight up and the others follow in steps of 72 degrees; the sine is
        // negated because y grows downwards.
        const double angle = M_PI / 2 + i * 2 * M_PI / 5;
        const QPointF at = centre + QPointF(std::cos(angle), -std::sin(angle)) * spread;
        QRadialGradient shade(at, radius);
        shade.setColorAt(0, QColor(250, 250, 250, int(235 * opacity)));
        shade.setColorAt(0.7, QColor(215, 215, 215, int(200 * opacity)));
        shade.setColorAt(1, QColor(170, 170, 170, 0));
        painter.setBrush(shade);
        painter.drawEllipse(at, radius, radius);
    }
    QRadialGradient core(centre, radius);
    core.setColorAt(0, QColor(255, 255, 255, int(245 * opacity)));
    core.setColorAt(1, QColor(200, 200, 200, 0));
    painter.setBrush(core);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace platform
