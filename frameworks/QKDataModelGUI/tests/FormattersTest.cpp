/*
 * Checks the two formatters that sit between typed contact text and what is shown or opened. The
 * phone half runs a table of typed and shown strings through one formatter, then tries a formatter
 * that is switched off and the clean-up of typed input. The URL half covers the scheme given to
 * bare hosts and the choice of addresses that may be opened.
 */
#include "frameworks/QKDataModelGUI/LWPhoneFormatter.h"
#include "frameworks/QKDataModelGUI/LWURLFormatter.h"

#include <gtest/gtest.h>

TEST(PhoneFormatter, FirstFormatWithAsManyPlacesAsDigitsElseAsTyped)
{
    // The formats have 10, 7, 11 and 13 places, so the digit count alone picks one: 2175550100123
    // has thirteen digits and takes the last.
    const LWPhoneFormatter formatter(
        { "(###) ###-####", "###-####", "+# (###) ###-####", "(###) ###-#### x###" });
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        { "2175550100", "(217) 555-0100" },
        { "217.555.0100", "(217) 555-0100" },
        { "5550100", "555-0100" },
        { "12175550100", "+1 (217) 555-0100" },
        { "2175550100123", "(217) 555-0100 x123" },
        { "55501", "55501" }, // no format of five places
        { "call me", "call me" },
        { "555-CALL-NOW", "555-CALL-NOW" }, // letters: kept as typed
        { "", "" },
        { "+44 20 7946 0000", "+44 20 7946 0000" }, // twelve digits, no format
        // An international number keeps its country code and grouping.
        { "+46 18 471 00 00", "+46 18 471 00 00" },
        { "+1 217 555 0100", "+1 217 555 0100" },
        { " +3314567890", " +3314567890" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatter.stringForObjectValue(c.typed), c.shown) << c.typed;
    // With false as the second argument seven digits come back ungrouped, although the format has
    // seven places.
    LWPhoneFormatter off({ "###-####" }, false);
    EXPECT_EQ(off.stringForObjectValue("5550100"), "5550100");
    EXPECT_EQ(LWPhoneFormatter::objectValueForString("  5550100 "), "5550100");
}

TEST(URLFormatter, BareHostsGetTheirSchemeAndOnlyWebAndMailOpen)
{
    EXPECT_EQ(LWURLFormatter::objectValueForString(" www.example.com "), "http://www.example.com");
    EXPECT_EQ(LWURLFormatter::objectValueForString("example.com/page"), "http://example.com/page");
    EXPECT_EQ(LWURLFormatter::objectValueForString("https://example.com"), "https://example.com");
    // Text with a space in it is not taken for a host and gets no scheme.
    EXPECT_EQ(LWURLFormatter::objectValueForString("my homepage"), "my homepage");
    EXPECT_TRUE(LWURLFormatter::openableURL("example.com").isValid());
    EXPECT_TRUE(LWURLFormatter::openableURL("mailto:ada@example.com").isValid());
    EXPECT_FALSE(LWURLFormatter::openableURL("javascript:alert(1)").isValid());
    EXPECT_FALSE(LWURLFormatter::openableURL("file:///etc/passwd").isValid());
}
