// The phone block's commands: calls on the chosen line with the selected
// number, the default sender, and which commands are enabled.
#include "Organizer/Source/telephony/LWBlockContentViewPhoneOrganizer.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWPhoneCallWindowController.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/workspace/DesktopLauncher.h"

#include "TelephonyTestSupport.h"

#include <QApplication>
#include <QListWidget>

#include <gtest/gtest.h>

using Command = LWBlockContentViewPhoneOrganizer::Command;

namespace {

// A phone block showing a person with two numbers, the second of which is selected, so a command
// that simply took the first number would be noticed.
class PhoneBlock : public testing::Test {
protected:
    void SetUp() override
    {
        telephony_test::setUp();
        auto person = std::make_shared<QKPerson>();
        QKMultiValue phones;
        phones.addValue(QStringLiteral("555 0100"), QKLabelHome);
        phones.addValue(QStringLiteral("555 0199"), QKLabelWork);
        person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
        block.setRepresentedObject(person);
        block.numberTable()->setCurrentRow(1);
    }
    // Call windows are top-level widgets that the block does not take down with it here, so those
    // left by a test are closed before the next one looks for a window. The modified mark is
    // cleared first, so that none closes as a window with unsaved changes.
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<LWPhoneCallWindowController*>(widget)) {
                widget->setWindowModified(false);
                widget->close();
            }
    }
    // Hidden windows are passed over because a closed widget can still be listed among the
    // top-level ones until it is deleted.
    static LWPhoneCallWindowController* visibleCallWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<LWPhoneCallWindowController*>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }
    LWBlockContentViewPhoneOrganizer block;
};

TEST_F(PhoneBlock, ACallOpensAWindowForTheSelectedNumberOnItsLine)
{
    block.callViaAcoustic();
    auto* window = visibleCallWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->phoneNumber(), "555 0199");
    EXPECT_EQ(window->serialType(), LWSerialTypeAcoustic);
    // Without this the search below would find the first window again.
    window->close();

    LWBlockContentViewPhoneOrganizer empty;
    empty.setRepresentedObject(std::make_shared<QKPerson>());
    empty.callViaModem();
    EXPECT_FALSE(visibleCallWindow()) << "no numbers: nothing";
}

TEST_F(PhoneBlock, TheDefaultSenderOfTheDesktopOpensAnSmsAddress)
{
    std::vector<QStringList> started;
    // The runner records the program and its arguments instead of starting anything. It refers to
    // the local list, so the previous runner has to be put back before the test ends.
    const auto previous = platform::DesktopLauncher::setRunnerForTesting(
        [&](const QString& program, const QStringList& arguments) {
            started.push_back(QStringList { program } + arguments);
            return true;
        });
    LWPreferences::sharedPreferences().setDefaultSMSSender(1);
    // Drops alerts left from before, since the check below compares the whole list.
    telephony_test::takeAlerts();
    block.sendSMSUsingDefault();
    // Either the handler got the address or the user was told there is none.
    const QStringList alerts = telephony_test::takeAlerts();
    // The selected "555 0199" is expected in international form, with +1 in front and the space
    // removed. Which of the two outcomes occurs depends on the desktop the test runs on.
    EXPECT_TRUE((started.size() == 1 && started[0].last() == "sms:+15550199")
        || alerts == QStringList { "No application is set up to send text messages. | " });
    platform::DesktopLauncher::setRunnerForTesting(previous);
}

TEST_F(PhoneBlock, CommandsAreEnabledAsTheLinesAllow)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // The manager is shared, so a connection left by another test would change which commands are
    // enabled.
    LWSerialManager::defaultManager().disconnectFromDevice(LWSerialTypeBluetooth);
    // The tag names the line for CallViaSerialTypeInTag, where -1 stands for no usable line; the
    // other rows just pass 0.
    const struct {
        Command command;
        int tag;
        bool enabled;
    } cases[] = { { Command::CallViaSerialTypeInTag, 4, false }, { Command::CallViaSerialTypeInTag, -1, false },
        { Command::CallViaSerialTypeInTag, 2, true }, { Command::CallViaSerialTypeInTag, 3, true },
        { Command::SendSMSUsingBluetooth, 0, false }, { Command::CallViaAcoustic, 0, true } };
    for (const auto& c : cases)
        EXPECT_EQ(block.validateCommand(c.command, c.tag), c.enabled) << int(c.command) << " " << c.tag;

    // The default call command follows the stored dialer, with the same outcome for 3 and 4 as the
    // tags above.
    for (const auto& [dialer, enabled] : { std::pair { 3, true }, std::pair { 4, false } }) {
        preferences.setDefaultDialer(dialer);
        EXPECT_EQ(block.validateCommand(Command::CallViaDefault), enabled) << dialer;
    }
    // The loop above leaves the dialer at 4; a fixed value keeps the sender as the only thing that
    // varies below.
    preferences.setDefaultDialer(2);
    for (const auto& [sender, enabled] : { std::pair { 0, false }, std::pair { 1, true }, std::pair { 7, true } }) {
        preferences.setDefaultSMSSender(sender);
        EXPECT_EQ(block.validateCommand(Command::SendSMSUsingDefault), enabled) << sender;
    }
}

} // namespace
