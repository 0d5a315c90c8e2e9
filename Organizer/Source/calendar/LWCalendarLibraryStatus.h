// The sidebar's status column: what a row shows (a spinner while busy, a
// button when offline or after a failure) and whether the column is needed.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QList>
#include <QString>

class QKLibrary;

class LWCalendarLibraryStatus {
public:
    enum Cell { ColumnCell, Spinner, Button };
    // Which alert a button opens, first applicable first.
    enum Action {
        NoAction,
        DisplayConnectError,
        DisplayFetchError,
        DisplaySaveError,
        DisplayOnlineError,
        OfferToGoOnline
    };

    struct RowStatus {
        Cell cell = ColumnCell;
        Action action = NoAction;
        QString imageName; // "LibraryError" online, "LibraryOffline" offline
    };

    // A library row, or a calendar row when `calendar` is given (its library
    // is `library`); `transferring` tells that the updater moves the calendar.
    static RowStatus statusOfLibrary(const QKLibrary& library);
    static RowStatus statusOfCalendar(
        const QKLibrary* library, const QKRecordRef& calendar, bool transferring, bool searching);
    // Needed while a transfer or search runs, or a library is busy, offline
    // or failed to fetch, save or go online; a connect error alone does not count.
    static bool isColumnNeeded(const QList<QKLibrary*>& libraries, bool updaterIsUpdating, bool searching);
    // The key paths of a library the sidebar follows.
    static const QStringList& observedKeyPaths();
    // Those among them whose change may show or hide the column.
    static bool keyPathAffectsColumn(const QString& keyPath);
};
