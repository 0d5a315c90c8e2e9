// The libraries of this process.
#include "frameworks/QKDataModel/QKLibraryManager.h"

#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKSubscriptionsLibrary.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Owns the library objects of the process: the local one, opened at first request, and a list of
// added ones. Callers receive raw pointers that stay valid until the library is removed or
// releaseLibraries runs. The listing methods build on libraries, which opens the local library as
// a side effect.
const QString QKLocalLibraryFileName = QStringLiteral("Library.qkdb");

namespace {

// The folder is private to the user, and the file is created 0600 before
// SQLite opens it (its companions -wal and -shm take the file's mode).
void preparePrivateFile(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    platform::ensureFolder(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // Without O_EXCL an existing file is opened with its content intact, and O_NOFOLLOW makes the
    // open fail if the path ends in a symbolic link. The mode given here counts only on creation,
    // so fchmod sets it for a file that was already there.
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

} // namespace

QKLibraryManager& QKLibraryManager::sharedManager()
{
    // The distributed centre is made first so that it outlives the manager's
    // libraries even without an application object.
    platform::DistributedNotificationCenter::defaultCenter();
    static QKLibraryManager manager;
    // Runs once, at the first call, so the release is registered only if the application object
    // exists by then.
    static const bool releasesWithTheApplication = [] {
        // Libraries and their monitors go while the application (and its bus) still runs.
        if (QCoreApplication::instance())
            qAddPostRoutine([] { sharedManager().releaseLibraries(); });
        return true;
    }();
    Q_UNUSED(releasesWithTheApplication);
    return manager;
}

// Posts no removal notifications. A later localLibrary call would open the local library anew.
void QKLibraryManager::releaseLibraries()
{
    _others.clear();
    _local.reset();
}

QString QKLibraryManager::localLibraryPath()
{
    return platform::applicationSupportFolder(QStringLiteral("Varimel")) + QLatin1Char('/')
        + QKLocalLibraryFileName;
}

QKLibrary* QKLibraryManager::localLibrary()
{
    if (!_local) {
        const QString path = localLibraryPath();
        preparePrivateFile(path);
        _local = std::make_unique<QKLibrary>(
            path, QStringLiteral("Local"), QKContactsModelMask | QKCalendarsModelMask | QKNotesModelMask);
    }
    return _local.get();
}

QList<QKLibrary*> QKLibraryManager::libraries()
{
    QList<QKLibrary*> result { localLibrary() };
    for (const auto& library : _others)
        result.append(library.get());
    return result;
}

QList<QKLibrary*> QKLibraryManager::librariesSupportingModelMask(int mask)
{
    QList<QKLibrary*> result;
    QList<QKLibrary*> subscriptions;
    for (QKLibrary* library : libraries()) {
        // One shared bit is enough: support 3 and mask 6 have bit 2 in common, so that library is
        // taken.
        if (!(library->modelSupportMask() & mask))
            continue;
        if (qobject_cast<QKSubscriptionsLibrary*>(library))
            subscriptions.append(library);
        else
            result.append(library);
    }
    return result + subscriptions;
}

void QKLibraryManager::addLibrary(std::unique_ptr<QKLibrary> library)
{
    // Taken before the move, which leaves the unique pointer null.
    QKLibrary* added = library.get();
    _others.push_back(std::move(library));
    // Posted after the insertion, so observers already find the library in the list.
    platform::NotificationCenter::defaultCenter().postNotification(
        QKLibraryManagerDidAddLibraryNotification, added);
}

void QKLibraryManager::removeLibrary(QKLibrary* library)
{
    for (auto it = _others.begin(); it != _others.end(); ++it) {
        if (it->get() == library) {
            // Posted before the erase, while the library is still alive and listed. A pointer not
            // found among the added libraries, the local one included, changes nothing.
            platform::NotificationCenter::defaultCenter().postNotification(
                QKLibraryManagerDidRemoveLibraryNotification, library);
            _others.erase(it);
            return;
        }
    }
}

QList<QKLibrary*> QKLibraryManager::librariesOtherThanLocalLibrary()
{
    QList<QKLibrary*> result = libraries();
    // The call to libraries above has made sure that _local is set.
    result.removeAll(_local.get());
    return result;
}
