// Counter fields.
#include "labelora/output/RBCounterField.h"

#include "labelora/model/RBValueForms.h"

#include <QVariantMap>

#include <algorithm>
#include <limits>

namespace {

// Turns a label's position and the stored counter settings into text. The constructor reads the
// settings once, stringForLabel picks the number by property name, computing it with multiply and
// add, and padded writes it out. Both helpers end in saturated, which replaces an overflowed
// result with the qint64 limit on the side of its sign.
qint64 saturated(bool overflowed, qint64 value, bool negative)
{
    if (!overflowed)
        return value;
    return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

qint64 multiply(qint64 a, qint64 b)
{
    qint64 result = 0;
    const bool overflowed = __builtin_mul_overflow(a, b, &result);
    // An overflowed product is negative exactly when the signs differ.
    return saturated(overflowed, result, (a < 0) != (b < 0));
}

qint64 add(qint64 a, qint64 b)
{
    qint64 result = 0;
    const bool overflowed = __builtin_add_overflow(a, b, &result);
    // A sum overflows only when both operands share a sign, so a's sign is enough.
    return saturated(overflowed, result, a < 0);
}

} // namespace

RBCounterField::RBCounterField(const QString& propertyName, const QVariant& attribute)
    : _propertyName(propertyName)
{
    const QVariantMap settings = attribute.toMap();
    _startNumber = rbvalues::integerValue(settings.value(QStringLiteral("StartNumber")));
    _increment = rbvalues::integerValue(settings.value(QStringLiteral("Increment")));
    _includeZeros = rbvalues::integerValue(settings.value(QStringLiteral("IncludeZeros"))) == 1;
    _numDigits = std::clamp<qint64>(
        rbvalues::integerValue(settings.value(QStringLiteral("NumDigits"))), 0, maximumDigits);
}

QString RBCounterField::stringForLabel(qint64 currentIndex, qint64 totalCount, const QString& ofText) const
{
    if (_propertyName == QLatin1String("kRBTotalCountField"))
        return padded(totalCount);
    // Label 0 gets the start number; start 100 and increment 5 give 115 at index 3.
    const qint64 number = add(multiply(_increment, currentIndex), _startNumber);
    if (_propertyName == QLatin1String("kCountOfTotalField"))
        return padded(number) + ofText + padded(add(_startNumber, add(totalCount, -1)));
    return padded(number);
}

QString RBCounterField::padded(qint64 value) const
{
    const QString text = QString::number(value);
    if (!_includeZeros)
        return text;
    // Longer numbers keep their last digits: with a width of three, 7 becomes 007 and 1234 becomes
    // 234.
    return text.size() > _numDigits ? text.right(_numDigits) : text.rightJustified(_numDigits, u'0');
}
