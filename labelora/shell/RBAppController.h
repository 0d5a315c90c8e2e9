// Labelora's application delegate: the launch, the auto-recover copies of a
// run that did not end properly, files opened from outside (kits to the kit
// library, designs and work orders to documents), update checks, the
// preferences window, help, the suite menu and Quit. It ends the responder chain of every window.
#pragma once

#include "frameworks/QKAppKit/RBSoftwareUpdater.h"
#include "platform/appkit/ApplicationDelegate.h"
#include "platform/appkit/Responder.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class HUDWindowController;
class QAction;
class QKPreferencesWindowController;
class QMenu;
class RBDocument;
class RBNoDesignWindow;
class QWidget;

extern const QString RBOpenUserGuide; // "RBOpenUserGuide"
// Posted by the software-update service before it relaunches the program.
extern const QString RBUpdaterWillRestartNotification; // "SUUpdaterWillRestartNotification"

class RBAppController : public platform::ApplicationDelegate,
                        public platform::Responder,
                        public RBSoftwareUpdaterDelegate {
public:
    // The class set-up of the settings, once per process.
    static void initialize();

    // init: the auto-recover check, then RBSharedAppController.
    explicit RBAppController(
        std::unique_ptr<RBSoftwareUpdater> updater = RBSoftwareUpdater::makeShippedUpdater());
    ~RBAppController() override;
    RBAppController(const RBAppController&) = delete;
    RBAppController& operator=(const RBAppController&) = delete;

    // Extensions, compared exactly.
    static const QStringList& designExtensions();
    static bool isDesignOrWorkOrderExtension(const QString& extension);
    // The design read from the file, given its windows, added and shown; null
    // when it cannot be read, which an alert tells with the reason. A design
    // the user opened joins the recent designs.
    static std::shared_ptr<RBDocument> openDesignFile(const QString& path, bool noteRecent = true);

    // ---- Application delegate ----

    void openFiles(const QStringList& paths) override;
    void applicationDidFinishLaunching() override;
    void applicationDidFinishLaunching2();
    bool applicationShouldOpenUntitledFile() override { return false; }
    // Without a global menu bar a process with no window cannot be reached.
    bool applicationShouldTerminateAfterLastWindowClosed() override { return true; }
    // The steps of Quit before the program ends: each edited design is asked
    // to be saved first, and Cancel, or a failed save, keeps the program running.
    bool applicationShouldTerminate() override;
    void applicationWillTerminate() override;

    void setDocumentWasOpened(bool opened) { _documentWasOpened = opened; }
    bool documentWasOpened() const { return _documentWasOpened; }
    bool foundTemporaryFiles() const { return _foundTemporaryFiles; }

    // ---- Kit import ----

    void importVellumarks(const QStringList& paths);
    void importVellumarkSheetDidEnd(qint64 returnCode, bool suppressionChecked, const QStringList& paths);
    void importSelectedVellumarks(const QStringList& paths);
    // How a kit is imported when no document window is key (path, index, count, confirmation).
    using KitImporter = std::function<void(const QString&, qint64, qint64, bool)>;
    static KitImporter setKitImporterForTesting(KitImporter importer);

    // ---- Updates ----

    void checkForAppUpdates(QObject* sender);
    void updaterDidFindValidUpdate(RBSoftwareUpdater* updater, const QString& version) override;
    void updaterDidNotFindUpdate(RBSoftwareUpdater* updater) override;
    void prepareForUpdate();
    bool manualUpdateCheck() const { return _manualUpdateCheck; }

    // ---- Menu commands ----

    // Tag 1 the home page, tag 2 the support page, anything else the guide.
    void myShowHelp(qint64 tag);
    void openUserGuide();
    // Tag 0 Daymora, tag 1 Quillane; a failed start shows an alert.
    void launchQUOMApplication(qint64 tag);
    // Quit, once the event that asked for it is over.
    void myTerminateAction();
    void newDocument();
    // The open panel for designs and work orders, on the key window when there is one.
    void openDocument();
    void openRecentDocument(const QString& path);
    // Shown while no design is open; hidden once one opens.
    void showNoDesignWindow();
    QWidget* noDesignWindow() const;

    // ---- Preferences ----

    // The preferences window with its four panes, made once.
    void createPrefsWindow();
    void showPrefsPanel();
    void selectPrefPaneNamed(const QString& name);
    QKPreferencesWindowController* prefsWindow() const { return _prefsWindow.get(); }
    bool validateUserInterfaceItem(platform::ValidatedItem& item) override;

    // ---- Inspectors ----

    // The Smart Inspector, contextual or on demand, given the tools menu; the
    // stand-alone inspectors saved at the last Quit, restored.
    void setUpInspectors();
    void toggleContextualInspector();
    // A tools menu choice: to every stand-alone inspector while the Smart
    // Inspector is hidden; a collapse when it shows that tool; else it opens on it.
    void inspectorToolsAction(QAction* item);
    void newStandaloneInspector();
    // "Standalone Inspector Array" from the open stand-alone inspectors, once any existed.
    void saveStandaloneInspectors();
    QMenu* inspectorToolsMenu() const { return _inspectorToolsMenu.get(); }
    QAction* toggleInspectorMenuItem() const { return _toggleInspectorMenuItem.get(); }
    HUDWindowController* smartInspector() const { return _smartInspector.get(); }
    qint64 numberOfStandaloneInspectors() const { return qint64(_standaloneInspectors.size()); }
    HUDWindowController* standaloneInspector(qint64 index) const
    {
        return _standaloneInspectors.at(size_t(index)).get();
    }

    // ---- Preferred printer ----

    // The menu over the installed printers, its choice ticked.
    void buildPreferredPrinterMenu();
    // Ticks the item alone; item 0 stores 0, printer n (item n + 1) stores n.
    void preferredPrinterAction(QAction* item);
    QMenu* preferredPrinterMenu() const { return _preferredPrinterMenu.get(); }

private:
    void addPreferredPrinterItem(const QString& title);
    void addStandaloneInspector(std::unique_ptr<HUDWindowController> inspector);
    void closeStandaloneInspector(HUDWindowController* inspector);
    void checkForAutoRecoverFiles();
    void reopenAutoRecoverFiles();
    void runPeriodicUpdateCheck();
    void closeOpenLayoutSheets();
    QStringList autoRecoverDesigns() const;
    void documentOpened(const std::shared_ptr<RBDocument>& document);

    void hideNoDesignWindow();

    std::unique_ptr<RBSoftwareUpdater> _softwareUpdater;
    std::unique_ptr<RBNoDesignWindow> _noDesignWindow;
    std::unique_ptr<QKPreferencesWindowController> _prefsWindow;
    bool _foundTemporaryFiles = false;
    bool _documentWasOpened = false;
    bool _manualUpdateCheck = false;
    std::unique_ptr<QMenu> _inspectorToolsMenu;
    std::unique_ptr<QAction> _toggleInspectorMenuItem;
    std::unique_ptr<QMenu> _preferredPrinterMenu;
    std::unique_ptr<HUDWindowController> _smartInspector;
    std::vector<std::unique_ptr<HUDWindowController>> _standaloneInspectors;
    bool _standaloneInspectorsListed = false;
};
