// The GSM alphabet, septet packing and semi-octets.
#include "Organizer/Source/telephony/PDUExtensions.h"

#include <QHash>

#include <array>

namespace {

// Also stands in the alphabet at its own code, 0x1B, as a placeholder that both directions test
// for.
const char16_t escape = 0x1B;

// The default alphabet, by code.
constexpr std::array<char16_t, 128> defaultAlphabet = {
    u'@', u'£', u'$', u'¥', u'è', u'é', u'ù', u'ì', u'ò', u'Ç', u'\n', u'Ø', u'ø', u'\r', u'Å', u'å', //
    u'Δ', u'_', u'Φ', u'Γ', u'Λ', u'Ω', u'Π', u'Ψ', u'Σ', u'Θ', u'Ξ', escape, u'Æ', u'æ', u'ß', u'É', //
    u' ', u'!', u'"', u'#', u'¤', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/', //
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?', //
    u'¡', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O', //
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'Ä', u'Ö', u'Ñ', u'Ü', u'§', //
    u'¿', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o', //
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'ä', u'ö', u'ñ', u'ü', u'à', //
};

struct Extension {
    char code;
    char16_t character;
};

constexpr std::array<Extension, 10> extensionTable = { {
    { 10, u'\f' },
    { 20, u'^' },
    { 40, u'{' },
    { 41, u'}' },
    { 47, u'\\' },
    { 60, u'[' },
    { 61, u'~' },
    { 62, u']' },
    { 64, u'|' },
    { 101, u'€' },
} };

// The reverse of the two tables above, from character to code, so that encoding needs no search.
struct EncodingTables {
    QHash<char16_t, char> basic;
    QHash<char16_t, char> extended;
    EncodingTables()
    {
        for (int code = 0; code < 128; ++code) {
            // Leaving the escape out means a text that contains U+001B can't be encoded, instead
            // of producing a stray escape that would swallow the next value.
            if (defaultAlphabet[code] != escape)
                basic.insert(defaultAlphabet[code], char(code));
        }
        for (const Extension& e : extensionTable)
            extended.insert(e.character, e.code);
    }
};

// Built on the first call and shared, unchanged, from then on.
const EncodingTables& tables()
{
    static const EncodingTables instance;
    return instance;
}

} // namespace

// A single character without a code makes the whole result nothing; there is no substitute
// character. "a€" gives 0x61 0x1B 0x65, so the result can be longer than the text, and length
// limits must be checked against the result.
std::optional<QByteArray> dataUsingSMSDefaultAlphabetEncoding(const QString& text)
{
    const EncodingTables& t = tables();
    QByteArray result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const auto basic = t.basic.constFind(c.unicode());
        if (basic != t.basic.constEnd()) {
            result.append(*basic);
            continue;
        }
        const auto extended = t.extended.constFind(c.unicode());
        if (extended == t.extended.constEnd())
            return std::nullopt;
        result.append(char(escape));
        result.append(*extended);
    }
    return result;
}

bool canBeConvertedToSMSDefaultAlphabetEncoding(const QString& text)
{
    return dataUsingSMSDefaultAlphabetEncoding(text).has_value();
}

QString stringWithSMSDefaultAlphabetEncodedData(const QByteArray& data)
{
    QString result;
    result.reserve(data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto value = quint8(data[i]);
        // Values past 7 bits have no place in the 128-entry table, so they become the character of
        // the same number; this also guards the index below.
        if (value >= 128) {
            result.append(QChar(value));
        } else if (value != escape) {
            result.append(QChar(defaultAlphabet[value]));
        } else {
            // An escape consumes the following value whether or not it names a character.
            result.append(QChar(escape));
            // An escape at the very end has nothing to consume and stays as U+001B.
            if (i + 1 < data.size()) {
                const char next = data[++i];
                for (const Extension& e : extensionTable) {
                    if (e.code == next) {
                        // Overwrites the U+001B appended just before the search.
                        result.back() = QChar(e.character);
                        break;
                    }
                }
            }
        }
    }
    return result;
}

// "12345" becomes 0x21 0x43 0xF5.
QByteArray semiOctetDataFromString(const QString& digits)
{
    QByteArray result;
    result.reserve((digits.size() + 1) / 2);
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        // The mask keeps any character within its nibble, so an unexpected one can't disturb its
        // neighbour.
        const int low = (digits[i].unicode() - 0x30) & 0x0F;
        const int high = i + 1 < digits.size() ? (digits[i + 1].unicode() - 0x30) & 0x0F : 0x0F;
        result.append(char(low | (high << 4)));
    }
    return result;
}

QString decodedSemiOctetString(const QByteArray& data)
{
    QString result;
    result.reserve(data.size() * 2);
    for (const char byte : data) {
        result.append(QChar(0x30 + (quint8(byte) & 0x0F)));
        const int high = quint8(byte) >> 4;
        // 0xF counts as filler in the high nibble of every octet, not just the last.
        if (high != 0x0F)
            result.append(QChar(0x30 + high));
    }
    return result;
}

// The octet at position k of a group of eight takes the upper 7 - k bits of its own value and,
// above them, the lowest k + 1 bits of the next. 0x68 0x69 gives 0xE8 0x34: the low bit of 0x69
// fills the top of the first octet, and its other six bits form the second.
QByteArray dataByEncodingASCIIDataIntoSevenBitData(const QByteArray& values)
{
    QByteArray result;
    result.reserve((values.size() * 7 + 7) / 8);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const int k = int(i % 8);
        if (k == 7)
            continue; // already inside the previous octet
        const quint8 value = quint8(values[i]) & 0x7F;
        // Past the last value the spare bits are filled with zeros.
        const quint8 next = i + 1 < values.size() ? quint8(values[i + 1]) & 0x7F : 0;
        result.append(char(quint8((value >> k) | (next << (7 - k)))));
    }
    return result;
}

// The count is needed because seven octets may hold seven values or eight: with the wrong one,
// seven zero padding bits would be read as an extra value 0, which is "@" in the alphabet.
QByteArray dataByDecodingSevenBitDataIntoASCIIDataWithTrueLength(const QByteArray& data, qsizetype count)
{
    QByteArray result;
    result.reserve(count > 0 ? count : 0);
    for (qsizetype i = 0; i < count; ++i) {
        const int k = int(i % 8);
        // Every eighth value takes no octet of its own, so i / 8 is subtracted. For k above 0 the
        // value starts in octet j - 1 and continues in j: with 0xE8 0x34, value 1 is (0xE8 >> 7) |
        // (0x34 << 1), cut to 7 bits, which is 0x69.
        const qsizetype j = i - i / 8;
        if (k == 0) {
            if (j >= data.size())
                break;
            result.append(char(quint8(data[j]) & 0x7F));
            continue;
        }
        if (j - 1 >= data.size())
            break;
        const int high = quint8(data[j - 1]) >> (8 - k);
        // A missing octet reads as zeros. For k = 7 nothing is lost, since octet j - 1 already
        // holds all seven bits.
        const int low = j < data.size() ? quint8(data[j]) << k : 0;
        result.append(char((high | low) & 0x7F));
    }
    return result;
}

