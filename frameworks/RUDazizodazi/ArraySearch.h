// Searches over arrays: binary search in arrays kept sorted, either by
// sort keys or by a comparison function, and lookup of dictionaries by
// the value of one key.
//
// A sort key is a dictionary with "SortColumnName" (the property
// to compare) and "SortUp" (true: ascending; ascending when absent); a list of
// them is ordered most significant first. Objects give their properties
// through valueForProperty(name) (called on the object or through a pointer
// to it), or are dictionaries; other kinds take a getter of their own.
#pragma once

#include "platform/foundation/Range.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <concepts>
#include <optional>

using platform::NotFound;

extern const QString SortColumnNameKey;  // "SortColumnName"
extern const QString SortUpKey;          // "SortUp"

// Orders two property values: invalid values first, then by value; values
// that do not order among themselves by their text. Negative, zero or positive.
int compareSortValues(const QVariant& a, const QVariant& b);

template <typename T>
QVariant valueForSortProperty(const T& object, const QString& name)
{
    if constexpr (std::same_as<T, QVariantMap>)
        return object.value(name);
    else if constexpr (std::same_as<T, QVariant>)
        return object.toMap().value(name);
    else if constexpr (requires { object->valueForProperty(name); })
        return object ? QVariant(object->valueForProperty(name)) : QVariant();
    else
        return object.valueForProperty(name);
}

template <typename Compare, typename T>
concept ObjectComparison = std::invocable<const Compare&, const T&, const T&>;

namespace ArraySearchDetail {

// The first index whose element is not before the object (or, with
// afterEqual, not before nor equal to it).
template <typename T, typename Compare>
qsizetype bound(const QList<T>& array, const T& object, const Compare& compare, bool afterEqual)
{
    qsizetype low = 0;
    qsizetype high = array.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        const int order = static_cast<int>(compare(array[middle], object));
        if (order < 0 || (afterEqual && order == 0))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

template <typename T, typename Getter>
auto propertiesComparison(const QVariantList& properties, Getter getter)
{
    return [properties, getter](const T& a, const T& b) {
        for (const QVariant& entry : properties) {
            const QVariantMap sortKey = entry.toMap();
            const QString name = sortKey.value(SortColumnNameKey).toString();
            const int order = compareSortValues(getter(a, name), getter(b, name));
            if (order != 0)
                return sortKey.value(SortUpKey, true).toBool() ? order : -order;
        }
        return 0;
    };
}

}  // namespace ArraySearchDetail

// With a comparison function (a, b) → negative, zero or positive (or a
// platform::ComparisonResult) by which the array is sorted ascending.

// The index of the first element that compares equal to the object, or NotFound.
template <typename T, ObjectComparison<T> Compare>
qsizetype fastIndexOfObject(const QList<T>& array, const T& object, Compare compare)
{
    const qsizetype index = ArraySearchDetail::bound(array, object, compare, false);
    if (index < array.size() && static_cast<int>(compare(array[index], object)) == 0)
        return index;
    return NotFound;
}

// Where the object goes so that the array stays sorted: after its equals.
template <typename T, ObjectComparison<T> Compare>
qsizetype fastFindInsertIndexForObject(const QList<T>& array, const T& object, Compare compare)
{
    return ArraySearchDetail::bound(array, object, compare, true);
}

// With sort keys; getter(object, name) gives a property's value.
template <typename T, typename Getter = QVariant (*)(const T&, const QString&)>
qsizetype fastIndexOfObject(const QList<T>& array, const T& object, const QVariantList& properties,
                            Getter getter = &valueForSortProperty<T>)
{
    return fastIndexOfObject(array, object, ArraySearchDetail::propertiesComparison<T>(properties, getter));
}

template <typename T, typename Getter = QVariant (*)(const T&, const QString&)>
qsizetype fastFindInsertIndexForObject(const QList<T>& array, const T& object, const QVariantList& properties,
                                       Getter getter = &valueForSortProperty<T>)
{
    return fastFindInsertIndexForObject(array, object,
                                        ArraySearchDetail::propertiesComparison<T>(properties, getter));
}

// The index of the first dictionary that holds the key with a value equal to
// the object, or NotFound; elements that are no dictionaries are passed over.
qsizetype indexOfDictionaryWithObject(const QList<QVariantMap>& array, const QVariant& object, const QString& key);
qsizetype indexOfDictionaryWithObject(const QVariantList& array, const QVariant& object, const QString& key);

// That dictionary itself, or none.
std::optional<QVariantMap> searchForDictionaryWithObject(const QList<QVariantMap>& array, const QVariant& object,
                                                         const QString& key);
std::optional<QVariantMap> searchForDictionaryWithObject(const QVariantList& array, const QVariant& object,
                                                         const QString& key);
