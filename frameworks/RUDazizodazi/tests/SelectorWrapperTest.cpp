/*
 * Checks that a wrapped handler passes its argument in and its answer out, and that an empty
 * wrapper or a handler without an answer counts as false.
 */
#include "frameworks/RUDazizodazi/SelectorWrapper.h"

#include <gtest/gtest.h>

TEST(SelectorWrapper, AnswersWhatTheHandlerAnswers)
{
    QStringList seen;
    const QKSelectorWrapper<> modify = [&](const QVariant& change) {
        seen << change.toString();
        return change.toString() == "known";
    };
    EXPECT_TRUE(performSelectorAndReturnBool(modify, QString("known")));
    EXPECT_FALSE(performSelectorAndReturnBool(modify, QString("other")));
    EXPECT_EQ(seen, QStringList({"known", "other"}));

    // With other argument types the handler may return any value a QVariant can hold, not just a
    // bool.
    const QKSelectorWrapper<int> add = [](int n) { return QString("id-%1").arg(n); };
    EXPECT_EQ(add.perform(7), QVariant(QString("id-7")));
}

TEST(SelectorWrapper, EmptyOrSilentHandlersAnswerFalse)
{
    const QKSelectorWrapper<> empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_FALSE(performSelectorAndReturnBool(empty, QVariant(1)));

    int calls = 0;
    // This handler returns nothing: it still runs once, but its missing answer reads as false.
    const QKSelectorWrapper<> silent = [&](const QVariant&) { ++calls; };
    EXPECT_FALSE(performSelectorAndReturnBool(silent, QVariant(1)));
    EXPECT_EQ(calls, 1);
}
