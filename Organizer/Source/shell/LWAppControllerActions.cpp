// The application controller's actions for the menus and the toolbar: the
// preferences window (or the test-activity maker), the archiver, the dialing
// lines and the suite's sibling programs.
#include "Organizer/Source/shell/LWAppController.h"

#include "Organizer/Source/calendar/LWActivityArchiverWindowController.h"
#include "Organizer/Source/calendar/LWActivityMakerWindowController.h"
#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/shell/LWOrganizerToolbarItems.h"
#include "Organizer/Source/shell/LWPreferencesWindow.h"
#include "Organizer/Source/telephony/LWBluetoothSerial.h"
#include "Organizer/Source/telephony/LWModemSerial.h"
#include "Organizer/Source/telephony/LWSerialManager.h"

#include <QAbstractButton>
#include <QGuiApplication>

#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/StringTable.h"
#include "platform/workspace/DesktopLauncher.h"

namespace {

// Carries out menu and toolbar commands on state the controller already holds. The preferences
// window is built once and kept, while the maker and archiver are built per call, take their
// starting calendar or library from the frontmost window's selected tab, and run modally. The
// dialing-line toggle and the toolbar validation both read the serial manager, so a toggle ends by
// having the windows validate their toolbars again.
const QString varimelStorePage = QStringLiteral("https://www.varimel.com/store/");

} // namespace

// Tags other than 1 and 2 leave the name empty, and the empty name keeps the launcher from being
// called.
bool LWAppController::launchQUOMApplication(qint64 tag)
{
    QString name;
    if (tag == 1)
        name = QStringLiteral("Quillane");
    else if (tag == 2)
        name = QStringLiteral("Labelora");
    if (!name.isEmpty() && platform::DesktopLauncher::sharedLauncher().launchApplication(name))
        return true;
    platform::Alert alert;
    // The text is looked up with its placeholder still in it and filled afterwards, so one table
    // entry serves both program names.
    alert.setMessageText(platform::fillPlaceholders(
        platform::localizedString(QStringLiteral("Unable to launch %@."), {}), { name }));
    alert.setInformativeText(platform::fillPlaceholders(
        platform::localizedString(
            QStringLiteral("%@ is part of the Daymora suite. If you own the suite, please "
                           "check its installation; it can be bought at %@."),
            {}),
        { name, varimelStorePage }));
    alert.runModal();
    return false;
}

void LWAppController::showPreferencesWindow()
{
    // Asks for the keys held at this moment; keyboardModifiers() would give the state as of the
    // last event received.
    showPreferencesWindowWithModifiers(QGuiApplication::queryKeyboardModifiers());
}

void LWAppController::showPreferencesWindowWithModifiers(Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers all
        = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Masking first drops other bits such as the keypad's. Shift and Control alone leave two of
    // the four bits, which differs from the full set, so the preferences open.
    if ((modifiers & all) == all) {
        runActivityMaker();
        return;
    }
    if (!_preferencesWindow)
        _preferencesWindow = LWPreferencesWindow::makeWindowController();
    _preferencesWindow->showWindow();
}

void LWAppController::runActivityMaker()
{
    LWActivityMakerWindowController maker;
    if (_frontmostOWC) {
        // The cast gives null when the selected tab is not a calendar, and the maker then starts
        // without a preset calendar.
        if (auto* calendar = qobject_cast<LWCalendarViewController*>(_frontmostOWC->selectedViewController()))
            maker.setCalendar(calendar->selectedCalendar());
    }
    platform::placeWindow(&maker, nullptr);
    platform::ModalWindow::runModalForWindow(&maker);
    maker.close();
}

void LWAppController::archiveOldActivities()
{
    LWActivityArchiverWindowController archiver;
    // The archiver works on a library that holds calendars; a contacts-only
    // selection leaves it to the user's choice.
    if (LWOrganizerViewController* selected
        = _frontmostOWC ? _frontmostOWC->selectedViewController() : nullptr) {
        QKLibrary* library = selected->selectedLibrary();
        if (library && (library->modelSupportMask() & QKCalendarsModelMask))
            archiver.setLibrary(library);
    }
    platform::placeWindow(&archiver, nullptr);
    platform::ModalWindow::runModalForWindow(&archiver);
    archiver.close();
}

void LWAppController::showAccountsPreferencesWindow()
{
    // Empty modifiers are passed instead of the keys held. With all four keys down the other path
    // would run the maker and return without building the window that the next line dereferences.
    showPreferencesWindowWithModifiers({});
    _preferencesWindow->selectPaneNamed(QStringLiteral("LWAccountsPreferencePane"));
}

void LWAppController::enableDisableSerialDevice(qint32 device)
{
    LWSerialManager& manager = LWSerialManager::defaultManager();
    // The direction comes from the line's present state, so the same command connects and
    // disconnects.
    if (manager.isDeviceConnected(device))
        manager.disconnectFromDevice(device);
    else
        manager.connectToDevice(device);
    // Windows are revalidated whichever way the toggle went, so the buttons show the state the
    // manager now reports rather than the one asked for.
    for (LWOrganizerWinController* window : _winControllerArray)
        window->forceToolbarToValidate();
}

bool LWAppController::validateToolbarItem(platform::ToolbarItem& item)
{
    const bool bluetooth = item.itemIdentifier() == LWToolbarBluetoothIdentifier;
    if (!bluetooth && item.itemIdentifier() != LWToolbarModemIdentifier)
        return true;
    const qint32 device = bluetooth ? 0 : 1;
    const bool connected = LWSerialManager::defaultManager().isDeviceConnected(device);
    // A missing view or one that is not a button gives null here, and the checked state is
    // skipped.
    if (auto* button = dynamic_cast<QAbstractButton*>(item.view()))
        button->setChecked(connected);
    // Indexed by device, then by connected state: a connected modem reads [1][1], "Modem is
    // currently enabled; click to disable".
    const char* toolTips[2][2] = { { "Bluetooth is currently disabled; click to enable",
                                       "Bluetooth is currently enabled; click to disable" },
        { "Modem is currently disabled; click to enable", "Modem is currently enabled; click to disable" } };
    item.setToolTip(
        LWOrganizerToolbarItems::toolbarText(QString::fromUtf8(toolTips[device][connected ? 1 : 0])));
    if (item.view())
        item.view()->setToolTip(item.toolTip());
    // Enabling depends on availability, not on the connection, so an available but disconnected
    // line can still be clicked to connect.
    return bluetooth ? LWBluetoothSerial::isBluetoothAvailable() : LWModemSerial::isSerialPortAvailable();
}
