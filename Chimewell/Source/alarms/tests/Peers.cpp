/*
 * Starts and stops the outside processes that the alarm tests talk to. The buses are registered as
 * a global test environment and put their addresses into this process's environment, where later
 * connections find them. The SMTP server and the keyring are made by the tests that need them and
 * live as long as their objects. Both the bus daemon and the SMTP server announce themselves with
 * one line on standard output, and that line is awaited before anyone connects.
 */
#include "Peers.h"

#include "platform/net/SecretStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace {

// Registered while statics are initialized, so it is in place before the tests run. The test
// framework owns the object and deletes it; the variable exists only to make the call happen.
const auto* const buses = ::testing::AddGlobalTestEnvironment(new PeerBuses);

} // namespace

void PeerBuses::SetUp()
{
    _session = std::make_unique<platform::PrivateSessionBus>();
    _system.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
    if (!_system.waitForStarted(5000))
        return;
    QByteArray line;
    // A read may bring only part of the line, so the pieces are joined until the newline arrives.
    // Each wait has its own five seconds.
    while (!line.endsWith('\n') && _system.waitForReadyRead(5000))
        line += _system.readLine();
    if (!line.trimmed().isEmpty())
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", line.trimmed());
}

void PeerBuses::TearDown()
{
    _system.terminate();
    _system.waitForFinished(5000);
    _session.reset();
}

SmtpPeer::SmtpPeer(const QString& mode)
{
    QStringList arguments { QStringLiteral(SMTP_PEER), mode };
    if (mode == QLatin1String("starttls")) {
        const QString cert = _folder.filePath(QStringLiteral("cert.pem"));
        const QString key = _folder.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        // The certificate signs itself, so clients must be given the certificate as their
        // authority. The address stands in subjectAltName because that is where a client checks an
        // IP address.
        openssl.start(QStringLiteral("openssl"),
            { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert });
        EXPECT_TRUE(openssl.waitForFinished(60000));
        EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        qputenv("SSL_CERT_FILE", QFile::encodeName(cert));
        arguments << cert << key;
    }
    _server.start(QStringLiteral(SYSTEM_PYTHON), arguments);
    EXPECT_TRUE(_server.waitForStarted(30000));
    QByteArray line;
    while (!line.endsWith('\n') && _server.waitForReadyRead(60000))
        line += _server.readLine();
    // The server's line is the word, a space and the port: "ready 2525" gives 2525 from the sixth
    // character on. An unreadable line records a failure and leaves the port 0.
    EXPECT_TRUE(line.startsWith("ready ")) << line.toStdString() << _server.readAllStandardError().toStdString();
    _port = line.mid(6).trimmed().toInt();
}

SmtpPeer::~SmtpPeer()
{
    qunsetenv("SSL_CERT_FILE");
    // The end of its input is the server's cue to leave. It gets ten seconds before it is killed,
    // and the last wait collects the process after a kill.
    _server.closeWriteChannel();
    if (!_server.waitForFinished(10000))
        _server.kill();
    _server.waitForFinished();
}

// The count is a total since the server started, not a number of new messages: after messages(1),
// messages(2) waits for one more. On timeout the list is returned shorter, so callers must check
// its size.
QList<QJsonObject> SmtpPeer::messages(int count)
{
    QDeadlineTimer deadline(60000);
    while (_messages.size() < count && !deadline.hasExpired()) {
        // Lines already buffered are looked at first, since waiting only reports new data and
        // could sit out the whole minute.
        if (!_server.canReadLine() && !_server.waitForReadyRead(int(deadline.remainingTime())))
            break;
        while (_server.canReadLine())
            _messages.append(QJsonDocument::fromJson(_server.readLine()).object());
    }
    return _messages;
}

KeyringPeer::KeyringPeer()
{
    // The test's session bus starts gnome-keyring on the first call to the secret service;
    // the session collection needs no unlock prompt.
    platform::Error error;
    // Storing a password is the probe itself: it starts the service and shows that it answers. A
    // failure is recorded but does not stop the test, so isRunning has to be asked.
    _running = platform::SecretStore::storePassword(QStringLiteral("probe"), QStringLiteral("probe"),
        QStringLiteral("probe"), QStringLiteral("probe"), &error, platform::SecretStore::Collection::Session);
    EXPECT_TRUE(_running) << error.localizedDescription().toStdString();
}

KeyringPeer::~KeyringPeer() = default;
