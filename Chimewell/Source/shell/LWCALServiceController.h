// Chimewell's application delegate: connects the shared local database (or
// waits for it to be made), has the organizer's servers connected, starts the
// alarm manager and the database watchdog, follows the organizer's and the
// backup facility's notices, and keeps the desktop agenda in line with the
// settings of the service's domain.
#pragma once

#include "Chimewell/Source/ui/LWDesktopAgenda.h"
#include "platform/appkit/ApplicationDelegate.h"

#include <QRectF>

#include <memory>

class QFileSystemWatcher;

extern const QString LWServersChangedNotification; // "LWServersChangedNotification"
extern const QString LWDesktopWindowPrefsChangedNotification; // "LWDesktopWindowPrefsChangedNotification"
extern const QString LWDesktopWindowPrefsDidResetNotification; // "LWDesktopWindowPrefsDidResetNotification"
extern const QString LWChimewellBundleIdentifier; // "com.varimel.Chimewell"
extern const QString LWDaymoraBundleIdentifier; // "com.varimel.Daymora"

class LWCALServiceController : public platform::ApplicationDelegate {
public:
    // The screen's visible area (y up) the agenda is placed in; the main screen's by default.
    using VisibleFrame = std::function<QRectF()>;
    explicit LWCALServiceController(LWDesktopAgendaFactory agendaFactory, VisibleFrame visibleFrame = {});
    ~LWCALServiceController() override;

    void applicationDidFinishLaunching() override;
    void applicationWillTerminate() override;

    void serversChangedInOrganizer();
    void localDatabaseWillRestore();
    void localDatabaseDidRestore();
    void desktopWindowPrefsChanged();
    void desktopWindowPrefsDidReset();
    void setupDesktopWindow();

    LWDesktopAgenda* desktopWindowController() const { return _desktopWC.get(); }

private:
    bool connectLocalLibrary();
    void watchForLocalLibrary();
    void dropDesktopWindow();

    LWDesktopAgendaFactory _agendaFactory;
    VisibleFrame _visibleFrame;
    std::unique_ptr<LWDesktopAgenda> _desktopWC;
    std::unique_ptr<QFileSystemWatcher> _databaseWatcher;
    bool _managerStarted = false;
    int _serversObserver = 0;
    QList<int> _distributedObservers;
};
