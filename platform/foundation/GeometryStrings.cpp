// Text forms of rectangles, points, sizes and ranges.
#include "platform/foundation/GeometryStrings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace platform {

QString shortestNumberString(double value)
{
    // Plain decimals for ordinary magnitudes, the shortest form otherwise.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    std::array<char, 64> buffer {};
    const auto result = plain
        ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
        : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where a number starts at position i: an optional sign, then a digit (or,
// with fractions, a point followed by a digit). Returns the position after
// the sign, or -1.
qsizetype numberStart(const QByteArray& text, qsizetype i, bool fractions)
{
    const auto at = [&](qsizetype k) { return k < text.size() ? text[k] : '\0'; };
    qsizetype k = i;
    if (at(k) == '-' || at(k) == '+')
        ++k;
    if (isDigit(at(k)) || (fractions && at(k) == '.' && isDigit(at(k + 1))))
        return k;
    return -1;
}

// The first `count` numbers of the text, in order; missing ones are 0.
template <typename Number, std::size_t count> std::array<Number, count> scanNumbers(const QString& string)
{
    std::array<Number, count> numbers {};
    const QByteArray text = string.toUtf8();
    const char* const end = text.constData() + text.size();
    std::size_t found = 0;
    qsizetype i = 0;
    while (found < count && i < text.size()) {
        const qsizetype start = numberStart(text, i, std::is_floating_point_v<Number>);
        if (start < 0) {
            ++i;
            continue;
        }
        const bool negative = text[i] == '-';
        // from_chars takes the minus sign itself but not a plus sign.
        const char* first = text.constData() + (negative ? i : start);
        Number value {};
        const auto [ptr, ec] = std::from_chars(first, end, value);
        if (ec == std::errc::invalid_argument) {
            ++i;
            continue;
        }
        if (ec == std::errc::result_out_of_range) {
            if constexpr (std::is_integral_v<Number>)
                value = negative ? std::numeric_limits<Number>::min() : std::numeric_limits<Number>::max();
            else
                value = 0;
        }
        numbers[found++] = value;
        i = ptr - text.constData();
    }
    return numbers;
}

} // namespace

QString stringFromRect(const QRectF& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(shortestNumberString(rect.x()), shortestNumberString(rect.y()),
            shortestNumberString(rect.width()), shortestNumberString(rect.height()));
}

QString stringFromPoint(const QPointF& point)
{
    return QStringLiteral("{%1, %2}").arg(shortestNumberString(point.x()), shortestNumberString(point.y()));
}

QString stringFromSize(const QSizeF& size)
{
    return QStringLiteral("{%1, %2}")
        .arg(shortestNumberString(size.width()), shortestNumberString(size.height()));
}

QString stringFromRange(Range range)
{
    return QStringLiteral("{%1, %2}").arg(range.location).arg(range.length);
}

QRectF rectFromString(const QString& text)
{
    const auto n = scanNumbers<double, 4>(text);
    return { n[0], n[1], n[2], n[3] };
}

QPointF pointFromString(const QString& text)
{
    const auto n = scanNumbers<double, 2>(text);
    return { n[0], n[1] };
}

QSizeF sizeFromString(const QString& text)
{
    const auto n = scanNumbers<double, 2>(text);
    return { n[0], n[1] };
}

Range rangeFromString(const QString& text)
{
    const auto n = scanNumbers<qint64, 2>(text);
    return { n[0], n[1] };
}

} // namespace platform
