// Typed property storage of address-book records.
#include "platform/addressbook/ABRecord.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <algorithm>

namespace platform {

namespace {

// Stores a record's values in a vector sorted by property name and guards it by type. Reading,
// setting and removing all go through find, which gives the place where a name belongs, so each of
// them must still compare the name there before using it. Setting first looks up the declared type
// and checks the value against it. The unique id lives outside the vector and can be neither set
// nor removed.
bool valueHasType(const QVariant& value, ABPropertyType type)
{
    if (type & kABMultiValueMask) {
        if (value.metaType() != QMetaType::fromType<ABMultiValue>())
            return false;
        const auto multiValue = value.value<ABMultiValue>();
        // An empty list has no type of its own, so it must be let through before the types are
        // compared.
        return multiValue.isEmpty() || multiValue.propertyType() == type;
    }
    const ABPropertyType valueType = propertyTypeOfValue(value);
    // An integer accepted for a real property is stored as the integer it is, not converted.
    return valueType == type || (type == kABRealProperty && valueType == kABIntegerProperty);
}

} // namespace

ABRecord::ABRecord(QString uniqueId, const PropertyTypes& types)
    : _uniqueId(std::move(uniqueId))
    , _types(types)
{
}

std::vector<ABRecord::Value>::const_iterator ABRecord::find(const QString& property) const
{
    return std::lower_bound(_values.cbegin(), _values.cend(), property,
        [](const Value& value, const QString& name) { return value.first < name; });
}

QVariant ABRecord::valueForProperty(const QString& property) const
{
    if (property == kABUIDProperty)
        return _uniqueId;
    const auto at = find(property);
    return at != _values.cend() && at->first == property ? at->second : QVariant();
}

bool ABRecord::setValue(const QVariant& value, const QString& property)
{
    if (property == kABUIDProperty)
        return false;
    const ABPropertyType type = typeOfRecordProperty(property);
    if (type == kABErrorInProperty || !valueHasType(value, type))
        return false;
    // The constant iterator from find becomes a writable one by its distance from the start.
    auto at = _values.begin() + (find(property) - _values.cbegin());
    if (at != _values.end() && at->first == property) {
        at->second = value;
        return true;
    }
    // Four at the first, then twice as many: a record holds a handful.
    if (_values.size() == _values.capacity()) {
        // Reserving moves the values and invalidates the iterator, so the place is kept as an
        // index meanwhile. Capacity goes from 0 to 4, then 8, then 16.
        const auto index = at - _values.begin();
        _values.reserve(std::max<size_t>(4, 2 * _values.size()));
        at = _values.begin() + index;
    }
    _values.emplace(at, property, value);
    return true;
}

bool ABRecord::removeValueForProperty(const QString& property)
{
    if (property == kABUIDProperty || typeOfRecordProperty(property) == kABErrorInProperty)
        return false;
    const auto at = find(property);
    if (at != _values.cend() && at->first == property)
        _values.erase(at);
    // Removing a known property that has no value also counts as success.
    return true;
}

QStringList ABRecord::propertiesWithValues() const
{
    QStringList properties;
    properties.reserve(qsizetype(_values.size()));
    for (const Value& value : _values)
        properties.append(value.first);
    return properties;
}

ABPropertyType ABRecord::typeOfRecordProperty(const QString& property) const
{
    return _types.value(property, kABErrorInProperty);
}

} // namespace platform
