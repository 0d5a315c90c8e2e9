/*
 * Checks which words a SpellChecker flags and how it picks its dictionary. The tests of English
 * words share one checker over the installed dictionary and are skipped when that is not en_US.
 * The tests of dictionary choice pass their own folders instead, so they do not depend on what is
 * installed.
 */
#include "platform/text/SpellChecker.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// SUITE_TEST_DATA_DIR has to be a string literal, as it is joined to "/spelling" while compiling.
QString spellingFixture(const QString& name)
{
    return QDir(QStringLiteral(SUITE_TEST_DATA_DIR "/spelling")).filePath(name);
}

// The installed en_US dictionary, as the application finds it.
SpellChecker& installedEnglish()
{
    // Built on the first call and kept until the program ends, so the tests load the dictionary
    // once.
    static SpellChecker checker(QStringLiteral("en_US"));
    return checker;
}

// A macro, because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave the helper and the test would go on. Comparing the name also skips when a different
// dictionary was found.
#define REQUIRE_INSTALLED_ENGLISH()                                                                          \
    if (installedEnglish().dictionaryName() != QStringLiteral("en_US"))                                      \
    GTEST_SKIP() << "no en_US hunspell dictionary installed (scripts/install-deps installs one)"

} // namespace

TEST(SpellChecker, InstalledDictionaryFindsMisspelledWords)
{
    REQUIRE_INSTALLED_ENGLISH();
    const SpellChecker& checker = installedEnglish();
    EXPECT_TRUE(checker.isWordMisspelled(QStringLiteral("teh")));
    EXPECT_FALSE(checker.isWordMisspelled(QStringLiteral("the")));
    EXPECT_FALSE(checker.isWordMisspelled(QStringLiteral("don't")));
    // The typographic apostrophe has to be accepted just as the straight one is.
    EXPECT_FALSE(checker.isWordMisspelled(QStringLiteral("don’t")));
    EXPECT_TRUE(checker.suggestionsForWord(QStringLiteral("teh")).contains(QStringLiteral("the")));
    // Five is the bound when no limit is passed; the second argument lowers it.
    EXPECT_LE(checker.suggestionsForWord(QStringLiteral("teh")).size(), 5);
    EXPECT_LE(checker.suggestionsForWord(QStringLiteral("teh"), 2).size(), 2);
}

// Ranges are a start and a length in the whole text, with punctuation and spaces counted. In
// "(teh), teh." the words start at 1 and 7, after the bracket and after "), ".
TEST(SpellChecker, RangesSkipAddressesNumbersAndCapitals)
{
    REQUIRE_INSTALLED_ENGLISH();
    struct Case {
        const char* text;
        QList<Range> misspelled;
    };
    const Case cases[] = {
        { "teh cat", { makeRange(0, 3) } },
        { "the cat sat", {} },
        { "Write to jon@exampel.org today", {} },
        { "See https://exampel.org/teh and wwww.exampel.org or raedme.txt", {} },
        { "Room b12x and 3rd floor", {} },
        { "The NASAX team", {} },
        { "(teh), teh.", { makeRange(1, 3), makeRange(7, 3) } },
        { "  the  qzxv\ton", { makeRange(7, 4) } },
        { "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(installedEnglish().misspelledRanges(QString::fromUtf8(c.text)), c.misspelled) << c.text;
}

// isCheckedWord is static and needs no dictionary, so nothing is skipped here. "Word" is checked
// while "WORD" is not: one leading capital does not exempt a word.
TEST(SpellChecker, UncheckedWords)
{
    const struct {
        const char* word;
        bool checked;
    } cases[] = {
        { "word", true },
        { "Word", true },
        { "WORD", false },
        { "w0rd", false },
        { "a@b", false },
        { "http://x", false },
        { "example.com", false },
        { "---", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpellChecker::isCheckedWord(QString::fromUtf8(c.word)), c.checked) << c.word;
}

// With only de and en_US to choose from, de_AT drops its region and gets de, while fr_FR and C
// match neither folder and fall back to en_US.
TEST(SpellChecker, DictionaryOfTheLanguageThenOfItsLanguageThenEnglish)
{
    const QStringList folders { spellingFixture(QStringLiteral("de")),
        spellingFixture(QStringLiteral("en_US")) };
    const struct {
        const char* language;
        const char* dictionary;
    } cases[] = {
        { "de_AT", "de" },
        { "de", "de" },
        { "en_US", "en_US" },
        { "fr_FR", "en_US" },
        { "C", "en_US" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpellChecker(QString::fromUtf8(c.language), folders).dictionaryName(),
            QString::fromUtf8(c.dictionary))
            << c.language;

    const SpellChecker german(QStringLiteral("de_DE"), folders);
    EXPECT_FALSE(german.isWordMisspelled(QStringLiteral("hallo")));
    // An English word that counts as misspelled shows that the German words are in use, not just
    // the German name.
    EXPECT_TRUE(german.isWordMisspelled(QStringLiteral("hello")));
}

TEST(SpellChecker, WithoutDictionaryNothingIsMisspelled)
{
    // The suffix turns the fixture path into one meant not to exist, so the English fallback has
    // nothing to find either. Queries then give empty answers instead of failing.
    const SpellChecker checker(
        QStringLiteral("fr_FR"), { spellingFixture(QStringLiteral("de")) + "-missing" });
    EXPECT_FALSE(checker.hasDictionary());
    EXPECT_TRUE(checker.dictionaryName().isEmpty());
    EXPECT_FALSE(checker.isWordMisspelled(QStringLiteral("qzxv")));
    EXPECT_TRUE(checker.misspelledRanges(QStringLiteral("qzxv teh")).isEmpty());
    EXPECT_TRUE(checker.suggestionsForWord(QStringLiteral("qzxv")).isEmpty());
}
