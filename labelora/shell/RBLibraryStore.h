// The SQLite store of a graphics library: opened as a file from outside
// (exactly our schema, a passing quick check, never replaced or changed when
// refused), its collections, categories and entries, and the renumbering of
// entries. Every command ends in one save, so a command is kept whole or not at all.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/ObjectContext.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

using RBStoredObjectRef = std::shared_ptr<platform::StoredObject>;

// What an entry holds, before it is put into the store.
struct RBLibraryEntryContents {
    qint64 type = 0;
    QString name;
    QByteArray thumbnail;
    QString filePath;
    QByteArray graphicData;
    QByteArray imageData;
};

class RBLibraryStore {
public:
    // The longest value a library file may hold: a picture stored in it.
    static constexpr int MaximumValueLength = 256 * 1024 * 1024;

    // Opens the file; a missing file is made (not when read-only). An unusable
    // file gives an error that names it and leaves the store closed.
    bool open(const QString& path, bool readOnly, platform::Error* error);
    bool isOpen() const { return _context != nullptr; }
    bool isReadOnly() const { return _readOnly; }
    // The file did not exist when it was opened.
    bool fileWasNew() const { return _fileWasNew; }
    const QString& path() const { return _path; }
    platform::ObjectContext* context() const { return _context.get(); }

    // Saves the changes in one transaction; on failure rolls them back.
    // A read-only store saves nothing and keeps no change.
    bool saveChanges(platform::Error* error);
    void rollback();

    // By name, ignoring case.
    std::optional<QList<RBStoredObjectRef>> collections(platform::Error* error);
    QList<RBStoredObjectRef> categoriesOf(const RBStoredObjectRef& collection);
    // By index, the first of two equal ones first.
    QList<RBStoredObjectRef> objectsOf(const RBStoredObjectRef& category);
    // The categories by name, each one's entries by index.
    QList<RBStoredObjectRef> objectsOfCollection(const RBStoredObjectRef& collection);
    RBStoredObjectRef dataOf(const RBStoredObjectRef& object);

    // A collection with its one category; not saved.
    RBStoredObjectRef addCollection(const QString& name, const QString& categoryName);
    // Deletes a collection or category with everything it holds; not saved.
    void deleteItem(const RBStoredObjectRef& item);

    // The entries of the category at sorted positions of position or more
    // change their index by amount.
    void adjustIndexes(qint64 position, const RBStoredObjectRef& category, qint64 amount);
    // Inserts entries at consecutive indexes from position, moving later ones up.
    QList<RBStoredObjectRef> insertEntries(
        const QList<RBLibraryEntryContents>& entries, const RBStoredObjectRef& category, qint64 position);
    // Deletes entries with their data and closes the gaps in their categories.
    void deleteEntries(const QList<RBStoredObjectRef>& entries);
    // Moves the entry at from before the entry at to, in the order shown.
    static void moveEntry(const QList<RBStoredObjectRef>& shown, qint64 from, qint64 to);

private:
    QString _path;
    bool _readOnly = false;
    bool _fileWasNew = false;
    std::unique_ptr<platform::ObjectContext> _context;
};
