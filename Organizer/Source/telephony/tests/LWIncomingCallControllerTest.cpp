// Incoming calls: the controller's windows per number and line (rings from a
// modem on a fake port, from the bus and reported directly), and what the
// window does with a ringing call.
#include "Organizer/Source/telephony/LWIncomingCallController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWIncomingCallWindowController.h"
#include "Organizer/Source/telephony/LWPhoneCallStrings.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/devices/BoundRfcommStack.h"
#include "platform/devices/SerialPorts.h"
#include "platform/foundation/RunLoop.h"

#include "CallWindowTestSupport.h"
#include "FakePhone.h"
#include "TelephonyTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace telephony_test;
using platform::runUntil;

namespace {

// Gives each test a new controller and a library, with ring windows switched on. Rings come in by
// a fake device, by direct calls or over the bus, and the tests then look up the window by number
// and line.
class IncomingCalls : public testing::Test {
protected:
    void SetUp() override
    {
        // This is the setUp of telephony_test, not a call of this method, which differs only in
        // the capital letter.
        setUp();
        localLibrary();
        // Drops the controller with its tables of ringing windows; the next sharedController()
        // call starts with empty ones.
        LWIncomingCallController::setSharedController(nullptr);
        LWPreferences::sharedPreferences().setShouldNotifyUserWhenLineIsRinging(true);
    }
    void TearDown() override
    {
        // The windows are searched among the application's widgets, because the controller forgets
        // a window once its call is answered or missed, while the window itself stays open.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<LWIncomingCallWindowController*>(widget)) {
                // The mark is cleared first, so that close() meets a window without unsaved
                // changes.
                window->setWindowModified(false);
                window->close();
            }
        // The opener set by a test captures a local list by reference, so it must not last into
        // the next test.
        LWIncomingCallWindowController::setContactOpener(nullptr);
        LWIncomingCallController::setSharedController(nullptr);
        // Ends the proxy program that a window on its line started.
        manager().disconnectFromAllDevices();
    }
    static LWIncomingCallController& controller() { return LWIncomingCallController::sharedController(); }
    // Counts visible windows, including those whose call is over. Other widgets cast to null and
    // add 0.
    static int openWindows()
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<LWIncomingCallWindowController*>(widget) && widget->isVisible();
        return count;
    }
    static QString status(const LWIncomingCallWindowController* window) { return window->statusField()->text(); }
};

TEST_F(IncomingCalls, FiveModemRingsGiveOneCountingWindowThenTheMissedText)
{
    FakePhone modem;
    platform::SerialPorts::shared().addPort({ QStringLiteral("ringmodem"), modem.devicePath(), true });
    // The modem line finds its port by this name, so the port and the preference both have to be
    // in place before connecting.
    LWPreferences::sharedPreferences().setSerialPortName(QStringLiteral("ringmodem"));
    ASSERT_TRUE(manager().connectToDevice(LWSerialTypeModem));
    const QString line = manager().descriptionOfDevice(LWSerialTypeModem);
    for (int ring = 1; ring <= 5; ++ring) {
        // One burst holds a RING line and a number line but counts as one ring. The next burst
        // waits until the window has reached exactly this count, so no two bursts run together.
        modem.send("\r\nRING\r\n\r\nNMBR = 5550199\r\n");
        ASSERT_TRUE(runUntil(
            [&] {
                // Looked up anew at each poll, since there is no window until the first number has
                // been read.
                auto* window = controller().windowForNumber(QStringLiteral("5550199"), LWSerialTypeModem);
                return window && window->numberOfRings() == quint64(ring);
            },
            10))
            << ring;
    }
    auto* window = controller().windowForNumber(QStringLiteral("5550199"), LWSerialTypeModem);
    EXPECT_EQ(openWindows(), 1);
    // The line's description starts in lower case because it also stands inside sentences; here it
    // opens one, so its first letter is raised.
    EXPECT_EQ(status(window), raisingFirstCharacter(line) + " has rang 5 times\u2026");
    EXPECT_EQ(window->showCardButton()->text(), "Create Contact");
    EXPECT_FALSE(window->voiceMailButton()->isEnabled()) << "voice mail is the Bluetooth phone's";

    // The end of the ringing takes the entry out of the controller, so the lookup below gives
    // null. The pointer in window stays usable because the window remains open.
    controller().phoneStoppedRingingWithNumber(QStringLiteral("5550199"), LWSerialTypeModem);
    EXPECT_TRUE(status(window).startsWith("Missed call on ")) << status(window).toStdString();
    EXPECT_TRUE(status(window).endsWith(" on " + line));
    EXPECT_EQ(window->dialHangupButton()->text(), "Dial");
    EXPECT_FALSE(controller().windowForNumber(QStringLiteral("5550199"), LWSerialTypeModem));
    EXPECT_TRUE(window->isVisible()) << "the window stays until the user closes it";
    // The line is closed before its port is removed, and both happen before the fake modem goes
    // out of scope.
    manager().disconnectFromDevice(LWSerialTypeModem);
    platform::SerialPorts::shared().removePort(QStringLiteral("ringmodem"));
}

TEST_F(IncomingCalls, FiveCallerIDLinesOfThePhoneGiveOneWindowAndTheModemASecond)
{
    FakePhone phone;
    // The stack leads to the fake phone's device path in place of a real Bluetooth connection. The
    // preferred address must be the stack's bound address for the line to connect to it.
    platform::BluetoothStack::setShared(
        std::make_unique<platform::BoundRfcommStack>(phone.devicePath(), QStringLiteral("Fake Phone")));
    LWPreferences::sharedPreferences().setShouldUseBluetoothPhone(true);
    LWPreferences::sharedPreferences().setBluetoothPhoneAddress(platform::BoundRfcommStack::boundAddress);
    ASSERT_TRUE(manager().connectToDevice(LWSerialTypeBluetooth));
    for (int ring = 1; ring <= 5; ++ring) {
        phone.send("\r\nRING\r\n\r\n+CLIP: \"5550123\",129\r\n");
        ASSERT_TRUE(runUntil(
            [&] {
                // The number comes from the quoted part of the +CLIP line; as with the modem, RING
                // and number together count once.
                auto* window = controller().windowForNumber(QStringLiteral("5550123"), LWSerialTypeBluetooth);
                return window && window->numberOfRings() == quint64(ring);
            },
            10))
            << ring;
    }
    EXPECT_EQ(openWindows(), 1);
    EXPECT_EQ(status(controller().windowForNumber(QStringLiteral("5550123"), LWSerialTypeBluetooth)),
        raisingFirstCharacter(manager().descriptionOfDevice(LWSerialTypeBluetooth)) + " has rang 5 times\u2026");
    // The same number on another line is another call: windows are kept by number and line
    // together, so this one is the second.
    controller().phoneRangWithNumber(QStringLiteral("5550123"), LWSerialTypeModem);
    EXPECT_EQ(openWindows(), 2);
    // The line is disconnected while the stack still exists; only then is the stack dropped,
    // before the fake phone it points to is destroyed.
    manager().disconnectFromDevice(LWSerialTypeBluetooth);
    platform::BluetoothStack::setShared(nullptr);
}

TEST_F(IncomingCalls, WindowsArePerNumberAndLineAndOnlyWithTheRingSetting)
{
    const QString number = QStringLiteral("+44 20 7946 0018");
    // Four rings on known lines give three windows: the two Bluetooth rings share one, and the
    // modem and the proxy have one each.
    controller().phoneRangWithNumber(number, LWSerialTypeBluetooth);
    controller().phoneRangWithNumber(number, LWSerialTypeBluetooth);
    controller().phoneRangWithNumber(number, LWSerialTypeModem);
    controller().phoneRangWithNumber(number, LWSerialTypeSkype);
    // Types that are no line, above and below the known range, are ignored and leave the count at
    // three.
    for (const int type : { 4, -1 })
        controller().phoneRangWithNumber(number, type);
    EXPECT_EQ(openWindows(), 3);
    auto* bluetooth = controller().windowForNumber(number, LWSerialTypeBluetooth);
    ASSERT_TRUE(bluetooth);
    EXPECT_EQ(bluetooth->numberOfRings(), 2u);
    EXPECT_TRUE(bluetooth->voiceMailButton()->isEnabled());
    EXPECT_TRUE(controller().windowForNumber(number, LWSerialTypeSkype)) << "the proxy's line has its table too";

    // Closing a ringing window drops its entry; the next ring opens a new one.
    bluetooth->close();
    EXPECT_FALSE(controller().windowForNumber(number, LWSerialTypeBluetooth));
    controller().phoneRangWithNumber(number, LWSerialTypeBluetooth);
    ASSERT_TRUE(controller().windowForNumber(number, LWSerialTypeBluetooth));
    // The count starts again at 1 and does not go on from the 2 rings of the closed window.
    EXPECT_EQ(controller().windowForNumber(number, LWSerialTypeBluetooth)->numberOfRings(), 1u);

    LWPreferences::sharedPreferences().setShouldNotifyUserWhenLineIsRinging(false);
    controller().phoneRangWithNumber(QStringLiteral("5550100"), LWSerialTypeBluetooth);
    EXPECT_FALSE(controller().windowForNumber(QStringLiteral("5550100"), LWSerialTypeBluetooth));
    controller().phoneStoppedRingingWithNumber(QStringLiteral("5550100"), LWSerialTypeBluetooth);
    controller().phoneAnsweredWithNumber(QStringLiteral("5550100"), 7);
    EXPECT_EQ(openWindows(), 3);
}

TEST_F(IncomingCalls, AnsweringInTheWindowOrOnThePhoneMovesIntoTheCall)
{
    // The speakers line needs no device, so a call can be answered on it here; its ring is
    // reported directly.
    ASSERT_TRUE(manager().connectToDevice(LWSerialTypeAcoustic));
    const QString line = manager().descriptionOfDevice(LWSerialTypeAcoustic);
    controller().phoneRangWithNumber(QStringLiteral("5550101"), LWSerialTypeAcoustic);
    auto* inWindow = controller().windowForNumber(QStringLiteral("5550101"), LWSerialTypeAcoustic);
    ASSERT_TRUE(inWindow);
    // The first ring is shown without a count, unlike the text for five rings.
    EXPECT_EQ(status(inWindow), raisingFirstCharacter(line) + " is ringing\u2026");
    // One button does both jobs: while the line rings it answers, and once the call is in use it
    // hangs up.
    inWindow->dialHangupButton()->click();
    EXPECT_FALSE(inWindow->isRinging());
    EXPECT_TRUE(inWindow->isInUse());
    EXPECT_EQ(status(inWindow), "Answering phone call on " + line);
    EXPECT_EQ(inWindow->dialHangupButton()->text(), "Hangup");
    EXPECT_FALSE(inWindow->voiceMailButton()->isEnabled());
    EXPECT_TRUE(inWindow->startDate().isValid());
    inWindow->dialHangupButton()->click();
    EXPECT_FALSE(inWindow->isInUse());

    controller().phoneRangWithNumber(QStringLiteral("5550102"), LWSerialTypeModem);
    // The pointer is taken before the answer is reported, because answering removes the entry and
    // a later lookup gives null.
    auto* onPhone = controller().windowForNumber(QStringLiteral("5550102"), LWSerialTypeModem);
    // Here the phone itself was picked up. The window goes into the call as if its own button had
    // been clicked, although this modem line was not connected by the test.
    controller().phoneAnsweredWithNumber(QStringLiteral("5550102"), LWSerialTypeModem);
    EXPECT_FALSE(controller().windowForNumber(QStringLiteral("5550102"), LWSerialTypeModem));
    EXPECT_TRUE(onPhone->isInUse());
    EXPECT_EQ(status(onPhone), "Answering phone call on " + manager().descriptionOfDevice(LWSerialTypeModem));
}

TEST_F(IncomingCalls, TheCallerIsFoundOrMadeAWorkContact)
{
    QKLibrary& library = localLibrary();
    auto known = std::make_shared<QKPerson>();
    known->setValue(QStringLiteral("Lin"), QKFirstNameProperty);
    QKMultiValue phones;
    // Stored with punctuation on purpose: the ring below brings plain digits, 5550103456, and must
    // still match (555) 010-3456.
    phones.addValue(QStringLiteral("(555) 010-3456"), QKLabelHome);
    known->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
    library.addRecord(known);
    // Saved before the ring, since the window looks for its caller when it opens.
    ASSERT_TRUE(library.save());

    std::vector<std::shared_ptr<QKPerson>> opened;
    // Collects the people who would be opened, so that the test can count them.
    LWIncomingCallWindowController::setContactOpener(
        [&](const std::shared_ptr<QKPerson>& person) { opened.push_back(person); });
    controller().phoneRangWithNumber(QStringLiteral("5550103456"), LWSerialTypeBluetooth);
    auto* found = controller().windowForNumber(QStringLiteral("5550103456"), LWSerialTypeBluetooth);
    EXPECT_EQ(found->contact(), known);
    EXPECT_EQ(found->showCardButton()->text(), "Show Contact");
    EXPECT_EQ(found->titleField()->text(), "Incoming Call (Lin)");

    controller().phoneRangWithNumber(QStringLiteral("5550199888"), LWSerialTypeBluetooth);
    auto* unknown = controller().windowForNumber(QStringLiteral("5550199888"), LWSerialTypeBluetooth);
    EXPECT_FALSE(unknown->contact());
    // An unknown caller has no contact until this click, which makes one, saves it, hands it to
    // the opener and changes the button's text.
    unknown->showCardButton()->click();
    ASSERT_TRUE(unknown->contact());
    EXPECT_EQ(unknown->showCardButton()->text(), "Show Contact");
    // Just one was opened: finding a known caller does not open the card by itself.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], unknown->contact());
    // Read back from the library by id, to show that the new contact was added there and not just
    // held by the window. It carries the caller's number under the work label.
    const auto saved = qkRecordCast<QKPerson>(library.recordWithUniqueId(unknown->contact()->uniqueId()));
    ASSERT_TRUE(saved);
    const auto numbers = saved->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>();
    ASSERT_EQ(numbers.count(), 1);
    EXPECT_EQ(numbers.valueAtIndex(0).toString(), "5550199888");
    EXPECT_EQ(numbers.labelAtIndex(0), QKLabelWork);
}

TEST_F(IncomingCalls, RingsFromAnotherProcessArriveOverTheBusUpToSixtyFourCharacters)
{
    // Creates the controller, which SetUp dropped; it has to exist before another process can call
    // it on the bus.
    controller();
    // Sends a ring from a separate process. With --print-reply the program waits for the answer,
    // so exit code 0 means that the call was served. The int32 value 3 is the line that the test
    // looks up as LWSerialTypeSkype.
    const auto ring = [](const QString& number) {
        QProcess send;
        send.start(QStringLiteral("dbus-send"),
            { QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--type=method_call"),
                QStringLiteral("--dest=com.varimel.OrganizerIncomingCallController"),
                QStringLiteral("/OrganizerIncomingCallController"),
                QStringLiteral("com.varimel.LWIncomingCallController.phoneRangWithNumber"),
                QStringLiteral("string:") + number, QStringLiteral("int32:3") });
        // The event loop runs meanwhile, so that the call is served.
        EXPECT_TRUE(runUntil([&] { return send.state() == QProcess::NotRunning; }, 20));
        EXPECT_EQ(send.exitCode(), 0) << send.readAllStandardError().toStdString();
    };
    // The number of 65 characters goes first. Once the later one of 64 has its window, the earlier
    // call has been dealt with, so its absence is not a matter of waiting. Its exit code is 0 as
    // well: the ring is dropped without a bus error.
    const QString tooLong(65, QLatin1Char('5'));
    ring(tooLong);
    const QString longest(64, QLatin1Char('5'));
    ring(longest);
    ASSERT_TRUE(runUntil([&] { return controller().windowForNumber(longest, LWSerialTypeSkype) != nullptr; }, 10));
    EXPECT_FALSE(controller().windowForNumber(tooLong, LWSerialTypeSkype));
}

} // namespace
