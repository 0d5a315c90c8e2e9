// Labelora's start: a second launch hands its files to the running Labelora
// and ends; the first sets up its settings and folders, serves later
// launches, and runs the application with its controller, which opens the
// design windows.
#include "labelora/model/RBDocument.h"
#include "labelora/shell/RBAppController.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBWindowController.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/DocumentController.h"
#include "platform/appkit/PlacedWindows.h"
#include "platform/appkit/WidgetProbe.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"
#include "platform/workspace/LaunchChannel.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char** argv)
{
    platform::requestPlaceableWindows();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Labelora"));
    QApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("labelora"));
    platform::UserDefaults::setApplicationDomain(RBBundleIdentifier);
    const QString name = QStringLiteral("Labelora");
    const QStringList paths = platform::Application::pathsFromArguments(QCoreApplication::arguments());
    if (platform::LaunchChannel::sendPaths(name, paths))
        return 0;
    platform::LaunchChannel channel(name);
    channel.setPathsHandler([](const QStringList& handed) {
        if (handed.isEmpty() && RBKeyWindowController)
            RBKeyWindowController->showWindow();
        platform::Application::sharedApplication().openFiles(handed);
    });
    channel.listen();
    platform::startWidgetProbeIfAsked();

    QApplication::setWindowIcon(
        QIcon(QPixmap::fromImage(platform::imageNamed(QStringLiteral("Labelora"), 4.0))));
    RBAppController::initialize();
    RBDocument::setWindowControllerFactory([] { return std::make_unique<RBWindowController>(); });
    RBAppController controller;
    platform::Application& application = platform::Application::sharedApplication();
    application.setDelegate(&controller);
    application.finishLaunching(paths);
    const int status = QApplication::exec();
    application.setDelegate(nullptr);
    // The designs and their windows go while the application and its controller still exist.
    platform::DocumentController::sharedDocumentController().closeAllDocuments();
    return status;
}
