/*
 * Looks up a key in a property-list map and passes the value on if it has the wanted kind. A
 * missing key gives an invalid QVariant, which fails the same kind check as a wrong type, so
 * callers see one answer for both.
 */
#include "Vellumark/source/Framework/VellumarkValues.h"

#include "platform/foundation/PropertyListValues.h"

#include <cmath>
#include <limits>

namespace VellumarkValues {

using platform::isList;
using platform::isMap;
using platform::isNumber;
using platform::isString;

QString string(const QVariantMap& dictionary, const QString& key)
{
    const QVariant value = dictionary.value(key);
    return isString(value) ? value.toString() : QString();
}

QVariantMap dictionary(const QVariantMap& dictionary, const QString& key)
{
    const QVariant value = dictionary.value(key);
    return isMap(value) ? value.toMap() : QVariantMap();
}

QStringList strings(const QVariantMap& dictionary, const QString& key)
{
    const QVariant value = dictionary.value(key);
    if (!isList(value))
        return {};
    QStringList result;
    // Order and duplicates are kept: a list of "a", 5, "a" gives "a", "a".
    for (const QVariant& element : value.toList()) {
        if (isString(element))
            result.append(element.toString());
    }
    return result;
}

std::optional<double> real(const QVariantMap& dictionary, const QString& key)
{
    const QVariant value = dictionary.value(key);
    if (!isNumber(value))
        return std::nullopt;
    return value.toDouble();
}

std::optional<qint64> integer(const QVariantMap& dictionary, const QString& key)
{
    const QVariant value = dictionary.value(key);
    if (!isNumber(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        // 9.2e18 lies just under 2^63, about 9.223e18, so the cast below cannot overflow: 3.0
        // gives 3, while 3.5, NaN and 1e19 give nothing.
        const double number = value.toDouble();
        // Whole numbers only, within range; anything else is not a count.
        if (!std::isfinite(number) || number != std::trunc(number) || std::abs(number) >= 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    // A larger unsigned value would not fit in qint64 and is refused before the conversion.
    if (value.typeId() == QMetaType::ULongLong
        && value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return value.toLongLong();
}

} // namespace VellumarkValues
