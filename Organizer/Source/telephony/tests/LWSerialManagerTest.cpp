// The serial manager: its notifications, the speakers line, the proxy program
// on a private session bus (the stand-in) and its own name on the bus.
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Processes.h"
#include "platform/foundation/RunLoop.h"
#include "testing/TestEnvironment.h"

#include "TelephonyTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gmock/gmock.h>

#include <unistd.h>

using namespace telephony_test;
using platform::runUntil;
using testing::ElementsAre;

namespace {

// The proxy programs this test process started: other test programs may run
// proxies of their own at the same time.
int proxiesOfThisHome()
{
    // Processes are matched by name and user first and then by home directory, so proxies started
    // under another home are left out.
    int count = 0;
    for (const qint64 pid :
        platform::processIdentifiersWithName(QStringLiteral("VazezurazAruraZezed"), ::getuid()))
        count += testing_support::processHasHome(pid, QDir::homePath());
    return count;
}

// Records what the manager posts as short strings such as "Connect 2", the event and the serial
// type, so a test can compare a whole sequence at once.
class SerialManager : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(proxyLog.open());
        // Set before a proxy can start, because a child process takes its environment when it is
        // launched. The proxy writes its calls to this file.
        qputenv("STAND_IN_PROXY_LOG", proxyLog.fileName().toLocal8Bit());
        serial = &manager();
        for (const QString& name : { LWSerialDeviceDidConnect, LWSerialDeviceDidDisconnect,
                 LWSerialDeviceDidGoOnHook, LWSerialDeviceDidGoOffHook }) {
            observer.observe(name, nullptr, [this](const platform::Notification& n) {
                // Cuts the 17 characters of "LWSerialDeviceDid" from the name, which leaves the
                // event.
                posted.push_back(n.name.mid(17).toStdString() + " "
                    + std::to_string(n.userInfo.value(LWSerialTypeKey).toInt()));
                // Checked for each notification recorded: the object must be the one belonging to
                // the type in the user info, or observers of a single device would miss it.
                EXPECT_EQ(
                    n.object, LWSerialManager::notificationObject(n.userInfo.value(LWSerialTypeKey).toInt()));
            });
        }
    }
    // Ends connections that a test left open, including a proxy that the manager started.
    void TearDown() override { serial->disconnectFromAllDevices(); }
    QStringList proxyCalls()
    {
        // Opens the file anew for each call, so lines written since the last look are included.
        QFile log(proxyLog.fileName());
        log.open(QIODevice::ReadOnly);
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool connectProxy()
    {
        posted.clear();
        // The result is ignored, as it is false while the program is still starting. The wait
        // below decides instead.
        serial->connectToDevice(LWSerialTypeSkype);
        return runUntil([&] { return serial->isDeviceConnected(LWSerialTypeSkype); }, 20);
    }

    QTemporaryFile proxyLog;
    LWSerialManager* serial = nullptr;
    platform::ScopedObserver observer;
    std::vector<std::string> posted;
};

TEST_F(SerialManager, NotificationsFollowEveryRequestWhateverTheLineDid)
{
    // Type 2 is the speakers, 1 the modem and 0 the Bluetooth phone. The notification follows the
    // request even without a line: dialling and answering post GoOnHook, hanging up and voice mail
    // post GoOffHook, so "on hook" here means in a call. The repeated connect posts again, while
    // the refused disconnect of the speakers posts nothing.
    posted.clear();
    EXPECT_TRUE(serial->connectToDevice(LWSerialTypeAcoustic));
    EXPECT_TRUE(serial->connectToDevice(LWSerialTypeAcoustic));
    EXPECT_FALSE(serial->disconnectFromDevice(LWSerialTypeAcoustic));
    serial->dialNumber(QStringLiteral("123"), LWSerialTypeModem); // no modem line
    serial->hangupOnDevice(LWSerialTypeModem);
    serial->answerOnDevice(LWSerialTypeBluetooth);
    serial->sendDeviceToVoiceMail(LWSerialTypeModem);
    serial->sendDeviceToVoiceMail(LWSerialTypeAcoustic);
    EXPECT_THAT(posted,
        ElementsAre("Connect 2", "Connect 2", "GoOnHook 1", "GoOffHook 1", "GoOnHook 0", "GoOffHook 1",
            "GoOffHook 2"));
    EXPECT_FALSE(serial->canSendSMSMessageUsingDevice(LWSerialTypeModem));
    EXPECT_FALSE(serial->canSendSMSMessageUsingDevice(LWSerialTypeAcoustic));
    serial->sendSMSMessage(
        LWSMSMessage::messageWithPhoneNumber(QStringLiteral("1"), QStringLiteral("a")), LWSerialTypeAcoustic);
    // Still the seven from above: a message for a device that cannot send is dropped without a
    // notification.
    EXPECT_EQ(posted.size(), 7u);
    EXPECT_TRUE(serial->isDeviceConnected(LWSerialTypeAcoustic));
    EXPECT_EQ(serial->descriptionOfDevice(LWSerialTypeAcoustic),
        QStringLiteral("the speakers\u2014hold the phone up to the computer's speakers"));
    EXPECT_TRUE(serial->descriptionOfDevice(LWSerialTypeModem)
                    .startsWith(QStringLiteral("Modem is currently disabled\u2014choose ")));
}

TEST_F(SerialManager, AnUnknownTypeIsLoggedAndDoesNothing)
{
    QStringList logged;
    // The previous handler is kept and put back before the log is compared, so the capture covers
    // the two calls alone.
    const auto previous
        = platform::setLogHandler([&](platform::LogLevel, const QString& text) { logged.append(text); });
    EXPECT_FALSE(serial->connectToDevice(7));
    EXPECT_FALSE(serial->isDeviceOnHook(-1));
    platform::setLogHandler(previous);
    EXPECT_THAT(logged,
        ElementsAre("Error: Unknown serial type 7 in -[LWSerialManager deviceForSerialType:]",
            "Error: Unknown serial type -1 in -[LWSerialManager deviceForSerialType:]"));
}

TEST_F(SerialManager, TheProxyProgramIsAwaitedWithoutBlockingAndUsedOverTheBus)
{
    // Starts from a known state, with no proxy connected, and forgets what the disconnecting
    // posted.
    serial->disconnectFromDevice(LWSerialTypeSkype);
    posted.clear();
    EXPECT_FALSE(serial->connectToDevice(LWSerialTypeSkype)) << "answers NO while the program starts";
    EXPECT_TRUE(posted.empty());
    // The notification arrives from the run loop once the program can be used, so a caller that
    // got false has to wait for it.
    ASSERT_TRUE(runUntil([&] { return !posted.empty(); }, 20));
    EXPECT_THAT(posted, ElementsAre("Connect 3"));
    EXPECT_TRUE(serial->isDeviceConnected(LWSerialTypeSkype));
    EXPECT_EQ(serial->descriptionOfDevice(LWSerialTypeSkype), "the stand-in proxy");
    serial->dialNumber(QStringLiteral("555 1234"), LWSerialTypeSkype);
    // After dialling, the proxy reports the line as on hook, the same sense as in the
    // notifications.
    EXPECT_TRUE(serial->isDeviceOnHook(LWSerialTypeSkype));
    EXPECT_TRUE(serial->canSendSMSMessageUsingDevice(LWSerialTypeSkype));
    serial->sendSMSMessage(
        LWSMSMessage::messageWithPhoneNumber(QStringLiteral("+4412"), QStringLiteral("hi")),
        LWSerialTypeSkype);
    serial->sendDeviceToVoiceMail(LWSerialTypeSkype);
    // The number to dial reaches the proxy as it was given, space included. The message's number
    // arrives as "4412", because LWSMSMessage keeps just the digits.
    EXPECT_TRUE(proxyCalls().contains(QStringLiteral("dialNumber 555 1234")));
    EXPECT_TRUE(proxyCalls().contains(QStringLiteral("sendSMSMessage 4412 hi")));
    EXPECT_TRUE(proxyCalls().contains(QStringLiteral("sendToVoiceMail")));

    const int before = proxiesOfThisHome();
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(serial->disconnectFromDevice(LWSerialTypeSkype));
    EXPECT_EQ(posted.back(), "Disconnect 3");
    // The process takes time to exit after the disconnect, so its end is awaited, not checked at
    // once.
    EXPECT_TRUE(runUntil([] { return proxiesOfThisHome() == 0; }, 10));
    // A mere question about the state must not have the side effect of launching the program.
    EXPECT_FALSE(serial->isDeviceConnected(LWSerialTypeSkype)) << "asking does not start it again";
    EXPECT_EQ(serial->descriptionOfDevice(LWSerialTypeSkype),
        "Skype is not running\u2014run the Skype application to enable");
}

TEST_F(SerialManager, AProcessNamedLikeTheProxyButNotOursSurvives)
{
    // Not on the bus, so the manager starts its own program beside it.
    QTemporaryDir folder;
    // A renamed copy of sleep has the proxy's process name but no place on the bus. It shows that
    // the manager must not pick the process to end by its name.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral("/bin/sleep"), folder.filePath(QStringLiteral("VazezurazAruraZezed"))));
    QProcess stranger;
    stranger.start(folder.filePath(QStringLiteral("VazezurazAruraZezed")), { QStringLiteral("60") });
    ASSERT_TRUE(stranger.waitForStarted());
    ASSERT_TRUE(connectProxy());
    serial->disconnectFromDevice(LWSerialTypeSkype);
    // Leaves time for a wrongly sent signal to take effect before the state is checked.
    runUntil(0.5);
    EXPECT_EQ(stranger.state(), QProcess::Running);
    // Killed and awaited here, so the process is gone before its QProcess and the folder with its
    // program are destroyed.
    stranger.kill();
    stranger.waitForFinished();
}

TEST_F(SerialManager, AProxyAlreadyOnTheBusIsUsedAndLeftRunning)
{
    QProcess own;
    own.start(QStringLiteral(STAND_IN_PROXY));
    ASSERT_TRUE(own.waitForStarted());
    // The process shows up before it has taken its name on the bus, so a further short wait
    // follows. Without it the manager might find nothing there and start a second proxy.
    ASSERT_TRUE(runUntil([] { return proxiesOfThisHome() == 1; }, 5));
    runUntil(0.5); // on the bus
    posted.clear();
    // With the proxy already on the bus there is nothing to wait for: the call returns true and
    // the notification has been posted when it does.
    EXPECT_TRUE(serial->connectToDevice(LWSerialTypeSkype));
    EXPECT_THAT(posted, ElementsAre("Connect 3"));
    serial->disconnectFromDevice(LWSerialTypeSkype);
    // Gives the proxy time to exit if the disconnect had wrongly told it to.
    runUntil(0.3);
    EXPECT_EQ(own.state(), QProcess::Running) << "never ours to end";
    own.kill();
    own.waitForFinished();
}

TEST_F(SerialManager, OtherProcessesReachItByItsName)
{
    // Asks from a separate process, so the request really crosses the session bus. The argument 2
    // is the speakers line, which counts as connected without any hardware.
    QProcess call;
    call.start(QStringLiteral("dbus-send"),
        { QStringLiteral("--session"), QStringLiteral("--print-reply"),
            QStringLiteral("--dest=com.varimel.OrganizerSerialManager"),
            QStringLiteral("/OrganizerSerialManager"),
            QStringLiteral("com.varimel.LWSerialManager.isDeviceConnected"), QStringLiteral("int32:2") });
    // The wait has to run this process's loop, because the manager answers the call from it. A
    // blocking wait would keep the reply from being sent.
    ASSERT_TRUE(runUntil([&] { return call.state() == QProcess::NotRunning; }, 10));
    EXPECT_EQ(call.exitCode(), 0) << call.readAllStandardError().toStdString();
    EXPECT_TRUE(call.readAllStandardOutput().contains("boolean true"));
}

} // namespace
