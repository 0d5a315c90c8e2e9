// Records on the pasteboard.
#include "frameworks/QKDataModel/QKRecordPasteboard.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKRecordClasses.h"
#include "frameworks/QKDataModel/QKValueCoding.h"
#include "platform/foundation/Archive.h"

const QString QKPersonPboardType = QStringLiteral("QKPersonPboardType");
const QString QKGroupPboardType = QStringLiteral("QKGroupPboardType");
const QString QKDMCalendarPboardType = QStringLiteral("QKDMCalendarPboardType");
const QString QKDMCalendarEventPboardType = QStringLiteral("QKDMCalendarEventPboardType");
const QString QKDMCalendarTaskPboardType = QStringLiteral("QKDMCalendarTaskPboardType");
const QString QKDMCalendarEventAndTaskPboardType = QStringLiteral("QKDMCalendarEventAndTaskPboardType");

namespace {

const QString classKey = QStringLiteral("class");
const QString valuesKey = QStringLiteral("values");

} // namespace

QByteArray qkPasteboardDataWithRecords(const QKRecordList& records)
{
    QVariantList list;
    for (const QKRecordRef& record : records) {
        QVariantMap values;
        for (const QString& property : record->properties()) {
            const QVariant value = record->valueForProperty(property);
            if (value.isValid())
                values.insert(property, qkEncodeValue(value));
        }
        list.append(QVariantMap { { classKey, record->className() }, { valuesKey, values } });
    }
    return platform::archivedDataWithRootObject(list, platform::ArchiveKind::Keyed);
}

QKRecordList qkRecordsWithPasteboardData(const QByteArray& data, platform::Error* error)
{
    const platform::ArchiveValue root
        = platform::unarchiveObjectWithData(data, platform::ArchiveKind::Keyed, error);
    QKRecordList records;
    if (root.typeId() != QMetaType::QVariantList) {
        if (root.isValid())
            platform::setError(
                error, platform::archiveCorruptError(QStringLiteral("The pasteboard holds no records.")));
        return records;
    }
    for (const QVariant& item : root.toList()) {
        const QVariantMap entry = item.toMap();
        const QKRecordClass* recordClass = qkRecordClass(entry.value(classKey).toString());
        if (!recordClass)
            continue;
        QKRecordRef record = recordClass->make(QString());
        const QVariantMap values = entry.value(valuesKey).toMap();
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (!recordClass->properties.contains(it.key()) || it.value().typeId() != QMetaType::QByteArray)
                continue;
            QVariant value = qkDecodeValue(it.value().toByteArray());
            if (value.typeId() == qMetaTypeId<QKMultiValue>())
                value = QVariant::fromValue(value.value<QKMultiValue>().withNewIdentifiers());
            if (value.isValid())
                record->setValue(value, it.key());
        }
        records.append(record);
    }
    return records;
}
