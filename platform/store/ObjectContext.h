// A scratch pad over a persistent store: objects are fetched, inserted,
// changed and deleted in memory, and a save writes every change in one
// transaction or none of them. The write lock is held only while a save or
// an explicit write transaction runs; other connections keep reading the
// state before it meanwhile.
#pragma once

#include "platform/store/FetchRequest.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/StoredObject.h"

#include "platform/foundation/Error.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

using StoredObjectList = QList<std::shared_ptr<StoredObject>>;

class ObjectContext {
public:
    explicit ObjectContext(std::shared_ptr<PersistentStore> store);
    ~ObjectContext();
    ObjectContext(const ObjectContext&) = delete;
    ObjectContext& operator=(const ObjectContext&) = delete;

    PersistentStore& store() const { return *_store; }
    const std::shared_ptr<const ObjectModel>& model() const { return _model; }

    std::shared_ptr<StoredObject> insertNewObject(const QString& entityName);
    // Deleting a saved object deletes the objects whose to-one relation to it
    // cascades, at the save.
    void deleteObject(const std::shared_ptr<StoredObject>& object);
    bool hasChanges() const;

    // Writes every change in one transaction (inside the open write
    // transaction, when there is one). On failure every unsaved change is
    // dropped and the store is as it was.
    bool save(Error* error = nullptr);
    // Drops every unsaved change.
    void rollback();

    // The saved objects that meet the request, without those deleted here
    // and not yet saved; nothing with an error when the fetch fails.
    std::optional<StoredObjectList> executeFetchRequest(const FetchRequest& request, Error* error = nullptr);
    // The saved object of the entity with that row, or nullptr.
    std::shared_ptr<StoredObject> objectWithID(const QString& entityName, qint64 id);

    // Holds the write lock, so what is read and written until the commit
    // sees and leaves no other writer's half-done work.
    bool beginWriteTransaction(Error* error = nullptr);
    // Saves the changes and commits; on failure rolls back like save.
    bool commitWriteTransaction(Error* error = nullptr);
    // Rolls the transaction and the unsaved changes back.
    void rollbackWriteTransaction();
    bool inWriteTransaction() const { return _inTransaction; }

private:
    friend class StoredObject;
    void objectDidChange(StoredObject& object);
    std::shared_ptr<StoredObject> objectFromRow(int entityIndex, const class Statement& row);
    bool writeChanges(Error* error);
    // The quoted columns of the object's row with their values, the folded
    // copies and to-one ids included; each to-one id is recorded on the object.
    static void rowColumns(StoredObject& object, QStringList* columns, QList<QVariant>* values);
    bool insertRow(StoredObject& object, Error* error);
    bool updateRow(StoredObject& object, Error* error);
    void didSave();
    // Only when the registry holds that very object under its id.
    void unregister(const StoredObject& object);

    std::shared_ptr<PersistentStore> _store;
    std::shared_ptr<const ObjectModel> _model;
    QHash<quint64, std::weak_ptr<StoredObject>> _registered;
    StoredObjectList _inserted;
    StoredObjectList _deleted;
    StoredObjectList _changed;
    // How many of _deleted have had their rows deleted in the open transaction.
    qsizetype _deletesWritten = 0;
    bool _inTransaction = false;
};

// Scoped write transaction: committed explicitly, rolled back otherwise.
class WriteTransaction {
public:
    explicit WriteTransaction(ObjectContext& context)
        : _context(context)
    {
    }
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool begin(Error* error = nullptr);
    bool commit(Error* error = nullptr);

private:
    ObjectContext& _context;
    bool _open = false;
};

} // namespace platform
