/*
 * Hooks a callback onto a widget's resize events through an event filter that the widget owns, so
 * the filter needs no removal by the caller.
 */
#include "platform/appkit/ResizeObserver.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

class ResizeFilter : public QObject {
public:
    ResizeFilter(QWidget* widget, QObject* context, std::function<void()> resized)
        : QObject(widget)
        , _context(context)
        , _resized(std::move(resized))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The guarded pointer turns null when the context is destroyed, which silences the
        // callback while the filter stays installed.
        if (event->type() == QEvent::Resize && _context)
            _resized();
        // The event passes on, so the widget handles its resize after the callback has run.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QObject> _context;
    std::function<void()> _resized;
};

} // namespace

void observeResize(QWidget* widget, QObject* context, std::function<void()> resized)
{
    if (widget)
        widget->installEventFilter(new ResizeFilter(widget, context, std::move(resized)));
}

} // namespace platform
