// Daymora's start and quit as a user lives them: the first window, tabs opened
// from the keyboard, a quit that keeps them, a relaunch that brings them back,
// a second launch that hands its address over, and the one alarm service that
// Daymora starts beside it.
#include "testing/journey/JourneyFixture.h"

namespace journey {
namespace {

const QString organizerWindow = QStringLiteral("OrganizerWindow");
const QString tabView = QStringLiteral("_tabView");

class DaymoraJourney : public JourneyFixture {
protected:
    void TearDown() override
    {
        JourneyFixture::TearDown();
        // The alarm service Daymora started for this home ends with the journey.
        quitProcesses(QStringLiteral("Chimewell"));
    }

    QList<qint64> alarmServices(bool ofThisHome = true) const
    {
        return processesNamed(QStringLiteral("Chimewell"), ofThisHome);
    }

    bool waitForAlarmServices(int count) const
    {
        return waitForProcesses(QStringLiteral("Chimewell"), count);
    }

    static int organizerWindows(const WidgetMap& map)
    {
        return int(map.findAll([](const WidgetEntry& e) {
                          return e.kind == QLatin1String("window") && e.objectName == organizerWindow;
                      })
                       .size());
    }

    // Waits until the one organizer window shows the number of tabs.
    void needTabs(int count)
    {
        need(QStringLiteral("%1 tabs").arg(count), [count](const WidgetMap& m) -> std::optional<WidgetEntry> {
            if (organizerWindows(m) != 1 || m.rows(tabView).size() != count)
                return std::nullopt;
            return m.window(m.byObjectName(organizerWindow)->text);
        });
    }
};

TEST_F(DaymoraJourney, TabsOpenedFromKeyboardAndMenuComeBackAfterQuit)
{
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("first"));
    needObject(organizerWindow, 60000);
    EXPECT_EQ(organizerWindows(*app().map()), 1) << "a new user sees one organizer window";
    needTabs(1);
    shot(QStringLiteral("first-window"));

    key(QStringLiteral("ctrl+t"));
    needTabs(2);
    // The second from the menu.
    click(needText(QStringLiteral("File"), QStringLiteral("action")));
    click(needText(QStringLiteral("New Tab"), QStringLiteral("action")));
    needTabs(3);
    shot(QStringLiteral("three-tabs"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());

    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("again"));
    needTabs(3);
    shot(QStringLiteral("relaunched"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

TEST_F(DaymoraJourney, ASecondLaunchHandsItsAddressToTheFirstAndEnds)
{
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("first"));
    needObject(organizerWindow, 60000);

    const std::unique_ptr<AppUnderTest> second = launchBeside(QStringLiteral(DAYMORA_STAGED_EXECUTABLE),
        QStringLiteral("second"), { QStringLiteral("daymora://event-1?date=0.000000") });
    // It ends with 0 only once the running Daymora took the address.
    const std::optional<int> status = second->waitForExit(30000);
    ASSERT_TRUE(status.has_value()) << "the second Daymora keeps running";
    EXPECT_EQ(*status, 0) << second->standardError().toStdString();
    expectCleanStandardError(*second);

    EXPECT_TRUE(app().isRunning());
    EXPECT_EQ(organizerWindows(*app().map()), 1) << "the address opens no second window";
    shot(QStringLiteral("after-second-launch"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

TEST_F(DaymoraJourney, DaymoraStartsOneChimewellAndASecondLaunchNoOther)
{
    // Daymora asks for the user's Chimewell by name: one of another home of this user counts.
    if (!alarmServices(false).isEmpty())
        GTEST_SKIP() << "a Chimewell of this user with another home runs";
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("first"));
    needObject(organizerWindow, 60000);
    ASSERT_TRUE(waitForAlarmServices(1)) << "Daymora starts no Chimewell";
    const QList<qint64> service = alarmServices();
    shot(QStringLiteral("with-agenda"));

    const std::unique_ptr<AppUnderTest> second = launchBeside(QStringLiteral(DAYMORA_STAGED_EXECUTABLE),
        QStringLiteral("second"), { QStringLiteral("daymora://event-1?date=0.000000") });
    ASSERT_TRUE(second->waitForExit(30000).has_value());
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());

    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("again"));
    needObject(organizerWindow, 60000);
    EXPECT_EQ(alarmServices(), service) << "the running Chimewell is kept, and no other starts";
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

TEST_F(DaymoraJourney, TheToolbarsRecordOpensTheRecorderWhichSaysWhatItLacks)
{
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("recorder"));
    needObject(organizerWindow, 60000);
    click(need(QStringLiteral("the toolbar's Record"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.className == QLatin1String("QToolButton") && e.text == QLatin1String("Record");
        });
    }));
    needWindow(QStringLiteral("Recorder"));
    // The test display has neither camera nor microphone.
    need(QStringLiteral("the recorder's word on the missing device"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.className == QLatin1String("QLabel") && e.text.contains(QLatin1String("is connected"));
        });
    });
    shot(QStringLiteral("recorder"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

TEST_F(DaymoraJourney, TheToolbarTakesAnItemFromItsCustomizationPaletteAndKeepsIt)
{
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("customize"));
    needObject(organizerWindow, 60000);
    const WidgetEntry record = need(QStringLiteral("the toolbar's Record"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.className == QLatin1String("QToolButton") && e.text == QLatin1String("Record");
        });
    });
    // The bar's own menu, below its buttons.
    input().click(QPoint(record.rect.right() + 40, record.rect.center().y()), 3);
    click(needText(QStringLiteral("Customize Toolbar\u2026"), QStringLiteral("action")));
    needWindow(QStringLiteral("Customize Toolbar"));
    doubleClick(needRow(QStringLiteral("offeredItems"), QStringLiteral("Sync")));
    needRow(QStringLiteral("toolbarItems"), QStringLiteral("Sync"));
    shot(QStringLiteral("palette"));
    click(needText(QStringLiteral("Done")));
    // The Sync button is a control of its own, with its label under it.
    const auto syncButton
        = [](const WidgetMap& m) { return m.byObjectName(QStringLiteral("LWToolbarSyncIdentifier")); };
    need(QStringLiteral("the toolbar's new Sync"), syncButton);
    shot(QStringLiteral("toolbar with sync"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());

    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("customize again"));
    needObject(organizerWindow, 60000);
    need(QStringLiteral("Sync kept in the toolbar"), syncButton);
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

} // namespace
} // namespace journey
