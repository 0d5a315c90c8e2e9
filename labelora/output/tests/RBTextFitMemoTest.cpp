// The memo of merged texts checked against their boxes: an answer is found
// again only for the same characters, attributes and box size.
#include "labelora/output/RBTextFitMemo.h"

#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <gtest/gtest.h>

using platform::AttributedString;

namespace {

AttributedString helvetica(const QString& text, double size)
{
    return AttributedString(text,
        { { platform::FontAttributeName,
            platform::Font::fontWithName(QStringLiteral("Helvetica"), size).attributeValue() } });
}

} // namespace

TEST(RBTextFitMemoTest, AnswersOnlyForTheSameTextAndBoxSize)
{
    RBTextFitMemo memo;
    const QSizeF box(200, 30);
    memo.remember(helvetica(QStringLiteral("Ann"), 12), box, true);
    memo.remember(helvetica(QStringLiteral("Ann"), 48), box, false);

    struct Case {
        AttributedString text;
        QSizeF size;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        { helvetica(QStringLiteral("Ann"), 12), box, true },
        { helvetica(QStringLiteral("Ann"), 48), box, false },
        // Other attributes, another size or other characters are not known.
        { helvetica(QStringLiteral("Ann"), 24), box, std::nullopt },
        { helvetica(QStringLiteral("Ann"), 12), QSizeF(20, 30), std::nullopt },
        { helvetica(QStringLiteral("Anne"), 12), box, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.string().toStdString());
        EXPECT_EQ(memo.fits(c.text, c.size), c.expected);
    }
}

TEST(RBTextFitMemoTest, StaysBoundedOverManyTexts)
{
    RBTextFitMemo memo;
    const QSizeF box(100, 20);
    for (int i = 0; i < 10000; ++i)
        memo.remember(helvetica(QString::number(i), 12), box, true);
    // The latest text is known; the first ones gave way.
    EXPECT_EQ(memo.fits(helvetica(QStringLiteral("9999"), 12), box), true);
    EXPECT_EQ(memo.fits(helvetica(QStringLiteral("0"), 12), box), std::nullopt);
}
