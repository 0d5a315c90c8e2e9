// Activity texts: keys spell characters as the string tables do, and the
// filled-in values stay as given.
#include "Organizer/Source/calendar/LWActivityStrings.h"

#include <gtest/gtest.h>

namespace {

TEST(ActivityStrings, EscapedCharactersOfAKeyAreShownAsCharacters)
{
    struct Case {
        const char* key;
        QStringList arguments;
        QString shown;
    };
    // An escape is a backslash, a capital U and four hex digits. A small u, too few digits (\U20)
    // or a digit that is not hex (\U20G6) leaves the text as it is. The last case has its escape
    // in the argument, where it must stay undecoded.
    const Case cases[] = {
        { "Edit Event\\U2026", {}, QStringLiteral("Edit Event\u2026") },
        { "The event \\U201C%@\\U201D", { QStringLiteral("Lunch") },
            QStringLiteral("The event \u201CLunch\u201D") },
        { "lower \\u2026 and \\U20 and \\U20G6", {}, QStringLiteral("lower \\u2026 and \\U20 and \\U20G6") },
        { "ends with \\U", {}, QStringLiteral("ends with \\U") },
        { "%@", { QStringLiteral("a \\U2026 typed") }, QStringLiteral("a \\U2026 typed") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(activityString(QString::fromUtf8(c.key), c.arguments), c.shown) << c.key;
}

} // namespace
