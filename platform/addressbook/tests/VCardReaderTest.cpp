// Refused vCard text: the error names the line, and the file when there is one.
#include "platform/addressbook/VCardReader.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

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

} // namespace
