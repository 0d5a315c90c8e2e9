// Serves an echo object under the name given, for the distributed-object tests:
// "echo" answers its text, "quit" ends the program.
#include "platform/ipc/DistributedObjectServer.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    platform::DistributedObjectServer server(QString::fromLocal8Bit(argv[1]),
        QStringLiteral("com.varimel.Echo"),
        QStringLiteral("<node><interface name=\"com.varimel.Echo\"><method name=\"echo\">"
                       "<arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"out\"/></method>"
                       "<method name=\"quit\"/></interface></node>"));
    // Methods are added before the name is registered, so whoever finds the name finds them too.
    // Without an argument, value(0) gives an invalid QVariant.
    server.addMethod(
        QStringLiteral("echo"), [](const QVariantList& arguments) { return arguments.value(0); });
    server.addMethod(QStringLiteral("quit"), [&app](const QVariantList&) {
        // Queued, so the handler returns its answer before the event loop is told to end.
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
        return QVariant();
    });
    if (!server.registerName())
        return 1;
    // Output to a pipe is buffered; without the flush the waiting test would not see the line.
    std::puts("served");
    std::fflush(stdout);
    return app.exec();
}
