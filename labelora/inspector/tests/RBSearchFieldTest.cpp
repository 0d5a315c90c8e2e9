#include "labelora/inspector/RBSearchField.h"

#include "platform/foundation/RunLoop.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(RBSearchFieldTest, TypingReportsOnceAfterThePauseAndClearingAtOnce)
{
    RBSearchField field(QRect(0, 0, 160, 32));
    QStringList reported;
    field.setSearchHandler([&](const QString& text) { reported << text; });
    EXPECT_EQ(field.placeholderText(), QStringLiteral("Search"));
    EXPECT_FALSE(field.clearButton()->isVisible());
    QTest::keyClicks(&field, QStringLiteral("abc"));
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(field.clearButton()->isVisible());
    platform::runUntil([&] { return !reported.isEmpty(); }, 2.0);
    EXPECT_EQ(reported, QStringList({ QStringLiteral("abc") }));

    // The clear button reports the empty text at once, and no pending report follows.
    QTest::keyClicks(&field, QStringLiteral("d"));
    field.clearButton()->trigger();
    EXPECT_EQ(reported, QStringList({ QStringLiteral("abc"), QString() }));
    EXPECT_FALSE(field.searchPending());
    platform::runUntil(0.7);
    EXPECT_EQ(reported.size(), 2);
    // Clearing an empty field does nothing.
    field.deleteSearchTextAction();
    EXPECT_EQ(reported.size(), 2);
    EXPECT_TRUE(field.searchStr().isEmpty());
}

} // namespace
