// Stored form of record values.
#include "frameworks/QKDataModel/QKValueCoding.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

// A map holding these keys stands for a value that needs more than a plain property list entry:
// "$multiValue" alone for a QKMultiValue, "$date" with "$zone" for a date. Both functions below
// must agree on these shapes, and stored data depends on the strings: if one changes, values
// written earlier decode as plain maps.
const QString multiValueKey = QStringLiteral("$multiValue");
const QString dateKey = QStringLiteral("$date");
const QString zoneKey = QStringLiteral("$zone");

// Floating times are kept as their wall clock read in UTC, zone "".
QVariant toPropertyList(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        // A floating 09:30 is stored as 09:30 UTC with an empty zone and no conversion, so it
        // reads back as 09:30 wherever it is decoded.
        if (date.timeSpec() == Qt::LocalTime)
            return QVariantMap { { dateKey, QDateTime(date.date(), date.time(), QTimeZone::utc()) },
                { zoneKey, QString() } };
        // A date with a fixed offset also gets zone "UTC": its instant is kept, its offset is not.
        const QString zone = date.timeSpec() == Qt::TimeZone ? QString::fromUtf8(date.timeZone().id())
                                                             : QStringLiteral("UTC");
        return QVariantMap { { dateKey, date.toUTC() }, { zoneKey, zone } };
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& item : value.toList())
            list.append(toPropertyList(item));
        return list;
    }
    case QMetaType::QStringList:
        return value;
    case QMetaType::QVariantMap: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it)
            map.insert(it.key(), toPropertyList(it.value()));
        return map;
    }
    default:
        if (value.typeId() == qMetaTypeId<QKMultiValue>()) {
            QVariantMap entries = value.value<QKMultiValue>().propertyList();
            // The values inside the multi-value may themselves be dates, lists or maps, so they go
            // through this function again.
            entries.insert(QStringLiteral("values"), toPropertyList(entries.value(QStringLiteral("values"))));
            return QVariantMap { { multiValueKey, entries } };
        }
        return value;
    }
}

QVariant fromPropertyList(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list;
        for (const QVariant& item : value.toList())
            list.append(fromPropertyList(item));
        return list;
    }
    if (value.typeId() != QMetaType::QVariantMap)
        return value;
    const QVariantMap map = value.toMap();
    // Only a two-entry map with a real date under the key is read as a date; other maps go on to
    // the checks below.
    if (map.size() == 2 && map.contains(dateKey) && map.value(dateKey).typeId() == QMetaType::QDateTime) {
        const QDateTime utc = map.value(dateKey).toDateTime().toUTC();
        const QString zone = map.value(zoneKey).toString();
        if (zone.isEmpty())
            return QDateTime(utc.date(), utc.time(), Qt::LocalTime);
        if (zone == QLatin1String("UTC"))
            return utc;
        const QTimeZone timeZone(zone.toUtf8());
        // A zone this system doesn't know still gives the right instant, expressed in UTC.
        return timeZone.isValid() ? utc.toTimeZone(timeZone) : utc;
    }
    if (map.size() == 1 && map.contains(multiValueKey)) {
        QVariantMap entries = map.value(multiValueKey).toMap();
        entries.insert(QStringLiteral("values"), fromPropertyList(entries.value(QStringLiteral("values"))));
        return QVariant::fromValue(QKMultiValue::fromPropertyList(entries));
    }
    QVariantMap result;
    for (auto it = map.begin(); it != map.end(); ++it)
        result.insert(it.key(), fromPropertyList(it.value()));
    return result;
}

} // namespace

QByteArray qkEncodeValue(const QVariant& value)
{
    // The one-element list is the envelope qkDecodeValue looks for: 5 is stored as [5], and the
    // list [1, 2] as [[1, 2]].
    return platform::dataFromPropertyList(
        QVariantList { toPropertyList(value) }, platform::PropertyListFormat::Binary);
}

QVariant qkDecodeValue(const QByteArray& data)
{
    const QVariant plist = platform::propertyListFromBinaryData(data);
    const QVariantList wrapper = plist.toList();
    // A root that isn't a list, and a list of no items or of several, give an invalid value.
    if (plist.typeId() != QMetaType::QVariantList || wrapper.size() != 1)
        return {};
    return fromPropertyList(wrapper.first());
}
