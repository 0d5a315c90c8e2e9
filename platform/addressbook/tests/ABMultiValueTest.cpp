/*
 * Tests the ordered list of values, labels and identifiers that a multi-value property holds.
 * Entries are addressed either by index, which shifts as entries come and go, or by identifier,
 * which stays with its entry; the tests go back and forth between the two. They also pin down the
 * choice of primary entry, the independence of copies and the type derived from the values held.
 */
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABGlobals.h"

#include <QDateTime>
#include <QPointF>
#include <QRegularExpression>
#include <QUuid>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace platform;

TEST(ABMultiValue, EntriesKeepOrderLabelsAndIdentifiers)
{
    ABMultiValue phones;
    const QString work = phones.addValue("555-0100", kABWorkLabel);
    const QString mobile = phones.addValue("555-0199", kABPhoneMobileLabel);
    // Inserting at 0 pushes the earlier entries back by one: work moves from index 0 to 1 and
    // mobile from 1 to 2, which the lookups below rely on.
    const QString first = phones.insertValue("555-0001", "Cabin", 0);
    ASSERT_EQ(phones.count(), 3);
    EXPECT_NE(work, mobile);
    EXPECT_EQ(phones.identifierAtIndex(0), first);
    EXPECT_EQ(phones.labelAtIndex(0), "Cabin");
    EXPECT_EQ(phones.valueAtIndex(2), "555-0199");
    EXPECT_EQ(phones.labelAtIndex(2), "_$!<Mobile>!$_");
    EXPECT_EQ(phones.indexForIdentifier(work), 1);
    EXPECT_EQ(phones.indexForIdentifier("missing"), -1);

    // Replacing a label or a value edits the entry in place, so its identifier must survive both
    // calls.
    EXPECT_TRUE(phones.replaceLabelAtIndex(1, kABPhoneMainLabel));
    EXPECT_TRUE(phones.replaceValueAtIndex(1, "555-0101"));
    EXPECT_EQ(phones.identifierAtIndex(1), work);
    EXPECT_TRUE(phones.removeValueAndLabelAtIndex(0));
    // Removing the entry in front moves work from index 1 back to 0. A stored index would now be
    // stale, while the identifier still finds the entry.
    EXPECT_EQ(phones.indexForIdentifier(work), 0);
    EXPECT_EQ(phones.labelAtIndex(0), kABPhoneMainLabel);
}

TEST(ABMultiValue, IdentifiersAreUpperCaseUuidsAndOnlyTheirOwnTextNamesThem)
{
    ABMultiValue mails;
    const QString identifier = mails.addValue("a@example.org", kABWorkLabel);
    // The pattern fixes the version digit at 4 and the variant digit at 8, 9, A or B, which is the
    // form of a random UUID.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$")
                    .match(identifier)
                    .hasMatch())
        << identifier.toStdString();
    EXPECT_EQ(QUuid::fromString(identifier).toString(QUuid::WithoutBraces).toUpper(), identifier);
    // Identifiers are compared as text and not as parsed UUIDs: lower case or added braces would
    // parse to the same UUID, yet must find nothing.
    EXPECT_EQ(mails.indexForIdentifier(identifier.toLower()), -1);
    EXPECT_EQ(mails.indexForIdentifier("{" + identifier + "}"), -1);
    mails.addValue("b@example.org", kABHomeLabel);
    EXPECT_TRUE(mails.setPrimaryIdentifier(mails.identifierAtIndex(1)));
    EXPECT_EQ(mails.primaryIdentifier(), mails.identifierAtIndex(1));
}

TEST(ABMultiValue, OutOfRangeIndicesChangeNothing)
{
    ABMultiValue values;
    values.addValue("a", kABHomeLabel);
    const ABMultiValue before = values;
    // With one entry the valid index is 0, so these cover a negative index, the first one past the
    // end and one far beyond it.
    for (int index : { -1, 1, 5 }) {
        EXPECT_FALSE(values.valueAtIndex(index).isValid()) << index;
        EXPECT_TRUE(values.labelAtIndex(index).isEmpty()) << index;
        EXPECT_FALSE(values.removeValueAndLabelAtIndex(index)) << index;
        EXPECT_FALSE(values.replaceValueAtIndex(index, "b")) << index;
        EXPECT_FALSE(values.replaceLabelAtIndex(index, kABWorkLabel)) << index;
    }
    // Insertion is tried at 2 and not at 1, because 1 is the position directly behind the single
    // entry and would leave no gap.
    EXPECT_TRUE(values.insertValue("c", kABOtherLabel, 2).isEmpty());
    EXPECT_TRUE(values.insertValue("c", kABOtherLabel, -1).isEmpty());
    EXPECT_EQ(values, before);
}

TEST(ABMultiValue, PrimaryIdentifierFallsBackToTheFirstEntry)
{
    ABMultiValue emails;
    EXPECT_TRUE(emails.primaryIdentifier().isEmpty());
    const QString home = emails.addValue("a@example.org", kABHomeLabel);
    const QString work = emails.addValue("b@example.org", kABWorkLabel);
    EXPECT_EQ(emails.primaryIdentifier(), home);

    EXPECT_TRUE(emails.setPrimaryIdentifier(work));
    EXPECT_EQ(emails.primaryIdentifier(), work);
    // A refused identifier must not clear the earlier choice: work is still primary after both
    // failed calls.
    EXPECT_FALSE(emails.setPrimaryIdentifier("unknown"));
    EXPECT_FALSE(emails.setPrimaryIdentifier(""));
    EXPECT_EQ(emails.primaryIdentifier(), work);

    // Removing the chosen primary entry must not leave its identifier behind; the answer falls
    // back to home, which is now the first entry.
    emails.removeValueAndLabelAtIndex(emails.indexForIdentifier(work));
    EXPECT_EQ(emails.primaryIdentifier(), home);
}

TEST(ABMultiValue, CopiesAreIndependent)
{
    ABMultiValue original;
    original.addValue("a", kABHomeLabel);
    ABMultiValue copy = original;
    copy.replaceValueAtIndex(0, "b");
    // The primary choice is changed on the copy too, so that neither the value nor this setting
    // may reach the original.
    copy.setPrimaryIdentifier(copy.identifierAtIndex(0));
    EXPECT_EQ(original.valueAtIndex(0), "a");
    EXPECT_NE(copy, original);
}

TEST(ABMultiValue, PropertyTypeIsTheTypeAllValuesShare)
{
    const QVariantMap address { { kABAddressCityKey, "Bergen" } };
    const struct {
        const char* what;
        QVariantList values;
        ABPropertyType type;
    } cases[] = {
        { "empty", {}, kABErrorInProperty },
        { "strings", { "a", "b" }, kABMultiStringProperty },
        { "addresses", { address, address }, kABMultiDictionaryProperty },
        { "dates", { QDateTime::currentDateTimeUtc() }, kABMultiDateProperty },
        { "integers", { 1, qint64(2) }, kABMultiIntegerProperty },
        { "mixed", { "a", address }, kABErrorInProperty },
        { "no property-list value", { QVariant(QPointF(1, 2)) }, kABErrorInProperty },
    };
    // Each case starts from an empty list, so the type depends on that case's values alone. An int
    // next to a qint64 still counts as integers, while a string next to a dictionary shares no
    // type and gives kABErrorInProperty.
    for (const auto& c : cases) {
        ABMultiValue values;
        for (const QVariant& value : c.values)
            values.addValue(value, kABOtherLabel);
        EXPECT_EQ(values.propertyType(), c.type) << c.what;
    }
}
