/*
 * Checks how a postal address is laid out as lines for different countries. A table of cases runs
 * through two formatters, one given the formats of a property list and one built without any, so
 * that it has only its own table. Each case gives an address, a default country code and the exact
 * text expected.
 */
#include "platform/addressbook/ABAddressFormatter.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Only state, country and code vary; passing an empty text shows how a layout closes the gap.
QVariantMap address(const QString& code, const QString& state = "CA", const QString& country = "Land")
{
    return { { kABAddressStreetKey, "1 Main St" }, { kABAddressCityKey, "Town" },
        { kABAddressStateKey, state }, { kABAddressZIPKey, "12345" }, { kABAddressCountryKey, country },
        { kABAddressCountryCodeKey, code } };
}

} // namespace

TEST(ABAddressFormatter, ShippedFormatsThenTheBuiltInTable)
{
    const ABAddressFormatter shipped(propertyListFromFile(SUITE_ADDRESS_FORMATS).toMap());
    const ABAddressFormatter builtIn;
    struct Case {
        const ABAddressFormatter* formatter;
        QVariantMap address;
        QString defaultCode;
        QString text;
    };
    // The address's own code is tried first, in either case, then the default code, then a general
    // layout: zz with us gives the American form with its comma, zz with yy the plain one. Empty
    // parts leave no blank line or doubled space.
    const Case cases[] = {
        { &shipped, address("us"), "us", "1 Main St\nTown, CA 12345\nLand" },
        { &shipped, address("us", ""), "", "1 Main St\nTown, 12345\nLand" },
        { &shipped, address("DE", "", ""), "", "1 Main St\n12345 Town" },
        { &shipped, address("jp"), "", "Land\n12345\nCA Town\n1 Main St" },
        { &shipped, address("gb"), "", "1 Main St\nTown\nCA\n12345\nLand" },
        // Without a code the default country's convention.
        { &shipped, address(""), "fr", "1 Main St\n12345 Town\nLand" },
        { &shipped, address("zz"), "us", "1 Main St\nTown, CA 12345\nLand" },
        { &shipped, address("zz"), "yy", "1 Main St\nTown CA 12345\nLand" },
        // The built-in table alone.
        { &builtIn, address("us"), "", "1 Main St\nTown CA 12345\nLand" },
        { &builtIn, address("za"), "", "1 Main St\nTown\nCA\n12345 Land" },
        { &builtIn, address("cn", "", ""), "", "Town 12345\n1 Main St" },
        { &builtIn, address("gb"), "de", "1 Main St\n12345 Town\nLand" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.formatter->formattedAddressFromDictionary(c.address, c.defaultCode), c.text)
            << c.address.value(kABAddressCountryCodeKey).toString().toStdString();
    EXPECT_TRUE(shipped.knowsCountry("GB"));
    // The built-in table lacks gb, which is why its last case above falls back to the German
    // layout.
    EXPECT_FALSE(builtIn.knowsCountry("gb"));
}
