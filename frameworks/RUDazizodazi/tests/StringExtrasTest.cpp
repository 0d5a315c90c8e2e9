/*
 * Checks the escaping of text for use in an address query, and the plain substring test.
 */
#include "frameworks/RUDazizodazi/StringExtras.h"

#include <gtest/gtest.h>

TEST(StringExtras, EscapesAllButUnreservedCharactersForAddressQueries)
{
    // Escaping works on UTF-8 bytes, so one character may give several escapes: the euro sign
    // becomes %E2%82%AC. A space becomes %20, not a plus sign.
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a&b=c?d#e/f+g%h", "a%26b%3Dc%3Fd%23e%2Ff%2Bg%25h"},
        {"x@y:z;'\"<>", "x%40y%3Az%3B%27%22%3C%3E"},
        {"Grüße €", "Gr%C3%BC%C3%9Fe%20%E2%82%AC"},
        {"\n", "%0A"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(stringForUseInHTTPGetArguments(text), escaped) << text.toStdString();
}

TEST(StringExtras, ContainsStringIsCaseSensitive)
{
    EXPECT_TRUE(containsString("AT+CMGL", "+CMG"));
    EXPECT_FALSE(containsString("AT+CMGL", "cmg"));
    // The empty string is part of every string.
    EXPECT_TRUE(containsString("abc", ""));
    EXPECT_FALSE(containsString("", "a"));
}
