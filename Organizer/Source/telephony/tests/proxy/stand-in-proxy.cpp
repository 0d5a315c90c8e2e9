// Stands in for the outside proxy program in the tests: serves the line
// protocol under "VazezurazAruraZezed" and writes each call it gets as a line
// to the file named by STAND_IN_PROXY_LOG. Ends on SIGTERM like the real one.
#include "platform/ipc/DistributedObjectServer.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>

namespace {

void record(const QString& call)
{
    // The log is opened and closed for each call, so a line is in the file before the method's
    // answer is worked out. Without the environment variable nothing is recorded and the calls
    // still work.
    QFile log(qEnvironmentVariable("STAND_IN_PROXY_LOG"));
    if (log.fileName().isEmpty() || !log.open(QIODevice::Append))
        return;
    log.write(call.toUtf8() + '\n');
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QFile interface(QStringLiteral(PROXY_INTERFACE));
    // Exit code 2 means the interface description could not be read; 1, further down, means the
    // name could not be registered.
    if (!interface.open(QIODevice::ReadOnly))
        return 2;
    platform::DistributedObjectServer server(QStringLiteral("VazezurazAruraZezed"),
        QStringLiteral("com.varimel.LWSerialControllerProtocol"), QString::fromUtf8(interface.readAll()));
    bool connected = false;
    bool onHook = false;
    // Wraps a body so that its call is logged before it runs. Arguments follow the name, separated
    // by spaces: dialNumber with "555" and 2 gives "dialNumber 555 2". The name and body are
    // copied into the wrapper because it outlives this call, while the bodies refer to the two
    // flags in main.
    const auto plain = [&](const QString& method, std::function<QVariant(const QVariantList&)> body) {
        server.addMethod(method, [method, body](const QVariantList& arguments) {
            QStringList texts;
            for (const QVariant& argument : arguments)
                texts.append(argument.toString());
            record(texts.isEmpty() ? method : method + QLatin1Char(' ') + texts.join(QLatin1Char(' ')));
            return body(arguments);
        });
    };
    plain(QStringLiteral("connect"), [&](const QVariantList&) { return QVariant(connected = true); });
    plain(QStringLiteral("disconnect"), [&](const QVariantList&) {
        // Answers the state before the call, so a second disconnect in a row returns false.
        const bool was = connected;
        connected = false;
        return QVariant(was);
    });
    plain(QStringLiteral("isConnected"), [&](const QVariantList&) { return QVariant(connected); });
    plain(QStringLiteral("dialNumber"), [&](const QVariantList&) {
        // The flag turns true on dialling or answering while connected, and hangup makes it false.
        onHook = connected;
        return QVariant();
    });
    plain(QStringLiteral("answer"), [&](const QVariantList&) {
        onHook = connected;
        return QVariant();
    });
    plain(QStringLiteral("hangup"), [&](const QVariantList&) {
        onHook = false;
        return QVariant();
    });
    plain(QStringLiteral("isOnHook"), [&](const QVariantList&) { return QVariant(onHook); });
    plain(QStringLiteral("description"), [&](const QVariantList&) {
        return QVariant(connected ? QStringLiteral("the stand-in proxy") : QString());
    });
    plain(QStringLiteral("sendToVoiceMail"), [&](const QVariantList&) { return QVariant(); });
    plain(QStringLiteral("canSendSMSMessage"), [&](const QVariantList&) { return QVariant(connected); });
    plain(QStringLiteral("sendSMSMessage"), [&](const QVariantList&) { return QVariant(); });
    // _Exit may be called from a signal handler; it ends the process at once, with no destructors
    // or exit handlers run.
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    // The name is registered after the methods are added, so a client that finds it can call them
    // all.
    if (!server.registerName())
        return 1;
    return app.exec();
}
