#include "platform/foundation/Processes.h"

#include "platform/foundation/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

QByteArray readSmallFile(const QString& path)
{
    return readRegularFile(path, 64 * 1024).value_or(QByteArray());
}

// The real uid from the "Uid:" line of /proc/<pid>/status, or -1.
qint64 realUid(const QString& folder)
{
    const QList<QByteArray> lines = readSmallFile(folder + QStringLiteral("/status")).split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith("Uid:"))
            continue;
        bool ok = false;
        const qint64 uid = line.mid(4).simplified().split(' ').value(0).toLongLong(&ok);
        return ok ? uid : -1;
    }
    return -1;
}

bool hasName(const QString& folder, const QString& name)
{
    const QString command = QString::fromLocal8Bit(readSmallFile(folder + QStringLiteral("/comm"))).trimmed();
    if (command == name)
        return true;
    QString executable = QFileInfo(QFile::symLinkTarget(folder + QStringLiteral("/exe"))).fileName();
    const QLatin1String deleted(" (deleted)");
    if (executable.endsWith(deleted))
        executable.chop(deleted.size());
    return executable == name;
}

} // namespace

int numberOfRunningProcessesWithName(const QString& name, uid_t uid)
{
    if (name.isEmpty())
        return 0;
    int count = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        if (realUid(folder) == qint64(uid) && hasName(folder, name))
            ++count;
    }
    return count;
}

} // namespace platform
