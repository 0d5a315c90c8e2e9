/*
 * Tests how a person record accepts, returns and drops property values. A value is stored only
 * when the property is known, writable and of the matching type; a refused one has to leave the
 * property without a value. Multi-valued properties travel inside a QVariant as an ABMultiValue,
 * whose entries are checked as well. The unique identifier and the image follow rules of their
 * own: the first is read-only, the second is not listed among the properties.
 */
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QDateTime>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Wraps the values in an ABMultiValue, all under the work label, and then in the QVariant that
// setValue takes. An empty list gives an empty multi-value, which is still a valid QVariant.
QVariant multiValue(const QVariantList& values)
{
    ABMultiValue multi;
    for (const QVariant& value : values)
        multi.addValue(value, kABWorkLabel);
    return QVariant::fromValue(multi);
}

} // namespace

TEST(ABPerson, PropertiesTakeValuesOfTheirTypeOnly)
{
    const QVariantMap address { { kABAddressStreetKey, "1 Main St" }, { kABAddressZIPKey, "12345" } };
    // The multi-value rows test two levels: plain text is refused where a list is due, and a list
    // is refused when its entries have the wrong type, such as an address among phones. An empty
    // list has no entry type to contradict the property and is stored.
    const struct {
        const char* what;
        QString property;
        QVariant value;
        bool stored;
    } cases[] = {
        { "first name", kABFirstNameProperty, "Ada", true },
        { "first name as number", kABFirstNameProperty, 7, false },
        { "organization", kABOrganizationProperty, "Acme", true },
        { "birthday", kABBirthdayProperty, QDateTime(QDate(1815, 12, 10), QTime(12, 0), Qt::UTC), true },
        { "birthday as text", kABBirthdayProperty, "1815-12-10", false },
        { "flags", kABPersonFlags, kABShowAsCompany | kABLastNameFirst, true },
        { "phones", kABPhoneProperty, multiValue({ "555-0100", "555-0101" }), true },
        { "empty phones", kABPhoneProperty, multiValue({}), true },
        { "phone as text", kABPhoneProperty, "555-0100", false },
        { "phones holding an address", kABPhoneProperty, multiValue({ address }), false },
        { "addresses", kABAddressProperty, multiValue({ address }), true },
        { "addresses as text", kABAddressProperty, multiValue({ "1 Main St" }), false },
        { "other dates", kABOtherDatesProperty, multiValue({ QDateTime::currentDateTimeUtc() }), true },
        { "unknown property", "Shoe Size", "42", false },
        { "unique id", kABUIDProperty, "other", false },
        { "invalid value", kABNoteProperty, QVariant(), false },
    };
    for (const auto& c : cases) {
        // A new person for each case keeps a value stored by an earlier row from hiding a refusal.
        // The unique identifier is left out of the check for no value, since a person has one from
        // the start.
        ABPerson person;
        EXPECT_EQ(person.setValue(c.value, c.property), c.stored) << c.what;
        if (c.stored)
            EXPECT_EQ(person.valueForProperty(c.property), c.value) << c.what;
        else if (c.property != kABUIDProperty)
            EXPECT_FALSE(person.valueForProperty(c.property).isValid()) << c.what;
    }
}

TEST(ABPerson, MultiValuesComeBackWithLabelsAndPrimary)
{
    ABMultiValue emails;
    emails.addValue("home@example.org", kABHomeLabel);
    const QString work = emails.addValue("work@example.org", kABWorkLabel);
    emails.setPrimaryIdentifier(work);
    const auto person = ABPerson::person();
    ASSERT_TRUE(person->setValue(QVariant::fromValue(emails), kABEmailProperty));

    const auto back = person->valueForProperty(kABEmailProperty).value<ABMultiValue>();
    EXPECT_EQ(back.labelAtIndex(1), "_$!<Work>!$_");
    // Goes from the primary identifier to its index and then to the value, so it fails if the copy
    // read back lost either the identifiers or the primary choice.
    EXPECT_EQ(back.valueAtIndex(back.indexForIdentifier(back.primaryIdentifier())), "work@example.org");
}

TEST(ABPerson, ValuesCanBeReplacedAndRemoved)
{
    ABPerson person;
    person.setValue("Ada", kABFirstNameProperty);
    person.setValue("Lovelace", kABLastNameProperty);
    person.setValue("Augusta", kABFirstNameProperty);
    EXPECT_EQ(person.valueForProperty(kABFirstNameProperty), "Augusta");
    // The first name was set twice but is listed once: the second call replaced the value.
    EXPECT_EQ(person.propertiesWithValues(), QStringList({ "First", "Last" }));

    EXPECT_TRUE(person.removeValueForProperty(kABFirstNameProperty));
    EXPECT_FALSE(person.valueForProperty(kABFirstNameProperty).isValid());
    EXPECT_FALSE(person.removeValueForProperty("Shoe Size"));
    EXPECT_FALSE(person.removeValueForProperty(kABUIDProperty));
}

TEST(ABPerson, UniqueIdsAreFreshAndReadOnly)
{
    // Both are const, so reading the identifier cannot depend on a call that changes the person.
    const ABPerson a;
    const ABPerson b;
    EXPECT_NE(a.uniqueId(), b.uniqueId());
    EXPECT_TRUE(a.uniqueId().endsWith(":ABPerson"));
    EXPECT_EQ(a.valueForProperty(kABUIDProperty), a.uniqueId());
    // An identifier passed to the constructor is kept as given, with no new one made and no suffix
    // added.
    EXPECT_EQ(ABPerson("X:ABPerson").uniqueId(), "X:ABPerson");
}

TEST(ABPerson, ImageDataIsKeptApartFromProperties)
{
    ABPerson person;
    EXPECT_TRUE(person.imageData().isEmpty());
    // The length is passed explicitly. The hex escape ends before the P, which is no hex digit, so
    // the array holds four bytes.
    person.setImageData(QByteArray("\x89PNG", 4));
    EXPECT_EQ(person.imageData().size(), 4);
    EXPECT_TRUE(person.propertiesWithValues().isEmpty());
}
