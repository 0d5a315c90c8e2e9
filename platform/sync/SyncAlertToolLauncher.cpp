/*
 * Starts the tool as a detached process, but only if the path is absolute and names an existing
 * executable file.
 */
#include "platform/sync/SyncAlertToolLauncher.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

bool launchSyncAlertTool(const QString& toolPath)
{
    const QFileInfo tool(toolPath);
    if (!tool.isAbsolute() || !tool.isFile() || !tool.isExecutable())
        return false;
    return QProcess::startDetached(tool.absoluteFilePath(), { QStringLiteral("--sync") });
}

} // namespace platform
