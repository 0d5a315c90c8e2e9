/*
 * Turns hexadecimal text into bytes and back; reading pairs the digits in order, and one bad
 * character discards the whole result.
 */
#include "frameworks/RUDazizodazi/HexData.h"

namespace {

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QByteArray finish(bool* ok, bool success, const QByteArray& bytes)
{
    if (ok)
        *ok = success;
    return success ? bytes : QByteArray();
}

}  // namespace

QByteArray hexStringData(const QString& text, bool* ok)
{
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    // The first digit of an open pair, or -1 between pairs: for "4a", 4 is kept, then 4 << 4 | 10
    // gives 74.
    int high = -1;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        const int value = digitValue(c);
        if (value < 0)
            return finish(ok, false, {});
        if (high < 0) {
            high = value;
        } else {
            bytes.append(static_cast<char>(high << 4 | value));
            high = -1;
        }
    }
    // A pair still open means an odd number of digits. Empty text succeeds with an empty array, so
    // only ok tells it from a failure.
    return finish(ok, high < 0, bytes);
}

QString hexString(const QByteArray& data)
{
    return QString::fromLatin1(data.toHex());
}
