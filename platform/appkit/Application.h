// The application object: runs the launch through its delegate, delivers
// files opened from outside, posts every window's did-update notification once
// per pass of the event loop after input, and terminates, also on a quit key
// that no menu took.
#pragma once

#include "platform/appkit/ApplicationDelegate.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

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
    static QStringList pathsFromArguments(
        const QStringList& arguments, const QStringList& addressSchemes = {});

    // will-finish; the paths (when any) to openFiles; did-finish; then the
    // untitled file when no path was given and the delegate wants one.
    void finishLaunching(const QStringList& paths);
    bool isFinishedLaunching() const { return _finishedLaunching; }

    // Passes the paths to the delegate; an empty list is nothing.
    void openFiles(const QStringList& paths);

    // Asks the delegate; on Now tells it the program ends and leaves the event
    // loop. Answers true only when termination went ahead (or already runs).
    // False means it did not happen now: cancelled, or deferred by Later, in
    // which case the program keeps running until the delegate's reply
    // (isAwaitingTerminateReply() tells which). While a reply is awaited,
    // another terminate asks nothing and answers false.
    bool terminate();
    bool isTerminating() const { return _terminating; }
    bool isAwaitingTerminateReply() const { return _awaitingReply; }
    // The deferred answer: true goes on with will-terminate and leaves the
    // loop, false cancels, so that a later terminate asks again. Nothing while
    // no answer is awaited.
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    // Ends without asking the delegate, for requests nobody can answer (a
    // signal): will-terminate, then leaving the loop; an awaited reply is dropped.
    void terminateWithoutAsking();
    // Tests end the one application more than once.
    void resetTerminationForTesting();

    // Windows get their did-update notification on the next pass.
    void setWindowsNeedUpdate();
    // Posts every visible window's did-update notification now.
    void updateWindows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Application(QObject* parent);
    void lastWindowClosed();
    void proceedWithTermination();

    ApplicationDelegate* _delegate = nullptr;
    bool _finishedLaunching = false;
    bool _terminating = false;
    bool _awaitingReply = false;
    bool _asking = false; // the delegate is being asked
    // A reply that came while the delegate was still being asked.
    std::optional<bool> _replyWhileAsking;
    bool _updateScheduled = false;
};

} // namespace platform
