// What people and groups have in common: a unique identifier and values
// stored by property name, each property with a fixed type.
#pragma once

#include "platform/addressbook/ABTypedefs.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace platform {

class ABRecord {
public:
    virtual ~ABRecord() = default;
    ABRecord(const ABRecord&) = delete;
    ABRecord& operator=(const ABRecord&) = delete;

    const QString& uniqueId() const { return _uniqueId; }

    // The stored value, the unique id for kABUIDProperty, or an invalid
    // value when unset. Multi-value properties hold an ABMultiValue.
    QVariant valueForProperty(const QString& property) const;
    // Stores a value of the property's type (a real property also takes an
    // integer; a multi-value property an ABMultiValue whose values are all
    // of the base type, or an empty one). Returns false and changes nothing
    // for an unknown or read-only property or a value of another type.
    bool setValue(const QVariant& value, const QString& property);
    // False for an unknown or read-only property.
    bool removeValueForProperty(const QString& property);
    // The properties that hold a value, sorted.
    QStringList propertiesWithValues() const;

    // The type the record class declares, kABErrorInProperty for none.
    ABPropertyType typeOfRecordProperty(const QString& property) const;

protected:
    using PropertyTypes = QHash<QString, ABPropertyType>;
    // The types are the record class's table, which outlives every record.
    ABRecord(QString uniqueId, const PropertyTypes& types);

private:
    QString _uniqueId;
    // Sorted by property, which also gives propertiesWithValues: a record
    // holds a few values, and a hash for each of thousands of records would
    // cost many times their size.
    using Value = std::pair<QString, QVariant>;
    std::vector<Value>::const_iterator find(const QString& property) const;

    const PropertyTypes& _types;
    std::vector<Value> _values;
};

} // namespace platform
