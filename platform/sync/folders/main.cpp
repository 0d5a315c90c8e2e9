// FolderSync: keeps the address-book folder and the calendar folders in step with the synchronisation
// service, one session per start. A start while another copy runs has that
// copy sync once more.
#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/SingleInstanceLock.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/folders/FolderSync.h"
#include "platform/sync/folders/FolderSyncCalendars.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// The request of a later start to sync again, seen by the running copy.
QString againPath()
{
    return platform::temporaryFolder() + QStringLiteral("/FolderSync.again");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("FolderSync"));
    const QString again = againPath();
    if (again.isEmpty())
        return 0;
    // Asked first, then locked: the running copy looks at the request after
    // it lets the lock go, so no request is lost between the two.
    QFile(again).open(QIODevice::WriteOnly);
    for (;;) {
        std::unique_ptr<platform::FileLock> lock
            = platform::acquireSingleInstanceLock(QStringLiteral("FolderSync"));
        if (!lock)
            return 0;
        while (QFile::exists(again)) {
            QFile::remove(again);
            platform::ABAddressBook book(platform::ABAddressBook::defaultFolder());
            platform::FolderSync sync(*platform::SyncManager::sharedManager(), book,
                platform::Bundle(QStringLiteral("FolderSync"))
                    .pathForResource(QStringLiteral("FolderSyncClientDescription"), QStringLiteral("plist")),
                QCoreApplication::applicationFilePath());
            sync.syncOnce();
            platform::CalCalendarStore store(platform::CalCalendarStore::defaultFolder());
            platform::FolderSyncCalendars calendars(*platform::SyncManager::sharedManager(), store,
                platform::Bundle(QStringLiteral("FolderSync"))
                    .pathForResource(QStringLiteral("CalendarStoreClientDescription"), QStringLiteral("plist")),
                QCoreApplication::applicationFilePath());
            calendars.syncOnce();
        }
        lock.reset();
        if (!QFile::exists(again))
            return 0;
    }
}
