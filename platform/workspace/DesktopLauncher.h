// Opening files and web addresses with the desktop's own handlers, and
// starting a sibling program of the suite from the folder of this one.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace platform {

class DesktopLauncher {
public:
    // Starts a program detached, without a shell; answers whether it started.
    using Runner = std::function<bool(const QString& program, const QStringList& arguments)>;

    static DesktopLauncher& sharedLauncher();

    // Opens an existing file with the desktop's handler for its type.
    bool openFile(const QString& path, Error* error = nullptr);
    // Opens a web, mail, file or "daymora" address; any other scheme is refused.
    bool openURL(const QUrl& url, Error* error = nullptr);
    // Starts the suite's program of that name, found beside this executable.
    bool launchApplication(const QString& name, const QStringList& arguments = {}, Error* error = nullptr);
    // The path of the suite's program of that name, or empty when it is not installed.
    static QString siblingExecutable(const QString& name);
    // Starts the program of that name found on PATH (a bare name only), without a shell.
    bool launchProgramOnPath(const QString& name, const QStringList& arguments = {}, Error* error = nullptr);
    // Its path, or empty when PATH has none or the name holds a path separator.
    static QString programOnPath(const QString& name);
    // Starts the application of the desktop entry with that file id, handing
    // it the files; fails for a missing or hidden entry, a failed TryExec, a
    // bad Exec line or a program that does not start.
    bool launchDesktopEntry(const QString& fileId, const QStringList& files = {}, Error* error = nullptr);
    // Opens the file with the default application of the MIME type; false
    // when the type has none or it does not start.
    bool openFileWithDefaultApplication(const QString& path, const QString& mimeType, Error* error = nullptr);

    // Tests see what would be started instead of starting it.
    static Runner setRunnerForTesting(Runner runner);

private:
    bool run(const QString& program, const QStringList& arguments, const QString& what, Error* error);
};

} // namespace platform
