/*
 * Gives each journey a private X display, an address book in the test home and an output folder,
 * and drives real programs on that display. SetUp prepares these before a test launches anything,
 * and the main program is then held in _app. The need functions look for widgets in a program's
 * widget map and hand back the entry to click; when nothing turns up they leave evidence in the
 * output folder and end the test by throwing. Exit and process checks record failures without
 * throwing, and TearDown ends the program before its display.
 */
#include "testing/journey/JourneyFixture.h"

#include "testing/TestEnvironment.h"

#include "platform/foundation/Processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <stdexcept>

#include <unistd.h>

namespace journey {

void JourneyFixture::SetUp()
{
    // A skip returns from SetUp at once and the test body does not run, but TearDown still does,
    // with neither a program nor a display made.
    for (const char* tool :
        { "Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "import", "pdftotext", "pdfinfo" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << "needs " << tool << " (scripts/install-deps)";
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder bears the test's name and is emptied first, so it holds the pictures and maps of
    // the latest run only.
    _output = QDir(QStringLiteral(JOURNEY_OUTPUT_DIR)).filePath(QString::fromLatin1(info->name()));
    QDir(_output).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(_output));

    // Every journey starts as a new user: nothing but the address book.
    QDir homeFolder(home());
    for (const QString& entry :
        homeFolder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!QDir(homeFolder.filePath(entry)).removeRecursively())
            QFile::remove(homeFolder.filePath(entry));
    }
    // mkpath makes missing parents too, so ".local/share" also brings ".local" into being.
    for (const char* folder : { ".config", ".local/share", ".local/state", ".cache", "Documents" })
        ASSERT_TRUE(homeFolder.mkpath(QString::fromLatin1(folder)));
    _cards = standardCards();
    ASSERT_TRUE(writeCards(_cards, homeFolder.filePath(QStringLiteral(".local/share/AddressBook/Contacts"))));

    // The display comes first because the input, and later each launched program, is given its
    // name.
    _display = std::make_unique<VirtualDisplay>();
    QString error;
    ASSERT_TRUE(_display->start(&error)) << error.toStdString();
    _input = std::make_unique<XInput>(_display->name());
}

void JourneyFixture::TearDown()
{
    // A program still running here usually means the journey stopped early, so its last state is
    // pictured before it is killed.
    if (_app && _app->isRunning()) {
        shot(QStringLiteral("at-the-end"));
        _app->kill();
    }
    // The program is a client of the display and so goes first.
    _app.reset();
    _display.reset();
}

AppUnderTest& JourneyFixture::launch(const QString& run, const QStringList& arguments)
{
    return launchProgram(QStringLiteral(LABELORA_STAGED_EXECUTABLE), run, arguments);
}

// _app holds one program at a time: an earlier one is killed and replaced. The returned reference
// therefore holds only until the next launch or TearDown.
AppUnderTest& JourneyFixture::launchProgram(
    const QString& executable, const QString& run, const QStringList& arguments)
{
    if (_app)
        _app->kill();
    _app = std::make_unique<AppUnderTest>(executable, _display->name(), _output, run);
    EXPECT_TRUE(_app->start(arguments)) << QFileInfo(executable).fileName().toStdString()
                                        << " does not start; see " << _app->standardErrorPath().toStdString();
    return *_app;
}

// The caller owns this second program, and _app stays as it was. need and saveMap look only at
// _app, so use needIn and saveMapOf for this one.
std::unique_ptr<AppUnderTest> JourneyFixture::launchBeside(
    const QString& executable, const QString& run, const QStringList& arguments)
{
    auto beside = std::make_unique<AppUnderTest>(executable, _display->name(), _output, run);
    EXPECT_TRUE(beside->start(arguments, false))
        << QFileInfo(executable).fileName().toStdString() << " does not start";
    return beside;
}

const QString& JourneyFixture::displayName() const
{
    return _display->name();
}

void JourneyFixture::shot(const QString& name)
{
    // The counter is raised first and padded to two digits, so files sort in the order taken: the
    // first shot, named "edited-note", becomes "01-edited-note.png".
    const QString file = QStringLiteral("%1-%2.png").arg(++_shots, 2, 10, QLatin1Char('0')).arg(name);
    _display->screenshot(QDir(_output).filePath(file));
}

bool JourneyFixture::waitForScreenWindow(const QString& title, int milliseconds) const
{
    const QDeadlineTimer deadline(milliseconds);
    // The screen is looked at before the deadline, so even a wait of 0 milliseconds gets one look.
    while (!_display->showsWindowTitled(title)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(150);
    }
    return true;
}

void JourneyFixture::saveMap(const QString& name)
{
    saveMapOf(*_app, name);
}

void JourneyFixture::saveMapOf(const AppUnderTest& app, const QString& name)
{
    QFile file(QDir(_output).filePath(name + QStringLiteral(".widgets.txt")));
    // A program that gives no map leaves no file and no failure; the map is only an aid to reading
    // a failed run.
    if (const std::optional<WidgetMap> map = app.map(); map && file.open(QIODevice::WriteOnly))
        file.write(map->describe().toUtf8());
}

WidgetEntry JourneyFixture::need(const QString& what,
    const std::function<std::optional<WidgetEntry>(const WidgetMap&)>& find, int milliseconds)
{
    return needIn(*_app, what, find, milliseconds);
}

// Returns only with an entry in hand, so callers can click the result unchecked.
WidgetEntry JourneyFixture::needIn(const AppUnderTest& app, const QString& what,
    const std::function<std::optional<WidgetEntry>(const WidgetMap&)>& find, int milliseconds)
{
    if (std::optional<WidgetEntry> found = app.waitFor(find, milliseconds))
        return *found;
    // Runs of characters unfit for a file name become one underscore: "the save sheet's Cancel"
    // gives "missing-the_save_sheet_s_Cancel".
    const QString name = QStringLiteral("missing-")
        + QString(what).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
    shot(name);
    if (app.isRunning())
        saveMapOf(app, name);
    ADD_FAILURE() << "not shown: " << what.toStdString()
                  << (app.isRunning() ? "" : " (the program has ended)") << "\nstandard error:\n"
                  << app.standardError().right(4000).toStdString();
    // ADD_FAILURE records but does not stop, and there is no entry to return. The exception leaves
    // the test body, so no later step acts on a missing widget.
    throw std::runtime_error("journey stopped");
}

WidgetEntry JourneyFixture::needText(const QString& text, const QString& kind, int milliseconds)
{
    return need(
        QStringLiteral("\"%1\"").arg(text), [&](const WidgetMap& m) { return m.byText(text, kind); },
        milliseconds);
}

WidgetEntry JourneyFixture::needObject(const QString& objectName, int milliseconds)
{
    return need(
        objectName, [&](const WidgetMap& m) { return m.byObjectName(objectName); }, milliseconds);
}

WidgetEntry JourneyFixture::needWindow(const QString& title, int milliseconds)
{
    return need(
        QStringLiteral("window ") + title, [&](const WidgetMap& m) { return m.window(title); }, milliseconds);
}

WidgetEntry JourneyFixture::needRow(const QString& viewName, const QString& text, int milliseconds)
{
    // Both values are filled in by one call, so a "%2" inside the row's text is not taken for a
    // placeholder.
    return need(
        QStringLiteral("row %1 of %2").arg(text, viewName),
        [&](const WidgetMap& m) { return m.row(viewName, text); }, milliseconds);
}

void JourneyFixture::expectCleanExit(AppUnderTest& app, int milliseconds)
{
    // No status means the time ran out, which is reported as still running; the exit code is
    // compared only when there is one. Standard error is checked either way.
    const std::optional<int> status = app.waitForExit(milliseconds);
    EXPECT_TRUE(status.has_value()) << app.standardErrorPath().toStdString() << ": still running";
    if (status)
        EXPECT_EQ(*status, 0) << app.standardError().right(4000).toStdString();
    expectCleanStandardError(app);
}

void JourneyFixture::expectCleanStandardError(const AppUnderTest& app)
{
    const QStringList faults = app.faultLines();
    EXPECT_TRUE(faults.isEmpty()) << "standard error of " << app.standardErrorPath().toStdString() << ":\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
}

QList<qint64> JourneyFixture::processesNamed(const QString& name, bool ofThisHome) const
{
    QList<qint64> found;
    for (const qint64 pid : platform::processIdentifiersWithName(name, ::getuid())) {
        // With ofThisHome false the test turns round and lists this user's processes that belong
        // to other homes.
        if (testing_support::processHasHome(pid, home()) == ofThisHome)
            found.append(pid);
    }
    return found;
}

bool JourneyFixture::waitForProcesses(const QString& name, int count, int milliseconds) const
{
    const QDeadlineTimer deadline(milliseconds);
    // The count must match exactly, so this waits for processes to appear as well as to go; a
    // count of 0 waits for the last to end.
    while (processesNamed(name).size() != count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(150);
    }
    return true;
}

void JourneyFixture::quitProcesses(const QString& name) const
{
    for (const qint64 pid : processesNamed(name))
        platform::quitAppWithProcessID(pid);
    // With no such process the loop does nothing and the wait succeeds at its first look, so
    // calling this without need costs nothing.
    EXPECT_TRUE(waitForProcesses(name, 0)) << name.toStdString() << " does not quit";
}

QString JourneyFixture::home() const
{
    return testing_support::privateHome();
}

QString JourneyFixture::documentsFolder() const
{
    return QDir(home()).filePath(QStringLiteral("Documents"));
}

} // namespace journey
