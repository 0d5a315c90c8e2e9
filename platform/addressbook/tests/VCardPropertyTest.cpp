// A content line's TYPE parameters: hasType answers as the list of types does.
#include "platform/addressbook/VCard.h"

#include <gtest/gtest.h>

using platform::VCardProperty;

TEST(VCardPropertyTest, HasTypeAnswersAsTheListOfTypes)
{
    struct Case {
        QList<std::pair<QString, QString>> parameters;
        const char* type;
    };
    // The rows cover mixed case, blanks around a type, types spread over several parameters, a
    // parameter other than TYPE, an empty entry and letters beyond ASCII. Upper-casing can change
    // the length: the sharp s becomes SS, so a comparison letter by letter would miss STRASSE.
    const Case cases[] = {
        { { { "TYPE", "home,PREF" } }, "pref" },
        { { { "type", " Work , voice" } }, "WORK" },
        { { { "TYPE", "cell" }, { "TYPE", "x-mine" } }, "X-MINE" },
        { { { "TYPE", "cell" }, { "VALUE", "home" } }, "home" },
        { { { "TYPE", "home,,work" } }, "" },
        { { { "TYPE", "stra\u00dfe" } }, "STRASSE" },
        { { { "TYPE", "\u00e9t\u00e9" } }, "\u00c9T\u00c9" },
        { {}, "home" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        VCardProperty property;
        property.name = QStringLiteral("TEL");
        property.parameters = c.parameters;
        const QString type = QString::fromUtf8(c.type);
        EXPECT_EQ(property.hasType(type), property.types().contains(type.toUpper()));
    }
    // The table only shows that both methods agree, which they could also do while both are wrong.
    // These two checks fix the answers themselves.
    VCardProperty home;
    home.parameters = { { "TYPE", "home,pref" } };
    EXPECT_TRUE(home.hasType(QStringLiteral("Pref")));
    EXPECT_FALSE(home.hasType(QStringLiteral("work")));
}
