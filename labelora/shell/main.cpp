// Labelora's start: prints what the suite is and the folders it uses.
#include "platform/foundation/StandardFolders.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString name = QStringLiteral("Labelora");
    std::printf("Varimel Suite %s: %s\n", SUITE_VERSION, qPrintable(name));
    std::printf("application support: %s\n", qPrintable(platform::applicationSupportFolder(name)));
    std::printf("auto-recover: %s\n", qPrintable(platform::cachesFolder(name) + QStringLiteral("/AutoRecover")));
    std::printf("designs: %s\n", qPrintable(platform::documentsFolder()));
    std::printf("logs: %s\n", qPrintable(platform::logsFolder(name)));
    std::printf("settings: %s\n", qPrintable(platform::userDefaultsFolder()));
    return 0;
}
