/*
 * Runs one program as a child process and watches it through two channels: the widget probe,
 * polled for what is on screen, and a file that collects standard error. start sets up both before
 * the launch. waitFor and waitUntilGone then poll map(), while faultLines filters the collected
 * text and also works after the program has ended.
 */
#include "testing/journey/AppUnderTest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

namespace journey {

AppUnderTest::AppUnderTest(QString executable, QString display, QString outputFolder, QString run)
    : _executable(std::move(executable))
    , _display(std::move(display))
    , _stderrPath(QDir(outputFolder).filePath(run + QStringLiteral("-stderr.txt")))
    , _probePath(QDir(QDir::tempPath()).filePath(QStringLiteral("probe-") + run))
{
}

AppUnderTest::~AppUnderTest()
{
    // Does nothing when the program has already ended; otherwise no child outlives this object's
    // journey.
    kill();
}

bool AppUnderTest::start(const QStringList& arguments, bool waitForProbe)
{
    // A copy of the test process's own environment, so a private HOME and XDG folders set there
    // reach the program too.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), _display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("SUITE_WIDGET_PROBE"), _probePath);
    // Qt's own messages stand out from the program's log lines.
    environment.insert(
        QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("qt-%{type} %{category}: %{message}"));
    environment.remove(QStringLiteral("SUITE_TEST_QPA_PLATFORM"));
    _process = std::make_unique<QProcess>();
    _process->setProcessEnvironment(environment);
    _process->setStandardOutputFile(_stderrPath + QStringLiteral(".out"));
    _process->setStandardErrorFile(_stderrPath);
    _process->start(_executable, arguments);
    if (!_process->waitForStarted(10000))
        return false;
    if (!waitForProbe)
        return true;
    // The predicate accepts any entry, so this waits up to 60 seconds for the first sign of a user
    // interface.
    return waitFor(
        [](const WidgetMap& map) { return map.find([](const WidgetEntry&) { return true; }); }, 60000)
        .has_value();
}

bool AppUnderTest::isRunning() const
{
    return _process && _process->state() == QProcess::Running;
}

std::optional<int> AppUnderTest::waitForExit(int milliseconds)
{
    if (!_process)
        return std::nullopt;
    // waitForFinished returns false for a process that is not running, so one that has already
    // ended must skip it to report its status.
    if (_process->state() != QProcess::NotRunning && !_process->waitForFinished(milliseconds))
        return std::nullopt;
    // A crash has no meaningful exit code and is reported as -1.
    return _process->exitStatus() == QProcess::NormalExit ? _process->exitCode() : -1;
}

qint64 AppUnderTest::processId() const
{
    return isRunning() ? _process->processId() : 0;
}

void AppUnderTest::terminate()
{
    if (isRunning())
        _process->terminate();
}

void AppUnderTest::kill()
{
    if (!isRunning())
        return;
    _process->kill();
    _process->waitForFinished(5000);
}

std::optional<WidgetEntry> AppUnderTest::waitFor(
    const std::function<std::optional<WidgetEntry>(const WidgetMap&)>& find, int milliseconds) const
{
    const QDeadlineTimer deadline(milliseconds);
    // Sheets slide and grow: an entry counts once it stands still between two looks.
    std::optional<WidgetEntry> previous;
    do {
        if (const std::optional<WidgetMap> current = map()) {
            std::optional<WidgetEntry> found = find(*current);
            // With a sheet seen at y 40, 20 and 20, the third look returns it. A look that finds
            // nothing clears previous, so the count starts over.
            if (found && previous && found->rect == previous->rect)
                return found;
            previous = found;
        }
        if (!isRunning())
            return std::nullopt;
        QThread::msleep(150);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

bool AppUnderTest::waitUntilGone(
    const std::function<std::optional<WidgetEntry>(const WidgetMap&)>& find, int milliseconds) const
{
    const QDeadlineTimer deadline(milliseconds);
    do {
        const std::optional<WidgetMap> current = map();
        // A probe that does not answer counts as gone: a program that quit took its windows along.
        if (!current || !find(*current))
            return true;
        QThread::msleep(150);
    } while (!deadline.hasExpired());
    return false;
}

QString AppUnderTest::standardError() const
{
    QFile file(_stderrPath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList AppUnderTest::faultLines() const
{
    // The first alternative depends on the QT_MESSAGE_PATTERN set in start: "qt-warning default:
    // ..." matches, "qt-debug default: ..." does not.
    static const QRegularExpression fault(
        QStringLiteral("^qt-(warning|critical|fatal) |Sanitizer|runtime error:|^Error:|SUMMARY:|Segmentation "
                       "fault|Aborted"));
    QStringList lines;
    for (const QString& line : standardError().split(QLatin1Char('\n'))) {
        if (fault.match(line).hasMatch())
            lines.append(line);
    }
    return lines;
}

} // namespace journey
