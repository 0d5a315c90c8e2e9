// Daymora's application controller: start-up (the database with its repair
// alerts, Chimewell, the dialing lines, the organizer windows, updates,
// backups, the address handlers), the organizer window list with each
// window's saved frame and tabs, the backup and restore notices of any suite
// program, and quitting.
#pragma once

#include "Organizer/Source/shell/LWButtonToolbarItem.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "frameworks/QKAppKit/RBSoftwareUpdater.h"
#include "platform/appkit/ApplicationDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QKLibrary;
class QKPerson;
class QKPreferencesWindowController;
class QKProgressWindow;
class QWidget;

// Registered update defaults.
extern const QString LWUpdateAskedForPermission; // "LWUpdateAskedForPermission"
extern const QString LWUpdateFrequency; // "LWUpdateFrequency", days; 0 never
extern const QString LWLastCheckedForUpdates; // "LWLastCheckedForUpdates", seconds since 2001
extern const QString LWZoomSetting; // "LWZoomSetting"
extern const QString LWChimewellVersion; // "LWChimewellVersion"
extern const QString LWRunAlertsWhenOfflineReasonChanges; // "LWRunAlertsWhenOfflineReasonChanges"

// Starts Chimewell when it is not running; a Chimewell of another version
// than the staged one is quit first. False with an error when it cannot start.
bool launchChimewellIfNeeded(platform::Error* error = nullptr);
// Where the staged Chimewell is (<prefix>/libexec/Daymora/Chimewell); tests put their own.
QString LWChimewellExecutablePath();
void LWSetChimewellExecutablePath(const QString& path);

class LWGraphicalContactVersionResolver;
class LWPeoplePickerView;
class QDialog;
class QKRecorderWinController;

class LWAppController : public QObject,
                        public platform::ApplicationDelegate,
                        public RBSoftwareUpdaterDelegate,
                        public LWToolbarItemValidation {
public:
    // Creates the settings object (which writes its defaults) and registers
    // the update defaults; before any window opens.
    static void initialize();
    // The controller of the running application, or null.
    static LWAppController* sharedController();

    LWAppController();
    ~LWAppController() override;

    // The updater that update checks use; the shipped one never finds one.
    void setUpdater(std::unique_ptr<RBSoftwareUpdater> updater);
    RBSoftwareUpdater* updater() const { return _updater.get(); }
    // The one resolver of contact version conflicts, kept for the process's lifetime.
    LWGraphicalContactVersionResolver* resolver() const { return _resolver.get(); }

    // Application delegate
    void applicationDidFinishLaunching() override;
    // The launch opens its own windows; a later plain launch shows the frontmost.
    bool applicationShouldOpenUntitledFile() override { return false; }
    void openUntitledFile() override;
    void openFiles(const QStringList& paths) override;
    // With unsaved editor windows the answer is Later: each edited window asks
    // in its sheet and the last answer replies; several first ask whether to
    // review them at all.
    platform::TerminateReply applicationShouldTerminateReply() override;
    void applicationWillTerminate() override;
    bool finishedLaunching() const { return _finishedLaunching; }

    // "daymora:" and "webcal:" addresses wait until launching has finished.
    void openAddresses(const QStringList& addresses);
    QStringList handledAddresses() const { return _handledAddresses; }
    // Opens a "daymora" address's record or a "webcal" address's subscription.
    void handleGURLPart2(const QString& address);
    // A contact, event or task metadata file, by its extension.
    void openMetadataAtPath(const QString& path);
    // The person in a new contacts tab of the frontmost window, or a new window.
    void openPersonInOwnContactView(const std::shared_ptr<QKPerson>& person);
    // A launch without files or addresses brings the organizer to the front.
    void showFrontmostWindow();

    // The preferences window, built on first use; the Accounts action shows its Accounts pane.
    // With Shift, Control, Alt and Meta all held it runs the test-activity maker instead.
    void showPreferencesWindow();
    void showPreferencesWindowWithModifiers(Qt::KeyboardModifiers modifiers);
    // The test-activity maker, modal, on the frontmost calendar tab's selected calendar.
    void runActivityMaker();
    // The archiver, modal, on the frontmost window's selected library when it holds calendars.
    void archiveOldActivities();
    void showAccountsPreferencesWindow();
    QKPreferencesWindowController* preferencesWindowController() const { return _preferencesWindow.get(); }
    // Connects or disconnects the Bluetooth phone (device 0) or the modem
    // (device 1), then every organizer window revalidates its toolbar.
    void enableDisableSerialDevice(qint32 device);
    // The Bluetooth and Modem buttons show their line's state and are enabled
    // while the line is available; every other item is enabled.
    bool validateToolbarItem(platform::ToolbarItem& item) override;

    // Starts a sibling program by the sender's tag: 1 Quillane, 2 Labelora.
    // A program that does not start is told in an alert; answers whether it started.
    static bool launchQUOMApplication(qint64 tag);

    // The recorder; a finished recording becomes a note of a contact the user picks.
    void openRecorderWindow();
    void recorderWindowWillClose();
    void createNoteWithRecordedContent(const QVariantMap& recording);
    void peoplePickerSheetButtonPressed(qint64 tag);
    void peoplePickerSheetDidEnd(int returnCode);
    void copyOrLinkPromptDidEnd(int returnCode);
    QWidget* recorderWindow() const;
    QDialog* peoplePickerSheet() const;

    // Organizer windows
    LWOrganizerWinController* newOrganizerWindow();
    LWOrganizerWinController* createNewOrganizerWindow();
    QList<LWOrganizerWinController*> winControllers() const { return _winControllerArray; }
    LWOrganizerWinController* frontmostWinController() const { return _frontmostOWC; }
    void saveStateOfOrganizerWinController(LWOrganizerWinController* controller);
    void loadStateOfOrganizerWinController(LWOrganizerWinController* controller);
    // Keeps a free-standing window alive until it closes.
    void registerOtherWindowController(QWidget* window);
    qsizetype otherWindowControllerCount() const { return _otherWindowControllers.size(); }

    // Backups and restores
    void backupDatabase();
    void restoreDatabase();
    void restoreDatabaseAtPath(const QString& path);
    void databaseWillBackup(const QVariantMap& userInfo);
    void databaseDidBackup();
    void databaseBackupDidFail(const QVariantMap& userInfo);
    void externalDatabaseWillRestore();
    void externalDatabaseDidRestore();
    QKProgressWindow* backupRestoreProgressWindow() const { return _backupRestoreProgressWindow.get(); }

    // Updates
    void checkForAppUpdates(bool manual);
    bool finishedCheckingForUpdateInfo() const { return _finishedCheckingForUpdateInfo; }
    void updaterDidFindValidUpdate(RBSoftwareUpdater* updater, const QString& version) override;
    void updaterDidNotFindUpdate(RBSoftwareUpdater* updater) override;
    // Quits the suite's companion processes before an update relaunches us.
    void updaterWillRelaunchApplication();

    // The "Account Status Changed" text of an offline reason ("" for unknown reasons).
    static QString accountStatusText(
        qint64 offlineReason, const QString& name, const QString& lastOnlineError);
    void libraryOnlineStateChanged(QKLibrary* library, bool goingOnlineChanged);

private:
    enum class ConnectOutcome { Connected, StartAgain, Terminate };
    void startUp();
    ConnectOutcome connectLocalDatabase();
    void observeLibrary(QKLibrary* library);
    void launchChimewellAtStartUp();
    void runUpdatePolicy();
    void registerAddressHandlers();
    // Tandrel's sync client exists with its contacts on, and cards other
    // programs put into the address book's folder reach the library at the
    // next idle sync.
    void keepAddressBookInStep();
    void handleAddress(const QString& address);
    LWOrganizerWinController* frontmostOrNewWindow();
    void terminateApplication();
    void quitWasCancelled();
    platform::TerminateReply reviewUnsavedWindows();
    void windowWillClose(LWOrganizerWinController* controller);
    void observeRestoreNotifications(bool observe);
    void endBackupRestoreProgress();
    void removeRecording();

    QList<LWOrganizerWinController*> _winControllerArray;
    QPointer<LWOrganizerWinController> _frontmostOWC;
    QSet<QWidget*> _otherWindowControllers;
    QPointer<QKRecorderWinController> _recorderController;
    QPointer<QDialog> _peoplePickerSheet;
    LWPeoplePickerView* _peoplePickerView = nullptr;
    std::shared_ptr<QKPerson> _personForRecording;
    QVariantMap _recordingInfo;
    std::unique_ptr<QKProgressWindow> _backupRestoreProgressWindow;
    std::unique_ptr<QKProgressWindow> _startUpProgress;
    std::unique_ptr<RBSoftwareUpdater> _updater;
    std::unique_ptr<LWGraphicalContactVersionResolver> _resolver;
    std::unique_ptr<QKPreferencesWindowController> _preferencesWindow;
    bool _finishedLaunching = false;
    bool _finishedCheckingForUpdateInfo = false;
    bool _manualUpdateCheck = false;
    bool _terminating = false;
    bool _restoreInProgress = false;
    QStringList _pendingAddresses;
    QStringList _handledAddresses;
    QList<int> _backupTokens;
    QList<int> _restoreTokens;
    platform::ScopedObserver _addressBookObserver;
};
