/*
 * Runs an application's life through one delegate: launch steps, file opening, window updates and
 * termination. An event filter on the Qt application feeds it: input events schedule an update
 * pass, a quit key starts terminate(), and a Close event leads to a later check for remaining
 * windows. The ways out meet in proceedWithTermination(), and the flags for asking, awaiting a
 * reply and terminating decide which requests are still heard. The delegate is optional and held
 * as a plain pointer, so it must stay alive while it is set here.
 */
#include "platform/appkit/Application.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/workspace/LaunchChannel.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace platform {

const QString WindowDidUpdateNotification = QStringLiteral("NSWindowDidUpdateNotification");

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::FocusIn:
        return true;
    default:
        return false;
    }
}

// The platform's quit key, or Ctrl+Q where the platform names none.
bool isQuitKey(const QKeyEvent& key)
{
    // The second test compares modifiers exactly, so Ctrl+Shift+Q does not quit by it.
    return key.matches(QKeySequence::Quit)
        || key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Q);
}

} // namespace

Application& Application::sharedApplication()
{
    // Belongs to the Qt application and goes with it.
    static QPointer<Application> application;
    if (!application)
        application = new Application(QCoreApplication::instance());
    return *application;
}

Application::Application(QObject* parent)
    : QObject(parent)
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        app->setQuitOnLastWindowClosed(false); // the delegate decides
        app->installEventFilter(this);
    }
}

QStringList Application::pathsFromArguments(const QStringList& arguments, const QStringList& addressSchemes)
{
    // In a directory /home/docs, the arguments prog -v a.txt -- -b.txt give /home/docs/a.txt and
    // /home/docs/-b.txt: after the bare -- a leading dash is part of a name.
    QStringList paths;
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (options && argument == QLatin1String("--")) {
            options = false;
            continue;
        }
        if (options && argument.startsWith(QLatin1Char('-')))
            continue;
        if (LaunchChannel::isAddressOfScheme(argument, addressSchemes))
            paths.append(argument);
        else if (!argument.isEmpty())
            paths.append(QDir::cleanPath(QDir::current().absoluteFilePath(argument)));
    }
    return paths;
}

void Application::finishLaunching(const QStringList& paths)
{
    if (_delegate)
        _delegate->applicationWillFinishLaunching();
    openFiles(paths);
    // Set after the files are handed over, so during a launch the delegate opens them while
    // isFinishedLaunching() is still false.
    _finishedLaunching = true;
    if (_delegate)
        _delegate->applicationDidFinishLaunching();
    if (paths.isEmpty() && _delegate && _delegate->applicationShouldOpenUntitledFile())
        _delegate->openUntitledFile();
}

void Application::openFiles(const QStringList& paths)
{
    if (!paths.isEmpty() && _delegate && !_terminating)
        _delegate->openFiles(paths);
}

bool Application::terminate()
{
    if (_terminating)
        return true;
    // An alert of the delegate may let another quit request in; it must not start a second
    // question inside the first.
    if (_awaitingReply || _asking)
        return false;
    TerminateReply reply = TerminateReply::Now;
    if (_delegate) {
        _asking = true;
        // An answer left from an earlier question must not settle this one.
        _replyWhileAsking.reset();
        reply = _delegate->applicationShouldTerminateReply();
        _asking = false;
    }
    // The delegate's alerts run the loop, and a signal may have ended us meanwhile.
    if (_terminating)
        return true;
    // A delegate may call replyToApplicationShouldTerminate(true) inside the question and then
    // return Later: the stored true becomes Now here, and no wait begins.
    if (reply == TerminateReply::Later) {
        if (!_replyWhileAsking) {
            _awaitingReply = true;
            return false;
        }
        reply
            = *std::exchange(_replyWhileAsking, std::nullopt) ? TerminateReply::Now : TerminateReply::Cancel;
    }
    if (reply == TerminateReply::Cancel)
        return false;
    proceedWithTermination();
    return true;
}

void Application::replyToApplicationShouldTerminate(bool shouldTerminate)
{
    // Only stored: terminate() is still on the stack and takes it up if the delegate returns
    // Later.
    if (_asking) {
        _replyWhileAsking = shouldTerminate;
        return;
    }
    if (!_awaitingReply || _terminating)
        return;
    _awaitingReply = false;
    if (shouldTerminate)
        proceedWithTermination();
}

void Application::terminateWithoutAsking()
{
    if (_terminating)
        return;
    _awaitingReply = false;
    proceedWithTermination();
}

void Application::resetTerminationForTesting()
{
    _terminating = false;
    _awaitingReply = false;
}

void Application::proceedWithTermination()
{
    // Set before the delegate hears of it, so a terminate() from applicationWillTerminate()
    // returns at once instead of coming back here.
    _terminating = true;
    if (_delegate)
        _delegate->applicationWillTerminate();
    QCoreApplication::exit(0);
}

void Application::lastWindowClosed()
{
    // Tool windows count as open, and so do minimised ones, which Qt still reports as visible.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()
            && !(window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip))
            return;
    }
    if (_delegate && !_terminating && _delegate->applicationShouldTerminateAfterLastWindowClosed())
        terminate();
}

void Application::setWindowsNeedUpdate()
{
    if (_updateScheduled)
        return;
    _updateScheduled = true;
    QTimer::singleShot(0, this, [this] { updateWindows(); });
}

void Application::updateWindows()
{
    // Cleared before posting, so an observer that asks for another update gets a new pass.
    _updateScheduled = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            NotificationCenter::defaultCenter().postNotification(WindowDidUpdateNotification, window);
    }
}

// Sees events before their receivers do. At a Close the window is still visible and may yet
// refuse, so the check for the last window is put off to a later pass.
bool Application::eventFilter(QObject* watched, QEvent* event)
{
    if (isInput(event->type()))
        setWindowsNeedUpdate();
    // A quit key that no menu took, in a window without a menu bar, still quits.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && isQuitKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        terminate();
        return true;
    }
    // Qt tells of the last window only inside its own exec(); this works in any loop.
    if (event->type() == QEvent::Close && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow())
        QTimer::singleShot(0, this, [this] { lastWindowClosed(); });
    return QObject::eventFilter(watched, event);
}

} // namespace platform
