// Daymora's start: a second launch hands its files and addresses to the
// running Daymora and ends; the first serves later launches, quits on
// SIGTERM as Quit would but without questions, and runs the application with
// its controller.
#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/PlacedWindows.h"
#include "platform/appkit/WidgetProbe.h"
#include "platform/foundation/SingleInstanceLock.h"
#include "platform/foundation/TerminationSignal.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/workspace/LaunchChannel.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

bool isAddress(const QString& item)
{
    return item.startsWith(QLatin1String("daymora:")) || item.startsWith(QLatin1String("webcal:"));
}

} // namespace

int main(int argc, char** argv)
{
    platform::requestPlaceableWindows();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Daymora"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("daymora"));
    platform::UserDefaults::setApplicationDomain(LWPreferencesDomain);
    const QString name = QStringLiteral("Daymora");
    const QStringList schemes { QStringLiteral("daymora"), QStringLiteral("webcal") };
    const QStringList items
        = platform::Application::pathsFromArguments(QCoreApplication::arguments(), schemes);
    if (platform::LaunchChannel::sendPaths(name, items))
        return 0;
    // A Daymora that is still starting holds the lock before it serves: wait for it.
    std::unique_ptr<platform::FileLock> lock = platform::acquireSingleInstanceLock(name);
    for (int attempt = 0; !lock && attempt < 100; ++attempt) {
        if (platform::LaunchChannel::sendPaths(name, items))
            return 0;
        QThread::msleep(100);
        lock = platform::acquireSingleInstanceLock(name);
    }
    if (!lock) {
        std::fprintf(stderr, "Daymora: another Daymora of this user runs but does not answer.\n");
        return 1;
    }

    platform::startWidgetProbeIfAsked();
    LWAppController::initialize();
    LWAppController controller;
    const auto handOver = [&controller](const QStringList& handed) {
        QStringList addresses;
        QStringList files;
        for (const QString& item : handed)
            (isAddress(item) ? addresses : files).append(item);
        controller.openAddresses(addresses);
        platform::Application::sharedApplication().openFiles(files);
    };
    platform::LaunchChannel channel(name);
    channel.setAddressSchemes(schemes);
    channel.setPathsHandler([&controller, handOver](const QStringList& handed) {
        if (handed.isEmpty())
            controller.showFrontmostWindow();
        handOver(handed);
    });
    channel.listen();
    // Nobody may be there to answer a save sheet: a signal quits as Quit does
    // (window states are saved) but asks nothing, so unsaved editor windows
    // end without being stored.
    platform::setTerminationSignalHandler(
        [] { platform::Application::sharedApplication().terminateWithoutAsking(); });

    platform::Application& application = platform::Application::sharedApplication();
    application.setDelegate(&controller);
    QTimer::singleShot(0, &controller, [&] {
        QStringList files;
        QStringList addresses;
        for (const QString& item : items)
            (isAddress(item) ? addresses : files).append(item);
        controller.openAddresses(addresses);
        application.finishLaunching(files);
    });
    const int status = QApplication::exec();
    application.setDelegate(nullptr);
    return status;
}
