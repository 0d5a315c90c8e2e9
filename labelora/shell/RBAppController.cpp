/*
 * Runs the application from launch to quit: it registers document types and menu actions, recovers
 * auto-saved designs, opens designs and kits, checks for updates and shows preferences and help.
 * The constructor asks about leftover auto-recover files, and applicationDidFinishLaunching later
 * reopens them; _foundTemporaryFiles and _documentWasOpened then decide whether a blank design is
 * needed. Recovered and chosen design files both pass through openDesignFile, and their callers
 * settle the file name afterwards. Work that must wait for its caller to return goes to the main
 * run loop under this object, so the destructor can cancel it. On quitting,
 * applicationShouldTerminate may still refuse, while applicationWillTerminate empties the
 * auto-recover folder, so designs found there at launch point to a run that did not end normally.
 */
#include "labelora/shell/RBAppController.h"
#include "labelora/shell/RBStringTables.h"

#include "frameworks/QKAppKit/QKPreferencesWindowController.h"
#include "frameworks/QKAppKit/QKSoftwareUpdate.h"
#include "labelora/canvas/RBEditController.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBDocument.h"
#include "labelora/output/RBFieldLists.h"
#include "labelora/output/RBPrintOperationService.h"
#include "labelora/shell/RBCompanionLauncher.h"
#include "labelora/shell/RBDisplayPrefsPane.h"
#include "labelora/shell/RBDrawerFactory.h"
#include "labelora/shell/RBGeneralPrefsPane.h"
#include "labelora/shell/RBLayoutSheetController.h"
#include "labelora/shell/RBMainMenu.h"
#include "labelora/shell/RBMePrefsPane.h"
#include "labelora/shell/RBNoDesignWindow.h"
#include "labelora/shell/RBPrintingPrefsPane.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBTemplateFolders.h"
#include "labelora/shell/RBVersion1Designs.h"
#include "labelora/shell/RBWindowController.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/DocumentController.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/workspace/DesktopLauncher.h"
#include "platform/workspace/Workspace.h"
#include "vellumark-gui/YTVellumarkController.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <memory>

const QString RBOpenUserGuide = QStringLiteral("RBOpenUserGuide");
const QString RBUpdaterWillRestartNotification = QStringLiteral("SUUpdaterWillRestartNotification");

namespace {

const QString kitExtension = QStringLiteral("vellumark");
const QString workOrderExtension = QStringLiteral("quomjvwork");
const QString recoveredTitle = QStringLiteral("(Recovered File)");
constexpr double secondsPerDay = 86400;

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Held in a function so that it is created on first use. It starts empty, which makes
// importSelectedVellumarks use a real kit browser controller; the reference lets
// setKitImporterForTesting replace it.
RBAppController::KitImporter& kitImporter()
{
    static RBAppController::KitImporter importer;
    return importer;
}

// The entries of a folder by name, ignoring case, the same on every machine.
QStringList folderEntries(const QString& folder)
{
    // Hidden and system entries are listed too, because the callers that clear the folder must
    // find everything in it. NoDotAndDotDot is essential there: with "." and ".." in the list, the
    // folder itself and its parent would be handed over for removal.
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    QCollator collator(QLocale::c());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        // Names that differ only in case compare as equal, so plain string order decides between
        // them: "A" comes before "a", whatever order the file system listed them in.
        return order != 0 ? order < 0 : a < b;
    });
    QStringList paths;
    for (const QString& name : std::as_const(names))
        paths.append(QDir(folder).filePath(name));
    return paths;
}

// Returns an empty string when the string table only gives the key back or the entry is blank,
// which callers take as "no such page". Every tag other than 1 reads the support page, so callers
// check for 1 or 2 first.
QString helpAddress(qint64 tag)
{
    const QString key = tag == 1 ? QStringLiteral("Home Page URL") : QStringLiteral("Support Page URL");
    const QString address = platform::localizedString(key, QStringLiteral("Miscellaneous"));
    return address == key ? QString() : address.trimmed();
}

} // namespace

void RBAppController::initialize()
{
    RBSetUpApplication();
}

RBAppController::RBAppController(std::unique_ptr<RBSoftwareUpdater> updater)
    : _softwareUpdater(std::move(updater))
{
    initialize();
    RBLoadFieldLists(platform::Bundle::mainBundle(), RBApplicationSupportPath);
    RBPrintOperationService::install();
    RBEditController::setDrawerFactory(RBMakeDrawer);
    platform::DocumentController& documents = platform::DocumentController::sharedDocumentController();
    // A document is made here only to be asked for its types and is gone after this line.
    documents.setDocumentTypes(RBDocument().documentTypes());
    // The factory ignores the type name and makes an RBDocument for each one. The static casts in
    // newDocument and openDesignFile rely on this.
    documents.setDocumentFactory([](const QString&) { return std::make_shared<RBDocument>(); });
    if (defaults().boolForKey(QStringLiteral("Check For Version 1 Files")))
        RBVersion1Designs([this] { newDocument(); }).updateVersion1TemplateFiles();
    addAction(QStringLiteral("newDocument:"), [this](QObject*) { newDocument(); });
    addAction(QStringLiteral("openDocument:"), [this](QObject*) { openDocument(); });
    // The menu item carries its path as a property. Without a sender there is no path, and nothing
    // is opened.
    addAction(QStringLiteral("openRecentDocument:"), [this](QObject* sender) {
        if (sender)
            openRecentDocument(sender->property(RBMainMenu::RBRecentDocumentPathProperty).toString());
    });
    addAction(QStringLiteral("clearRecentDocuments:"),
        [](QObject*) { platform::DocumentController::sharedDocumentController().clearRecentDocuments(); });
    // A call without a sender, or from one without a tag, counts as tag 0 and opens the user
    // guide.
    addAction(QStringLiteral("myShowHelp:"),
        [this](QObject* sender) { myShowHelp(sender ? sender->property("platformTag").toLongLong() : 0); });
    addAction(QStringLiteral("checkForAppUpdates:"), [this](QObject* sender) { checkForAppUpdates(sender); });
    addAction(QStringLiteral("launchQUOMApplication:"), [this](QObject* sender) {
        launchQUOMApplication(sender ? sender->property("platformTag").toLongLong() : 0);
    });
    addAction(QStringLiteral("myTerminateAction:"), [this](QObject*) { myTerminateAction(); });
    addAction(
        QStringLiteral("toggleContextualInspector:"), [this](QObject*) { toggleContextualInspector(); });
    addAction(QStringLiteral("newStandaloneInspector:"), [this](QObject*) { newStandaloneInspector(); });
    addAction(QStringLiteral("showPrefsPanel:"), [this](QObject*) { showPrefsPanel(); });
    // This comes after the set-up above because it may send newDocument: at once, which needs the
    // registered action, the document types and the factory.
    checkForAutoRecoverFiles();
    RBSharedAppController = this;
}

RBAppController::~RBAppController()
{
    // The panes stop observing before the settings and notifications they use go.
    _prefsWindow.reset();
    // Observers and postponed calls hold a bare pointer to this object, so both are withdrawn
    // before its members go.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    // The updater's delegate and the shared pointers below are cleared only where they still point
    // to this object or its inspectors, so another owner's entries stay as they are.
    if (_softwareUpdater && _softwareUpdater->delegate() == this)
        _softwareUpdater->setDelegate(nullptr);
    if (RBSharedAppController == this)
        RBSharedAppController = nullptr;
    if (RBSmartInspectorController == _smartInspector.get())
        RBSmartInspectorController = nullptr;
    // The shared list holds plain pointers to inspectors this object owns; they must leave it
    // before the members are destroyed after this body.
    for (const auto& inspector : _standaloneInspectors)
        RBStandaloneInspectors.removeAll(inspector.get());
}

const QStringList& RBAppController::designExtensions()
{
    return rbtemplates::designExtensions;
}

bool RBAppController::isDesignOrWorkOrderExtension(const QString& extension)
{
    // The comparison respects case. Work orders are accepted here but are not part of
    // designExtensions, so the auto-recover code, which asks for that list alone, passes over
    // them.
    return designExtensions().contains(extension) || extension == workOrderExtension;
}

// ---- Launch ----

void RBAppController::applicationDidFinishLaunching()
{
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, RBUpdaterWillRestartNotification, nullptr,
        [this](const platform::Notification&) { prepareForUpdate(); });
    center.addObserver(
        this, RBOpenUserGuide, nullptr, [this](const platform::Notification&) { openUserGuide(); });
    applicationDidFinishLaunching2();
}

void RBAppController::applicationDidFinishLaunching2()
{
    // Recovered designs are reopened before the last step, which needs to know whether a document
    // is open by then.
    buildPreferredPrinterMenu();
    setUpInspectors();
    reopenAutoRecoverFiles();
    // Cleared before the first-launch branch below can set it. On the first launch the flag
    // therefore ends up true and lasts until the next launch, which clears it; in the reverse
    // order it would be lost at once.
    if (defaults().boolForKey(QStringLiteral("Second Launch")))
        defaults().setBool(false, QStringLiteral("Second Launch"));
    if (defaults().boolForKey(QStringLiteral("New Preferences"))) {
        // Nothing to check on this platform, so the first launch asks no question.
        defaults().setBool(true, QStringLiteral("Second Launch"));
        defaults().setBool(false, QStringLiteral("New Preferences"));
    } else {
        // The first launch skips this, so the periodic check runs from the second launch on.
        runPeriodicUpdateCheck();
    }
    // If the user had the recovered files moved to the trash, the constructor has already asked
    // for a new document. Once that succeeded, _documentWasOpened keeps a second blank one from
    // appearing here.
    if (!_foundTemporaryFiles && !_documentWasOpened)
        platform::sendAction(this, QStringLiteral("newDocument:"));
}

void RBAppController::newDocument()
{
    platform::Error error;
    const auto document = platform::DocumentController::sharedDocumentController().openUntitledDocumentOfType(
        RBLabelsDocumentType, true, &error);
    if (!document) {
        platform::Alert::presentError(error);
        return;
    }
    // Reached only with a document in hand: after a failure the no-design window stays and nothing
    // is counted as opened.
    documentOpened(std::static_pointer_cast<RBDocument>(document));
}

void RBAppController::documentOpened(const std::shared_ptr<RBDocument>& document)
{
    // The window controller reports its window too; a document opened here counts already.
    setDocumentWasOpened(true);
    // A null document still sets the flag above but leaves the no-design window on screen.
    if (document)
        hideNoDesignWindow();
}

void RBAppController::openDocument()
{
    // Without a key window the panel has no parent. Kits are not among the extensions offered; the
    // chosen files go on to openFiles, the same way as a recent document.
    QWidget* parent = RBKeyWindowController ? RBKeyWindowController->window() : nullptr;
    QStringList extensions = designExtensions();
    extensions.append(workOrderExtension);
    auto* panel = new platform::OpenPanel(parent, RBDialogString(QStringLiteral("Open")), extensions);
    panel->setAllowsMultipleSelection(true);
    panel->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    panel->begin(nullptr, [this](const QStringList& paths) { openFiles(paths); });
}

void RBAppController::openRecentDocument(const QString& path)
{
    if (!path.isEmpty())
        openFiles({ path });
}

void RBAppController::showNoDesignWindow()
{
    // The window is created and placed only the first time. Later calls show the same one again,
    // so a window the user has moved is not put back.
    if (!_noDesignWindow) {
        _noDesignWindow = std::make_unique<RBNoDesignWindow>(this);
        platform::placeWindow(_noDesignWindow.get(), nullptr);
    }
    _noDesignWindow->show();
    _noDesignWindow->raise();
    _noDesignWindow->activateWindow();
}

void RBAppController::hideNoDesignWindow()
{
    // Hidden, not closed: a window that closes may end the program.
    if (_noDesignWindow)
        _noDesignWindow->hide();
}

QWidget* RBAppController::noDesignWindow() const
{
    return _noDesignWindow.get();
}

// ---- Auto-recover ----

QStringList RBAppController::autoRecoverDesigns() const
{
    // The folder is read anew on each call. The constructor's question and the later reopening
    // thus each see what is there at that moment, and after a move to the trash the second finds
    // nothing to open.
    QStringList designs;
    for (const QString& path : folderEntries(RBAutoRecoverFolderPath)) {
        if (designExtensions().contains(QFileInfo(path).suffix()))
            designs.append(path);
    }
    return designs;
}

void RBAppController::checkForAutoRecoverFiles()
{
    if (autoRecoverDesigns().isEmpty())
        return;
    platform::Alert alert;
    alert.setMessageText(RBDialogString(QStringLiteral("Open AutoRecover files?")));
    alert.setInformativeText(RBDialogString(QStringLiteral(
                                 "It appears that the application wasn't properly shut down the last time it "
                                 "was run. Temporary copies of the documents you were working on were "
                                 "automatically saved for you."))
        + QStringLiteral("\n\n")
        + RBDialogString(
            QStringLiteral("Would you like to open the AutoRecover files or move them to the trash?")));
    alert.addButtonWithTitle(RBDialogString(QStringLiteral("Open Files")));
    alert.addButtonWithTitle(RBDialogString(QStringLiteral("Move Files to Trash")));
    // Only the choice is noted here, since this runs inside the constructor;
    // reopenAutoRecoverFiles opens the files once launching has finished. Any answer but the first
    // button leads to the trash.
    if (alert.runModal() == platform::AlertFirstButtonReturn) {
        _foundTemporaryFiles = true;
        return;
    }
    // Every entry goes, not only the designs; a link is moved, never followed.
    platform::Workspace::sharedWorkspace().recycle(folderEntries(RBAutoRecoverFolderPath));
    _foundTemporaryFiles = false;
    // The action was registered earlier in the constructor, so it can be sent although
    // construction is not finished.
    platform::sendAction(this, QStringLiteral("newDocument:"));
}

void RBAppController::reopenAutoRecoverFiles()
{
    for (const QString& path : autoRecoverDesigns()) {
        // Not noted as recent, because the path is that of a temporary copy which is removed at
        // the next normal quit.
        const std::shared_ptr<RBDocument> design = openDesignFile(path, false);
        if (!design)
            continue;
        // Without a file name the design is untitled, so saving does not go back into the
        // auto-recover folder. The copy's path is handed over separately below as the temporary
        // file.
        design->setFileName(QString());
        for (platform::WindowController* controller : design->windowControllers()) {
            if (auto* window = dynamic_cast<RBWindowController*>(controller))
                window->setWindowTitleOverride(recoveredTitle);
        }
        design->setTemporaryFilePath(path);
        documentOpened(design);
    }
}

// ---- Opening files ----

std::shared_ptr<RBDocument> RBAppController::openDesignFile(const QString& path, bool noteRecent)
{
    // Opens one file and shows its windows, or reports the failure and returns null. It neither
    // sets a file name nor calls documentOpened: both are left to the caller, because a recovered
    // copy, a work order and an ordinary design differ there.
    platform::DocumentController& documents = platform::DocumentController::sharedDocumentController();
    const QString type = RBDocument::documentTypeStringForExtension(QFileInfo(path).suffix());
    platform::Error error;
    const auto document = documents.makeDocumentWithContentsOfFile(path, type, &error);
    if (!document) {
        // The designs open so far stay; the user learns which file failed and why.
        platform::Alert alert;
        alert.setMessageText(RBDialogString(QStringLiteral("The design \u201C%@\u201D could not be opened."))
                                 .replace(QStringLiteral("%@"), QFileInfo(path).fileName()));
        alert.setInformativeText(error.localizedDescription());
        alert.addButtonWithTitle(RBDialogString(QStringLiteral("OK")));
        alert.runModal();
        return nullptr;
    }
    // The controllers must exist before showWindows, which otherwise has nothing to show.
    document->makeWindowControllers();
    documents.addDocument(document);
    document->showWindows();
    if (noteRecent)
        documents.noteNewRecentDocumentPath(path);
    // The shared pointer is set at the very end of the constructor and cleared in the destructor,
    // so it can be null while a controller is being built or after it has gone.
    if (RBSharedAppController)
        RBSharedAppController->hideNoDesignWindow();
    return std::static_pointer_cast<RBDocument>(document);
}

void RBAppController::openFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // The first path decides for the whole list. If it is a kit, all paths go to the kit import;
    // if not, the loop below skips any kits among them.
    if (QFileInfo(paths.first()).suffix() == kitExtension) {
        // The copy travels with the postponed call, since the caller's list may be gone by the
        // next turn.
        const QStringList kits = paths;
        platform::RunLoop::mainRunLoop().performOnNextTurn(this, [this, kits] { importVellumarks(kits); });
        return;
    }
    platform::DocumentController& documents = platform::DocumentController::sharedDocumentController();
    for (const QString& path : paths) {
        const QString extension = QFileInfo(path).suffix();
        if (!isDesignOrWorkOrderExtension(extension))
            continue;
        // The documents as they are now, so a path given twice opens once.
        const auto& open = documents.documents();
        // Paths are compared as text. On a match the window already open comes forward and the
        // file is not read a second time.
        const auto same = std::find_if(open.begin(), open.end(),
            [&path](const std::shared_ptr<platform::Document>& d) { return d->fileName() == path; });
        if (same != open.end()) {
            const auto controllers = (*same)->windowControllers();
            if (!controllers.empty())
                controllers.front()->showWindow();
            continue;
        }
        // A work order becomes an untitled design: saving asks for a name and
        // never writes over the order, which is no recent document either.
        const bool isWorkOrder = extension == workOrderExtension;
        if (const std::shared_ptr<RBDocument> design = openDesignFile(path, !isWorkOrder)) {
            if (!isWorkOrder)
                design->setFileName(path);
            documentOpened(design);
        }
    }
}

// ---- Kit import ----

RBAppController::KitImporter RBAppController::setKitImporterForTesting(KitImporter importer)
{
    // Returns the importer that was in place so that a test can put it back. An empty one restores
    // the real kit browser controller.
    KitImporter previous = std::move(kitImporter());
    kitImporter() = std::move(importer);
    return previous;
}

void RBAppController::importVellumarks(const QStringList& paths)
{
    if (defaults().boolForKey(QStringLiteral("DisableImportVellumarkConfirmation"))) {
        // Acts as if Import had been pressed. The false only means that no box was ticked just
        // now; the stored setting stays on.
        importVellumarkSheetDidEnd(platform::AlertFirstButtonReturn, false, paths);
        return;
    }
    // The sheet outlives this call; it is released once it has ended.
    auto alert = std::make_shared<platform::Alert>();
    alert->setMessageText(paths.size() == 1
            ? RBDialogString(QStringLiteral("Do you want to import the selected kit?"))
            : RBDialogString(QStringLiteral("Do you want to import the selected kits?")));
    alert->addButtonWithTitle(RBDialogString(QStringLiteral("Import")));
    alert->addButtonWithTitle(RBDialogString(QStringLiteral("Cancel")));
    alert->setShowsSuppressionButton(true);
    QWidget* window = RBKeyWindowController ? RBKeyWindowController->window() : nullptr;
    alert->beginSheetModalForWindow(window, [this, alert, paths](qint64 code) {
        importVellumarkSheetDidEnd(code, alert->suppressionButtonState(), paths);
    });
}

void RBAppController::importVellumarkSheetDidEnd(
    qint64 returnCode, bool suppressionChecked, const QStringList& paths)
{
    // Stored before the answer is looked at, so a ticked box counts with either button.
    if (suppressionChecked)
        defaults().setBool(true, QStringLiteral("DisableImportVellumarkConfirmation"));
    if (returnCode != platform::AlertFirstButtonReturn)
        return;
    // The drawer is asked to open first and the kits follow on the next turn, when this call and
    // the sheet's handler have returned.
    if (RBKeyWindowController)
        RBKeyWindowController->openGraphicsDrawer();
    platform::RunLoop::mainRunLoop().performOnNextTurn(
        this, [this, paths] { importSelectedVellumarks(paths); });
}

void RBAppController::importSelectedVellumarks(const QStringList& paths)
{
    // The key window is looked up only now, as it may have changed since the question was asked.
    // Each kit goes to that window if it can take kits, else to a test's importer if one is set,
    // else to a controller made here.
    const qint64 count = paths.size();
    // A key window that has not shown the design editor has no kit browser
    // to take the kits, which would be lost without a word.
    RBWindowController* const window = RBKeyWindowController && RBKeyWindowController->canImportVellumarks()
        ? RBKeyWindowController
        : nullptr;
    // Otherwise one kit browser controller of our own takes the whole batch:
    // its kits wait in it until the last one places them all.
    std::unique_ptr<YTVellumarkController> own;
    // Each kit is passed with its index and the total, so the receiver can tell where the batch
    // ends: with 3 kits, i runs 0, 1, 2 and i == count - 1 holds only for 2.
    for (qint64 i = 0; i < count; ++i) {
        if (window) {
            window->importVellumark(paths[i], i, count);
        } else if (kitImporter()) {
            kitImporter()(paths[i], i, count, i == count - 1);
        } else {
            if (!own)
                own = std::make_unique<YTVellumarkController>();
            own->importVellumark(paths[i], i, count, i == count - 1);
        }
    }
}

// ---- Updates ----

void RBAppController::runPeriodicUpdateCheck()
{
    // A frequency of 0 or less turns the check off. With 7 days, more than 7 * 86400 = 604800
    // seconds must have passed since the last one.
    const qint64 days = defaults().integerForKey(QStringLiteral("Update Frequency"));
    const double now = platform::referenceSecondsFromDate(QDateTime::currentDateTimeUtc());
    const double last = defaults().doubleForKey(QStringLiteral("Last Checked For Updates"));
    if (days > 0 && now - last > double(days) * secondsPerDay) {
        // The null sender marks the check as automatic. The time is stored once the check has been
        // started, whatever it finds.
        checkForAppUpdates(nullptr);
        defaults().setDouble(now, QStringLiteral("Last Checked For Updates"));
    }
}

void RBAppController::checkForAppUpdates(QObject* sender)
{
    // Remembers whether the user asked, because the answer arrives later in one of the two updater
    // callbacks, which read this flag.
    _manualUpdateCheck = sender != nullptr;
    if (!_softwareUpdater)
        return;
    _softwareUpdater->setDelegate(this);
    _softwareUpdater->checkForUpdateInformation();
}

void RBAppController::updaterDidFindValidUpdate(RBSoftwareUpdater* updater, const QString& version)
{
    const QString own = platform::Bundle::mainBundle()
                            .objectForInfoDictionaryKey(QStringLiteral("CFBundleVersion"))
                            .toString();
    // The delegate is set only for the time of the first, informing check. Were it still in place,
    // the second check below could report back here and start yet another one.
    updater->setDelegate(nullptr);
    // Copied now, since a further check could change the member before the delay is over.
    const bool manual = _manualUpdateCheck;
    // A new major version goes to QKSoftwareUpdate instead, and the updater is not asked again.
    if (RBSoftwareUpdater::isNewMajorVersion(own, version)) {
        QKSoftwareUpdate::sharedSoftwareUpdate().checkWithBundle(
            platform::Bundle::mainBundle(), true, manual, !manual);
        return;
    }
    // The short delay lets the updater return from this callback before it is called again. The
    // updater is tested anew when the time comes.
    platform::RunLoop::mainRunLoop().performAfterDelay(
        this,
        [this, manual] {
            if (!_softwareUpdater)
                return;
            manual ? _softwareUpdater->checkForUpdates() : _softwareUpdater->checkForUpdatesInBackground();
        },
        0.1);
}

void RBAppController::updaterDidNotFindUpdate(RBSoftwareUpdater* updater)
{
    updater->setDelegate(nullptr);
    // An automatic check that finds nothing ends here without disturbing the user; only a
    // requested one goes on to checkForUpdates.
    if (!_manualUpdateCheck)
        return;
    platform::RunLoop::mainRunLoop().performAfterDelay(
        this,
        [this] {
            if (_softwareUpdater)
                _softwareUpdater->checkForUpdates();
        },
        0.1);
}

void RBAppController::closeOpenLayoutSheets()
{
    // Each sheet leaves the list before it is closed, and the list is looked at afresh every time
    // round. Closing may therefore change the list without upsetting the loop, and no sheet is
    // closed twice from here.
    while (!RBOpenLayoutSheets.empty()) {
        RBLayoutSheetController* sheet = RBOpenLayoutSheets.back();
        RBOpenLayoutSheets.pop_back();
        sheet->closeDocumentAction();
    }
}

void RBAppController::prepareForUpdate()
{
    closeOpenLayoutSheets();
}

// ---- Preferences ----

void RBAppController::createPrefsWindow()
{
    // The window is built on first use and then kept, so the panes are created once.
    if (_prefsWindow)
        return;
    _prefsWindow = std::make_unique<QKPreferencesWindowController>(420);
    const auto add = [this](const char* name, std::unique_ptr<QKPreferencePane> pane, const char* image,
                         const char* labelKey) {
        const QString label
            = platform::localizedString(QString::fromLatin1(labelKey), QStringLiteral("Preference Strings"));
        _prefsWindow->addPane(
            QString::fromLatin1(name), std::move(pane), QString::fromLatin1(image), label, label);
    };
    // The pane gets a plain pointer to the updater, which this object owns. That is one reason the
    // destructor drops the preferences window first.
    add("GeneralPrefs", std::make_unique<RBGeneralPrefsPane>(_softwareUpdater.get()), "GeneralPrefsIcon",
        "General");
    add("DisplayPrefs", std::make_unique<RBDisplayPrefsPane>(), "DisplayPrefsIcon", "Appearance");
    add("PrintingPrefs", std::make_unique<RBPrintingPrefsPane>(), "PrintingPrefsIcon", "Printing");
    // The spaces after "Me" belong to the key; without them the lookup would ask the string table
    // for a different entry.
    add("MePrefs", std::make_unique<RBMePrefsPane>(), "MePrefsIcon", "Me     ");
    _prefsWindow->setTitlePattern(QStringLiteral("%@"));
}

void RBAppController::showPrefsPanel()
{
    createPrefsWindow();
    _prefsWindow->showWindow();
}

void RBAppController::selectPrefPaneNamed(const QString& name)
{
    // Showing comes first because it creates the window when there is none yet; selecting a pane
    // needs it.
    showPrefsPanel();
    _prefsWindow->selectPaneNamed(name);
}

// ---- Help, suite and Quit ----

void RBAppController::myShowHelp(qint64 tag)
{
    platform::DesktopLauncher& launcher = platform::DesktopLauncher::sharedLauncher();
    platform::Error error;
    // Tags 1 and 2 open the home and support pages, all others the PDF guide. A page without an
    // address is passed over silently here; validateUserInterfaceItem disables its menu item.
    if (tag == 1 || tag == 2) {
        const QString address = helpAddress(tag);
        if (!address.isEmpty() && !launcher.openURL(QUrl(address), &error))
            platform::Alert::presentError(error);
        return;
    }
    const QString guide
        = platform::Bundle::mainBundle().pathForResource(QStringLiteral("Labelora"), QStringLiteral("pdf"));
    if (!launcher.openFile(guide, &error))
        platform::Alert::presentError(error);
}

void RBAppController::openUserGuide()
{
    myShowHelp(0);
}

void RBAppController::launchQUOMApplication(qint64 tag)
{
    RBCompanionLauncher::launchQUOMApplication(tag);
}

void RBAppController::myTerminateAction()
{
    // The menu item or key that asked lives in a window that Quit may close.
    platform::RunLoop::mainRunLoop().performOnNextTurn(this, [this] {
        // The inspectors are saved while they are still open, before terminate starts closing
        // things.
        saveStandaloneInspectors();
        platform::Application::sharedApplication().terminate();
    });
}

bool RBAppController::applicationShouldTerminate()
{
    // Each edited design, its window in front in turn, before anything closes.
    const auto open = platform::DocumentController::sharedDocumentController().documents();
    for (const std::shared_ptr<platform::Document>& document : open) {
        if (!document->isDocumentEdited())
            continue;
        for (platform::WindowController* controller : document->windowControllers()) {
            if (auto* window = dynamic_cast<RBWindowController*>(controller)) {
                // A refusal stops the quit. As this loop closes nothing itself, the remaining
                // designs have not been touched.
                if (!window->shouldCloseDocument())
                    return false;
                // Only the first RBWindowController of a document asks, so a design with several
                // windows raises one question.
                break;
            }
        }
    }
    // Left until every design has agreed, so that a cancelled quit keeps the layout sheets open.
    closeOpenLayoutSheets();
    const QString colorPanelMode = QStringLiteral("NSColorPanelMode");
    // Only a stored 0 is removed; any other mode stays. The first test tells a stored 0 from a key
    // that was never set.
    if (defaults().objectForKey(colorPanelMode).isValid() && defaults().integerForKey(colorPanelMode) == 0)
        defaults().removeObjectForKey(colorPanelMode);
    return true;
}

void RBAppController::applicationWillTerminate()
{
    // Writes to the same folder the constructor loaded the field lists from, so the next launch
    // finds them.
    RBSaveFieldLists(RBApplicationSupportPath);
    // Links in the folder are removed themselves, never what they point to.
    for (const QString& path : folderEntries(RBAutoRecoverFolderPath))
        platform::removeItemAtPath(path);
}

bool RBAppController::validateUserInterfaceItem(platform::ValidatedItem& item)
{
    const QString action = item.action();
    // Only the two web pages depend on an address: tag 1 without one is disabled, while tag 0, the
    // guide, stays enabled.
    if (action == QLatin1String("myShowHelp:"))
        return (item.tag() != 1 && item.tag() != 2) || !helpAddress(item.tag()).isEmpty();
    // An action missing from this list and from the special cases around it is disabled by the
    // last line. A new menu action therefore needs an entry here as well as its addAction in the
    // constructor.
    static const QStringList enabled { QStringLiteral("showPrefsPanel:"),
        QStringLiteral("checkForAppUpdates:"), QStringLiteral("myTerminateAction:"),
        QStringLiteral("launchQUOMApplication:"), QStringLiteral("toggleContextualInspector:"),
        QStringLiteral("newStandaloneInspector:"), QStringLiteral("preferredPrinterAction:"),
        QStringLiteral("inspectorToolsAction:"), QStringLiteral("newDocument:"),
        QStringLiteral("openDocument:") };
    // An entry whose file has gone is disabled. A missing path property reads as an empty path,
    // which does not exist either.
    if (action == QLatin1String("openRecentDocument:"))
        return QFileInfo::exists(
            item.qAction()->property(RBMainMenu::RBRecentDocumentPathProperty).toString());
    if (action == QLatin1String("clearRecentDocuments:"))
        return !platform::DocumentController::sharedDocumentController().recentDocumentPaths().isEmpty();
    return enabled.contains(action);
}
