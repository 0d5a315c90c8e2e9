/*
 * Walks a list of imported calendars and gets each one into a library, either by moving its events
 * and tasks into an existing calendar or by adding it whole. runWithImportedCalendars drives the
 * work: it makes a controller per calendar, lets setImportedCalendar fill the texts and the
 * pop-up, and runs the window modally. The handlers answer through the code that ends the modal
 * session: stop means import into the selected calendar, abort ends the run, continue means a new
 * calendar was made. _calendarItems ties the menu items to the calendars behind them, and
 * selectedCalendar reads it.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarImportWindowController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarNetworkAlert.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModelGUI/LWCalendarInspectorWindowController.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/PopUpButton.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds the one library source of the process, an empty function until setLibrarySourceForTesting
// assigns one; importLibraries tests for that empty state.
LWCalendarImportWindowController::LibrarySource& importLibrarySource()
{
    static LWCalendarImportWindowController::LibrarySource source;
    return source;
}

QList<QKLibrary*> importLibraries()
{
    if (importLibrarySource())
        return importLibrarySource()();
    return QKLibraryManager::sharedManager().librariesSupportingModelMask(2);
}

QString importText(const QString& key, const QStringList& arguments = {})
{
    return LWCalendarNetworkAlert::text(key, arguments);
}

bool saveImport(QKLibrary& library)
{
    platform::Error error;
    if (library.save(&error)) {
        QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
        return true;
    }
    // The unsaved records are dropped before the error is shown, so a failed import does not stay
    // pending in the library and go out with a later save.
    library.discardChanges();
    platform::Alert::presentError(error);
    return false;
}

} // namespace

void LWCalendarImportWindowController::setLibrarySourceForTesting(LibrarySource source)
{
    importLibrarySource() = std::move(source);
}

// The labels, buttons and pop-up are children of _window, so the raw pointers to them hold as long
// as the window does. The click connections use the window as their context and end with it too.
LWCalendarImportWindowController::LWCalendarImportWindowController()
    : _window(std::make_unique<QDialog>())
{
    _window->setObjectName(QStringLiteral("CalendarImportWindow"));
    _window->setWindowTitle(importText(QStringLiteral("Import Calendar")));
    _titleTxt = new QLabel(_window.get());
    _bodyTxt = new QLabel(_window.get());
    for (QLabel* label : { _titleTxt, _bodyTxt }) {
        // Titles come from imported data; as plain text, any markup in them appears as typed.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    QFont heading = _titleTxt->font();
    heading.setBold(true);
    _titleTxt->setFont(heading);
    _calendarsButton = new platform::PopUpButton(false, _window.get());
    _calendarsButton->setObjectName(QStringLiteral("_calendarsButton"));
    _okButton = new QPushButton(importText(QStringLiteral("OK")), _window.get());
    _okButton->setObjectName(QStringLiteral("_okButton"));
    _okButton->setDefault(true);
    _cancelButton = new QPushButton(importText(QStringLiteral("Cancel")), _window.get());
    _cancelButton->setObjectName(QStringLiteral("_cancelButton"));
    QObject::connect(_okButton, &QPushButton::clicked, _window.get(), [this] { okClicked(); });
    QObject::connect(_cancelButton, &QPushButton::clicked, _window.get(), [this] { cancelClicked(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_okButton);
    auto* layout = new QVBoxLayout(_window.get());
    layout->addWidget(_titleTxt);
    layout->addWidget(_bodyTxt);
    layout->addWidget(_calendarsButton);
    layout->addLayout(buttons);
    _window->setMinimumWidth(420);
}

// Defined here because the header only forward-declares QDialog, and the unique_ptr needs the
// complete type to delete it.
LWCalendarImportWindowController::~LWCalendarImportWindowController() = default;

// Builds one section per library that has calendars, then the item for a new calendar, and selects
// the first item that can be chosen. Calendars that cannot take the import are listed but
// disabled.
void LWCalendarImportWindowController::fillCalendarsButton()
{
    _calendarsButton->removeAllItems();
    // The map is keyed by item pointers, so it is emptied along with the items.
    _calendarItems.clear();
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    for (QKLibrary* library : importLibraries()) {
        const QKRecordList calendars = library->calendars();
        if (calendars.isEmpty())
            continue;
        QAction* header = _calendarsButton->addItemWithTitle(
            library == local ? importText(QStringLiteral("Personal")) : library->name());
        header->setEnabled(false);
        for (const QKRecordRef& record : calendars) {
            const auto calendar = std::dynamic_pointer_cast<QKDMCalendar>(record);
            if (!calendar)
                continue;
            QAction* item = _calendarsButton->addItemWithTitle(calendar->title(), 0);
            // A destination must be writable in itself, writable for this user, and able to hold
            // at least one of the two kinds. If it lacks the other kind, okClicked warns.
            item->setEnabled(!calendar->isReadOnly()
                && (library->userAccessLevelForCalendar(calendar) & QKAccessMayWrite)
                && (calendar->supportsEvents() || calendar->supportsTasks()));
            _calendarItems.insert(item, calendar);
        }
        auto* separator = new QAction(_calendarsButton->itemMenu());
        separator->setSeparator(true);
        _calendarsButton->addItem(separator);
    }
    // Not entered in _calendarItems, so selectedCalendar gives null while this item is selected.
    QAction* newCalendar = _calendarsButton->addItemWithTitle(
        importText(QStringLiteral("New Calendar\u2026")), newCalendarTag);
    // Library headers are disabled and therefore skipped. With one library of two read-only
    // calendars, the header and both calendars are passed over and the new-calendar item is
    // selected, which runWithImportedCalendars recognises by its tag.
    for (QAction* item : _calendarsButton->items()) {
        if (item->isEnabled() && !item->isSeparator()) {
            _calendarsButton->selectItem(item);
            break;
        }
    }
    // The handler captures an item of this filling, so it is set anew each time the menu is
    // rebuilt.
    _calendarsButton->setAction([this, newCalendar](QAction* item) {
        if (item == newCalendar)
            createNewCalendar();
    });
}

void LWCalendarImportWindowController::setImportedCalendar(const QKDMCalendarRef& calendar)
{
    _importedCal = calendar;
    fillCalendarsButton();
    const QString title = calendar ? calendar->title() : QString();
    _titleTxt->setText(title.isEmpty()
            ? importText(QStringLiteral("Importing new calendar"))
            : importText(QStringLiteral("Importing calendar \u201C%@\u201D"), { title }));
    // A calendar with neither kind falls through to the wording for tasks;
    // runWithImportedCalendars skips such calendars beforehand.
    const bool events = calendar && !calendar->events().isEmpty();
    const bool tasks = calendar && !calendar->tasks().isEmpty();
    _bodyTxt->setText(importText(events && tasks
            ? QStringLiteral(
                "This calendar contains new events and tasks. Please choose a destination calendar for "
                "these events and tasks:")
            : events ? QStringLiteral(
                  "This calendar contains new events. Please choose a destination calendar for these "
                  "events:")
                     : QStringLiteral(
                         "This calendar contains new tasks. Please choose a destination calendar for these "
                         "tasks:")));
}

// Null when the selected item is a header or the new-calendar item, or when nothing is selected,
// since QHash::value returns a default value for an unknown key.
QKDMCalendarRef LWCalendarImportWindowController::selectedCalendar() const
{
    return _calendarItems.value(_calendarsButton->selectedItem());
}

// Ends the import window's modal session only on Continue, the second button. Any other answer
// leaves the window open for another choice.
void LWCalendarImportWindowController::warnAboutLoss(const QString& message)
{
    platform::Alert alert;
    alert.setAlertStyle(platform::AlertStyle::Critical);
    alert.setMessageText(importText(QStringLiteral("Data loss warning!")));
    alert.setInformativeText(message);
    alert.addButtonWithTitle(importText(QStringLiteral("Cancel")));
    alert.addButtonWithTitle(importText(QStringLiteral("Continue")));
    if (alert.runModal() == platform::AlertSecondButtonReturn)
        platform::ModalWindow::stopModal();
}

// With events and tasks to import and a calendar for tasks only, the first branch warns about the
// events; Continue then imports just the tasks. The branches exclude each other, so one click
// gives at most one warning.
void LWCalendarImportWindowController::okClicked()
{
    const QKDMCalendarRef selected = selectedCalendar();
    if (!selected || !_importedCal)
        return;
    if (!selected->supportsEvents() && !_importedCal->events().isEmpty())
        warnAboutLoss(
            importText(QStringLiteral("The calendar to import contains events, but the selected calendar "
                                      "\u201C%@\u201D does not support events. If you continue, then the "
                                      "events in the calendar to import will not be imported. Are you sure "
                                      "you want to continue?"),
                { selected->title() }));
    else if (!selected->supportsTasks() && !_importedCal->tasks().isEmpty())
        warnAboutLoss(
            importText(QStringLiteral("The calendar to import contains tasks, but the selected calendar "
                                      "\u201C%@\u201D does not support tasks. If you continue, then the "
                                      "tasks in the calendar to import will not be imported. Are you sure "
                                      "you want to continue?"),
                { selected->title() }));
    else
        platform::ModalWindow::stopModal();
}

void LWCalendarImportWindowController::cancelClicked()
{
    platform::ModalWindow::abortModal();
}

// Runs in two situations: from the pop-up while the import window is modal, and straight from
// runWithImportedCalendars before the window is shown. If the settings window is not confirmed,
// nothing is added to a library and the user can still pick a destination.
void LWCalendarImportWindowController::createNewCalendar()
{
    LWCalendarInspectorWindowController inspector;
    inspector.setAddsAndSaves(false);
    inspector.setLibraryChoices(QKLibraryManager::sharedManager().librariesSupportingModelMask(2));
    inspector.setLibrary(QKLibraryManager::sharedManager().localLibrary());
    inspector.setCalendar(_importedCal);
    if (inspector.runModal() != platform::ModalResponseStop)
        return;
    QKLibrary* library = inspector.library();
    if (!library || !_importedCal)
        return;
    QKProgressWindow progress;
    progress.setMessage(importText(
        QStringLiteral("Saving new calendar \u201C%@\u201D with the imported events and tasks\u2026"),
        { _importedCal->title() }));
    progress.setIndeterminate(true);
    // In the direct call the window is not visible yet, so the sheet gets no parent.
    progress.beginSheet(_window->isVisible() ? _window.get() : nullptr);
    if (_importedCal->color().isEmpty())
        _importedCal->setColor(library->nextAvailableCalendarColorString());
    library->addRecordAndChildren(_importedCal);
    saveImport(*library);
    progress.endSheet();
    // Read by runWithImportedCalendars after the direct call, when there is no modal session whose
    // code could report it.
    _madeNewCalendar = true;
    // The calendar is imported as a whole; the run goes on with the next one.
    if (platform::ModalWindow::modalWindow() == _window.get())
        platform::ModalWindow::stopModalWithCode(platform::ModalResponseContinue);
}

// Runs after okClicked has stopped the session, so _importedCal is set. Each record leaves the
// imported calendar before it joins the destination, and one save at the end covers them all.
void LWCalendarImportWindowController::importIntoSelectedCalendar()
{
    const QKDMCalendarRef destination = selectedCalendar();
    QKLibrary* library = destination ? destination->library() : nullptr;
    if (!library)
        return;
    QKProgressWindow progress;
    progress.setMessage(importText(QStringLiteral("Saving events and tasks to calendar \u201C%@\u201D\u2026"),
        { destination->title() }));
    progress.setIndeterminate(true);
    progress.beginSheet(_window.get());
    // Events stay behind in the imported calendar if the destination cannot hold them, as
    // warnAboutLoss announced.
    if (destination->supportsEvents()) {
        for (const QKRecordRef& event : _importedCal->events()) {
            _importedCal->removeEvent(event);
            destination->addEvent(event);
            library->addRecordAndChildren(event);
        }
    }
    if (destination->supportsTasks()) {
        for (const QKRecordRef& task : _importedCal->tasks()) {
            _importedCal->removeTask(task);
            destination->addTask(task);
            library->addRecordAndChildren(task);
        }
    }
    saveImport(*library);
    progress.endSheet();
}

void LWCalendarImportWindowController::runWithImportedCalendars(const QList<QKDMCalendarRef>& calendars)
{
    for (const QKDMCalendarRef& calendar : calendars) {
        if (calendar->events().isEmpty() && calendar->tasks().isEmpty()) {
            platform::Alert alert;
            alert.setMessageText(importText(QStringLiteral(
                "This calendar does not contain any events or tasks, so it will not be imported.")));
            alert.addButtonWithTitle(importText(QStringLiteral("OK")));
            alert.runModal();
            continue;
        }
        // A new controller for every calendar, so no selection or _madeNewCalendar flag carries
        // over.
        LWCalendarImportWindowController controller;
        controller.setImportedCalendar(calendar);
        // No calendar can take the events and tasks: straight to a new calendar.
        if (platform::menuItemTag(controller._calendarsButton->selectedItem()) == newCalendarTag) {
            controller.createNewCalendar();
            if (controller._madeNewCalendar)
                continue;
        }
        const qint64 response = platform::ModalWindow::runModalForWindow(controller.window());
        controller.window()->close();
        // Calendars handled earlier in the list keep their result; the remaining ones are not
        // offered.
        if (response == platform::ModalResponseAbort)
            return;
        if (response == platform::ModalResponseStop)
            controller.importIntoSelectedCalendar();
    }
}
