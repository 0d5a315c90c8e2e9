#include "labelora/shell/RBAppController.h"

#include "frameworks/QKAppKit/QKSoftwareUpdate.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBDocument.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBWindowController.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/DocumentController.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/Printers.h"
#include "platform/appkit/ScreenFrames.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/workspace/LaunchChannel.h"
#include "testing/TestFiles.h"
#include "vellumark-gui/YTLibraryPath.h"
#include "vellumark-gui/samples/YTSampleKits.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gmock/gmock.h>

#include <sys/stat.h>

using platform::Alert;
using testing::ElementsAre;

namespace {

platform::DocumentController& documents()
{
    return platform::DocumentController::sharedDocumentController();
}

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Answers a check at once, inside checkForUpdateInformation(), and keeps the order of calls so
// that a test can tell a silent check from an interactive one.
class FakeUpdater : public RBSoftwareUpdater {
public:
    QString found; // the version the next check finds; empty for none
    std::vector<QString> calls;
    void checkForUpdateInformation() override
    {
        calls.push_back("information");
        // The call is recorded before this test, so a check without a delegate still shows in
        // calls but gets no answer.
        if (!delegate())
            return;
        found.isEmpty() ? delegate()->updaterDidNotFindUpdate(this)
                        : delegate()->updaterDidFindValidUpdate(this, found);
    }
    void checkForUpdates() override { calls.push_back("interactive"); }
    void checkForUpdatesInBackground() override { calls.push_back("background"); }
};

class FakeMajorUpdate : public QKSoftwareUpdate {
public:
    std::vector<QString> calls;
    void checkWithBundle(
        const platform::Bundle&, bool reportUpToDate, bool displayErrors, bool background) override
    {
        // arg() takes the bools as numbers, so false and true give "major errors=0 background=1".
        // reportUpToDate is left out of the record.
        calls.push_back(QString("major errors=%1 background=%2").arg(displayErrors).arg(background));
    }
};

class RBAppControllerTest : public testing::Test {
protected:
    // Runs once for each suite, also for those of the derived fixtures that inherit it, so
    // initialize() has to bear several calls in one process.
    static void SetUpTestSuite() { RBAppController::initialize(); }

    void SetUp() override
    {
        // The folder starts empty, because a design left in it would make the next launch ask
        // about recovery.
        QDir(RBAutoRecoverFolderPath).removeRecursively();
        QDir().mkpath(RBAutoRecoverFolderPath);
        // The responder reads answer when an alert comes up, not now, so a test may change its
        // reply at any point. It holds this, so it must not outlive the fixture.
        _previousResponder = Alert::setResponderForTesting([this](Alert& alert) {
            alerts.push_back(alert.messageText());
            return answer;
        });
        _previousImporter = RBAppController::setKitImporterForTesting(
            [this](const QString& path, qint64 i, qint64 n, bool confirm) {
                // The index counts from zero: the first of two kits gives "Summer.vellumark 0/2",
                // and a call with the confirm flag ends in " confirm".
                imports.push_back(QString("%1 %2/%3%4")
                                      .arg(QFileInfo(path).fileName())
                                      .arg(i)
                                      .arg(n)
                                      .arg(confirm ? " confirm" : ""));
            });
        QKSoftwareUpdate::setSharedSoftwareUpdateForTesting(&major);
    }

    void TearDown() override
    {
        // The application holds a plain pointer to its delegate, so it is cleared before the
        // controller is destroyed.
        platform::Application::sharedApplication().setDelegate(nullptr);
        controller.reset();
        while (!documents().documents().empty()) {
            // Takes a shared pointer of its own, so the document is still alive for close() after
            // the list has let go of it. Removing it first also moves the loop on to the next
            // document.
            const auto document = documents().documents().front();
            documents().removeDocument(document.get());
            document->close();
        }
        Alert::setResponderForTesting(_previousResponder);
        RBAppController::setKitImporterForTesting(_previousImporter);
        QKSoftwareUpdate::setSharedSoftwareUpdateForTesting(nullptr);
        for (const char* key : { "New Preferences", "Second Launch", "Update Frequency",
                 "Last Checked For Updates", "DisableImportVellumarkConfirmation", "NSColorPanelMode" })
            defaults().removeObjectForKey(key);
    }

    // Saves an empty document and returns its path. EXPECT is used because ASSERT works only in
    // functions returning void, so after a failed save the path still comes back and the test goes
    // on.
    static QString design(const QString& folder, const QString& name)
    {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        RBDocument document;
        platform::Error error;
        EXPECT_TRUE(document.saveDocumentAs(path, {}, &error)) << error.localizedDescription().toStdString();
        return path;
    }

    // A place outside the auto-recover folder, for files that emptying that folder must leave
    // alone.
    static QString elsewhere() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

    // init, then the launch through the application object.
    void launch(const QStringList& paths = {})
    {
        auto updater = std::make_unique<FakeUpdater>();
        // The controller takes ownership on the next line, so the plain pointer is kept first. It
        // is valid only while that controller lives.
        this->updater = updater.get();
        controller = std::make_unique<RBAppController>(std::move(updater));
        platform::Application::sharedApplication().setDelegate(controller.get());
        platform::Application::sharedApplication().finishLaunching(paths);
    }

    // Lists hidden entries too, and with QDir::System also links whose target is gone, so an empty
    // result means that nothing at all is left.
    QStringList autoRecoverEntries() const
    {
        return QDir(RBAutoRecoverFolderPath)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    // The button that the responder presses; tests set the second one to refuse or to choose the
    // other way.
    qint64 answer = platform::AlertFirstButtonReturn;
    std::vector<QString> alerts;
    std::vector<QString> imports;
    FakeMajorUpdate major;
    FakeUpdater* updater = nullptr;
    std::unique_ptr<RBAppController> controller;

private:
    Alert::Responder _previousResponder;
    RBAppController::KitImporter _previousImporter;
};

// With no paths and an empty auto-recover folder, the launch has nothing to open or to ask about.
TEST_F(RBAppControllerTest, FirstLaunchMakesOneUntitledDesignAndAsksNothing)
{
    launch();
    ASSERT_EQ(documents().documents().size(), 1u);
    EXPECT_TRUE(documents().documents().front()->fileName().isEmpty());
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(defaults().boolForKey("New Preferences"));
    // TearDown removes this key after each test, so the launch itself has to store true.
    EXPECT_TRUE(defaults().boolForKey("Second Launch"));
    EXPECT_TRUE(updater->calls.empty());
    EXPECT_EQ(RBSharedAppController, controller.get());
}

TEST_F(RBAppControllerTest, OpenFilesReopensEachRecoveredDesignUntitledAndNoOther)
{
    const QString first = design(RBAutoRecoverFolderPath, "B.quomlb");
    const QString second = design(RBAutoRecoverFolderPath, "a.quomev");
    // Neither this picture nor the file after it may be opened, which the count of two documents
    // below checks.
    testing_support::writeBytes(RBAutoRecoverFolderPath + "picture.png", "png");
    testing_support::writeBytes(
        RBAutoRecoverFolderPath + "order.quomjvwork", "order"); // no auto-recover copy

    launch();
    EXPECT_THAT(alerts, ElementsAre("Open AutoRecover files?"));
    EXPECT_TRUE(controller->foundTemporaryFiles());
    ASSERT_EQ(documents().documents().size(), 2u) << "no untitled design";
    std::vector<QString> recovered;
    for (const auto& document : documents().documents()) {
        // A recovered design has no file name of its own; the copy it came from is known only as
        // its temporary path.
        EXPECT_TRUE(document->fileName().isEmpty()) << "Save asks where to save";
        recovered.push_back(std::static_pointer_cast<RBDocument>(document)->temporaryFilePath());
    }
    // Ignoring case, "a.quomev" comes before "B.quomlb"; a plain comparison of characters would
    // put the capital B first.
    EXPECT_THAT(recovered, ElementsAre(second, first)) << "by name, ignoring case";
}

TEST_F(RBAppControllerTest, MoveFilesToTrashEmptiesTheFolderWithoutFollowingLinks)
{
    design(RBAutoRecoverFolderPath, "one.quomlb");
    design(RBAutoRecoverFolderPath, "two.quompg");
    const QString outside = elsewhere() + "/kept.txt";
    testing_support::writeBytes(outside, "mine");
    // The link leads to the folder that holds kept.txt, so a removal that went through it would
    // delete that file. Only the link itself may go.
    ASSERT_TRUE(QFile::link(elsewhere(), RBAutoRecoverFolderPath + "link"));
    // The second button empties the folder instead of opening the designs, so the launch falls
    // back to one untitled design.
    answer = platform::AlertSecondButtonReturn;

    launch();
    EXPECT_TRUE(autoRecoverEntries().isEmpty()) << autoRecoverEntries().join(", ").toStdString();
    ASSERT_EQ(documents().documents().size(), 1u) << "exactly one untitled design";
    EXPECT_TRUE(documents().documents().front()->fileName().isEmpty());
    EXPECT_EQ(testing_support::readBytes(outside), "mine");
}

TEST_F(RBAppControllerTest, QuitEmptiesTheFolderAndNothingBehindALink)
{
    launch();
    // Written after the launch, which would otherwise find the copy and ask about it.
    design(RBAutoRecoverFolderPath, "copy.quomlb");
    const QString outside = elsewhere() + "/quit";
    QDir().mkpath(outside);
    testing_support::writeBytes(outside + "/kept.txt", "mine");
    ASSERT_TRUE(QFile::link(outside, RBAutoRecoverFolderPath + "link"));
    // Stored so that quitting has a value to remove. The check below asks for an invalid object,
    // because integerForKey could not tell a stored 0 from a missing key.
    defaults().setInteger(0, "NSColorPanelMode");

    EXPECT_TRUE(controller->applicationShouldTerminate());
    // Called directly, since the test process itself does not quit; the folder is expected to be
    // empty once both steps have run.
    controller->applicationWillTerminate();
    EXPECT_TRUE(autoRecoverEntries().isEmpty());
    EXPECT_EQ(testing_support::readBytes(outside + "/kept.txt"), "mine");
    EXPECT_FALSE(defaults().objectForKey("NSColorPanelMode").isValid());
}

TEST_F(RBAppControllerTest, OpeningDesignsIgnoresOtherFilesAndOpensEachOnce)
{
    const QString card = design(elsewhere(), "Card.quomlb");
    // Three paths make one document: the text file is passed over and the repeated card is not
    // opened twice. As a design did open, no untitled one is added.
    launch({ card, elsewhere() + "/notes.txt", card });
    ASSERT_EQ(documents().documents().size(), 1u) << "no untitled design either";
    EXPECT_EQ(documents().documents().front()->fileName(), card);
    // Opening by path finds the document that is already there, also in a later call after the
    // launch.
    controller->openFiles({ card });
    EXPECT_EQ(documents().documents().size(), 1u);
}

TEST_F(RBAppControllerTest, KitsFirstGoAllToTheImportOnTheNextTurn)
{
    launch();
    const size_t before = documents().documents().size();
    const QString card = design(elsewhere(), "Party.quomlb");
    // The first path decides for the whole list. A kit in front sends the design to the import as
    // well; below, with the design in front, the design opens and the kit is not imported.
    controller->openFiles({ "/kits/Summer.vellumark", card });
    EXPECT_TRUE(alerts.empty()) << "deferred";
    // The question and the import wait for a later turn of the event loop, so the alerts are still
    // empty just before this.
    ASSERT_TRUE(platform::runUntil([&] { return imports.size() == 2; }, 5));
    EXPECT_THAT(alerts, ElementsAre("Do you want to import the selected kits?"));
    // Only the last path of the batch carries the confirm flag, so the notice comes once and not
    // for each kit.
    EXPECT_THAT(imports, ElementsAre("Summer.vellumark 0/2", "Party.quomlb 1/2 confirm"));
    EXPECT_EQ(documents().documents().size(), before) << "the design is not opened";

    imports.clear();
    alerts.clear();
    controller->openFiles({ card, "/kits/Summer.vellumark" });
    // There is nothing to wait for when nothing should happen, so a short run of the event loop
    // gives an unwanted import the chance to show up.
    platform::runUntil(0.05);
    EXPECT_TRUE(imports.empty());
    EXPECT_EQ(documents().documents().size(), before + 1);
}

TEST_F(RBAppControllerTest, KitImportConfirmationCanBeSilencedOrRefused)
{
    launch();
    answer = platform::AlertSecondButtonReturn;
    controller->importVellumarks({ "/kits/A.vellumark" });
    platform::runUntil(0.05);
    EXPECT_TRUE(imports.empty());
    EXPECT_THAT(alerts, ElementsAre("Do you want to import the selected kit?"));

    // Stands in for an agreeing answer with the box for silence ticked: it stores the key and also
    // imports kit A.
    controller->importVellumarkSheetDidEnd(platform::AlertFirstButtonReturn, true, { "/kits/A.vellumark" });
    EXPECT_TRUE(defaults().boolForKey("DisableImportVellumarkConfirmation"));
    alerts.clear();
    controller->importVellumarks({ "/kits/B.vellumark" });
    // The two imports are A, from the direct call above, and B, which now goes through without a
    // question.
    ASSERT_TRUE(platform::runUntil([&] { return imports.size() == 2; }, 5));
    EXPECT_TRUE(alerts.empty());
}

// With no document window the kits of a batch go through one kit browser of
// the controller's own, so that each of them reaches the library.
TEST_F(RBAppControllerTest, KitsImportedWithoutADocumentWindowAllReachTheLibrary)
{
    // There is no launch here, so no untitled design and no window of one comes into being.
    controller = std::make_unique<RBAppController>(std::make_unique<FakeUpdater>());
    // An empty importer takes the recording one away, so the kits are really imported into the
    // library.
    RBAppController::setKitImporterForTesting({});
    // Hides a key window that may be set, so the controller has to use its own kit browser; the
    // old value goes back right after the import.
    RBWindowController* const key = std::exchange(RBKeyWindowController, nullptr);
    const QStringList names { "Summer", "Winter" };
    QStringList kits;
    ASSERT_TRUE(QDir().mkpath(elsewhere()));
    for (const QString& name : names) {
        kits.append(QDir(elsewhere()).filePath(name + ".vellumark"));
        // Clears a kit of the same name left by an earlier run before writing the new one.
        QDir(kits.last()).removeRecursively();
        platform::Error error;
        ASSERT_TRUE(writeSampleKit(generatedKitSpec(name, "Ann Lee", 2, 7), kits.last(), &error))
            << error.localizedDescription().toStdString();
    }
    controller->importSelectedVellumarks(kits);
    RBKeyWindowController = key;
    for (const QString& name : names)
        EXPECT_TRUE(QFileInfo(YTLibraryPath + "/Kits/" + name + ".vellumark").isDir()) << name.toStdString();
    EXPECT_EQ(alerts.size(), 1u) << "one notice for the batch";
    // QDir takes an empty path as the working directory, so without this check the removal could
    // empty that instead of the library.
    if (!YTLibraryPath.isEmpty())
        QDir(YTLibraryPath).removeRecursively();
}

TEST_F(RBAppControllerTest, PeriodicCheckRunsOnlyOnceTheFrequencyHasPassed)
{
    const double now = platform::referenceSecondsFromDate(QDateTime::currentDateTimeUtc());
    const struct {
        qint64 days;
        double daysAgo;
        bool checks;
    } cases[] = { { 7, 6.9, false }, { 7, 7.1, true }, { 0, 400, false }, { 1, 1.01, true } };
    // The age is turned into seconds: 6.9 days are 596160, short of the 604800 of a 7 day
    // frequency, and 7.1 days are 613440, past it. A frequency of 0 never checks, not even after
    // 400 days.
    for (const auto& c : cases) {
        defaults().setBool(false, "New Preferences");
        defaults().setInteger(c.days, "Update Frequency");
        defaults().setDouble(now - c.daysAgo * 86400, "Last Checked For Updates");
        launch();
        EXPECT_EQ(!updater->calls.empty(), c.checks) << c.days << " days, " << c.daysAgo << " ago";
        // A check also stores its own time, which cannot be earlier than the moment taken at the
        // start; the next period counts from there.
        if (c.checks)
            EXPECT_GE(defaults().doubleForKey("Last Checked For Updates"), now);
        // Gives each case a new controller and cleared defaults. SetUp has to follow, because the
        // test framework calls TearDown once more after the loop. updater dangles until the next
        // launch() sets it.
        TearDown();
        SetUp();
    }
}

TEST_F(RBAppControllerTest, NewerMajorVersionGoesToTheMakersUpdaterTheRestToThePackage)
{
    launch();
    const QString own
        = platform::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion").toString();
    // Takes the part before the first dot, so "5.3.1" gives 5. The versions below are built from
    // it and hold whatever the bundle's version is.
    const qint64 ownMajor = own.section('.', 0, 0).toLongLong();

    // With an own major of 5 this is "6.2", a newer major version, which goes to the
    // QKSoftwareUpdate object.
    updater->found = QString("%1.2").arg(ownMajor + 1);
    controller->checkForAppUpdates(nullptr);
    EXPECT_THAT(major.calls, ElementsAre("major errors=0 background=1"));
    // The controller takes itself off as delegate once it has its answer, so later answers of the
    // updater do not reach it.
    EXPECT_EQ(updater->delegate(), nullptr);

    // "5.9.5" has the same major number as 5, so the package's updater goes on with it.
    updater->found = QString("%1.9.5").arg(ownMajor);
    QObject sender;
    controller->checkForAppUpdates(&sender);
    // The interactive check does not start inside the answer but on a later turn of the event
    // loop, so the test has to wait for it.
    EXPECT_TRUE(platform::runUntil([&] { return updater->calls.back() == "interactive"; }, 5));
    EXPECT_EQ(major.calls.size(), 1u);

    updater->found.clear();
    // A null sender marks an automatic check. "information" staying the last call shows that no
    // interactive check followed.
    controller->checkForAppUpdates(nullptr);
    platform::runUntil(0.2);
    EXPECT_EQ(updater->calls.back(), "information") << "an automatic check that finds nothing says nothing";
}

TEST_F(RBAppControllerTest, HelpItemsWithoutAnAddressAreDisabled)
{
    launch();
    QAction home;
    // Both help items share one action name and differ only in their tag, so validation has to
    // look at the tag: 1 is refused and 0 allowed.
    platform::ValidatedItem::setAction(&home, "myShowHelp:", 1);
    QAction guide;
    platform::ValidatedItem::setAction(&guide, "myShowHelp:", 0);
    QAction unknown;
    // The controller does not offer this action, and an unknown action must come out disabled.
    platform::ValidatedItem::setAction(&unknown, "printDocument:");
    QAction quit;
    platform::ValidatedItem::setAction(&quit, "myTerminateAction:");
    EXPECT_FALSE(platform::validateItem(controller.get(), &home));
    EXPECT_TRUE(platform::validateItem(controller.get(), &guide));
    EXPECT_FALSE(platform::validateItem(controller.get(), &unknown));
    EXPECT_TRUE(platform::validateItem(controller.get(), &quit));
}

TEST_F(RBAppControllerTest, SecondLabeloraHandsItsDesignToTheFirstAndEnds)
{
    launch();
    // Plays the part of a running Labelora: it listens under the same name that main() uses, so
    // the process started below finds it and hands its path over.
    platform::LaunchChannel channel("Labelora");
    ASSERT_TRUE(channel.listen());
    channel.setPathsHandler(
        [](const QStringList& paths) { platform::Application::sharedApplication().openFiles(paths); });
    const QString card = design(elsewhere(), "Handed.quomlb");

    QProcess second;
    second.start(LABELORA_EXECUTABLE, { card });
    // The channel is served by this process, so its event loop has to run while the second process
    // waits to hand over the design.
    ASSERT_TRUE(platform::runUntil([&] { return documents().documentForPath(card) != nullptr; }, 20));
    ASSERT_TRUE(platform::runUntil([&] { return second.state() == QProcess::NotRunning; }, 20));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty()) << "the second launch does not start up";
}

// Labelora started with a pipe as its settings file and a link to /dev/zero
// as "ExpandedFields.plist" starts all the same: it names each file it
// refused, moves each aside and goes on to save its settings.
TEST_F(RBAppControllerTest, HostileSupportFilesNeitherBlockNorStopTheStart)
{
    QTemporaryDir home;
    const QString config = home.filePath("config");
    const QString support = home.filePath("data/Labelora");
    ASSERT_TRUE(QDir().mkpath(config));
    ASSERT_TRUE(QDir().mkpath(support));
    const QString settings = config + "/com.varimel.Labelora.plist";
    // Opening a pipe for reading blocks until someone opens it for writing, which nobody does
    // here; a start that simply opened its settings would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    // /dev/zero has no end, so reading it whole would never finish.
    ASSERT_TRUE(QFile::link("/dev/zero", support + "/ExpandedFields.plist"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    // Config, data, cache, state and runtime folders all point into the temporary home, so the
    // started process leaves the user's own files alone. The data folder must match support above,
    // where the link lies.
    environment.insert("XDG_CONFIG_HOME", config);
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
    environment.insert("XDG_STATE_HOME", home.filePath("state"));
    environment.insert("XDG_RUNTIME_DIR", home.path());
    QProcess labelora;
    labelora.setProcessEnvironment(environment);
    labelora.start(LABELORA_EXECUTABLE, {});
    QTimer look; // the files change in another process: look at them now and then
    look.start(100);
    const bool saved = platform::runUntil(
        [&] {
            // isFile() is true only for a regular file, so the pipe does not count: the wait ends
            // when new settings have been written in its place and the link has been moved.
            return QFileInfo(settings).isFile()
                && QFileInfo(support + "/ExpandedFields.plist.unreadable").exists();
        },
        60);
    labelora.terminate();
    // The process is stopped before any ASSERT can leave the test, so a failure does not leave it
    // running.
    if (!labelora.waitForFinished(10000))
        labelora.kill();
    const QString output = QString::fromLocal8Bit(labelora.readAllStandardError());
    ASSERT_TRUE(saved) << output.toStdString();
    EXPECT_FALSE(QFileInfo(settings + ".corrupt").isFile()) << "the pipe itself is moved aside";
    // isSymLink() looks at the link and not at its target, which shows that the link was renamed
    // and its target not copied.
    EXPECT_TRUE(QFileInfo(support + "/ExpandedFields.plist.unreadable").isSymLink());
    for (const QString& refused : { settings, support + "/ExpandedFields.plist" })
        EXPECT_TRUE(output.contains(refused)) << refused.toStdString() << "\n" << output.toStdString();
}

// The inspectors of the application, without a launch.
class RBAppControllerInspectorsTest : public RBAppControllerTest {
protected:
    void SetUp() override
    {
        RBAppControllerTest::SetUp();
        controller = std::make_unique<RBAppController>(std::make_unique<FakeUpdater>());
    }
    void TearDown() override
    {
        for (const char* key : { "Show Contextual Inspector", "Standalone Inspector Array",
                 "Standalone Inspector Location" })
            defaults().removeObjectForKey(key);
        RBAppControllerTest::TearDown();
    }
    // Has the same shape that saving writes to the defaults, so it serves both as input and as the
    // expected result.
    static QVariantMap savedInspector(qint64 tag, double x, double y)
    {
        return { { "ToolTag", tag }, { "XLoc", x }, { "YLoc", y } };
    }
    QPointF origin(qint64 index) const
    {
        // In these frames y grows upwards, so the top left of the QRectF, its smallest x and y, is
        // the lower left corner on the screen.
        return controller->standaloneInspector(index)->hudWindow()->frame().topLeft();
    }
};

TEST_F(RBAppControllerInspectorsTest, StandaloneInspectorsSurviveAQuit)
{
    defaults().setObject(QVariantList { savedInspector(11, 300, 200), savedInspector(6, 40, 500) },
        "Standalone Inspector Array");
    controller->setUpInspectors();
    EXPECT_EQ(RBSmartInspectorController, controller->smartInspector());
    ASSERT_EQ(controller->numberOfStandaloneInspectors(), 2);
    EXPECT_EQ(controller->standaloneInspector(0)->toolTag(), 11);
    EXPECT_EQ(origin(0), QPointF(300, 200));
    EXPECT_EQ(controller->standaloneInspector(1)->toolTag(), 6);
    EXPECT_EQ(RBStandaloneInspectors.size(), 2);

    // Closing one takes it off the list that Quit saves.
    controller->standaloneInspector(0)->collapseButtonAction(true);
    EXPECT_EQ(controller->numberOfStandaloneInspectors(), 1);
    EXPECT_EQ(RBStandaloneInspectors.size(), 1);
    // Closing also stores where the closed inspector stood.
    EXPECT_EQ(platform::pointFromString(defaults().stringForKey("Standalone Inspector Location")), QPointF(300, 200));
    controller->saveStandaloneInspectors();
    EXPECT_EQ(defaults().arrayForKey("Standalone Inspector Array"), QVariantList({ savedInspector(6, 40, 500) }));
    // Lets work that the close may have queued run while the controller still exists.
    platform::runUntil(0.05);
}

TEST_F(RBAppControllerInspectorsTest, NewStandaloneInspectorsStartTopRightThenStepDown)
{
    // (-1, -1) counts as no stored place, so the first inspector goes to the top right corner. On
    // a visible frame of 1920 by 1080 at (0, 0) that is (1635, 920).
    defaults().setObject(platform::stringFromPoint(QPointF(-1, -1)), "Standalone Inspector Location");
    controller->setUpInspectors();
    controller->newStandaloneInspector();
    const QRectF V = platform::visibleScreenFrame(nullptr);
    EXPECT_EQ(origin(0), QPointF(V.x() + V.width() - 285, V.y() + V.height() - 160));
    EXPECT_EQ(controller->standaloneInspector(0)->toolTag(), HUDWindowController::DimensionsToolTag);
    defaults().setObject(platform::stringFromPoint(QPointF(100, 400)), "Standalone Inspector Location");
    controller->newStandaloneInspector();
    // The second one follows the first and not the stored (100, 400): on the same frame it lands
    // at (1635, 771), 149 lower.
    EXPECT_EQ(origin(1), origin(0) - QPointF(0, 149));
}

TEST_F(RBAppControllerInspectorsTest, ToolsMenuGoesToStandaloneInspectorsWhileTheSmartOneIsHidden)
{
    defaults().setBool(false, "Show Contextual Inspector");
    defaults().setObject(QVariantList { savedInspector(2, 300, 200), savedInspector(2, 40, 500) },
        "Standalone Inspector Array");
    controller->setUpInspectors();
    EXPECT_EQ(controller->smartInspector()->inspectorMode(), HUDWindowController::OnDemandMode);
    EXPECT_EQ(controller->toggleInspectorMenuItem()->text(), QStringLiteral("Show Smart Inspector"));
    QAction rotation;
    platform::setMenuItemTag(&rotation, HUDWindowController::RotationToolTag);
    // While the smart inspector is hidden the chosen tool goes to both standalone inspectors, not
    // just to the first, and does not bring the smart one up.
    controller->inspectorToolsAction(&rotation);
    EXPECT_EQ(controller->standaloneInspector(0)->toolTag(), HUDWindowController::RotationToolTag);
    EXPECT_EQ(controller->standaloneInspector(1)->toolTag(), HUDWindowController::RotationToolTag);
    EXPECT_FALSE(controller->smartInspector()->isWindowVisible());

    controller->toggleContextualInspector();
    EXPECT_EQ(controller->smartInspector()->inspectorMode(), HUDWindowController::ContextualMode);
    EXPECT_TRUE(defaults().boolForKey("Show Contextual Inspector"));
    EXPECT_EQ(controller->toggleInspectorMenuItem()->text(), QStringLiteral("Hide Smart Inspector"));
}

// The preferred-printer menu over a fake list of installed printers.
class ThreePrinters : public platform::PrinterProvider {
public:
    // The order matters, because the stored preference is a position in this list counted from 1.
    QList<platform::Printer> printers() const override
    {
        return { platform::Printer("Office", "HP LaserJet 4000"), platform::Printer("Labels", "Brother QL-570"),
            platform::Printer("Photo", "Canon SELPHY") };
    }
    QString defaultPrinterName() const override { return "Office"; }
};

class RBAppControllerPrintersTest : public RBAppControllerTest {
protected:
    void SetUp() override
    {
        RBAppControllerTest::SetUp();
        platform::Printers::setProvider(std::make_shared<ThreePrinters>());
        controller = std::make_unique<RBAppController>(std::make_unique<FakeUpdater>());
    }
    void TearDown() override
    {
        defaults().removeObjectForKey("Preferred Printer");
        platform::Printers::setProvider(nullptr);
        RBAppControllerTest::TearDown();
    }
    QStringList titles() const
    {
        QStringList found;
        for (const QAction* item : controller->preferredPrinterMenu()->actions())
            found.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        return found;
    }
    // Gives rows of the menu, in which the separator counts: "Default Printer" is 0, the separator
    // 1 and the first printer 2.
    QList<qsizetype> ticked() const
    {
        QList<qsizetype> found;
        const QList<QAction*> items = controller->preferredPrinterMenu()->actions();
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items[i]->isChecked())
                found.append(i);
        return found;
    }
};

TEST_F(RBAppControllerPrintersTest, TheMenuListsThePrintersAndTicksTheStoredOne)
{
    struct Case {
        qint64 stored;
        qsizetype tick;
    };
    // A printer removed since (4) or no choice ticks the system's own.
    for (const Case c : { Case { 2, 3 }, Case { 1, 2 }, Case { 3, 4 }, Case { 0, 0 }, Case { 4, 0 }, Case { -1, 0 } }) {
        SCOPED_TRACE(c.stored);
        defaults().setInteger(c.stored, "Preferred Printer");
        controller->buildPreferredPrinterMenu();
        EXPECT_EQ(titles(), QStringList({ "Default Printer", "-", "Office", "Labels", "Photo" }));
        // A stored n ticks row n + 1, since two rows stand before the printers: 2 is "Labels" on
        // row 3. For 0, -1 and 4, which name no printer here, row 0 is ticked.
        EXPECT_EQ(ticked(), QList<qsizetype> { c.tick });
        // Building the menu must not rewrite the preference, even when it names a printer that is
        // not there.
        EXPECT_EQ(defaults().integerForKey("Preferred Printer"), c.stored);
    }
}

TEST_F(RBAppControllerPrintersTest, AChoiceTicksItAloneAndIsStored)
{
    defaults().setInteger(2, "Preferred Printer");
    controller->buildPreferredPrinterMenu();
    // The same actions are used for both choices below, so the menu must not be rebuilt when one
    // is triggered.
    const QList<QAction*> items = controller->preferredPrinterMenu()->actions();
    items[4]->trigger();
    EXPECT_EQ(ticked(), QList<qsizetype> { 4 });
    // Row 4 is stored as 3, counted from 1, so the lookup below takes 1 off to reach "Photo" at
    // index 2.
    EXPECT_EQ(defaults().integerForKey("Preferred Printer"), 3);
    // The document prints on the printer chosen.
    EXPECT_EQ(platform::Printers::printerNames().at(defaults().integerForKey("Preferred Printer") - 1), "Photo");
    items[0]->trigger();
    EXPECT_EQ(ticked(), QList<qsizetype> { 0 });
    EXPECT_EQ(defaults().integerForKey("Preferred Printer"), 0);
}

} // namespace
