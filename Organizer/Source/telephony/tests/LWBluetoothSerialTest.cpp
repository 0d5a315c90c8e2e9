// The Bluetooth line against a fake phone on a pseudo-terminal, reached through
// a stack whose RFCOMM channel is that serial device.
#include "Organizer/Source/telephony/LWBluetoothSerial.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWBluetoothErrors.h"
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "Organizer/Source/telephony/LWSMSReceiveWindowController.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "platform/devices/BoundRfcommStack.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include "FakePhone.h"
#include "SMSTestPDUs.h"
#include "TelephonyTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gmock/gmock.h>

using namespace telephony_test;
using platform::BoundRfcommStack;
using platform::Clock;
using platform::runUntil;
using testing::ElementsAre;

namespace {

// The commands connect() must send, in this order. AT&F restores the phone's defaults and
// therefore has to come first, or it would undo the caller ID, PDU mode and new-message settings
// made by the others.
const QByteArray setupSequence[] = { "AT&F\r", "AT+CLIP=1\r", "AT+CMGF=0\r", "AT+CNMI=2,1\r", "AT*ECAM=1\r" };

// Joins a FakePhone to the line through the shared Bluetooth stack and collects what the line
// passes on: call reports in calls, messages in received and off-hook notices in offHookTypes.
// Tests script the phone first if the answers during connecting matter, then call connectLine()
// and send bytes from the phone's side.
class BluetoothLine : public testing::Test {
protected:
    void SetUp() override
    {
        setUp();
        calls = &recordCalls();
        useStack(std::make_unique<BoundRfcommStack>(phone.devicePath(), QStringLiteral("Fake Phone")));
        LWPreferences::sharedPreferences().setShouldUseBluetoothPhone(true);
        LWPreferences::sharedPreferences().setBluetoothPhoneAddress(BoundRfcommStack::boundAddress);
        // With echo on, the line gets its own commands back ahead of each answer and has to tell
        // the two apart.
        phone.setEcho(true);
        // Collects messages in place of the default behaviour, which opens a receive window.
        LWBluetoothSerial::setReceivedMessageHandler(
            [this](const std::shared_ptr<LWSMSMessage>& message) { received.push_back(message); });
        offHook.observe(LWSerialDeviceDidGoOffHook, nullptr, [this](const platform::Notification& n) {
            offHookTypes.push_back(n.userInfo.value(LWSerialTypeKey).toInt());
        });
    }
    void TearDown() override
    {
        // The line goes first, while the handler, the stack and the phone it may still use are in
        // place.
        line.reset();
        LWBluetoothSerial::setReceivedMessageHandler(nullptr);
        platform::BluetoothStack::setShared(nullptr);
    }
    static void useStack(std::unique_ptr<platform::BluetoothStack> stack)
    {
        platform::BluetoothStack::setShared(std::move(stack));
    }
    // The setup commands are cleared after connecting, so a test sees only the commands it causes
    // itself.
    void connectLine()
    {
        line = LWBluetoothSerial::create();
        ASSERT_TRUE(line);
        ASSERT_TRUE(line->connect());
        phone.clearCommands();
    }
    // Gives the event loop up to five seconds. More commands than asked for also satisfy it, so
    // tests compare the exact list afterwards.
    bool waitForCommands(int count)
    {
        return runUntil([&] { return phone.commands().size() >= count; }, 5);
    }

    // Declared before line, so it is built earlier and outlives it.
    FakePhone phone;
    RecordingCallController* calls = nullptr;
    std::unique_ptr<LWBluetoothSerial> line;
    std::vector<std::shared_ptr<LWSMSMessage>> received;
    platform::ScopedObserver offHook;
    std::vector<int> offHookTypes;
};

TEST_F(BluetoothLine, ConnectSetsThePhoneUpInOrder)
{
    line = LWBluetoothSerial::create();
    ASSERT_TRUE(line->connect());
    EXPECT_THAT(phone.commands(),
        ElementsAre(
            setupSequence[0], setupSequence[1], setupSequence[2], setupSequence[3], setupSequence[4]));
    EXPECT_TRUE(line->isConnected());
    EXPECT_TRUE(line->canSendSMSMessage());
    EXPECT_EQ(line->description(), QStringLiteral("the Bluetooth phone \u201CFake Phone\u201D"));
    EXPECT_TRUE(takeAlerts().isEmpty());
    EXPECT_TRUE(line->disconnect());
    EXPECT_FALSE(line->isConnected());
    // Once disconnected the line has no description, and a second disconnect() reports that there
    // was nothing to close.
    EXPECT_TRUE(line->description().isNull());
    EXPECT_FALSE(line->disconnect());
}

TEST_F(BluetoothLine, DialAnswerHangUpAndVoiceMailWriteTheirCommands)
{
    connectLine();
    // Spaces, brackets and dashes are dropped but the plus is kept. The semicolon that ends the
    // dial command asks for a voice call rather than a data call.
    line->dialNumber(QStringLiteral("+1 (555) 123-4567"));
    EXPECT_TRUE(line->isOnHook());
    // Hanging up writes two commands, the key press and then +++ATH, while sendToVoiceMail()
    // writes only the key press. That makes five commands for the four calls that write.
    line->hangup();
    EXPECT_FALSE(line->isOnHook());
    line->answer();
    EXPECT_TRUE(line->isOnHook());
    line->sendToVoiceMail();
    EXPECT_FALSE(line->isOnHook());
    line->dialNumber(QStringLiteral("call me"));
    EXPECT_FALSE(line->isOnHook()) << "nothing dialable: nothing written, nothing changed";
    ASSERT_TRUE(waitForCommands(5));
    // Leaves time for a sixth command to show up, which the exact comparison would then reject.
    runUntil(0.2);
    EXPECT_THAT(phone.commands(),
        ElementsAre("ATDT+15551234567;\r", "AT+CKPD=\"E\"\r", "+++ATH\r", "ATA\r", "AT+CKPD=\"E\"\r"));
}

TEST_F(BluetoothLine, ASplitCallerIDLineRings)
{
    connectLine();
    // The number breaks off in the middle, so the line has to keep the unfinished text until the
    // rest comes: "0123 4" and "56" make 0123456. RING alone reports nothing; the two reports come
    // from the two +CLIP lines, without spaces or plus.
    phone.send("\r\nRING\r\n\r\n+CLIP: \"0123 4");
    runUntil(0.1);
    phone.send("56\",129\r\n\r\n+CLIP: \"+44 20 7946\",145\r\n");
    ASSERT_TRUE(runUntil([&] { return calls->reports.size() == 2; }, 5));
    EXPECT_THAT(
        calls->reports, ElementsAre(Report { "rang", "0123456", 0 }, Report { "rang", "44207946", 0 }));
}

TEST_F(BluetoothLine, WithoutCallStateReportsRingingEndsFiveSecondsAfterTheLastRing)
{
    // Set before connecting, because the command is part of the setup. Its refusal does not make
    // connect() fail; it only means that the end of ringing must be found by a timer.
    phone.reply("AT*ECAM", "\r\nERROR\r\n");
    connectLine();
    platform::ScopedClock clock;
    phone.send("\r\n+CLIP: \"5551234\",129\r\n");
    ASSERT_TRUE(runUntil([&] { return calls->reports.size() == 1; }, 5));
    Clock::advance(3);
    phone.send("\r\n+CLIP: \"5551234\",129\r\n");
    ASSERT_TRUE(runUntil([&] { return calls->reports.size() == 2; }, 5));
    // The second ring came at 3 seconds and restarted the wait, so nothing may happen at 7.9 and
    // the end is due at 8.0. Counted from the first ring it would have come at 5.
    Clock::advance(4.9);
    EXPECT_EQ(calls->reports.size(), 2u);
    Clock::advance(0.1);
    EXPECT_THAT(calls->reports,
        ElementsAre(Report { "rang", "5551234", 0 }, Report { "rang", "5551234", 0 },
            Report { "stopped", "5551234", 0 }));
    // The end of ringing is reported once; the timer does not fire again.
    Clock::advance(10);
    EXPECT_EQ(calls->reports.size(), 3u);
}

TEST_F(BluetoothLine, AnAnswerThatNeverComesEndsTheWaitAsAnError)
{
    // The clock has to be replaced before connectLine(), since the time limit runs out inside
    // connect(): the phone's action moves the clock on while the line waits for its answer.
    platform::ScopedClock clock;
    // The phone says nothing to the call-state command; ten seconds pass.
    phone.onCommand(
        "AT*ECAM", [](const QByteArray&) { Clock::advance(LWBluetoothSerial::responseTimeoutSeconds); });
    connectLine();
    phone.send("\r\n+CLIP: \"777\",129\r\n");
    ASSERT_TRUE(runUntil([&] { return calls->reports.size() == 1; }, 5));
    // The missing answer counts like a refusal, so one ring followed by the ring timeout gives
    // "rang" and then the end.
    Clock::advance(LWBluetoothSerial::ringTimeoutSeconds);
    EXPECT_EQ(calls->reports.size(), 2u) << "so the ring timer is used";
}

TEST_F(BluetoothLine, AWaitEndsWhenThePhoneGoes)
{
    // The phone vanishes at the third setup command, after two good answers, so connect() is in
    // the middle of a wait.
    phone.onCommand("AT+CMGF", [this](const QByteArray&) { phone.hangUp(); });
    line = LWBluetoothSerial::create();
    // Measures real time, as no clock is replaced here; the limit of 5000 ms lies below the ten
    // seconds a full wait would take.
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(line->connect());
    EXPECT_LT(elapsed.elapsed(), 5000) << "no wait for the time limit";
    EXPECT_FALSE(line->canSendSMSMessage());
}

TEST_F(BluetoothLine, CallStateReportsFollowOneCall)
{
    connectLine();
    // The first field is the call's number and the second its state: 6 is an incoming call, 3 a
    // connected one, 0 an ended one. Call 1 is followed from its first report, so the lines of
    // call 2 that arrive in between cause nothing, and only 1,3 gives "answered".
    phone.send("\r\n*ECAV: 1,6,1,,,\"555 1234\",129\r\n\r\n*ECAV: 2,1,1\r\n");
    phone.send("\r\n*ECAV: 2,3,1\r\n\r\n*ECAV: 1,3,1\r\n");
    ASSERT_TRUE(runUntil([&] { return !calls->reports.empty(); }, 5));
    EXPECT_THAT(calls->reports, ElementsAre(Report { "answered", "5551234", 0 }));
    EXPECT_TRUE(line->isOnHook());
    phone.send("\r\n*ECAV: 1,0,1,8,16\r\n");
    ASSERT_TRUE(runUntil([&] { return !offHookTypes.empty(); }, 5));
    // 0 is the type number of the Bluetooth line.
    EXPECT_THAT(offHookTypes, ElementsAre(0));
    EXPECT_FALSE(line->isOnHook());

    // Rejected on the handset; then a call that ends with another process code.
    phone.send("\r\n*ECAV: 3,6,1,,,\"999\",129\r\n\r\n*ECAV: 3,0,1,8,17\r\n");
    ASSERT_TRUE(runUntil([&] { return calls->reports.size() == 2; }, 5));
    // Call 3 ended without ever reaching state 3, so it is reported as "stopped" rather than
    // answered.
    EXPECT_EQ(calls->reports.back(), (Report { "stopped", "999", 0 }));
    // Puts the line into the in-call state, so that the next reports could visibly change it.
    line->answer();
    phone.send("\r\n*ECAV: 4,1,1,,,\"888\",129\r\n\r\n*ECAV: 4,0,1,7,16\r\n\r\n*ECAV: 4,3,1\r\n");
    // A fixed wait, because the point is that nothing changes. Call 4 ends with process code 7
    // instead of 8, and its later state 3 must not count as an answer.
    runUntil(0.3);
    EXPECT_TRUE(line->isOnHook()) << "process code 7 leaves the state alone";
    EXPECT_EQ(calls->reports.size(), 2u) << "the call is no longer followed";
    // The modem's own message for a lost connection does end the call state.
    phone.send("\r\nNO CARRIER\r\n");
    ASSERT_TRUE(runUntil([&] { return offHookTypes.size() == 2; }, 5));
    EXPECT_FALSE(line->isOnHook());
}

TEST_F(BluetoothLine, ANewMessageIsReadAndItsPartsJoined)
{
    // 150 letters and 13 more characters make 163, just over the 160 that fit into a single
    // message, so there are two parts.
    const QString text = QString(150, QLatin1Char('a')) + QStringLiteral(" and the rest");
    const QStringList pdus = LWSMSMessage(QStringLiteral("+4412345"), text).pduStrings();
    ASSERT_EQ(pdus.size(), 2);
    connectLine();
    // The index after the eight characters of "AT+CMGR=" picks the part: "2" gives pdus[1]. The
    // PDU is converted from its sending to its receiving form and broken after 30 digits, so the
    // line must put the pieces together again before decoding.
    phone.onCommand("AT+CMGR=", [&](const QByteArray& command) {
        const QString pdu = deliverFromSubmit(pdus[command.mid(8).trimmed().toInt() - 1]);
        phone.send("\r\n+CMGR: 0,,40\r\n" + pdu.left(30).toLatin1() + "\r\n" + pdu.mid(30).toLatin1()
            + "\r\n\r\nOK\r\n");
    });
    // The second part is announced first, to show that joining does not depend on the order of
    // arrival.
    phone.send("\r\n+CMTI: \"SM\",2\r\n");
    ASSERT_TRUE(waitForCommands(2));
    // The storage named in the report has to be selected before the index is read, because the
    // index counts within that storage.
    EXPECT_THAT(phone.commands(), ElementsAre("AT+CPMS=\"SM\"\r", "AT+CMGR=2\r"));
    runUntil(0.2);
    EXPECT_TRUE(received.empty()) << "the first part waits for the other";
    phone.send("\r\n+CMTI: \"SM\",1\r\n");
    ASSERT_TRUE(runUntil([&] { return !received.empty(); }, 5));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->phoneNumber(), "+4412345");
    EXPECT_EQ(received[0]->message(), text);
}

TEST_F(BluetoothLine, AMessageOpensAReceiveWindow)
{
    // Without a handler the line falls back to opening a window for the message.
    LWBluetoothSerial::setReceivedMessageHandler(nullptr);
    connectLine();
    const QString pdu
        = deliverFromSubmit(LWSMSMessage(QStringLiteral("555"), QStringLiteral("<b>hi</b>")).pduString());
    phone.reply("AT+CMGR=", "\r\n+CMGR: 0,,20\r\n" + pdu.toLatin1() + "\r\n\r\nOK\r\n");
    phone.send("\r\n+CMTI: \"ME\",17\r\n");
    LWSMSReceiveWindowController* window = nullptr;
    // The window appears only after the report, the read command and its answer have gone through
    // the event loop, so the search is repeated until it is found.
    ASSERT_TRUE(runUntil(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<LWSMSReceiveWindowController*>(widget))
                    window = found;
            }
            return window != nullptr;
        },
        5));
    ASSERT_TRUE(window->smsMessage());
    // The message text keeps its angle brackets as plain characters.
    EXPECT_EQ(window->smsMessage()->message(), "<b>hi</b>");
    window->close();
}

TEST_F(BluetoothLine, AHostileNewMessageReportSendsNothing)
{
    connectLine();
    // A proper report has a quoted storage name and a short index, and both end up in commands to
    // the phone. Each of these breaks that form: text after the index, a quote closed early, a
    // name of five letters, an index of six digits, no quotes, a third field, or nothing at all.
    // None may lead to a command.
    for (const char* report : { "+CMTI: \"SM\",1;ATD0900", "+CMTI: \"SM\";ATH;\"\",1", "+CMTI: \"SMSMS\",1",
             "+CMTI: \"SM\",123456", "+CMTI: SM,1", "+CMTI: \"SM\",1,2", "+CMTI: " }) {
        phone.send(QByteArray("\r\n") + report + "\r\n");
    }
    // A report of a thousand characters must be dropped in the same way.
    phone.send("\r\n+CMTI: " + QByteArray(1000, 'x') + "\r\n");
    runUntil(0.5);
    EXPECT_TRUE(phone.commands().isEmpty());
}

TEST_F(BluetoothLine, LongMessagesGoPartByPartAfterEachAnswer)
{
    connectLine();
    // The phone offers a prompt for each announced length. The PDU that follows begins with "00",
    // which is how the second rule recognises it.
    phone.reply("AT+CMGS=", "\r\n> ");
    phone.reply("00", "\r\n+CMGS: 12\r\n\r\nOK\r\n");
    const auto message
        = LWSMSMessage::messageWithPhoneNumber(QStringLiteral("12345"), QString(200, QLatin1Char('x')));
    line->sendSMSMessage(message);
    const QStringList pdus = message->pduStrings();
    // 200 letters make two parts, each sent as a length command and a PDU ended by control-Z, so
    // four commands in all. The second length may go out only after the first PDU has been
    // answered.
    ASSERT_TRUE(waitForCommands(4));
    EXPECT_THAT(phone.commands(),
        ElementsAre(QByteArray("AT+CMGS=")
                + QByteArray::number(LWSMSMessage::pduStringLengthForSending(pdus[0])) + "\r",
            pdus[0].toLatin1() + '\x1A',
            QByteArray("AT+CMGS=") + QByteArray::number(LWSMSMessage::pduStringLengthForSending(pdus[1]))
                + "\r",
            pdus[1].toLatin1() + '\x1A'));
    EXPECT_TRUE(takeAlerts().isEmpty());
}

TEST_F(BluetoothLine, AMessageThePhoneRefusesIsReportedWithItsAnswer)
{
    connectLine();
    phone.reply("AT+CMGS=", "\r\n+CMS ERROR: 304\r\n");
    line->sendSMSMessage(
        LWSMSMessage::messageWithPhoneNumber(QStringLiteral("12345"), QStringLiteral("hello")));
    // Checked without waiting, since sendSMSMessage() has already waited for the phone's answer
    // when it returns.
    EXPECT_EQ(phone.commands().size(), 1) << "no PDU without the prompt";
    QStringList alerts = takeAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains(QLatin1String("+CMS ERROR: 304"))) << alerts[0].toStdString();

    phone.clearCommands();
    // These rules are found before the older refusal, so now the prompt comes and the PDU is what
    // gets refused.
    phone.reply("AT+CMGS=", "\r\n> ");
    phone.reply("00", "\r\n+CMS ERROR: 500\r\n");
    line->sendSMSMessage(
        LWSMSMessage::messageWithPhoneNumber(QStringLiteral("12345"), QString(300, QLatin1Char('y'))));
    // 300 letters would need two parts and four commands; after the first PDU fails, only its
    // length command and the PDU itself have been sent.
    EXPECT_EQ(phone.commands().size(), 2) << "the parts after a refused one are not sent";
    alerts = takeAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains(QLatin1String("+CMS ERROR: 500")));

    phone.clearCommands();
    // A number of 300 digits cannot be encoded, so there is no part to announce.
    line->sendSMSMessage(
        LWSMSMessage::messageWithPhoneNumber(QString(300, QLatin1Char('1')), QStringLiteral("a")));
    runUntil(0.2);
    EXPECT_TRUE(phone.commands().isEmpty()) << "a message without PDUs is not sent";
}

TEST_F(BluetoothLine, WritesGoInPiecesOf225Bytes)
{
    connectLine();
    // 501 bytes go out as 225, 225 and 51. The phone still records one command, because only the
    // final CR ends it, and its size shows that no piece was lost.
    EXPECT_EQ(line->writeSyncData(QByteArray(500, 'a') + '\r'), 0);
    ASSERT_TRUE(waitForCommands(1));
    EXPECT_EQ(phone.commands()[0].size(), 501);
    // Writing nothing succeeds while the line is open; after disconnect() a write returns the
    // not-open error instead.
    EXPECT_EQ(line->writeSyncData({}), 0);
    line->disconnect();
    EXPECT_EQ(line->writeSyncData("AT\r"), LWBluetoothNotOpenError);
}

// A stack that fails at a chosen step of connecting.
class FailingStack : public BoundRfcommStack {
public:
    // The steps in the order connecting goes through them; those before the chosen one succeed.
    enum class Step { Record, Channel, Baseband, Rfcomm };
    // The device path does not exist, so opening the channel fails by itself. Step::Rfcomm
    // therefore needs no override and no code.
    FailingStack(Step step, qint64 code)
        : BoundRfcommStack(QStringLiteral("/dev/no-such-phone"), QStringLiteral("Fake Phone"))
        , _step(step)
        , _code(code)
    {
    }
    std::optional<platform::BluetoothServiceRecord> dialUpNetworkingRecord(
        const platform::BluetoothDevice&) override
    {
        if (_step == Step::Record)
            return std::nullopt;
        // The service is found, but for Step::Channel the record carries the error met when asking
        // for its channel.
        return platform::BluetoothServiceRecord { QStringLiteral("Dial-Up"), 2,
            _step == Step::Channel ? _code : 0 };
    }
    qint64 openBaseband(const platform::BluetoothDevice&) override
    {
        return _step == Step::Baseband ? _code : 0;
    }

private:
    Step _step;
    qint64 _code;
};

TEST_F(BluetoothLine, ConnectFailuresShowTheirAlert)
{
    using Step = FailingStack::Step;
    // The code matters only for the Channel and Baseband steps. Code 16 has a text of its own,
    // while 10 has none and is shown as a number.
    const struct {
        Step step;
        qint64 code;
        const char* text;
    } cases[] = {
        { Step::Record, 0,
            "could not find any serial services on the Bluetooth device \u201CFake Phone\u201D" },
        { Step::Channel, 10,
            "could not find the RFCOMM channel ID on the phone \u201CFake Phone\u201D with the service "
            "name \u201CDial-Up\u201D, because the following error occurred:\n\nAn unknown error has "
            "occurred (10)." },
        { Step::Baseband, 16,
            "could not connect to the Bluetooth phone \u201CFake Phone\u201D, because the following "
            "error occurred:\n\nThe operation timed out." },
        { Step::Rfcomm, 0,
            "could not open an RFCOMM channel on the phone \u201CFake Phone\u201D with the service name "
            "\u201CDial-Up\u201D, because the following error occurred:\n\nThe devices are not connected." },
    };
    for (const auto& c : cases) {
        // Installed before create(), so that each new line works with the stack of its own case.
        useStack(std::make_unique<FailingStack>(c.step, c.code));
        auto failing = LWBluetoothSerial::create();
        EXPECT_FALSE(failing->connect());
        EXPECT_FALSE(failing->isConnected());
        const QStringList alerts = takeAlerts();
        // One failure gives exactly one alert; the steps after it must not add their own.
        ASSERT_EQ(alerts.size(), 1) << c.text;
        EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("Bluetooth Error | ")));
        EXPECT_TRUE(alerts[0].contains(QString::fromUtf8(c.text))) << alerts[0].toStdString();
    }
}

TEST_F(BluetoothLine, AFixedPhoneWithoutAddressConnectsNothingSilently)
{
    // Neither a missing address nor text that is not an address may reach the phone or raise an
    // alert.
    for (const QString& address : { QString(), QStringLiteral("my phone") }) {
        LWPreferences::sharedPreferences().setBluetoothPhoneAddress(address);
        line = LWBluetoothSerial::create();
        EXPECT_FALSE(line->connect());
    }
    EXPECT_TRUE(takeAlerts().isEmpty());
    EXPECT_TRUE(phone.commands().isEmpty());
}

TEST_F(BluetoothLine, ErrorTexts)
{
    EXPECT_EQ(bluetoothErrorDescription(19), "The user ended the connection on the other device.");
    EXPECT_EQ(bluetoothErrorDescription(LWBluetoothNotOpenError), "The device is not open.");
    // Codes without a text of their own, among them some beside known ones, fall back to the
    // numbered message.
    for (const qint64 code : { 10, 11, 23, 25 })
        EXPECT_EQ(
            bluetoothErrorDescription(code), QStringLiteral("An unknown error has occurred (%1).").arg(code));
    EXPECT_EQ(bluetoothErrorDescription(-1), "An unknown error has occurred (-1).");
}

TEST_F(BluetoothLine, ThePhoneGoingIsNoticedByTheManager)
{
    std::vector<int> disconnected;
    platform::ScopedObserver observer;
    observer.observe(LWSerialDeviceDidDisconnect, nullptr, [&](const platform::Notification& n) {
        disconnected.push_back(n.userInfo.value(LWSerialTypeKey).toInt());
    });
    // Here the manager makes and owns the line; the fixture's own line stays empty.
    LWSerialManager& serial = manager();
    ASSERT_TRUE(serial.connectToDevice(LWSerialTypeBluetooth));
    EXPECT_TRUE(serial.isDeviceConnected(LWSerialTypeBluetooth));
    // Nobody calls disconnect: the manager must learn of the loss from the line and post the
    // notice itself.
    phone.hangUp();
    ASSERT_TRUE(runUntil([&] { return !disconnected.empty(); }, 5));
    EXPECT_THAT(disconnected, ElementsAre(0));
    EXPECT_FALSE(serial.isDeviceConnected(LWSerialTypeBluetooth));
    // The next connect makes a new line, here to another phone.
    FakePhone second;
    // The new stack has to be in place before connecting again, and the description then proves
    // that the old line was not reused.
    useStack(std::make_unique<BoundRfcommStack>(second.devicePath(), QStringLiteral("Second")));
    EXPECT_TRUE(serial.connectToDevice(LWSerialTypeBluetooth));
    EXPECT_EQ(serial.descriptionOfDevice(LWSerialTypeBluetooth),
        QStringLiteral("the Bluetooth phone \u201CSecond\u201D"));
    // The second phone is local to this test, so the manager must let go of it before it is
    // destroyed.
    serial.disconnectFromDevice(LWSerialTypeBluetooth);
}

// Does without the fixture, which would install a stack of its own.
TEST(BluetoothWithoutAdapter, IsNotAvailableAndConnectsNothingQuietly)
{
    setUp();
    platform::BluetoothStack::setShared(nullptr);
    // With no stack set, the machine's real adapter decides, so the test applies only where there
    // is none.
    if (platform::BluetoothStack::shared().isAdapterPresent())
        GTEST_SKIP() << "this machine has a Bluetooth adapter";
    EXPECT_FALSE(LWBluetoothSerial::isBluetoothAvailable());
    EXPECT_FALSE(LWBluetoothSerial::create());
    EXPECT_FALSE(manager().connectToDevice(LWSerialTypeBluetooth));
    EXPECT_TRUE(takeAlerts().isEmpty());
    // Compares just the first 31 characters, the length of the expected opening, and leaves the
    // rest of the text open.
    EXPECT_EQ(manager().descriptionOfDevice(LWSerialTypeBluetooth).left(31),
        QStringLiteral("Bluetooth is currently disabled"));
}

} // namespace
