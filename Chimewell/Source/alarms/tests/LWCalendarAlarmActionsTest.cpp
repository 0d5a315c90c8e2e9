#include "AlarmFixture.h"
#include "Peers.h"

#include "Chimewell/Source/alarms/LWAlarmScriptRunner.h"
#include "frameworks/QKDataModel/QKCalendarExecuteAlarm.h"
#include "frameworks/QKDataModel/QKCalendarMailAlarm.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/SMTPMailDelivery/SMTPMailDelivery.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Log.h"
#include "platform/net/SecretStore.h"

#include <QFile>

#include <sys/stat.h>

namespace {

class AlarmActions : public AlarmFixture {
protected:
    void SetUp() override
    {
        AlarmFixture::SetUp();
        _responder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText() + QLatin1Char('|') + alert.informativeText());
            return qint64(platform::AlertFirstButtonReturn);
        });
        _logs = platform::setLogHandler([this](platform::LogLevel, const QString& text) { logs.append(text); });
    }
    void TearDown() override
    {
        platform::Alert::setResponderForTesting(_responder);
        platform::setLogHandler(_logs);
        for (const QString& key : { SMTPServerKey, SMTPPortKey, SMTPSecurityKey, SMTPUserKey, SMTPSenderKey })
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(key);
        AlarmFixture::TearDown();
    }

    void useServer(int port, const QString& security, const QString& user)
    {
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(QStringLiteral("127.0.0.1"), SMTPServerKey);
        defaults.setInteger(port, SMTPPortKey);
        defaults.setObject(security, SMTPSecurityKey);
        defaults.setObject(user.isEmpty() ? QVariant() : QVariant(user), SMTPUserKey);
        defaults.setObject(QStringLiteral("alarms@example.org"), SMTPSenderKey);
        defaults.synchronize();
    }

    // A mail alarm 15 minutes before a meeting at 10:00, fired on the set clock.
    void fireMailAlarm(const QString& summary, const QStringList& recipients)
    {
        auto meeting = event(summary, at(1, 10));
        meeting->setValue(QStringLiteral("Room 4"), QKCalendarLocationProperty);
        auto alarm = std::make_shared<QKCalendarMailAlarm>();
        alarm->setTriggerInterval(-900);
        alarm->setValue(recipients, QKCalendarAlarmEmailAddressProperty);
        meeting->addAlarm(alarm);
        calendar->addEvent(meeting);
        ASSERT_TRUE(library->addRecordAndChildren(meeting));
        ASSERT_TRUE(library->save());
        launch();
        runTo(at(1, 9, 46));
        manager->waitForMailDeliveries();
    }

    QStringList alerts;
    QStringList logs;

private:
    platform::Alert::Responder _responder;
    platform::LogHandler _logs;
};

TEST_F(AlarmActions, StartTlsWithAuthDeliversOneMessagePerRecipientAndAlertsOnceForARefusedOne)
{
    KeyringPeer keyring;
    ASSERT_TRUE(keyring.isRunning());
    ASSERT_TRUE(platform::SecretStore::storePassword(
        QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("wonderland"), QStringLiteral("Mail"), nullptr,
        platform::SecretStore::Collection::Session));
    SmtpPeer server(QStringLiteral("starttls"));
    useServer(server.port(), QStringLiteral("starttls"), QStringLiteral("alice"));
    fireMailAlarm(QStringLiteral("Board meeting"),
        { QStringLiteral("mailto:ann@example.org"), QStringLiteral("refused@example.org"), QStringLiteral("bob@example.org"),
            QStringLiteral("carol@example.org") });

    const QList<QJsonObject> messages = server.messages(3);
    ASSERT_EQ(messages.size(), 3);
    QStringList recipients;
    for (const QJsonObject& message : messages) {
        recipients.append(message.value("rcpt").toString());
        EXPECT_TRUE(message.value("tls").toBool());
        EXPECT_TRUE(message.value("authenticated").toBool());
        EXPECT_EQ(message.value("subject").toString(), QStringLiteral("Daymora Alarm - Board meeting"));
        const QStringList lines = message.value("body").toString().split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines[0].startsWith(QLatin1String("Today "))) << lines[0].toStdString();
        EXPECT_EQ(lines[1], QStringLiteral("Board meeting"));
        EXPECT_EQ(lines[2], QStringLiteral("Room 4"));
    }
    recipients.sort();
    EXPECT_EQ(recipients, QStringList({ "ann@example.org", "bob@example.org", "carol@example.org" }));
    ASSERT_TRUE(platform::runUntil([&] { return !alerts.isEmpty(); }, 30));
    platform::runUntil(0.2);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith(
        QStringLiteral("Daymora failed to send E-Mail alarm for recipient \"refused@example.org\", event \"Board meeting\"")))
        << alerts[0].toStdString();
}

TEST_F(AlarmActions, PlainServerGetsNoPasswordAndHeadersHoldNoLineBreaks)
{
    SmtpPeer server(QStringLiteral("none"));
    useServer(server.port(), QStringLiteral("none"), QString());
    fireMailAlarm(QStringLiteral("Bake\r\nBcc: eve@example.org — Kuchen"),
        { QStringLiteral("ann@example.org"), QStringLiteral("ann@example.org, eve@example.org") });
    const QList<QJsonObject> messages = server.messages(1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].value("rcpt").toString(), QStringLiteral("ann@example.org"));
    EXPECT_FALSE(messages[0].value("authenticated").toBool());
    // One header line, encoded words for the non-ASCII text.
    const QString raw = messages[0].value("rawSubject").toString();
    EXPECT_TRUE(raw.startsWith(QLatin1String("=?UTF-8?B?"))) << raw.toStdString();
    EXPECT_EQ(messages[0].value("subject").toString(), QStringLiteral("Daymora Alarm - Bake Bcc: eve@example.org — Kuchen"));
    // Two addresses in one entry are no recipient: one alert, nothing sent.
    ASSERT_TRUE(platform::runUntil([&] { return !alerts.isEmpty(); }, 30));
    EXPECT_TRUE(alerts[0].contains(QLatin1String("ann@example.org, eve@example.org"))) << alerts[0].toStdString();
}

TEST_F(AlarmActions, WithoutAServerEachRecipientGetsTheFailureAlert)
{
    fireMailAlarm(QStringLiteral("Call"), { QStringLiteral("ann@example.org") });
    ASSERT_TRUE(platform::runUntil([&] { return !alerts.isEmpty(); }, 30));
    EXPECT_TRUE(alerts[0].contains(QLatin1String("No outgoing mail server"))) << alerts[0].toStdString();
}

struct ScriptCase {
    const char* name;
    bool subscribed;
    mode_t mode;
    int runs;
    const char* logged;
};

class ScriptAlarms : public AlarmActions, public ::testing::WithParamInterface<ScriptCase> { };

TEST_P(ScriptAlarms, RunOnlyTheUsersOwnScriptsOfLocalCalendars)
{
    const ScriptCase& c = GetParam();
    const QString marks = folder.filePath(QStringLiteral("runs"));
    const QString script = folder.filePath(QStringLiteral("alarm.sh"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\necho ran >> '%1'\nexit 3\n").arg(marks).toUtf8());
    }
    ::chmod(QFile::encodeName(script).constData(), c.mode);
    if (c.subscribed) {
        calendar->setValue(true, QKDMCalendarIsReadOnlyProperty);
        ASSERT_TRUE(library->updateRecord(calendar));
    }
    auto activity = event(QStringLiteral("Backup"), at(1, 9));
    auto alarm = std::make_shared<QKCalendarExecuteAlarm>();
    alarm->setTriggerInterval(0);
    alarm->setValue(script, QKCalendarAlarmProcedureProperty);
    alarm->setFileURLPointsToScript(true);
    activity->addAlarm(alarm);
    calendar->addEvent(activity);
    ASSERT_TRUE(library->addRecordAndChildren(activity));
    ASSERT_TRUE(library->save());
    launch();
    runTo(at(1, 10));
    if (c.runs > 0)
        ASSERT_TRUE(platform::runUntil([&] { return logs.join(u'\n').contains(QLatin1String("Script result")); }, 60));
    QFile ran(marks);
    const int runs = ran.open(QIODevice::ReadOnly) ? int(ran.readAll().count("ran")) : 0;
    EXPECT_EQ(runs, c.runs);
    EXPECT_TRUE(logs.join(u'\n').contains(QLatin1String(c.logged))) << logs.join(u'\n').toStdString();
}

const ScriptCase scriptCases[] = {
    { "LocalCalendarRunsOnce", false, 0700, 1, "Script result: exit status 3" },
    { "SubscribedCalendarNeverRuns", true, 0700, 0, "subscribed or read-only" },
    { "WritableByOthersIsRefused", false, 0722, 0, "Couldn't load script:" },
    { "NotExecutableIsRefused", false, 0600, 0, "Couldn't load script:" },
};

INSTANTIATE_TEST_SUITE_P(Cases, ScriptAlarms, ::testing::ValuesIn(scriptCases),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

} // namespace

#include "frameworks/QKDataModel/QKCalendarAudioAlarm.h"
#include "platform/appkit/Beep.h"

namespace {

TEST_F(AlarmActions, AnUnknownSoundBeepsAndASoundThatShowsAMessageIsListedToo)
{
    int beeps = 0;
    const platform::BeepHandler previous = platform::setBeepHandler([&] { ++beeps; });
    for (const bool display : { false, true }) {
        auto activity = event(display ? QStringLiteral("Shown") : QStringLiteral("Silent"), at(1, 9, display ? 30 : 0));
        auto alarm = std::make_shared<QKCalendarAudioAlarm>();
        alarm->setTriggerInterval(0);
        alarm->setValue(QStringLiteral("no-such-sound"), QKCalendarAlarmSoundProperty);
        alarm->setShouldDisplayMessage(display);
        activity->addAlarm(alarm);
        calendar->addEvent(activity);
        ASSERT_TRUE(library->addRecordAndChildren(activity));
    }
    ASSERT_TRUE(library->save());
    launch();
    runTo(at(1, 10));
    platform::setBeepHandler(previous);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(firings, (std::vector<Firing> { { "Shown", at(1, 9, 30, 1) } }));
}

} // namespace
