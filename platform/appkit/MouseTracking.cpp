/*
 * Runs a mouse gesture as a nested event loop inside the caller, with an application-wide event
 * filter that turns mouse events into calls of a handler. The filter consumes the widgets' mouse
 * events, so other views see none until the gesture ends. A second, lasting filter remembers the
 * latest global mouse position, which both filters write and currentMouseLocation() reads.
 */
#include "platform/appkit/MouseTracking.h"

#include "platform/foundation/RunLoop.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QPointer>

#include <optional>

namespace platform {

namespace {

// A count and not a flag, so that the end of a nested gesture leaves the outer one reported as
// running.
int gTrackingDepth = 0;
std::optional<QPointF> gLastGlobalPosition;

class Tracker : public QObject {
public:
    Tracker(QWidget* view, const std::function<void(const QMouseEvent&)>& handler)
        : _view(view)
        , _handler(handler)
    {
    }

    void run()
    {
        if (!_view)
            return;
        // Without this the loop would go on waiting after the view is gone.
        QObject::connect(_view, &QObject::destroyed, &_loop, &QEventLoop::quit);
        qApp->installEventFilter(this);
        _loop.exec(QEventLoop::AllEvents);
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget)
                return false; // the window's copy of the event; the widget's follows
            if (!_view) {
                _loop.quit();
                return true;
            }
            // The event may belong to another widget, so its position goes through global
            // coordinates. Position (10, 5) in a widget at global (100, 50) is global (110, 55),
            // which is (30, 15) in a view at global (80, 40).
            const QPointF local = _view->mapFromGlobal(widget->mapToGlobal(mouse->position()));
            gLastGlobalPosition = widget->mapToGlobal(mouse->position());
            QMouseEvent mapped(mouse->type(), local, widget->mapToGlobal(mouse->position()), mouse->button(),
                mouse->buttons(), mouse->modifiers());
            const bool released
                = event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton;
            // Releases of other buttons are consumed without reaching the handler, and the gesture
            // goes on.
            if (event->type() == QEvent::MouseMove || released)
                _handler(mapped);
            if (released)
                _loop.quit();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return qobject_cast<QWidget*>(watched) != nullptr;
        // Losing the window or application ends the gesture without a release reaching the
        // handler.
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationDeactivate:
            _loop.quit();
            return false;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> _view;
    // A reference is enough because the tracker does not outlive the trackMouse() call that was
    // given the handler.
    const std::function<void(const QMouseEvent&)>& _handler;
    QEventLoop _loop;
};

// Keeps the position of the mouse events the application delivers.
class PositionWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (const auto* widget = qobject_cast<QWidget*>(watched)) {
            switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                gLastGlobalPosition = widget->mapToGlobal(static_cast<QMouseEvent*>(event)->position());
                break;
            default:
                break;
            }
        }
        return false;
    }
};

void watchPositions()
{
    static PositionWatcher* watcher = nullptr;
    if (!watcher && qApp) {
        watcher = new PositionWatcher;
        watcher->setParent(qApp);
        qApp->installEventFilter(watcher);
    }
}

} // namespace

void trackMouse(QWidget* view, const std::function<void(const QMouseEvent& event)>& handler)
{
    if (!view || !handler || !qApp)
        return;
    // Qt runs the filter installed last first, so the tracker comes before the watcher and has to
    // record the positions of events it consumes itself.
    watchPositions();
    const RunLoop::TrackingScope hold;
    ++gTrackingDepth;
    Tracker tracker(view, handler);
    tracker.run();
    --gTrackingDepth;
}

bool isTrackingMouse()
{
    return gTrackingDepth > 0;
}

QPointF currentMouseLocation(const QWidget* view)
{
    watchPositions();
    const QPointF global = gLastGlobalPosition ? *gLastGlobalPosition : QPointF(QCursor::pos());
    return view ? view->mapFromGlobal(global) : global;
}

} // namespace platform
