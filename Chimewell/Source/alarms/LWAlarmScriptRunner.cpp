// Script alarms.
#include "Chimewell/Source/alarms/LWAlarmScriptRunner.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

// Checks a script file and starts it as a child process. runScript asks refusalForScript first and
// goes on only when the answer is empty; the process object then lives until its end is reported,
// and deletes itself.
QString LWAlarmScriptRunner::refusalForScript(const QString& path)
{
    // stat() follows symbolic links, so the checks below judge the file a link points to, not the
    // link.
    struct stat info {};
    const QByteArray file = QFile::encodeName(path);
    if (path.isEmpty() || ::stat(file.constData(), &info) != 0)
        return QStringLiteral("“%1” does not exist").arg(path);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("“%1” is not a regular file").arg(path);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("“%1” does not belong to the user").arg(path);
    // Mode 0775 is refused here, since 0775 & 0022 leaves 0020; mode 0755 leaves 0 and passes on
    // to the owner's execute bit.
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("“%1” may be written by others").arg(path);
    if (!(info.st_mode & S_IXUSR))
        return QStringLiteral("“%1” is not executable").arg(path);
    return {};
}

bool LWAlarmScriptRunner::runScript(const QString& path)
{
    const QString refusal = refusalForScript(path);
    if (!refusal.isEmpty()) {
        platform::log(platform::LogLevel::Warning, QStringLiteral("Couldn't load script: %1").arg(refusal));
        return false;
    }
    auto* process = new QProcess(QCoreApplication::instance());
    // An absolute path keeps the start from searching PATH for a bare name.
    process->setProgram(QFileInfo(path).absoluteFilePath());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process](int status, QProcess::ExitStatus how) {
        if (how == QProcess::CrashExit)
            platform::log(platform::LogLevel::Warning,
                QStringLiteral("Script result: %1").arg(QStringLiteral("ended by a signal")));
        else if (status != 0)
            platform::log(platform::LogLevel::Warning,
                QStringLiteral("Script result: %1").arg(QStringLiteral("exit status %1").arg(status)));
        process->deleteLater();
    });
    process->start();
    // Blocks the caller for up to 5000 ms, until the start has succeeded or failed.
    if (!process->waitForStarted(5000)) {
        platform::log(platform::LogLevel::Warning, QStringLiteral("Couldn't load script: %1").arg(process->errorString()));
        // A program that fails to start emits no finished signal, so the handler above would not
        // delete the object.
        process->deleteLater();
        return false;
    }
    return true;
}
