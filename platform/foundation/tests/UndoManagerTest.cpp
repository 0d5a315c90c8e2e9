#include "platform/foundation/UndoManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

#include <stdexcept>

using platform::UndoManager;
using testing::ElementsAre;

namespace {

// A value whose setter registers its inverse before changing, as model setters do.
struct Model {
    UndoManager* undoManager;
    int value = 0;

    void setValue(int newValue)
    {
        const int old = value;
        undoManager->registerUndo(this, [this, old] { setValue(old); });
        value = newValue;
    }
};

// Ends the current turn of the event loop.
void endTurn()
{
    QCoreApplication::processEvents();
}

class UndoManagerTest : public testing::Test {
protected:
    UndoManager undo;
    Model model { &undo };

    // One undo step per value, each in its own turn.
    void changeInTurns(std::initializer_list<int> values)
    {
        for (int v : values) {
            model.setValue(v);
            endTurn();
        }
    }
};

TEST_F(UndoManagerTest, UndoRestoresAndRedoReapplies)
{
    changeInTurns({ 1, 2 });
    EXPECT_TRUE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(model.value, 1);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(model.value, 0);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.undo());

    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(model.value, 1);
    EXPECT_TRUE(undo.canRedo()) << "redo keeps the remaining redo steps";
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(model.value, 2);
    EXPECT_FALSE(undo.canRedo());
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(model.value, 1);
}

TEST_F(UndoManagerTest, NewChangeClearsRedo)
{
    changeInTurns({ 1 });
    undo.undo();
    ASSERT_TRUE(undo.canRedo());
    model.setValue(5);
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoManagerTest, RegistrationWhileUndoingBecomesRedo)
{
    bool sawUndoing = false;
    undo.registerUndo(&model, [&] {
        sawUndoing = undo.isUndoing() && !undo.isRedoing();
        undo.registerUndo(&model, [&] { model.value = 42; });
    });
    endTurn();
    undo.undo();
    EXPECT_TRUE(sawUndoing);
    EXPECT_FALSE(undo.isUndoing());
    ASSERT_TRUE(undo.canRedo());
    undo.redo();
    EXPECT_EQ(model.value, 42);
}

TEST_F(UndoManagerTest, OneTurnOfTheEventLoopIsOneStep)
{
    model.setValue(1);
    model.setValue(2);
    model.setValue(3);
    EXPECT_EQ(undo.groupingLevel(), 1);
    endTurn();
    EXPECT_EQ(undo.groupingLevel(), 0);
    model.setValue(4);
    endTurn();

    undo.undo();
    EXPECT_EQ(model.value, 3);
    undo.undo();
    EXPECT_EQ(model.value, 0);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, InversesRunInReverseOrderOfRegistration)
{
    std::vector<int> order;
    for (int i = 1; i <= 3; ++i)
        undo.registerUndo(&model, [&order, i] { order.push_back(i); });
    undo.undo();
    EXPECT_THAT(order, ElementsAre(3, 2, 1));
}

TEST_F(UndoManagerTest, UndoClosesTheOpenAutomaticGroupFirst)
{
    model.setValue(1);
    model.setValue(2);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(model.value, 0);
    endTurn();
    EXPECT_EQ(undo.groupingLevel(), 0);
    undo.redo();
    EXPECT_EQ(model.value, 2);
}

TEST_F(UndoManagerTest, ExplicitGroupsNestAndSpanTurns)
{
    undo.beginUndoGrouping();
    model.setValue(1);
    endTurn();
    undo.beginUndoGrouping();
    model.setValue(2);
    EXPECT_EQ(undo.groupingLevel(), 2);
    endTurn();
    undo.endUndoGrouping();
    model.setValue(3);
    endTurn();
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0);

    undo.undo();
    EXPECT_EQ(model.value, 0);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, ExplicitGroupInsideTheAutomaticGroupKeepsItOpen)
{
    model.setValue(1);
    undo.beginUndoGrouping();
    endTurn();
    EXPECT_EQ(undo.groupingLevel(), 2);
    model.setValue(2);
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 1);
    endTurn();
    EXPECT_EQ(undo.groupingLevel(), 0);

    undo.undo();
    EXPECT_EQ(model.value, 0);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, UndoRefusesInsideNestedGroups)
{
    changeInTurns({ 1 });
    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    EXPECT_FALSE(undo.undo());
    EXPECT_EQ(model.value, 1);
    undo.endUndoGrouping();
    undo.endUndoGrouping();
    undo.endUndoGrouping(); // unbalanced: ignored
    EXPECT_EQ(undo.groupingLevel(), 0);
}

TEST_F(UndoManagerTest, WithoutGroupingByEventChangesNeedAnExplicitGroup)
{
    undo.setGroupsByEvent(false);
    model.setValue(1);
    EXPECT_FALSE(undo.canUndo());
    undo.beginUndoGrouping();
    model.setValue(2);
    model.setValue(3);
    undo.endUndoGrouping();
    undo.undo();
    EXPECT_EQ(model.value, 1);
}

TEST_F(UndoManagerTest, ActionNamesAreSetAfterTheFact)
{
    model.setValue(1);
    undo.setActionName("Move");
    EXPECT_EQ(undo.undoActionName(), "Move");
    endTurn();

    model.setValue(2);
    undo.closeAutomaticGroup();
    undo.setActionName("Resize"); // no group open: names the last step
    EXPECT_EQ(undo.undoActionName(), "Resize");

    undo.undo();
    EXPECT_EQ(undo.redoActionName(), "Resize");
    EXPECT_EQ(undo.undoActionName(), "Move");
    undo.redo();
    EXPECT_EQ(undo.undoActionName(), "Resize");
    EXPECT_EQ(undo.redoActionName(), "");
}

TEST_F(UndoManagerTest, DisabledRegistrationIsCounted)
{
    undo.disableUndoRegistration();
    {
        platform::UndoRegistrationDisabler disabler(&undo);
        model.setValue(1);
    }
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    model.setValue(2);
    undo.enableUndoRegistration();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    EXPECT_FALSE(undo.canUndo());

    undo.enableUndoRegistration(); // unbalanced: ignored, not counted ahead
    undo.disableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    undo.enableUndoRegistration();
    platform::UndoRegistrationDisabler noManager(nullptr);
    model.setValue(3);
    undo.undo();
    EXPECT_EQ(model.value, 2);
}

TEST_F(UndoManagerTest, RemovingATargetsActionsDropsStepsLeftEmpty)
{
    Model other { &undo };
    model.setValue(1);
    other.setValue(1);
    endTurn();
    other.setValue(2);
    endTurn();
    model.setValue(2);
    endTurn();

    undo.removeAllActions(&other);
    undo.undo();
    EXPECT_EQ(model.value, 1);
    undo.undo();
    EXPECT_EQ(model.value, 0);
    EXPECT_EQ(other.value, 2);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, TargetRemovedDuringUndoIsNotCalled)
{
    Model closing { &undo };
    closing.setValue(7);
    undo.registerUndo(&model, [&] { undo.removeAllActions(&closing); });
    undo.undo();
    EXPECT_EQ(closing.value, 7);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoManagerTest, ExceptionDuringUndoKeepsTheStacksSound)
{
    model.setValue(1);
    undo.registerUndo(&model, [] { throw std::runtime_error("inverse failed"); });
    model.setValue(2);
    EXPECT_THROW(undo.undo(), std::runtime_error);
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_EQ(model.value, 1);

    ASSERT_TRUE(undo.undo()) << "what did not run stays undoable";
    EXPECT_EQ(model.value, 0);
    undo.redo();
    EXPECT_EQ(model.value, 1);
    undo.redo();
    EXPECT_EQ(model.value, 2);
}

TEST_F(UndoManagerTest, RemovingAllActionsClearsBothStacks)
{
    changeInTurns({ 1, 2 });
    undo.undo();
    model.setValue(3);
    undo.removeAllActions();
    endTurn();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoManagerTest, LevelLimitDropsTheOldestSteps)
{
    undo.setLevelsOfUndo(2);
    changeInTurns({ 1, 2, 3 });
    EXPECT_TRUE(undo.undo());
    EXPECT_TRUE(undo.undo());
    EXPECT_FALSE(undo.undo());
    EXPECT_EQ(model.value, 1);

    changeInTurns({ 4, 5, 6 });
    undo.setLevelsOfUndo(1);
    undo.undo();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(model.value, 5);
}

// Follows the notifications as a document's change count does.
struct ChangeCounter {
    explicit ChangeCounter(UndoManager* undo)
    {
        observer.observe(
            platform::UndoManagerDidCloseUndoGroupNotification, undo, [this](auto&) { ++count; });
        observer.observe(platform::UndoManagerDidUndoChangeNotification, undo, [this](auto&) { --count; });
        observer.observe(platform::UndoManagerDidRedoChangeNotification, undo, [this](auto&) { ++count; });
    }
    int count = 0;
    platform::ScopedObserver observer;
};

TEST_F(UndoManagerTest, ChangeCountFollowsTheNotifications)
{
    ChangeCounter counter(&undo);
    UndoManager otherManager;
    Model elsewhere { &otherManager };
    elsewhere.setValue(1);
    changeInTurns({ 1, 2, 3 });
    undo.beginUndoGrouping(); // an empty group is no change
    undo.endUndoGrouping();
    EXPECT_EQ(counter.count, 3);

    while (undo.undo()) { }
    EXPECT_EQ(counter.count, 0);
    undo.redo();
    EXPECT_EQ(counter.count, 1);
}

TEST_F(UndoManagerTest, NotificationSequence)
{
    std::vector<QString> names;
    platform::ScopedObserver observer;
    observer.observe("", &undo, [&](const platform::Notification& n) { names.push_back(n.name); });
    model.setValue(1);
    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    endTurn();
    undo.undo();
    EXPECT_THAT(names,
        ElementsAre("NSUndoManagerDidOpenUndoGroupNotification", "NSUndoManagerCheckpointNotification",
            "NSUndoManagerCheckpointNotification", "NSUndoManagerCheckpointNotification",
            "NSUndoManagerWillCloseUndoGroupNotification", "NSUndoManagerDidCloseUndoGroupNotification",
            "NSUndoManagerCheckpointNotification", "NSUndoManagerWillUndoChangeNotification",
            "NSUndoManagerDidUndoChangeNotification"));
}

TEST_F(UndoManagerTest, AutomaticGroupClosesBeforeCallsDeferredInTheSameTurn)
{
    int levelSeen = -1;
    bool couldUndo = false;
    platform::RunLoop::mainRunLoop().performOnNextTurn(&model, [&] {
        levelSeen = undo.groupingLevel();
        couldUndo = undo.canUndo();
    });
    model.setValue(1);
    endTurn();
    EXPECT_EQ(levelSeen, 0);
    EXPECT_TRUE(couldUndo);
}

TEST(UndoManager, DestroyedWithAnOpenAutomaticGroup)
{
    auto undo = std::make_unique<UndoManager>();
    int target = 0;
    undo->registerUndo(&target, [] {});
    undo.reset();
    endTurn();
}

} // namespace

TEST_F(UndoManagerTest, RevertToMarkUndoesOnlyWhatCameAfterIt)
{
    undo.beginUndoGrouping();
    model.setValue(1);
    undo.endUndoGrouping(); // an earlier step
    undo.beginUndoGrouping();
    model.setValue(2);
    const UndoManager::Mark mark = undo.mark();
    undo.beginUndoGrouping(); // a nested group spanning turns
    model.setValue(3);
    model.setValue(4);
    endTurn();
    undo.revertToMark(mark);
    EXPECT_EQ(model.value, 2);
    undo.endUndoGrouping();
    undo.endUndoGrouping();
    // The outer step keeps only the change before the mark; the earlier step is intact.
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(model.value, 1);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(model.value, 0);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(undo.canRedo());
}

TEST_F(UndoManagerTest, RevertToMarkOfAFreshGroupLeavesNoStep)
{
    undo.beginUndoGrouping();
    const UndoManager::Mark mark = undo.mark();
    model.setValue(5);
    undo.revertToMark(mark);
    undo.endUndoGrouping();
    EXPECT_EQ(model.value, 0);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}
