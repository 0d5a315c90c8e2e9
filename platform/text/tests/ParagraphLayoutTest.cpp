// A paragraph shaped by Qt: one run of attributes, shaped with the layout's
// font alone, gives the glyphs and places that formats give it.
#include "LayoutTestSupport.h"

#include "platform/foundation/Color.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphLayout.h"

#include <QGlyphRun>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::testing;

namespace {

// What the two ways of shaping are compared by. Glyphs and positions run in parallel, gathered
// over the glyph runs of the line in their order.
struct Shaped {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double width = 0;
};

Shaped shaped(const AttributedString& text)
{
    ParagraphLayout layout(text, Range { 0, text.length() });
    const ParagraphLine line = layout.lineAt(0, 1000);
    layout.finish();
    Shaped result;
    result.width = line.naturalTextWidth();
    for (const QGlyphRun& run : line.glyphRuns()) {
        result.glyphs += run.glyphIndexes();
        result.positions += run.positions();
    }
    return result;
}

} // namespace

TEST(ParagraphLayoutTest, OneRunShapesAsTheSameTextInRunsOfOneFont)
{
    // The samples hold letter pairs that fonts often kern, such as AV and To, and the ffi of
    // office, which some fonts join into a ligature.
    for (const auto& [family, size, characters] : { std::tuple { "Helvetica", 18.0, "Surname1234 AV To" },
             std::tuple { "Helvetica", 9.5, "Given42 office" },
             std::tuple { "DejaVu Sans Mono", 10.0, "a b c" } }) {
        const QVariantMap font { { FontAttributeName,
            Font::fontWithName(QString::fromLatin1(family), size).attributeValue() } };
        const AttributedString oneRun(QString::fromLatin1(characters), font);
        // A colour apart in the middle: two runs, shaped through formats.
        AttributedString twoRuns(oneRun);
        // The range starts at character 3 and covers two, so "Surname" is split inside the word;
        // in "a b c" it reaches exactly to the end.
        twoRuns.addAttribute(
            ForegroundColorAttributeName, QVariant::fromValue(Color::grayColor()), Range { 3, 2 });
        const Shaped alone = shaped(oneRun);
        const Shaped formatted = shaped(twoRuns);
        // Two empty results would compare equal, so without this check a font that gave no glyphs
        // would pass.
        ASSERT_FALSE(alone.glyphs.isEmpty()) << characters;
        EXPECT_EQ(alone.glyphs, formatted.glyphs) << characters;
        EXPECT_EQ(alone.positions, formatted.positions) << characters;
        EXPECT_EQ(alone.width, formatted.width) << characters;
    }
}
