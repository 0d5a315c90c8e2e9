/*
 * Keeps stored rows as objects in memory and writes their changes back. A registry of weak
 * pointers, keyed by entity and row id, lets a row that is read twice give the same object while
 * somebody holds it. Pending inserts, deletes and changes sit in three lists of strong pointers
 * until a commit or a rollback empties them. A save runs begin, writeChanges and commit, then
 * didSave makes the written values the new state to roll back to. Inside an explicit transaction a
 * save only writes, and the lists stay filled so that a later rollback can still undo them in
 * memory.
 */
#include "platform/store/ObjectContext.h"

#include "platform/store/QueryBuilder.h"
#include "platform/store/Statement.h"
#include "platform/store/StoreError.h"
#include "platform/store/TextFolding.h"

#include <sqlite3.h>

namespace platform {

namespace {

// Puts the entity index in the top 16 bits and the row id below, so equal ids of two entities
// differ: entity 2 with id 5 gives 0x0002000000000005.
quint64 registrationKey(int entityIndex, qint64 id)
{
    return (static_cast<quint64>(entityIndex) << 48) ^ static_cast<quint64>(id);
}

bool run(Connection& connection, const char* sql, Error* error)
{
    const int rc = sqlite3_exec(connection.handle(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        setError(error, storeError(connection.handle(), rc, QStringLiteral("The store could not be saved")));
        return false;
    }
    return true;
}

// For statements that return no rows: a single step must end in SQLITE_DONE. A lock, a constraint
// or a full disk shows up here as another code.
bool finish(Statement& statement, Connection& connection, Error* error)
{
    const int rc = statement.step();
    if (rc != SQLITE_DONE) {
        setError(error, storeError(connection.handle(), rc, QStringLiteral("The store could not be saved")));
        return false;
    }
    return true;
}

} // namespace

ObjectContext::ObjectContext(std::shared_ptr<PersistentStore> store)
    : _store(std::move(store))
{
    // This pointer shares ownership of the store while pointing at its model, so objects that keep
    // the model also keep the store alive after the context is gone.
    _model = std::shared_ptr<const ObjectModel>(_store, &_store->model());
}

// Objects may outlive the context, so their raw pointer back to it is cleared. New objects need
// their own loop, as they enter the registry only once they are written.
ObjectContext::~ObjectContext()
{
    if (_inTransaction)
        rollbackWriteTransaction();
    for (const auto& weak : std::as_const(_registered)) {
        if (const auto object = weak.lock())
            object->_context = nullptr;
    }
    for (const auto& object : std::as_const(_inserted))
        object->_context = nullptr;
}

std::shared_ptr<StoredObject> ObjectContext::insertNewObject(const QString& entityName)
{
    auto object = std::make_shared<StoredObject>(_model, entityName);
    object->_context = this;
    // The id stays 0 until insertRow has written the row, and the other methods take 0 to mean
    // that no row exists yet.
    object->_inserted = true;
    _inserted.append(object);
    return object;
}

void ObjectContext::deleteObject(const std::shared_ptr<StoredObject>& object)
{
    // A second delete, or an object of another context, is ignored, so an object is in _deleted at
    // most once.
    if (!object || object->_context != this || object->_deleted)
        return;
    // An insert already written in the open transaction needs its row deleted.
    if (object->_inserted && object->_id == 0) {
        _inserted.removeAll(object);
        object->_inserted = false;
        object->_context = nullptr;
        return;
    }
    object->_deleted = true;
    _deleted.append(object);
}

bool ObjectContext::hasChanges() const
{
    return !_inserted.isEmpty() || !_deleted.isEmpty() || !_changed.isEmpty();
}

void ObjectContext::objectDidChange(StoredObject& object)
{
    if (object._changed)
        return;
    // A new object is not registered before its first write, so it is left out here. That loses
    // nothing, since _inserted makes the save write its values as they are by then.
    const auto registered = _registered.value(registrationKey(object._entityIndex, object._id)).lock();
    if (registered.get() != &object)
        return;
    object._changed = true;
    // The list holds a strong pointer, so a changed object survives until the save even if the
    // caller lets go of it.
    _changed.append(registered);
}

void ObjectContext::unregister(const StoredObject& object)
{
    const quint64 key = registrationKey(object._entityIndex, object._id);
    if (_registered.value(key).lock().get() == &object)
        _registered.remove(key);
}

// Undoes the changes in memory only. rollbackWriteTransaction also ends the SQL transaction, and
// calls this afterwards.
void ObjectContext::rollback()
{
    for (const auto& object : std::as_const(_inserted)) {
        // Must come before the id is reset, because the key is computed from the id.
        unregister(*object);
        object->_inserted = false;
        object->_context = nullptr;
        object->_id = 0;
    }
    // Their rows are back, and so are they.
    for (const auto& object : std::as_const(_deleted)) {
        object->_deleted = false;
        // An object both inserted and deleted in this transaction has just been detached by the
        // loop above. It has no row to return to, so it stays out of the registry.
        if (object->_context == this)
            _registered.insert(registrationKey(object->_entityIndex, object->_id), object);
    }
    for (const auto& object : std::as_const(_changed)) {
        object->_values = object->_savedValues;
        object->_toOneIDs = object->_savedToOneIDs;
        // The cached destinations are dropped because they may belong to the undone change. The
        // restored ids are what counts.
        for (auto& destination : object->_toOne)
            destination.reset();
        object->_changed = false;
    }
    _inserted.clear();
    _deleted.clear();
    _changed.clear();
    _deletesWritten = 0;
}

bool ObjectContext::save(Error* error)
{
    // Inside an open transaction nothing is committed yet. A failure rolls back the whole
    // transaction, including what earlier saves in it wrote.
    if (_inTransaction) {
        if (writeChanges(error))
            return true;
        rollbackWriteTransaction();
        return false;
    }
    if (!hasChanges())
        return true;
    return beginWriteTransaction(error) && commitWriteTransaction(error);
}

// Joins a transaction that is already open. No depth is counted, so the first commit or rollback
// ends it for whoever joined.
bool ObjectContext::beginWriteTransaction(Error* error)
{
    if (_inTransaction)
        return true;
    // IMMEDIATE takes the write lock now, waiting up to the busy timeout. A plain BEGIN would take
    // it at the first write, after reads that another writer could have outdated.
    if (!run(_store->connection(), "BEGIN IMMEDIATE", error))
        return false;
    _inTransaction = true;
    return true;
}

bool ObjectContext::commitWriteTransaction(Error* error)
{
    // Without a transaction this goes through save, which begins one and comes back here with
    // _inTransaction set, so the two don't call each other endlessly.
    if (!_inTransaction)
        return save(error);
    // A COMMIT can fail and leave the transaction open, for example when the database is busy, so
    // that case is rolled back too.
    if (!writeChanges(error) || !run(_store->connection(), "COMMIT", error)) {
        rollbackWriteTransaction();
        return false;
    }
    _inTransaction = false;
    didSave();
    return true;
}

void ObjectContext::rollbackWriteTransaction()
{
    if (_inTransaction) {
        // The result is ignored: after some errors SQLite has already rolled back by itself, and
        // ROLLBACK then fails with nothing left to undo.
        sqlite3_exec(_store->connection().handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        _inTransaction = false;
    }
    rollback();
}

// Runs only after a successful COMMIT. Before that the saved values must stay as they were, or a
// rollback would restore values that never reached the file.
void ObjectContext::didSave()
{
    for (const auto& object : std::as_const(_inserted))
        object->_inserted = false;
    for (const auto& object : std::as_const(_deleted))
        object->_context = nullptr;
    for (const StoredObjectList* list : { &_inserted, &_changed }) {
        for (const auto& object : *list) {
            object->_savedValues = object->_values;
            object->_savedToOneIDs = object->_toOneIDs;
            object->_changed = false;
        }
    }
    _inserted.clear();
    _deleted.clear();
    _changed.clear();
    _deletesWritten = 0;
}

// Writes deletes, then inserts, then updates. It leaves the lists alone, as only a commit or a
// rollback may empty them.
bool ObjectContext::writeChanges(Error* error)
{
    Connection& connection = _store->connection();
    // A save inside an open transaction writes again only what came since:
    // the id of a row deleted before may belong to a new row by now.
    for (; _deletesWritten < _deleted.size(); ++_deletesWritten) {
        // The count is where the last save stopped. With three deletes written and two added
        // since, the loop resumes at index 3.
        const auto& object = _deleted.at(_deletesWritten);
        Statement statement = connection.prepare(QStringLiteral("DELETE FROM %1 WHERE \"id\" = ?")
                                                     .arg(ObjectModel::quoted(object->entity().name())),
            error);
        if (!statement.isValid())
            return false;
        statement.bind(1, object->_id);
        // A row that a cascade has already removed still ends in SQLITE_DONE, so deleting it again
        // is no failure.
        if (!finish(statement, connection, error))
            return false;
        // Before an insert is given the id again.
        unregister(*object);
    }
    // An insert written by an earlier save of the open transaction may have changed since.
    for (const auto& object : std::as_const(_inserted)) {
        // Its row, if it had one, was removed by the loop above.
        if (object->_deleted)
            continue;
        // An id can also be set by this very loop. If new A points to new B and comes first,
        // insertRow writes B and then A, and B's own turn becomes an update.
        if (object->_id == 0 ? !insertRow(*object, error) : !updateRow(*object, error))
            return false;
    }
    // Updates follow the inserts so that a changed object pointing to a new one finds its id
    // already given.
    for (const auto& object : std::as_const(_changed)) {
        if (!object->_deleted && !updateRow(*object, error))
            return false;
    }
    // Fetches later in the same transaction find the new rows as these objects.
    for (const auto& object : std::as_const(_inserted))
        _registered.insert(registrationKey(object->_entityIndex, object->_id), object);
    return true;
}

// Columns and values are appended in step, because the callers bind values by position. Each
// folded copy follows its attribute, and the to-one columns come last.
void ObjectContext::rowColumns(StoredObject& object, QStringList* columns, QList<QVariant>* values)
{
    const EntityDescription& entity = object.entity();
    for (qsizetype i = 0; i < entity.attributes().size(); ++i) {
        const AttributeDescription& attribute = entity.attributes().at(i);
        columns->append(ObjectModel::quoted(attribute.name));
        values->append(object._values.at(i));
        if (attribute.keepsFoldedCopy) {
            columns->append(ObjectModel::quoted(ObjectModel::foldedColumn(attribute.name)));
            const QVariant& value = object._values.at(i);
            // A null attribute keeps a null copy instead of a folded empty text.
            values->append(value.isNull() ? QVariant() : QVariant(foldedForSearch(value.toString())));
        }
    }
    const QList<const RelationshipDescription*> toOne = entity.toOneRelationships();
    for (qsizetype i = 0; i < toOne.size(); ++i) {
        columns->append(ObjectModel::quoted(toOne.at(i)->name));
        const auto& destination = object._toOne.at(i);
        // The object in memory wins over the recorded id, since it may have received its id only
        // during this save. An id of 0 is written as NULL.
        const qint64 id = destination ? destination->_id : object._toOneIDs.at(i);
        object._toOneIDs[i] = id;
        values->append(id == 0 ? QVariant() : QVariant(id));
    }
}

bool ObjectContext::insertRow(StoredObject& object, Error* error)
{
    const EntityDescription& entity = object.entity();
    const QList<const RelationshipDescription*> toOne = entity.toOneRelationships();
    // A destination inserted in the same save is written first.
    for (qsizetype i = 0; i < toOne.size(); ++i) {
        const auto& destination = object._toOne.at(i);
        // Recurses so that a chain of new objects is written from its far end, which gives each
        // reference a real id to store.
        if (destination && destination->_id == 0 && destination->_inserted && !insertRow(*destination, error))
            return false;
    }
    QStringList columns;
    QList<QVariant> values;
    // Has to follow the loop above, because it reads the ids of the destinations.
    rowColumns(object, &columns, &values);
    QStringList marks;
    // One mark for each column: three columns give ?, ?, ? in the statement.
    marks.fill(QStringLiteral("?"), columns.size());
    Statement statement = _store->connection().prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(ObjectModel::quoted(entity.name()), columns.join(QStringLiteral(", ")),
                marks.join(QStringLiteral(", "))),
        error);
    if (!statement.isValid())
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.bind(static_cast<int>(i + 1), values.at(i));
    if (!finish(statement, _store->connection(), error))
        return false;
    // Reads the row just inserted: the destinations were written earlier, and nothing else has run
    // on this connection since.
    object._id = sqlite3_last_insert_rowid(_store->connection().handle());
    return true;
}

// Writes the full set of columns, changed or not, so the folded copies always go along with their
// attributes.
bool ObjectContext::updateRow(StoredObject& object, Error* error)
{
    const EntityDescription& entity = object.entity();
    QStringList assignments;
    QList<QVariant> values;
    rowColumns(object, &assignments, &values);
    for (QString& assignment : assignments)
        assignment += QStringLiteral(" = ?");
    Statement statement = _store->connection().prepare(
        QStringLiteral("UPDATE %1 SET %2 WHERE \"id\" = ?")
            .arg(ObjectModel::quoted(entity.name()), assignments.join(QStringLiteral(", "))),
        error);
    if (!statement.isValid())
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.bind(static_cast<int>(i + 1), values.at(i));
    // The id takes the parameter after the values: with three values it is number 4.
    statement.bind(static_cast<int>(values.size() + 1), object._id);
    return finish(statement, _store->connection(), error);
}

// Turns the current row into its object, reusing the registered one. The row must hold the id, the
// attributes and then the to-one ids, in model order and without the folded copies.
std::shared_ptr<StoredObject> ObjectContext::objectFromRow(int entityIndex, const Statement& row)
{
    const qint64 id = row.integer(0);
    const quint64 key = registrationKey(entityIndex, id);
    std::shared_ptr<StoredObject> object = _registered.value(key).lock();
    // Pending edits and deletes must not be overwritten by what the file holds. An unchanged
    // object is refreshed from the row instead.
    if (object && (object->_changed || object->_deleted))
        return object;
    if (!object) {
        object = std::make_shared<StoredObject>(_model, _model->entities().at(entityIndex).name());
        object->_context = this;
        object->_id = id;
        _registered.insert(key, object);
    }
    const EntityDescription& entity = object->entity();
    int column = 1;
    for (qsizetype i = 0; i < entity.attributes().size(); ++i, ++column) {
        QVariant value;
        if (!row.isNull(column)) {
            switch (entity.attributes().at(i).type) {
            case AttributeType::String:
                value = row.text(column);
                break;
            case AttributeType::Integer:
                value = row.integer(column);
                break;
            case AttributeType::Blob:
                value = row.blob(column);
                break;
            }
        }
        object->_values[i] = std::move(value);
    }
    for (qsizetype i = 0; i < object->_toOneIDs.size(); ++i, ++column) {
        const qint64 destination = row.isNull(column) ? 0 : row.integer(column);
        // The cached destination is kept while the id is the same, and dropped when the row now
        // points elsewhere.
        if (destination != object->_toOneIDs.at(i))
            object->_toOne[i].reset();
        object->_toOneIDs[i] = destination;
    }
    // What was just read becomes the state that a rollback restores.
    object->_savedValues = object->_values;
    object->_savedToOneIDs = object->_toOneIDs;
    return object;
}

// The condition and order are applied by SQLite to the written rows. An object edited but not yet
// saved is therefore matched by its old values, yet returned with its new ones.
std::optional<StoredObjectList> ObjectContext::executeFetchRequest(const FetchRequest& request, Error* error)
{
    const int entityIndex = _model->entityIndex(request.entityName);
    if (entityIndex < 0) {
        setError(error,
            Error::withDescription(StoreErrorDomain, SQLITE_ERROR,
                QStringLiteral("The store has no entity %1.").arg(request.entityName)));
        return std::nullopt;
    }
    // Objects nobody holds any more leave the registry, and their memory with them.
    _registered.removeIf([](const auto& entry) { return entry.value().expired(); });
    Query query;
    QueryBuilder builder(*_model, _model->entities().at(entityIndex));
    if (!builder.build(request, &query, error))
        return std::nullopt;
    Statement statement = _store->connection().prepare(query.sql, error);
    if (!statement.isValid())
        return std::nullopt;
    for (qsizetype i = 0; i < query.bindings.size(); ++i)
        statement.bind(static_cast<int>(i + 1), query.bindings.at(i));
    StoredObjectList result;
    for (;;) {
        const int rc = statement.step();
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            setError(
                error, storeError(_store->connection().handle(), rc, QStringLiteral("The fetch failed")));
            // Rows read before the failure are thrown away, so a caller never takes a partial list
            // for the full one.
            return std::nullopt;
        }
        std::shared_ptr<StoredObject> object = objectFromRow(entityIndex, statement);
        if (!object->_deleted)
            result.append(std::move(object));
    }
    return result;
}

// Answers from the registry without a query when the object is still held. An unknown entity, a
// missing row and a failed query all give nullptr, with no error to tell them apart.
std::shared_ptr<StoredObject> ObjectContext::objectWithID(const QString& entityName, qint64 id)
{
    const int entityIndex = _model->entityIndex(entityName);
    if (entityIndex < 0)
        return nullptr;
    if (auto object = _registered.value(registrationKey(entityIndex, id)).lock())
        return object;
    const EntityDescription& entity = _model->entities().at(entityIndex);
    // The column order must match what objectFromRow reads.
    QStringList columns { QStringLiteral("\"id\"") };
    for (const AttributeDescription& attribute : entity.attributes())
        columns.append(ObjectModel::quoted(attribute.name));
    for (const RelationshipDescription* relationship : entity.toOneRelationships())
        columns.append(ObjectModel::quoted(relationship->name));
    Statement statement = _store->connection().prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE \"id\" = ?")
            .arg(columns.join(QStringLiteral(", ")), ObjectModel::quoted(entityName)),
        nullptr);
    if (!statement.isValid())
        return nullptr;
    statement.bind(1, id);
    if (statement.step() != SQLITE_ROW)
        return nullptr;
    return objectFromRow(entityIndex, statement);
}

// Rolls back when begin succeeded and commit was never called, such as on an early return. This
// also drops unsaved changes made in the context before begin.
WriteTransaction::~WriteTransaction()
{
    if (_open)
        _context.rollbackWriteTransaction();
}

bool WriteTransaction::begin(Error* error)
{
    _open = _context.beginWriteTransaction(error);
    return _open;
}

bool WriteTransaction::commit(Error* error)
{
    // Cleared first because a failed commit has already rolled back. Otherwise the destructor
    // would do it again and drop changes made in between.
    _open = false;
    return _context.commitWriteTransaction(error);
}

} // namespace platform
