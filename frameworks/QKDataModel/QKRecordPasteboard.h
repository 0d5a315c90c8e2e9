// Records on the pasteboard: a keyed archive of each record's class and
// saved values. Reading accepts only the record classes of this model and
// their saved properties, and gives new, unsaved records with fresh ids.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/foundation/Error.h"

#include <QByteArray>

extern const QString QKPersonPboardType; // "QKPersonPboardType"
extern const QString QKGroupPboardType; // "QKGroupPboardType"
extern const QString QKDMCalendarPboardType; // "QKDMCalendarPboardType"
extern const QString QKDMCalendarEventPboardType; // "QKDMCalendarEventPboardType"
extern const QString QKDMCalendarTaskPboardType; // "QKDMCalendarTaskPboardType"
extern const QString QKDMCalendarEventAndTaskPboardType; // "QKDMCalendarEventAndTaskPboardType"

QByteArray qkPasteboardDataWithRecords(const QKRecordList& records);
// An empty list and an error for data that is not such an archive.
QKRecordList qkRecordsWithPasteboardData(const QByteArray& data, platform::Error* error = nullptr);
