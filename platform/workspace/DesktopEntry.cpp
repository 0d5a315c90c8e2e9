/*
 * Parses desktop entries, looks them up by file id and turns their Exec line into an argument
 * list. A lookup builds candidate paths from the id, tries them in the applications folders in
 * order of priority and parses the files that exist. Parsing keeps the main group's keys with the
 * string escapes of their values undone, so Exec text passes through two rounds of unescaping: the
 * general one at load time and the quoting rules when it is split. Field codes are expanded only
 * after the split, so a file name with spaces stays one argument.
 */
#include "platform/workspace/DesktopEntry.h"

#include "platform/foundation/FileOperations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

namespace platform {

namespace {

constexpr qint64 maximumEntrySize = 1 << 20;

// The escapes of a string value: \s \n \t \r \\.
QString unescapeValue(const QString& raw)
{
    QString value;
    value.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            value.append(c);
            continue;
        }
        const QChar next = raw[++i];
        switch (next.unicode()) {
        case 's': value.append(QLatin1Char(' ')); break;
        case 'n': value.append(QLatin1Char('\n')); break;
        case 't': value.append(QLatin1Char('\t')); break;
        case 'r': value.append(QLatin1Char('\r')); break;
        case '\\': value.append(QLatin1Char('\\')); break;
        default:
            // An unknown escape keeps its backslash, so \; stays two characters.
            value.append(c);
            value.append(next);
        }
    }
    return value;
}

QStringList splitPathList(const QString& list, const QStringList& fallback)
{
    QStringList paths;
    // Relative and empty parts are dropped, and the fallback applies when nothing is left:
    // ":share" gives the fallback, "share:/opt" gives just "/opt".
    for (const QString& path : list.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(path))
            paths.append(path);
    return paths.isEmpty() ? fallback : paths;
}

bool isInstalledProgram(const QString& program)
{
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::fromFile(const QString& path, Error* error)
{
    const std::optional<QByteArray> data = readRegularFile(path, maximumEntrySize, error);
    if (!data)
        return std::nullopt;
    auto entry = fromData(*data, path);
    if (!entry)
        setError(error, posixError(EINVAL, QStringLiteral("%2 is not a desktop entry."), path));
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::fromData(const QByteArray& data, const QString& path)
{
    DesktopEntry entry;
    entry._path = path;
    // The first flag follows the group being read, the second stays set once the main group was
    // seen. Without the second, a file that ends in another group would look as if it had no main
    // group.
    bool inMainGroup = false;
    bool sawMainGroup = false;
    for (const QString& rawLine : QString::fromUtf8(data).split(QLatin1Char('\n'))) {
        // Trimming also takes off the carriage return of a file with CRLF line ends.
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips other groups, lines without an equals sign (-1) and lines whose key would be empty
        // (0).
        if (!inMainGroup || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // The first of a repeated key counts.
        if (!entry._values.contains(key))
            entry._values.insert(key, unescapeValue(line.mid(equals + 1).trimmed()));
    }
    if (!sawMainGroup)
        return std::nullopt;
    return entry;
}

QStringList DesktopEntry::applicationFolders()
{
    const QString home = QDir::homePath();
    QStringList dataFolders { qEnvironmentVariable("XDG_DATA_HOME").isEmpty()
            ? home + QStringLiteral("/.local/share")
            : qEnvironmentVariable("XDG_DATA_HOME") };
    dataFolders += splitPathList(qEnvironmentVariable("XDG_DATA_DIRS"),
        { QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share") });
    dataFolders.append(QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share")));
    QStringList folders;
    for (const QString& folder : dataFolders) {
        const QString applications = QDir(folder).filePath(QStringLiteral("applications"));
        // A folder named twice keeps its first, more important place.
        if (!folders.contains(applications))
            folders.append(applications);
    }
    return folders;
}

std::optional<DesktopEntry> DesktopEntry::findByFileId(const QString& fileId, Error* error)
{
    const bool plainId = isPlainFileName(fileId) && fileId.endsWith(QLatin1String(".desktop"));
    if (plainId) {
        // "vendor-app.desktop" may also lie at "vendor/app.desktop": every
        // dash may stand for a folder boundary (only the first few are tried).
        QList<qsizetype> dashes;
        // At most six dashes are collected, which limits the candidates to 2^6 = 64. A dash at
        // index 0 ends the loop at once, so such an id is tried only as written.
        for (qsizetype dash = fileId.indexOf(QLatin1Char('-')); dash > 0 && dashes.size() < 6;
             dash = fileId.indexOf(QLatin1Char('-'), dash + 1))
            dashes.append(dash);
        QStringList relativePaths;
        // Each bit of the mask turns one dash into a slash. Mask 0 comes first, so the plain name
        // is tried first within a folder; "a-b-c.desktop" gives a-b-c, a/b-c, a-b/c and a/b/c in
        // that order.
        for (qsizetype mask = 0; mask < (qsizetype(1) << dashes.size()); ++mask) {
            QString candidate = fileId;
            for (qsizetype bit = 0; bit < dashes.size(); ++bit)
                if (mask & (qsizetype(1) << bit))
                    candidate[dashes[bit]] = QLatin1Char('/');
            relativePaths.append(candidate);
        }
        for (const QString& folder : applicationFolders()) {
            for (const QString& relative : relativePaths) {
                const QString path = QDir(folder).filePath(relative);
                if (!QFileInfo(path).isFile())
                    continue;
                std::optional<DesktopEntry> entry = fromFile(path, error);
                // A file that cannot be read or parsed does not end the search; the next candidate
                // is tried.
                if (!entry)
                    continue;
                if (entry->isHidden())
                    break;
                return entry;
            }
        }
    }
    setError(error, posixError(ENOENT, QStringLiteral("No application is installed as %2."), fileId));
    return std::nullopt;
}

bool DesktopEntry::tryExecSucceeds() const
{
    const QString tryExec = value(QStringLiteral("TryExec"));
    return tryExec.isEmpty() || isInstalledProgram(tryExec);
}

std::optional<QStringList> DesktopEntry::splitExec(const QString& exec)
{
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    // Kept apart from the text, so that an empty pair of quotes still yields an empty argument.
    bool inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // A closing quote does not end the argument: a"b c"d becomes the one argument ab
                // cd.
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()
                && QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                // Inside quotes a backslash escapes only the quote, backtick, dollar and
                // backslash. The file's "\\$x" arrives here as "\$x" after the unescaping at load
                // and ends as $x.
                current.append(exec[++i]);
            } else {
                current.append(c);
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            inArgument = true;
        } else {
            current.append(c);
            inArgument = true;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    return arguments;
}

std::optional<QStringList> DesktopEntry::commandLine(const QStringList& files, Error* error) const
{
    const std::optional<QStringList> split = splitExec(value(QStringLiteral("Exec")));
    if (!split || split->isEmpty()) {
        setError(error, posixError(EINVAL, QStringLiteral("The desktop entry %2 has no valid Exec line."), _path));
        return std::nullopt;
    }
    QStringList command;
    for (const QString& argument : *split) {
        // Codes that stand for a list take a whole argument.
        if (argument == QLatin1String("%F") || argument == QLatin1String("%U")) {
            // With no files the argument vanishes, and several files become several arguments.
            // Inside a longer argument these codes fall to the default case below and give
            // nothing.
            command += files;
            continue;
        }
        if (argument == QLatin1String("%i")) {
            if (!value(QStringLiteral("Icon")).isEmpty())
                command += { QStringLiteral("--icon"), value(QStringLiteral("Icon")) };
            continue;
        }
        QString expanded;
        bool dropped = false;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] != QLatin1Char('%') || i + 1 == argument.size()) {
                expanded.append(argument[i]);
                continue;
            }
            const QChar code = argument[++i];
            switch (code.unicode()) {
            case '%': expanded.append(QLatin1Char('%')); break;
            case 'f':
            case 'u':
                // Without a file a lone %f disappears, while --open=%f still leaves --open= in the
                // command.
                if (files.isEmpty())
                    dropped = argument.size() == 2;
                else
                    expanded.append(files.first());
                break;
            case 'c': expanded.append(name()); break;
            case 'k': expanded.append(_path); break;
            default: break; // deprecated or unknown codes give nothing
            }
        }
        // Drops a lone code that expanded to nothing, such as %c without a Name, but keeps an
        // argument that was quoted as empty, whose size is 0 and not 2.
        if (!dropped && !(expanded.isEmpty() && argument.size() == 2 && argument[0] == QLatin1Char('%')))
            command.append(expanded);
    }
    // The program itself can come out empty, for example from an Exec of just %f with no files.
    if (command.isEmpty() || command.first().isEmpty()) {
        setError(error, posixError(EINVAL, QStringLiteral("The desktop entry %2 has no valid Exec line."), _path));
        return std::nullopt;
    }
    return command;
}

} // namespace platform
