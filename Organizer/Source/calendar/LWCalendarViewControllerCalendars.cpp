// The calendar tab: calendar and group commands, drags in the sidebar and
// the sidebar's library state.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarImportWindowController.h"
#include "Organizer/Source/calendar-exchange/LWCalendarPublishSubscribeUpdater.h"
#include "Organizer/Source/calendar-exchange/LWCalendarPublishWindowController.h"
#include "Organizer/Source/calendar/LWCalendarComponentChoice.h"
#include "Organizer/Source/calendar/LWCalendarLibraryStatus.h"
#include "Organizer/Source/calendar/LWCalendarSidebarDrop.h"
#include "Organizer/Source/calendar/LWCalendarUnpublisher.h"
#include "frameworks/QKAppKit/QKGradientOutlineView.h"
#include "frameworks/QKAppKit/QKProgressIndicatorCellAnimation.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKDataModel/QKCalendarSearchSession.h"
#include "frameworks/QKDataModel/QKDAVLibrary.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarGroup.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "frameworks/QKDataModelGUI/LWCalendarGroupInspectorWindowController.h"
#include "frameworks/QKDataModelGUI/LWCalendarInspectorWindowController.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include <thread>

namespace {

// The English text itself serves as the lookup key, so a reworded message is also a new key for
// the string table.
QString calendarsText(const QString& key)
{
    return platform::localizedString(key, {});
}

// Looks the text up first and fills the %@ marks afterwards, so the key has to be the constant
// sentence with its marks still in it. Arguments are listed in the order in which the key uses
// them.
QString calendarsFormat(const QString& key, const QStringList& arguments)
{
    return platform::fillPlaceholders(calendarsText(key), arguments);
}

// Gives the library back only if it is a QKDAVLibrary. A null pointer passes through the cast as
// null, so callers can use this as their null test too.
QKLibrary* calendarsServerLibrary(QKLibrary* library)
{
    return qobject_cast<QKDAVLibrary*>(library);
}

// The library's path is parsed as a URL; a path without a host part gives an empty string.
QString calendarsHostOf(const QKLibrary& library)
{
    return QUrl(library.path()).host();
}

QString calendarsUserOf(const QKLibrary& library)
{
    return QUrl(library.path()).userName();
}

// Null for a missing item and also for calendar and group rows, so a null result does not by
// itself mean the top level of the sidebar. The drop methods test the item first for that reason.
QKLibrary* calendarsLibraryOfItem(const LWCalendarTableItem* item)
{
    return item && item->kind == LWCalendarTableItem::Library ? item->library : nullptr;
}

// The records a sidebar pasteboard names, as stored in their libraries;
// records whose original is not found come as the pasteboard's copies.
QKRecordList calendarsDraggedRecords(const QMimeData& data, const QString& type)
{
    const QByteArray bytes = data.data(platform::mimeTypeForPasteboardType(type));
    // Data of a type the drag does not carry comes back empty, which ends here as an empty list.
    if (bytes.isEmpty())
        return {};
    const QList<QKLibrary*> libraries = QKLibraryManager::sharedManager().libraries();
    // The copies are used for the whole list, and only when the lookup found no original at all.
    // If it found some, its result is returned as it is and nothing is added from the copies.
    QKRecordList originals = qkOriginalRecordsWithPasteboardData(bytes, libraries);
    if (!originals.isEmpty())
        return originals;
    return qkRecordsWithPasteboardData(bytes);
}

// The signal behind each observed key of a library.
using CalendarsLibrarySignal = void (QKLibrary::*)();

// Maps a key to the member signal that reports its change, or null for a key not in the table;
// observeLibrary skips those. A key added to observedKeyPaths therefore has no effect until it has
// an entry here.
CalendarsLibrarySignal calendarsSignalOfKeyPath(const QString& keyPath)
{
    // Built once, on first use. The keys double as property names: observeLibrary reads the new
    // value with the same string, so a key must match the library's property exactly.
    static const QHash<QString, CalendarsLibrarySignal> signalsByKeyPath {
        { QStringLiteral("isGoingOnline"), &QKLibrary::isGoingOnlineChanged },
        { QStringLiteral("isFetching"), &QKLibrary::isFetchingChanged },
        { QStringLiteral("isSaving"), &QKLibrary::isSavingChanged },
        { QStringLiteral("lastConnectError"), &QKLibrary::lastConnectErrorChanged },
        { QStringLiteral("lastFetchError"), &QKLibrary::lastFetchErrorChanged },
        { QStringLiteral("lastSaveError"), &QKLibrary::lastSaveErrorChanged },
        { QStringLiteral("lastOnlineError"), &QKLibrary::lastOnlineErrorChanged },
        { QStringLiteral("online"), &QKLibrary::onlineChanged },
        { QStringLiteral("name"), &QKLibrary::nameChanged },
    };
    return signalsByKeyPath.value(keyPath, nullptr);
}

} // namespace

// Publishing needs a calendar that is neither published nor subscribed, can be written, and lies
// in a library the user administers.
bool LWCalendarViewController::canPublishSelectedCalendar() const
{
    const auto calendar = selectedCalendar();
    return calendar && calendar->publishSubscribeStatus() == QKDMCalendar::None && !calendar->isReadOnly()
        && calendar->library() && calendar->library()->isAdmin();
}

// Unlike publishing, this does not ask whether the calendar is read-only; being published and
// having admin rights on its library are enough.
bool LWCalendarViewController::canUnpublishSelectedCalendar() const
{
    const auto calendar = selectedCalendar();
    return calendar && calendar->publishSubscribeStatus() == QKDMCalendar::Published && calendar->library()
        && calendar->library()->isAdmin();
}

void LWCalendarViewController::calendarSegmentClicked(int segment)
{
    // Segment 0 adds, 1 shows the info sheet and 2 toggles the mini calendar; other numbers are
    // ignored.
    switch (segment) {
    case 0: {
        QKLibrary* const library = selectedLibrary();
        // Without groups there is nothing to choose between, so the question is skipped. A missing
        // library goes the same way, and addNewCalendar makes its own check.
        if (!library || !library->modelSupportsCalendarGroups()) {
            addNewCalendar();
            return;
        }
        // The sheet is answered after this method has returned, so the alert is kept in a member
        // rather than on the stack. The other sheet questions of this controller reuse the same
        // member.
        _calendarCommandAlert = std::make_shared<platform::Alert>();
        _calendarCommandAlert->setMessageText(
            calendarsText(QStringLiteral("Do you want to create a new calendar or a new group?")));
        // The order of the buttons fixes the answers: newCalOrGroupSheetDidEnd reads the first as
        // 1 and the third as -1. Swapping two titles would swap the commands behind them.
        _calendarCommandAlert->addButtonWithTitle(calendarsText(QStringLiteral("New Calendar")));
        _calendarCommandAlert->addButtonWithTitle(calendarsText(QStringLiteral("Cancel")));
        _calendarCommandAlert->addButtonWithTitle(calendarsText(QStringLiteral("New Group")));
        _calendarCommandAlert->beginSheetModalForWindow(view()->window(), [this](qint64 code) {
            newCalOrGroupSheetDidEnd(LWCalendarComponentChoice::answerForAlertCode(code));
        });
        return;
    }
    case 1:
        getCalendarInfo();
        return;
    case 2:
        setMiniCalendarMatrixHidden(!isMiniCalendarMatrixHidden());
        return;
    default:
        return;
    }
}

// Takes the converted answer, not the raw alert code. Values other than 1 and -1, such as the one
// for Cancel, create nothing.
void LWCalendarViewController::newCalOrGroupSheetDidEnd(int returnCode)
{
    if (returnCode == 1)
        addNewCalendar();
    else if (returnCode == -1)
        addNewCalendarGroup();
}

// Creates a calendar in one or two steps. If the library leaves no doubt about which components it
// accepts, the inspector opens at once; otherwise a question comes first and
// newEventOrTaskCalendarSheetDidEnd opens the inspector with the mask chosen there.
void LWCalendarViewController::addNewCalendar()
{
    QKLibrary* const library = selectedAddressBook();
    if (!library || !canAddCalendar())
        return;
    const LWCalendarComponentChoice::Decision decision = LWCalendarComponentChoice::decide(*library);
    if (decision.question == LWCalendarComponentChoice::NoQuestion) {
        // Clears what an earlier question may have left behind, as no answer is awaited on this
        // path.
        _newCalendarComponentQuestion = 0;
        // No calendar is made for some masks; the command then ends without a sheet.
        const auto calendar = QKDMCalendar::withSupportedCalendarComponentsMask(decision.mask);
        if (!calendar)
            return;
        auto* sheet = new LWCalendarInspectorWindowController(view()->window());
        sheet->setLibrary(library);
        sheet->setCalendar(calendar);
        // The closure runs while the sheet is still finishing, so the controller is released with
        // deleteLater, once control is back in the event loop, and not deleted on the spot.
        platform::Sheet::beginSheet(sheet, view()->window(), [this, sheet](qint64 code) {
            calInspectorWindowSheetDidEnd(int(code));
            sheet->deleteLater();
        });
        return;
    }
    // Remembered until the sheet ends, because the same button position means different things in
    // the two questions: the third is Tasks in one and Both in the other.
    _newCalendarComponentQuestion = decision.question;
    _calendarCommandAlert = std::make_shared<platform::Alert>();
    _calendarCommandAlert->setMessageText(calendarsText(
        QStringLiteral("Would you like to create a new calendar for events, or a new calendar for tasks?")));
    if (decision.question == LWCalendarComponentChoice::EventsOrTasks) {
        _calendarCommandAlert->setInformativeText(calendarsFormat(
            QStringLiteral(
                "The server \u201C%@\u201D supports creating calendars that hold either events or tasks, "
                "but not both events and tasks. Please choose the kind of activity that you would like "
                "to store in this calendar. If you are not sure, then choose \u201CEvents.\u201D"),
            { library->name() }));
        // Cancel takes the second place here, so Tasks is the third button. maskForAnswer needs
        // the stored question to tell this layout from the one below.
        for (const QString& title :
            { QStringLiteral("Events"), QStringLiteral("Cancel"), QStringLiteral("Tasks") })
            _calendarCommandAlert->addButtonWithTitle(calendarsText(title));
    } else {
        _calendarCommandAlert->setInformativeText(calendarsFormat(
            QStringLiteral(
                "The server \u201C%@\u201D did not inform %@ whether it allows users to create calendars "
                "that support events or tasks. Please choose the kind of activity that you would like "
                "to store in this calendar. If you are not sure, then ask your system administrator what "
                "to do. If you are still not sure, then choose \u201CBoth\u201D first, and if the server "
                "returns an error, then try again by choosing a different option."),
            { library->name(), QCoreApplication::applicationName() }));
        // All three places are taken by real choices, so this question has no Cancel button; the
        // user can still back out in the inspector that follows.
        for (const QString& title :
            { QStringLiteral("Events"), QStringLiteral("Tasks"), QStringLiteral("Both") })
            _calendarCommandAlert->addButtonWithTitle(calendarsText(title));
    }
    _calendarCommandAlert->beginSheetModalForWindow(view()->window(), [this](qint64 code) {
        newEventOrTaskCalendarSheetDidEnd(LWCalendarComponentChoice::answerForAlertCode(code));
    });
}

// Second step of addNewCalendar: turns the answer into a component mask and opens the inspector
// for a calendar with that mask.
void LWCalendarViewController::newEventOrTaskCalendarSheetDidEnd(int returnCode)
{
    // The library is looked up again instead of being carried over from the question, so it is the
    // one selected when the answer arrives.
    QKLibrary* const library = selectedAddressBook();
    const auto question = LWCalendarComponentChoice::Question(_newCalendarComponentQuestion);
    // Reset before the first early return, so that no exit leaves an old question for the next
    // command.
    _newCalendarComponentQuestion = 0;
    if (!library)
        return;
    // The mask depends on the question as well as on the answer, which is why the local copy was
    // taken before the reset.
    const int mask = LWCalendarComponentChoice::maskForAnswer(*library, question, returnCode);
    const auto calendar = QKDMCalendar::withSupportedCalendarComponentsMask(mask);
    if (!calendar)
        return;
    auto* sheet = new LWCalendarInspectorWindowController(view()->window());
    sheet->setLibrary(library);
    sheet->setCalendar(calendar);
    platform::Sheet::beginSheet(sheet, view()->window(), [this, sheet](qint64 code) {
        calInspectorWindowSheetDidEnd(int(code));
        sheet->deleteLater();
    });
}

void LWCalendarViewController::addNewCalendarGroup()
{
    // Groups go into the library that is selected, and only with admin rights on it; otherwise the
    // command does nothing.
    QKLibrary* const library = selectedLibrary();
    if (!library || !library->isAdmin())
        return;
    auto* sheet = new LWCalendarGroupInspectorWindowController(view()->window());
    sheet->setLibrary(library);
    // The group starts out empty and outside the library, which the sheet is told of separately.
    sheet->setGroup(std::make_shared<QKDMCalendarGroup>());
    platform::Sheet::beginSheet(sheet, view()->window(), [this, sheet](qint64 code) {
        calInspectorWindowSheetDidEnd(int(code));
        sheet->deleteLater();
    });
}

void LWCalendarViewController::calInspectorWindowSheetDidEnd(int)
{
    // The sheet stored what was confirmed; the data model's change reloads the sidebar.
}

// Only opens the editor in the title cell of the selected row; storing the new title is not done
// here.
void LWCalendarViewController::renameCalendar()
{
    // The row is negative when nothing is selected, and editColumn must not be given such a row.
    if (!_calendarsTable || _calendarsTable->selectedRow() < 0 || !canRenameDeleteOrGetInfoOnCalendar())
        return;
    if (platform::TableColumn* title = _calendarsTable->tableColumnWithIdentifier(QStringLiteral("calendar")))
        _calendarsTable->editColumn(title, _calendarsTable->selectedRow());
}

// Asks before deleting and leaves the deletion to removeCalendarsSheetDidEnd. The calendar is
// tried first, then the group, and each gets its own warning because deleting a group takes its
// calendars along.
void LWCalendarViewController::deleteCalendar()
{
    if (!canRenameDeleteOrGetInfoOnCalendar())
        return;
    QString title;
    QString message;
    if (const auto calendar = selectedCalendar()) {
        // Stored now because the selection can change while the sheet is up; the record deleted
        // must be the one whose title the user read.
        _calendarOrGroupToRemove = calendar;
        title
            = calendarsFormat(QStringLiteral("Are you sure you want to delete the calendar \u201C%@\u201D?"),
                { calendar->title() });
        message = calendarsText(QStringLiteral("This action cannot be undone. All events and tasks belonging "
                                               "to this calendar will be deleted."));
    } else if (const auto group = selectedGroup()) {
        _calendarOrGroupToRemove = group;
        title = calendarsFormat(
            QStringLiteral("Are you sure you want to delete the calendar group \u201C%@\u201D?"),
            { group->title() });
        message
            = calendarsText(QStringLiteral("This action cannot be undone. All calendars, events, and tasks "
                                           "belonging to this group will be deleted."));
    } else {
        // Neither a calendar nor a group is selected, for instance a library row: no question is
        // asked and no record is stored.
        return;
    }
    _calendarCommandAlert = std::make_shared<platform::Alert>();
    _calendarCommandAlert->setMessageText(title);
    _calendarCommandAlert->setInformativeText(message);
    // Delete has to stay the first button, as removeCalendarsSheetDidEnd deletes on answer 1 and
    // on nothing else.
    _calendarCommandAlert->addButtonWithTitle(calendarsText(QStringLiteral("Delete")));
    _calendarCommandAlert->addButtonWithTitle(calendarsText(QStringLiteral("Cancel")));
    _calendarCommandAlert->beginSheetModalForWindow(view()->window(), [this](qint64 code) {
        removeCalendarsSheetDidEnd(LWCalendarComponentChoice::answerForAlertCode(code));
    });
}

void LWCalendarViewController::removeCalendarsSheetDidEnd(int returnCode)
{
    // The record the question named, whatever the selection is now.
    const QKRecordRef target = std::exchange(_calendarOrGroupToRemove, nullptr);
    // The stored record was already taken out above, so a cancelled question leaves none behind. A
    // record that no longer belongs to a library has nothing to be removed from.
    if (returnCode != 1 || !target || !target->library())
        return;
    QKLibrary* const library = target->library();
    const bool isCalendar = target->className() == QLatin1String("QKDMCalendar");
    // Read while the record is still in its library, before the removals below.
    const QString title = target->valueForProperty(QStringLiteral("title")).toString();
    QKProgressWindow progress;
    progress.setTitle(QString());
    progress.setMaxValue(1.0);
    progress.setMessage(calendarsFormat(isCalendar ? QStringLiteral("Deleting calendar \u201C%@\u201D")
                                                   : QStringLiteral("Deleting group \u201C%@\u201D"),
        { title }));
    // The removals and the save report no steps, so the bar shows activity and not a fraction.
    progress.setIndeterminate(true);
    progress.beginSheet(view()->window());
    // The group's calendars are removed one by one before the group itself, as the question
    // announced. For a single calendar the cast gives null and only the removal below runs.
    if (const auto group = qkRecordCast<QKDMCalendarGroup>(target)) {
        for (const QKRecordRef& calendar : group->calendars())
            library->removeRecord(calendar);
    }
    library->removeRecord(target);
    platform::Error error;
    // One save covers all the removals. A sync is requested only if it succeeded; otherwise the
    // error is shown.
    if (library->save(&error))
        QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
    else
        platform::Alert::presentError(error);
    // Done after a failed save as well, so the sidebar shows what the library holds in either
    // case.
    reloadCalendarsTable();
    progress.endSheet();
}

void LWCalendarViewController::getCalendarInfo()
{
    const LWCalendarTableItem* const item = selectedItem();
    if (!item || !canRenameDeleteOrGetInfoOnCalendar())
        return;
    // Held by the common base class, so that both kinds of inspector share one call and one
    // clean-up at the end.
    LWRecordInspectorWindowController* sheet = nullptr;
    if (item->kind == LWCalendarTableItem::Calendar) {
        auto* calendarSheet = new LWCalendarInspectorWindowController(view()->window());
        // The library comes from the row and not from the general selection, so record and library
        // belong together.
        calendarSheet->setLibrary(item->library);
        calendarSheet->setCalendar(qkRecordCast<QKDMCalendar>(item->record));
        sheet = calendarSheet;
    } else if (item->kind == LWCalendarTableItem::Group) {
        auto* groupSheet = new LWCalendarGroupInspectorWindowController(view()->window());
        groupSheet->setLibrary(item->library);
        groupSheet->setGroup(qkRecordCast<QKDMCalendarGroup>(item->record));
        sheet = groupSheet;
    } else {
        // Library rows have no inspector here.
        return;
    }
    platform::Sheet::beginSheet(sheet, view()->window(), [this, sheet](qint64 code) {
        calInspectorWindowSheetDidEnd(int(code));
        sheet->deleteLater();
    });
}

// The permission is checked again at the time of the command, so a caller that skipped
// canPublishSelectedCalendar cannot open the sheet.
void LWCalendarViewController::publishSelectedCalendar()
{
    if (const auto calendar = selectedCalendar(); calendar && canPublishSelectedCalendar())
        LWCalendarPublishWindowController::runSheetInWindow(view()->window(), calendar);
}

// Runs from start to end in one call: question, credential, then the removal under a progress
// sheet. Each of the first two can end the command before anything on the server is touched.
void LWCalendarViewController::unpublishSelectedCalendar()
{
    const auto calendar = selectedCalendar();
    if (!calendar || !canUnpublishSelectedCalendar())
        return;
    // The modal run returns with the answer, so unlike the sheet questions this alert can live on
    // the stack and the calendar needs no member to keep it.
    platform::Alert question;
    question.setMessageText(
        calendarsFormat(QStringLiteral("Are you sure you want to unpublish the calendar \u201C%@\u201D?"),
            { calendar->title() }));
    question.setInformativeText(calendarsText(QStringLiteral(
        "If the calendar is unpublished, then users on the Internet won\u2019t be able to download it.")));
    question.addButtonWithTitle(calendarsText(QStringLiteral("Unpublish")));
    question.addButtonWithTitle(calendarsText(QStringLiteral("Cancel")));
    if (question.runModal() != platform::AlertFirstButtonReturn)
        return;
    // Obtained before the progress sheet opens. No credential means the command ends quietly, with
    // the calendar still published.
    const auto credential
        = LWCalendarUnpublisher::credentialForAddress(QUrl(calendar->publishSubscribeURL()));
    if (!credential)
        return;
    QKProgressWindow progress;
    progress.setMaxValue(1.0);
    progress.setIndeterminate(true);
    progress.setMessage(calendarsText(QStringLiteral("Removing calendar from server\u2026")));
    progress.beginSheet(view()->window());
    platform::Error error;
    // Starts as false, so a failure before unpublish sets it is shown as a plain alert. Once it is
    // set, the error goes through presentError instead.
    bool deleted = false;
    if (!LWCalendarUnpublisher::unpublish(calendar, *credential, &error, &deleted)) {
        if (deleted)
            platform::Alert::presentError(error);
        else
            platform::Alert::alertWithError(error).runModal();
    }
    // Reached on success and on failure, after the error has been shown; the sheet would otherwise
    // stay on the window.
    progress.endSheet();
}

// A subscribed calendar is fetched by itself. With other selections the whole server account is
// refreshed, and only if it is online: an offline account is not connected, and a library that is
// not on a server does nothing.
void LWCalendarViewController::refreshSelectedItem()
{
    if (const auto calendar = selectedCalendar();
        calendar && calendar->publishSubscribeStatus() == QKDMCalendar::Subscribed) {
        LWCalendarPublishSubscribeUpdater::sharedUpdater().updateSubscribedCalendar(*calendar);
        return;
    }
    QKLibrary* const library = calendarsServerLibrary(selectedLibrary());
    if (library && library->isOnline())
        library->refreshRemote();
}

void LWCalendarViewController::importCalendars(const QList<std::shared_ptr<QKDMCalendar>>& calendars)
{
    // An empty list would open an import window with nothing to choose, so it is dropped.
    if (!calendars.isEmpty())
        LWCalendarImportWindowController::runWithImportedCalendars(calendars);
}

void LWCalendarViewController::offerToGoOnline(QKLibrary* library)
{
    if (!library)
        return;
    platform::Alert alert;
    alert.setMessageText(calendarsText(QStringLiteral("Online Status")));
    alert.setInformativeText(calendarsFormat(
        QStringLiteral("This account (%@) was manually taken offline. Would you like to take it online now?"),
        { library->name() }));
    alert.addButtonWithTitle(calendarsText(QStringLiteral("Go Online")));
    alert.addButtonWithTitle(calendarsText(QStringLiteral("Stay Offline")));
    // Going online is the first button here, while in the error alerts below it is the second. The
    // connection is made in the background, so this returns before its outcome is known.
    if (alert.runModal() == platform::AlertFirstButtonReturn)
        library->goOnlineInBackground();
}

void LWCalendarViewController::displayOnlineError(QKLibrary* library)
{
    // The cast also turns away a null library, which makes the read of lastOnlineError after it
    // valid. An empty text counts as no error, and the same guard opens the other three error
    // alerts.
    if (!calendarsServerLibrary(library) || library->lastOnlineError().isEmpty())
        return;
    platform::Alert alert;
    alert.setMessageText(
        calendarsFormat(QStringLiteral("Cannot connect to %@"), { calendarsHostOf(*library) }));
    alert.setInformativeText(calendarsFormat(
        QStringLiteral(
            "The attempt to connect to the remote host failed due to the following error: %@\n\nYou are "
            "currently working offline. Any changes you make while offline will be uploaded back to the "
            "server the next time you go online."),
        { library->lastOnlineError() }));
    // OK comes first and so is the default; connecting again takes the second button, which the
    // test below compares with.
    alert.addButtonWithTitle(calendarsText(QStringLiteral("OK")));
    alert.addButtonWithTitle(calendarsText(QStringLiteral("Go Online")));
    if (alert.runModal() == platform::AlertSecondButtonReturn)
        library->goOnlineInBackground();
}

// Informs only: it offers no retry, and the answer of the alert is not used.
void LWCalendarViewController::displaySaveError(QKLibrary* library)
{
    if (!calendarsServerLibrary(library) || library->lastSaveError().isEmpty())
        return;
    platform::Alert alert;
    alert.setMessageText(
        calendarsFormat(QStringLiteral("Cannot upload changes to %@"), { calendarsHostOf(*library) }));
    alert.setInformativeText(library->lastSaveError());
    alert.runModal();
}

void LWCalendarViewController::displayFetchError(QKLibrary* library)
{
    if (!calendarsServerLibrary(library) || library->lastFetchError().isEmpty())
        return;
    platform::Alert alert;
    alert.setMessageText(calendarsFormat(
        QStringLiteral(
            "Cannot download activities from the account \u201C%@\u201D with user name \u201C%@\u201D. "
            "Try refreshing the connection later."),
        { library->name(), calendarsUserOf(*library) }));
    alert.setInformativeText(library->lastFetchError());
    alert.addButtonWithTitle(calendarsText(QStringLiteral("OK")));
    alert.addButtonWithTitle(calendarsText(QStringLiteral("Refresh Now")));
    // Reads from the server again without touching the online state, whereas the connect error's
    // second button goes online.
    if (alert.runModal() == platform::AlertSecondButtonReturn)
        library->refreshRemote();
}

void LWCalendarViewController::displayConnectError(QKLibrary* library)
{
    if (!calendarsServerLibrary(library) || library->lastConnectError().isEmpty())
        return;
    platform::Alert alert;
    alert.setMessageText(calendarsFormat(
        QStringLiteral("Cannot connect to account \u201C%@\u201D with user name \u201C%@\u201D"),
        { library->name(), calendarsUserOf(*library) }));
    alert.setInformativeText(library->lastConnectError());
    alert.addButtonWithTitle(calendarsText(QStringLiteral("OK")));
    alert.addButtonWithTitle(calendarsText(QStringLiteral("Reconnect")));
    if (alert.runModal() == platform::AlertSecondButtonReturn)
        library->goOnlineInBackground();
}

// Starts a drag of one calendar or group. Only the first item is written, even if more are passed,
// and library rows cannot be dragged.
bool LWCalendarViewController::outlineViewWriteItemsToPasteboard(platform::OutlineView* outlineView,
    const QList<platform::OutlineItem>& items, platform::Pasteboard& pasteboard)
{
    if (outlineView != _calendarsTable || items.isEmpty())
        return false;
    // The outline hands its items around as untyped pointers. The cast holds because the check
    // above admits only the sidebar table, whose items are of this type.
    const auto* item = static_cast<const LWCalendarTableItem*>(items.first());
    if (!item || item->kind == LWCalendarTableItem::Library)
        return false;
    // Groups travel under the calendar type too, so the drop methods must look at the records to
    // tell the two apart. The type is declared before its data is set.
    pasteboard.declareTypes({ QKDMCalendarPboardType });
    pasteboard.setData(qkPasteboardDataWithRecords({ item->record }), QKDMCalendarPboardType);
    return true;
}

// Decides by the first kind of content found: sidebar records, then activities, then files. A
// recognised kind that does not fit the place is refused outright and not tried as the next kind.
int LWCalendarViewController::outlineViewValidateDrop(platform::OutlineView* outlineView,
    const QMimeData& data, platform::OutlineItem proposedItem, int proposedChildIndex)
{
    if (outlineView != _calendarsTable)
        return platform::DragOperationNone;
    const auto* item = static_cast<const LWCalendarTableItem*>(proposedItem);
    const auto has
        = [&data](const QString& type) { return data.hasFormat(platform::mimeTypeForPasteboardType(type)); };
    if (has(QKDMCalendarPboardType)) {
        // An index of -1 means on the row itself. Reordering needs a gap between rows.
        if (proposedChildIndex == -1)
            return platform::DragOperationNone;
        const QKRecordList dragged = calendarsDraggedRecords(data, QKDMCalendarPboardType);
        // No item means the top level, where the local library's calendars are listed. For a group
        // or a calendar row this is null.
        QKLibrary* const library = item ? calendarsLibraryOfItem(item) : localLibrary();
        const auto group = item && item->kind == LWCalendarTableItem::Group
            ? qkRecordCast<QKDMCalendarGroup>(item->record)
            : nullptr;
        // Hands over either a group or a library, so the check knows a single destination. With a
        // calendar row as the parent both are null.
        return int(LWCalendarSidebarDrop::validateCalendarReorder(dragged, group ? nullptr : library, group));
    }
    for (const QString& type :
        { QKDMCalendarEventPboardType, QKDMCalendarTaskPboardType, QKDMCalendarEventAndTaskPboardType }) {
        if (!has(type))
            continue;
        // The opposite of the rule for reordering: activities must land on a calendar row, not
        // between rows, so the index has to be -1.
        if (proposedChildIndex != -1 || !item || item->kind != LWCalendarTableItem::Calendar)
            return platform::DragOperationNone;
        return int(LWCalendarSidebarDrop::validateActivityDrop(
            calendarsDraggedRecords(data, type), qkRecordCast<QKDMCalendar>(item->record)));
    }
    if (data.hasUrls()) {
        QStringList paths;
        // A URL that is not a local file adds an empty path, which then counts when the list is
        // tested.
        for (const QUrl& url : data.urls())
            paths.append(url.toLocalFile());
        return LWCalendarSidebarDrop::pathsAreCalendarFiles(paths) ? int(platform::DragOperationCopy)
                                                                   : int(platform::DragOperationNone);
    }
    return platform::DragOperationNone;
}

// Repeats the validation with the same arguments and then stores the drop. What follows relies on
// that: an activity drop, for example, uses its target without a null check because validation
// admits only calendar rows.
bool LWCalendarViewController::outlineViewAcceptDrop(
    platform::OutlineView* outlineView, const QMimeData& data, platform::OutlineItem item, int childIndex)
{
    if (outlineView != _calendarsTable
        || outlineViewValidateDrop(outlineView, data, item, childIndex) == platform::DragOperationNone)
        return false;
    const auto* target = static_cast<const LWCalendarTableItem*>(item);
    const auto has
        = [&data](const QString& type) { return data.hasFormat(platform::mimeTypeForPasteboardType(type)); };
    platform::Error error;
    if (has(QKDMCalendarPboardType)) {
        QKLibrary* library = target ? calendarsLibraryOfItem(target) : localLibrary();
        int index = childIndex;
        // At the top level the other libraries' rows come before the local calendars, so their
        // number is taken off. With 2 other libraries, a drop at index 3 becomes position 1 among
        // the local calendars. Inside a group or library the index is used as it is.
        if (!target)
            index -= int(QKLibraryManager::sharedManager().librariesOtherThanLocalLibrary().size());
        const auto group = target && target->kind == LWCalendarTableItem::Group
            ? qkRecordCast<QKDMCalendarGroup>(target->record)
            : nullptr;
        if (!LWCalendarSidebarDrop::acceptCalendarReorder(
                calendarsDraggedRecords(data, QKDMCalendarPboardType), group ? nullptr : library, group,
                index, &error))
            platform::Alert::presentError(error);
        // Runs after a refused move as well, so the rows go back to the stored order. The result
        // is still true, since the user has already seen the error.
        reloadCalendarsTable();
        return true;
    }
    for (const QString& type :
        { QKDMCalendarEventPboardType, QKDMCalendarTaskPboardType, QKDMCalendarEventAndTaskPboardType }) {
        if (!has(type))
            continue;
        const auto calendar = qkRecordCast<QKDMCalendar>(target->record);
        if (!LWCalendarSidebarDrop::acceptActivityDrop(calendarsDraggedRecords(data, type), calendar, &error))
            platform::Alert::presentError(error);
        // Shows where the activities went. The selection handler is then called by hand so that
        // the rest of the view follows the new selection.
        selectCalendar(calendar);
        outlineViewSelectionIsChanging(_calendarsTable);
        return true;
    }
    // Dropped calendar files are read by the application's file opening.
    QStringList paths;
    for (const QUrl& url : data.urls())
        paths.append(url.toLocalFile());
    const QStringList calendarFiles = LWCalendarSidebarDrop::calendarFilePaths(paths);
    if (calendarFiles.isEmpty())
        return false;
    platform::Application::sharedApplication().openFiles(calendarFiles);
    return true;
}

// Shows the status column only while a library, the subscription updater or a running search needs
// it. It may be called from any thread: elsewhere than on the controller's own thread it queues
// itself there and returns at once.
void LWCalendarViewController::showOrHideStatusTableColumn()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { showOrHideStatusTableColumn(); }, Qt::QueuedConnection);
        return;
    }
    if (!_calendarsTable)
        return;
    platform::TableColumn* const column
        = _calendarsTable->tableColumnWithIdentifier(QStringLiteral("status"));
    if (!column)
        return;
    QList<QKLibrary*> libraries
        = QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask);
    // While a library is being removed, its state must not keep the column open. Outside
    // addressBookWasAddedOrRemoved the member is null and this removes nothing.
    libraries.removeAll(_libraryBeingRemoved);
    const bool needed = LWCalendarLibraryStatus::isColumnNeeded(libraries,
        LWCalendarPublishSubscribeUpdater::sharedUpdater().isUpdating(),
        _searchSession && _searchSession->isQuerying());
    // Read before the column is changed, as the test below needs the earlier state.
    const bool wasVisible = !_calendarsTable->isTableColumnHidden(column);
    _calendarsTable->setTableColumnHidden(column, !needed);
    _statusColumnVisible = needed;
    // Only a column that has just appeared needs its cells filled; reloading each time would
    // redraw the table on every state change.
    if (needed && !wasVisible)
        _calendarsTable->reloadData();
}

// Runs on the thread that changed the library, since observeLibrary connects directly. A new name
// reloads the table; keys that affect the status column recompute it. The value itself is not
// used.
void LWCalendarViewController::observeValueForKeyPath(
    const QString& keyPath, QKLibrary* library, const QVariant&)
{
    if (keyPath == QLatin1String("name")) {
        // From another thread the caller waits until the table is reloaded, so it must not hold
        // anything the main thread needs meanwhile. On the controller's own thread a blocking call
        // would wait for itself forever, hence the direct one.
        QMetaObject::invokeMethod(
            this, [this] { reloadCalendarsTable(); },
            QThread::currentThread() == thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
        return;
    }
    if (library && LWCalendarLibraryStatus::keyPathAffectsColumn(keyPath))
        showOrHideStatusTableColumn();
}

void LWCalendarViewController::observeLibrary(QKLibrary* library)
{
    // Libraries without calendars do not appear in this sidebar, so their changes are not
    // followed.
    if (!library || !(library->modelSupportMask() & QKCalendarsModelMask))
        return;
    // Makes repeated calls harmless: without it a second call would connect each signal twice and
    // every change would be handled twice.
    stopObservingLibrary(library);
    // State changes may come from any thread; the reactions move to the main thread themselves.
    for (const QString& keyPath : LWCalendarLibraryStatus::observedKeyPaths()) {
        const CalendarsLibrarySignal signal = calendarsSignalOfKeyPath(keyPath);
        if (!signal)
            continue;
        // Converted outside the closure and captured by value, because the property lookup takes a
        // plain C string that has to stay alive as long as the connection.
        const QByteArray property = keyPath.toLatin1();
        connect(
            library, signal, this,
            [this, library, keyPath, property] {
                observeValueForKeyPath(keyPath, library, library->property(property.constData()));
            },
            Qt::DirectConnection);
    }
}

// Cuts every connection from the library to this controller, not just those made by
// observeLibrary. A connection made elsewhere between the two would have to be made again.
void LWCalendarViewController::stopObservingLibrary(QKLibrary* library)
{
    if (library)
        QObject::disconnect(library, nullptr, this, nullptr);
}

// Brings the view in line with the list of libraries. The order matters on removal: stop
// listening, refresh everything that shows the library, and only then drop its row items.
void LWCalendarViewController::addressBookWasAddedOrRemoved(
    const QString& notificationName, QKLibrary* library)
{
    if (!library || !(library->modelSupportMask() & QKCalendarsModelMask))
        return;
    const bool removed = notificationName == QKLibraryManagerDidRemoveLibraryNotification;
    if (notificationName == QKLibraryManagerDidAddLibraryNotification) {
        observeLibrary(library);
    } else if (removed) {
        stopObservingLibrary(library);
        // Status cells are kept by the library's persistent ID, so the entry has to go while the
        // library can still be asked for it.
        _statusButtonCells.remove(library->persistentLibraryID());
        // Set for the refreshes below and cleared right after them, so the status column is
        // computed without this library even if the manager still lists it.
        _libraryBeingRemoved = library;
    }
    showOrHideStatusTableColumn();
    loadUIForCurrentDay();
    reloadCalendarsTable();
    _libraryBeingRemoved = nullptr;
    if (removed) {
        // The outline no longer shows the library's rows: its items can go.
        for (auto it = _calendarTableItemsById.begin(); it != _calendarTableItemsById.end();) {
            // Matches the library's own row and those of its calendars and groups, since each item
            // carries its library.
            if (it.value()->library == library) {
                // The animation knows the item by its address, so it has to forget it before the
                // entry is erased. Erasing returns the next position, which is why the loop has no
                // step of its own.
                _spinnerAnimation->removeCellForItem(it.value().get());
                it = _calendarTableItemsById.erase(it);
            } else {
                ++it;
            }
        }
    }
    // A new library is opened so its calendars are visible. Its item is looked up after the reload
    // above, and the second test makes sure the entry found under that ID belongs to this very
    // library.
    if (!removed && _calendarsTable)
        if (const auto item = _calendarTableItemsById.value(library->persistentLibraryID());
            item && item->library == library)
            _calendarsTable->expandItem(item.get());
    reloadGrids();
    // The selected row may have gone or moved with the reload, so the selection is worked through
    // again at the end.
    if (_calendarsTable)
        outlineViewSelectionIsChanging(_calendarsTable);
}

// Which calendar is updated makes no difference: the column depends on whether the shared updater
// is busy at all, and that is asked afresh.
void LWCalendarViewController::publishSubscribeCalendarWillUpdate(const QKRecordRef&)
{
    showOrHideStatusTableColumn();
}

// The same check again at the end of an update; the column stays if another library, a search or a
// further update still needs it.
void LWCalendarViewController::publishSubscribeCalendarDidUpdate(const QKRecordRef&)
{
    showOrHideStatusTableColumn();
}
