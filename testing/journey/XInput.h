// Real input on a virtual display, through the XTest extension (xdotool):
// the program under test sees the same events a user's mouse and keyboard make.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

namespace journey {

class XInput {
public:
    explicit XInput(QString display)
        : _display(std::move(display))
    {
    }

    void click(QPoint point, int button = 1) const;
    // A click with the modifier key ("ctrl", "shift") held down.
    void clickHolding(QPoint point, const QString& modifier) const;
    void doubleClick(QPoint point) const;
    // Press at from, move there in steps, rest, release at to.
    void drag(QPoint from, QPoint to) const;
    void moveTo(QPoint point) const;
    // Keys in xdotool's names: "ctrl+s", "Return", "Down".
    void key(const QString& keys) const;
    void type(const QString& text) const;

private:
    void run(const QStringList& arguments) const;

    QString _display;
};

} // namespace journey
