// Refused vCard text: the error names the line, and the file when there is one.
#include "platform/addressbook/VCardReader.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One refused text with the exact message expected for it; an empty file name stands for text that
// came from no file.
struct RefusedCards {
    const char* name;
    const char* text;
    const char* fileName;
    const char* error;
};

class VCardReaderRefuses : public ::testing::TestWithParam<RefusedCards> { };

TEST_P(VCardReaderRefuses, WithAnErrorNamingTheLineAndTheFile)
{
    Error error;
    // The warnings list is null here, so the reader must cope without one while still filling in
    // the error.
    EXPECT_FALSE(readVCards(GetParam().text, nullptr, &error, QString::fromUtf8(GetParam().fileName)));
    EXPECT_EQ(error.domain(), VCardErrorDomain);
    EXPECT_EQ(error.localizedDescription(), QString::fromUtf8(GetParam().error));
}

const RefusedCards refusedCards[] = {
    { "NeverEnded", "BEGIN:VCARD\r\nFN:A\r\n", "people.vcf",
        "people.vcf: line 1: BEGIN:VCARD is never ended." },
    { "NestedBegin", "BEGIN:VCARD\nFN:A\nBEGIN:VCARD\n", "work/ann.vcf",
        "work/ann.vcf: line 3: BEGIN:VCARD cannot begin here." },
    { "EndWithoutBegin", "FN:A\r\nEND:VCARD\r\n", "b.vcf", "b.vcf: line 2: END:VCARD without its BEGIN." },
    // Folded lines count as the line they begin on.
    { "AfterAFoldedLine", "BEGIN:VCARD\r\nNOTE:one\r\n two\r\nEND:VCALENDAR\r\n", "c.vcf",
        "c.vcf: line 4: END:VCALENDAR without its BEGIN." },
    { "TextOfNoFile", "BEGIN:VCARD\r\nFN:A\r\n", "", "Line 1: BEGIN:VCARD is never ended." },
};

// The name of each case becomes part of the test's name, so it must be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Texts, VCardReaderRefuses, ::testing::ValuesIn(refusedCards),
    [](const ::testing::TestParamInfo<RefusedCards>& info) { return std::string(info.param.name); });

TEST(VCardReader, WarningsOfAFileNameTheFile)
{
    QStringList warnings;
    const auto cards = readVCards(
        "FN:Stray\r\nBEGIN:VCARD\r\nno colon here\r\nFN:A\r\nEND:VCARD\r\n", &warnings, nullptr, "d.vcf");
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->size(), 1);
    EXPECT_EQ(warnings,
        QStringList({ "d.vcf: line 1 lies outside any card and is skipped.",
            "d.vcf: line 3 cannot be read and is skipped." }));
}

struct ReadHead {
    const char* line;
    const char* group;
    const char* name;
    // "KEY=value" for each parameter, joined by "|".
    const char* parameters;
    const char* value;
};

// A line's head: its group, its name in upper case and its parameters,
// quotes taken out and unquoted semicolons splitting them.
TEST(VCardReader, HeadsGiveGroupNameAndParameters)
{
    // In the fourth row the quotes keep HOME,WORK together as one value. In the fifth, words
    // without an equals sign become TYPE parameters. In the sixth, the quoted semicolon stays
    // inside the key, which gives Q;UOTED, and the blanks around Type and cell are dropped. The
    // last row shows that the value starts after the first colon and keeps the later ones.
    const ReadHead heads[] = {
        { "NOTE:x", "", "NOTE", "", "x" },
        { "note:x", "", "NOTE", "", "x" },
        { "FN :x", "", "FN", "", "x" },
        { "item1.TEL;type=CELL;TYPE=\"HOME,WORK\":+1", "item1", "TEL", "TYPE=CELL|TYPE=HOME,WORK", "+1" },
        { "ADR;HOME;pref:;;Street", "", "ADR", "TYPE=HOME|TYPE=pref", ";;Street" },
        { "X-A;\"q;uoted\"=\"a;b\";Type = cell :v", "", "X-A", "Q;UOTED=a;b|TYPE=cell", "v" },
        { "EMAIL;x-Custom=Yes;Typo=no:a@b", "", "EMAIL", "X-CUSTOM=Yes|TYPO=no", "a@b" },
        { "G.N\xc3\xa4ME:v", "G", "N\xc3\x84ME", "", "v" },
        { "URL:http://a.example/b:c", "", "URL", "", "http://a.example/b:c" },
    };
    for (const ReadHead& head : heads) {
        SCOPED_TRACE(head.line);
        // Each head is put into a card of its own, so exactly one property must come out and
        // nothing from another row can stand in for it.
        const auto cards
            = readVCards(QByteArray("BEGIN:VCARD\r\n") + head.line + "\r\nEND:VCARD\r\n", nullptr, nullptr);
        ASSERT_TRUE(cards);
        ASSERT_EQ(cards->size(), 1);
        ASSERT_EQ(cards->first().properties.size(), 1);
        const VCardProperty& property = cards->first().properties.first();
        EXPECT_EQ(property.group, QString::fromUtf8(head.group));
        EXPECT_EQ(property.name, QString::fromUtf8(head.name));
        QStringList parameters;
        // Keys are compared as the reader returns them, in upper case, while the values keep the
        // case they were written in.
        for (const auto& [key, value] : property.parameters)
            parameters.append(key + QLatin1Char('=') + value);
        EXPECT_EQ(parameters.join(QLatin1Char('|')), QString::fromUtf8(head.parameters));
        EXPECT_EQ(property.value, QString::fromUtf8(head.value));
    }
}

TEST(VCardReader, HeadsOfNoValidNameAreSkipped)
{
    // These have two groups, no name before the parameters, a blank inside the name, a group
    // without a name, and nothing before the colon. A blank after the name, as in the table above,
    // is accepted; one inside it is not.
    for (const char* line : { "a.b.NOTE:x", ";TYPE=HOME:x", "NO TE:x", "item1.:x", ":x" }) {
        SCOPED_TRACE(line);
        QStringList warnings;
        const auto cards
            = readVCards(QByteArray("BEGIN:VCARD\r\n") + line + "\r\nEND:VCARD\r\n", &warnings, nullptr);
        ASSERT_TRUE(cards);
        ASSERT_EQ(cards->size(), 1);
        // A bad head costs only its own line: the card is still returned, without the property and
        // with a single warning.
        EXPECT_TRUE(cards->first().properties.isEmpty());
        EXPECT_EQ(warnings.size(), 1);
    }
}

} // namespace
