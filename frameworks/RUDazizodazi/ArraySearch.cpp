/*
 * Orders two values for sorting and finds the first dictionary in a list that holds a given value
 * under a key. Both list types share one template for the search; the search functions turn its
 * index into a copy of the dictionary, or into nothing.
 */
#include "frameworks/RUDazizodazi/ArraySearch.h"

const QString SortColumnNameKey = QStringLiteral("SortColumnName");
const QString SortUpKey = QStringLiteral("SortUp");

int compareSortValues(const QVariant& a, const QVariant& b)
{
    // A missing value sorts before a present one: with only b valid the result is 0 - 1 = -1, and
    // two missing values are equal.
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    // Values without an order between them are compared as text. The result may be any number, so
    // callers should test only its sign.
    return a.toString().compare(b.toString());
}

namespace {

bool holds(const QVariantMap& dictionary, const QVariant& object, const QString& key)
{
    const auto found = dictionary.constFind(key);
    // A missing key is no match, even when the value sought is invalid.
    return found != dictionary.constEnd() && *found == object;
}

template <typename List>
qsizetype indexOfDictionary(const List& array, const QVariant& object, const QString& key)
{
    for (qsizetype i = 0; i < array.size(); ++i) {
        if constexpr (std::same_as<List, QVariantList>) {
            // Elements that are not dictionaries are passed over but still count in the index.
            if (array[i].typeId() == QMetaType::QVariantMap && holds(array[i].toMap(), object, key))
                return i;
        } else if (holds(array[i], object, key)) {
            return i;
        }
    }
    return NotFound;
}

}  // namespace

qsizetype indexOfDictionaryWithObject(const QList<QVariantMap>& array, const QVariant& object, const QString& key)
{
    return indexOfDictionary(array, object, key);
}

qsizetype indexOfDictionaryWithObject(const QVariantList& array, const QVariant& object, const QString& key)
{
    return indexOfDictionary(array, object, key);
}

std::optional<QVariantMap> searchForDictionaryWithObject(const QList<QVariantMap>& array, const QVariant& object,
                                                         const QString& key)
{
    const qsizetype index = indexOfDictionaryWithObject(array, object, key);
    return index == NotFound ? std::nullopt : std::optional(array[index]);
}

std::optional<QVariantMap> searchForDictionaryWithObject(const QVariantList& array, const QVariant& object,
                                                         const QString& key)
{
    const qsizetype index = indexOfDictionaryWithObject(array, object, key);
    return index == NotFound ? std::nullopt : std::optional(array[index].toMap());
}
