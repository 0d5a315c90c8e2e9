/*
 * Checks the name text built from an address book person, and the row heights and point sizes that
 * go with a table font size index. Each name case is a plain Card that personOf turns into a
 * person, and personName then joins the parts by name order and sort field.
 */
#include "labelora/output/RBContactRows.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABTypedefs.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Card {
    const char* first = "";
    const char* middle = "";
    const char* last = "";
    const char* organisation = "";
    bool company = false;
    const char* zip = "";
};

ABPersonRef personOf(const Card& card)
{
    auto person = std::make_shared<ABPerson>();
    // Empty parts are stored as empty strings, so the joining must skip them: "Ann" with no last
    // name gives "Ann", without a stray space.
    person->setValue(QString::fromUtf8(card.first), kABFirstNameProperty);
    person->setValue(QString::fromUtf8(card.middle), kABMiddleNameProperty);
    person->setValue(QString::fromUtf8(card.last), kABLastNameProperty);
    person->setValue(QString::fromUtf8(card.organisation), kABOrganizationProperty);
    if (card.company)
        person->setValue(qint64(kABShowAsCompany), kABPersonFlags);
    // The first character is read directly, so zip must not be null; an empty one leaves the card
    // without addresses.
    if (*card.zip) {
        ABMultiValue addresses;
        // This decoy comes first and is not primary, so a name ending in 99999 would show that the
        // wrong address was read.
        addresses.addValue(QVariantMap { { kABAddressZIPKey, "99999" } }, kABWorkLabel);
        const QString primary = addresses.addValue(QVariantMap { { kABAddressZIPKey, card.zip } }, kABHomeLabel);
        addresses.setPrimaryIdentifier(primary);
        person->setValue(QVariant::fromValue(addresses), kABAddressProperty);
    }
    return person;
}

} // namespace

TEST(RBContactRows, PersonNames)
{
    struct Case {
        Card card;
        bool firstNameFirst;
        qint64 sortField;
        const char* name;
    };
    // Sort field 3 appends the ZIP code, but only to a name that is not empty.
    const Case cases[] = {
        { { "Ann", "B.", "Lee" }, true, 0, "Ann B. Lee" },
        { { "Ann", "B.", "Lee" }, false, 0, "Lee Ann B." },
        { { "Ann", "", "" }, false, 0, "Ann" },
        { { "", "", "Lee" }, true, 0, "Lee" },
        { { "Ann", "", "Lee", "", false, "12345" }, true, 3, "Ann Lee - 12345" },
        { { "Ann", "", "Lee", "", false, "12345" }, true, 0, "Ann Lee" },
        { { "Ann", "", "Lee" }, true, 3, "Ann Lee" },
        { { "Ann", "", "Lee", "Acme", true }, true, 0, "Acme" },
        // An organisation without the company flag is no name.
        { { "", "", "", "Acme" }, true, 0, "" },
        { { "", "", "", "", false, "12345" }, true, 3, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(rb_contact_rows::personName(*personOf(c.card), c.firstNameFirst, c.sortField), c.name) << c.name;
}

TEST(RBContactRows, FontSizes)
{
    EXPECT_EQ(rb_contact_rows::fontSizeForTableFontSize(0).rowHeight, 15);
    EXPECT_EQ(rb_contact_rows::fontSizeForTableFontSize(1).pointSize, 13);
    EXPECT_EQ(rb_contact_rows::fontSizeForTableFontSize(7).rowHeight, 18);
}
