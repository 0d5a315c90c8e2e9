/*
 * Exercises the inspector's arrange, group, placeholder, barcode and shape panels through the
 * controls a user would touch. A test puts graphics on the scene's canvas, selects them with the
 * tag of the tool whose panel it needs, works a control or calls the panel's action, and then
 * checks the graphics, the controls and often the undo step. Selecting again after a change to the
 * canvas is what brings a panel up to date, so the order of these steps matters.
 */
#include "labelora/inspector/HUDArrangePanel.h"
#include "labelora/inspector/HUDBarcodePanel.h"
#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDGroupPanel.h"
#include "labelora/inspector/HUDModifiedShapePanel.h"
#include "labelora/inspector/HUDPlaceholderPanel.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDRadioButton.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/inspector/tests/HUDPanelTestScene.h"
#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBParametricShapes.h"

#include "platform/foundation/UserDefaults.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class HUDArrangePanelsTest : public ::testing::Test, public panel_test::PanelScene {
protected:
    // Boxes differ in position and width so that aligning and resizing show: the first three are
    // 30, 35 and 40 wide and start at (10, 10), (60, 25) and (110, 40).
    QList<RBGraphicRef> addBoxes(int n)
    {
        QList<RBGraphicRef> boxes;
        for (int i = 0; i < n; ++i)
            boxes << add(
                std::make_shared<canvas_test::Box>(), QRectF(10 + 50 * i, 10 + 15 * i, 30 + 5 * i, 20));
        return boxes;
    }
    HUDArrangePanel& arrange() { return *inspector.arrangePanel(); }
};

TEST_F(HUDArrangePanelsTest, TheThousandsOfAButtonsTagChooseTheCanvasCommand)
{
    const QList<RBGraphicRef> boxes = addBoxes(3);
    // The conditions compare with the first box, whose left edge is 10 and whose width is 30. Tag
    // 5017 shows that a remainder below a thousand does not change the command, and 14000 is past
    // the last command, so nothing may move.
    struct Case {
        qint64 tag;
        std::function<bool()> happened;
    } cases[] = {
        { 4000, [&] { return boxes[1]->bounds().x() == 10 && boxes[2]->bounds().x() == 10; } },
        { 5017, [&] { return boxes[1]->bounds().right() == boxes[0]->bounds().right(); } },
        { 10000, [&] { return boxes[2]->bounds().width() == 30; } },
        { 12000, [&] { return boxes[1]->bounds().center().x() != 85; } },
        { 13000, [&] { return boxes[1]->bounds().center().y() != 43; } },
        { 14000, [] { return false; } },
    };
    for (const Case& c : cases) {
        const std::array<QRectF, 3> before { boxes[0]->bounds(), boxes[1]->bounds(), boxes[2]->bounds() };
        // Puts the middle box's centre at (85, 43), the numbers the 12000 and 13000 cases compare
        // with. The outer centres average (77.5, 35), so the box starts out of even spacing both
        // ways.
        boxes[1]->setBounds(QRectF(70, 33, 30, 20));
        select(boxes, HUDWindowController::ArrangeToolTag);
        // Read after the shift above, so that the shift itself does not count as a change made by
        // the command.
        const QRectF middle = boxes[1]->bounds();
        arrange().action(c.tag);
        const bool changed = boxes[1]->bounds() != middle || boxes[2]->bounds() != before[2];
        EXPECT_EQ(changed, c.tag < 14000) << c.tag;
        // The condition is skipped for 14000, whose function returns false; the line before has
        // already checked that nothing changed.
        EXPECT_TRUE(c.tag >= 14000 || c.happened()) << c.tag;
        undoLastStep();
        // The middle box was shifted directly, so the bounds are put back by hand and the next
        // case starts from the same layout.
        for (int i = 0; i < 3; ++i)
            boxes[i]->setBounds(before[std::size_t(i)]);
    }
}

TEST_F(HUDArrangePanelsTest, AlignSameSizeAndDistributeFollowTheSelection)
{
    const QList<RBGraphicRef> boxes = addBoxes(4);
    // In order: align, same size, distribute.
    const auto enabled = [this] {
        return std::array<bool, 3> { arrange().alignControls()->isEnabled(),
            arrange().sameSizeControls()->isEnabled(), arrange().distributeControls()->isEnabled() };
    };
    // Two graphics can be aligned and sized alike, but distributing takes a third.
    select({ boxes[0], boxes[1] }, HUDWindowController::ArrangeToolTag);
    EXPECT_EQ(enabled(), (std::array<bool, 3> { true, true, false }));
    select({ boxes[0], boxes[1], boxes[2] }, HUDWindowController::ArrangeToolTag);
    EXPECT_EQ(enabled(), (std::array<bool, 3> { true, true, true }));
    view.group();
    // Selecting again after grouping makes the panel look at the group; its members alone then
    // offer nothing to align, size or distribute.
    select(view.selectedGraphics(false), HUDWindowController::ArrangeToolTag);
    EXPECT_EQ(enabled(), (std::array<bool, 3> { false, false, false }));
    EXPECT_TRUE(arrange().button(0)->isEnabled());
    // The group with another graphic aligns, but keeps its members' sizes.
    QList<RBGraphicRef> withOther = view.selectedGraphics(false);
    withOther << boxes[3];
    select(withOther, HUDWindowController::ArrangeToolTag);
    EXPECT_EQ(enabled(), (std::array<bool, 3> { true, false, false }));
}

TEST_F(HUDArrangePanelsTest, TheGroupPopupListsTheMembersAndChoosesOneAlone)
{
    const QList<RBGraphicRef> boxes = addBoxes(3);
    select(boxes, HUDWindowController::ArrangeToolTag);
    view.group();
    const QList<RBGraphicRef> members = view.selectedGraphics(false);
    select(members, HUDWindowController::GroupToolTag);
    HUDPopUpButton* popup = inspector.groupPanel()->selectPopup();
    // The menu holds its fixed items plus one for each of the three members.
    ASSERT_EQ(popup->numberOfItems(), HUDGroupPanel::fixedItemCount + 3);
    for (qint64 tag = 1; tag <= 3; ++tag)
        EXPECT_EQ(popup->itemWithTag(tag)->text(), view.nameForGraphic(*members[tag - 1])) << tag;
    // Tags start at 1, so tag 2 is members[1], which must end up as the whole selection.
    popup->performItem(popup->itemWithTag(2));
    EXPECT_EQ(view.selectedGraphics(false), QList<RBGraphicRef>({ members[1] }));

    // A ticked box keeps the panel from opening by itself.
    platform::UserDefaults::standardUserDefaults().setBool(true, RBInspectorShowGroupHUDWindowKey);
    // The box shows the opposite of the stored setting: true leaves it unticked. The first click
    // ticks it and stores false, the second stores true again.
    inspector.updateGroupTools();
    ASSERT_FALSE(inspector.groupPanel()->checkbox()->isChecked());
    QTest::mouseClick(inspector.groupPanel()->checkbox(), Qt::LeftButton);
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey(RBInspectorShowGroupHUDWindowKey));
    QTest::mouseClick(inspector.groupPanel()->checkbox(), Qt::LeftButton);
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(RBInspectorShowGroupHUDWindowKey));
}

TEST_F(HUDArrangePanelsTest, ThePlaceholderBoxMakesAPlaceholderOrdinaryAgain)
{
    const auto box = add(std::make_shared<RBRectangle>(), QRectF(10, 10, 40, 40));
    box->setIsPlaceholder(true);
    select({ box }, HUDWindowController::PlaceholderToolTag);
    HUDCheckbox* checkbox = inspector.placeholderPanel()->checkbox();
    // The box must start ticked, or the click would tick it and the test would prove nothing about
    // clearing the flag.
    ASSERT_TRUE(checkbox->isChecked());
    QTest::mouseClick(checkbox, Qt::LeftButton);
    EXPECT_FALSE(box->isPlaceholder());
    EXPECT_FALSE(checkbox->isChecked());
}

class HUDBarcodePanelTest : public HUDArrangePanelsTest {
protected:
    std::shared_ptr<RBBarcodeImage> addBarcode(int type, const QRectF& bounds)
    {
        return add(std::make_shared<RBBarcodeImage>(type), bounds);
    }
    HUDBarcodePanel& panel() { return *inspector.barcodePanel(); }
    // 1 on, -1 mixed, 0 off.
    int state(int source)
    {
        const HUDRadioButton* button = panel().sourceButton(source);
        // Mixed is asked first, so it wins whatever the checked state says.
        return button->isMixed() ? -1 : button->isChecked() ? 1 : 0;
    }
};

TEST_F(HUDBarcodePanelTest, SourcesOfSeveralBarcodesShowOnMixedAndOff)
{
    const auto typed = addBarcode(RBBarcodeImage::Code128, QRectF(10, 10, 100, 40));
    const auto imported = addBarcode(RBBarcodeImage::Code128, QRectF(10, 80, 100, 40));
    imported->setBarcodeDataSource(RBBarcodeImage::ImportFieldDataSource);
    imported->setImportFieldIndex(3);
    select({ typed, imported }, HUDWindowController::BarcodeToolTag);
    // One barcode is typed and the other imported, so sources 0 and 1 are each true of only part
    // of the selection, while source 2 is true of neither.
    EXPECT_EQ(state(0), -1);
    EXPECT_EQ(state(1), -1);
    EXPECT_EQ(state(2), 0);
    EXPECT_EQ(panel().manualText()->text(), typed->barcodeDataString().value());
    // The import pop-up selects nothing here, although one of the two barcodes has field index 3.
    EXPECT_EQ(panel().importPopup()->selectedItem(), nullptr);
    EXPECT_EQ(platform::menuItemTag(panel().zipPopup()->selectedItem()), 0);

    // The address-book source gives an empty barcode its sample data.
    typed->setBarcodeDataString(QString());
    startFresh();
    // One click moves both barcodes to the same source, so the mixed states must go.
    QTest::mouseClick(panel().sourceButton(2), Qt::LeftButton);
    EXPECT_EQ(state(2), 1);
    EXPECT_EQ(state(0), 0);
    EXPECT_EQ(typed->barcodeDataSource(), RBBarcodeImage::AddressBookFieldDataSource);
    EXPECT_EQ(imported->barcodeDataSource(), RBBarcodeImage::AddressBookFieldDataSource);
    EXPECT_EQ(typed->barcodeDataString(), typed->dummyDataString());
    EXPECT_EQ(undoName(), QStringLiteral("Change Barcode"));
    // A single undo gives each barcode its own former source back, not a shared one, and empties
    // the typed barcode's data again.
    undoLastStep();
    EXPECT_EQ(typed->barcodeDataSource(), RBBarcodeImage::TypedDataSource);
    EXPECT_EQ(imported->barcodeDataSource(), RBBarcodeImage::ImportFieldDataSource);
    EXPECT_EQ(typed->barcodeDataString(), QString());
}

TEST_F(HUDBarcodePanelTest, TypedPostnetDataKeepsItsDigitsAndOneUndoRestoresDataAndSize)
{
    const auto barcode = addBarcode(RBBarcodeImage::POSTNET, QRectF(20, 30, 100, 20));
    // Starting from the import source makes the click on source 0 below a real change that undo
    // has to take back.
    barcode->setBarcodeDataSource(RBBarcodeImage::ImportFieldDataSource);
    select({ barcode }, HUDWindowController::BarcodeToolTag);
    const QRectF before = barcode->bounds();
    const std::optional<QString> beforeData = barcode->barcodeDataString();

    QTest::mouseClick(panel().sourceButton(0), Qt::LeftButton);
    // The letters are dropped on entry, so "12a34b5678" becomes "12345678" in both the barcode and
    // the text field.
    panel().manualText()->setText(QStringLiteral("12a34b5678"));
    QTest::mouseClick(panel().enterButton(), Qt::LeftButton);
    // The field index is stored even though the source is now typed data.
    panel().importPopup()->performItem(panel().importPopup()->itemWithTag(7));
    EXPECT_EQ(barcode->barcodeDataString(), QStringLiteral("12345678"));
    EXPECT_EQ(panel().manualText()->text(), QStringLiteral("12345678"));
    EXPECT_EQ(barcode->bounds().topLeft(), before.topLeft());
    // New data gives the barcode the size of its new image, while its top-left corner stays put.
    EXPECT_EQ(barcode->bounds().size(), barcode->barcodeImageSize());
    EXPECT_EQ(barcode->importFieldIndex(), 7);

    // The whole turn is one step: source, data, field index and size come back together.
    EXPECT_EQ(undoName(), QStringLiteral("Change Barcode"));
    undoLastStep();
    EXPECT_EQ(barcode->barcodeDataSource(), RBBarcodeImage::ImportFieldDataSource);
    EXPECT_EQ(barcode->barcodeDataString(), beforeData);
    // The index was never set before the turn, so undo brings back 0.
    EXPECT_EQ(barcode->importFieldIndex(), 0);
    EXPECT_EQ(barcode->bounds(), before);
}

TEST_F(HUDArrangePanelsTest, TheModifierSliderSetsEveryShapeAndShowsMixedValues)
{
    const auto first = add(std::make_shared<RBStarPolygon>(), QRectF(10, 10, 50, 50));
    const auto second = add(std::make_shared<RBStarPolygon>(), QRectF(80, 10, 50, 50));
    first->setModifier1(5);
    second->setModifier1(7);
    select({ first, second }, HUDWindowController::ModifiedShapeToolTag);
    HUDModifiedShapePanel& panel = *inspector.modifiedShapePanel();
    // Values 5 and 7 differ, so the text shows a dash instead of either number.
    EXPECT_EQ(panel.valueText()->text(), QStringLiteral("-"));
    EXPECT_EQ(panel.slider()->minimum(), int(first->minModifier1()));
    EXPECT_EQ(panel.slider()->maximum(), int(first->maxModifier1()));

    // 9 differs from both starting values, so each shape has to change for the checks to pass.
    panel.slider()->setValue(9);
    EXPECT_EQ(first->modifier1(), 9);
    EXPECT_EQ(second->modifier1(), 9);
    EXPECT_EQ(panel.valueText()->text(), QStringLiteral("9"));
    EXPECT_EQ(undoName(), QStringLiteral("Modify Shape"));
    undoLastStep();
    // One undo restores two different values, so the step must have kept each shape's own.
    EXPECT_EQ(first->modifier1(), 5);
    EXPECT_EQ(second->modifier1(), 7);
}

} // namespace
