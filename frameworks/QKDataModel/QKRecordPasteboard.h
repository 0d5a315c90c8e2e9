// Records on the pasteboard: a keyed archive of each record's class and
// saved values. Reading accepts only the record classes of this model and
// their saved properties, and gives new, unsaved records with fresh ids.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/foundation/Error.h"

#include <QByteArray>

class QKLibrary;

extern const QString QKPersonPboardType; // "QKPersonPboardType"
extern const QString QKGroupPboardType; // "QKGroupPboardType"
extern const QString QKDMCalendarPboardType; // "QKDMCalendarPboardType"
extern const QString QKDMCalendarEventPboardType; // "QKDMCalendarEventPboardType"
extern const QString QKDMCalendarTaskPboardType; // "QKDMCalendarTaskPboardType"
extern const QString QKDMCalendarEventAndTaskPboardType; // "QKDMCalendarEventAndTaskPboardType"

QByteArray qkPasteboardDataWithRecords(const QKRecordList& records);
// An empty list and an error for data that is not such an archive.
QKRecordList qkRecordsWithPasteboardData(const QByteArray& data, platform::Error* error = nullptr);

// Where a record on the pasteboard came from: its unique id and the
// persistent id of its library (empty for a record of no library).
struct QKPasteboardRecordIdentity {
    QString uniqueId;
    QString persistentLibraryID;
};
// One entry per record of a known class, in the order of
// qkRecordsWithPasteboardData.
QList<QKPasteboardRecordIdentity> qkRecordIdentitiesWithPasteboardData(
    const QByteArray& data, platform::Error* error = nullptr);
// The stored records the pasteboard's records were copied from, each looked
// up in the library of its persistent id among these; records whose library
// or record is not found are left out.
QKRecordList qkOriginalRecordsWithPasteboardData(
    const QByteArray& data, const QList<QKLibrary*>& libraries, platform::Error* error = nullptr);
