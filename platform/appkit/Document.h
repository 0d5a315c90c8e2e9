// The base of every document of a document-based application: its file and
// type, a change count that follows its undo manager, its window controllers,
// and saving that never leaves a half-written file where the old one was.
#pragma once

#include "platform/appkit/Beep.h"
#include "platform/appkit/PrintInfo.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/UndoManager.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

class Document;

extern const QString DocumentErrorDomain; // "DocumentErrorDomain"

enum DocumentErrorCode : qint64 {
    DocumentReadError = 256, // the file cannot be read or holds no document
    DocumentReadNoSuchFileError = 260,
    DocumentReadCorruptFileError = 259, // the file is not in the type's form
    DocumentWriteError = 512,
    DocumentNoFileError = 4, // saving in place a document that has no file yet
    DocumentUnknownTypeError = 5, // a type the document does not read or write
};

// How a change reaches the change count.
enum DocumentChangeType : int {
    ChangeDone = 0,
    ChangeUndone = 1,
    ChangeCleared = 2,
    ChangeRedone = 5,
};

// What a save does to the document besides writing: Save and SaveAs make the
// written file the document's file and clear the change count; SaveTo writes a
// copy and changes nothing.
enum class SaveOperation { Save, SaveAs, SaveTo };

// A kind of file that documents of the application read or write.
struct DocumentType {
    QString name;
    QStringList extensions; // without dots, compared without regard to case
    bool isPackage = false; // a folder shown and handled as one file
    bool isWritable = true; // false for types that are only opened
};

// What a document needs of a window that shows it. The window side (widgets)
// implements it; the document holds its controllers.
class WindowController {
public:
    virtual ~WindowController();

    Document* document() const { return _document; }
    // Set by the document when the controller is added or removed.
    void setDocument(Document* document) { _document = document; }

    // The window's edited mark.
    virtual void setDocumentEdited(bool edited) { }
    virtual void showWindow() { }
    // The window, for sheets and alerts; none by default.
    virtual QWidget* window() const { return nullptr; }
    // The document is closing; the window goes away.
    virtual void close() { }

private:
    Document* _document = nullptr;
};

class Document : public std::enable_shared_from_this<Document> {
public:
    Document();
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Types: the kinds of file the class reads and writes, in order of preference.
    virtual std::vector<DocumentType> documentTypes() const { return {}; }
    // The first type that lists the extension; empty when none does.
    virtual QString typeForExtension(const QString& extension) const;
    std::optional<DocumentType> documentType(const QString& typeName) const;

    // File and type. The file name is an absolute path, empty while untitled.
    const QString& fileName() const { return _fileName; }
    virtual void setFileName(const QString& path);
    const QString& fileType() const { return _fileType; }
    virtual void setFileType(const QString& type) { _fileType = type; }
    // The file's name without its extension, or "Untitled".
    QString displayName() const;

    UndoManager* undoManager() { return &_undoManager; }

    // The page setup: the application's shared one until the document is given its own.
    virtual PrintInfoRef printInfo() { return _printInfo ? _printInfo : PrintInfo::sharedPrintInfo(); }
    virtual void setPrintInfo(PrintInfoRef printInfo) { _printInfo = std::move(printInfo); }

    // Change count: done and redone count up, undone down, cleared sets it to 0.
    // The undo manager drives it: done when a step is recorded, undone and
    // redone when one is undone or redone.
    virtual void updateChangeCount(DocumentChangeType change);
    virtual bool isDocumentEdited() const { return _changeCount != 0; }
    int changeCount() const { return _changeCount; }

    // Window controllers. The document owns them: a controller never deletes itself.
    virtual void makeWindowControllers() { }
    void addWindowController(std::unique_ptr<WindowController> controller);
    void removeWindowController(WindowController* controller);
    std::vector<WindowController*> windowControllers() const;
    void showWindows();
    // The window of the first controller that has one.
    QWidget* windowForSheet() const;

    // Reading and writing, implemented by each class. readFromFile replaces the
    // document's contents only when it succeeds. writeToFile writes a new file
    // or package at a path where nothing exists yet.
    virtual bool readFromFile(const QString& path, const QString& type, Error* error) = 0;
    virtual bool writeToFile(const QString& path, const QString& type, Error* error) = 0;

    // Reads the file and takes it as the document's file; an empty type is
    // found from the extension. The change count stays 0.
    virtual bool initWithContentsOfFile(const QString& path, const QString& type, Error* error);

    // Saving. A failed save reports the error and leaves the document as it
    // was, still edited.
    virtual bool saveDocument(Error* error);
    virtual bool saveDocumentAs(const QString& path, const QString& type, Error* error);
    bool saveDocumentTo(const QString& path, const QString& type, Error* error);
    virtual bool saveToFile(const QString& path, const QString& type, SaveOperation operation, Error* error);
    // Writes the new file beside the old one and swaps it in with renames, so a
    // failure or a kill at any moment leaves either the old file or the new one
    // whole at the path; the old one is then removed.
    virtual bool writeWithBackupToFile(
        const QString& path, const QString& type, SaveOperation operation, Error* error);
    // Reads the document's file again and forgets the changes and undo history.
    virtual bool revertDocumentToSaved(Error* error);

    // Closes the windows and leaves the shared document controller.
    virtual void close();

private:
    void observeUndoManager();
    void updateWindowsEditedState();

    UndoManager _undoManager;
    PrintInfoRef _printInfo;
    QString _fileName;
    QString _fileType;
    int _changeCount = 0;
    std::vector<std::unique_ptr<WindowController>> _windowControllers;
};

} // namespace platform
