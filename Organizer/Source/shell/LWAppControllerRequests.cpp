// The application controller's answers to the outside world: "daymora" and
// "webcal" addresses, metadata files, opened vCard, iCalendar and backup
// files, and cards other programs put into the address book.
#include "Organizer/Source/calendar-exchange/LWCalendarSubscribeWindowController.h"
#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/LWOpenedFileReader.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "frameworks/QKDataModelGUI/QKSyncPreferencePane.h"
#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/sync/SyncManager.h"

#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

// Turns requests from outside into windows, selections and imports. Addresses go to
// handleGURLPart2, and openMetadataAtPath rewrites a metadata file as a daymora address so that
// both take the same lookup path. Opened files are sorted by LWOpenedFileReader: backups and
// metadata wait for the event loop, while contacts and calendars are imported at once through one
// window. Address book changes made by other programs lead to an idle sync, and that observer is
// installed even when sync is off or the client could not be registered.
void LWAppController::keepAddressBookInStep()
{
    if (platform::SyncManager* manager = platform::SyncManager::sharedManager();
        manager && manager->isEnabled()) {
        platform::Error error;
        if (!QKSyncPreferencePane::registerOrganizerClient(
                *manager, QKSyncPreferencePane::stagedTandrelResources(), &error))
            platform::logWarning(QStringLiteral("Warning: The sync client could not be registered: ")
                + error.localizedDescription());
    }
    platform::ABAddressBook& addressBook = platform::ABAddressBook::sharedAddressBook();
    _addressBookObserver.observe(platform::kABDatabaseChangedExternallyNotification, &addressBook,
        [](const platform::Notification&) { QKSyncLauncher::sharedLauncher().doSyncWhenIdle(); });
}

// A new window may come without tabs, so a caller that needs one has to check tabCount(), as
// openFiles does.
LWOrganizerWinController* LWAppController::frontmostOrNewWindow()
{
    if (LWOrganizerWinController* front = _frontmostOWC.data())
        return front;
    // At launch no window has been key yet: the one opened last is in front.
    if (!_winControllerArray.isEmpty())
        return _winControllerArray.last();
    return newOrganizerWindow();
}

// Adds a tab to the front window when the tab bar is always shown, and otherwise opens a window. A
// null person returns before either is made.
void LWAppController::openPersonInOwnContactView(const std::shared_ptr<QKPerson>& person)
{
    if (!person)
        return;
    LWOrganizerWinController* window = nullptr;
    if (LWPreferences::sharedPreferences().alwaysShowTabBar() && _frontmostOWC) {
        window = _frontmostOWC.data();
        const LWTabDictionary tab = window->createContactTabViewItem();
        window->selectTabViewItem(tab.tabViewItem);
    } else {
        window = newOrganizerWindow();
        if (window->tabCount() == 0)
            window->createContactTabViewItem();
        window->activateContactViewType();
    }
    // The cast gives null when the selected view is no contact view; the window then stays open
    // with nothing selected.
    auto* contacts = qobject_cast<LWContactViewController*>(window->selectedViewController());
    if (!contacts)
        return;
    if (QKLibrary* library = person->library())
        contacts->selectLibraryWithID(library->persistentLibraryID());
    contacts->selectPersonWithUniqueID(person->uniqueId());
}

void LWAppController::handleGURLPart2(const QString& address)
{
    // The host holds an escaped record identifier, which a strict address
    // parser refuses as a host name; the parts are taken apart by hand.
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    // An address without a colon, or with one in first place, gets an empty scheme, which matches
    // neither branch below, so nothing happens.
    const QString scheme = colon > 0 ? address.left(colon) : QString();
    if (scheme == QLatin1String("daymora")) {
        QString rest = address.mid(colon + 1);
        if (rest.startsWith(QLatin1String("//")))
            rest = rest.mid(2);
        // Without a query this is -1, and left(-1) returns the whole string, so the identifier
        // needs no case of its own.
        const qsizetype question = rest.indexOf(QLatin1Char('?'));
        const QString query = question >= 0 ? rest.mid(question + 1) : QString();
        // An identifier from outside is only ever looked up.
        const QString uniqueID = QUrl::fromPercentEncoding(rest.left(question).toUtf8());
        if (uniqueID.endsWith(QLatin1String("QKPerson"))) {
            // The loop does not stop at a hit: each connected contacts library that holds the
            // record opens its own view.
            for (QKLibrary* library : QKLibraryManager::sharedManager().libraries()) {
                if (!library->isConnected() || !(library->modelSupportMask() & QKContactsModelMask))
                    continue;
                if (auto person = std::dynamic_pointer_cast<QKPerson>(library->recordWithUniqueId(uniqueID)))
                    openPersonInOwnContactView(person);
            }
            return;
        }
        // Text that is no number also reads as 0, so such an event opens the day of the reference
        // date.
        const QString dateValue = QUrlQuery(query).queryItemValue(QStringLiteral("date"));
        const double seconds = dateValue.toDouble(); // a missing date reads as 0
        const bool isEvent = uniqueID.endsWith(QLatin1String("QKDMCalendarEvent"));
        // The kind is checked before a window is made, so an unknown identifier opens none.
        if (!isEvent && !uniqueID.endsWith(QLatin1String("QKDMCalendarTask")))
            return;
        LWOrganizerWinController* window = newOrganizerWindow();
        if (window->tabCount() == 0)
            window->createCalendarTabViewItem();
        window->activateCalendarDayViewType();
        auto* calendar = qobject_cast<LWCalendarViewController*>(window->selectedViewController());
        if (!calendar)
            return;
        if (isEvent) {
            // The timer below has the calendar as its context, so the call is dropped if that view
            // is destroyed first.
            calendar->setCurrentDate(platform::dateFromReferenceSeconds(seconds));
            // The day view shows the date on the next pass; the event is selected then.
            QTimer::singleShot(0, calendar,
                [calendar, uniqueID] { calendar->selectCalendarEventsWithUniqueIDs({ uniqueID }); });
        } else {
            calendar->selectCalendarTasksWithUniqueIDs({ uniqueID });
        }
        return;
    }
    if (scheme == QLatin1String("webcal")) {
        LWOrganizerWinController* window = frontmostOrNewWindow();
        window->window()->show();
        LWCalendarSubscribeWindowController::runSheetInWindow(window->window(), QUrl(address));
    }
}

void LWAppController::openMetadataAtPath(const QString& path)
{
    const QVariantMap metadata = platform::propertyListFromFile(path).toMap();
    const QString uniqueID = metadata.value(QStringLiteral("kMDItemIdentifier")).toString();
    if (uniqueID.isEmpty())
        return;
    // Escaping keeps a "?" inside the identifier from being read as the start of the query: "A?1"
    // travels as "A%3F1" and handleGURLPart2 decodes it.
    const QString escaped = QString::fromLatin1(QUrl::toPercentEncoding(uniqueID));
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("qkcx") || extension == QLatin1String("qktx")) {
        handleGURLPart2(QStringLiteral("daymora://%1").arg(escaped));
    } else if (extension == QLatin1String("qkex")) {
        // Fixed notation keeps the digits: by default 712345678 would be written as 7.12346e+08
        // and lead to another day.
        const double seconds = platform::referenceSecondsFromDate(
            metadata.value(QStringLiteral("CalendarStartDate")).toDateTime());
        // Both values go into one arg() call. The escaped text can hold "%2", as in "%2F", which a
        // second, chained arg() would take for a place marker.
        handleGURLPart2(
            QStringLiteral("daymora://%1?date=%2").arg(escaped, QString::number(seconds, 'f', 6)));
    }
}

void LWAppController::openFiles(const QStringList& paths)
{
    const LWOpenedFileReader::Result read = LWOpenedFileReader::readFiles(paths);
    // These calls wait until the event loop runs again, and are dropped if the controller is gone
    // by then.
    for (const QString& path : read.backupsToRestore)
        QTimer::singleShot(0, this, [this, path] { restoreDatabaseAtPath(path); });
    for (const QString& path : read.metadataFiles)
        QTimer::singleShot(0, this, [this, path] { openMetadataAtPath(path); });
    // Backups and metadata files alone open no window here.
    if (read.contacts.isEmpty() && read.calendars.isEmpty())
        return;
    // Contacts first, then calendars, through one window.
    LWOrganizerWinController* window = frontmostOrNewWindow();
    if (window->tabCount() == 0)
        window->createContactTabViewItem();
    if (!read.contacts.isEmpty())
        window->importContacts(read.contacts);
    if (!read.calendars.isEmpty())
        window->importCalendars(read.calendars);
}
