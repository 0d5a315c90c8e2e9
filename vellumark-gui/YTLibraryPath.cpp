/*
 * Works out the library folder's path, keeps it in a global that the kit paths are built from, and
 * creates the folders; the path is set even when creating them fails.
 */
#include "vellumark-gui/YTLibraryPath.h"

#include "platform/foundation/StandardFolders.h"

QString YTLibraryPath;

bool YTCreateLibraryFolders(platform::Error* error)
{
    QString folder = platform::applicationSupportFolder(QStringLiteral("Varimel"));
    // Trailing slashes are dropped so that the joined path has no doubled one.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    YTLibraryPath = folder + QStringLiteral("/Vellumark Library.vellumarklib");
    return platform::ensureFolder(YTLibraryPath + QStringLiteral("/Kits"), error);
}
