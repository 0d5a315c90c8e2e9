// qkdm-backup backup DATABASE DESTINATION [automatic]
// qkdm-backup restore DATABASE BACKUP
// qkdm-backup hold-lock DATABASE
// Another program of the suite for the backup tests: backs the library up or
// restores it through the backup facility (its notices on the session bus),
// or takes the backup lock, prints "locked" and waits to be killed.
#include "frameworks/QKDataModel/QKDBBackup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() < 2)
        return 2;
    const QString& command = arguments[0];
    const QString& database = arguments[1];
    platform::Error error;
    bool ok = false;
    if (command == QLatin1String("backup") && arguments.size() >= 3) {
        ok = QKDBBackup::backupLibraryAtPath(
            database, arguments[2], arguments.value(3) == QLatin1String("automatic"), &error);
    } else if (command == QLatin1String("restore") && arguments.size() >= 3) {
        QKLibrary library(database, QStringLiteral("Restorer"), 7);
        ok = library.connectWithError(&error) && QKDBBackup::restoreLibrary(library, arguments[2], &error);
    } else if (command == QLatin1String("hold-lock")) {
        QKDBBackupLock lock(QKDBBackup::lockPathForLibrary(database));
        if (!lock.tryLock(&error))
            return 1;
        std::printf("locked\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    } else {
        return 2;
    }
    platform::DistributedNotificationCenter::defaultCenter().flush();
    if (!ok)
        std::fprintf(stderr, "%s\n", qPrintable(error.localizedDescription()));
    return ok ? 0 : 1;
}
