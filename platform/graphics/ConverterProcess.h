// Runs an outside converter program on data: no shell, the data through
// standard input and the result from standard output, under limits of time,
// memory and output size. A converter that fails, hangs or crashes gives an
// error and no data.
#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

extern const QString ConverterErrorDomain; // "ConverterErrorDomain"

enum ConverterErrorCode {
    ConverterNotFound = 1, // the program is not installed
    ConverterFailed = 2, // it exited with a failure or gave no output
    ConverterCrashed = 3, // it died of a signal (a memory limit included)
    ConverterTimedOut = 4, // it ran longer than allowed and was killed
    ConverterOutputTooLarge = 5, // it wrote more than allowed and was killed
};

struct ConverterLimits {
    int seconds = 60;
    qint64 memoryBytes = qint64(2) << 30; // address space
    qint64 outputBytes = qint64(1) << 30;
};

class ConverterProcess {
public:
    // program is a name looked up on PATH or an absolute path.
    ConverterProcess(QString program, QStringList arguments, ConverterLimits limits = {});

    // Extra environment variables for the child (temporary folders, for instance).
    void setEnvironmentValue(const QString& name, const QString& value);

    std::optional<QByteArray> run(const QByteArray& input, Error* error = nullptr) const;

private:
    QString _program;
    QStringList _arguments;
    ConverterLimits _limits;
    QProcessEnvironment _environment;
};

} // namespace platform
