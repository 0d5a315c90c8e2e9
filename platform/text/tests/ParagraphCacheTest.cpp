// The shaped paragraphs shared among texts: a paragraph that keeps coming
// back among many that never do stays shaped, and a layout still in use is
// never lent to another text.
#include "LayoutTestSupport.h"

#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphCache.h"
#include "platform/text/ParagraphLayout.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::testing;

namespace {

std::shared_ptr<ParagraphLayout> shapedAlone(const QString& characters)
{
    const AttributedString text(characters, monospacedAttributes());
    ParagraphCache cache;
    return cache.layoutFor(text, Range { 0, text.length() });
}

} // namespace

TEST(ParagraphCacheTest, AParagraphThatKeepsComingBackStaysShapedAmongManyThatDoNot)
{
    const std::weak_ptr<ParagraphLayout> repeated = shapedAlone(QStringLiteral("Company 7"));
    ASSERT_FALSE(repeated.expired());
    // Thousands of values seen once, as the names of a merge, the repeated one every few records.
    for (int record = 0; record < 3000; ++record) {
        shapedAlone(QStringLiteral("Surname%1").arg(record));
        if (record % 50 == 0)
            EXPECT_EQ(shapedAlone(QStringLiteral("Company 7")), repeated.lock()) << record;
    }
    EXPECT_EQ(shapedAlone(QStringLiteral("Company 7")), repeated.lock());
}

TEST(ParagraphCacheTest, ALayoutInUseIsNotLentToAnotherText)
{
    const AttributedString text(QStringLiteral("Given5"), monospacedAttributes());
    ParagraphCache first;
    ParagraphCache second;
    const std::shared_ptr<ParagraphLayout> held = first.layoutFor(text, Range { 0, text.length() });
    const std::shared_ptr<ParagraphLayout> other = second.layoutFor(text, Range { 0, text.length() });
    EXPECT_NE(held, other);
    EXPECT_EQ(first.layoutFor(text, Range { 0, text.length() }), held);
}
