// The application object: runs the launch through its delegate, delivers
// files opened from outside, posts every window's did-update notification once
// per pass of the event loop after input, and terminates.
#pragma once

#include "platform/appkit/ApplicationDelegate.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace platform {

// Posted with the window as object, at most once per pass of the event loop.
extern const QString WindowDidUpdateNotification; // "NSWindowDidUpdateNotification"

class Application : public QObject {
public:
    static Application& sharedApplication();

    void setDelegate(ApplicationDelegate* delegate) { _delegate = delegate; }
    ApplicationDelegate* delegate() const { return _delegate; }

    // The files named on a command line (the program's own name first):
    // options are skipped, the rest made absolute; addresses of the given
    // schemes ("webcal:…") stay as they are.
    static QStringList pathsFromArguments(const QStringList& arguments, const QStringList& addressSchemes = {});

    // will-finish; the paths (when any) to openFiles; did-finish; then the
    // untitled file when no path was given and the delegate wants one.
    void finishLaunching(const QStringList& paths);
    bool isFinishedLaunching() const { return _finishedLaunching; }

    // Passes the paths to the delegate; an empty list is nothing.
    void openFiles(const QStringList& paths);

    // Asks the delegate, then tells it the program ends and leaves the event
    // loop. Answers whether termination goes ahead.
    bool terminate();
    bool isTerminating() const { return _terminating; }

    // Windows get their did-update notification on the next pass.
    void setWindowsNeedUpdate();
    // Posts every visible window's did-update notification now.
    void updateWindows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Application(QObject* parent);
    void lastWindowClosed();

    ApplicationDelegate* _delegate = nullptr;
    bool _finishedLaunching = false;
    bool _terminating = false;
    bool _updateScheduled = false;
};

} // namespace platform
