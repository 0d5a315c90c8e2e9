// What the application object asks of its delegate, in the order of a launch:
// will-finish, the files the program was opened with (which may come before
// launching has finished, and again at any time later), did-finish, the
// untitled document; and at the end should-terminate and will-terminate.
#pragma once

#include <QStringList>

namespace platform {

// The answer to whether the program should end: Later leaves it open until
// Application::replyToApplicationShouldTerminate() gives it.
enum class TerminateReply { Cancel, Now, Later };

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual void applicationWillFinishLaunching() { }
    // application:openFiles:
    virtual void openFiles(const QStringList& paths) { }
    virtual void applicationDidFinishLaunching() { }
    // Asked after launching when no file was opened.
    virtual bool applicationShouldOpenUntitledFile() { return true; }
    virtual void openUntitledFile() { }
    virtual bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
    // The full question. By default the yes-or-no form below answers it with
    // Now or Cancel; a delegate that must ask the user in sheets answers Later.
    virtual TerminateReply applicationShouldTerminateReply()
    {
        return applicationShouldTerminate() ? TerminateReply::Now : TerminateReply::Cancel;
    }
    virtual bool applicationShouldTerminate() { return true; }
    virtual void applicationWillTerminate() { }
};

} // namespace platform
