/*
 * Combines two sources of change, the application's state and activation events of the view and
 * its window, into one signal without arguments. Receivers ask isActiveLook() for the current
 * answer. The filter on the view notices when it gets a new parent, and watchWindow() then moves
 * the second filter to the new window.
 */
#include "Organizer/Source/calendar/LWWindowStatusObserver.h"

#include <QEvent>
#include <QGuiApplication>

LWWindowStatusObserver::LWWindowStatusObserver(QWidget* view)
    : QObject(view)
    , _view(view)
{
    view->installEventFilter(this);
    connect(
        qGuiApp, &QGuiApplication::applicationStateChanged, this, [this]() { emit windowStatusChanged(); });
    // The signal this emits reaches nobody, since no receiver can be connected during
    // construction.
    watchWindow();
}

bool LWWindowStatusObserver::isActiveLook(const QWidget* view)
{
    const QWidget* window = view ? view->window() : nullptr;
    return window && window->isActiveWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void LWWindowStatusObserver::watchWindow()
{
    QWidget* window = _view ? _view->window() : nullptr;
    if (window == _window)
        return;
    // Only the current window's changes count.
    if (_window && _window != _view)
        _window->removeEventFilter(this);
    _window = window;
    if (_window && _window != _view)
        _window->installEventFilter(this);
    emit windowStatusChanged();
}

bool LWWindowStatusObserver::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _view && event->type() == QEvent::ParentChange)
        watchWindow();
    if (event->type() == QEvent::ActivationChange && (watched == _window || watched == _view))
        emit windowStatusChanged();
    // The base class returns false, so watched events still reach their widgets.
    return QObject::eventFilter(watched, event);
}
