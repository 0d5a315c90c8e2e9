// Typed property storage of address-book records.
#include "platform/addressbook/ABRecord.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <algorithm>

namespace platform {

namespace {

bool valueHasType(const QVariant& value, ABPropertyType type)
{
    if (type & kABMultiValueMask) {
        if (value.metaType() != QMetaType::fromType<ABMultiValue>())
            return false;
        const auto multiValue = value.value<ABMultiValue>();
        return multiValue.isEmpty() || multiValue.propertyType() == type;
    }
    const ABPropertyType valueType = propertyTypeOfValue(value);
    return valueType == type || (type == kABRealProperty && valueType == kABIntegerProperty);
}

} // namespace

ABRecord::ABRecord(QString uniqueId, const PropertyTypes& types)
    : _uniqueId(std::move(uniqueId))
    , _types(types)
{
}

QVariant ABRecord::valueForProperty(const QString& property) const
{
    if (property == kABUIDProperty)
        return _uniqueId;
    return _values.value(property);
}

bool ABRecord::setValue(const QVariant& value, const QString& property)
{
    if (property == kABUIDProperty)
        return false;
    const ABPropertyType type = typeOfRecordProperty(property);
    if (type == kABErrorInProperty || !valueHasType(value, type))
        return false;
    _values.insert(property, value);
    return true;
}

bool ABRecord::removeValueForProperty(const QString& property)
{
    if (property == kABUIDProperty || typeOfRecordProperty(property) == kABErrorInProperty)
        return false;
    _values.remove(property);
    return true;
}

QStringList ABRecord::propertiesWithValues() const
{
    QStringList properties = _values.keys();
    std::sort(properties.begin(), properties.end());
    return properties;
}

ABPropertyType ABRecord::typeOfRecordProperty(const QString& property) const
{
    return _types.value(property, kABErrorInProperty);
}

} // namespace platform
