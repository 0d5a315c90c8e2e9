#include "platform/addressbook/ABGroup.h"
#include "platform/addressbook/ABGlobals.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ABGroup, MembersAreAddedOnce)
{
    const auto group = ABGroup::group();
    const auto ada = ABPerson::person();
    EXPECT_TRUE(group->addMember(ada));
    EXPECT_FALSE(group->addMember(ada));
    EXPECT_FALSE(group->addMember(nullptr));
    EXPECT_EQ(group->members().size(), 1u);
    EXPECT_TRUE(group->removeMember(ada));
    EXPECT_FALSE(group->removeMember(ada));
    EXPECT_TRUE(group->setValue("Friends", kABGroupNameProperty));
    EXPECT_FALSE(group->setValue("Ada", kABFirstNameProperty));
    EXPECT_TRUE(group->uniqueId().endsWith(":ABGroup"));
}

TEST(ABGroup, SubgroupsNeverFormALoop)
{
    const auto top = ABGroup::group();
    const auto middle = ABGroup::group();
    const auto bottom = ABGroup::group();
    EXPECT_TRUE(top->addSubgroup(middle));
    EXPECT_TRUE(middle->addSubgroup(bottom));
    EXPECT_FALSE(top->addSubgroup(middle));
    EXPECT_FALSE(top->addSubgroup(top));
    EXPECT_FALSE(bottom->addSubgroup(top));
    EXPECT_FALSE(bottom->addSubgroup(middle));
    EXPECT_TRUE(top->addSubgroup(bottom));
    EXPECT_EQ(top->subgroups().size(), 2u);

    EXPECT_TRUE(middle->removeSubgroup(bottom));
    EXPECT_TRUE(bottom->addSubgroup(middle));
}
