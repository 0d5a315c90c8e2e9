// Text in the platform's string encodings, named by encoding number or by IANA
// charset name, decoded strictly through ICU: bytes that are not valid in the
// encoding make the decoding fail instead of turning into replacement characters.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The platform's string-encoding numbers.
enum StringEncoding : quint32 {
    ASCIIStringEncoding = 1,
    JapaneseEUCStringEncoding = 3,
    UTF8StringEncoding = 4,
    ISOLatin1StringEncoding = 5,
    ShiftJISStringEncoding = 8,
    ISOLatin2StringEncoding = 9,
    UnicodeStringEncoding = 10, // UTF-16; a byte-order mark decides, else big-endian
    WindowsCP1251StringEncoding = 11,
    WindowsCP1252StringEncoding = 12,
    WindowsCP1253StringEncoding = 13,
    WindowsCP1254StringEncoding = 14,
    WindowsCP1250StringEncoding = 15,
    ISO2022JPStringEncoding = 21,
    MacOSRomanStringEncoding = 30,
    UTF16BigEndianStringEncoding = 0x90000100,
    UTF16LittleEndianStringEncoding = 0x94000100,
};

// The text of the bytes in the encoding; nothing when the encoding is unknown
// or a byte sequence is invalid in it. A leading byte-order mark of a UTF
// encoding is dropped.
std::optional<QString> stringWithData(const QByteArray& bytes, quint32 encoding);
// The same for an IANA charset name ("utf-8", "ISO-8859-1", "windows-1252", ...).
std::optional<QString> stringWithData(const QByteArray& bytes, const QString& ianaCharsetName);

// The bytes of the text in the encoding; nothing when the encoding is unknown
// or cannot represent a character of the text.
std::optional<QByteArray> dataWithString(const QString& text, quint32 encoding);

// The encoding number of an IANA charset name, or 0 when none fits.
quint32 encodingForIANACharsetName(const QString& name);
// The IANA charset name of an encoding number ("utf-8" for UTF-8), or an empty text.
QString ianaCharsetNameForEncoding(quint32 encoding);
