/*
 * Keeps the programs to start at login as one desktop entry file each in the autostart folder. The
 * id of an item is its file name, so add(), remove() and isPresent() first pass it through
 * isValidId() and then build the path from it. No state is held in memory: each call looks at the
 * folder anew.
 */
#include "platform/workspace/LoginItems.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/workspace/DesktopEntry.h"

#include <cerrno>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

// A value of a desktop entry: one line, with the string escapes applied.
QString escapedValue(QString value)
{
    // Backslashes come first; done later, this would double the ones that the other replacements
    // add. A line break in a name becomes the two characters "\n", so the value cannot spill into
    // another key.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return value;
}

// The program quoted for an Exec line, where a quoted argument escapes `"`, `` ` ``, `$` and `\`.
QString quotedProgram(const QString& program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // A single percent sign starts a field code in an Exec line, so a literal one is written
        // twice: "100%" becomes "100%%".
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

Error invalidId(const QString& id)
{
    return Error::withDescription(
        POSIXErrorDomain, EINVAL, QStringLiteral("“%1” is not the id of a desktop entry.").arg(id));
}

} // namespace

QString LoginItems::autostartFolder()
{
    return QDir(userDefaultsFolder()).filePath(QStringLiteral("autostart"));
}

bool LoginItems::isValidId(const QString& desktopEntryId)
{
    // The suffix alone has 8 characters, so ".desktop" is refused and "a.desktop" is the shortest
    // kind of id accepted.
    return isPlainFileName(desktopEntryId) && desktopEntryId.endsWith(QLatin1String(".desktop"))
        && desktopEntryId.size() > 8;
}

bool LoginItems::isPresent(const QString& desktopEntryId)
{
    if (!isValidId(desktopEntryId))
        return false;
    const QString path = QDir(autostartFolder()).filePath(desktopEntryId);
    if (!QFileInfo(path).isFile())
        return false;
    const std::optional<DesktopEntry> entry = DesktopEntry::fromFile(path);
    return entry && !entry->isHidden();
}

bool LoginItems::add(
    const QString& desktopEntryId, const QString& program, const QString& name, bool hide, Error* error)
{
    if (!isValidId(desktopEntryId)) {
        setError(error, invalidId(desktopEntryId));
        return false;
    }
    // A relative program is refused because the working directory at login is not known here.
    if (!QDir::isAbsolutePath(program) || program.contains(QLatin1Char('\n'))) {
        setError(error, posixError(EINVAL, QStringLiteral("%2 is not a program to start at login: %1"), program));
        return false;
    }
    const QString folder = autostartFolder();
    if (!ensureFolder(folder, error))
        return false;
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + escapedValue(name) + QLatin1Char('\n');
    // Two layers of escaping, in this order: first the quoting of the Exec line, then the string
    // escapes of the file. A program "/opt/a$b" becomes "/opt/a\$b" in quotes and is stored as
    // "/opt/a\\$b"; a reader undoes the layers in reverse.
    text += QStringLiteral("Exec=") + escapedValue(quotedProgram(program)) + QLatin1Char('\n');
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    if (hide)
        text += QStringLiteral("X-Varimel-Hidden=true\n");
    const QString path = QDir(folder).filePath(desktopEntryId);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target in commit(), so an existing
    // entry stays whole when a step fails.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        setError(error, posixError(EIO, QStringLiteral("The login item %2 could not be written: %1"), path));
        return false;
    }
    return true;
}

bool LoginItems::remove(const QString& desktopEntryId, Error* error)
{
    if (!isValidId(desktopEntryId)) {
        setError(error, invalidId(desktopEntryId));
        return false;
    }
    const QString path = QDir(autostartFolder()).filePath(desktopEntryId);
    // An item that is already gone counts as success, so removing twice does no harm.
    if (!itemExists(path))
        return true;
    if (QFileInfo(path).isDir()) {
        setError(error, posixError(EISDIR, path));
        return false;
    }
    return removeItemAtPath(path, error);
}

} // namespace platform
