// The organizer window's validation tables for its toolbar items and for the
// menu commands it forwards to the selected tab.
#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWOrganizerToolbarItems.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/SearchField.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/ImageResources.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QTextEdit>

namespace {

// Read afresh on each validation, so the answer follows the application as it moves between front
// and background. Toolbar identifiers without a rule of their own depend on this alone.
bool applicationIsActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// The key is decoded as UTF-8 before the lookup, which is what lets keys such as the ones ending
// in an ellipsis be written as plain literals.
QString defaultTableText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

// A missing image yields an empty icon instead of one built from a null pixmap, so callers pass
// the result on without checking it.
QIcon validationIcon(const QString& name)
{
    const QImage image = platform::imageNamed(name);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace

// A non-empty identifier takes precedence: such an item is judged by the toolbar table even if it
// also carries an action. Only items without one are matched by action name.
bool LWOrganizerWinController::validateUserInterfaceItem(platform::ValidatedItem& item)
{
    if (!item.itemIdentifier().isEmpty())
        return validateToolbarIdentifier(item.itemIdentifier(), nullptr, &item);
    return validateMenuItem(item);
}

bool LWOrganizerWinController::validateToolbarItem(platform::ToolbarItem& item)
{
    return validateToolbarIdentifier(item.itemIdentifier(), &item, nullptr);
}

// Both entry points share this table, each passing one of the two pointers and null for the other,
// so every write to them is guarded. The return value is the enabled state; label, image, tooltip
// and checked state are set on the way as side effects.
bool LWOrganizerWinController::validateToolbarIdentifier(
    const QString& identifier, platform::ToolbarItem* item, platform::ValidatedItem* validated)
{
    LWOrganizerViewController* selected = selectedViewController();
    // The casts give null for a null tab as well as for a tab of another class, so both being null
    // covers "no tab" and "some other kind of tab" alike.
    auto* contacts = qobject_cast<LWContactViewController*>(selected);
    auto* calendar = qobject_cast<LWCalendarViewController*>(selected);
    const auto relabel = [item, validated](const QString& label) {
        if (item)
            item->setLabel(label);
        if (validated)
            validated->setTitle(label);
    };

    // Only the journal view refuses. With no tab selected the item stays enabled, and the test on
    // selected must come first because viewType() is called through it.
    if (identifier == LWToolbarPrintFormsIdentifier)
        return !selected || selected->viewType() != LWCalendarJournalViewType;
    if (identifier == LWToolbarAdvancedSearchIdentifier) {
        // This early return is what makes the calendar dereference below valid: past it, a null
        // contacts means calendar is set.
        if (!contacts && !calendar)
            return false;
        const bool on = contacts ? contacts->advancedSearchEnabled() : calendar->advancedSearchEnabled();
        const QString image = on ? QStringLiteral("SearchOn") : QStringLiteral("SearchOff");
        const QString toolTip = LWOrganizerToolbarItems::toolbarText(on
                ? QStringLiteral("Modify or clear the current advanced search")
                : QStringLiteral("Perform an advanced search"));
        if (item) {
            item->setImage(validationIcon(image));
            item->setToolTip(toolTip);
        }
        if (validated) {
            validated->setImage(validationIcon(image));
            validated->qAction()->setToolTip(toolTip);
        }
        // Image and tooltip are already updated by now, so they match the search state even while
        // the item is disabled in the background.
        return applicationIsActive();
    }
    // A contacts tab decides by its selected group, whether or not the application is active. Any
    // other tab, or none, falls back to the active state.
    if (identifier == LWToolbarNewContactIdentifier)
        return contacts ? contacts->selectedGroupCanBeModified() : applicationIsActive();
    if (identifier == LWToolbarCalendarAddEventIdentifier
        || identifier == LWToolbarCalendarAddTaskIdentifier) {
        if (calendar)
            return true;
        return contacts ? contacts->isContactSelected() : applicationIsActive();
    }
    if (identifier == LWToolbarNewNoteIdentifier)
        return contacts != nullptr;
    // Stricter than the "delete:" menu command, which asks the selected tab the same question but
    // ignores whether the application is active.
    if (identifier == LWToolbarDeleteRecordIdentifier)
        return applicationIsActive() && selected && selected->canDuplicateOrRemove();
    // _syncReallyDidEnd overrides the launcher: if isSyncing() still returns true but the flag is
    // set, syncing is false and the label reads "Sync". The item stays enabled throughout; only
    // its label and checked state change.
    if (identifier == LWToolbarSyncIdentifier) {
        // Only Tandrel's begin and end bracket a sync that the launcher runs.
        const bool syncing = QKSyncLauncher::sharedLauncher().isSyncing() && !_syncReallyDidEnd;
        relabel(LWOrganizerToolbarItems::toolbarText(
            syncing ? QStringLiteral("Syncing\u2026") : QStringLiteral("Sync")));
        if (item) {
            if (auto* button = dynamic_cast<QAbstractButton*>(item->view()))
                button->setChecked(syncing);
        }
        if (validated)
            validated->setState(syncing);
        return true;
    }
    return applicationIsActive();
}

// The first matching test decides, so order matters, and an action that matches nothing is
// enabled. Tests with an extra condition fall through when it fails: "addNewContact:" without a
// contacts tab runs on to the final return and is enabled.
bool LWOrganizerWinController::validateMenuItem(platform::ValidatedItem& item)
{
    const QString action = item.action();
    LWOrganizerViewController* selected = selectedViewController();
    auto* contacts = qobject_cast<LWContactViewController*>(selected);
    auto* calendar = qobject_cast<LWCalendarViewController*>(selected);
    // Contacts and calendar tabs report their view types through the same call, so each comparison
    // with this value is paired with a check of which kind of tab is selected.
    const qint32 viewType = selected ? selected->viewType() : -1;
    // Each column's menu action carries its identifier in data(). A variant that can't be turned
    // into a list yields an empty one, leaving the column unticked.
    const auto columnIsShown
        = [&item](const QVariant& columns) { return columns.toList().contains(item.qAction()->data()); };

    if ((action == QLatin1String("addNewContact:") || action == QLatin1String("addNewGroup:")) && contacts)
        return contacts->selectedGroupCanBeModified();
    if (action == QLatin1String("closeTabAction:") && tabCount() == 0)
        return false;
    if (action == QLatin1String("activateContactViewType:")
        || action == QLatin1String("activateContactListViewType:")) {
        // These numbers are compared directly with viewType, so they must stay equal to what the
        // contacts tab reports for the two views.
        const qint32 type = action == QLatin1String("activateContactViewType:") ? 0 : 1;
        item.setState(contacts && viewType == type);
        return true;
    }
    if (action == QLatin1String("showCalendarListViewColumnClicked:")) {
        if (!calendar)
            return false;
        // Set before the view type is tested, so the tick is right even when the item is disabled
        // because another calendar view is showing.
        item.setState(columnIsShown(calendar->calendarListViewColumnIdentifiers()));
        return viewType == LWCalendarListViewType;
    }
    if (action == QLatin1String("showContactListViewColumnClicked:")) {
        if (!contacts)
            return false;
        item.setState(columnIsShown(contacts->listViewColumnIdentifiers()));
        return viewType == LWContactListViewType;
    }
    if (action == QLatin1String("searchCriteriaChanged:")) {
        item.setState(item.tag() == _searchCriteria);
        return true;
    }
    if (action == QLatin1String("calendarSearchCriteriaChanged:")) {
        item.setState(item.tag() == _calendarSearchCriteria);
        return true;
    }
    if (action == QLatin1String("duplicate:") || action == QLatin1String("delete:"))
        return selected && selected->canDuplicateOrRemove();
    if (action == QLatin1String("clearAdvancedSearchPanelAction:"))
        return contacts ? contacts->advancedSearchEnabled() : calendar && calendar->advancedSearchEnabled();
    // A substring match covers a whole family of actions. A contacts tab needs a selection, a
    // calendar tab refuses, and anything else, including no tab, is allowed.
    if (action.contains(QLatin1String("ForSelectedContacts"))) {
        if (contacts)
            return contacts->isContactSelected();
        return !calendar;
    }
    if (action == QLatin1String("createActivityWorkOrderForAllOrSelectedEventsAndTasks:"))
        return calendar != nullptr;
    if (action == QLatin1String("disconnectFromDatabase:"))
        return contacts && contacts->remoteDatabaseIsSelected();
    if (action == QLatin1String("saveDocument:")) {
        if (contacts) {
            // The title is set before the edited check, so a disabled item still names what it
            // would save.
            item.setTitle(defaultTableText("Save Contact"));
            return contacts->selectedPersonWasUpdated();
        }
        if (calendar) {
            if (viewType == LWCalendarDayViewType)
                item.setTitle(defaultTableText("Save Daily Note"));
            else if (viewType == LWCalendarJournalViewType)
                item.setTitle(defaultTableText("Save Journal Entry"));
            return calendar->contentWasEdited();
        }
        return true;
    }
    // Focus must be in a QTextEdit or subclass; a single-line field, or no focus at all, disables
    // both commands.
    if (action == QLatin1String("insertDate:") || action == QLatin1String("insertTime:"))
        return qobject_cast<QTextEdit*>(_window->focusWidget()) != nullptr;
    // List order is significant: an entry's index plus LWCalendarDayViewType must equal its view
    // type. "activateCalendarMonthViewType:" is at index 2, so it is ticked when viewType is
    // LWCalendarDayViewType + 2. Inserting or reordering entries shifts the ticks.
    static const QStringList calendarActivations { QStringLiteral("activateCalendarDayViewType:"),
        QStringLiteral("activateCalendarWeekViewType:"), QStringLiteral("activateCalendarMonthViewType:"),
        QStringLiteral("activateCalendarYearViewType:"), QStringLiteral("activateCalendarListViewType:"),
        QStringLiteral("activateCalendarJournalViewType:") };
    if (const qsizetype index = calendarActivations.indexOf(action); index >= 0) {
        item.setState(calendar && viewType == qint32(index) + LWCalendarDayViewType);
        return true;
    }
    if (action == QLatin1String("goToDate:") || action == QLatin1String("goToToday:"))
        return calendar && viewType != LWCalendarListViewType;
    if (action == QLatin1String("exportVData:")) {
        if (contacts) {
            item.setTitle(defaultTableText("Export vCard\u2026"));
            return contacts->isContactSelected();
        }
        if (calendar) {
            item.setTitle(defaultTableText("Export vCal\u2026"));
            return calendar->selectedCalendar() != nullptr;
        }
        return true;
    }
    if (action == QLatin1String("showOrHideAuxiliaryView:")) {
        // The title names what choosing the item will do, so a hidden view gives "Show". For
        // contacts, the card view has its own wording and every other view uses the group
        // column's.
        if (calendar)
            item.setTitle(defaultTableText(
                calendar->isAuxiliaryViewHidden() ? "Show Calendars Sidebar" : "Hide Calendars Sidebar"));
        else if (contacts && viewType == LWContactCardViewType)
            item.setTitle(defaultTableText(
                contacts->isAuxiliaryViewHidden() ? "Show Contact Columns" : "Hide Contact Columns"));
        else if (contacts)
            item.setTitle(defaultTableText(
                contacts->isAuxiliaryViewHidden() ? "Show Group Column" : "Hide Group Column"));
        return true;
    }
    if (action == QLatin1String("performFindPanelAction:"))
        return _searchField && _searchField->isEnabled();
    if (action == QLatin1String("selectPreviousTabViewItem:")
        || action == QLatin1String("selectNextTabViewItem:"))
        return tabCount() > 1;
    static const QStringList contactCommands { QStringLiteral("newNote:"), QStringLiteral("newIncomingCall:"),
        QStringLiteral("newOutgoingCall:"), QStringLiteral("checkForDuplicateRecords:"),
        QStringLiteral("mergeSelectedContacts:"), QStringLiteral("addNewSmartGroup:") };
    // The contacts tab has the final say on these; the null test also disables them when another
    // kind of tab is selected.
    if (contactCommands.contains(action))
        return contacts && contacts->validateMenuItem(item);
    if (action == QLatin1String("newCalendarEvent:") || action == QLatin1String("newCalendarTask:"))
        return calendar || (contacts && contacts->isContactSelected());
    if (action == QLatin1String("showOrHideMiniMonths:") || action == QLatin1String("showOrHideTaskView:"))
        return calendar && calendar->validateMenuItem(item);
    // The default title has to be set before the tab validates the item, otherwise it would
    // overwrite the name the tab chose.
    if (action == QLatin1String("edit:")) {
        // The selected tab names the item by what it would edit.
        item.setTitle(defaultTableText("Edit\u2026"));
        if (contacts)
            return contacts->validateMenuItem(item);
        return calendar && calendar->validateMenuItem(item);
    }
    if (action == QLatin1String("undo:") || action == QLatin1String("redo:")) {
        const bool undo = action == QLatin1String("undo:");
        // Only a calendar tab supplies an undo manager here. Without one the name stays empty, the
        // title is plain "Undo" or "Redo", and the command is disabled.
        platform::UndoManager* undoManager = calendar ? calendar->activityUndoManager() : nullptr;
        const QString name = !undoManager ? QString()
            : undo                        ? undoManager->undoActionName()
                                          : undoManager->redoActionName();
        const QString title = defaultTableText(undo ? "Undo" : "Redo");
        // The action name follows after a space, so a name of "Move" gives "Undo Move"; an empty
        // name leaves no trailing space.
        item.setTitle(name.isEmpty() ? title : title + QLatin1Char(' ') + name);
        return undoManager && (undo ? undoManager->canUndo() : undoManager->canRedo());
    }
    return true;
}
