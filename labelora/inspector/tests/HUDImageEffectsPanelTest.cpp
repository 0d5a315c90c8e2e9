/*
 * Checks how the image effects panel edits the stack of effects on the selected images, and how it
 * fills the mask shape popup from a mask library. Choosing an effect puts a preview on the image,
 * which the next choice replaces unless the add button has kept it. Sliders and mask buttons then
 * write numbered modifiers into the effect's dictionary, and the tests read them back from the
 * graphic. The popup tests build separate panels over a library written by the test, because the
 * path is given when a panel is constructed.
 */
#include "labelora/inspector/HUDImageEffectsPanel.h"

#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDSizePanel.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/inspector/tests/HUDMaskStoreFixture.h"
#include "labelora/inspector/tests/HUDPanelTestScene.h"
#include "labelora/model/RBEffectKinds.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QPointF defaultLocation(RBDefaultEffectLocationX, 0);

// Puts the effect on the graphic without going through the panel, with default modifiers and
// locations. Call it before select, so that the panel finds the effect when it loads the image.
void addEffect(RBGraphic& graphic, qint64 effect)
{
    graphic.addEffect(effect, RBDefaultEffectModifier, RBDefaultEffectModifier, RBDefaultEffectModifier,
        RBDefaultEffectModifier, RBDefaultEffectModifier, RBDefaultEffectModifier, defaultLocation,
        defaultLocation, defaultLocation, defaultLocation, nullptr, false);
}

// Lists the effects in stack order, duplicates included, so comparisons also check the order in
// which they were added.
QList<qint64> effectNumbers(const RBGraphic& graphic)
{
    QList<qint64> numbers;
    for (qint64 i = 0; i < graphic.numEffects(); ++i)
        numbers << graphic.effectDictionaryAtIndex(i).value(QStringLiteral("effect")).toLongLong();
    return numbers;
}

// Reads one numbered modifier, such as modifier5, from the effect's dictionary. The effect must
// already be on the graphic, because the index is used without a check for NotFound.
qint64 modifierOf(const RBGraphic& graphic, qint64 effect, int k)
{
    return graphic.effectDictionaryAtIndex(graphic.indexOfEffect(effect))
        .value(QStringLiteral("modifier%1").arg(k))
        .toLongLong();
}

class HUDImageEffectsPanelTest : public ::testing::Test, public panel_test::PanelScene {
protected:
    HUDImageEffectsPanel& panel() { return *inspector.imageEffectsPanel(); }
    // Popup items carry the effect number as their tag, and performing the item makes the choice
    // as a user would. Tag 0 stands for no effect.
    void choose(qint64 effect)
    {
        panel().effectPopup()->performItem(panel().effectPopup()->itemWithTag(effect));
    }
    double windowHeight() { return inspector.hudWindow()->frame().height(); }
    QString titleOf(qint64 effect) { return panel().effectPopup()->itemWithTag(effect)->text(); }
    // Asks for each row's own hidden flag, so the count does not depend on the window being on
    // screen.
    int visibleRows()
    {
        int rows = 0;
        for (int k = 0; k < HUDImageEffectsPanel::rowCount; ++k)
            rows += panel().rowView(k)->isHidden() ? 0 : 1;
        return rows;
    }
};

TEST_F(HUDImageEffectsPanelTest, AnImageWithoutEffectsShowsNoEffectInASixtyPointWindow)
{
    select({ addImage() }, HUDWindowController::EffectsToolTag);
    EXPECT_EQ(platform::menuItemTag(panel().effectPopup()->selectedItem()), 0);
    EXPECT_EQ(windowHeight(), 60);
    EXPECT_EQ(visibleRows(), 0);
    EXPECT_TRUE(panel().addButton()->isHidden());
    EXPECT_TRUE(panel().dividerLine()->isHidden());
}

TEST_F(HUDImageEffectsPanelTest, AChoiceIsAPreviewUntilTheAddButtonKeepsIt)
{
    const auto image = addImage();
    select({ image }, HUDWindowController::EffectsToolTag);

    choose(16);
    EXPECT_EQ(effectNumbers(*image), QList<qint64>({ 16 }));
    // The first modifier starts at 50 and the angle at 63. Angles are stored 50 higher than they
    // are shown, so the field reads 63 - 50 = 13.
    EXPECT_EQ(modifierOf(*image, 16, 0), 50);
    EXPECT_EQ(modifierOf(*image, 16, 1), 63);
    EXPECT_EQ(panel().field(1)->text(), QStringLiteral("13"));
    EXPECT_EQ(panel().label(1)->text(), QStringLiteral("Angle:"));
    // The two rows this effect needs bring the window from 60 to 114.
    EXPECT_EQ(windowHeight(), 114);
    EXPECT_EQ(visibleRows(), 2);
    EXPECT_EQ(image->effectLocationKnobType(), 1);
    // A preview carries no bullet yet.
    EXPECT_EQ(titleOf(16), QStringLiteral("Twirl"));

    // Effect 16 was never kept, so choosing 18 takes its place instead of stacking on it.
    choose(18);
    EXPECT_EQ(effectNumbers(*image), QList<qint64>({ 18 }));
    QTest::mouseClick(panel().addButton(), Qt::LeftButton);
    EXPECT_TRUE(panel().effectWasAdded());
    // 18 has been kept by now, so 19 goes on top of it as the new preview.
    choose(19);
    EXPECT_EQ(effectNumbers(*image), QList<qint64>({ 18, 19 }));
    EXPECT_EQ(titleOf(18), HUDImageEffectsPanel::bulletPrefix + QStringLiteral("Pointillize"));

    // Removes the preview 19 and leaves the kept 18. No preview is then pending, so nothing is
    // left to be taken away on a switch.
    QTest::mouseClick(panel().removeButton(), Qt::LeftButton);
    EXPECT_EQ(effectNumbers(*image), QList<qint64>({ 18 }));
    EXPECT_FALSE(panel().effectWasAdded());
    EXPECT_FALSE(inspector.removeEffectWhenSwitching());

    // Leaving the panel hides the handles.
    inspector.selectToolsWithTag(HUDWindowController::DimensionsToolTag);
    EXPECT_EQ(image->effectLocationKnobType(), 0);
}

TEST_F(HUDImageEffectsPanelTest, TheLastEffectIsShownAndEveryEffectOfTheImageCarriesTheBullet)
{
    const auto image = addImage();
    addEffect(*image, 2);
    addEffect(*image, 8);
    addEffect(*image, 32);
    select({ image }, HUDWindowController::EffectsToolTag);
    // Effect 32 is last in the stack, but it is the perspective and the popup passes over it, so 8
    // is selected.
    EXPECT_EQ(platform::menuItemTag(panel().effectPopup()->selectedItem()), 8);
    EXPECT_TRUE(titleOf(2).startsWith(HUDImageEffectsPanel::bulletPrefix));
    EXPECT_TRUE(titleOf(8).startsWith(HUDImageEffectsPanel::bulletPrefix));
    EXPECT_FALSE(titleOf(9).startsWith(HUDImageEffectsPanel::bulletPrefix));
    // Bump height shows about 0.
    EXPECT_EQ(panel().field(1)->text(), QString::number(modifierOf(*image, 8, 1) - 50));

    // No effect removes all but the perspective, in one undo step.
    choose(0);
    EXPECT_EQ(effectNumbers(*image), QList<qint64>({ 32 }));
    EXPECT_EQ(undoName(), QStringLiteral("Image Effect"));
    // Undo brings every effect back (the stack puts an effect it gets back at its end).
    undoLastStep();
    QList<qint64> restored = effectNumbers(*image);
    std::sort(restored.begin(), restored.end());
    EXPECT_EQ(restored, QList<qint64>({ 2, 8, 32 }));
}

TEST_F(HUDImageEffectsPanelTest, TheAddButtonStacksAnotherGeneratorAndRemovingOneKeepsTheRest)
{
    const auto image = addImage();
    // The same effect may be on the image twice, so the stack has to be compared as a list and not
    // as a set.
    addEffect(*image, 29);
    addEffect(*image, 29);
    select({ image }, HUDWindowController::EffectsToolTag);
    // The bullet shows that the selected effect is already on the image and no preview, which is
    // the starting point for adding another copy.
    ASSERT_TRUE(panel().effectPopup()->titleOfSelectedItem().contains(QChar(0x2022)));
    EXPECT_EQ(windowHeight(), 212);
    EXPECT_FALSE(panel().colorRowView()->isHidden());

    QTest::mouseClick(panel().addButton(), Qt::LeftButton);
    EXPECT_EQ(effectNumbers(*image), QList<qint64>({ 29, 29, 29 }));
    // Takes away one copy, not all effects with this number. The two left still count as added, so
    // effectWasAdded stays true.
    QTest::mouseClick(panel().removeButton(), Qt::LeftButton);
    EXPECT_EQ(effectNumbers(*image), QList<qint64>({ 29, 29 }));
    EXPECT_TRUE(panel().effectWasAdded());
}

TEST_F(HUDImageEffectsPanelTest, SlidersSetTheModifierOfEverySelectedImage)
{
    const auto first = addImage();
    const auto second = addImage(QRectF(100, 10, 40, 40));
    addEffect(*first, 6);
    addEffect(*second, 6);
    select({ first, second }, HUDWindowController::EffectsToolTag);
    // This modifier is shown as stored, without the shift of 50 used for angles, so 77 appears
    // unchanged in the field and on both images.
    panel().slider(0)->setValue(77);
    EXPECT_EQ(modifierOf(*first, 6, 0), 77);
    EXPECT_EQ(modifierOf(*second, 6, 0), 77);
    EXPECT_EQ(panel().field(0)->text(), QStringLiteral("77"));
    EXPECT_EQ(undoName(), QStringLiteral("Image Effect"));
}

TEST_F(HUDImageEffectsPanelTest, MaskButtonsStepTheShapeOnceTurnAndInvertTheMask)
{
    QList<RBGraphicRef> images;
    // Three images are selected to show that a click steps the shape once, and not once for each
    // image.
    for (int i = 0; i < 3; ++i) {
        const auto image = addImage(QRectF(10 + 60 * i, 10, 50, 50));
        addEffect(*image, 35);
        images << image;
    }
    select(images, HUDWindowController::EffectsToolTag);
    ASSERT_EQ(platform::menuItemTag(panel().effectPopup()->selectedItem()), 35);
    EXPECT_FALSE(panel().maskRowView()->isHidden());
    // This effect offers four shapes, with tags 0 to 3.
    EXPECT_EQ(panel().maskShapePopup()->numberOfItems(), 4);

    // From the square, the last item, right wraps to the oval.
    panel().maskShapePopup()->selectItemWithTag(3);
    QTest::mouseClick(panel().maskRightButton(), Qt::LeftButton);
    EXPECT_EQ(platform::menuItemTag(panel().maskShapePopup()->selectedItem()), 0);
    QTest::mouseClick(panel().maskRightButton(), Qt::LeftButton);
    EXPECT_EQ(platform::menuItemTag(panel().maskShapePopup()->selectedItem()), 1);
    for (const RBGraphicRef& image : images) {
        // Modifier 5 holds the tag of the shape, so it is 1 after the second click. The 35
        // expected of modifier 0 is a value in its own right that happens to equal the effect
        // number.
        EXPECT_EQ(modifierOf(*image, 35, 5), 1);
        EXPECT_EQ(modifierOf(*image, 35, 0), 35);
    }
    // The first click goes from 1 to 0, and the second wraps from the first shape to the last, 3.
    QTest::mouseClick(panel().maskLeftButton(), Qt::LeftButton);
    QTest::mouseClick(panel().maskLeftButton(), Qt::LeftButton);
    EXPECT_EQ(platform::menuItemTag(panel().maskShapePopup()->selectedItem()), 3);

    // Modifier 3 counts the turns and starts again after the fourth click: 1, 2, 3, 0.
    for (const qint64 turns : { 1, 2, 3, 0 }) {
        QTest::mouseClick(panel().maskRotateButton(), Qt::LeftButton);
        EXPECT_EQ(modifierOf(*images[1], 35, 3), turns);
    }
    // Modifier 2 is a switch, so a second click brings the mask back to 0. The last image is read
    // here and the middle one above, which shows that the buttons reach beyond the first.
    for (const qint64 reversed : { 1, 0 }) {
        QTest::mouseClick(panel().maskReverseButton(), Qt::LeftButton);
        EXPECT_EQ(modifierOf(*images[2], 35, 2), reversed);
    }
}

TEST_F(HUDImageEffectsPanelTest, TheMaskEffectForcedByTheCanvasOpensOnTheClearMask)
{
    const auto image = addImage();
    // A second controller in contextual mode, apart from the fixture's inspector, looks at the
    // same view.
    HUDWindowController contextual(HUDWindowController::ContextualMode);
    view.selectGraphic(image);
    // Comes before the update, which then opens the effects tool and gives the image effect 34
    // although it had none.
    contextual.forceSelectMaskTools(true);
    contextual.updateFromGraphicView(&view);
    EXPECT_EQ(contextual.toolTag(), HUDWindowController::EffectsToolTag);
    EXPECT_EQ(effectNumbers(*image), QList<qint64>({ 34 }));
    EXPECT_EQ(contextual.hudWindow()->frame().height(), 172);
}

TEST_F(HUDImageEffectsPanelTest, ASelectionChangeEndsPerspectiveEditing)
{
    const auto image = addImage();
    select({ image }, HUDWindowController::EffectsToolTag);
    // The mode is switched on from the size panel while the effects tool is open, so the inspector
    // has to end it whichever panel is showing.
    inspector.sizePanel()->adjustPerspectiveButton()->click();
    ASSERT_TRUE(inspector.adjustingPerspective());
    ASSERT_EQ(image->effectLocationKnobType(), 2);
    // Called while the image is still selected, so its handles can be hidden before the selection
    // moves on.
    inspector.graphicSelectionWillChange();
    EXPECT_FALSE(inspector.adjustingPerspective());
    EXPECT_EQ(image->effectLocationKnobType(), 0);
}

class HUDMaskShapePopupTest : public ::testing::Test, public panel_test::PanelScene {
protected:
    // A panel over the mask library at the path.
    std::unique_ptr<HUDImageEffectsPanel> panelWithLibrary(const QString& path)
    {
        auto made = std::make_unique<HUDImageEffectsPanel>(inspector, &panelView, path);
        // Detaches the panel from its parent, so the unique pointer is the one owner and no parent
        // deletes the panel as well.
        made->setParent(nullptr);
        return made;
    }
    // Returns the item tags in order with -1 for a separator, so a single list comparison covers
    // both order and grouping.
    static QList<qint64> tags(const HUDPopUpButton& popup)
    {
        QList<qint64> result;
        for (const QAction* item : popup.items())
            result << (item->isSeparator() ? -1 : platform::menuItemTag(item));
        return result;
    }

    // Passed to the panels built in the tests. As a member it outlives them, since they are local
    // to the test bodies.
    QWidget panelView;
    mask_test::MaskStore store;
};

TEST_F(HUDMaskShapePopupTest, TheLibrarysMasksFollowTheShapesInGroupsOfFourFortyAndTheRest)
{
    store.write(50);
    const auto panel = panelWithLibrary(store.path());
    panel->loadMasksForEffect(33);
    // Tags 0 to 7 are the built-in shapes, followed by a separator. Mask m has the tag 8 + m, so
    // the fifty masks run from 8 to 57.
    QList<qint64> expected { 0, 1, 2, 3, 4, 5, 6, 7, -1 };
    for (qint64 m = 0; m < 50; ++m) {
        // Separators come before masks 4 and 44, which gives groups of 4, 40 and 6.
        if (m == 4 || m == 44)
            expected << -1;
        expected << 8 + m;
    }
    EXPECT_EQ(tags(*panel->maskShapePopup()), expected);
    EXPECT_EQ(panel->maskShapePopup()->itemWithTag(8)->text(), QStringLiteral("Mask 0"));
    EXPECT_EQ(panel->maskShapePopup()->itemWithTag(6)->text(), QStringLiteral("Triangle"));
    EXPECT_FALSE(panel->maskShapePopup()->itemWithTag(9)->icon().isNull());

    panel->loadMasksForEffect(34);
    EXPECT_EQ(tags(*panel->maskShapePopup()), expected);
    // Effect 35 has just its four shapes and no masks. Going back to 34 must bring the full list
    // again, so the masks may not be lost on the way.
    panel->loadMasksForEffect(35);
    EXPECT_EQ(tags(*panel->maskShapePopup()), QList<qint64>({ 0, 1, 2, 3 }));
    panel->loadMasksForEffect(34);
    EXPECT_EQ(tags(*panel->maskShapePopup()), expected);
}

TEST_F(HUDMaskShapePopupTest, AFewMasksStillBringTheShapesAndTheMasks)
{
    // Masks stored with indexes 3, 1 and 2 are listed 1, 2, 3.
    store.write(3, { 3, 1, 2 });
    const auto panel = panelWithLibrary(store.path());
    panel->loadMasksForEffect(33);
    // Three masks do not fill the first group, so no further separator follows. Tags are given
    // after sorting by index, which makes 8 the mask with index 1 and not the one stored first.
    EXPECT_EQ(tags(*panel->maskShapePopup()), QList<qint64>({ 0, 1, 2, 3, 4, 5, 6, 7, -1, 8, 9, 10 }));
    EXPECT_EQ(panel->maskShapePopup()->itemWithTag(8)->text(), QStringLiteral("Mask 1"));
    EXPECT_EQ(panel->maskShapePopup()->itemWithTag(10)->text(), QStringLiteral("Mask 3"));
}

TEST_F(HUDMaskShapePopupTest, AMissingOrBrokenLibraryIsReportedOnceAndTheShapesStay)
{
    // The first round points at a path that does not exist, the second at a file holding garbage.
    for (const bool broken : { false, true }) {
        if (broken)
            store.writeGarbage();
        // The counter runs on through both rounds, so each round compares with its own start.
        const int before = alerts.count;
        const auto panel
            = panelWithLibrary(broken ? store.path() : store.path() + QStringLiteral(".missing"));
        // Three loads on one panel must raise one alert between them. The last load is for effect
        // 34, so the list checked below has all eight shapes, and no separator because no masks
        // follow.
        panel->loadMasksForEffect(33);
        panel->loadMasksForEffect(35);
        panel->loadMasksForEffect(34);
        EXPECT_EQ(alerts.count - before, 1) << broken;
        EXPECT_EQ(tags(*panel->maskShapePopup()), QList<qint64>({ 0, 1, 2, 3, 4, 5, 6, 7 })) << broken;
    }
}

TEST_F(HUDMaskShapePopupTest, ChoosingAShapeSetsTheMaskImageAndItsDefaults)
{
    store.write(5);
    const auto image = addImage();
    addEffect(*image, 33);
    select({ image }, HUDWindowController::EffectsToolTag);
    // The inspector does not refresh this extra panel, so the next three calls prepare it by hand:
    // the selected effect, its mask list and its modifier names.
    HUDImageEffectsPanel panel(inspector, &panelView, store.path());
    panel.effectPopup()->selectItemWithTag(33);
    panel.loadMasksForEffect(33);
    panel.updateImageEffectModifierNamesForEffect(33);

    // Tag 10 is mask 10 - 8 = 2. Choosing it stores the picture on the image, sets the size to 100
    // and takes the softness from that mask.
    panel.maskShapePopup()->performItem(panel.maskShapePopup()->itemWithTag(10));
    EXPECT_FALSE(image->maskImage().isNull());
    EXPECT_EQ(modifierOf(*image, 33, 0), 100);
    EXPECT_EQ(modifierOf(*image, 33, 1), mask_test::MaskStore::softnessOf(2));
    EXPECT_EQ(modifierOf(*image, 33, 5), 10);

    // Built-in shapes clear the mask image again and bring their own size and softness, so 5 gives
    // 90 and 20 where 0 and 2 give 65 and 50.
    struct Case {
        qint64 shape, size, softness;
    } cases[] = { { 0, 65, 50 }, { 2, 65, 50 }, { 5, 90, 20 } };
    for (const Case c : cases) {
        panel.maskShapePopup()->performItem(panel.maskShapePopup()->itemWithTag(c.shape));
        EXPECT_TRUE(image->maskImage().isNull());
        EXPECT_EQ(modifierOf(*image, 33, 0), c.size) << c.shape;
        EXPECT_EQ(modifierOf(*image, 33, 1), c.softness) << c.shape;
        EXPECT_EQ(modifierOf(*image, 33, 5), c.shape);
    }
}

} // namespace
