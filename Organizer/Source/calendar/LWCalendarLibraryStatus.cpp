// The status column's decisions.
#include "Organizer/Source/calendar/LWCalendarLibraryStatus.h"

#include "frameworks/QKDataModel/QKLibrary.h"

// A row ends in one of three states: a spinner while work runs, the plain cell when nothing is
// wrong, or a button with the action for the most important problem.
LWCalendarLibraryStatus::RowStatus LWCalendarLibraryStatus::statusOfLibrary(const QKLibrary& library)
{
    RowStatus status;
    // Work hides earlier errors, but only on a connected library. One that is not connected goes
    // on to the checks below even while it is going online.
    if (library.isConnected() && (library.isGoingOnline() || library.isFetching() || library.isSaving())) {
        status.cell = Spinner;
        return status;
    }
    const bool online = library.isOnline();
    // Going online counts as good as online here, so a library on its way is not offered to go
    // online again.
    if (library.lastConnectError().isEmpty() && library.lastFetchError().isEmpty()
        && library.lastSaveError().isEmpty() && library.lastOnlineError().isEmpty()
        && (library.isGoingOnline() || online))
        return status;
    status.cell = Button;
    // With several errors set, the first in this order wins: a failed fetch and a failed save give
    // DisplayFetchError. The offer to go online comes up only when there is no error at all.
    if (!library.lastConnectError().isEmpty())
        status.action = DisplayConnectError;
    else if (!library.lastFetchError().isEmpty())
        status.action = DisplayFetchError;
    else if (!library.lastSaveError().isEmpty())
        status.action = DisplaySaveError;
    else if (!library.lastOnlineError().isEmpty())
        status.action = DisplayOnlineError;
    else if (!online)
        status.action = OfferToGoOnline;
    // The image follows the online state and not the action: a save error on an offline library
    // shows LibraryOffline, yet the button opens the save error.
    status.imageName = online ? QStringLiteral("LibraryError") : QStringLiteral("LibraryOffline");
    return status;
}

LWCalendarLibraryStatus::RowStatus LWCalendarLibraryStatus::statusOfCalendar(
    const QKLibrary* library, const QKRecordRef& calendar, bool transferring, bool searching)
{
    RowStatus status;
    // The library may be null; then only the two flags count.
    if (transferring || searching || (library && library->isFetchingCalendar(calendar)))
        status.cell = Spinner;
    return status;
}

bool LWCalendarLibraryStatus::isColumnNeeded(
    const QList<QKLibrary*>& libraries, bool updaterIsUpdating, bool searching)
{
    if (updaterIsUpdating || searching)
        return true;
    for (const QKLibrary* library : libraries) {
        // One such library is enough. An empty list needs no column unless the updater or a search
        // runs.
        if (library->isGoingOnline() || library->isFetching() || library->isSaving()
            || !library->lastOnlineError().isEmpty() || !library->lastFetchError().isEmpty()
            || !library->lastSaveError().isEmpty() || !library->isOnline())
            return true;
    }
    return false;
}

const QStringList& LWCalendarLibraryStatus::observedKeyPaths()
{
    static const QStringList paths { QStringLiteral("isGoingOnline"), QStringLiteral("isFetching"),
        QStringLiteral("isSaving"), QStringLiteral("lastConnectError"), QStringLiteral("lastFetchError"),
        QStringLiteral("lastSaveError"), QStringLiteral("lastOnlineError"), QStringLiteral("online"),
        QStringLiteral("name") };
    return paths;
}

bool LWCalendarLibraryStatus::keyPathAffectsColumn(const QString& keyPath)
{
    // The two excluded paths are those that isColumnNeeded() does not read. If it starts to read
    // one of them, this test must change too, or the column would not follow.
    return keyPath != QLatin1String("lastConnectError") && keyPath != QLatin1String("name")
        && observedKeyPaths().contains(keyPath);
}
