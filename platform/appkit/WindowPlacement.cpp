/*
 * Computes where a window goes and moves it there, counting its decorations. The public functions
 * work out the frame with windowFrame or windowFrameMargins, take the allowed region from
 * freeArea, and fit one into the other with frameInsideArea. Decorations are known only once the
 * window manager has added them, so they are estimated from other windows until then. If the
 * parent itself still lacks them, placeWindow leaves a PlacementFollower that repeats the placing
 * once.
 */
#include "platform/appkit/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// QRect's right and bottom are inclusive in both rectangles, so the difference needs no
// correction: a frame 100 to 607 around content 104 to 603 gives 4 on each side.
QMargins marginsOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom());
}

// False for null, for a hidden window and for one whose frame equals its content, be it borderless
// or not framed yet.
bool hasDecorations(const QWidget* window)
{
    return window && window->isVisible() && window->frameGeometry() != window->geometry();
}

// The parent's screen comes first, so a window opens beside its parent. With no screen at all the
// result is empty, which frameInsideArea takes as no limit.
QRect freeArea(const QWidget* window, const QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : nullptr;
    if (!screen && window)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeNow(QWidget* window, const QWidget* parent);

// Marks the follower among the window's children, so that placeWindow does not add a second.
const char* const followerName = "platformPlacementFollower";

// Places the window again once the window manager has given its parent a frame.
class PlacementFollower : public QObject {
public:
    PlacementFollower(QWidget* window, QWidget* parent)
        : QObject(window)
        , _window(window)
        , _parent(parent)
    {
        setObjectName(QLatin1String(followerName));
        parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _parent && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            && hasDecorations(_parent)) {
            // Unhooked before placing, so that later moves of the parent no longer drag the window
            // along.
            _parent->removeEventFilter(this);
            placeNow(_window, _parent);
            // The follower is still running its own event filter here, so it may not be deleted at
            // once.
            deleteLater();
        }
        return false;
    }

private:
    // A plain pointer is enough as the window owns the follower; the parent may go earlier, hence
    // the QPointer below.
    QWidget* _window;
    QPointer<QWidget> _parent;
};

void placeNow(QWidget* window, const QWidget* over)
{
    const QRect area = freeArea(window, over);
    // A hidden parent still chooses the screen through freeArea, but the window is centred on the
    // area and not on it.
    const QRect on = over && over->isVisible() ? windowFrame(over) : area;
    const QRect frame = frameInsideArea(frameCentredOn(windowFrame(window).size(), on), area);
    // A window's position is that of its frame.
    window->move(frame.topLeft());
}

} // namespace

QRect frameInsideArea(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame;
    QRect moved = frame;
    // The max is applied last, so the left edge wins when the frame is too wide. In an area from 0
    // to 1919, a 400 wide frame at 1800 moves to 1520, and a 2000 wide one starts at 0.
    moved.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
    moved.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    return moved;
}

QRect frameCentredOn(const QSize& size, const QRect& on)
{
    QRect frame(QPoint(0, 0), size);
    // A size larger than the other frame sticks out on both sides: 400 on a 300 wide frame at 100
    // starts at 50.
    frame.moveLeft(on.left() + (on.width() - size.width()) / 2);
    frame.moveTop(on.top() + (on.height() - size.height()) / 2);
    return frame;
}

QMargins windowFrameMargins(const QWidget* window)
{
    if (!window)
        return {};
    if (hasDecorations(window))
        return marginsOf(window);
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (hasDecorations(parent))
        return marginsOf(parent);
    // Any decorated window will do as a last guess, since one window manager usually frames
    // windows alike. Without one the margins are zero.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && hasDecorations(other))
            return marginsOf(other);
    }
    return {};
}

QRect windowFrame(const QWidget* window)
{
    if (hasDecorations(window))
        return window->frameGeometry();
    return window->geometry().marginsAdded(windowFrameMargins(window));
}

void placeWindow(QWidget* window, const QWidget* parent)
{
    if (!window)
        return;
    QWidget* over = parent ? parent->window() : nullptr;
    placeNow(window, over);
    // Waits only for a parent that is shown and has its native window but no decorations yet.
    if (over && over->isVisible() && !hasDecorations(over) && over->testAttribute(Qt::WA_WState_Created)
        && !window->findChild<QObject*>(QLatin1String(followerName), Qt::FindDirectChildrenOnly))
        new PlacementFollower(window, over);
}

void cascadeWindow(QWidget* window, const QWidget* from)
{
    if (!window || !from)
        return;
    const QRect area = freeArea(window, from->window());
    const QPoint step(20, 20);
    // Only the corner comes from the other window; the size is the window's own.
    QRect frame(windowFrame(from->window()).topLeft() + step, windowFrame(window).size());
    if (!area.isEmpty() && !area.contains(frame))
        frame.moveTopLeft(area.topLeft());
    window->move(frameInsideArea(frame, area).topLeft());
}

void setWindowFrame(QWidget* window, const QRect& frame)
{
    if (!window)
        return;
    const QMargins margins = windowFrameMargins(window);
    const QRect placed = frameInsideArea(frame, freeArea(window, window->parentWidget()));
    // resize takes the content size while move takes the frame's corner, so the margins come off
    // the size alone: a 600 by 434 frame with 4 at the sides and bottom and 30 on top leaves 592
    // by 400.
    window->resize(placed.marginsRemoved(margins).size());
    window->move(placed.topLeft());
}

} // namespace platform
