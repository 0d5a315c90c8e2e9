/*
 * Checks the conversion between hexadecimal text and bytes in both directions. Empty bytes are the
 * right answer for empty text as well as the mark of a refusal, so the tests read the ok flag to
 * tell the two apart.
 */
#include "frameworks/RUDazizodazi/HexData.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(HexData, ReadsDigitsOfEitherCaseSkippingWhiteSpace)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // White space may even split a pair: "0 7" gives the one byte 07.
    const Case cases[] = {
        {"", {}},
        {"00ff7F", QByteArray("\x00\xff\x7f", 3)},
        {" 0A 1b\r\n\t2C ", QByteArray("\x0a\x1b\x2c", 3)},
        {"0 7", QByteArray("\x07", 1)},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(hexStringData(c.text, &ok), c.bytes) << c.text.toStdString();
        EXPECT_TRUE(ok) << c.text.toStdString();
    }
}

TEST(HexData, RejectsOddCountsAndForeignCharacters)
{
    // QChar(6) is a control character, not white space; the last text holds Arabic-Indic digits,
    // which Unicode counts as digits.
    for (const QString& text : QStringList{"abc", "0g", "12-34", "0x12", QString("12") + QChar(6), "\u0660\u0661"}) {
        bool ok = true;
        EXPECT_TRUE(hexStringData(text, &ok).isEmpty()) << text.toStdString();
        EXPECT_FALSE(ok) << text.toStdString();
    }
}

TEST(HexData, WritesTwoDigitsPerByteAndReadsThemBack)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    const QString text = hexString(all);
    EXPECT_EQ(text.size(), 512);
    EXPECT_TRUE(text.startsWith("000102"));
    EXPECT_TRUE(text.endsWith("fdfeff"));
    EXPECT_EQ(hexStringData(text), all);
}
