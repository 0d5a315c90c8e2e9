/*
 * Runs searchTermsFromText over a table of typed texts and checks the words and single color it
 * gives back.
 */
#include "vellumark-gui/YTSearchText.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* text;
    // When false, a color name stays an ordinary word: "red leaf" keeps both.
    bool pictureSearch;
    QStringList words;
    // Spelled as in the color list, whatever case was typed; empty when none is expected.
    const char* color;
};

TEST(YTSearchText, ReadsWordsPhrasesColoursAndLetters)
{
    const QStringList colors { "Red", "Blue", "Gold" };
    // An unclosed quote runs to the end of the text. "Letter a" stays one term, but a further word
    // splits it: "letter a b" gives three.
    const QList<TextCase> cases = {
        { "red leaf", true, { "leaf" }, "Red" },
        { "red leaf", false, { "red", "leaf" }, "" },
        { "GOLD,blue star", true, { "star" }, "Gold" },
        { "\"bottle cap", true, { "bottle cap" }, "" },
        { "\"bottle cap\" red", true, { "bottle cap" }, "" },
        { "\"", true, { "\"" }, "" },
        { "Letter a", true, { "Letter a" }, "" },
        { "letter ab", true, { "letter", "ab" }, "" },
        { "letter a b", true, { "letter", "a", "b" }, "" },
        { " , , ", true, {}, "" },
        { "it's 100% *", true, { "it's", "100%", "*" }, "" },
    };
    for (const TextCase& c : cases) {
        const YTSearchTerms terms = searchTermsFromText(QString::fromUtf8(c.text), c.pictureSearch, colors);
        EXPECT_EQ(terms.words, c.words) << c.text;
        EXPECT_EQ(terms.color, QString::fromLatin1(c.color)) << c.text;
    }
}

} // namespace
