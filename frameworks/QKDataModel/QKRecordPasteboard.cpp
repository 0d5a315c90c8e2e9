// Records on the pasteboard.
#include "frameworks/QKDataModel/QKRecordPasteboard.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKRecordClasses.h"
#include "frameworks/QKDataModel/QKValueCoding.h"
#include "platform/foundation/Archive.h"

// Turns records into a keyed archive, a list with one map per record, and reads that list back in
// three ways. The writer stores the class name, the encoded values, the unique id and, when there
// is one, the library's persistent id. The readers share one unpacking step: one builds new
// records, one takes only the identities, and the last looks those identities up in open
// libraries. Entries of a class outside the model's list are passed over by each of them.
const QString QKPersonPboardType = QStringLiteral("QKPersonPboardType");
const QString QKGroupPboardType = QStringLiteral("QKGroupPboardType");
const QString QKDMCalendarPboardType = QStringLiteral("QKDMCalendarPboardType");
const QString QKDMCalendarEventPboardType = QStringLiteral("QKDMCalendarEventPboardType");
const QString QKDMCalendarTaskPboardType = QStringLiteral("QKDMCalendarTaskPboardType");
const QString QKDMCalendarEventAndTaskPboardType = QStringLiteral("QKDMCalendarEventAndTaskPboardType");

namespace {

// These keys are the archive's format, shared by writer and readers: with one renamed, data
// archived under the old key no longer yields that field.
const QString classKey = QStringLiteral("class");
const QString valuesKey = QStringLiteral("values");
const QString pasteboardUniqueIdKey = QStringLiteral("uniqueId");
const QString pasteboardLibraryIdKey = QStringLiteral("persistentLibraryID");

// The archive's entries, or an empty list and an error.
QVariantList pasteboardEntries(const QByteArray& data, platform::Error* error)
{
    const platform::ArchiveValue root
        = platform::unarchiveObjectWithData(data, platform::ArchiveKind::Keyed, error);
    // An invalid root means unarchiving failed and has set its own error, which is kept. A valid
    // root of another type gets the error here. An empty list is no error.
    if (root.typeId() != QMetaType::QVariantList) {
        if (root.isValid())
            platform::setError(
                error, platform::archiveCorruptError(QStringLiteral("The pasteboard holds no records.")));
        return {};
    }
    return root.toList();
}

} // namespace

QByteArray qkPasteboardDataWithRecords(const QKRecordList& records)
{
    QVariantList list;
    for (const QKRecordRef& record : records) {
        QVariantMap values;
        for (const QString& property : record->properties()) {
            const QVariant value = record->valueForProperty(property);
            // A property without a value gets no key. The others are stored as encoded bytes, the
            // one type qkRecordsWithPasteboardData accepts for a value.
            if (value.isValid())
                values.insert(property, qkEncodeValue(value));
        }
        QVariantMap entry { { classKey, record->className() }, { valuesKey, values },
            { pasteboardUniqueIdKey, record->uniqueId() } };
        // Without this key the library id reads back as an empty string, and
        // qkOriginalRecordsWithPasteboardData skips the entry.
        if (record->library())
            entry.insert(pasteboardLibraryIdKey, record->library()->persistentLibraryID());
        list.append(entry);
    }
    return platform::archivedDataWithRootObject(list, platform::ArchiveKind::Keyed);
}

QKRecordList qkRecordsWithPasteboardData(const QByteArray& data, platform::Error* error)
{
    QKRecordList records;
    for (const QVariant& item : pasteboardEntries(data, error)) {
        const QVariantMap entry = item.toMap();
        const QKRecordClass* recordClass = qkRecordClass(entry.value(classKey).toString());
        if (!recordClass)
            continue;
        QKRecordRef record = recordClass->make(QString());
        const QVariantMap values = entry.value(valuesKey).toMap();
        for (auto it = values.begin(); it != values.end(); ++it) {
            // The archive comes from outside, so a key must be a saved property of the class and
            // its value encoded bytes. Other pairs are dropped, while the record itself is kept.
            if (!recordClass->properties.contains(it.key()) || it.value().typeId() != QMetaType::QByteArray)
                continue;
            QVariant value = qkDecodeValue(it.value().toByteArray());
            // A pasted copy gets its own identifiers for the entries of a multi-value, so that
            // they do not coincide with those of the record it was copied from.
            if (value.typeId() == qMetaTypeId<QKMultiValue>())
                value = QVariant::fromValue(value.value<QKMultiValue>().withNewIdentifiers());
            if (value.isValid())
                record->setValue(value, it.key());
        }
        records.append(record);
    }
    return records;
}

QList<QKPasteboardRecordIdentity> qkRecordIdentitiesWithPasteboardData(
    const QByteArray& data, platform::Error* error)
{
    QList<QKPasteboardRecordIdentity> identities;
    for (const QVariant& item : pasteboardEntries(data, error)) {
        const QVariantMap entry = item.toMap();
        // The same test as in qkRecordsWithPasteboardData. It keeps both lists parallel, so index
        // 2 in one is index 2 in the other.
        if (!qkRecordClass(entry.value(classKey).toString()))
            continue;
        identities.append({ entry.value(pasteboardUniqueIdKey).toString(),
            entry.value(pasteboardLibraryIdKey).toString() });
    }
    return identities;
}

QKRecordList qkOriginalRecordsWithPasteboardData(
    const QByteArray& data, const QList<QKLibrary*>& libraries, platform::Error* error)
{
    QKRecordList originals;
    for (const QKPasteboardRecordIdentity& identity : qkRecordIdentitiesWithPasteboardData(data, error)) {
        if (identity.uniqueId.isEmpty() || identity.persistentLibraryID.isEmpty())
            continue;
        for (QKLibrary* library : libraries) {
            if (!library || library->persistentLibraryID() != identity.persistentLibraryID)
                continue;
            if (QKRecordRef record = library->recordWithUniqueId(identity.uniqueId))
                originals.append(record);
            // The first library with the matching id settles the search, even when it no longer
            // has the record.
            break;
        }
    }
    return originals;
}
