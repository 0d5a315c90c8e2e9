/*
 * Exercises group membership and nesting through the yes-or-no results of the add and remove
 * calls, which are expected to report whether the group changed. A refused call, such as a repeat,
 * a null member or a nesting that would close a loop, has to leave the group as it was.
 */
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
    // Sharing is not a loop: bottom may be reached both directly from top and through middle,
    // since no path leads back up.
    EXPECT_TRUE(top->addSubgroup(bottom));
    EXPECT_EQ(top->subgroups().size(), 2u);

    EXPECT_TRUE(middle->removeSubgroup(bottom));
    // The same call was refused above while middle still held bottom. With that link gone it
    // closes no loop, even though top holds both.
    EXPECT_TRUE(bottom->addSubgroup(middle));
}

// Deep nesting costs neither the stack (looking for a loop, or letting go of
// the chain) nor more than one look at each group.
TEST(ABGroup, ADeepChainIsCheckedAndReleasedWithoutRecursion)
{
    constexpr int depth = 200000;
    std::vector<std::shared_ptr<ABGroup>> chain { ABGroup::group() };
    for (int i = 1; i < depth; ++i) {
        chain.push_back(ABGroup::group());
        ASSERT_TRUE(chain[size_t(i) - 1]->addSubgroup(chain.back()));
    }
    EXPECT_FALSE(chain.back()->addSubgroup(chain.front()));
    EXPECT_TRUE(chain.front()->addSubgroup(chain.back()));
    const std::weak_ptr<ABGroup> bottom = chain.back();
    std::shared_ptr<ABGroup> top = chain.front();
    chain.clear();
    // The vector's references are gone, so bottom now lives only through the groups that own it,
    // starting from top.
    ASSERT_FALSE(bottom.expired());
    top.reset();
    EXPECT_TRUE(bottom.expired());
}
