/*
 * Drives the desktop window preference pane through its widgets and checks what ends up in the
 * Chimewell defaults domain. The fixture empties that domain, replaces the launcher, listens for
 * the two notices and only then loads the pane's view. Tests click or type, then read the domain's
 * file back from disk, as another process would. One test starts this same program again as a
 * listener, to show that the file is written before the notice arrives. The domain, the launcher
 * and the observers are shared by the whole process, so each test sets them up anew.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarDesktopWindowPreferencePane.h"

#include "Organizer/Source/calendar-exchange/LWCalendarPaneServices.h"
#include "frameworks/RUDazizodazi/ApplicationDefaults.h"
#include "platform/appkit/ColorWell.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Processes.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include <unistd.h>

namespace {

const QString chimewellDomain = QStringLiteral("com.varimel.Chimewell");

const platform::PrivateSessionBus& desktopPaneBus()
{
    // Built on the first call and kept until the process ends, so the tests share one bus. SetUp
    // asks for it before it adds observers. The listener test does not call this; its process gets
    // the environment of the parent.
    static const platform::PrivateSessionBus bus;
    return bus;
}

// Runs the event loop until the condition holds or ten seconds have passed. The condition is
// evaluated once more for the result, so it runs at least twice on success and must stay true once
// it is true.
bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class DesktopWindowPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(desktopPaneBus().address().isEmpty());
        platform::Bundle::setMainBundle(
            platform::Bundle::withPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../../resources")));
        // Clears what an earlier test left behind. keys() returns a list of its own, so removing
        // entries does not disturb the loop. The synchronize call follows so that the file is
        // emptied too, because the tests read the file.
        platform::UserDefaults& domain = userDefaultsInApplicationID(chimewellDomain);
        for (const QString& key : domain.dictionaryRepresentation().keys())
            domain.removeObjectForKey(key);
        synchronizeInApplicationID(chimewellDomain);
        // Counts the requests instead of starting a program, and reports success to the pane.
        LWCalendarPaneServices::setChimewellLauncher([this] {
            ++launches;
            return true;
        });
        for (const QString& name :
            { LWDesktopWindowPrefsChangedNotification, LWDesktopWindowPrefsDidResetNotification }) {
            tokens.append(platform::DistributedNotificationCenter::defaultCenter().addObserver(
                name, [this](const QString& heard, const QString& object, const QVariantMap&) {
                    notices.append(heard);
                    objects.append(object);
                }));
        }
        // Comes last: the view is loaded with the resource bundle set, the domain empty and the
        // observers in place.
        pane.loadMainView();
    }
    // The observers and the launcher hold a pointer to this fixture, which is destroyed after each
    // test, so both are taken back here.
    void TearDown() override
    {
        for (const int token : tokens)
            platform::DistributedNotificationCenter::defaultCenter().removeObserver(token);
        LWCalendarPaneServices::setChimewellLauncher(nullptr);
    }
    // What another process reads from the domain's file.
    QVariantMap storedDomain() const
    {
        // Reads the file and not the defaults object, so a value that was set but not yet written
        // out counts as absent.
        return platform::propertyListFromFile(userDefaultsInApplicationID(chimewellDomain).filePath())
            .toMap();
    }

    LWCalendarDesktopWindowPreferencePane pane;
    QList<int> tokens;
    // Filled together with objects: entry n of both lists belongs to the same notice.
    QStringList notices;
    QStringList objects;
    int launches = 0;
};

} // namespace

TEST_F(DesktopWindowPane, AFreshDomainShowsTheDefaults)
{
    EXPECT_TRUE(pane.desktopWindowPowerButton()->isChecked());
    EXPECT_TRUE(platform::Color::isEqual(
        pane.backgroundWell()->color(), platform::Color::colorWithDeviceWhite(0, 0.4)));
    EXPECT_TRUE(
        platform::Color::isEqual(pane.fontWell()->color(), platform::Color::colorWithDeviceWhite(1, 0.6)));
    EXPECT_EQ(pane.fontPopUp()->currentIndex(), 0);
    // The item's data is the font name that gets stored; the visible text of the item is not
    // checked.
    EXPECT_EQ(pane.fontPopUp()->currentData().toString(), QStringLiteral("LucidaGrande"));
    EXPECT_EQ(pane.fontSizeTxt()->currentText(), QStringLiteral("13"));
    EXPECT_TRUE(pane.showEventsCbx()->isChecked());
    EXPECT_TRUE(pane.showTasksCbx()->isChecked());
    EXPECT_TRUE(pane.showEventLocationsCbx()->isChecked());
    EXPECT_TRUE(pane.showHeaderCbx()->isChecked());
    EXPECT_FALSE(pane.ignoreIdleDaysCbx()->isChecked());
    EXPECT_FALSE(pane.ignoreCompletedTasksCbx()->isChecked());
    EXPECT_EQ(pane.locationMatrix()->checkedId(), 0);
    EXPECT_EQ(pane.widthSlider()->value(), 480);
    EXPECT_EQ(pane.startDaysTxt()->text(), QStringLiteral("0"));
    EXPECT_EQ(pane.endDaysTxt()->text(), QStringLiteral("7"));
    EXPECT_FALSE(pane.locationImageView()->pixmap().isNull());
    // Showing the defaults must not store them: the file is still empty after the view has loaded.
    EXPECT_TRUE(storedDomain().isEmpty());
}

// Run by the test below as a second process: prints the stored location
// once it hears the changed notice, then ends.
TEST(DesktopWindowPaneListener, DISABLED_PrintsTheLocationItHears)
{
    // Set by the parent test, because the child has no fixture to find the file with.
    const QString file = qEnvironmentVariable("LW_DESKTOP_DOMAIN_FILE");
    bool heard = false;
    platform::DistributedNotificationCenter::defaultCenter().addObserver(
        LWDesktopWindowPrefsChangedNotification, [&](const QString&, const QString&, const QVariantMap&) {
            // Read inside the handler, at the moment the notice arrives. If the pane posted the
            // notice before writing, the old value would be printed here.
            const QVariantMap stored = platform::propertyListFromFile(file).toMap();
            // std::endl flushes. Output to a pipe is buffered, and the parent waits for these
            // lines.
            std::cout << "location=" << stored.value(QStringLiteral("DesktopWindowLocation")).toLongLong()
                      << std::endl;
            heard = true;
        });
    // Printed only after the observer is added, since the parent takes it as the sign that it may
    // click.
    std::cout << "listening" << std::endl;
    ASSERT_TRUE(waitUntil([&] { return heard; }));
}

// The child runs only the listener test of this same program. It needs the flag for disabled tests
// because of the DISABLED_ prefix, which keeps that test out of normal runs.
TEST_F(DesktopWindowPane, TheBottomRightCellIsStoredBeforeAnotherProcessHearsOfIt)
{
    QProcess listener;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        QStringLiteral("LW_DESKTOP_DOMAIN_FILE"), userDefaultsInApplicationID(chimewellDomain).filePath());
    listener.setProcessEnvironment(environment);
    listener.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=DesktopWindowPaneListener.DISABLED_PrintsTheLocationItHears") });
    QByteArray output;
    // Without this wait the click could come before the child listens, and the child would miss
    // the notice and time out. Each read returns only new bytes, so the output is collected by
    // appending.
    ASSERT_TRUE(waitUntil([&] {
        output += listener.readAllStandardOutput();
        return output.contains("listening");
    }));
    QTest::mouseClick(pane.locationMatrix()->button(8), Qt::LeftButton);
    EXPECT_EQ(pane.locationMatrix()->checkedId(), 8);
    EXPECT_EQ(storedDomain().value(QStringLiteral("DesktopWindowLocation")).toLongLong(), 8);
    // Longer than the ten seconds the child waits for its notice, so a child that hears nothing
    // fails and ends by itself before this limit.
    ASSERT_TRUE(listener.waitForFinished(15000));
    // Picks up what the child wrote after the last read in the wait above.
    output += listener.readAllStandardOutput();
    EXPECT_TRUE(output.contains("location=8")) << output.toStdString();
    // This process observes the same notice, but gets it only while its event loop runs.
    ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
    EXPECT_TRUE(notices.contains(LWDesktopWindowPrefsChangedNotification));
    // Every notice came with an empty object: the number of empty strings equals the length of the
    // list.
    EXPECT_EQ(objects.count(QString()), objects.size());
}

TEST_F(DesktopWindowPane, ASizeOfZeroOrLessBecomesThirteen)
{
    pane.fontSizeTxt()->lineEdit()->clear();
    QTest::keyClicks(pane.fontSizeTxt()->lineEdit(), QStringLiteral("0"));
    // The first round checks the "0" typed above. The second sets "-4" from code, which is not a
    // key press, so it calls the handler itself. Both must end with 13 in the field and in the
    // file, with the font name stored beside it.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            pane.fontSizeTxt()->setEditText(QStringLiteral("-4"));
            pane.fontSizeChanged();
        }
        EXPECT_EQ(pane.fontSizeTxt()->currentText(), QStringLiteral("13"));
        EXPECT_EQ(storedDomain().value(QStringLiteral("DesktopWindowPointSize")).toDouble(), 13.0);
        EXPECT_EQ(
            storedDomain().value(QStringLiteral("DesktopWindowFontName")), QStringLiteral("LucidaGrande"));
    }
    pane.fontSizeTxt()->lineEdit()->clear();
    // Typed key by key, so the field passes through "1" before "18"; the value stored last is the
    // one that counts.
    QTest::keyClicks(pane.fontSizeTxt()->lineEdit(), QStringLiteral("18"));
    EXPECT_EQ(storedDomain().value(QStringLiteral("DesktopWindowPointSize")).toDouble(), 18.0);
    // Choosing a font with no size in the field stores the default size.
    pane.fontSizeTxt()->setEditText(QString());
    pane.fontPopUp()->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it.
    emit pane.fontPopUp()->activated(1);
    EXPECT_EQ(storedDomain().value(QStringLiteral("DesktopWindowPointSize")).toDouble(), 13.0);
    EXPECT_EQ(storedDomain().value(QStringLiteral("DesktopWindowFontName")),
        pane.fontPopUp()->itemData(1).toString());
}

TEST_F(DesktopWindowPane, BoxesWellsWidthAndDaysWriteTheirKeys)
{
    // Idle days start unchecked and the header starts checked, so one click each stores true and
    // false.
    QTest::mouseClick(pane.ignoreIdleDaysCbx(), Qt::LeftButton);
    QTest::mouseClick(pane.showHeaderCbx(), Qt::LeftButton);
    pane.backgroundWell()->takeColor(platform::Color::colorWithDeviceRed(1, 0, 0, 0.5));
    pane.widthSlider()->setValue(600);
    // A fraction is cut, not rounded: "3.7" is stored as the integer 3, and the field is rewritten
    // to "3".
    pane.endDaysTxt()->setText(QStringLiteral("3.7"));
    pane.dayFieldDidEndEditing(pane.endDaysTxt());
    // A snapshot from before the "soon" edit; the colour check at the end still reads from it.
    const QVariantMap stored = storedDomain();
    EXPECT_EQ(stored.value(QStringLiteral("DesktopWindowIgnoreIdleDays")), true);
    EXPECT_EQ(stored.value(QStringLiteral("DesktopWindowShowHeader")), false);
    EXPECT_EQ(stored.value(QStringLiteral("DesktopWindowWidth")).toDouble(), 600.0);
    EXPECT_EQ(stored.value(QStringLiteral("DesktopWindowEndDays")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(stored.value(QStringLiteral("DesktopWindowEndDays")).toLongLong(), 3);
    EXPECT_EQ(pane.endDaysTxt()->text(), QStringLiteral("3"));
    // Text that is not a number leaves the stored 3 alone and puts "3" back into the field.
    pane.endDaysTxt()->setText(QStringLiteral("soon"));
    pane.dayFieldDidEndEditing(pane.endDaysTxt());
    EXPECT_EQ(storedDomain().value(QStringLiteral("DesktopWindowEndDays")).toLongLong(), 3);
    EXPECT_EQ(pane.endDaysTxt()->text(), QStringLiteral("3"));
    const platform::ColorRef background
        = platform::unarchiveColor(stored.value(QStringLiteral("DesktopWindowBackgroundColor")).toByteArray(),
            platform::ArchiveKind::Keyed);
    EXPECT_TRUE(platform::Color::isEqual(background, platform::Color::colorWithDeviceRed(1, 0, 0, 0.5)));
}

// Four settings are changed first. The reset drops the tasks box and the location, which return to
// their defaults, while the header box and the completed tasks box keep the changed values.
TEST_F(DesktopWindowPane, ResetRemovesThirteenKeysAndKeepsTwo)
{
    QTest::mouseClick(pane.showHeaderCbx(), Qt::LeftButton);
    QTest::mouseClick(pane.ignoreCompletedTasksCbx(), Qt::LeftButton);
    QTest::mouseClick(pane.showTasksCbx(), Qt::LeftButton);
    QTest::mouseClick(pane.locationMatrix()->button(4), Qt::LeftButton);
    QTest::mouseClick(pane.resetButton(), Qt::LeftButton);
    const QVariantMap stored = storedDomain();
    // A QVariantMap returns its keys sorted, so the expected list has to be in alphabetical order.
    EXPECT_EQ(stored.keys(),
        (QStringList { QStringLiteral("DesktopWindowIgnoreCompletedTasks"),
            QStringLiteral("DesktopWindowShowHeader") }));
    EXPECT_TRUE(pane.showTasksCbx()->isChecked());
    EXPECT_FALSE(pane.showHeaderCbx()->isChecked());
    EXPECT_EQ(pane.locationMatrix()->checkedId(), 0);
    ASSERT_TRUE(waitUntil([&] { return notices.contains(LWDesktopWindowPrefsDidResetNotification); }));
    // One reset posts one notice, although it removes many keys.
    EXPECT_EQ(notices.count(LWDesktopWindowPrefsDidResetNotification), 1);
    EXPECT_EQ(LWCalendarDesktopWindowPreferencePane::resetKeys().size(), 13);
}

TEST_F(DesktopWindowPane, PowerOnStartsChimewellWhenItIsNotRunning)
{
    // The button starts checked, so the first click switches off, which must not launch anything.
    QTest::mouseClick(pane.desktopWindowPowerButton(), Qt::LeftButton);
    EXPECT_EQ(storedDomain().value(QStringLiteral("DesktopWindowEnabled")), false);
    EXPECT_EQ(launches, 0);
    // Another program of this user may run a Chimewell meanwhile; then none is started.
    const bool running
        = platform::numberOfRunningProcessesWithName(QStringLiteral("Chimewell"), ::getuid()) > 0;
    QTest::mouseClick(pane.desktopWindowPowerButton(), Qt::LeftButton);
    EXPECT_EQ(storedDomain().value(QStringLiteral("DesktopWindowEnabled")), true);
    // The launcher is called once if no Chimewell of this user was running just before the click,
    // and not at all otherwise.
    EXPECT_EQ(launches, running ? 0 : 1);
}
