/*
 * Drives the pointer and keyboard by running xdotool once for each step and waiting for it to end,
 * so steps take effect in the order they are called. Pointer actions go through moveTo first and
 * then send the button. A held button outlives the process that pressed it, which lets drag spread
 * the press, the moves and the release over several runs.
 */
#include "testing/journey/XInput.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

namespace journey {

void XInput::run(const QStringList& arguments) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), _display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    // Blocks the caller for up to 20 seconds; a tool still running after that is killed when the
    // QProcess goes out of scope.
    tool.waitForFinished(20000);
}

void XInput::moveTo(QPoint point) const
{
    run({ QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
        QString::number(point.y()) });
}

void XInput::click(QPoint point, int button) const
{
    moveTo(point);
    run({ QStringLiteral("click"), QString::number(button) });
}

void XInput::clickHolding(QPoint point, const QString& modifier) const
{
    moveTo(point);
    // One run holds all three commands, so the modifier is down only around the click.
    run({ QStringLiteral("keydown"), modifier, QStringLiteral("click"), QStringLiteral("1"),
        QStringLiteral("keyup"), modifier });
}

void XInput::doubleClick(QPoint point) const
{
    moveTo(point);
    run({ QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
        QStringLiteral("80"), QStringLiteral("1") });
}

void XInput::drag(QPoint from, QPoint to) const
{
    moveTo(from);
    run({ QStringLiteral("mousedown"), QStringLiteral("1") });
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps rounding errors from adding up: over 100 pixels the
        // first step is 8 and the twelfth is exactly 100.
        moveTo(from + (to - from) * i / steps);
        QThread::msleep(30);
    }
    // A drag of the platform reports its place only once the last report was
    // answered: the pointer rests at the end so that the drop lands there.
    for (const QPoint rest : { to + QPoint(1, 0), to }) {
        // The loop has already reached the end point, so one pixel aside and back makes two
        // further real motions there.
        QThread::msleep(150);
        moveTo(rest);
    }
    QThread::msleep(150);
    run({ QStringLiteral("mouseup"), QStringLiteral("1") });
}

void XInput::key(const QString& keys) const
{
    run({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
        QStringLiteral("60"), keys });
}

void XInput::type(const QString& text) const
{
    run({ QStringLiteral("type"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
        QStringLiteral("40"), text });
}

} // namespace journey
