/*
 * Checks decoding and encoding by encoding number, the mapping between numbers and charset names,
 * and the decoder that picks an encoding from the bytes alone. Strict conversion is the common
 * rule of the first group: bytes or characters that do not fit give std::nullopt, not replacement
 * characters. RBTextFileDecoder takes no encoding from the caller, and reports the one it used
 * through a pointer.
 */
#include "frameworks/RUDazizodazi/StringEncoding.h"
#include "frameworks/RUDazizodazi/RBTextFileDecoder.h"

#include <gtest/gtest.h>

TEST(StringEncoding, DecodesValidBytesAndRefusesInvalidOnes)
{
    struct Case {
        QByteArray bytes;
        quint32 encoding;
        std::optional<QString> text;
    };
    // Byte order marks are dropped from the text, and UTF-16 without one is read as big-endian, so
    // 00 78 is "x". An odd number of UTF-16 bytes, a lone lead byte such as 82 in Shift JIS, a
    // byte above 7F in ASCII and an unknown encoding number are all refused. Data with zero bytes
    // needs its length spelled out, since a plain literal would end at the first zero.
    const Case cases[] = {
        { "caf\xC3\xA9", UTF8StringEncoding, QString::fromUtf8("caf\xC3\xA9") },
        { "\xEF\xBB\xBFx", UTF8StringEncoding, "x" },
        { "caf\xE9", UTF8StringEncoding, std::nullopt },
        { "ab\xC3", UTF8StringEncoding, std::nullopt },
        { QByteArray("\xFF\xFEx\0", 4), UnicodeStringEncoding, "x" },
        { QByteArray("\xFE\xFF\0x", 4), UnicodeStringEncoding, "x" },
        { QByteArray("\0x", 2), UnicodeStringEncoding, "x" },
        { QByteArray("\0x\0", 3), UnicodeStringEncoding, std::nullopt },
        { "caf\xE9", ISOLatin1StringEncoding, QString::fromUtf8("caf\xC3\xA9") },
        { "\xB1", ISOLatin2StringEncoding, QString::fromUtf8("\xC4\x85") },
        { "\x80", WindowsCP1252StringEncoding, QString::fromUtf8("\xE2\x82\xAC") },
        { "\x82", ShiftJISStringEncoding, std::nullopt },
        { "\xC0", WindowsCP1251StringEncoding, QString::fromUtf8("\xD0\x90") },
        { "\xE1", WindowsCP1253StringEncoding, QString::fromUtf8("\xCE\xB1") },
        { "\xF0", WindowsCP1254StringEncoding, QString::fromUtf8("\xC4\x9F") },
        { "\xB9", WindowsCP1250StringEncoding, QString::fromUtf8("\xC4\x85") },
        { "\x82\xA0", ShiftJISStringEncoding, QString::fromUtf8("\xE3\x81\x82") },
        { "\xA4\xA2", JapaneseEUCStringEncoding, QString::fromUtf8("\xE3\x81\x82") },
        { "\x1B$B$\"\x1B(B", ISO2022JPStringEncoding, QString::fromUtf8("\xE3\x81\x82") },
        { "\x8A", MacOSRomanStringEncoding, QString::fromUtf8("\xC3\xA4") },
        { "\x80", ASCIIStringEncoding, std::nullopt },
        { "x", 9999, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(stringWithData(c.bytes, c.encoding), c.text)
            << c.encoding << " " << c.bytes.toHex().toStdString();
}

TEST(StringEncoding, MacOSRomanAcceptsEveryByte)
{
    // The encoding has a character for all 256 byte values, so no input can be refused, and each
    // byte becomes one UTF-16 unit.
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const auto text = stringWithData(all, MacOSRomanStringEncoding);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), 256);
}

TEST(StringEncoding, NamesAndNumbersMeet)
{
    // Names match without regard to case or surrounding spaces, and aliases such as "latin1" lead
    // to the same number. 0 stands for a name that is not known.
    const std::pair<QString, quint32> cases[] = {
        { "utf-8", UTF8StringEncoding },
        { "UTF8", UTF8StringEncoding },
        { " ISO-8859-1 ", ISOLatin1StringEncoding },
        { "latin1", ISOLatin1StringEncoding },
        { "windows-1252", WindowsCP1252StringEncoding },
        { "Shift_JIS", ShiftJISStringEncoding },
        { "us-ascii", ASCIIStringEncoding },
        { "utf-16", UnicodeStringEncoding },
        { "no-such-charset", 0 },
        { "", 0 },
    };
    for (const auto& [name, encoding] : cases)
        EXPECT_EQ(encodingForIANACharsetName(name), encoding) << name.toStdString();
    EXPECT_EQ(ianaCharsetNameForEncoding(UTF8StringEncoding), "utf-8");
    EXPECT_EQ(ianaCharsetNameForEncoding(4711), "");
    // This overload takes a charset name in place of a number; an unknown name gives std::nullopt,
    // just like bytes that do not decode.
    EXPECT_EQ(stringWithData("caf\xE9", "ISO-8859-1"), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(stringWithData("caf\xE9", "utf-8"), std::nullopt);
    EXPECT_EQ(stringWithData("x", "no-such-charset"), std::nullopt);
}

TEST(StringEncoding, EncodesOnlyWhatTheEncodingHolds)
{
    EXPECT_EQ(
        dataWithString(QString::fromUtf8("caf\xC3\xA9"), UTF8StringEncoding), QByteArray("caf\xC3\xA9"));
    EXPECT_EQ(
        dataWithString(QString::fromUtf8("caf\xC3\xA9"), ISOLatin1StringEncoding), QByteArray("caf\xE9"));
    // Latin 1 has no euro sign, so the whole conversion fails instead of putting a question mark
    // in its place.
    EXPECT_EQ(dataWithString(QString::fromUtf8("\xE2\x82\xAC"), ISOLatin1StringEncoding), std::nullopt);
    EXPECT_EQ(dataWithString("x", 9999), std::nullopt);
}

TEST(RBTextFileDecoder, ChoosesTheEncoding)
{
    using Encoding = RBTextFileDecoder::Encoding;
    struct Case {
        QByteArray bytes;
        Encoding encoding;
        QString text;
    };
    // A byte order mark decides first and is removed. Without one, valid UTF-8 is taken as such,
    // and anything else falls back to Windows-1252. In "ab" C3 the last byte opens a sequence that
    // never ends, so it is read as the single character U+00C3.
    const Case cases[] = {
        { "plain", Encoding::UTF8, "plain" },
        { "\xEF\xBB\xBFx", Encoding::UTF8, "x" },
        { QByteArray("\xFF\xFEx\0", 4), Encoding::UTF16LittleEndian, "x" },
        { QByteArray("\xFE\xFF\0x", 4), Encoding::UTF16BigEndian, "x" },
        { "caf\xC3\xA9", Encoding::UTF8, QString::fromUtf8("caf\xC3\xA9") },
        { "caf\xE9 \x80", Encoding::Windows1252, QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC") },
        // A truncated UTF-8 sequence is not UTF-8.
        { "ab\xC3", Encoding::Windows1252, QString::fromUtf8("ab\xC3\x83") },
    };
    for (const Case& c : cases) {
        Encoding used {};
        EXPECT_EQ(RBTextFileDecoder::decode(c.bytes, &used), c.text) << c.bytes.toHex().toStdString();
        EXPECT_EQ(used, c.encoding) << c.bytes.toHex().toStdString();
    }
}
