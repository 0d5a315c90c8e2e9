// The application's list of open documents: which types it opens, how a
// document is made for a type, and which document is the current one.
#pragma once

#include "platform/appkit/Document.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class DocumentController {
public:
    static DocumentController& sharedDocumentController();

    DocumentController() = default;
    DocumentController(const DocumentController&) = delete;
    DocumentController& operator=(const DocumentController&) = delete;

    // The types the application opens, in order of preference.
    void setDocumentTypes(std::vector<DocumentType> types) { _documentTypes = std::move(types); }
    const std::vector<DocumentType>& documentTypes() const { return _documentTypes; }
    // The first type that lists the extension (without regard to case); empty when none does.
    QString typeFromFileExtension(const QString& extension) const;

    // Makes an empty document for a type name (which may be empty when the
    // extension names no type: the document then decides).
    using DocumentFactory = std::function<std::shared_ptr<Document>(const QString& type)>;
    void setDocumentFactory(DocumentFactory factory) { _factory = std::move(factory); }

    // A new document read from the file, not yet added.
    std::shared_ptr<Document> makeDocumentWithContentsOfFile(
        const QString& path, const QString& type, Error* error) const;
    // The open document of that file, brought forward, or a new one that is
    // read, added, given its windows and, with display, shown.
    std::shared_ptr<Document> openDocumentWithContentsOfFile(const QString& path, bool display, Error* error);
    // A new untitled document of the type, added and given its windows.
    std::shared_ptr<Document> openUntitledDocumentOfType(const QString& type, bool display, Error* error);

    void addDocument(std::shared_ptr<Document> document);
    // Removing the current document leaves no current document.
    void removeDocument(Document* document);
    const std::vector<std::shared_ptr<Document>>& documents() const { return _documents; }
    // The open document whose file is at path (links and relative parts resolved).
    Document* documentForPath(const QString& path) const;

    // The document of the window in front; the window side reports it.
    Document* currentDocument() const { return _currentDocument; }
    void setCurrentDocument(Document* document);

    bool hasEditedDocuments() const;
    // Closes every document, last opened first, without asking.
    void closeAllDocuments();

    // The files of documents opened or saved lately, newest first, at most
    // maximumRecentDocumentCount, kept in the user defaults.
    static constexpr qsizetype maximumRecentDocumentCount = 10;
    QStringList recentDocumentPaths() const;
    void noteNewRecentDocumentPath(const QString& path);
    void clearRecentDocuments();

private:
    std::vector<DocumentType> _documentTypes;
    DocumentFactory _factory;
    std::vector<std::shared_ptr<Document>> _documents;
    Document* _currentDocument = nullptr;
};

} // namespace platform
