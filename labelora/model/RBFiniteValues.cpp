/*
 * Checks that numbers are finite and fit a float before a design value is read. Text is scanned
 * number by number, so one bad number rejects the whole string, whether it is a single value or a
 * point or rectangle. readFiniteReal hands a value on to readReal after it has passed.
 */
#include "labelora/model/RBFiniteValues.h"

#include "labelora/model/RBValueForms.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace rbvalues {

namespace {

bool fitsFloat(double value)
{
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

bool isNumberCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
}

// Every run of number characters, and any word spelling infinity or
// not-a-number, must read as a finite number.
bool allNumbersFinite(const QString& text)
{
    // Lower case lets one search find "INF" and "NaN", and the exponent mark below is then always
    // a small e.
    const std::string s = text.toLower().toStdString();
    if (s.find("inf") != std::string::npos || s.find("nan") != std::string::npos)
        return false;
    std::size_t i = 0;
    while (i < s.size()) {
        if (!isNumberCharacter(s[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && isNumberCharacter(s[end]))
            ++end;
        // std::from_chars takes no leading plus, so "+5" is read from the 5.
        std::size_t first = i;
        while (first < end && s[first] == '+')
            ++first;
        double value = 0;
        const auto result = std::from_chars(s.data() + first, s.data() + end, value);
        // Out of range with a negative exponent is an underflow to 0, which is finite.
        if (result.ec == std::errc::result_out_of_range) {
            // The error code is the same for too large and too small, so the sign of the exponent
            // decides: "1e400" is refused, "1e-400" passes.
            const std::size_t mark = s.find('e', first);
            if (mark >= end || mark + 1 >= end || s[mark + 1] != '-')
                return false;
        }
        i = end;
    }
    return true;
}

} // namespace

std::optional<double> readFiniteReal(const QVariantMap& d, const QString& key)
{
    const QVariant value = d.value(key);
    if (isNumber(value))
        return fitsFloat(value.toDouble()) ? readReal(d, key) : std::nullopt;
    // The text is checked in full before its leading number is tested against the float range, so
    // "5 inf" is refused although it begins with 5.
    if (value.typeId() != QMetaType::QString || !allNumbersFinite(value.toString())
        || !fitsFloat(realValue(value)))
        return std::nullopt;
    return readReal(d, key);
}

bool isFiniteGeometryString(const QString& text)
{
    return allNumbersFinite(text);
}

} // namespace rbvalues
