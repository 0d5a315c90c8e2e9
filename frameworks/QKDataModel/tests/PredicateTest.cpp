/*
 * Checks how a smart group picks people by the names of the plain groups they belong to. Three
 * people are placed in two groups, then one smart group is given a series of predicates and its
 * members are compared by first name.
 */
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKPredicate.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSmartGroup.h"

namespace {

class GroupPredicates : public LibraryFixture {
protected:
    QKPersonRef person(const QString& first)
    {
        auto made = added<QKPerson>(*library);
        made->setValue(first, QKFirstNameProperty);
        return made;
    }
    // Sorted, so the expected lists do not depend on the order in which members come back.
    QStringList names(const QKRecordList& people)
    {
        QStringList result;
        for (const QKRecordRef& member : people)
            result.append(member->valueForProperty(QKFirstNameProperty).toString());
        result.sort();
        return result;
    }
};

} // namespace

TEST_F(GroupPredicates, ASmartGroupMatchesByThePlainGroupsOfItsPeople)
{
    const QKPersonRef ann = person("Ann");
    const QKPersonRef bob = person("Bob");
    person("Cy");
    auto club = added<QKGroup>(*library);
    club->setValue(QStringLiteral("Club"), QKGroupNameProperty);
    auto choir = added<QKGroup>(*library);
    choir->setValue(QStringLiteral("Choir"), QKGroupNameProperty);
    club->addMember(ann);
    club->addMember(bob);
    choir->addMember(bob);
    auto smart = added<QKSmartGroup>(*library);
    smart->setValue(QStringLiteral("Not only the club"), QKGroupNameProperty);
    ASSERT_TRUE(library->save());

    // The group name is compared without regard to case, as "club" finds Club. Bob is in Club and
    // Choir, so "notEquals Club" fails for him until "any" lets Choir alone satisfy it; Ann has
    // only Club and fails both ways.
    const struct {
        const char* op;
        const char* group;
        bool any;
        QStringList members;
    } cases[] = {
        { "equals", "club", false, { "Ann", "Bob" } },
        { "equals", "Choir", true, { "Bob" } },
        // Every group must differ, or (any) one group is enough; Cy has none.
        { "notEquals", "Club", false, { "Cy" } },
        { "notEquals", "Club", true, { "Bob" } },
    };
    for (const auto& c : cases) {
        QVariantMap predicate = qkComparisonPredicate(
            qkGroupNamesKeyPath, *qkPredicateOperatorNamed(c.op), QString::fromLatin1(c.group));
        if (c.any)
            predicate.insert(QStringLiteral("modifier"), QStringLiteral("any"));
        // The new predicate is not saved, so members() has to answer for the one just set and not
        // for that of the previous row.
        smart->setPredicate(predicate);
        EXPECT_EQ(names(smart->members()), c.members) << c.op << " " << c.group << (c.any ? " any" : "");
    }
}
