/*
 * Keeps the open documents alive in a shared list, notes which one is current and stores the
 * recent paths in the user defaults. Opening a file first looks for a document that already has
 * it; otherwise the factory makes one, which reads the file, joins the list and then makes its
 * window controllers. Documents leave through removeDocument, which Document::close calls, and a
 * successful Save or SaveAs reports its path for the recent list.
 */
#include "platform/appkit/DocumentController.h"

#include "platform/foundation/UserDefaults.h"

#include <QFileInfo>

#include <algorithm>

namespace platform {

namespace {

const QString recentDocumentsKey = QStringLiteral("NSRecentDocumentPaths");

// A path in the form two names of one file share.
QString comparablePath(const QString& path)
{
    // The canonical path resolves links and dots but is empty for a file that does not exist,
    // where the absolute path has to do.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

DocumentController& DocumentController::sharedDocumentController()
{
    static DocumentController controller;
    return controller;
}

QString DocumentController::typeFromFileExtension(const QString& extension) const
{
    // The first type that lists the extension wins, so the order of the types matters.
    for (const DocumentType& type : _documentTypes) {
        for (const QString& candidate : type.extensions) {
            if (candidate.compare(extension, Qt::CaseInsensitive) == 0)
                return type.name;
        }
    }
    return {};
}

std::shared_ptr<Document> DocumentController::makeDocumentWithContentsOfFile(
    const QString& path, const QString& type, Error* error) const
{
    // A missing factory and a factory that returns nothing end in the same error.
    const std::shared_ptr<Document> document = _factory ? _factory(type) : nullptr;
    if (!document) {
        setError(error,
            Error(DocumentErrorDomain, DocumentUnknownTypeError,
                { { LocalizedDescriptionKey,
                      QStringLiteral("The document “%1” is of a kind that cannot be opened.")
                          .arg(QFileInfo(path).fileName()) },
                    { FilePathErrorKey, path } }));
        return nullptr;
    }
    // The document has not joined the list yet, so one that fails to read is simply dropped.
    if (!document->initWithContentsOfFile(path, type, error))
        return nullptr;
    return document;
}

std::shared_ptr<Document> DocumentController::openDocumentWithContentsOfFile(
    const QString& path, bool display, Error* error)
{
    if (Document* open = documentForPath(path)) {
        if (display)
            open->showWindows();
        // shared_from_this needs an owning shared pointer, which the list's entry provides.
        return open->shared_from_this();
    }
    const std::shared_ptr<Document> document
        = makeDocumentWithContentsOfFile(path, typeFromFileExtension(QFileInfo(path).suffix()), error);
    if (!document)
        return nullptr;
    // The document is listed before its windows are made because setCurrentDocument accepts only
    // listed documents; a window that makes its document current while being set up would
    // otherwise set none.
    addDocument(document);
    document->makeWindowControllers();
    if (display)
        document->showWindows();
    return document;
}

std::shared_ptr<Document> DocumentController::openUntitledDocumentOfType(
    const QString& type, bool display, Error* error)
{
    const std::shared_ptr<Document> document = _factory ? _factory(type) : nullptr;
    if (!document) {
        setError(error,
            Error(DocumentErrorDomain, DocumentUnknownTypeError,
                { { LocalizedDescriptionKey,
                    QStringLiteral("No document of the kind “%1” can be made.").arg(type) } }));
        return nullptr;
    }
    // There is no file whose extension could tell the type, so it is set directly. The file name
    // stays empty, and documentForPath passes over the document.
    document->setFileType(type);
    addDocument(document);
    document->makeWindowControllers();
    if (display)
        document->showWindows();
    return document;
}

void DocumentController::addDocument(std::shared_ptr<Document> document)
{
    // A document must not be listed twice: removeDocument erases one entry, and a second would
    // keep it open.
    if (!document || std::ranges::find(_documents, document) != _documents.end())
        return;
    _documents.push_back(std::move(document));
}

void DocumentController::removeDocument(Document* document)
{
    // This is a plain pointer, cleared before the list is searched so that it cannot outlive the
    // document.
    if (_currentDocument == document)
        _currentDocument = nullptr;
    // The document may be destroyed here; it is taken out of the list first.
    std::shared_ptr<Document> removed;
    const auto found
        = std::ranges::find_if(_documents, [document](const auto& d) { return d.get() == document; });
    if (found == _documents.end())
        return;
    removed = std::move(*found);
    _documents.erase(found);
}

Document* DocumentController::documentForPath(const QString& path) const
{
    // Both sides are compared in their resolved form, so a file opened through a link finds the
    // document that already has it under its real name.
    const QString wanted = comparablePath(path);
    for (const auto& document : _documents) {
        if (!document->fileName().isEmpty() && comparablePath(document->fileName()) == wanted)
            return document.get();
    }
    return nullptr;
}

void DocumentController::setCurrentDocument(Document* document)
{
    // Only addresses are compared and the pointer is not followed. Null or a document outside the
    // list leaves no current document.
    const bool open
        = std::ranges::any_of(_documents, [document](const auto& d) { return d.get() == document; });
    _currentDocument = open ? document : nullptr;
}

bool DocumentController::hasEditedDocuments() const
{
    return std::ranges::any_of(_documents, [](const auto& d) { return d->isDocumentEdited(); });
}

void DocumentController::closeAllDocuments()
{
    // Documents close from the last to the first, including any added meanwhile. The local pointer
    // keeps each alive throughout, and removeDocument is called again because an override of close
    // might not do it, which would leave the loop without an end; normally the second call finds
    // nothing.
    while (!_documents.empty()) {
        const std::shared_ptr<Document> document = _documents.back();
        document->close();
        removeDocument(document.get());
    }
}

QStringList DocumentController::recentDocumentPaths() const
{
    QStringList paths;
    for (const QVariant& value : UserDefaults::standardUserDefaults().arrayForKey(recentDocumentsKey)) {
        const QString path = value.toString();
        // Empty values and repeats are dropped before the list is cut to its maximum, so they take
        // no places from real paths.
        if (!path.isEmpty() && !paths.contains(path))
            paths.append(path);
    }
    return paths.mid(0, maximumRecentDocumentCount);
}

void DocumentController::noteNewRecentDocumentPath(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = recentDocumentPaths();
    // Removing the path before putting it in front moves a known one up instead of repeating it:
    // a, b, c with c noted becomes c, a, b. In a full list a new path pushes out the last.
    paths.removeAll(absolute);
    paths.prepend(absolute);
    QVariantList values;
    for (const QString& recent : paths.mid(0, maximumRecentDocumentCount))
        values.append(recent);
    UserDefaults::standardUserDefaults().setObject(values, recentDocumentsKey);
}

void DocumentController::clearRecentDocuments()
{
    UserDefaults::standardUserDefaults().removeObjectForKey(recentDocumentsKey);
}

} // namespace platform
