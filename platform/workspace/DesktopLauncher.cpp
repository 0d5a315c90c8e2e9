/*
 * Starts other programs on behalf of a caller. A file or address goes to the desktop's opener, a
 * name is resolved to an executable beside this one or on PATH, and a desktop entry is turned into
 * a command line. Each of these routes checks its input first and then ends in run(), the one
 * place where a process is started. The runner behind runner() is state shared by the whole
 * process and, when set, takes the place of the real start.
 */
#include "platform/workspace/DesktopLauncher.h"

#include "platform/foundation/FileOperations.h"
#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/MimeApps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

namespace platform {

namespace {

// Empty by default, which makes run() start real processes. As a function-local static it is built
// on first use, whatever the order of static initialisation.
DesktopLauncher::Runner& runner()
{
    static DesktopLauncher::Runner current;
    return current;
}

const QString openerProgram = QStringLiteral("xdg-open");

} // namespace

DesktopLauncher& DesktopLauncher::sharedLauncher()
{
    static DesktopLauncher launcher;
    return launcher;
}

// Hands back the runner that was set, so that a test can restore it afterwards; passing an empty
// one brings back real starts.
DesktopLauncher::Runner DesktopLauncher::setRunnerForTesting(Runner next)
{
    Runner previous = std::move(runner());
    runner() = std::move(next);
    return previous;
}

bool DesktopLauncher::openFile(const QString& path, Error* error)
{
    // exists() follows symbolic links, so a link whose target is gone is refused here as missing.
    const QFileInfo info(path);
    if (!info.exists()) {
        setError(error, posixError(ENOENT, path));
        return false;
    }
    // An absolute path cannot be taken for an option of the opener.
    return run(openerProgram, { info.absoluteFilePath() }, path, error);
}

bool DesktopLauncher::openURL(const QUrl& url, Error* error)
{
    static const QStringList schemes { QStringLiteral("http"), QStringLiteral("https"),
        QStringLiteral("mailto"), QStringLiteral("file"), QStringLiteral("daymora") };
    if (!url.isValid() || !schemes.contains(url.scheme().toLower())) {
        setError(error,
            posixError(EINVAL, QStringLiteral("The address %2 cannot be opened."), url.toDisplayString()));
        return false;
    }
    // A file address takes the path route, which adds the existence check and makes the path
    // absolute.
    if (url.isLocalFile())
        return openFile(url.toLocalFile(), error);
    // The opener gets the fully encoded form, while the error text uses the display form, which
    // leaves out a password.
    return run(openerProgram, { url.toString(QUrl::FullyEncoded) }, url.toDisplayString(), error);
}

QString DesktopLauncher::siblingExecutable(const QString& name)
{
    if (!isPlainFileName(name))
        return {};
    const QFileInfo program(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    return program.isFile() && program.isExecutable() ? program.absoluteFilePath() : QString();
}

bool DesktopLauncher::launchApplication(const QString& name, const QStringList& arguments, Error* error)
{
    const QString program = siblingExecutable(name);
    if (program.isEmpty()) {
        setError(error, posixError(ENOENT, QStringLiteral("Unable to launch %2."), name));
        return false;
    }
    return run(program, arguments, name, error);
}

QString DesktopLauncher::programOnPath(const QString& name)
{
    // findExecutable() accepts an absolute path as it stands, so a name with a slash is turned
    // away to keep the lookup to PATH.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::findExecutable(name);
}

bool DesktopLauncher::launchProgramOnPath(const QString& name, const QStringList& arguments, Error* error)
{
    const QString program = programOnPath(name);
    if (program.isEmpty()) {
        setError(error, posixError(ENOENT, QStringLiteral("Unable to launch %2."), name));
        return false;
    }
    return run(program, arguments, name, error);
}

bool DesktopLauncher::launchDesktopEntry(const QString& fileId, const QStringList& files, Error* error)
{
    const std::optional<DesktopEntry> entry = DesktopEntry::findByFileId(fileId, error);
    if (!entry)
        return false;
    if (!entry->tryExecSucceeds()) {
        setError(error, posixError(ENOENT, QStringLiteral("The program of %2 is not installed."), fileId));
        return false;
    }
    std::optional<QStringList> command = entry->commandLine(files, error);
    if (!command)
        return false;
    // takeFirst() leaves only the arguments in *command, which is what run() receives below. A
    // bare program name is looked up on PATH; an absolute one is used unchanged.
    QString program = command->takeFirst();
    if (!QDir::isAbsolutePath(program)) {
        program = QStandardPaths::findExecutable(program);
        if (program.isEmpty()) {
            setError(error, posixError(ENOENT, QStringLiteral("The program of %2 is not installed."), fileId));
            return false;
        }
    }
    return run(program, *command, entry->name().isEmpty() ? fileId : entry->name(), error);
}

bool DesktopLauncher::openFileWithDefaultApplication(
    const QString& path, const QString& mimeType, Error* error)
{
    const QString fileId = MimeApps::defaultApplication(mimeType);
    if (fileId.isEmpty()) {
        setError(error, posixError(ENOENT, QStringLiteral("No application opens %2."), mimeType));
        return false;
    }
    return launchDesktopEntry(fileId, path.isEmpty() ? QStringList() : QStringList { path }, error);
}

bool DesktopLauncher::run(
    const QString& program, const QStringList& arguments, const QString& what, Error* error)
{
    // True means only that the process was started: an opener that fails later is not noticed. A
    // false answer carries no reason, so ECHILD is reported for each failed start.
    const bool started
        = runner() ? runner()(program, arguments) : QProcess::startDetached(program, arguments);
    if (!started)
        setError(error, posixError(ECHILD, QStringLiteral("Unable to open %2."), what));
    return started;
}

} // namespace platform
