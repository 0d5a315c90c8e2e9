/*
 * Finds processes by walking the numeric folders of /proc and reading the small files in them. A
 * process matches when its real uid, its name and a live state all agree; the count and the
 * lowest-pid lookup both rest on that one sorted list. A process may vanish between two reads, and
 * a file that cannot be read then counts as empty, which ends as no match.
 */
#include "platform/foundation/Processes.h"

#include "platform/foundation/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

#include <signal.h>
#include <unistd.h>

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
        // From "Uid: 1000 1001 1001 1001" the first field, 1000, is the real uid; the effective,
        // saved and file-system ones follow it.
        const qint64 uid = line.mid(4).simplified().split(' ').value(0).toLongLong(&ok);
        return ok ? uid : -1;
    }
    return -1;
}

bool hasName(const QString& folder, const QString& name)
{
    // The kernel cuts this name to 15 characters, so longer names can match only through the
    // executable below.
    const QString command = QString::fromLocal8Bit(readSmallFile(folder + QStringLiteral("/comm"))).trimmed();
    if (command == name)
        return true;
    QString executable = QFileInfo(QFile::symLinkTarget(folder + QStringLiteral("/exe"))).fileName();
    const QLatin1String deleted(" (deleted)");
    // The kernel adds this suffix to the link once the running executable's file has been removed
    // or replaced.
    if (executable.endsWith(deleted))
        executable.chop(deleted.size());
    return executable == name;
}

} // namespace

QList<qint64> processIdentifiersWithName(const QString& name, uid_t uid)
{
    QList<qint64> pids;
    // An empty name would equal the empty text that unreadable files give.
    if (name.isEmpty())
        return pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        // A failed uid lookup gives -1, which equals no uid because uid_t is unsigned.
        if (realUid(folder) == qint64(uid) && hasName(folder, name) && isProcessWithProcessIdentifierRunning(pid))
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

int numberOfRunningProcessesWithName(const QString& name, uid_t uid)
{
    return int(processIdentifiersWithName(name, uid).size());
}

qint64 processIdentifierOfTaskWithName(const QString& name, uid_t uid)
{
    const QList<qint64> pids = processIdentifiersWithName(name, uid);
    return pids.isEmpty() ? -1 : pids.first();
}

bool isProcessWithProcessIdentifierRunning(qint64 pid)
{
    // The bounds keep the later cast to pid_t exact, and keep 0 and negative values, which kill
    // takes as process groups, away from it.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // The state is the field after the command name, which may hold spaces and parentheses.
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // In "42 (a) b) S 1" the last parenthesis ends the name, and the state S stands two characters
    // after it.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0 || close + 2 >= stat.size())
        return false;
    const char state = stat.at(close + 2);
    return state != 'Z' && state != 'X';
}

bool quitAppWithProcessID(qint64 pid)
{
    if (!isProcessWithProcessIdentifierRunning(pid))
        return false;
    // A privileged process could signal anyone's processes, so ownership is checked here rather
    // than left to kill.
    if (realUid(QStringLiteral("/proc/%1").arg(pid)) != qint64(getuid()))
        return false;
    return ::kill(pid_t(pid), SIGTERM) == 0;
}

} // namespace platform
