// The service's launch, quit, restore and desktop-window settings.
#include "Chimewell/Source/shell/LWCALServiceController.h"

#include "Chimewell/Source/alarms/LWCalendarAlarmManager.h"
#include "frameworks/QKDataModel/QKCDLibraryWatchdog.h"
#include "frameworks/QKDataModel/QKErrors.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModelGUI/QKSynchronizeConnectedServers.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/ScreenFrames.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/text/Font.h"
#include "platform/text/FontManager.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

// These names travel between processes, so they must match, letter for letter, what the other
// application posts.
const QString LWServersChangedNotification = QStringLiteral("LWServersChangedNotification");
const QString LWDesktopWindowPrefsChangedNotification = QStringLiteral("LWDesktopWindowPrefsChangedNotification");
const QString LWDesktopWindowPrefsDidResetNotification = QStringLiteral("LWDesktopWindowPrefsDidResetNotification");
const QString LWChimewellBundleIdentifier = QStringLiteral("com.varimel.Chimewell");
const QString LWDaymoraBundleIdentifier = QStringLiteral("com.varimel.Daymora");

namespace {

// Settings of the desktop window. For most of them an absent key means that the window keeps the
// value it has, so each is tested for presence before it is read.
const QString enabledKey = QStringLiteral("DesktopWindowEnabled");
const QString showHeaderKey = QStringLiteral("DesktopWindowShowHeader");
const QString backgroundColorKey = QStringLiteral("DesktopWindowBackgroundColor");
const QString fontNameKey = QStringLiteral("DesktopWindowFontName");
const QString pointSizeKey = QStringLiteral("DesktopWindowPointSize");
const QString fontColorKey = QStringLiteral("DesktopWindowFontColor");
const QString showEventsKey = QStringLiteral("DesktopWindowShowEvents");
const QString showTasksKey = QStringLiteral("DesktopWindowShowTasks");
const QString showLocationsKey = QStringLiteral("DesktopWindowShowEventLocations");
const QString ignoreIdleDaysKey = QStringLiteral("DesktopWindowIgnoreIdleDays");
const QString locationKey = QStringLiteral("DesktopWindowLocation");
const QString widthKey = QStringLiteral("DesktopWindowWidth");
const QString startDaysKey = QStringLiteral("DesktopWindowStartDays");
const QString endDaysKey = QStringLiteral("DesktopWindowEndDays");

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Looks for the stored object first, because a bare bool could not tell an absent key from a
// stored false.
bool boolSetting(const QString& key, bool absent)
{
    return defaults().objectForKey(key).isValid() ? defaults().boolForKey(key) : absent;
}

// A stored colour, or null when absent or unreadable (the agenda keeps its own).
platform::ColorRef colorSetting(const QString& key)
{
    const QVariant value = defaults().objectForKey(key);
    if (!value.isValid())
        return nullptr;
    platform::Error error;
    platform::ColorRef color = platform::unarchiveColor(defaults().dataForKey(key), platform::ArchiveKind::Keyed, &error);
    if (!color)
        platform::logWarning(QStringLiteral("The colour of %1 cannot be read: %2").arg(key, error.localizedDescription()));
    return color;
}

// Used at launch and again whenever the organizer announces changed servers.
void connectServers()
{
    QKSynchronizeConnectedServersInApplicationID(LWDaymoraBundleIdentifier, true);
}

} // namespace

// Without an agenda factory the service runs with no desktop window, as setupDesktopWindow then
// returns at once. Without a frame function the platform's visible screen frame is used; passing
// one lets a caller fix the area.
LWCALServiceController::LWCALServiceController(LWDesktopAgendaFactory agendaFactory, VisibleFrame visibleFrame)
    : _agendaFactory(std::move(agendaFactory))
    , _visibleFrame(std::move(visibleFrame))
{
    if (!_visibleFrame)
        _visibleFrame = [] { return platform::visibleScreenFrame(nullptr); };
}

LWCALServiceController::~LWCALServiceController()
{
    // The observers' lambdas hold this object, so they must be gone from the shared center before
    // it is.
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    center.removeObserver(_serversObserver);
    for (int token : _distributedObservers)
        center.removeObserver(token);
}

// The order matters: the library is connected or watched for first, then the observers are
// registered, and the alarm manager starts after that. A library that exists but cannot be
// connected ends the launch before any of the rest.
void LWCALServiceController::applicationDidFinishLaunching()
{
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    // The service must not make the database itself; an absent one is left for the organizer to
    // create.
    local->setCreateDatabaseIfNonexistent(false);
    if (local->exists()) {
        if (!connectLocalLibrary())
            return;
    } else {
        // Made later by the organizer: connected once it is there.
        watchForLocalLibrary();
    }

    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    _serversObserver = center.addObserver(LWServersChangedNotification,
        [this](const QString&, const QString&, const QVariantMap&) { serversChangedInOrganizer(); });
    // Called after its observer is in place, so a change announced in between is not missed.
    connectServers();
    _distributedObservers = {
        center.addObserver(QKDBBackupLocalDatabaseWillRestoreNotification,
            [this](const QString&, const QString&, const QVariantMap&) { localDatabaseWillRestore(); }),
        center.addObserver(QKDBBackupLocalDatabaseDidRestoreNotification,
            [this](const QString&, const QString&, const QVariantMap&) { localDatabaseDidRestore(); }),
        center.addObserver(LWDesktopWindowPrefsChangedNotification,
            [this](const QString&, const QString&, const QVariantMap&) { desktopWindowPrefsChanged(); }),
        center.addObserver(LWDesktopWindowPrefsDidResetNotification,
            [this](const QString&, const QString&, const QVariantMap&) { desktopWindowPrefsDidReset(); }),
    };
    // Without a GUI application there are no screens to follow. With one, each of these signals
    // can mean a different visible frame, so the window is set up and placed again.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const auto screensChanged = [this] { desktopWindowPrefsChanged(); };
        QObject::connect(app, &QGuiApplication::screenAdded, app, screensChanged);
        QObject::connect(app, &QGuiApplication::screenRemoved, app, screensChanged);
        QObject::connect(app, &QGuiApplication::primaryScreenChanged, app, screensChanged);
        for (QScreen* screen : QGuiApplication::screens())
            QObject::connect(screen, &QScreen::availableGeometryChanged, app, screensChanged);
    }

    // Called for its effect, the result being unused. The flag is set afterwards and tells
    // applicationWillTerminate that there is a manager to notify.
    LWCalendarAlarmManager::sharedManager();
    _managerStarted = true;
    QKCDLibraryWatchdog::startWatchdog();
    setupDesktopWindow();
}

// On failure it logs, asks the application to terminate and returns false. The request does not
// replace the return value: the caller must still stop its launch.
bool LWCALServiceController::connectLocalLibrary()
{
    platform::Error error;
    if (QKLibraryManager::sharedManager().localLibrary()->connectWithError(&error))
        return true;
    // An error code has a meaning only within its domain, so both are compared before the message
    // about a too new data model is chosen.
    if (error.code() == qkPersistentStoreIncompatibleVersionError && error.domain() == QKCocoaErrorDomain)
        platform::log(platform::LogLevel::Warning,
            QStringLiteral("Warning: Terminating because this data model is too new for this version of the "
                           "application. Please throw this old version away."));
    else
        platform::log(platform::LogLevel::Warning,
            QStringLiteral("Warning: Couldn't connect to local database: %1").arg(error.localizedDescription()));
    platform::Application::sharedApplication().terminate();
    return false;
}

void LWCALServiceController::watchForLocalLibrary()
{
    const QString path = QKLibraryManager::localLibraryPath();
    // The file is not there yet, so its folder is watched, and a folder must exist before it can
    // be watched.
    QDir(QFileInfo(path).absolutePath()).mkpath(QStringLiteral("."));
    _databaseWatcher = std::make_unique<QFileSystemWatcher>(QStringList { QFileInfo(path).absolutePath() });
    QObject::connect(_databaseWatcher.get(), &QFileSystemWatcher::directoryChanged, _databaseWatcher.get(), [this] {
        QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
        // The signal comes for any change in the folder, so most calls may have nothing to do with
        // the database.
        if (!local->exists() || local->isConnected())
            return;
        platform::Error error;
        // A failed connect, perhaps to a file still being written, does not end the service as it
        // would at launch: the watcher stays and the next change tries again. On success the
        // watcher is released and deleted later, because this lambda runs inside its own signal
        // and an immediate delete would destroy both under way.
        if (local->connectWithError(&error)) {
            // The manager arms the new library's alarms on its connect notice.
            _databaseWatcher.release()->deleteLater();
            setupDesktopWindow();
        }
    });
}

void LWCALServiceController::applicationWillTerminate()
{
    // A launch that failed armed nothing and records nothing.
    if (_managerStarted)
        LWCalendarAlarmManager::sharedManager().applicationWillTerminate();
    // The libraries go last, so the manager handles the quit while they are still connected.
    for (QKLibrary* library : QKLibraryManager::sharedManager().libraries())
        library->disconnect();
}

void LWCALServiceController::serversChangedInOrganizer()
{
    connectServers();
}

// The database is about to be replaced, so the watchdog is stopped, the library lets go of the
// file and the window showing its data is closed. localDatabaseDidRestore takes the same three up
// again in the same order.
void LWCALServiceController::localDatabaseWillRestore()
{
    QKCDLibraryWatchdog::stopWatchdog();
    QKLibraryManager::sharedManager().localLibrary()->disconnect();
    dropDesktopWindow();
}

void LWCALServiceController::localDatabaseDidRestore()
{
    QKCDLibraryWatchdog::startWatchdog();
    QKLibraryManager::sharedManager().localLibrary()->connectWithError(nullptr);
    setupDesktopWindow();
}

void LWCALServiceController::desktopWindowPrefsChanged()
{
    // The settings were changed by another process, so they are synchronized before
    // setupDesktopWindow reads them.
    defaults().synchronize();
    setupDesktopWindow();
}

void LWCALServiceController::desktopWindowPrefsDidReset()
{
    // Setup skips absent keys, so an existing window would keep its old colours and fonts after a
    // reset. A new window starts from its own defaults.
    dropDesktopWindow();
    desktopWindowPrefsChanged();
}

void LWCALServiceController::dropDesktopWindow()
{
    if (_desktopWC)
        _desktopWC->close();
    _desktopWC.reset();
}

// Brings the window in line with the stored settings, making, rebuilding or closing it as needed.
// It can be called at any time and as often as wanted: launch, restore, changed settings, changed
// screens and a newly found database all end here.
void LWCALServiceController::setupDesktopWindow()
{
    if (!_agendaFactory)
        return;
    const bool enabled = boolSetting(enabledKey, true);
    const bool header = boolSetting(showHeaderKey, true);
    if (!enabled) {
        dropDesktopWindow();
        return;
    }
    bool isNew = false;
    // The header belongs to the layout the window was built from, so switching it takes a new
    // window.
    if (_desktopWC && _desktopWC->hasHeader() != header)
        dropDesktopWindow();
    if (!_desktopWC) {
        _desktopWC = _agendaFactory(header ? LWDesktopActivityWindowNibName : LWDesktopActivityWindowNoHeaderNibName);
        isNew = true;
        if (!_desktopWC)
            return;
    }
    // The height and, for a custom location, the position are kept from the window as it is now;
    // the settings hold only a width.
    const QRectF frame = _desktopWC->windowFrame();
    const double height = frame.height();

    if (const platform::ColorRef color = colorSetting(backgroundColorKey))
        _desktopWC->setBackgroundColor(color);
    // Name and size count only together. An unknown font or a size of zero or less leaves the
    // present font.
    if (defaults().objectForKey(fontNameKey).isValid() && defaults().objectForKey(pointSizeKey).isValid()) {
        const QString name = defaults().stringForKey(fontNameKey);
        const double size = defaults().doubleForKey(pointSizeKey);
        if (size > 0 && platform::FontManager::sharedFontManager().memberWithFontName(name))
            _desktopWC->setForegroundTextFont(platform::Font::fontWithName(name, size).qfont());
    }
    if (const platform::ColorRef color = colorSetting(fontColorKey))
        _desktopWC->setForegroundTextColor(color);
    if (defaults().objectForKey(showEventsKey).isValid())
        _desktopWC->setShouldDisplayEvents(defaults().boolForKey(showEventsKey));
    if (defaults().objectForKey(showTasksKey).isValid())
        _desktopWC->setShouldDisplayTasks(defaults().boolForKey(showTasksKey));
    if (defaults().objectForKey(showLocationsKey).isValid())
        _desktopWC->setShowsLocationWithEvents(defaults().boolForKey(showLocationsKey));
    if (defaults().objectForKey(ignoreIdleDaysKey).isValid())
        _desktopWC->setIgnoresIdleDays(defaults().boolForKey(ignoreIdleDaysKey));
    const bool hasStart = defaults().objectForKey(startDaysKey).isValid();
    const bool hasEnd = defaults().objectForKey(endDaysKey).isValid();
    if (hasStart || hasEnd) {
        // The start is stored as days before today and the end as a number of days counting today.
        // A start of 2 and an end of 7 give -2 to 6; an absent start is today and an absent end is
        // 6. A stored start of -10 means ten days ahead and lifts an end of 6 to 10.
        const qint64 start = hasStart ? -defaults().integerForKey(startDaysKey) : 0;
        // Days ending before the start clamp the end to the start.
        const qint64 end = std::max(hasEnd ? defaults().integerForKey(endDaysKey) - 1 : 6, start);
        // The start goes first; an end it would pass is moved out of its way.
        if (!_desktopWC->setStartDaysAwayFromTodaysDate(start)) {
            _desktopWC->setEndDaysAwayFromTodaysDate(start);
            _desktopWC->setStartDaysAwayFromTodaysDate(start);
        }
        _desktopWC->setEndDaysAwayFromTodaysDate(end);
    }

    const double storedWidth = defaults().objectForKey(widthKey).isValid() ? defaults().doubleForKey(widthKey) : 480.0;
    // Only the width is taken from this rounded rectangle: a stored 300.4 becomes 301, and
    // anything below 1 becomes 1.
    const QRectF integral = QRectF(QRect(QPoint(int(std::floor(frame.x())), int(std::floor(frame.y()))),
        QSize(int(std::ceil(std::max(storedWidth, 1.0))), int(std::ceil(height)))));
    const double width = integral.width();
    const QRectF visible = _visibleFrame();
    // The nine places keep 10 units from the edges, and y grows upwards. In a visible frame of
    // 1440 by 900 at the origin, a window of 480 by 300 gets 10, 480 or 950 for x and 590, 300 or
    // 10 for y, from top to bottom.
    const double left = visible.x() + 10;
    const double centre = visible.x() + std::floor(visible.width() / 2) - std::floor(width / 2);
    const double right = visible.x() + visible.width() - width - 10;
    const double top = visible.y() + visible.height() - height - 10;
    const double middle = visible.y() + std::floor(visible.height() / 2) - std::floor(height / 2);
    const double bottom = visible.y() + 10;
    const qint64 location = defaults().objectForKey(locationKey).isValid() ? defaults().integerForKey(locationKey) : 0;
    double x = frame.x();
    double y = frame.y();
    // Places are numbered row by row from the top left: 5 is column 2 and row 1, the middle of the
    // right edge. The row also sets the direction of growth. Any other number leaves the window
    // where it is.
    if (location >= 0 && location <= 8) {
        const double columns[] = { left, centre, right };
        const double rows[] = { top, middle, bottom };
        x = columns[location % 3];
        y = rows[location / 3];
        _desktopWC->setGrowDirection(int(location / 3));
    }
    // The second argument is true only for a window that was there before this call. The data is
    // loaded after all settings are in, and the window is shown last.
    _desktopWC->setWindowFrame(QRectF(x, y, width, height), !isNew);
    _desktopWC->reloadData();
    _desktopWC->showWindow();
}
