/*
 * Reads numbers by first matching an anchored pattern and then converting only the captured part,
 * since Qt's conversions reject a string with other text behind the number.
 */
#include "labelora/output/RBLeadingNumber.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

double RBLeadingDouble(const QString& text)
{
    // The exponent is optional as a whole, so "1.5e" reads 1.5.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // A number too large for a double, such as "1e999", gives 0.
    return ok && std::isfinite(value) ? value : 0;
}

qint64 RBLeadingInteger(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    if (ok)
        return value;
    // Only overflow gets here, and it is clamped to the end of the range on the side of the sign.
    return match.captured(1).startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                          : std::numeric_limits<qint64>::max();
}
