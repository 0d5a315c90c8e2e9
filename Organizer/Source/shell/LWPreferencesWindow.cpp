// The panes of Daymora's preferences window.
#include "Organizer/Source/shell/LWPreferencesWindow.h"

#include "Organizer/Source/contacts/LWContactPreferencePane.h"
#include "Organizer/Source/shell/LWGeneralPreferencePane.h"
#include "Organizer/Source/shell/LWLayoutPreferencePane.h"
#include "Organizer/Source/shell/LWPhonePreferencePane.h"
#include "Organizer/Source/shell/LWTabsPreferencePane.h"
#include "Organizer/Source/telephony/LWDialingPreferencePane.h"
#include "frameworks/QKDataModelGUI/LWAccountsPreferencePane.h"
#include "frameworks/QKDataModelGUI/QKDBBackupPreferencePane.h"
#include "frameworks/QKDataModelGUI/QKSyncPreferencePane.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/StringTable.h"

#include <QHash>

namespace {

// Builds the preferences window from a fixed table whose order is the display order. The table
// carries identifiers and untranslated text, while a shared registry maps an identifier to the
// function that creates its pane. Building a window walks the table, looks up each row in the
// registry, and adds a pane where a factory is found. A factory registered from elsewhere
// therefore has to be in place before the window is built, since a later registration does not
// change a window that already exists.
struct LWPreferencePaneRow {
    // Key that joins a row to its factory; the two strings must match exactly, or the row yields
    // no pane.
    const char* identifier;
    const char* image;
    const char* label;
    // May hold %@, which is filled with the application's name after translation, as in the Sync
    // row.
    const char* toolTip;
};

// In display order.
const LWPreferencePaneRow preferencePaneRows[] = {
    { "LWGeneralPreferencePane", "GeneralPrefs.tif", "General", "Edit general presentation preferences" },
    { "LWTabsPreferencePane", "TabsPrefs.tif", "Tabs",
        "Enable & disable tabs, and change their location on the screen" },
    { "LWAccountsPreferencePane", "UserAccounts", "Accounts", "Manage accounts for shared resources" },
    { "LWContactPreferencePane", "LayoutPrefs.tif", "Contacts", "Change contact preferences" },
    { "LWCalendarPreferencePane", "View_Month.tif", "Calendars", "Change calendar preferences" },
    { "LWDialingPreferencePane", "DialingPrefs.tif", "Dialing",
        "Change the preferences for modem dialing, Bluetooth phone dialing, and SMS sending" },
    { "LWCalendarDesktopWindowPreferencePane", "DesktopCalendarPrefs", "Desktop Calendar",
        "Enable/disable or customize the desktop calendar window" },
    { "QKDBBackupPreferencePane", "BackupPrefs.tif", "Backup", "Change the automatic backup preferences" },
    { "QKSyncPreferencePane", "SyncPrefs.tiff", "Sync",
        "Control synchronization of data between %@ and other applications" },
};

// Holds the registry as a function-local static, so it is filled on the first call and exists even
// when setPaneFactory is called during static initialization of another source file. It returns a
// reference, so an insertion is seen by later lookups.
QHash<QString, LWPreferencesWindow::PaneFactory>& paneFactories()
{
    // The calendar and desktop calendar rows have no entry here; they appear once setPaneFactory
    // has supplied one.
    static QHash<QString, LWPreferencesWindow::PaneFactory> factories {
        { QStringLiteral("LWGeneralPreferencePane"),
            [] { return std::make_unique<LWGeneralPreferencePane>(); } },
        { QStringLiteral("LWTabsPreferencePane"), [] { return std::make_unique<LWTabsPreferencePane>(); } },
        { QStringLiteral("LWAccountsPreferencePane"),
            [] { return std::make_unique<LWAccountsPreferencePane>(); } },
        { QStringLiteral("LWContactPreferencePane"),
            [] {
                // The layout and phone panes have no row of their own: they are created here and
                // their ownership passes to the contact pane.
                return std::make_unique<LWContactPreferencePane>(
                    std::make_unique<LWLayoutPreferencePane>(), std::make_unique<LWPhonePreferencePane>());
            } },
        { QStringLiteral("LWDialingPreferencePane"),
            [] { return std::make_unique<LWDialingPreferencePane>(); } },
        { QStringLiteral("QKDBBackupPreferencePane"),
            [] { return std::make_unique<QKDBBackupPreferencePane>(); } },
        { QStringLiteral("QKSyncPreferencePane"), [] { return std::make_unique<QKSyncPreferencePane>(); } },
    };
    return factories;
}

// The key is the English text itself, so changing a label or tool tip in the table also changes
// the key looked up in the "Preferences" string table.
QString preferencesText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("Preferences"));
}

} // namespace

// Lists every row of the table, including one that has no factory and would be left out of the
// window.
QStringList LWPreferencesWindow::paneIdentifiers()
{
    QStringList identifiers;
    for (const LWPreferencePaneRow& row : preferencePaneRows)
        identifiers.append(QString::fromUtf8(row.identifier));
    return identifiers;
}

// Registering an identifier again replaces its factory, a built-in one included. An identifier
// that is not in the table is stored but never looked up by makeWindowController, and an empty
// function leaves the pane out.
void LWPreferencesWindow::setPaneFactory(const QString& identifier, PaneFactory factory)
{
    paneFactories().insert(identifier, std::move(factory));
}

// Each call runs the factories again, so every controller gets panes of its own; the caller owns
// the controller.
std::unique_ptr<QKPreferencesWindowController> LWPreferencesWindow::makeWindowController()
{
    auto controller = std::make_unique<QKPreferencesWindowController>(600);
    const QString applicationName = platform::Bundle::mainBundle()
                                        .objectForInfoDictionaryKey(QStringLiteral("CFBundleName"))
                                        .toString();
    for (const LWPreferencePaneRow& row : preferencePaneRows) {
        const QString identifier = QString::fromUtf8(row.identifier);
        // For an unknown identifier value() gives a default-constructed, empty function, which the
        // next test catches; calling it would throw std::bad_function_call.
        const PaneFactory factory = paneFactories().value(identifier);
        if (!factory)
            continue;
        // The tool tip is translated before its placeholder is filled, because the string table is
        // keyed by the text that still contains %@.
        controller->addPane(identifier, factory(), QString::fromUtf8(row.image), preferencesText(row.label),
            platform::fillPlaceholders(preferencesText(row.toolTip), { applicationName }));
    }
    // The %@ stays in the pattern here; it is handed on unfilled, unlike the one in a tool tip.
    controller->setTitlePattern(preferencesText("Preferences - %@"));
    return controller;
}
