/*
 * Keeps the kit library's records and folders in step while kits are imported, rebuilt and
 * deleted. An import has two stages: importVellumarkAtPath copies and reads a package and collects
 * it with its unsaved records in _pendingKits, then placePendingKits names, renames and commits
 * the whole batch under one write lock. verifyAllKits uses the same two stages for folders found
 * without a record. Deleting works on two parallel lists, the kits and their marks, which are
 * filled when the sheet opens and read after it has closed.
 */
#include "vellumark-gui/YTVellumarkController.h"

#include "vellumark-gui/YTBundle.h"
#include "vellumark-gui/YTKitRecords.h"
#include "vellumark-gui/YTLibraryPath.h"
#include "vellumark-gui/YTPackageCopy.h"
#include "vellumark-gui/YTVellumarkModel.h"

#include "Vellumark/source/Framework/VellumarkFile.h"

#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/workspace/Workspace.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include <cerrno>
#include <sys/stat.h>

using platform::Error;
using platform::Predicate;

// The default under this key holds the folder names of the last batch that imported something,
// joined by "|||".
const QString LastImportString = QStringLiteral("LastImportString");
const QString DisableDeleteConfirmation = QStringLiteral("DisableDeleteConfirmation");
const QString MatchPrimaryColor = QStringLiteral("MatchPrimaryColor");

namespace {

// contents.xml of a kit is read whole; a larger one is refused.
constexpr qint64 MaxContentsSize = 64 * 1024 * 1024;
// Written without the dot, since it is compared with QFileInfo::suffix(). The comparison is
// case-sensitive.
const QString KitExtension = QStringLiteral("vellumark");

QString kitsFolder()
{
    return YTLibraryPath + QStringLiteral("/Kits");
}

// lstat looks at the item itself, so a link that points to a folder does not count as one.
bool isRealFolder(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// "~/Kits" becomes the home folder followed by "/Kits". A form like "~name/Kits" is returned
// unchanged.
QString expandTilde(const QString& path)
{
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

} // namespace

YTVellumarkController::YTVellumarkController(QObject* parent)
    : QObject(parent)
{
    for (const char* name : { "Black", "Blue", "Bronze", "Brown", "Clear", "Copper", "Gold", "Gray", "Green",
             "Orange", "Pink", "Purple", "Red", "Silver", "White", "Yellow" })
        _colorNamesArray.append(YTBundle::viewString(QString::fromLatin1(name)));
    _verifyKits = true;
    // A failure to create the folders is only logged, and construction goes on.
    Error error;
    if (!YTCreateLibraryFolders(&error))
        platform::logError(error.localizedDescription());
    YTAllKitsImageData = allKitsTIFFData();
}

// Requests still waiting in the run loop call back into this object, so they are cancelled before
// it goes. Pending kits are dropped while the context is still there to delete their records from.
YTVellumarkController::~YTVellumarkController()
{
    closePreviewWindow();
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    discardPendingKits();
    // A view the host still holds is the host's; one it gave back goes with the controller.
    if (_view) {
        _view->removeEventFilter(this);
        if (!_view->parentWidget())
            delete _view;
    }
}

QString YTVellumarkController::libraryPath() const
{
    return YTLibraryPath + QStringLiteral("/data");
}

std::shared_ptr<const platform::ObjectModel> YTVellumarkController::managedObjectModel()
{
    if (!_managedObjectModel)
        _managedObjectModel = YTVellumarkModel();
    return _managedObjectModel;
}

std::shared_ptr<platform::PersistentStore> YTVellumarkController::persistentStoreCoordinator()
{
    // The flag is set before the attempt, so a store that fails to open is not tried again and its
    // error is presented once. Later calls just return null.
    if (!_storeRequested) {
        _storeRequested = true;
        // A damaged file is replaced inside open; a busy one is waited for and kept.
        Error error;
        _persistentStoreCoordinator
            = platform::PersistentStore::open(managedObjectModel(), libraryPath(), &error);
        if (!_persistentStoreCoordinator)
            presentError(error);
    }
    return _persistentStoreCoordinator;
}

// Returns null when the store could not be opened, so callers have to test the result.
platform::ObjectContext* YTVellumarkController::managedObjectContext()
{
    if (!_managedObjectContext && persistentStoreCoordinator())
        _managedObjectContext = std::make_unique<platform::ObjectContext>(_persistentStoreCoordinator);
    return _managedObjectContext.get();
}

// Without a context it returns false silently, because persistentStoreCoordinator has already
// presented the reason.
bool YTVellumarkController::saveChanges()
{
    platform::ObjectContext* context = managedObjectContext();
    if (!context)
        return false;
    Error error;
    if (context->save(&error))
        return true;
    presentError(error);
    return false;
}

void YTVellumarkController::presentError(const Error& error)
{
    platform::logError(error.localizedDescription());
    platform::Alert::presentError(error);
}

// The position and the count passed along drive the batch: index 0 starts it and the last index
// places it. An empty list therefore does nothing.
void YTVellumarkController::importVellumarks(const QStringList& paths)
{
    for (qsizetype i = 0; i < paths.size(); ++i)
        importVellumark(paths.at(i), i, paths.size(), true);
}

void YTVellumarkController::openPanelDidEnd(const QStringList& paths, qint64 returnCode)
{
    if (returnCode != platform::AlertFirstButtonReturn)
        return;
    // The import starts only after this callback has returned. The paths are captured by value
    // because the argument is gone by then.
    platform::RunLoop::mainRunLoop().performOnNextTurn(this, [this, paths] { importVellumarks(paths); });
}

// If "Fern.vellumark" is taken, "Fern 2.vellumark" is tried, then "Fern 3.vellumark" and so on.
// The answer holds only as long as nobody else can add a kit, so placePendingKits asks while it
// holds the write lock.
QString YTVellumarkController::uniqueKitPath(const QString& wanted)
{
    const QFileInfo info(wanted);
    const QString folder = info.absolutePath();
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = wanted;
    // A name is free when neither a folder nor a record (of a folder gone missing) has it.
    const auto taken = [this](const QString& path) {
        return platform::itemExists(path)
            || !fetch(
                YTKitEntity, Predicate::equal(QStringLiteral("filename"), QFileInfo(path).fileName()), {})
                    .isEmpty();
    };
    for (int number = 2; taken(candidate); ++number)
        candidate = QStringLiteral("%1/%2 %3%4").arg(folder, base).arg(number).arg(suffix);
    return candidate;
}

// The calls of one batch must come in order, from index 0 to numFiles - 1, since they share
// _pendingKits and the failure list. A kit that fails only adds a message. The last call closes
// the batch even if its own kit failed.
void YTVellumarkController::importVellumark(
    const QString& path, qint64 currentIndex, qint64 numFiles, bool displayConfirmation)
{
    const QString source = QDir::cleanPath(expandTilde(path));
    // Whatever an unfinished earlier batch left behind is dropped, hidden copies included, before
    // the new one begins.
    if (currentIndex == 0) {
        discardPendingKits();
        _importFilenameStr.clear();
        _importFailures.clear();
        _importedCount = 0;
    }
    const QString name = QFileInfo(source).fileName();
    // The name is joined to the library folder below, so it must be a plain name of one item. Any
    // other is recorded as a failure with the text for EINVAL.
    if (!platform::isPlainFileName(name)) {
        _importFailures.append(
            YTBundle::dialogString(QStringLiteral("The kit \u201C%1\u201D could not be read: %2"))
                .arg(path, platform::posixError(EINVAL, path).localizedDescription()));
    } else {
        // The name is made unique under the write lock, where the kit is placed.
        importVellumarkAtPath(source, kitsFolder() + QLatin1Char('/') + name, true, currentIndex, numFiles);
    }
    if (currentIndex == numFiles - 1) {
        const QStringList placed = placePendingKits();
        _importedCount = placed.size();
        _importFilenameStr = placed.join(QStringLiteral("|||"));
        finishImportBatch(displayConfirmation);
    }
}

void YTVellumarkController::finishImportBatch(bool displayConfirmation)
{
    // A batch in which nothing was imported leaves the previous entry standing.
    if (_importedCount > 0)
        platform::UserDefaults::standardUserDefaults().setObject(_importFilenameStr, LastImportString);
    // One notice closes a batch: the failures, when there are any, say what was imported too.
    if (displayConfirmation && _importedCount > 0 && _importFailures.isEmpty()) {
        platform::Alert alert;
        alert.setMessageText(YTBundle::dialogString(_importedCount == 1
                ? QStringLiteral(
                    "The kit was successfully imported. WARNING: please back up your original kit file.")
                : QStringLiteral("The kits were successfully imported. WARNING: please back up your original "
                                 "kit files.")));
        alert.setInformativeText(YTBundle::dialogString(QStringLiteral("Kit Backup Advice")));
        alert.addButtonWithTitle(YTBundle::dialogString(QStringLiteral("OK")));
        alert.beginSheetModalForWindow(nullptr, {});
    }
    if (!_importFailures.isEmpty()) {
        // Failures are logged even when the caller wants no notice on the screen.
        for (const QString& failure : std::as_const(_importFailures))
            platform::logWarning(failure);
        if (displayConfirmation) {
            platform::Alert alert;
            alert.setMessageText(
                YTBundle::dialogString(_importedCount > 0 ? QStringLiteral("Some kits could not be imported.")
                                                          : QStringLiteral("No kit was imported.")));
            QString informative = _importFailures.join(QLatin1Char('\n'));
            if (_importedCount > 0)
                informative += QStringLiteral("\n\n")
                    + YTBundle::dialogString(_importedCount == 1
                            ? QStringLiteral(
                                "The kit was successfully imported. WARNING: please back up your "
                                "original kit file.")
                            : QStringLiteral("The kits were successfully imported. WARNING: please back up "
                                             "your original kit files."));
            alert.setInformativeText(informative);
            alert.addButtonWithTitle(YTBundle::dialogString(QStringLiteral("OK")));
            alert.beginSheetModalForWindow(nullptr, {});
        }
    }
    // The lists change only after a real import. The failures are cleared in either case, so they
    // do not show up again in the next batch.
    if (_importedCount > 0) {
        _showLastImport = true;
        switchToMode(1, _mode, true);
    }
    _importFailures.clear();
}

std::optional<QByteArray> YTVellumarkController::readContents(const QString& packagePath, Error* error)
{
    return platform::readRegularFile(
        packagePath + QStringLiteral("/contents.xml"), MaxContentsSize, error, platform::FollowLinks::No);
}

// With a source path the package is copied and the copy is read; with an empty one the folder
// already in the library is read where it is. On success the records exist in the context but are
// not saved, and _pendingKits has one more entry. On false no record has been added.
bool YTVellumarkController::importVellumarkAtPath(const QString& sourcePath, const QString& libraryKitPath,
    bool showProgress, qint64 currentIndex, qint64 numFiles)
{
    const QString shownName = QFileInfo(sourcePath.isEmpty() ? libraryKitPath : sourcePath).fileName();
    platform::ObjectContext* context = managedObjectContext();
    if (!context)
        return false;
    Error error;
    // The package is copied first, under a hidden name, so that nothing of
    // the library changes until the copy is whole and has been read.
    YTPendingKit pending;
    pending.name = shownName;
    pending.wantedPath = libraryKitPath;
    QString readPath = libraryKitPath;
    if (!sourcePath.isEmpty()) {
        // The copy is made beside its later place, so placing it is a rename and not a second
        // copy.
        pending.hiddenCopy = platform::siblingTemporaryPath(libraryKitPath, QStringLiteral("import"));
        if (!YTPackageCopy::copyPackage(sourcePath, pending.hiddenCopy, &error)) {
            _importFailures.append(
                YTBundle::dialogString(QStringLiteral("The kit \u201C%1\u201D could not be copied: %2"))
                    .arg(shownName, error.localizedDescription()));
            return false;
        }
        readPath = pending.hiddenCopy;
    }
    VellumarkFile kit;
    const std::optional<QByteArray> contents = readContents(readPath, &error);
    if (!contents || !kit.readContentsFromData(*contents, &error)) {
        // Only a copy made here is removed. A library folder that was read in place stays, even if
        // it is unreadable.
        if (!pending.hiddenCopy.isEmpty())
            platform::removeItemAtPath(pending.hiddenCopy);
        _importFailures.append(
            YTBundle::dialogString(QStringLiteral("The kit \u201C%1\u201D could not be read: %2"))
                .arg(shownName, error.localizedDescription()));
        return false;
    }

    if (showProgress) {
        if (!_progressWindow)
            _progressWindow = std::make_unique<QKProgressWindow>();
        _progressWindow->setTitle(QString());
        _progressWindow->setIndeterminate(false);
        // One step stands for the copying and reading, one for each object and one for the end.
        // Ten objects give a maximum of 12: the value starts at 1, runs from 2 to 11 and finishes
        // at 12.
        _progressWindow->setMaxValue(static_cast<double>(kit.objects().size() + 2));
        _progressWindow->setMessage(numFiles <= 1
                ? YTBundle::viewString(QStringLiteral("Importing %@\u2026")).arg(kit.info()->name())
                : YTBundle::viewString(QStringLiteral("Importing %@ (%d of %d)\u2026"))
                      .arg(kit.info()->name())
                      .arg(currentIndex + 1)
                      .arg(numFiles));
        _progressWindow->beginSheet(nullptr);
        _progressWindow->setValue(1);
    }
    // A kit of the same identifier earlier in this batch gives way to this one.
    for (qsizetype i = 0; i < _pendingKits.size(); ++i) {
        // Each new kit removes its predecessor here, so at most one entry can match and the loop
        // may stop. The entry is dropped before it is removed from the list, because
        // dropPendingKit works on a reference into it.
        if (_pendingKits.at(i).uuid == kit.info()->UUID()) {
            dropPendingKit(_pendingKits.at(i));
            _pendingKits.removeAt(i);
            break;
        }
    }
    pending.uuid = kit.info()->UUID();
    pending.kit = context->insertNewObject(YTKitEntity);
    // This file name is provisional. placePendingKits sets the final one when it has chosen the
    // folder.
    fillKitRecord(*pending.kit, *kit.info(), QFileInfo(libraryKitPath).fileName());
    qsizetype index = 0;
    for (const auto& image : kit.objects()) {
        if (showProgress)
            _progressWindow->setValue(static_cast<double>(index + 2));
        const YTRecord object = context->insertNewObject(YTObjectEntity);
        fillObjectRecord(*object, *image);
        object->setRelationship(QStringLiteral("kit"), pending.kit);
        // The objects are remembered one by one so that dropPendingKit can delete them again along
        // with the kit.
        pending.objects.append(object);
        ++index;
    }
    fillKitSummaries(*pending.kit, kit.objects());
    if (showProgress) {
        _progressWindow->setValue(static_cast<double>(kit.objects().size() + 2));
        _progressWindow->endSheet();
    }
    _pendingKits.append(pending);
    return true;
}

// Deletes the records only and returns the paths of their folders. The caller must keep those
// folders until the commit has succeeded, since a rollback brings the records back.
QStringList YTVellumarkController::deleteDuplicateKitWithUID(const QString& uid)
{
    QStringList folders;
    platform::ObjectContext* context = managedObjectContext();
    if (!context)
        return folders;
    for (const YTRecord& kit : fetch(YTKitEntity, Predicate::equal(QStringLiteral("UID"), uid), {})) {
        folders.append(kitsFolder() + QLatin1Char('/') + kit->string(QStringLiteral("filename")));
        context->deleteObject(kit);
    }
    return folders;
}

// Takes back what importVellumarkAtPath did for one kit. The entry itself stays in _pendingKits,
// so the caller removes it there. For a kit read in place there is no hidden copy, and its library
// folder is not touched.
void YTVellumarkController::dropPendingKit(const YTPendingKit& pending)
{
    if (platform::ObjectContext* context = managedObjectContext()) {
        for (const YTRecord& object : pending.objects)
            context->deleteObject(object);
        context->deleteObject(pending.kit);
    }
    if (!pending.hiddenCopy.isEmpty())
        platform::removeItemAtPath(pending.hiddenCopy);
}

void YTVellumarkController::discardPendingKits()
{
    for (const YTPendingKit& pending : std::as_const(_pendingKits))
        dropPendingKit(pending);
    _pendingKits.clear();
}

QStringList YTVellumarkController::placePendingKits()
{
    // The member is emptied first, so the batch is over whatever happens below, and verifyAllKits,
    // which stands back while kits are pending, can work again.
    QList<YTPendingKit> pendingKits = std::exchange(_pendingKits, {});
    platform::ObjectContext* context = managedObjectContext();
    if (pendingKits.isEmpty() || !context)
        return {};
    // Under the write lock the folders' names are chosen, the records change
    // and the copies are renamed into place, so no reader or other process
    // sees half of the batch.
    QList<std::pair<QString, QString>> renamed;
    // Folders of replaced kits moved aside for a new copy under their names.
    QList<std::pair<QString, QString>> setAside;
    // The order matters: the new copies leave the kits' names first, then the old folders can move
    // back to them, since these moves replace nothing. The hidden copies, including those just
    // moved back, are deleted last.
    const auto undo = [&] {
        for (const auto& [hidden, target] : std::as_const(renamed))
            platform::moveItemNoReplace(target, hidden);
        for (const auto& [folder, aside] : std::as_const(setAside))
            platform::moveItemNoReplace(aside, folder);
        for (const YTPendingKit& pending : std::as_const(pendingKits)) {
            if (!pending.hiddenCopy.isEmpty())
                platform::removeItemAtPath(pending.hiddenCopy);
        }
    };
    // The batch succeeds or fails as a whole. One error rolls back all records, undoes the renames
    // made so far and adds a failure for each pending kit, also for those that had no trouble
    // themselves.
    const auto fail = [&](const Error& error) {
        context->rollbackWriteTransaction();
        undo();
        presentError(error);
        for (const YTPendingKit& pending : std::as_const(pendingKits)) {
            _importFailures.append(YTBundle::dialogString(
                QStringLiteral("The kit \u201C%1\u201D could not be saved in the library: %2"))
                                       .arg(pending.name, error.localizedDescription()));
        }
        return QStringList();
    };
    Error error;
    platform::WriteTransaction transaction(*context);
    if (!transaction.begin(&error))
        return fail(error);
    QStringList placed;
    QStringList replaced;
    for (const YTPendingKit& pending : std::as_const(pendingKits)) {
        QString target = pending.wantedPath;
        // No hidden copy means a folder that verifyAllKits found in the library. It keeps its name
        // and needs no move.
        if (pending.hiddenCopy.isEmpty()) {
            // Another browser may have recorded this folder meanwhile.
            if (!fetch(YTKitEntity,
                    Predicate::equal(QStringLiteral("filename"), QFileInfo(target).fileName()), {})
                     .isEmpty()) {
                dropPendingKit(pending);
                continue;
            }
            replaced.append(deleteDuplicateKitWithUID(pending.uuid));
        } else {
            const QStringList replacing = deleteDuplicateKitWithUID(pending.uuid);
            replaced.append(replacing);
            // Suppose a new "Fern.vellumark" has the identifier of a recorded kit. If that kit's
            // folder has the same name, it is moved aside and the name is used again. If it is
            // called "Moss.vellumark", the new kit gets a free name and the old folder goes after
            // the commit.
            if (replacing.contains(target) && platform::itemExists(target)) {
                // A kit that replaces its own older copy keeps that copy's folder name.
                const QString aside = platform::siblingTemporaryPath(target, QStringLiteral("replaced"));
                if (!platform::moveItemNoReplace(target, aside, &error))
                    return fail(error);
                setAside.append({ target, aside });
            } else {
                target = uniqueKitPath(target);
            }
        }
        pending.kit->setValue(QStringLiteral("filename"), QFileInfo(target).fileName());
        if (!pending.hiddenCopy.isEmpty()) {
            // The move comes before the commit, so a failed commit finds folders already renamed.
            // The list renamed lets undo take them back.
            if (!platform::moveItemNoReplace(pending.hiddenCopy, target, &error))
                return fail(error);
            renamed.append({ pending.hiddenCopy, target });
        }
        placed.append(QFileInfo(target).fileName());
    }
    // The commit writes the changes, each row once.
    if (!transaction.commit(&error))
        return fail(error);
    // Folders of replaced kits go only once the new records are saved.
    for (const QString& folder : std::as_const(replaced)) {
        // A replaced folder's name may now belong to a kit placed in this batch. Removing that
        // path would delete the new copy.
        if (!placed.contains(QFileInfo(folder).fileName()))
            platform::removeItemAtPath(folder);
    }
    // The old folders were kept until now so that a failed commit could restore them.
    for (const auto& [folder, aside] : std::as_const(setAside))
        platform::removeItemAtPath(aside);
    return placed;
}

// No value means the folder could not be read, which is not the same as an empty folder.
// verifyAllKits would otherwise take an unreadable library for one without kits and delete the
// record of each.
std::optional<QStringList> YTVellumarkController::kitsFolderEntries() const
{
    QDir folder(kitsFolder());
    if (!folder.exists() || !folder.isReadable())
        return std::nullopt;
    // Hidden entries are copies of imports under way.
    return folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Works in two steps: records whose folder is gone are deleted, then kit folders without a record
// are read and recorded. It returns the list it was given if nothing changed or the first step
// could not be done, and a fresh one sorted by name otherwise.
YTKitList YTVellumarkController::verifyAllKits(const YTKitList& kits)
{
    platform::ObjectContext* context = managedObjectContext();
    // Not while an import batch waits for its last kit: its records are not saved yet.
    if (!context || !_pendingKits.isEmpty())
        return kits;
    // Cleared before the work starts, so the early returns below leave it cleared too.
    _verifyKits = false;
    bool changed = false;
    {
        // Compared under the write lock, so a kit another process is placing is not dropped.
        platform::WriteTransaction transaction(*context);
        Error error;
        if (!transaction.begin(&error))
            return kits;
        const std::optional<QStringList> entries = kitsFolderEntries();
        if (!entries)
            return kits;
        for (const YTRecord& kit : fetch(YTKitEntity, std::nullopt, {})) {
            if (!entries->contains(kit->string(QStringLiteral("filename")))) {
                context->deleteObject(kit);
                changed = true;
            }
        }
        // A commit is needed only if a record was deleted.
        if (changed && !transaction.commit(&error)) {
            presentError(error);
            return kits;
        }
    }
    // Fetched again, because the set of records may be smaller after the first step.
    QStringList recorded;
    for (const YTRecord& kit : fetch(YTKitEntity, std::nullopt, {}))
        recorded.append(kit->string(QStringLiteral("filename")));
    qint64 imported = 0;
    bool progressShown = false;
    for (const QString& entry : kitsFolderEntries().value_or(QStringList())) {
        const QString path = kitsFolder() + QLatin1Char('/') + entry;
        // Skips other file types, folders that already have a record, and links or plain files
        // that merely carry the extension.
        if (QFileInfo(entry).suffix() != KitExtension || recorded.contains(entry) || !isRealFolder(path))
            continue;
        // The window appears with the first folder that needs reading, so a library in good order
        // shows no progress.
        if (!progressShown) {
            if (!_progressWindow)
                _progressWindow = std::make_unique<QKProgressWindow>();
            _progressWindow->setTitle(QString());
            _progressWindow->setIndeterminate(true);
            _progressWindow->beginSheet(nullptr);
            progressShown = true;
        }
        _progressWindow->setMessage(
            YTBundle::viewString(QStringLiteral("Rebuilding Vellumark Library (Kit %d)\u2026"))
                .arg(imported + 1));
        // The two zeros have no effect, because index and count appear only in the progress text,
        // which is switched off here.
        if (importVellumarkAtPath(QString(), path, false, 0, 0))
            ++imported;
    }
    // The number of kits read is replaced by the number really placed, which can be smaller.
    // Placing may add failures of its own, so it has to come before they are logged.
    if (imported > 0)
        imported = placePendingKits().size();
    for (const QString& failure : std::as_const(_importFailures))
        platform::logWarning(failure);
    _importFailures.clear();
    if (progressShown)
        _progressWindow->endSheet();
    if (changed || imported > 0)
        return allKitsSortedBy(QStringLiteral("name"));
    return kits;
}

// The two lists run in parallel, row i of one belonging to row i of the other, and all marks start
// as false. With nothing marked yet the delete button is disabled.
void YTVellumarkController::deleteVellumarkAction()
{
    _allKitsArray = allKits();
    _vellumarksSelectedForDelete = QList<bool>(_allKitsArray.size(), false);
    if (!_deleteSheet)
        return;
    reloadTable(_deleteTableView);
    _deleteButton->setEnabled(false);
    platform::Sheet::beginSheet(_deleteSheet, _view ? _view->window() : nullptr, {});
}

void YTVellumarkController::setKitSelectedForDelete(qsizetype row, bool selected)
{
    // A row outside the list is ignored, as after the lists have been cleared.
    if (row >= 0 && row < _vellumarksSelectedForDelete.size())
        _vellumarksSelectedForDelete[row] = selected;
}

void YTVellumarkController::deleteSheetAction(bool fromDeleteButton)
{
    if (_deleteSheet)
        platform::Sheet::endSheet(
            _deleteSheet, fromDeleteButton ? platform::ModalResponseOK : platform::ModalResponseCancel);
    // After Delete the lists must survive until deleteSelectedKits reads them on the next turn of
    // the run loop, so only the cancelled case clears them here.
    if (fromDeleteButton) {
        platform::RunLoop::mainRunLoop().performOnNextTurn(this, [this] { deleteSelectedKits(); });
        return;
    }
    _allKitsArray.clear();
    _vellumarksSelectedForDelete.clear();
}

// Moves the marked kits' folders to the Trash first and then deletes the records of those that
// went. In the other order, a folder that could not be moved would be left without its record.
void YTVellumarkController::deleteSelectedKits()
{
    platform::ObjectContext* context = managedObjectContext();
    if (!_progressWindow)
        _progressWindow = std::make_unique<QKProgressWindow>();
    _progressWindow->setTitle(QString());
    _progressWindow->setIndeterminate(false);
    _progressWindow->setMaxValue(static_cast<double>(_allKitsArray.size()));
    _progressWindow->setMessage(YTBundle::viewString(QStringLiteral("Deleting the selected kits\u2026")));
    _progressWindow->beginSheet(nullptr);

    YTKitList marked;
    QStringList folders;
    for (qsizetype i = 0; i < _allKitsArray.size(); ++i) {
        _progressWindow->setValue(static_cast<double>(i + 1));
        // value() answers false for an index beyond the list, so a kit without a mark is never
        // deleted.
        if (!_vellumarksSelectedForDelete.value(i))
            continue;
        marked.append(_allKitsArray.at(i));
        const QString folder
            = kitsFolder() + QLatin1Char('/') + _allKitsArray.at(i)->string(QStringLiteral("filename"));
        // A kit whose folder is already missing is not passed on for recycling, so it cannot come
        // back as failed, and its record is deleted.
        if (platform::itemExists(folder))
            folders.append(folder);
    }
    // A kit whose folder stays keeps its record.
    const QStringList failed = platform::Workspace::sharedWorkspace().recycle(folders);
    QStringList kept;
    qint64 deleted = 0;
    for (const YTRecord& kit : std::as_const(marked)) {
        // The path is built exactly as for the folders list above, since the failed ones are
        // matched by their text.
        if (failed.contains(kitsFolder() + QLatin1Char('/') + kit->string(QStringLiteral("filename")))) {
            kept.append(kit->string(QStringLiteral("name")));
            continue;
        }
        if (context)
            context->deleteObject(kit);
        ++deleted;
    }
    // If saving fails, saveChanges presents the error, and the zero suppresses the success notice
    // below.
    if (!saveChanges())
        deleted = 0;
    _kitsArray = allKits();
    _progressWindow->endSheet();
    _allKitsArray.clear();
    _vellumarksSelectedForDelete.clear();

    // The setting silences only this success notice. The one about kits that were kept is shown
    // regardless.
    if (deleted > 0
        && !platform::UserDefaults::standardUserDefaults().boolForKey(DisableDeleteConfirmation)) {
        platform::Alert alert;
        alert.setShowsSuppressionButton(true);
        alert.setMessageText(
            YTBundle::dialogString(deleted == 1 ? QStringLiteral("The selected kit was deleted.")
                                                : QStringLiteral("The selected kits were deleted.")));
        alert.setInformativeText(YTBundle::dialogString(deleted == 1
                ? QStringLiteral("The kit file has been moved to the Trash.")
                : QStringLiteral("The kit files have been moved to the Trash.")));
        alert.addButtonWithTitle(YTBundle::dialogString(QStringLiteral("OK")));
        alert.beginSheetModalForWindow(nullptr,
            [this, &alert](qint64 code) { deleteSheetDidEnd(alert.suppressionButtonState(), code); });
    }
    if (!kept.isEmpty()) {
        platform::Alert alert;
        alert.setMessageText(YTBundle::dialogString(
            QStringLiteral("Some kits could not be moved to the Trash and were kept.")));
        alert.setInformativeText(kept.join(QLatin1Char('\n')));
        alert.addButtonWithTitle(YTBundle::dialogString(QStringLiteral("OK")));
        alert.beginSheetModalForWindow(nullptr, {});
    }
    switchToMode(0, _mode, true);
}

void YTVellumarkController::deleteSheetDidEnd(bool suppressionButtonOn, qint64 returnCode)
{
    Q_UNUSED(returnCode);
    // The box can only switch the notice off. Leaving it clear does not write the setting.
    if (suppressionButtonOn)
        platform::UserDefaults::standardUserDefaults().setBool(true, DisableDeleteConfirmation);
}
