#include "platform/appkit/Document.h"

#include "platform/appkit/DocumentController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StandardFolders.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

const QString DocumentErrorDomain = QStringLiteral("DocumentErrorDomain");

namespace {

BeepHandler& beepHandler()
{
    static BeepHandler handler;
    return handler;
}

Error documentError(qint64 code, const QString& description, const QString& path)
{
    return Error(
        DocumentErrorDomain, code, { { LocalizedDescriptionKey, description }, { FilePathErrorKey, path } });
}

Error posixError(int number, const QString& description, const QString& path)
{
    return Error(POSIXErrorDomain, number,
        { { LocalizedDescriptionKey, description.arg(QString::fromLocal8Bit(std::strerror(number))) },
            { FilePathErrorKey, path } });
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

bool itemExists(const QString& path)
{
    struct stat info;
    return ::lstat(nativePath(path).constData(), &info) == 0;
}

// Flushes one file or folder to the disk; links are left alone.
bool syncOne(const QString& path, bool folder, Error* error)
{
    const int fd = ::open(
        nativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) {
        setError(error, posixError(errno, QStringLiteral("The file %2 could not be flushed: %1"), path));
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const int number = errno;
    ::close(fd);
    if (!synced)
        setError(error, posixError(number, QStringLiteral("The file %2 could not be flushed: %1"), path));
    return synced;
}

// Flushes the files and folders of a tree before it replaces anything.
bool syncTree(const QString& path, Error* error)
{
    struct stat info;
    if (::lstat(nativePath(path).constData(), &info) != 0)
        return true;
    if (S_ISLNK(info.st_mode))
        return true;
    if (!S_ISDIR(info.st_mode))
        return syncOne(path, false, error);
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (entry.isSymLink())
            continue;
        if (!syncOne(entries.filePath(), entry.isDir(), error))
            return false;
    }
    return syncOne(path, true, error);
}

bool renameUnsupported(int number)
{
    return number == EINVAL || number == ENOSYS || number == ENOTSUP;
}

// Puts the new item at target. Answers the path where the old item now lies
// (empty when there was none), or nullopt when nothing moved.
std::optional<QString> swapIntoPlace(const QString& fresh, const QString& target, Error* error)
{
    const QByteArray from = nativePath(fresh);
    const QByteArray to = nativePath(target);
    if (!itemExists(target)) {
        int result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (result != 0 && renameUnsupported(errno))
            result = ::rename(from.constData(), to.constData());
        if (result != 0) {
            setError(error,
                posixError(errno, QStringLiteral("The file %2 could not be put in place: %1"), target));
            return std::nullopt;
        }
        return QString();
    }
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return fresh;
    if (!renameUnsupported(errno)) {
        setError(error, posixError(errno, QStringLiteral("The file %2 could not be replaced: %1"), target));
        return std::nullopt;
    }
    // No atomic exchange on this file system: the old item steps aside first,
    // so that one of the two is always whole.
    const QString aside = siblingTemporaryPath(target, QStringLiteral("old"));
    if (::rename(to.constData(), nativePath(aside).constData()) != 0) {
        setError(error, posixError(errno, QStringLiteral("The file %2 could not be replaced: %1"), target));
        return std::nullopt;
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        const int number = errno;
        ::rename(nativePath(aside).constData(), to.constData());
        setError(error, posixError(number, QStringLiteral("The file %2 could not be replaced: %1"), target));
        return std::nullopt;
    }
    return aside;
}

// The path a save writes to: absolute, and through a link to where the file really is.
QString saveTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return info.absoluteFilePath();
}

} // namespace

void beep()
{
    if (beepHandler()) {
        beepHandler()();
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

BeepHandler setBeepHandler(BeepHandler handler)
{
    return std::exchange(beepHandler(), std::move(handler));
}

QString siblingTemporaryPath(const QString& path, const QString& mark)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    for (;;) {
        const QString candidate = QStringLiteral("%1/.%2.%3-%4")
                                      .arg(folder, info.fileName(), mark)
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!itemExists(candidate))
            return candidate;
    }
}

bool removeItemAtPath(const QString& path)
{
    struct stat info;
    if (::lstat(nativePath(path).constData(), &info) != 0)
        return errno == ENOENT;
    if (S_ISDIR(info.st_mode))
        return QDir(path).removeRecursively();
    return ::unlink(nativePath(path).constData()) == 0;
}

WindowController::~WindowController() = default;

Document::Document()
{
    observeUndoManager();
}

Document::~Document()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void Document::observeUndoManager()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, UndoManagerDidCloseUndoGroupNotification, &_undoManager,
        [this](const Notification&) { updateChangeCount(ChangeDone); });
    center.addObserver(this, UndoManagerDidUndoChangeNotification, &_undoManager,
        [this](const Notification&) { updateChangeCount(ChangeUndone); });
    center.addObserver(this, UndoManagerDidRedoChangeNotification, &_undoManager,
        [this](const Notification&) { updateChangeCount(ChangeRedone); });
}

QString Document::typeForExtension(const QString& extension) const
{
    for (const DocumentType& type : documentTypes()) {
        for (const QString& candidate : type.extensions) {
            if (candidate.compare(extension, Qt::CaseInsensitive) == 0)
                return type.name;
        }
    }
    return {};
}

std::optional<DocumentType> Document::documentType(const QString& typeName) const
{
    for (const DocumentType& type : documentTypes()) {
        if (type.name == typeName)
            return type;
    }
    return std::nullopt;
}

void Document::setFileName(const QString& path)
{
    _fileName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QString Document::displayName() const
{
    if (_fileName.isEmpty())
        return QStringLiteral("Untitled");
    return QFileInfo(_fileName).completeBaseName();
}

void Document::updateChangeCount(DocumentChangeType change)
{
    switch (change) {
    case ChangeDone:
    case ChangeRedone:
        ++_changeCount;
        break;
    case ChangeUndone:
        --_changeCount;
        break;
    case ChangeCleared:
        _changeCount = 0;
        break;
    }
    updateWindowsEditedState();
}

void Document::updateWindowsEditedState()
{
    const bool edited = isDocumentEdited();
    for (const auto& controller : _windowControllers)
        controller->setDocumentEdited(edited);
}

void Document::addWindowController(std::unique_ptr<WindowController> controller)
{
    if (!controller)
        return;
    controller->setDocument(this);
    _windowControllers.push_back(std::move(controller));
}

void Document::removeWindowController(WindowController* controller)
{
    std::erase_if(_windowControllers, [controller](const auto& c) { return c.get() == controller; });
}

std::vector<WindowController*> Document::windowControllers() const
{
    std::vector<WindowController*> controllers;
    for (const auto& controller : _windowControllers)
        controllers.push_back(controller.get());
    return controllers;
}

void Document::showWindows()
{
    for (WindowController* controller : windowControllers())
        controller->showWindow();
}

QWidget* Document::windowForSheet() const
{
    for (const auto& controller : _windowControllers) {
        if (QWidget* window = controller->window())
            return window;
    }
    return nullptr;
}

bool Document::initWithContentsOfFile(const QString& path, const QString& type, Error* error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString typeName = type.isEmpty() ? typeForExtension(QFileInfo(path).suffix()) : type;
    if (typeName.isEmpty()) {
        setError(error,
            documentError(DocumentUnknownTypeError,
                QStringLiteral("The document “%1” is of a kind that cannot be opened.")
                    .arg(QFileInfo(path).fileName()),
                absolute));
        return false;
    }
    Error readError;
    if (!readFromFile(absolute, typeName, &readError)) {
        setError(error,
            readError.isNull() ? documentError(DocumentReadError,
                QStringLiteral("The document “%1” could not be opened.").arg(QFileInfo(path).fileName()),
                absolute)
                               : readError);
        return false;
    }
    setFileName(absolute);
    setFileType(typeName);
    return true;
}

bool Document::saveDocument(Error* error)
{
    if (_fileName.isEmpty()) {
        setError(error,
            documentError(DocumentNoFileError,
                QStringLiteral("The document “%1” has no file to be saved in yet.").arg(displayName()), {}));
        return false;
    }
    return saveToFile(_fileName, _fileType, SaveOperation::Save, error);
}

bool Document::saveDocumentAs(const QString& path, const QString& type, Error* error)
{
    return saveToFile(path, type.isEmpty() ? typeForExtension(QFileInfo(path).suffix()) : type,
        SaveOperation::SaveAs, error);
}

bool Document::saveDocumentTo(const QString& path, const QString& type, Error* error)
{
    return saveToFile(path, type.isEmpty() ? typeForExtension(QFileInfo(path).suffix()) : type,
        SaveOperation::SaveTo, error);
}

bool Document::saveToFile(const QString& path, const QString& type, SaveOperation operation, Error* error)
{
    const std::optional<DocumentType> declared = documentType(type);
    if (type.isEmpty() || (!documentTypes().empty() && (!declared || !declared->isWritable))) {
        setError(error,
            documentError(DocumentUnknownTypeError,
                QStringLiteral("The document “%1” cannot be saved in this format.").arg(displayName()),
                path));
        return false;
    }
    if (!writeWithBackupToFile(path, type, operation, error))
        return false;
    if (operation != SaveOperation::SaveTo) {
        setFileName(saveTarget(path));
        setFileType(type);
        updateChangeCount(ChangeCleared);
    }
    return true;
}

bool Document::writeWithBackupToFile(const QString& path, const QString& type, SaveOperation, Error* error)
{
    const QString target = saveTarget(path);
    const QString fresh = siblingTemporaryPath(target, QStringLiteral("saving"));
    const auto fail = [&](Error reason) {
        removeItemAtPath(fresh);
        if (reason.isNull())
            reason = documentError(DocumentWriteError,
                QStringLiteral("The document “%1” could not be saved as “%2”.")
                    .arg(displayName(), QFileInfo(target).fileName()),
                target);
        setError(error, std::move(reason));
        return false;
    };

    // 1. The new file is written beside the old one, which stays untouched.
    Error reason;
    if (!writeToFile(fresh, type, &reason) || !itemExists(fresh))
        return fail(reason);
    // 2. It reaches the disk before it replaces anything.
    if (!syncTree(fresh, &reason))
        return fail(reason);
    // 3. One rename swaps the new file in.
    const std::optional<QString> old = swapIntoPlace(fresh, target, &reason);
    if (!old)
        return fail(reason);
    // 4. The old file, now beside the new one, goes.
    if (!old->isEmpty())
        removeItemAtPath(*old);
    syncOne(QFileInfo(target).absolutePath(), true, nullptr);
    return true;
}

bool Document::revertDocumentToSaved(Error* error)
{
    if (_fileName.isEmpty()) {
        setError(error,
            documentError(DocumentNoFileError,
                QStringLiteral("The document “%1” has no saved version.").arg(displayName()), {}));
        return false;
    }
    Error readError;
    if (!readFromFile(_fileName, _fileType, &readError)) {
        setError(error,
            readError.isNull() ? documentError(DocumentReadError,
                QStringLiteral("The document “%1” could not be read again.").arg(displayName()), _fileName)
                               : readError);
        return false;
    }
    _undoManager.removeAllActions();
    updateChangeCount(ChangeCleared);
    return true;
}

void Document::close()
{
    const std::shared_ptr<Document> keepAlive = weak_from_this().lock();
    std::vector<std::unique_ptr<WindowController>> controllers = std::move(_windowControllers);
    _windowControllers.clear();
    for (const auto& controller : controllers)
        controller->close();
    controllers.clear();
    DocumentController::sharedDocumentController().removeDocument(this);
}

} // namespace platform
