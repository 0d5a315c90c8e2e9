#include "platform/workspace/MimeApps.h"

#include "platform/foundation/FileOperations.h"
#include "platform/workspace/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

constexpr qint64 maximumListSize = 4 << 20;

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
        for (const QString& id : defaultsInList(*data, mimeType)) {
            const QString fileId = id.trimmed();
            const auto entry = DesktopEntry::findByFileId(fileId);
            if (entry && entry->tryExecSucceeds())
                return fileId;
        }
    }
    return {};
}

} // namespace platform
