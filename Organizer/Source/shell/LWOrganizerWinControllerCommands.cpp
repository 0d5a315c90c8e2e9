// Commands of the organizer window that act on the selected tab or the
// focused text: the commands forwarded to the tab's controller, the date and
// time inserted as text, the auxiliary view, the list-view columns, and
// making room for the search field.
#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWOrganizerVExporter.h"
#include "Organizer/Source/shell/LWOrganizerToolbarItems.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "platform/appkit/SearchField.h"
#include "platform/appkit/TextViewInsertion.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>

// Binds command names to handlers that look up the selected tab when they run, so one registration
// serves whichever tab is in front later. Two cast helpers answer that tab as a contacts or a
// calendar controller, or null when it is of the other kind; on null a handler does nothing, tries
// the other kind or first turns the tab to contacts. The functions after it act on the same
// selected tab, except that date and time go by the window's focus widget and the room for the
// search field is measured from the toolbar's items.
void LWOrganizerWinController::registerTabCommands()
{
    const auto contactsTab
        = [this] { return qobject_cast<LWContactViewController*>(selectedViewController()); };
    const auto calendarTab
        = [this] { return qobject_cast<LWCalendarViewController*>(selectedViewController()); };
    // A command the selected tab carries out itself when it is of the tab's kind.
    const auto forward = [this](const QString& action, auto tab, auto command) {
        // The tab getter and the member pointer are captured by value, because the handler runs
        // long after this function's locals are gone.
        addAction(action, [tab, command](QObject*) {
            if (auto* selected = tab())
                (selected->*command)();
        });
    };
    // A new event or task: the calendar tab's own, or one for the edited
    // person; the journal view makes it in the day view.
    for (const bool event : { true, false }) {
        // The tab is looked up at each call and the calendar kind is tried first; with no tab
        // selected neither branch runs.
        const auto create = [this, event, contactsTab, calendarTab](QObject*) {
            if (LWCalendarViewController* calendar = calendarTab()) {
                // The switch comes before the creation, so the new entry is made with the day view
                // already showing. Both types are calendar types, so the tab keeps this
                // controller.
                if (calendar->viewType() == LWCalendarJournalViewType)
                    activateViewType(LWCalendarDayViewType);
                event ? calendar->newCalendarEvent() : calendar->newCalendarTask();
            } else if (LWContactViewController* contacts = contactsTab()) {
                event ? contacts->newCalendarEvent() : contacts->newCalendarTask();
            }
        };
        // Each pass binds two names to one handler, so the loop registers four names: two for
        // events and two for tasks.
        addAction(event ? QStringLiteral("newCalendarEvent:") : QStringLiteral("newCalendarTask:"), create);
        addAction(event ? QStringLiteral("newCalendarEventAttachment:")
                        : QStringLiteral("newCalendarTaskAttachment:"),
            create);
    }
    addAction(QStringLiteral("newNote:"), [contactsTab](QObject* sender) {
        if (LWContactViewController* contacts = contactsTab()) {
            // The kind of note comes from the tag of the menu item that sent the action; a sender
            // that is no QAction gives tag 0.
            auto* item = qobject_cast<QAction*>(sender);
            contacts->newNoteForSelectedContact(item ? int(platform::ValidatedItem(item).tag()) : 0);
        }
    });
    forward(QStringLiteral("newIncomingCall:"), contactsTab, &LWContactViewController::newIncomingCall);
    forward(QStringLiteral("newOutgoingCall:"), contactsTab, &LWContactViewController::newOutgoingCall);
    // A new contact or group from a calendar tab turns the tab to contacts.
    addAction(QStringLiteral("addNewContact:"), [this, contactsTab](QObject*) {
        if (!contactsTab())
            activateViewType(LWContactCardViewType);
        // Looked up again, because the switch above gives the tab a controller of the other kind.
        // If there is still no contacts tab, nothing is added.
        if (LWContactViewController* contacts = contactsTab())
            contacts->addNewContact();
    });
    addAction(QStringLiteral("addNewGroup:"), [this, contactsTab](QObject*) {
        if (!contactsTab())
            activateViewType(LWContactCardViewType);
        if (LWContactViewController* contacts = contactsTab())
            contacts->addNewGroup();
    });
    forward(QStringLiteral("addNewSmartGroup:"), contactsTab, &LWContactViewController::addNewSmartGroup);
    forward(QStringLiteral("checkForDuplicateRecords:"), contactsTab,
        &LWContactViewController::checkForDuplicateContacts);
    forward(QStringLiteral("mergeSelectedContacts:"), contactsTab,
        &LWContactViewController::mergeSelectedContacts);
    // A contacts tab exports its selected people, a calendar tab its selected calendar; a calendar
    // tab without a selected calendar exports nothing.
    addAction(QStringLiteral("exportVData:"), [this, contactsTab, calendarTab](QObject*) {
        if (LWContactViewController* contacts = contactsTab())
            LWOrganizerVExporter::exportSelectedContacts(*contacts, _window);
        else if (LWCalendarViewController* calendar = calendarTab(); calendar && calendar->selectedCalendar())
            LWOrganizerVExporter::exportCalendar(*calendar->selectedCalendar(), _window);
    });
    forward(QStringLiteral("showOrHideMiniMonths:"), calendarTab,
        &LWCalendarViewController::showOrHideMiniMonths);
    forward(
        QStringLiteral("showOrHideTaskView:"), calendarTab, &LWCalendarViewController::showOrHideTaskView);
    forward(QStringLiteral("goToToday:"), calendarTab, &LWCalendarViewController::goToTodayClicked);
    forward(QStringLiteral("goToDate:"), calendarTab, &LWCalendarViewController::goToDayClicked);
    // Each tab's own editing: a smart group of the contacts, the calendar's selection.
    addAction(QStringLiteral("edit:"), [contactsTab, calendarTab](QObject*) {
        if (LWContactViewController* contacts = contactsTab())
            contacts->edit();
        else if (LWCalendarViewController* calendar = calendarTab())
            calendar->edit();
    });
    // The undo manager is taken from the selected calendar tab at each call, so undo follows the
    // tab in front. With a contacts tab selected the action does nothing.
    addAction(QStringLiteral("undo:"), [calendarTab](QObject*) {
        if (LWCalendarViewController* calendar = calendarTab())
            calendar->activityUndoManager()->undo();
    });
    addAction(QStringLiteral("redo:"), [calendarTab](QObject*) {
        if (LWCalendarViewController* calendar = calendarTab())
            calendar->activityUndoManager()->redo();
    });
}

void LWOrganizerWinController::insertDateOrTime(bool date)
{
    // The date takes the selection's place, the time goes before the selection and leaves it.
    const QDateTime now = QDateTime::currentDateTime();
    // Both texts follow the application's default locale. In US English a date reads like
    // "Tuesday, March 5, 2024" and a time like "2:30 PM".
    const QString text = date ? QLocale().toString(now.date(), QLocale::LongFormat)
                              : QLocale().toString(now.time(), QLocale::ShortFormat);
    // Only a focused QTextEdit takes the text. With the focus in a one-line field such as the
    // search field, or nowhere, nothing is inserted.
    if (qobject_cast<QTextEdit*>(_window->focusWidget()))
        platform::insertTextIntoView(_window->focusWidget(), text,
            date ? platform::TextInsertion::ReplacingSelection : platform::TextInsertion::BeforeSelection,
            date);
}

void LWOrganizerWinController::showOrHideAuxiliaryView()
{
    if (LWOrganizerViewController* selected = selectedViewController())
        selected->setAuxiliaryViewHidden(!selected->isAuxiliaryViewHidden());
}

void LWOrganizerWinController::showListViewColumnClicked(const QString& column)
{
    LWOrganizerViewController* selected = selectedViewController();
    // removeAll answers how many entries it took out, so 0 means the column was not shown and is
    // added. From {name, phone}, toggling phone gives {name}; toggling it again gives {name,
    // phone}. A column that comes back goes to the end, not to its former place.
    const auto toggled = [&column](const QVariant& columns) {
        QVariantList list = columns.toList();
        if (!list.removeAll(column))
            list.append(column);
        return QVariant(list);
    };
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if (auto* calendar = qobject_cast<LWCalendarViewController*>(selected)) {
        // The layout stored for the old set of columns is dropped before the list view gets its
        // new set.
        defaults.removeObjectForKey(QStringLiteral("NSTableView Columns CalendarViewListTable"));
        calendar->setCalendarListViewColumnIdentifiers(
            toggled(calendar->calendarListViewColumnIdentifiers()));
    } else if (auto* contacts = qobject_cast<LWContactViewController*>(selected)) {
        defaults.removeObjectForKey(QStringLiteral("NSTableView Columns ContactViewListTable"));
        contacts->setListViewColumnIdentifiers(toggled(contacts->listViewColumnIdentifiers()));
    }
}

bool LWOrganizerWinController::makeRoomForSearchBox()
{
    // Needs the toolbar, so buildToolbar must have run.
    QToolBar* bar = _toolbar->qToolBar();
    // 1. Labels only: icons come back and the field takes the focus.
    if (bar->toolButtonStyle() == Qt::ToolButtonTextOnly) {
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (_searchField)
            _searchField->setFocus();
        return true;
    }
    // 2.-3. The items up to and including the search item, each at its
    //       smallest width plus 20.
    int width = 0;
    bool found = false;
    // The loop stops once the search item has been added, so items after it do not count. With
    // smallest widths 32, 32 and 100, the last being the search item, the width is 52 + 52 + 120 =
    // 224.
    for (qsizetype i = 0; i < qsizetype(_toolbar->items().size()) && !found; ++i) {
        const platform::ToolbarItem& item = *_toolbar->items()[size_t(i)];
        // An item without a valid minimum size counts as one icon wide; the height plays no part
        // in the sum.
        const QSize smallest = item.minSize().isValid() ? item.minSize() : QSize(bar->iconSize().width(), 0);
        width += smallest.width() + 20;
        found = item.itemIdentifier() == LWToolbarSearchIdentifier;
    }
    // Without a search item the sum covers the whole toolbar and means nothing here, so the window
    // keeps its size.
    if (!found) {
        qWarning("Didn't find search toolbar item");
        return false;
    }
    // 4.
    _window->resize(width, _window->height());
    return true;
}
