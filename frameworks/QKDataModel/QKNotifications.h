// Names and user-info keys of the data model's notifications.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QMetaType>
#include <QString>

// Gives posters and observers one shared definition of each name, so that a misspelt name stops
// the build instead of being a notification that nobody receives.
extern const QString QKLibraryDidConnectNotification;
extern const QString QKLibraryWillDisconnectNotification;
extern const QString QKLibraryRecordsDidChangeNotification;
extern const QString QKLibraryRecordsDidChangeExternallyNotification;
extern const QString QKLibraryManagerDidAddLibraryNotification;
extern const QString QKLibraryManagerDidRemoveLibraryNotification;
extern const QString QKCalendarOrderingWasModifiedNotification;
extern const QString QKDBBackupLocalDatabaseWillRestoreNotification;
extern const QString QKDBBackupLocalDatabaseDidRestoreNotification;

// Values are QKRecordList.
extern const QString QKLibraryAddedRecordsKey;
extern const QString QKLibraryModifiedRecordsKey;
extern const QString QKLibraryDeletedRecordsKey;

// Makes the list known to Qt's meta-type system, so that it can travel inside a QVariant as a
// value under the keys above.
Q_DECLARE_METATYPE(QKRecordList)
