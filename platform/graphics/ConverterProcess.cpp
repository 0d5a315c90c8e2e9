// Converter subprocesses through QProcess, limited with setrlimit in the child.
#include "platform/graphics/ConverterProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/resource.h>

namespace platform {

const QString ConverterErrorDomain = QStringLiteral("ConverterErrorDomain");

namespace {

// Only the file name of the program goes into the text, so "/usr/bin/gs" with "took too long"
// reads "The converter gs took too long."
Error converterError(ConverterErrorCode code, const QString& program, const QString& reason)
{
    return Error::withDescription(ConverterErrorDomain, code,
        QStringLiteral("The converter %1 %2.").arg(QFileInfo(program).fileName(), reason));
}

// Soft and hard limit get the same value, so an unprivileged child cannot raise the limit again.
void limit(int resource, rlim_t value)
{
    const rlimit bounds { value, value };
    setrlimit(resource, &bounds);
}

} // namespace

ConverterProcess::ConverterProcess(QString program, QStringList arguments, ConverterLimits limits)
    : _program(std::move(program))
    , _arguments(std::move(arguments))
    , _limits(limits)
    , _environment(QProcessEnvironment::systemEnvironment())
{
}

void ConverterProcess::setEnvironmentValue(const QString& name, const QString& value)
{
    _environment.insert(name, value);
}

// Each call starts a fresh QProcess from the stored settings and blocks until the child has ended
// or been killed. Either the whole output comes back or nullopt with the error set; output
// collected before a failure is dropped.
std::optional<QByteArray> ConverterProcess::run(const QByteArray& input, Error* error) const
{
    const QString path
        = QFileInfo(_program).isAbsolute() ? _program : QStandardPaths::findExecutable(_program);
    if (path.isEmpty() || !QFileInfo(path).isExecutable()) {
        setError(error, converterError(ConverterNotFound, _program, QStringLiteral("is not installed")));
        return std::nullopt;
    }
    QProcess process;
    process.setProgram(path);
    process.setArguments(_arguments);
    process.setProcessEnvironment(_environment);
    const ConverterLimits limits = _limits;
    // This runs in the child between fork and exec, so it must stay with plain system calls: no
    // allocation, no locks. The limits survive the exec and leave the calling process alone.
    process.setChildProcessModifier([limits] {
        limit(RLIMIT_AS, static_cast<rlim_t>(limits.memoryBytes));
        // One second above the wall-clock allowance, 61 for the default 60, so a busy
        // single-threaded converter normally meets the timeout below first and is reported as
        // timed out, not crashed.
        limit(RLIMIT_CPU, static_cast<rlim_t>(limits.seconds) + 1);
        limit(RLIMIT_FSIZE, static_cast<rlim_t>(limits.outputBytes));
        limit(RLIMIT_CORE, 0);
    });
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(10000)) {
        setError(error, converterError(ConverterFailed, _program, QStringLiteral("could not be started")));
        return std::nullopt;
    }
    process.write(input);
    // The channel closes once the queued input is written; a converter that reads to end of file
    // would otherwise wait forever.
    process.closeWriteChannel();

    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    const qint64 allowed = qint64(limits.seconds) * 1000;
    while (process.state() != QProcess::NotRunning) {
        // Waits in slices of at most 100 ms so that size and time are checked regularly. The lower
        // bound of 1 matters because QProcess takes -1 as no timeout: 10 ms past the deadline
        // gives -10, which becomes 1.
        process.waitForFinished(static_cast<int>(std::clamp<qint64>(allowed - clock.elapsed(), 1, 100)));
        output += process.readAllStandardOutput();
        // Messages are read and dropped so that they don't pile up in the buffer of a talkative
        // converter.
        process.readAllStandardError();
        if (output.size() > limits.outputBytes) {
            process.kill();
            process.waitForFinished();
            setError(
                error, converterError(ConverterOutputTooLarge, _program, QStringLiteral("wrote too much")));
            return std::nullopt;
        }
        if (process.state() != QProcess::NotRunning && clock.elapsed() >= allowed) {
            process.kill();
            process.waitForFinished();
            setError(error, converterError(ConverterTimedOut, _program, QStringLiteral("took too long")));
            return std::nullopt;
        }
    }
    output += process.readAllStandardOutput();
    // Tested before the exit code, which means something only after a normal exit.
    if (process.exitStatus() == QProcess::CrashExit) {
        setError(error, converterError(ConverterCrashed, _program, QStringLiteral("crashed")));
        return std::nullopt;
    }
    if (process.exitCode() != 0 || output.isEmpty()) {
        setError(
            error, converterError(ConverterFailed, _program, QStringLiteral("could not convert the data")));
        return std::nullopt;
    }
    return output;
}

} // namespace platform
