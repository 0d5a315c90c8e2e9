// Notification names of the data model.
#include "frameworks/QKDataModel/QKNotifications.h"

// Defines the strings that the header declares, each with its own identifier as text. The include
// matters: a const object at namespace scope has internal linkage unless an extern declaration
// comes first, so without the header other translation units would fail to link. Static
// initializers elsewhere cannot count on these strings being built before them.
const QString QKLibraryDidConnectNotification = QStringLiteral("QKLibraryDidConnectNotification");
const QString QKLibraryWillDisconnectNotification = QStringLiteral("QKLibraryWillDisconnectNotification");
const QString QKLibraryRecordsDidChangeNotification = QStringLiteral("QKLibraryRecordsDidChangeNotification");
const QString QKLibraryRecordsDidChangeExternallyNotification
    = QStringLiteral("QKLibraryRecordsDidChangeExternallyNotification");
const QString QKLibraryManagerDidAddLibraryNotification
    = QStringLiteral("QKLibraryManagerDidAddLibraryNotification");
const QString QKLibraryManagerDidRemoveLibraryNotification
    = QStringLiteral("QKLibraryManagerDidRemoveLibraryNotification");
const QString QKCalendarOrderingWasModifiedNotification
    = QStringLiteral("QKCalendarOrderingWasModifiedNotification");
const QString QKDBBackupLocalDatabaseWillRestoreNotification
    = QStringLiteral("QKDBBackupLocalDatabaseWillRestoreNotification");
const QString QKDBBackupLocalDatabaseDidRestoreNotification
    = QStringLiteral("QKDBBackupLocalDatabaseDidRestoreNotification");

// The three keys differ so that one notification can carry the added, modified and deleted lists
// side by side.
const QString QKLibraryAddedRecordsKey = QStringLiteral("QKLibraryAddedRecordsKey");
const QString QKLibraryModifiedRecordsKey = QStringLiteral("QKLibraryModifiedRecordsKey");
const QString QKLibraryDeletedRecordsKey = QStringLiteral("QKLibraryDeletedRecordsKey");
