/*
 * Turns a file's bytes into text by trying the strongest evidence first: a byte-order mark, then a
 * strict UTF-8 pass, then Windows-1252 as the last resort. decode() drives the other functions and
 * reports the encoding it settled on through an optional out parameter.
 */
#include "frameworks/RUDazizodazi/RBTextFileDecoder.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>

#include <memory>

namespace {

struct TextFileConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

std::optional<QString> decodeTextFileStrictly(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    // Stateless makes a sequence cut off at the end an error instead of holding it back for a next
    // chunk.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // The conversion runs when the result is assigned to the QString, so hasError() has to be
    // asked after this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString RBTextFileDecoder::decodeWindows1252(const QByteArray& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, TextFileConverterCloser> converter(ucnv_open("windows-1252", &status));
    // Latin-1 stands in when ICU cannot supply the converter; empty input leaves here too, as an
    // empty string.
    if (U_FAILURE(status) || bytes.isEmpty())
        return QString::fromLatin1(bytes);
    // One byte gives one UTF-16 unit in this code page.
    QString text(bytes.size(), Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()),
        int32_t(text.size()), bytes.constData(), int32_t(bytes.size()), &status);
    // The text can fill the buffer to its last unit, leaving no room for ICU's terminating zero.
    // ICU reports that as a warning, which must not discard the result.
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return QString::fromLatin1(bytes);
    text.truncate(length);
    return text;
}

std::optional<RBTextFileDecoder::Encoding> RBTextFileDecoder::byteOrderMarkEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::UTF8;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::UTF16LittleEndian;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::UTF16BigEndian;
    return std::nullopt;
}

QString RBTextFileDecoder::decode(const QByteArray& bytes, Encoding* used)
{
    auto answer = [used](Encoding encoding, QString text) {
        if (used)
            *used = encoding;
        return text;
    };
    // Windows1252 stands for "no mark" here, since no mark names it; that case goes on to the
    // UTF-8 test.
    switch (byteOrderMarkEncoding(bytes).value_or(Encoding::Windows1252)) {
    case Encoding::UTF8:
        return answer(Encoding::UTF8, QString::fromUtf8(bytes.mid(3)));
    case Encoding::UTF16LittleEndian:
        return answer(
            Encoding::UTF16LittleEndian, QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2)));
    case Encoding::UTF16BigEndian:
        return answer(
            Encoding::UTF16BigEndian, QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2)));
    case Encoding::Windows1252:
        break;
    }
    // Pure ASCII and empty files pass this test and are reported as UTF8; a lone 0xE9 byte fails
    // it.
    if (auto text = decodeTextFileStrictly(bytes, QStringConverter::Utf8))
        return answer(Encoding::UTF8, std::move(*text));
    return answer(Encoding::Windows1252, decodeWindows1252(bytes));
}
