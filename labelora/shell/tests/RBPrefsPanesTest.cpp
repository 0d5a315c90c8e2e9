/*
 * Drives the general, display and printing preference panes through their controls and checks what
 * each action leaves behind. A test stores a value, builds a pane, calls loadMainView, changes a
 * control and then calls the matching action itself. The result is read from the user defaults and
 * from the notifications, alerts and beeps that the fixture records. Defaults, notification
 * centre, beep handler and alert responder are shared by the whole process, so SetUp and TearDown
 * clear or restore them around each test.
 */
#include "labelora/canvas/RBEditController.h"
#include "labelora/model/RBDocument.h"
#include "labelora/output/RBPreferenceNotifications.h"
#include "labelora/shell/RBDisplayPrefsPane.h"
#include "labelora/shell/RBGeneralPrefsPane.h"
#include "labelora/shell/RBPrintingPrefsPane.h"
#include "labelora/shell/RBSettings.h"
#include "frameworks/QKAppKit/RBSoftwareUpdater.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class PrefsPanesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes before the keys are removed, so a key without a stored value falls
        // back to its registered one. PrintingPane relies on this when it reads Crop To Labels as
        // true without having set it.
        defaults.registerDefaults(RBRegisteredDefaults(QString()));
        for (const QString& key : keys)
            defaults.removeObjectForKey(key);
        _previousBeep = platform::setBeepHandler([this] { ++beeps; });
        // Answers every alert with its first button, so no test waits for a user, and keeps the
        // message text for comparison.
        _previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText());
            return qint64(platform::AlertFirstButtonReturn);
        });
        // The fixture itself is the observer, which lets TearDown drop all these registrations
        // with one call. Names are appended in the order they are posted, and tests that compare
        // the whole list depend on that order.
        for (const QString& name : { RBUnitsTypeChanged, RBAutoRecoverIntervalChanged, RBDisplayOrderChanged,
                 RBSortOrderChanged, RBRefreshEditView, RBImageQualityChanged, RBUpdateDpiPopup,
                 RBRefreshRenderingViewNotification })
            platform::NotificationCenter::defaultCenter().addObserver(
                this, name, nullptr, [this](const platform::Notification& n) { posted.append(n.name); });
    }
    void TearDown() override
    {
        // The observer lambdas capture this fixture, so they have to be gone before it is
        // destroyed.
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        platform::setBeepHandler(_previousBeep);
        platform::Alert::setResponderForTesting(_previousResponder);
        for (const QString& key : keys)
            defaults.removeObjectForKey(key);
        // This is a global and not a stored key, so clearing the defaults does not reset it. The
        // image quality test moves it to 300.
        RBCurrentImageDPI = 150;
    }
    // Only moves the selection; the tests call the pane's action afterwards.
    static void choose(QComboBox* popup, int item) { popup->setCurrentIndex(item); }

    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    // Cleared both before and after each test. A key that a new test writes has to be added here,
    // or its value carries over into the next test.
    const QStringList keys { "Units Type", "AutoRecover Save Interval", "Update Frequency", "Auto Delete Blank Lines",
        "Display First Name First", "Contact Sort Field", "Print Country", "Grid Spacing", "Grid Guide Spacing",
        "Smart Inspector Window Gap", "Image Quality", "DisableImageResolutionChangeAlert", "Print Quality",
        "Bleed Size", "Draw Crop Marks", "Draw Label Outlines", "Crop To Labels", "Confirm Delete Text Object",
        "Show Group HUD Window", "Confirm Delete Favorite Collection", "Confirm Delete Favorite",
        "Show Unlock Info Sheet", "Show Lock Info Sheet", "DisableImportVellumarkConfirmation",
        "DisableInsertMenuAlert" };
    QStringList posted;
    QStringList alerts;
    int beeps = 0;

private:
    platform::BeepHandler _previousBeep;
    platform::Alert::Responder _previousResponder;
};

// An updater that does no real work and counts the explicit checks, so a test can see that the
// pane's button action reached it. The other two entry points stay uncounted.
class ServiceUpdater : public RBSoftwareUpdater {
public:
    void checkForUpdateInformation() override { }
    void checkForUpdates() override { ++checks; }
    void checkForUpdatesInBackground() override { }
    int checks = 0;
};

} // namespace

TEST_F(PrefsPanesTest, AutoRecoverItemsAndUnlistedIntervals)
{
    struct Case {
        qint64 stored;
        int item;
    };
    // Listed intervals select their own item. The unlisted 7, 9 and 45 all land on item 6, the one
    // for 5 minutes' worth of stored value 5, and not on the nearest: 9 does not go to item 7,
    // which stands for 10.
    const Case cases[] = { { 0, 0 }, { 1, 2 }, { 5, 6 }, { 10, 7 }, { 30, 9 }, { 7, 6 }, { 9, 6 }, { 45, 6 } };
    for (const Case& c : cases) {
        defaults.setInteger(c.stored, "AutoRecover Save Interval");
        RBGeneralPrefsPane pane;
        pane.loadMainView();
        EXPECT_EQ(pane.autoRecoverPopup()->currentIndex(), c.item) << c.stored;
    }
    RBGeneralPrefsPane pane;
    pane.loadMainView();
    // Item 8 lies between the items for 10 and 30 and is stored as 15, so the index is never
    // written as it is.
    choose(pane.autoRecoverPopup(), 8);
    pane.autoRecoverAction();
    EXPECT_EQ(defaults.integerForKey("AutoRecover Save Interval"), 15);
    // A single entry also shows that loading the nine panes posted nothing; only the action does.
    EXPECT_EQ(posted, QStringList({ RBAutoRecoverIntervalChanged }));
}

TEST_F(PrefsPanesTest, UnitsUpdatesAndBlankLines)
{
    // No item is selected for 3, so the popup shows item 0. Below, item 3 is stored as 7, which
    // shows that index and stored value differ.
    defaults.setInteger(3, "Update Frequency");
    // Declared before the pane because the pane is given its address and must not outlive it.
    ServiceUpdater updater;
    RBGeneralPrefsPane pane(&updater);
    pane.loadMainView();
    EXPECT_EQ(pane.updateFrequencyPopup()->currentIndex(), 0);
    choose(pane.updateFrequencyPopup(), 3);
    pane.updateFrequencyAction();
    EXPECT_EQ(defaults.integerForKey("Update Frequency"), 7);
    pane.updateNowAction();
    EXPECT_EQ(updater.checks, 1);
    EXPECT_FALSE(pane.updateNowButton()->isHidden());

    choose(pane.unitsTypePopup(), 1);
    pane.unitsTypeAction();
    EXPECT_EQ(defaults.integerForKey("Units Type"), 1);
    pane.deleteBlankLinesButton()->setChecked(false);
    pane.deleteBlankLinesAction();
    EXPECT_FALSE(defaults.boolForKey("Auto Delete Blank Lines"));
    // The frequency and blank line actions ran too, but of the observed notifications only the
    // units one was posted.
    EXPECT_EQ(posted, QStringList({ RBUnitsTypeChanged }));

    // With the updater from makeShippedUpdater the pane hides both update controls. The pane gets
    // a raw pointer, so the owner has to stay in scope.
    const auto shipped = RBSoftwareUpdater::makeShippedUpdater();
    RBGeneralPrefsPane withoutService(shipped.get());
    withoutService.loadMainView();
    EXPECT_TRUE(withoutService.updateNowButton()->isHidden());
    EXPECT_TRUE(withoutService.updateFrequencyPopup()->isHidden());
}

TEST_F(PrefsPanesTest, ResetDialogsTurnsEveryNoticeBackOn)
{
    // Each key starts at the opposite of the expected result, so a reset that skipped one would be
    // caught. These six turn a notice on when true; the three Disable keys below work the other
    // way round.
    for (const char* key : { "Confirm Delete Text Object", "Show Group HUD Window", "Confirm Delete Favorite Collection",
             "Confirm Delete Favorite", "Show Unlock Info Sheet", "Show Lock Info Sheet" })
        defaults.setBool(false, key);
    for (const char* key :
        { "DisableImportVellumarkConfirmation", "DisableInsertMenuAlert", "DisableImageResolutionChangeAlert" })
        defaults.setBool(true, key);
    RBGeneralPrefsPane pane;
    pane.loadMainView();
    pane.resetDialogsAction();
    for (const char* key : { "Confirm Delete Text Object", "Show Group HUD Window", "Confirm Delete Favorite Collection",
             "Confirm Delete Favorite", "Show Unlock Info Sheet", "Show Lock Info Sheet" })
        EXPECT_TRUE(defaults.boolForKey(key)) << key;
    for (const char* key :
        { "DisableImportVellumarkConfirmation", "DisableInsertMenuAlert", "DisableImageResolutionChangeAlert" })
        EXPECT_FALSE(defaults.boolForKey(key)) << key;
    // The whole list is compared, so the reset must show exactly one alert.
    EXPECT_EQ(alerts, QStringList({ "All informational dialogs and warnings have been re-enabled." }));
}

TEST_F(PrefsPanesTest, GridSpacingIsTypedInTheDisplayUnit)
{
    struct Case {
        qint64 units;
        const char* typed;
        double points;
        const char* unitLabel;
    };
    // Spacing is stored in points whatever the unit: 0.125 inches times 72 gives 9. The centimetre
    // factor must be 28.3464567 itself, since 72 / 2.54 differs from it by about 7e-9, more than
    // the tolerance of 1e-9 below. Text that is not a number is stored as 0.
    const Case cases[] = { { 1, "1", 28.3464567, "centimeters" }, { 0, "0.125", 9, "inches" },
        { 2, "12", 12, "points" }, { 2, "abc", 0, "points" } };
    for (const Case& c : cases) {
        defaults.setInteger(c.units, "Units Type");
        RBDisplayPrefsPane pane;
        pane.loadMainView();
        pane.gridSpacingText()->setText(c.typed);
        pane.gridSpacingAction();
        EXPECT_NEAR(defaults.doubleForKey("Grid Spacing"), c.points, 1e-9) << c.typed;
        // A second pane starts from the stored points, so it proves the conversion back to the
        // display unit: 9 points must read 0.125 again.
        RBDisplayPrefsPane again;
        again.loadMainView();
        EXPECT_EQ(again.gridSpacingUnitsText()->text(), c.unitLabel);
        // The text "abc" was stored as 0 and cannot come back, so that case checks only the unit
        // label.
        if (c.points != 0)
            EXPECT_EQ(again.gridSpacingText()->text(), c.typed);
    }
    // One refresh for each case, including the one with text that is not a number.
    EXPECT_EQ(posted.count(RBRefreshEditView), 4);
}

TEST_F(PrefsPanesTest, SortOrderDisplayOrderAndCountry)
{
    defaults.setInteger(1, "Contact Sort Field");
    RBDisplayPrefsPane pane;
    pane.loadMainView();
    EXPECT_EQ(pane.sortOrderControl()->currentIndex(), 0);
    // Stored values by item: the first two are swapped, so item 0 stores 1 and item 1 stores 0,
    // while items 2 and 3 store their own index.
    const qint64 stored[] = { 1, 0, 2, 3 };
    for (int item = 0; item < 4; ++item) {
        choose(pane.sortOrderControl(), item);
        pane.sortOrderAction();
        EXPECT_EQ(defaults.integerForKey("Contact Sort Field"), stored[item]);
    }
    // The button with id 1 is the choice that turns Display First Name First off.
    pane.displayOrderControl()->button(1)->setChecked(true);
    pane.displayOrderAction();
    EXPECT_FALSE(defaults.boolForKey("Display First Name First"));
    choose(pane.countryPopup(), 1);
    pane.countryPopupAction();
    EXPECT_EQ(defaults.integerForKey("Print Country"), 1);
    // The loop calls sortOrderAction four times. With one post for each, the fifth comes from the
    // display order or country action, so a change there can break this count.
    EXPECT_EQ(posted.count(RBSortOrderChanged), 5);
    EXPECT_EQ(posted.count(RBDisplayOrderChanged), 1);
}

TEST_F(PrefsPanesTest, ImageQualityIsCheckedAndNoticed)
{
    RBDisplayPrefsPane pane;
    pane.loadMainView();
    pane.willSelect();
    EXPECT_EQ(pane.imageQualityBox()->currentText(), "150 dpi");
    struct Case {
        const char* typed;
        qint64 stored;
        int beeps;
        const char* shown;
    };
    // The cases share one pane, and beeps is a running total. "5" and "2401 dpi" fall outside 10
    // to 2400: each beeps once and puts the old text back. The two valid entries leave the total
    // at 2 and are shown with the dpi suffix, typed or not.
    const Case cases[] = { { "5", 150, 1, "150 dpi" }, { "2401 dpi", 150, 2, "150 dpi" }, { "2400", 2400, 2, "2400 dpi" },
        { "300 dpi", 300, 2, "300 dpi" } };
    for (const Case& c : cases) {
        pane.imageQualityBox()->setEditText(c.typed);
        pane.imageQualityAction();
        EXPECT_EQ(defaults.integerForKey("Image Quality"), c.stored) << c.typed;
        EXPECT_EQ(beeps, c.beeps) << c.typed;
        EXPECT_EQ(pane.imageQualityBox()->currentText(), c.shown);
    }
    EXPECT_EQ(RBCurrentImageDPI, 300);
    // Two pairs for the two accepted entries; the refused ones post nothing. The order inside a
    // pair is checked as well.
    EXPECT_EQ(posted, QStringList({ RBImageQualityChanged, RBUpdateDpiPopup, RBImageQualityChanged, RBUpdateDpiPopup }));
    EXPECT_EQ(alerts.count("Image Display Quality changed."), 2);

    // The same value again stores and posts nothing; with the notice silenced no sheet shows.
    posted.clear();
    pane.imageQualityBox()->setEditText("300");
    pane.imageQualityAction();
    EXPECT_TRUE(posted.isEmpty());
    // Set while the pane is already loaded, so the action has to look the key up each time it
    // runs.
    defaults.setBool(true, "DisableImageResolutionChangeAlert");
    pane.imageQualityBox()->setEditText("72");
    pane.imageQualityAction();
    EXPECT_EQ(posted.size(), 2);
    // Still the two alerts from the accepted entries above; the change to 72 added none.
    EXPECT_EQ(alerts.size(), 2);
}

TEST_F(PrefsPanesTest, PrintingPane)
{
    // The stored 2 selects item 3, and further down item 4 stores 3 while item 0 stores 0. The
    // popup index is therefore not the stored size.
    defaults.setInteger(2, "Bleed Size");
    RBPrintingPrefsPane pane;
    pane.loadMainView();
    pane.willSelect();
    EXPECT_EQ(pane.bleedSizePopup()->currentIndex(), 3);
    EXPECT_EQ(pane.printQualityBox()->currentText(), "300 dpi");
    choose(pane.bleedSizePopup(), 0);
    pane.bleedSizeAction();
    EXPECT_EQ(defaults.integerForKey("Bleed Size"), 0);
    choose(pane.bleedSizePopup(), 4);
    pane.bleedSizeAction();
    EXPECT_EQ(defaults.integerForKey("Bleed Size"), 3);

    pane.drawLabelOutlinesCheckbox()->setChecked(false);
    // Both label checkboxes share this action, which is told by its argument which one changed.
    // Crop To Labels must keep its registered true until its own box is passed in.
    pane.mediaLabelsCheckboxAction(pane.drawLabelOutlinesCheckbox());
    EXPECT_FALSE(defaults.boolForKey("Draw Label Outlines"));
    EXPECT_TRUE(defaults.boolForKey("Crop To Labels"));
    pane.cropToLabelsCheckbox()->setChecked(false);
    pane.mediaLabelsCheckboxAction(pane.cropToLabelsCheckbox());
    EXPECT_FALSE(defaults.boolForKey("Crop To Labels"));
    pane.drawCropMarksCheckbox()->setChecked(true);
    pane.drawCropMarksAction();
    EXPECT_TRUE(defaults.boolForKey("Draw Crop Marks"));
    // Five actions have run by now, two for the bleed size and three for checkboxes, so a total of
    // three means that not every one of them posts a refresh.
    EXPECT_EQ(posted.count(RBRefreshRenderingViewNotification), 3);

    // Too low a value beeps and brings the previous text back, as with the image quality box.
    pane.printQualityBox()->setEditText("9");
    pane.printQualityAction();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(pane.printQualityBox()->currentText(), "300 dpi");
    pane.printQualityBox()->setEditText("1200 dpi");
    pane.printQualityAction();
    EXPECT_EQ(defaults.integerForKey("Print Quality"), 1200);
}
