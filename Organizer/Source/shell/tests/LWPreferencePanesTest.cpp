// The Tabs, General and Phone panes: what they show of the stored settings
// and what each control stores at once.
#include "DaymoraTestSupport.h"

#include "Organizer/Source/shell/LWGeneralPreferencePane.h"
#include "Organizer/Source/shell/LWPhonePreferencePane.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/LWPreferencesWindow.h"
#include "Organizer/Source/shell/LWTabsPreferencePane.h"
#include "frameworks/RUDazizodazi/ApplicationDefaults.h"
#include "platform/appkit/RadioMatrix.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Each test seeds the stored settings, builds a pane, calls loadMainView and then works its
// controls as a user would, reading the result back from LWPreferences or straight from the
// settings store. Seeding has to come before loading, because the loaded controls are checked
// against what was stored at that moment. The settings are shared by the whole process, so the
// fixture clears them before and after each test. The last test looks at the window that gathers
// the panes, and at the factories that supply some of them.
class LWPreferencePanesTest : public testing::Test {
protected:
    void SetUp() override
    {
        daymora_testing::useDaymoraResources();
        // Emptied before the defaults are written, so a test starts from the defaults and not from
        // values an earlier test stored.
        daymora_testing::emptySettingsDomain();
        LWPreferences::sharedPreferences().setupDefaultDefaults();
        // This key lives in Chimewell's domain, which is named separately here, so it is removed
        // on its own. The alarm test depends on starting without it.
        removeObjectForKey(LWCalendarAlarmManagerAlarmsEnabled, LWChimewellDomain);
    }
    void TearDown() override
    {
        removeObjectForKey(LWCalendarAlarmManagerAlarmsEnabled, LWChimewellDomain);
        daymora_testing::emptySettingsDomain();
    }
};

TEST_F(LWPreferencePanesTest, TheTabsPaneStoresTheLocationAndSwapsItsHelpText)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // Both settings default to true. Turning them off first means that the clicks below cause a
    // real change, and the pane is built afterwards so that it loads these values.
    preferences.setTabsLocatedAtTop(false);
    preferences.setSelectNewTabsWhenCreated(false);
    LWTabsPreferencePane pane;
    pane.loadMainView();
    // Row 0 stands for tabs at the top and row 1 for the other place.
    EXPECT_EQ(pane.tabLocationMatrix()->selectedRow(), 1);
    EXPECT_EQ(pane.optionClickTxt()->text(), QStringLiteral("option-click: Opens a contact in a new tab."));

    int moves = 0;
    // The handler holds a reference to the local counter, so the observer has to be removed before
    // this test returns.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, LWTabsLocationChanged, nullptr, [&moves](const auto&) { ++moves; });
    pane.tabLocationMatrix()->performClickOnRow(0);
    EXPECT_TRUE(preferences.tabsLocatedAtTop());
    EXPECT_EQ(moves, 1);
    platform::NotificationCenter::defaultCenter().removeObserver(this);

    // With the setting on, the two help texts trade meaning: a plain option-click now selects the
    // new tab, and adding shift leaves it unselected.
    pane.selectNewTabsAsCreated()->click();
    EXPECT_TRUE(preferences.selectNewTabsWhenCreated());
    EXPECT_EQ(pane.optionClickTxt()->text(),
        QStringLiteral("option-click: Opens a contact in a new tab and selects the tab."));
    EXPECT_EQ(pane.optionShiftClickTxt()->text(),
        QStringLiteral("option-shift-click: Opens a contact in a new tab."));
    // The setting defaults to true, so the box is unchecked first; the click then ends at checked.
    // Without this step a click on a checked box would store false.
    pane.alwaysShowTabBar()->setChecked(false);
    pane.alwaysShowTabBar()->click();
    EXPECT_TRUE(preferences.alwaysShowTabBar());
}

TEST_F(LWPreferencePanesTest, TheUpdateFrequencyItemsStoreZeroOneOneSevenThirty)
{
    // Indexed by popup item. Items 1 and 2 both store 1 day, so the item cannot always be
    // recovered from the stored number.
    const qint64 stored[] = { 0, 1, 1, 7, 30 };
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(LWGeneralPreferencePane::frequencyForItemIndex(index), stored[index]) << index;
    struct Case {
        qint64 days;
        int item;
    };
    // The way back picks item 2 for 1 day, never item 1. A number that no item stores, such as 14,
    // falls back to item 0, just as 0 does.
    for (const Case c : { Case { 1, 2 }, Case { 7, 3 }, Case { 30, 4 }, Case { 14, 0 }, Case { 0, 0 } })
        EXPECT_EQ(LWGeneralPreferencePane::itemIndexForFrequency(c.days), c.item) << c.days;

    platform::UserDefaults::standardUserDefaults().setInteger(14, DZUpdateFrequency);
    LWGeneralPreferencePane pane;
    pane.loadMainView();
    EXPECT_EQ(pane.updateFrequencyPopup()->currentIndex(), 0);
    // Changing the index from code does not make a QComboBox emit activated, so the action is
    // called by hand. Item 3 stores 7 days.
    pane.updateFrequencyPopup()->setCurrentIndex(3);
    pane.updateFrequencyAction();
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(DZUpdateFrequency), 7);
}

TEST_F(LWPreferencePanesTest, TheAlarmBoxWritesChimewellsDomainInverted)
{
    LWGeneralPreferencePane pane;
    pane.loadMainView();
    QCheckBox* box = pane.globallyDisableCalendarAlarmsCbx();
    EXPECT_FALSE(box->isChecked()) << "no key: alarms on";
    box->click();
    EXPECT_FALSE(boolForKey(LWCalendarAlarmManagerAlarmsEnabled, LWChimewellDomain));
    // The key must really exist: a missing key means alarms on, so switching them off needs a
    // stored false.
    EXPECT_TRUE(objectForKey(LWCalendarAlarmManagerAlarmsEnabled, LWChimewellDomain).isValid());
    box->click();
    EXPECT_TRUE(boolForKey(LWCalendarAlarmManagerAlarmsEnabled, LWChimewellDomain));

    // Written behind the panes' back, then read by a new pane, which shows that loading inverts
    // the value too: false gives a checked box.
    setBool(false, LWCalendarAlarmManagerAlarmsEnabled, LWChimewellDomain);
    LWGeneralPreferencePane reloaded;
    reloaded.loadMainView();
    EXPECT_TRUE(reloaded.globallyDisableCalendarAlarmsCbx()->isChecked());

    reloaded.startSearchAfterReturnCbx()->click();
    EXPECT_EQ(LWPreferences::sharedPreferences().startsSearchAfterUserPressesReturn(),
        reloaded.startSearchAfterReturnCbx()->isChecked());
}

TEST_F(LWPreferencePanesTest, PhoneSamplesStayUntilTheirRowChanges)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    preferences.setPhoneFormats({ "(###) ###-####", "###-####", "+1 ###" });
    preferences.setUsingCustomFormat(true);
    LWPhonePreferencePane pane;
    pane.loadMainView();
    EXPECT_EQ(pane.formats()->currentText(), QStringLiteral("Custom"));
    ASSERT_EQ(pane.numberOfRows(), 3);
    EXPECT_EQ(pane.objectValue("index", 2), QStringLiteral("3"));
    const QString first = pane.objectValue("sample", 0);
    const QString second = pane.objectValue("sample", 1);
    // One character of sample for each character of the format: 5 for "(###)", 1 for the space and
    // 8 for "###-####" make 14.
    EXPECT_EQ(first.size(), 14);
    EXPECT_EQ(first[0], QLatin1Char('('));
    EXPECT_EQ(pane.objectValue("sample", 0), first) << "cached";

    pane.setObjectValue("##", "format", 1);
    EXPECT_EQ(pane.objectValue("sample", 0), first) << "editing keeps the other rows' samples";
    EXPECT_EQ(pane.objectValue("sample", 1).size(), 2);
    EXPECT_NE(pane.objectValue("sample", 1), second);
    EXPECT_TRUE(pane.objectValue("other", 0).isEmpty());
}

TEST_F(LWPreferencePanesTest, FormatsDropBetweenRowsOnlyAndRemovingEverythingLeavesCustom)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    preferences.setPhoneFormats({ "###", "####" });
    // Off at first, so that the check after the first drop shows that dropping a format switches
    // to custom.
    preferences.setUsingCustomFormat(false);
    LWPhonePreferencePane pane;
    pane.loadMainView();
    EXPECT_FALSE(LWPhonePreferencePane::validateDrop(true, true)) << "not onto a row";
    EXPECT_FALSE(LWPhonePreferencePane::validateDrop(false, false)) << "only a string";
    EXPECT_TRUE(LWPhonePreferencePane::validateDrop(false, true));

    pane.acceptDrop("## ##", 1);
    EXPECT_EQ(preferences.phoneFormats(), (QStringList { "###", "## ##", "####" }));
    EXPECT_TRUE(preferences.usingCustomFormat());
    // "####" is already at row 2. Dropping it at row 0 takes the old entry out, so the list still
    // holds three formats.
    pane.acceptDrop("####", 0);
    EXPECT_EQ(preferences.phoneFormats(), (QStringList { "####", "###", "## ##" }))
        << "an equal format moves";

    pane.removeFormat();
    EXPECT_EQ(preferences.phoneFormats().size(), 3) << "nothing selected";
    for (int i = 0; i < 3; ++i) {
        // The remaining rows move up after each removal, so row 0 is selected afresh every time.
        pane.formatTV()->selectRow(0);
        pane.removeFormat();
    }
    EXPECT_TRUE(preferences.phoneFormats().isEmpty());
    LWPhonePreferencePane again;
    again.loadMainView();
    EXPECT_EQ(again.formats()->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(again.numberOfRows(), 0);
}

} // namespace

namespace {

TEST_F(LWPreferencePanesTest, ThePreferencesWindowShowsItsPanesInOrder)
{
    const QStringList order { "LWGeneralPreferencePane", "LWTabsPreferencePane", "LWAccountsPreferencePane",
        "LWContactPreferencePane", "LWCalendarPreferencePane", "LWDialingPreferencePane",
        "LWCalendarDesktopWindowPreferencePane", "QKDBBackupPreferencePane", "QKSyncPreferencePane" };
    EXPECT_EQ(LWPreferencesWindow::paneIdentifiers(), order);
    // The factory is set before the window controller is made, and a Tabs pane takes the Contact
    // pane's place. Of the nine identifiers, seven then yield a pane.
    LWPreferencesWindow::setPaneFactory(
        QStringLiteral("LWContactPreferencePane"), [] { return std::make_unique<LWTabsPreferencePane>(); });
    const auto window = LWPreferencesWindow::makeWindowController();
    EXPECT_EQ(window->paneCount(), 7) << "the two calendar panes are made elsewhere";
    EXPECT_NE(window->paneNamed(QStringLiteral("LWContactPreferencePane")), nullptr);
    ASSERT_TRUE(window->selectPaneNamed(QStringLiteral("LWAccountsPreferencePane")));
    EXPECT_EQ(window->window()->windowTitle(), QStringLiteral("Preferences - Accounts"));
    // Factories are registered statically and outlive this window, so an empty one is put back for
    // later tests.
    LWPreferencesWindow::setPaneFactory(QStringLiteral("LWContactPreferencePane"), {});
}

} // namespace
