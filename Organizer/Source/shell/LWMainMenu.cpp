// The organizer window's menus.
#include "Organizer/Source/shell/LWMainMenu.h"

#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Responder.h"
#include "platform/foundation/StringTable.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

// Builds the menus of an organizer window and keeps their state matched to the window in use.
// Items from addItem run a closure directly, while items from addCommand carry an action name that
// is sent to the key organizer window and checked again whenever their menu opens. The window is
// looked up when an item fires, not when the menu is built, so one menu bar can serve whichever
// organizer is in front. The integer "tag" property ties items to view types, to column
// identifiers and to the two close items, whose shortcuts trade places with the active window.
QString menuText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("MainMenu"));
}

// The item is both sender and context of the connection, so the closure goes away with the item.
// It is returned so that callers can chain setShortcut. Callers pass tag 0 for items that are not
// looked up by tag later.
QAction* addItem(QMenu* menu, const char* title, int tag, const std::function<void()>& action)
{
    QAction* item = menu->addAction(menuText(title));
    item->setProperty("tag", tag);
    QObject::connect(item, &QAction::triggered, item, action);
    return item;
}

// The active window may be a dialog or another window that no organizer controller owns, or there
// may be none. The frontmost controller then answers instead, and since it can be null, callers
// test the result.
LWOrganizerWinController* keyOrganizerWindow(LWAppController* controller)
{
    for (LWOrganizerWinController* window : controller->winControllers()) {
        if (window->window() == QApplication::activeWindow())
            return window;
    }
    return controller->frontmostWinController();
}

// An item that sends its action to the key organizer window, which enables
// it each time its menu opens.
QAction* addCommand(QMenu* menu, const char* title, const char* action, LWAppController* controller)
{
    QAction* item = menu->addAction(menuText(title));
    platform::ValidatedItem::setAction(item, QString::fromUtf8(action));
    // The action name is read back from the item when it fires, so a name changed after building
    // is the one sent. The controller is captured as a bare pointer and has to outlive the menu.
    QObject::connect(item, &QAction::triggered, item, [controller, item] {
        if (LWOrganizerWinController* window = keyOrganizerWindow(controller))
            window->performAction(platform::ValidatedItem(item).action(), item);
    });
    return item;
}

// Enabled states are refreshed only at aboutToShow. Between openings an item keeps its last state,
// and Qt does not fire the shortcut of a disabled action, so a stale state also affects the
// keyboard.
void validateCommandsWhenShown(QMenu* menu, LWAppController* controller)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, controller] {
        LWOrganizerWinController* window = keyOrganizerWindow(controller);
        // The list is read at each opening, so items added to the menu after this connection was
        // made are covered too.
        for (QAction* item : menu->actions()) {
            // Separators, submenus and addItem entries have no action name and keep whatever state
            // they have.
            if (platform::ValidatedItem(item).action().isEmpty())
                continue;
            platform::ValidatedItem validated(item);
            // With no organizer window the left side is false, which disables each command without
            // asking a window.
            item->setEnabled(window && window->validateUserInterfaceItem(validated));
        }
    });
}

} // namespace

// A tag that is not in the table gives the default-constructed empty string of QHash::value, and
// populate relies on that to skip gaps. For example, 5502 gives QKFirstNameProperty while 5522
// gives an empty string.
QString LWMainMenu::columnIdentifierForTag(int tag)
{
    static const QHash<int, QString> columns {
        { 5500, QStringLiteral("Icon") },
        { 5501, QKTitleProperty },
        { 5502, QKFirstNameProperty },
        { 5503, QKMiddleNameProperty },
        { 5504, QKLastNameProperty },
        { 5505, QKSuffixProperty },
        { 5506, QKFirstNamePhoneticProperty },
        { 5507, QKLastNamePhoneticProperty },
        { 5508, QKMaidenNameProperty },
        { 5509, QKJobTitleProperty },
        { 5510, QKDepartmentProperty },
        { 5511, QKOrganizationProperty },
        { 5512, QKIsCompanyProperty },
        { 5513, QKAddressStreetKey },
        { 5514, QKAddressCityKey },
        { 5515, QKAddressStateKey },
        { 5516, QKAddressPostalCodeKey },
        { 5517, QKAddressRegionKey },
        { 5518, QKAddressCountryKey },
        { 5519, QKPhoneNumbersProperty },
        { 5520, QKEmailAddressesProperty },
        { 5521, QKURLsProperty },
        { 5524, QKCreationDateProperty },
        { 5525, QKModificationDateProperty },
        { 5600, QStringLiteral("type") },
        { 5601, QStringLiteral("summary") },
        { 5602, QStringLiteral("status") },
        { 5603, QStringLiteral("priority") },
        { 5604, QStringLiteral("startDate") },
        { 5605, QStringLiteral("endDateForRecurrence") },
        { 5606, QStringLiteral("completionDate") },
        { 5607, QStringLiteral("location") },
        { 5608, QStringLiteral("url") },
    };
    return columns.value(tag);
}

// Appends to the bar without clearing it, so a second call on the same bar would add a second set
// of menus. The closures hold the controller as a bare pointer, which must stay valid as long as
// the bar does.
void LWMainMenu::populate(QMenuBar* menuBar, LWAppController* controller)
{
    QMenu* file = menuBar->addMenu(menuText("File"));
    file->setObjectName(QStringLiteral("_fileMenu"));
    addItem(file, "New Window", 0, [controller] {
        controller->newOrganizerWindow();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addItem(file, "New Tab", 0, [controller] {
        if (LWOrganizerWinController* window = keyOrganizerWindow(controller))
            window->newTabAction();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    file->addSeparator();
    addCommand(file, "New Contact", "addNewContact:", controller);
    addCommand(file, "New Group", "addNewGroup:", controller);
    addCommand(file, "New Smart Group\u2026", "addNewSmartGroup:", controller);
    addCommand(file, "New Event", "newCalendarEvent:", controller);
    addCommand(file, "New Task", "newCalendarTask:", controller);
    file->addSeparator();
    // The tags on the two close items are how updateCloseKeyEquivalents finds them again. They
    // must differ from the other tags in the bar, which are 0 to 7 and 5500 to 5608.
    addItem(file, "Close Tab", closeTabTag, [controller] {
        if (LWOrganizerWinController* window = keyOrganizerWindow(controller))
            window->closeTabAction();
    });
    // Closes whatever window is active, organizer or not, so it does not go through
    // keyOrganizerWindow.
    addItem(file, "Close Window", closeWindowTag, [] {
        if (QWidget* window = QApplication::activeWindow())
            window->close();
    });
    // Titled by the selected tab when the menu opens: "Save Contact", "Save Daily Note", ...
    QAction* save = addCommand(file, "Save", "saveDocument:", controller);
    save->setShortcut(QKeySequence::Save);
    // The key saves whatever was edited since the menu was last open; saving nothing does nothing.
    QObject::connect(file, &QMenu::aboutToHide, save, [save] { save->setEnabled(true); });
    file->addSeparator();
    // Print and Subscribe are made with addItem, so validation passes them over and they reach
    // performAction with a null item. A handler for these two actions can't count on a sender.
    addItem(file, "Print\u2026", 0, [controller] {
        if (LWOrganizerWinController* window = keyOrganizerWindow(controller))
            window->performAction(QStringLiteral("print:"), nullptr);
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addCommand(file, "Export\u2026", "exportVData:", controller);
    addItem(file, "Subscribe\u2026", 0, [controller] {
        if (LWOrganizerWinController* window = keyOrganizerWindow(controller))
            window->performAction(QStringLiteral("subscribe:"), nullptr);
    });
    addItem(
        file, "Archive Old Events and Tasks\u2026", 0, [controller] { controller->archiveOldActivities(); });
    addItem(file, "Preferences\u2026", 0, [controller] {
        controller->showPreferencesWindow();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    file->addSeparator();
    addItem(file, "Back Up Database\u2026", 0, [controller] { controller->backupDatabase(); });
    addItem(file, "Restore Database\u2026", 0, [controller] { controller->restoreDatabase(); });
    file->addSeparator();
    addItem(file, "Quit Daymora", 0, [] {
        platform::Application::sharedApplication().terminate();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QObject::connect(file, &QMenu::aboutToShow, menuBar, [menuBar] { updateCloseKeyEquivalents(menuBar); });
    // Gives the close items their first shortcuts, which they would otherwise lack until File is
    // opened. Both items must exist by now, because the update returns early when either is not
    // found.
    updateCloseKeyEquivalents(menuBar);

    validateCommandsWhenShown(file, controller);

    QMenu* edit = menuBar->addMenu(menuText("Edit"));
    edit->setObjectName(QStringLiteral("_editMenu"));
    addCommand(edit, "Undo", "undo:", controller)->setShortcut(QKeySequence::Undo);
    addCommand(edit, "Redo", "redo:", controller)->setShortcut(QKeySequence::Redo);
    edit->addSeparator();
    addCommand(edit, "Edit\u2026", "edit:", controller)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    addCommand(edit, "Duplicate", "duplicate:", controller);
    addCommand(edit, "Delete", "delete:", controller);
    edit->addSeparator();
    addCommand(edit, "Check for Duplicates\u2026", "checkForDuplicateRecords:", controller);
    addCommand(edit, "Merge Selected Contacts", "mergeSelectedContacts:", controller);
    validateCommandsWhenShown(edit, controller);

    QMenu* view = menuBar->addMenu(menuText("View"));
    view->setObjectName(QStringLiteral("_viewMenu"));
    static const char* const viewTypes[]
        = { "Contact Card", "Contact List", "Day", "Week", "Month", "Year", "Calendar List", "Journal" };
    // The index is at once the title's position, the item's tag and the view type passed on, so
    // "Week" at position 3 activates type 3. The toolbar tables number the view types the same
    // way, and reordering the titles alone would open the wrong views.
    for (int type = 0; type < 8; ++type) {
        addItem(view, viewTypes[type], type, [controller, type] {
            if (LWOrganizerWinController* window = keyOrganizerWindow(controller))
                window->activateViewType(type);
        });
    }
    view->addSeparator();
    addCommand(view, "Go to Today", "goToToday:", controller);
    // Titled "Show ..." or "Hide ..." by the calendar tab.
    addCommand(view, "Hide Mini Months", "showOrHideMiniMonths:", controller);
    addCommand(view, "Hide Tasks", "showOrHideTaskView:", controller);
    validateCommandsWhenShown(view, controller);
    view->addSeparator();
    QMenu* columns = view->addMenu(menuText("Columns"));
    columns->setObjectName(QStringLiteral("_listColumnsMenuItem"));
    QMenu* contactColumns = columns->addMenu(menuText("Contact List"));
    contactColumns->setObjectName(QStringLiteral("_contactListViewColumnsMenu"));
    QMenu* calendarColumns = columns->addMenu(menuText("Calendar List"));
    calendarColumns->setObjectName(QStringLiteral("_calendarListViewColumnsMenu"));
    // The loop runs over both ranges and the gaps between them. Tags such as 5522 or 5526 to 5599
    // give an empty identifier and are skipped.
    for (int tag = 5500; tag <= 5608; ++tag) {
        const QString identifier = columnIdentifierForTag(tag);
        if (identifier.isEmpty())
            continue;
        // Tags below 5600 go to the contact columns and the rest to the calendar columns. The
        // identifier is used as the title without passing through menuText, and is also stored as
        // data so that it can be read apart from the title.
        QAction* item = (tag < 5600 ? contactColumns : calendarColumns)->addAction(identifier);
        item->setProperty("tag", tag);
        item->setData(identifier);
        item->setCheckable(true);
    }
}

// The search goes through nested menus as well and returns the first match. An action without a
// tag property reads as 0, so only a distinct nonzero tag finds a particular item. Actions that
// merely open a submenu are left out.
QAction* LWMainMenu::itemWithTag(QMenuBar* menuBar, int tag)
{
    for (QAction* action : menuBar->findChildren<QAction*>()) {
        if (action->property("tag").toInt() == tag && !action->menu())
            return action;
    }
    return nullptr;
}

void LWMainMenu::updateCloseKeyEquivalents(QMenuBar* menuBar)
{
    QAction* closeTab = itemWithTag(menuBar, closeTabTag);
    QAction* closeWindow = itemWithTag(menuBar, closeWindowTag);
    if (!closeTab || !closeWindow)
        return;
    // The cast gives null when no window is active or the active one is not an organizer window.
    // The flag then stays false and Close Window gets the plain key.
    auto* key = qobject_cast<LWOrganizerWindow*>(QApplication::activeWindow());
    const LWAppController* controller = LWAppController::sharedController();
    bool organizerWithTabs = false;
    if (key && controller) {
        for (LWOrganizerWinController* window : controller->winControllers())
            organizerWithTabs = organizerWithTabs || (window->window() == key && window->tabCount() > 0);
    }
    // Qt::CTRL stands for the Command key on macOS and for Ctrl on other platforms.
    const QKeySequence plain(Qt::CTRL | Qt::Key_W);
    const QKeySequence shifted(Qt::CTRL | Qt::SHIFT | Qt::Key_W);
    // Both shortcuts follow from one flag, so the items end up with different keys; Qt triggers
    // neither of two actions that share one. An active organizer with two tabs gives Ctrl+W to
    // Close Tab and Ctrl+Shift+W to Close Window, and an active dialog gives the reverse.
    closeTab->setShortcut(organizerWithTabs ? plain : shifted);
    closeWindow->setShortcut(organizerWithTabs ? shifted : plain);
}
