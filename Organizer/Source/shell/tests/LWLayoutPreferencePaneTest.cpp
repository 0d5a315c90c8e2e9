/*
 * Drives the layout preference pane through its controls and checks that the shared preferences
 * and the pane's tables agree afterwards. Each test starts from freshly registered defaults and a
 * newly loaded pane, since the preferences are a single shared object that outlives both. Blocks
 * are found by their ID in the stored list, whose order is also the row order of the blocks table.
 * Panels that would wait for a user are answered by a function set in the test. A separate test at
 * the end checks how the colour well cell is drawn.
 */
#include "DaymoraTestSupport.h"

#include "Organizer/Source/shell/LWColorWellCell.h"
#include "Organizer/Source/shell/LWLayoutPreferencePane.h"
#include "Organizer/Source/shell/LWPreferences.h"

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/Stepper.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

class LayoutPane : public ::testing::Test {
protected:
    // The order matters: the framework bundle and the default settings have to be in place before
    // the pane loads its main view, because the view is filled from them.
    void SetUp() override
    {
        daymora_testing::useDaymoraResources();
        daymora_testing::emptySettingsDomain();
        lwSetFrameworkBundle(platform::Bundle::withPath(QStringLiteral(CARD_RESOURCES)));
        LWPreferences::sharedPreferences().setupDefaultDefaults();
        pane = std::make_unique<LWLayoutPreferencePane>();
        pane->loadMainView();
    }

    // A block's ID is not its row, as the list can be reordered by dragging. The result is -1 when
    // no block has the ID, so the tests pass only IDs that the default list contains.
    int rowOfBlock(int id) const
    {
        const QVariantList blocks = LWPreferences::sharedPreferences().blockDefaults();
        for (int row = 0; row < blocks.size(); ++row) {
            if (blocks[row].toMap().value("ID").toInt() == id)
                return row;
        }
        return -1;
    }

    void selectBlock(int id)
    {
        pane->blocksTableView()->selectRow(rowOfBlock(id));
        // The handler is called by hand as well, so the pane is brought up to date even when the
        // row was already selected and the table reports no change.
        pane->tableViewSelectionDidChange(pane->blocksTableView());
    }

    // Types into a column field as a user would.
    void typeColumns(QLineEdit* field, const QString& text)
    {
        // Selecting the old text first makes the new keys replace it instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    std::unique_ptr<LWLayoutPreferencePane> pane;
};

} // namespace

// The limits act while the user types, as the fields are never left and Return is never pressed.
// The smallest value is 1, the largest 15, and the maximum may not fall below the minimum.
TEST_F(LayoutPane, ColumnFieldsKeepTheirLimits)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    int notices = 0;
    // Only its address is used, as the key under which the observer is added and later removed.
    int observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, LWReinitializeBlockHolderView, nullptr, [&](const platform::Notification&) { ++notices; });
    typeColumns(pane->minColumnsTxt(), "0");
    EXPECT_EQ(pane->minColumnsTxt()->text(), "1");
    EXPECT_EQ(preferences.minColumns(), 1);
    typeColumns(pane->maxColumnsTxt(), "20");
    EXPECT_EQ(pane->maxColumnsTxt()->text(), "15");
    EXPECT_EQ(preferences.maxColumns(), 15);
    typeColumns(pane->minColumnsTxt(), "4");
    // With a minimum of 4, a typed maximum of 2 is raised to 4, and the stepper beside the field
    // follows.
    typeColumns(pane->maxColumnsTxt(), "2");
    EXPECT_EQ(pane->maxColumnsTxt()->text(), "4");
    EXPECT_EQ(preferences.maxColumns(), 4);
    EXPECT_EQ(pane->maxColumnsStp()->doubleValue(), 4);
    // Removed before the test ends, because the callback refers to a local counter.
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
    EXPECT_GT(notices, 0);
    // A stepper puts its value into its field, then the rule runs.
    pane->minColumnsStp()->setDoubleValue(9);
    // The stepper asks for 9 while the maximum is still 4, so the minimum is brought back to 4.
    pane->minColumnsStepperClicked();
    EXPECT_EQ(pane->minColumnsTxt()->text(), "4");
}

// The drop position is counted before the dragged row is taken out. Dropping row 0 at position 3
// therefore lands it at 3 - 1 = 2, and A, B, C, D becomes B, C, A, D.
TEST_F(LayoutPane, DraggingBlockRowZeroBetweenRowsTwoAndThreePutsItAtRowTwo)
{
    const QVariantList before = LWPreferences::sharedPreferences().blockDefaults();
    std::unique_ptr<QMimeData> data(pane->writeRows(pane->blocksTableView(), { 0 }));
    EXPECT_FALSE(pane->validateDrop(pane->blocksTableView(), data.get(), true)); // not onto a row
    ASSERT_TRUE(pane->acceptDrop(pane->blocksTableView(), data.get(), 3));
    const QVariantList after = LWPreferences::sharedPreferences().blockDefaults();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[2], before[0]);
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[1], before[2]);
    EXPECT_EQ(after[3], before[3]);
    // The table has to show the new order as well as the stored list.
    EXPECT_EQ(pane->blocksTableView()->item(2, 0)->text(),
        LWBlockLabels::blockName(before[0].toMap().value("ID").toInt()));
    // A drag of one type is not taken by the other table.
    EXPECT_FALSE(pane->validateDrop(pane->initialLabelsTableView(), data.get(), false));
}

// Adds the same label twice, then moves and deletes a field. Fields are plain values that can
// repeat, so the checks look at counts and sizes and not at which of the equal entries moved.
TEST_F(LayoutPane, DefaultFieldsAddedTwiceMoveOneAtATime)
{
    selectBlock(LWBlockLabels::PhoneBlock);
    EXPECT_FALSE(pane->initialLabelsTableView()->isHidden());
    const int phones = pane->initialLabelsTableView()->rowCount();
    // Takes the place of the panel's modal run. Returning 1 accepts the panel, so each click on
    // the add button adds one field.
    pane->setPanelRunnerForTesting([this](QDialog* panel) {
        EXPECT_EQ(panel, pane->addNewLabelPanel());
        pane->labelPopUp()->selectItem(pane->labelPopUp()->items().first()); // "work"
        return 1;
    });
    pane->addLabelClicked();
    pane->addLabelClicked();
    EXPECT_TRUE(pane->labelDescriptionTxt()->text().contains("Phone"));
    QVariantList labels = LWPreferences::sharedPreferences()
                              .blockDefaults()[rowOfBlock(2)]
                              .toMap()
                              .value("LabelTemplate")
                              .toList();
    ASSERT_EQ(labels.size(), phones + 2);
    EXPECT_EQ(labels.last(), QKLabelWork);
    EXPECT_EQ(pane->initialLabelsTableView()->item(phones + 1, 0)->text(), "work");
    // Moving the last "work" to the top moves only the first equal element (the template's own).
    std::unique_ptr<QMimeData> data(pane->writeRows(pane->initialLabelsTableView(), { phones + 1 }));
    ASSERT_TRUE(pane->acceptDrop(pane->initialLabelsTableView(), data.get(), 0));
    // Read again, since the earlier list is a copy and does not show the move.
    labels = LWPreferences::sharedPreferences()
                 .blockDefaults()[rowOfBlock(2)]
                 .toMap()
                 .value("LabelTemplate")
                 .toList();
    EXPECT_EQ(labels.size(), phones + 2);
    // One from the template and two added above. A move must neither lose nor double an entry.
    EXPECT_EQ(labels.count(QKLabelWork), 3);
    // Deleting the selected field.
    pane->initialLabelsTableView()->selectRow(0);
    pane->deleteLabelClicked();
    labels = LWPreferences::sharedPreferences()
                 .blockDefaults()[rowOfBlock(2)]
                 .toMap()
                 .value("LabelTemplate")
                 .toList();
    // From the template's count plus 2, the deletion leaves that count plus 1.
    EXPECT_EQ(labels.size(), phones + 1);
}

TEST_F(LayoutPane, ACustomLabelIsTypedInItsSheet)
{
    selectBlock(LWBlockLabels::CustomBlock);
    // The runner is called for both panels and tells them apart by the pointer. In the first it
    // performs the item with tag 1, and in the custom sheet it fills in the text.
    pane->setPanelRunnerForTesting([this](QDialog* panel) {
        if (panel == pane->customLabelPanel()) {
            pane->customLabelTxt()->setText("shoe size");
            return 1;
        }
        pane->labelPopUp()->performItem(pane->labelPopUp()->itemWithTag(1));
        return 1;
    });
    pane->addLabelClicked();
    const QVariantList labels = LWPreferences::sharedPreferences()
                                    .blockDefaults()[rowOfBlock(10)]
                                    .toMap()
                                    .value("LabelTemplate")
                                    .toList();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.last(), "shoe size");
    EXPECT_EQ(pane->initialLabelsTableView()->item(int(labels.size()) - 1, 0)->text(), "shoe size");
}

// Blocks 0, 8, 9 and 11 offer no default fields, so the table and its add button are hidden for
// them. The second column belongs to the chat block and is hidden for phones.
TEST_F(LayoutPane, SelectingABlockShowsItsFieldControls)
{
    for (int id : { 0, 8, 9, 11 }) {
        selectBlock(id);
        // isHidden reads the widget's own setting, so it gives a useful answer although the pane
        // is never put on screen.
        EXPECT_TRUE(pane->initialLabelsTableView()->isHidden()) << id;
        EXPECT_TRUE(pane->addNewLabelCmd()->isHidden()) << id;
    }
    selectBlock(LWBlockLabels::ChatBlock);
    EXPECT_FALSE(pane->initialLabelsTableView()->isHidden());
    EXPECT_FALSE(pane->initialLabelsTableView()->isColumnHidden(1));
    selectBlock(LWBlockLabels::PhoneBlock);
    EXPECT_TRUE(pane->initialLabelsTableView()->isColumnHidden(1));
}

// Choosing a service stores the field as a map that holds both label and service. The label column
// still has to read "work" from that map.
TEST_F(LayoutPane, EditingAChatServiceMakesALabelAndServiceElement)
{
    selectBlock(LWBlockLabels::ChatBlock);
    ASSERT_GE(pane->initialLabelsTableView()->rowCount(), 1);
    EXPECT_EQ(pane->objectValue(pane->initialLabelsTableView(), "imService", 0).toInt(), 0);
    pane->setObjectValue(pane->initialLabelsTableView(), 2, "imService", 0);
    const QVariant element = LWPreferences::sharedPreferences()
                                 .blockDefaults()[rowOfBlock(5)]
                                 .toMap()
                                 .value("LabelTemplate")
                                 .toList()
                                 .first();
    EXPECT_EQ(element.toMap().value("label"), QKLabelWork);
    EXPECT_EQ(element.toMap().value("service").toInt(), 2);
    EXPECT_EQ(pane->objectValue(pane->initialLabelsTableView(), "defaultFields", 0).toString(), "work");
}

// The name block, ID 0, is locked in two ways: its tick cannot be used, and a value of false set
// directly is ignored. Block 4 serves as the contrast, where ticking the box is stored.
TEST_F(LayoutPane, TheNameBlocksAlwaysShowCannotChange)
{
    const int name = rowOfBlock(0);
    EXPECT_FALSE(pane->blocksTableView()->item(name, 1)->flags() & Qt::ItemIsEnabled);
    pane->setObjectValue(pane->blocksTableView(), false, "AlwaysShow", name);
    EXPECT_TRUE(
        LWPreferences::sharedPreferences().blockDefaults()[name].toMap().value("AlwaysShow").toBool());
    const int urls = rowOfBlock(4);
    pane->blocksTableView()->item(urls, 1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(
        LWPreferences::sharedPreferences().blockDefaults()[urls].toMap().value("AlwaysShow").toBool());
}

TEST_F(LayoutPane, ThemesAreListedOnceAndSettingsFollowTheControls)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // A user folder with a copy of a bundled theme, a hidden folder and a file.
    const QString user = LWTheme::pathsToThemesFolders().last();
    QDir().mkpath(user + "/Minimalist Card");
    QDir().mkpath(user + "/.hidden");
    QDir().mkpath(user + "/Mine");
    QFile file(user + "/Loose.plist");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Set before the view is loaded again, so that the rebuilt pop-up has to find and select this
    // theme.
    preferences.setThemeName("Mine");
    pane->mainViewDidLoad();
    QStringList titles;
    for (QAction* item : pane->contactViewThemePop()->items())
        titles.append(item->text());
    // The name exists in both the bundled and the user folder, yet may be listed only once.
    EXPECT_EQ(titles.count("Minimalist Card"), 1);
    EXPECT_TRUE(titles.contains("Slate"));
    EXPECT_TRUE(titles.contains("Mine"));
    EXPECT_FALSE(titles.contains(".hidden"));
    EXPECT_FALSE(titles.contains("Loose.plist"));
    EXPECT_EQ(pane->contactViewThemePop()->titleOfSelectedItem(), "Mine");

    pane->contactViewThemePop()->performItem(pane->contactViewThemePop()->items().first());
    EXPECT_EQ(preferences.themeName(), pane->contactViewThemePop()->items().first()->text());
    pane->summaryViewToUsePop()->performItem(pane->summaryViewToUsePop()->itemWithTag(3));
    EXPECT_EQ(preferences.defaultSummaryView(), 3);
    pane->placePostalCodeFirstCbx()->click();
    // Compared with the box itself, so the check holds whichever way the click turned it.
    EXPECT_EQ(preferences.alwaysPlacePostalCodeFirst(), pane->placePostalCodeFirstCbx()->isChecked());
    QAction* france = nullptr;
    // Looks the country up by its code, because the titles in the pop-up may be translated.
    for (QAction* item : pane->defaultAddressFormatPopUp()->items())
        france = item->data().toString() == "fr" ? item : france;
    ASSERT_TRUE(france);
    pane->defaultAddressFormatPopUp()->performItem(france);
    EXPECT_EQ(preferences.defaultCountryFormat(), "fr");
    pane->defaultHeightOfNotesBlockPop()->performItem(pane->defaultHeightOfNotesBlockPop()->itemWithTag(10));
    EXPECT_EQ(preferences.defaultHeightOfNotesBlock(), 10);
}

// For a cell of 40 by 24 an inset of 4 leaves columns 4 to 35 and rows 4 to 19 filled. The point
// (4, 4) is thus the first one coloured, while (2, 2) and (37, 21) lie in the border.
TEST(ColorWellCell, DrawsItsColourInsetByFourPoints)
{
    LWColorWellCell cell;
    cell.resize(40, 24);
    EXPECT_FALSE(cell.color());
    const platform::ColorRef red = platform::Color::redColor();
    cell.setColor(red);
    // Setting the same colour a second time must leave it in place.
    cell.setColor(red);
    EXPECT_EQ(cell.color(), red);
    const QImage image = cell.grab().toImage();
    EXPECT_EQ(image.pixelColor(20, 12), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(37, 21), QColor(Qt::red));
}
