/*
 * Finds and records which application opens a MIME type by reading and editing mimeapps.list text.
 * For a lookup, defaultApplication() walks the paths from listFiles(), has defaultsInList() pick
 * out the ids, and takes the first whose desktop entry is usable. For a change,
 * setDefaultApplication() reads the user's list, lets listWithDefault() produce the new text and
 * writes it back as a whole. The two text functions touch no files, and nothing is cached, so each
 * lookup reads the lists again.
 */
#include "platform/workspace/MimeApps.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/workspace/DesktopEntry.h"

#include <cerrno>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

// 4 << 20 is 4194304 bytes, or 4 MiB; the limit is passed to readRegularFile() for both lookup and
// change.
constexpr qint64 maximumListSize = 4 << 20;

// Relative folders are dropped, and the fallback is used when nothing is left: "/a:b:/c" gives
// "/a" and "/c", while "b" alone gives the fallback.
QStringList environmentFolders(const char* variable, const QString& fallback)
{
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    return folders.isEmpty() && !fallback.isEmpty() ? QStringList { fallback } : folders;
}

} // namespace

QStringList MimeApps::listFiles()
{
    QStringList names;
    // Each desktop name gives its own list name in the order of the variable: "One:Two" leads to
    // "one-mimeapps.list", "two-mimeapps.list" and then the general "mimeapps.list".
    for (const QString& desktop :
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        names.append(desktop.toLower() + QStringLiteral("-mimeapps.list"));
    names.append(QStringLiteral("mimeapps.list"));

    QStringList configFolders = environmentFolders("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
    configFolders += environmentFolders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    QStringList folders = configFolders;
    for (const QString& applications : DesktopEntry::applicationFolders())
        folders.append(applications);

    QStringList files;
    // Folders form the outer loop, so the folder outweighs the name: a general list in the user's
    // folder comes before a desktop-specific one in a system folder.
    for (const QString& folder : folders)
        for (const QString& name : names)
            files.append(QDir(folder).filePath(name));
    return files;
}

QStringList MimeApps::defaultsInList(const QByteArray& data, const QString& mimeType)
{
    bool inDefaults = false;
    for (const QString& rawLine : QString::fromUtf8(data).split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inDefaults = line == QLatin1String("[Default Applications]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The first matching line decides, even if its value is empty; a repeated key further down
        // is not merged in. The type is compared exactly, including letter case.
        if (inDefaults && equals > 0 && line.left(equals).trimmed() == mimeType)
            return line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

QString MimeApps::defaultApplication(const QString& mimeType)
{
    for (const QString& file : listFiles()) {
        if (!QFileInfo(file).isFile())
            continue;
        const std::optional<QByteArray> data = readRegularFile(file, maximumListSize);
        if (!data)
            continue;
        // An id whose entry is missing or fails its TryExec test does not end the search; the next
        // id is tried, and after the last one the next file.
        for (const QString& id : defaultsInList(*data, mimeType)) {
            const QString fileId = id.trimmed();
            const auto entry = DesktopEntry::findByFileId(fileId);
            if (entry && entry->tryExecSucceeds())
                return fileId;
        }
    }
    return {};
}

QByteArray MimeApps::listWithDefault(const QByteArray& data, const QString& mimeType, const QString& desktopFileId)
{
    QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    // Text that ends in a line break splits into a last empty line. Dropping it keeps the break
    // added on return from growing the file by a blank line at each change. Empty input becomes no
    // lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString group = QStringLiteral("[Default Applications]");
    qsizetype groupLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line == group) {
            groupLine = i;
            continue;
        }
        if (groupLine < 0 || line.startsWith(QLatin1Char('[')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == mimeType) {
            QStringList ids = line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            // Removing the id before putting it in front avoids a duplicate: making "b.desktop"
            // the default turns "a.desktop;b.desktop;" into "b.desktop;a.desktop;". The former
            // default remains as the next choice.
            ids.removeAll(desktopFileId);
            ids.prepend(desktopFileId);
            lines[i] = mimeType + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
            return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
        }
    }
    const QString entry = mimeType + QLatin1Char('=') + desktopFileId + QLatin1Char(';');
    if (groupLine < 0) {
        // A blank line sets the new group apart, unless the file was empty.
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(group);
        lines.append(entry);
    } else {
        // Placed straight under the group's header, where it belongs to that group whatever groups
        // follow.
        lines.insert(groupLine + 1, entry);
    }
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

bool MimeApps::setDefaultApplication(const QString& mimeType, const QString& desktopFileId, Error* error)
{
    // These characters have a meaning in the list format; inside a type or id they would split the
    // line, end the key, add a second id or look like a group header.
    const auto bad = [](const QString& text) {
        return text.isEmpty() || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('='))
            || text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('['));
    };
    if (bad(mimeType) || bad(desktopFileId) || !isPlainFileName(desktopFileId)) {
        setError(error,
            Error::withDescription(POSIXErrorDomain, EINVAL,
                QStringLiteral("“%1” cannot be made the default of “%2”.").arg(desktopFileId, mimeType)));
        return false;
    }
    const QString folder = userDefaultsFolder();
    if (!ensureFolder(folder, error))
        return false;
    const QString path = QDir(folder).filePath(QStringLiteral("mimeapps.list"));
    QByteArray data;
    if (itemExists(path)) {
        // A list that exists but cannot be read stops the change here. Going on with empty data
        // would replace the user's other defaults with this single entry.
        const std::optional<QByteArray> read = readRegularFile(path, maximumListSize, error);
        if (!read)
            return false;
        data = *read;
    }
    QSaveFile file(path);
    const QByteArray written = listWithDefault(data, mimeType, desktopFileId);
    // The old list is replaced only in commit(), and a short write counts as a failure, so a
    // partly written list does not take its place.
    if (!file.open(QIODevice::WriteOnly) || file.write(written) != written.size() || !file.commit()) {
        setError(error, posixError(EIO, QStringLiteral("The list %2 could not be written: %1"), path));
        return false;
    }
    return true;
}

} // namespace platform
