/*
 * Keeps a document's file, change count and windows in step. Notifications from the document's own
 * undo manager move the count, and each move is passed to the window controllers as their edited
 * mark. Opening, saving and reverting rely on the subclass's readFromFile and writeToFile, and the
 * file name and type are taken over only after these succeed. The public save methods meet in
 * saveToFile, which checks the type, has writeWithBackupToFile put the new file in place and then
 * updates the document.
 */
#include "platform/appkit/Document.h"

#include "platform/appkit/DocumentController.h"

#include "platform/foundation/NotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

const QString DocumentErrorDomain = QStringLiteral("DocumentErrorDomain");

namespace {

Error documentError(qint64 code, const QString& description, const QString& path)
{
    return Error(
        DocumentErrorDomain, code, { { LocalizedDescriptionKey, description }, { FilePathErrorKey, path } });
}

// The path a save writes to: absolute, and through a link to where the file really is.
QString saveTarget(const QString& path)
{
    // Renaming onto a link would replace the link itself, so the file it leads to is the target. A
    // link whose file is gone has no canonical path, and its own path is used.
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return info.absoluteFilePath();
}

} // namespace

WindowController::~WindowController() = default;

Document::Document()
{
    observeUndoManager();
}

Document::~Document()
{
    // The handlers capture this, so they must be gone before the document is.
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
    // A relative path is resolved at once, so a later change of the working directory does not
    // move the document's file.
    _fileName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QString Document::displayName() const
{
    if (_fileName.isEmpty())
        return QStringLiteral("Untitled");
    // Only the last extension goes: “plan.v2.txt” is shown as “plan.v2”.
    return QFileInfo(_fileName).completeBaseName();
}

// The count may go below 0. After one edit (1), a save (0) and an undo (-1) the contents differ
// from the file, and isDocumentEdited, which tests for non-zero, says so; a redo brings it back to
// 0.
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
    // Erasing the entry destroys the controller, so the caller's pointer is dead afterwards. An
    // unknown pointer changes nothing.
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
    // The loop runs over a copy of the list, so a controller added while a window is being shown
    // cannot invalidate it.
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
    // Only the last suffix is looked up: “report.old.txt” counts as “txt”. A type given by the
    // caller is used as it is.
    const QString typeName = type.isEmpty() ? typeForExtension(QFileInfo(path).suffix()) : type;
    if (typeName.isEmpty()) {
        setError(error,
            documentError(DocumentUnknownTypeError,
                QStringLiteral("The document “%1” is of a kind that cannot be opened.")
                    .arg(QFileInfo(path).fileName()),
                absolute));
        return false;
    }
    // The separate error tells whether the subclass gave a reason; if it failed without one, a
    // general read error is reported instead.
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
    // An extension that no type lists leaves the type empty, and saveToFile then refuses the save.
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
    // A class that declares no types accepts any type name that is not empty. Once it declares
    // some, the name must be among them and writable.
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
        // The document takes the resolved target, so after saving through a link its file name is
        // the real file. The name is set before the recent list is told, because that call reads
        // it back.
        setFileName(saveTarget(path));
        setFileType(type);
        updateChangeCount(ChangeCleared);
        DocumentController::sharedDocumentController().noteNewRecentDocumentPath(fileName());
    }
    return true;
}

bool Document::writeWithBackupToFile(const QString& path, const QString& type, SaveOperation, Error* error)
{
    const QString target = saveTarget(path);
    // The temporary name is derived from the resolved target, not from the path given, so that the
    // final rename stays within one file system even when a link leads to another.
    const QString fresh = siblingTemporaryPath(target, QStringLiteral("saving"));
    // Every failing step ends here: the partly written file is removed, a general write error
    // fills in for a missing reason, and the false it returns becomes the result of the save.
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
    // A writer that reports success but leaves nothing at the path counts as failed; otherwise the
    // swap would have no new file to move.
    if (!writeToFile(fresh, type, &reason) || !itemExists(fresh))
        return fail(reason);
    // 2. It reaches the disk before it replaces anything.
    if (!syncItem(fresh, &reason))
        return fail(reason);
    // 3. One rename swaps the new file in.
    const std::optional<QString> old = replaceItem(fresh, target, &reason);
    // No value means the swap failed. An empty path means there is no old file to remove, and any
    // other path names the old file.
    if (!old)
        return fail(reason);
    // 4. The old file, now beside the new one, goes; the folder records the swap.
    if (!old->isEmpty())
        removeItemAtPath(*old);
    syncFolder(QFileInfo(target).absolutePath());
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
    // The recorded steps belong to the contents just replaced, so undoing them now would act on
    // the wrong state. The count is cleared last, which also wipes out any change counted while
    // reading.
    _undoManager.removeAllActions();
    updateChangeCount(ChangeCleared);
    return true;
}

void Document::close()
{
    // The controller's list may hold the last reference, and removeDocument drops it; this one
    // keeps the document alive until the method returns. For a document that no shared pointer
    // owns, lock gives null instead of throwing.
    const std::shared_ptr<Document> keepAlive = weak_from_this().lock();
    // The controllers are moved out first. If closing a window calls removeWindowController or
    // close again, the document's list is already empty and no controller is destroyed in the
    // middle of its own call.
    std::vector<std::unique_ptr<WindowController>> controllers = std::move(_windowControllers);
    _windowControllers.clear();
    for (const auto& controller : controllers)
        controller->close();
    // The controllers point back to the document, so they are destroyed while it still exists.
    controllers.clear();
    DocumentController::sharedDocumentController().removeDocument(this);
}

} // namespace platform
