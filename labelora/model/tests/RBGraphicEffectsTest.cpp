// The colour adjustments and the effect stack: stored defaults, the filters kept
// beside the effects, undo of every stack change, and the location handles.
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "labelora/model/LabeloraNotifications.h"
#include "labelora/model/RBEffectKinds.h"
#include "labelora/model/RBImage.h"

#include "platform/foundation/Archive.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

using graphic_test::CountingDocument;
using graphic_test::TestShape;
using platform::Color;
using platform::ColorRef;

namespace {

// Passed for a modifier that is not given, so that addEffect stores the default of the kind. Zero
// cannot play this part, because it is a value an effect may really have.
constexpr qint64 D = RBDefaultEffectModifier;
const QPointF DL(RBDefaultEffectLocationX, 0);

// Adds an effect with every modifier and location left to its kind. A null colour likewise lets
// the kind choose, and notify stays off unless a test asks for it.
void addDefault(RBGraphic& g, qint64 kind, bool notify = false, const ColorRef& color = nullptr)
{
    g.addEffect(kind, D, D, D, D, D, D, DL, DL, DL, DL, color, notify);
}

qint64 kindAt(const RBGraphic& g, qint64 i)
{
    // An index out of range yields an empty map and so 0 here, not an error.
    return g.effectDictionaryAtIndex(i).value("effect").toLongLong();
}

ColorRef colorAt(const RBGraphic& g, qint64 i)
{
    // The dictionary keeps colours as archived bytes, so they must be unarchived before they can
    // be compared. Callers dereference the result, so the effect has to hold a colour.
    return platform::unarchiveColor(
        g.effectDictionaryAtIndex(i).value("colorData").toByteArray(), platform::ArchiveKind::Keyed);
}

class RBGraphicEffectsTest : public testing::Test {
protected:
    // The undo manager belongs to the document, so the graphic is attached before any test changes
    // it.
    RBGraphicEffectsTest() { graphic->setDocument(&doc.document); }
    platform::UndoManager& undo() { return *doc.document.undoManager(); }
    // Closes the open undo group so that the next change starts a new step. Without it, an add and
    // a later removal would fall into one step and a single undo would revert both.
    void endStep() { undo().closeAutomaticGroup(); }

    // Declared before the graphic, so it is destroyed after it and the graphic's document outlives
    // the fixture's hold on the graphic.
    CountingDocument doc;
    std::shared_ptr<TestShape> graphic = std::make_shared<TestShape>();
};

} // namespace

TEST_F(RBGraphicEffectsTest, AddedEffectsStoreTheirKindsDefaultsAndAFilterEach)
{
    RBGraphic& g = *graphic;
    addDefault(g, rbeffects::Sepia);
    // An explicit 0 must be stored as 0 and not be replaced by the default of 100. It also puts
    // the same kind on the stack twice.
    g.addEffect(rbeffects::Sepia, 0, D, D, D, D, D, DL, DL, DL, DL, nullptr, false);
    addDefault(g, rbeffects::Perspective);
    addDefault(g, rbeffects::EdgeWork);
    addDefault(g, rbeffects::Tint);
    addDefault(g, rbeffects::StarShine);
    addDefault(g, rbeffects::ClearMask);
    addDefault(g, 23);

    ASSERT_EQ(g.numEffects(), 8);
    const QVariantMap sepia = g.effectDictionaryAtIndex(0);
    EXPECT_EQ(sepia.value("modifier0"), 100);
    EXPECT_FALSE(sepia.contains("modifier1")) << "only the keys the kind uses";
    EXPECT_EQ(g.effectDictionaryAtIndex(1).value("modifier0"), 0);
    const QVariantMap perspective = g.effectDictionaryAtIndex(2);
    // The defaults are the four corners of the unit square, in the order that location0 to
    // location3 name them.
    EXPECT_EQ(perspective.value("location0"), "{0, 1}");
    EXPECT_EQ(perspective.value("location1"), "{1, 1}");
    EXPECT_EQ(perspective.value("location2"), "{0, 0}");
    EXPECT_EQ(perspective.value("location3"), "{1, 0}");
    EXPECT_TRUE(colorAt(g, 3)->isEqual(*Color::blackColor()));
    EXPECT_TRUE(colorAt(g, 4)->isEqual(*Color::redColor()));
    // The star's colour is its filter's default (1, 0.8, 0.6).
    EXPECT_NEAR(colorAt(g, 5)->greenComponent(), 0.8, 1e-9);
    EXPECT_NEAR(colorAt(g, 5)->blueComponent(), 0.6, 1e-9);
    // The keys a kind uses need not be consecutive: this one has modifier3 and modifier5 but no
    // modifier4.
    const QVariantMap mask = g.effectDictionaryAtIndex(6);
    EXPECT_EQ(mask.value("modifier0"), 60);
    EXPECT_EQ(mask.value("modifier3"), 0);
    EXPECT_EQ(mask.value("modifier5"), 0);
    EXPECT_FALSE(mask.contains("modifier4"));
    EXPECT_EQ(mask.value("location0"), "{0.5, 0.5}");

    // A filter list beside every effect: empty for the tint and a kind that is not defined.
    for (qint64 i = 0; i < g.numEffects(); ++i) {
        const bool none = kindAt(g, i) == rbeffects::Tint || kindAt(g, i) == 23;
        EXPECT_EQ(g.effectFilterSubarrayAtIndex(i).size(), none ? 0u : 1u) << i;
    }
    EXPECT_EQ(g.effectFilterSubarrayAtIndex(2).front().name(), "CIPerspectiveTransform");
    // Reads outside the stack give empty results; with eight effects, index 8 is the first one
    // past the end.
    EXPECT_TRUE(g.effectDictionaryAtIndex(-1).isEmpty());
    EXPECT_TRUE(g.effectFilterSubarrayAtIndex(8).empty());
    // With the kind at both 0 and 1 the later index is returned, so the search gives the last
    // match.
    EXPECT_EQ(g.indexOfEffect(rbeffects::Sepia), 1);
    EXPECT_EQ(g.indexOfEffect(rbeffects::Bump), RBGraphic::NotFound);
}

TEST_F(RBGraphicEffectsTest, UndoingARemovalAppendsTheEffectAtTheEnd)
{
    RBGraphic& g = *graphic;
    g.addEffect(rbeffects::Bump, 10, 20, D, D, D, D, QPointF(0.25, 0.75), DL, DL, DL, nullptr, false);
    addDefault(g, rbeffects::Sepia);
    addDefault(g, rbeffects::Invert);
    // Keeps the three adds out of the step that the removal opens, so the undo below restores only
    // the removed effect.
    endStep();
    int notices = 0;
    platform::ScopedObserver observer;
    observer.observe(
        RBUpdateUtilityWindowsForSelection, &g, [&](const platform::Notification&) { ++notices; });

    g.removeEffectAtIndex(0, false);
    endStep();
    EXPECT_EQ(notices, 0);
    ASSERT_EQ(g.numEffects(), 2);
    // The filter lists must shift together with the effects; otherwise index 0 would still give
    // the filter of the removed bump.
    EXPECT_EQ(g.effectFilterSubarrayAtIndex(0).front().name(), "CISepiaTone");

    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(notices, 1) << "the undo posts for the inspector";
    ASSERT_EQ(g.numEffects(), 3);
    // The bump was at 0 and returns at 2, behind the two that stayed. Its own modifiers and
    // location come back with it, not the defaults of the kind.
    EXPECT_EQ(kindAt(g, 2), rbeffects::Bump);
    EXPECT_EQ(g.effectDictionaryAtIndex(2).value("modifier1"), 20);
    EXPECT_EQ(g.effectDictionaryAtIndex(2).value("location0"), "{0.25, 0.75}");
    EXPECT_EQ(g.effectFilterSubarrayAtIndex(2).front().name(), "CIBumpDistortion");

    // Undoing the add removes the effect again.
    ASSERT_TRUE(undo().redo());
    // The redo has to remove the effect from its new place at the end, leaving the sepia and the
    // invert. The removal at index 7 that follows is out of range and changes nothing.
    EXPECT_EQ(g.numEffects(), 2);
    g.removeEffectAtIndex(7, true);
    EXPECT_EQ(g.numEffects(), 2);
}

TEST_F(RBGraphicEffectsTest, ModifierColourAndLocationChangesUndo)
{
    RBGraphic& g = *graphic;
    addDefault(g, rbeffects::Twirl);
    endStep();
    // Drops the recorded add, so that canUndo below answers only for the modifier call.
    undo().removeAllActions();

    // 50 is already the default of this kind, so nothing changes.
    g.setEffectModifier(50, "modifier0", 0, false);
    EXPECT_FALSE(undo().canUndo()) << "an equal value registers nothing";
    g.setEffectModifier(30, "modifier0", 0, false);
    g.setEffectColor(Color::blueColor(), 0, false);
    g.setEffectLocation(QPointF(0.1, 0.2), "location0", 0);
    // The modifier, colour and location changes were made without a break, so they form one step
    // and a single undo reverts all three.
    endStep();
    EXPECT_EQ(g.effectDictionaryAtIndex(0).value("modifier0"), 30);
    EXPECT_TRUE(colorAt(g, 0)->isEqual(*Color::blueColor()));
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(g.effectDictionaryAtIndex(0).value("modifier0"), 50);
    // The effect had no colour before, so undo must take the key away again and not leave an empty
    // or default colour.
    EXPECT_FALSE(g.effectDictionaryAtIndex(0).contains("colorData"));
    EXPECT_EQ(g.effectDictionaryAtIndex(0).value("location0"), "{0.5, 0.5}");
}

TEST_F(RBGraphicEffectsTest, AdjustmentFiltersFollowTheirValues)
{
    RBGraphic& g = *graphic;
    g.setBrightness(10);
    g.setContrast(50);
    endStep();
    // Brightness is still 10, so one adjustment remains until it too is set to 0. Both resets
    // share a step, and one undo brings back 10 and 50.
    g.setContrast(0);
    EXPECT_TRUE(g.hasAdjustments());
    g.setBrightness(0);
    EXPECT_FALSE(g.hasAdjustments());
    endStep();
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(g.brightness(), 10);
    EXPECT_EQ(g.contrast(), 50);
}

TEST_F(RBGraphicEffectsTest, CopyingEffectsAddsOnlyKindsNotPresent)
{
    TestShape source;
    addDefault(source, rbeffects::Sepia);
    addDefault(source, rbeffects::Bump);
    addDefault(source, rbeffects::Bump);
    addDefault(*graphic, rbeffects::Sepia);
    // Both bumps arrive, so presence is judged by what the target held before the copy. Checking
    // after each addition would drop the second one and leave two effects.
    graphic->copyImageEffectsFromGraphic(source);
    ASSERT_EQ(graphic->numEffects(), 3);
    EXPECT_EQ(kindAt(*graphic, 1), rbeffects::Bump);
    EXPECT_EQ(kindAt(*graphic, 2), rbeffects::Bump);
}

TEST_F(RBGraphicEffectsTest, HandlesMapLocationsToThePageAndBack)
{
    // A shape with a fill picture counts y down, an image graphic y up.
    graphic->setImage(QImage(4, 4, QImage::Format_ARGB32), 0);
    graphic->setBounds(QRectF(0, 0, 100, 200));
    // Both start from x 0.5 * 100 = 50. Counting down, y is 0.25 * 200 = 50; counting up, it is
    // 200 - 50 = 150.
    EXPECT_EQ(graphic->effectHandlePoint(QPointF(0.5, 0.25)), QPointF(50, 50));
    RBImage image;
    image.setBounds(QRectF(0, 0, 100, 200));
    EXPECT_EQ(image.effectHandlePoint(QPointF(0.5, 0.25)), QPointF(50, 150));

    // A constrained drag keeps to the larger move.
    addDefault(*graphic, rbeffects::Bump);
    graphic->setEffectLocationKnobType(1, 0);
    graphic->setEffectLocation(QPointF(0.5, 0.25), "location0", 0);
    // The constrained drag is measured from these saved locations, so they must be taken before
    // the knob moves. From (50, 50) to (80, 55) the move is 30 across and 5 down, so y falls back
    // to 50.
    graphic->saveOriginalEffectLocations();
    EXPECT_EQ(graphic->moveEffectKnob(RBGraphic::EffectLocationKnob0, QPointF(80, 55), true),
        RBGraphic::EffectLocationKnob0);
    EXPECT_EQ(graphic->effectLocationKnobPointForIndex(0), QPointF(80, 50));
    // Pinned inside the frame.
    graphic->moveEffectKnob(RBGraphic::EffectLocationKnob0, QPointF(500, -20), false);
    // The point lies beyond the right and top edges, so x stops at 1 and y at 0 instead of storing
    // 5 and -0.1.
    EXPECT_EQ(graphic->effectDictionaryAtIndex(0).value("location0"), "{1, 0}");
}
