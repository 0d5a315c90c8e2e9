/*
 * Converts between bytes and QString through ICU converters. A static table ties each encoding
 * number to the name that opens its converter and to the charset name reported outward; a number
 * missing from it gives no result. Decoding by name goes through the number when there is one and
 * otherwise hands the name to ICU, so it can reach charsets outside the table. Each call opens
 * converters of its own and closes them again, so no conversion state passes from one call to the
 * next.
 */
#include "frameworks/RUDazizodazi/StringEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <array>
#include <memory>

namespace {

// icuName opens converters; ianaName is only handed out by ianaCharsetNameForEncoding().
struct StringEncodingConverterName {
    quint32 encoding;
    const char* icuName;
    const char* ianaName;
};

// ICU's converter for each encoding number and the charset name it goes by on the wire.
constexpr std::array stringEncodingConverterNames {
    StringEncodingConverterName { ASCIIStringEncoding, "US-ASCII", "us-ascii" },
    StringEncodingConverterName { JapaneseEUCStringEncoding, "EUC-JP", "euc-jp" },
    StringEncodingConverterName { UTF8StringEncoding, "UTF-8", "utf-8" },
    StringEncodingConverterName { ISOLatin1StringEncoding, "ISO-8859-1", "iso-8859-1" },
    StringEncodingConverterName { ShiftJISStringEncoding, "Shift_JIS", "shift_jis" },
    StringEncodingConverterName { ISOLatin2StringEncoding, "ISO-8859-2", "iso-8859-2" },
    StringEncodingConverterName { UnicodeStringEncoding, "UTF-16", "utf-16" },
    StringEncodingConverterName { WindowsCP1251StringEncoding, "windows-1251", "windows-1251" },
    StringEncodingConverterName { WindowsCP1252StringEncoding, "windows-1252", "windows-1252" },
    StringEncodingConverterName { WindowsCP1253StringEncoding, "windows-1253", "windows-1253" },
    StringEncodingConverterName { WindowsCP1254StringEncoding, "windows-1254", "windows-1254" },
    StringEncodingConverterName { WindowsCP1250StringEncoding, "windows-1250", "windows-1250" },
    StringEncodingConverterName { ISO2022JPStringEncoding, "ISO-2022-JP", "iso-2022-jp" },
    StringEncodingConverterName { MacOSRomanStringEncoding, "macintosh", "macintosh" },
    StringEncodingConverterName { UTF16BigEndianStringEncoding, "UTF-16BE", "utf-16be" },
    StringEncodingConverterName { UTF16LittleEndianStringEncoding, "UTF-16LE", "utf-16le" },
};

// The pointer leads into the static table, so it stays valid; null means the number is not listed.
const StringEncodingConverterName* stringEncodingEntry(quint32 encoding)
{
    for (const auto& entry : stringEncodingConverterNames) {
        if (entry.encoding == encoding)
            return &entry;
    }
    return nullptr;
}

struct StringEncodingConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using StringEncodingConverter = std::unique_ptr<UConverter, StringEncodingConverterCloser>;

// A converter that stops at the first invalid or unmappable sequence either way.
StringEncodingConverter openStrictConverter(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    StringEncodingConverter converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    // By default ICU puts substitution characters in place of bad input. The stop callbacks turn
    // it into an error status instead, which the conversions below answer with nullopt.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

std::optional<QString> decodeWithConverter(const QByteArray& bytes, const char* icuName)
{
    const StringEncodingConverter converter = openStrictConverter(icuName);
    if (!converter)
        return std::nullopt;
    // No encoding gives more UTF-16 units than bytes, but a lone byte may give two.
    QString text(2 * bytes.size() + 2, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()),
        int32_t(text.size()), bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    text.truncate(length);
    // A converter may pass the byte-order mark on as U+FEFF instead of consuming it: EF BB BF 41
    // read as UTF-8 would then give two units where "A" is wanted. Just one is removed here, and
    // only for converter names that begin with "UTF".
    if (text.startsWith(QChar(0xFEFF)) && QByteArray(icuName).startsWith("UTF"))
        text.remove(0, 1);
    return text;
}

} // namespace

std::optional<QString> stringWithData(const QByteArray& bytes, quint32 encoding)
{
    const StringEncodingConverterName* entry = stringEncodingEntry(encoding);
    if (!entry)
        return std::nullopt;
    return decodeWithConverter(bytes, entry->icuName);
}

std::optional<QString> stringWithData(const QByteArray& bytes, const QString& ianaCharsetName)
{
    // Zero is free to mean "no number" because no table entry uses it. A name that ICU knows but
    // the table lacks, such as KOI8-R, is opened directly further down.
    if (const quint32 encoding = encodingForIANACharsetName(ianaCharsetName))
        return stringWithData(bytes, encoding);
    const QByteArray name = ianaCharsetName.trimmed().toLatin1();
    if (name.isEmpty())
        return std::nullopt;
    return decodeWithConverter(bytes, name.constData());
}

std::optional<QByteArray> dataWithString(const QString& text, quint32 encoding)
{
    const StringEncodingConverterName* entry = stringEncodingEntry(encoding);
    if (!entry)
        return std::nullopt;
    const StringEncodingConverter converter = openStrictConverter(entry->icuName);
    if (!converter)
        return std::nullopt;
    // The macro counts ten units more than the text has, which leaves room for the marks and shift
    // sequences some encodings add. Three units at up to 3 bytes each reserve (3 + 10) * 3 + 4 =
    // 43 bytes.
    QByteArray bytes(
        int(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(converter.get()))) + 4,
        Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), int32_t(bytes.size()),
        reinterpret_cast<const UChar*>(text.constData()), int32_t(text.size()), &status);
    // A character the encoding lacks ends here through the stop callback, such as "é" in US-ASCII.
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.truncate(length);
    return bytes;
}

quint32 encodingForIANACharsetName(const QString& name)
{
    // Aliases meet in the converter they open: "latin1" and "ISO-8859-1" are one.
    const QByteArray wanted = name.trimmed().toLatin1();
    if (wanted.isEmpty())
        return 0;
    const StringEncodingConverter converter = openStrictConverter(wanted.constData());
    if (!converter)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray converterName = ucnv_getName(converter.get(), &status);
    // Compares the names ICU gives the opened converters, not the spellings in the table; the
    // first match in table order wins. A name that fits no entry costs an opening for all sixteen.
    for (const auto& entry : stringEncodingConverterNames) {
        const StringEncodingConverter candidate = openStrictConverter(entry.icuName);
        status = U_ZERO_ERROR;
        if (candidate && converterName == ucnv_getName(candidate.get(), &status))
            return entry.encoding;
    }
    return 0;
}

// An alias comes back in the table's spelling: "latin1" resolves to 5, and 5 gives "iso-8859-1".
QString ianaCharsetNameForEncoding(quint32 encoding)
{
    const StringEncodingConverterName* entry = stringEncodingEntry(encoding);
    return entry ? QString::fromLatin1(entry->ianaName) : QString();
}
