// Sleep and wake as logind announces them: python-dbusmock's logind on the
// test's stand-in system bus.
#include "AlarmFixture.h"
#include "Peers.h"

#include "platform/ipc/SystemPower.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>

namespace {

// Runs the mock logind as a child process for the life of the object. The constructor returns once
// the service can be called, so signals may be sent straight away.
class LogindPeer {
public:
    LogindPeer()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // dbusmock's "session" bus is the bus that stands for the system's here.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"));
        _mock.setProcessEnvironment(environment);
        _mock.start(QStringLiteral(SYSTEM_PYTHON),
            { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"), QStringLiteral("logind") });
        QDeadlineTimer deadline(60000);
        // A started process has not yet claimed its bus name, so the bus is asked every 50
        // milliseconds for up to a minute. A timeout is recorded as a failure and the constructor
        // still returns.
        while (!deadline.hasExpired()) {
            if (QDBusConnection::systemBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")))
                return;
            QThread::msleep(50);
        }
        ADD_FAILURE() << "logind did not come up";
    }
    ~LogindPeer()
    {
        _mock.terminate();
        if (!_mock.waitForFinished(10000))
            _mock.kill();
    }

    // Lets the mock emit logind's signal, with true before a sleep and false after the wake.
    void prepareForSleep(bool sleeping)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
            QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("EmitSignal"));
        // EmitSignal takes the interface, the signal, its signature and an array of variants. The
        // bool is therefore wrapped in a D-Bus variant inside the list, or the call would not
        // match.
        call << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep")
             << QStringLiteral("b") << QVariant::fromValue(QVariantList { QVariant::fromValue(QDBusVariant(sleeping)) });
        const QDBusMessage reply = QDBusConnection::systemBus().call(call);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }

private:
    QProcess _mock;
};

using SystemPower = AlarmFixture;

TEST_F(SystemPower, LogindSleepCancelsTimersAndWakeFiresWhatFellDueOnce)
{
    LogindPeer logind;
    save(event(QStringLiteral("Lunch"), at(1, 12, 30)), 0);
    save(event(QStringLiteral("Call"), at(1, 14)), 0);
    launch();
    ASSERT_TRUE(platform::startSystemPowerNotices());
    runTo(at(1, 12));
    logind.prepareForSleep(true);
    // The signal arrives through the event loop, so the test runs it until the timers are gone.
    // Only then may the clock move: with timers still armed, Lunch could ring as an ordinary alarm
    // at 12:30:01.
    ASSERT_TRUE(platform::runUntil([&] { return manager->numberOfArmedAlarms() == 0; }, 30));
    platform::Clock::setTime(at(1, 13));
    logind.prepareForSleep(false);
    ASSERT_TRUE(platform::runUntil([&] { return !firings.empty(); }, 30));
    // Lunch has rung and has no later date; Call is armed again for 14:00.
    EXPECT_EQ(manager->numberOfArmedAlarms(), 1);
    runTo(at(1, 15));
    // Lunch has the bare date of a catch-up, Call the extra second of a timer.
    EXPECT_EQ(firings, (std::vector<Firing> { { "Lunch", at(1, 12, 30) }, { "Call", at(1, 14, 0, 1) } }));
}

} // namespace
