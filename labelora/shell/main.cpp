// Labelora's start: a second launch hands its files to the running Labelora
// and ends; the first sets up its settings and folders and serves later
// launches. The document window does not exist yet, so the program then
// prints what the suite is and the folders it uses.
#include "labelora/shell/RBAppController.h"
#include "labelora/shell/RBSettings.h"
#include "platform/appkit/Application.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/workspace/LaunchChannel.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::UserDefaults::setApplicationDomain(RBBundleIdentifier);
    const QString name = QStringLiteral("Labelora");
    const QStringList paths = platform::Application::pathsFromArguments(QCoreApplication::arguments());
    if (platform::LaunchChannel::sendPaths(name, paths))
        return 0;
    platform::LaunchChannel channel(name);
    channel.listen();

    RBAppController::initialize();
    std::printf("Varimel Suite %s: %s\n", SUITE_VERSION, qPrintable(RBApplicationName()));
    std::printf("application support: %s\n", qPrintable(RBApplicationSupportPath));
    std::printf("auto-recover: %s\n", qPrintable(RBAutoRecoverFolderPath));
    std::printf("designs: %s\n", qPrintable(RBDesignsFolderPath));
    return 0;
}
