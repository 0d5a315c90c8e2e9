/*
 * Keeps a library's collections, categories and entries in an object context, and keeps the
 * "index" attribute that orders the entries of a category. A successful open has to come first:
 * without a context the queries come back empty and the editing commands do nothing. Edits change
 * only objects in the context until saveChanges or rollback settles them, so several calls can
 * form one command. Inserting, deleting and moving each renumber the neighbouring entries as part
 * of the same change.
 */
#include "labelora/shell/RBLibraryStore.h"

#include "labelora/shell/RBLibraryModel.h"

#include "platform/foundation/FileOperations.h"

#include <QSet>

#include <algorithm>

using platform::Predicate;
using platform::StoredObject;

namespace {

// Fetches first and sorts in memory afterwards. A failed fetch gives an empty list, so the error
// argument is the only way to tell failure from an empty result.
QList<RBStoredObjectRef> fetch(platform::ObjectContext& context, const QString& entity,
    std::optional<Predicate> predicate, bool byName, platform::Error* error = nullptr)
{
    platform::FetchRequest request;
    request.entityName = entity;
    request.predicate = std::move(predicate);
    std::optional<platform::StoredObjectList> objects = context.executeFetchRequest(request, error);
    QList<RBStoredObjectRef> result = objects ? *objects : QList<RBStoredObjectRef>();
    if (byName) {
        // The sort is stable, so names that differ only in case, such as "Birds" and "birds",
        // count as equal and stay in the order fetched.
        std::stable_sort(
            result.begin(), result.end(), [](const RBStoredObjectRef& a, const RBStoredObjectRef& b) {
                return QString::compare(a->string(QStringLiteral("name")), b->string(QStringLiteral("name")),
                           Qt::CaseInsensitive)
                    < 0;
            });
    } else {
        std::stable_sort(
            result.begin(), result.end(), [](const RBStoredObjectRef& a, const RBStoredObjectRef& b) {
                return a->value(QStringLiteral("index")).toLongLong()
                    < b->value(QStringLiteral("index")).toLongLong();
            });
    }
    return result;
}

} // namespace

bool RBLibraryStore::open(const QString& path, bool readOnly, platform::Error* error)
{
    // Dropping the old context first means that a failed open leaves the store closed rather than
    // still showing the previous library. The path and flags set below do change even then, and
    // describe the last attempt.
    _context.reset();
    _path = path;
    _readOnly = readOnly;
    // Has to be asked before the store is opened, because opening makes a missing file.
    _fileWasNew = !platform::itemExists(path);
    platform::PersistentStore::Options options;
    options.outsideFile = true;
    options.readOnly = readOnly;
    options.maximumValueLength = MaximumValueLength;
    std::shared_ptr<platform::PersistentStore> store
        = platform::PersistentStore::open(RBLibraryObjectModel(), path, options, error);
    if (!store)
        return false;
    _context = std::make_unique<platform::ObjectContext>(std::move(store));
    return true;
}

// On a read-only store the edits are discarded and the result is still true, so true does not
// prove that anything was written. A closed store gives false without filling in the error.
bool RBLibraryStore::saveChanges(platform::Error* error)
{
    if (!_context)
        return false;
    if (_readOnly) {
        _context->rollback();
        return true;
    }
    return _context->save(error);
}

void RBLibraryStore::rollback()
{
    if (_context)
        _context->rollback();
}

// Tells failure (no value) from a library without collections (an empty list), unlike the other
// queries, which pass no error on. A closed store counts as empty, not as failed.
std::optional<QList<RBStoredObjectRef>> RBLibraryStore::collections(platform::Error* error)
{
    if (!_context)
        return QList<RBStoredObjectRef>();
    // A local error is used so that a failure is noticed even when the caller passes null.
    platform::Error fetchError;
    QList<RBStoredObjectRef> result
        = fetch(*_context, RBCollectionEntityName, std::nullopt, true, &fetchError);
    if (fetchError.code() != 0) {
        platform::setError(error, fetchError);
        return std::nullopt;
    }
    return result;
}

QList<RBStoredObjectRef> RBLibraryStore::categoriesOf(const RBStoredObjectRef& collection)
{
    if (!_context || !collection)
        return {};
    return fetch(*_context, RBCategoryEntityName,
        Predicate::equal(QStringLiteral("collection"), collection->objectID()), true);
}

QList<RBStoredObjectRef> RBLibraryStore::objectsOf(const RBStoredObjectRef& category)
{
    if (!_context || !category)
        return {};
    return fetch(*_context, RBObjectEntityName,
        Predicate::equal(QStringLiteral("category"), category->objectID()), false);
}

// Indexes are numbered within each category, so a place in this list is not an entry's index:
// categories of three and two entries, numbered from 0, give 0, 1, 2, 0, 1.
QList<RBStoredObjectRef> RBLibraryStore::objectsOfCollection(const RBStoredObjectRef& collection)
{
    QList<RBStoredObjectRef> result;
    for (const RBStoredObjectRef& category : categoriesOf(collection))
        result += objectsOf(category);
    return result;
}

// Null is an ordinary answer here: insertEntries makes no data object for an entry that has
// neither graphic nor image data.
RBStoredObjectRef RBLibraryStore::dataOf(const RBStoredObjectRef& object)
{
    if (!_context || !object)
        return nullptr;
    const QList<RBStoredObjectRef> data = fetch(*_context, RBObjectDataEntityName,
        Predicate::equal(QStringLiteral("object"), object->objectID()), true);
    return data.isEmpty() ? nullptr : data.first();
}

RBStoredObjectRef RBLibraryStore::addCollection(const QString& name, const QString& categoryName)
{
    if (!_context)
        return nullptr;
    RBStoredObjectRef collection = _context->insertNewObject(RBCollectionEntityName);
    collection->setValue(QStringLiteral("name"), name);
    RBStoredObjectRef category = _context->insertNewObject(RBCategoryEntityName);
    category->setValue(QStringLiteral("name"), categoryName);
    category->setRelationship(QStringLiteral("collection"), collection);
    return collection;
}

// Does not renumber anything, so entries are removed through deleteEntries, which closes the gaps.
void RBLibraryStore::deleteItem(const RBStoredObjectRef& item)
{
    if (_context && item)
        _context->deleteObject(item);
}

// The position counts places in the sorted list, not index values. With indexes 0, 5, 9, position
// 1 and amount 2 the result is 0, 7, 11. A negative position starts at the first entry, and one
// past the end changes nothing.
void RBLibraryStore::adjustIndexes(qint64 position, const RBStoredObjectRef& category, qint64 amount)
{
    const QList<RBStoredObjectRef> objects = objectsOf(category);
    for (qint64 i = std::max<qint64>(position, 0); i < objects.size(); ++i) {
        const RBStoredObjectRef& object = objects.at(i);
        object->setValue(
            QStringLiteral("index"), object->value(QStringLiteral("index")).toLongLong() + amount);
    }
}

// Room is made before anything is inserted, so the shift cannot touch the new entries. Inserting
// two entries at position 1 among indexes 0, 1, 2 first gives 0, 3, 4, and the new ones then take
// 1 and 2.
QList<RBStoredObjectRef> RBLibraryStore::insertEntries(
    const QList<RBLibraryEntryContents>& entries, const RBStoredObjectRef& category, qint64 position)
{
    QList<RBStoredObjectRef> result;
    if (!_context || !category || entries.isEmpty())
        return result;
    // The saved entries are moved up once for all; the new ones are not fetched yet.
    adjustIndexes(position, category, entries.size());
    for (qint64 i = 0; i < entries.size(); ++i) {
        const RBLibraryEntryContents& contents = entries.at(i);
        RBStoredObjectRef object = _context->insertNewObject(RBObjectEntityName);
        object->setValue(QStringLiteral("index"), position + i);
        object->setValue(QStringLiteral("type"), contents.type);
        // A null name leaves the attribute unset, whereas an empty but non-null name is stored as
        // given.
        if (!contents.name.isNull())
            object->setValue(QStringLiteral("name"), contents.name);
        object->setValue(QStringLiteral("thumbnail"), contents.thumbnail);
        if (!contents.filePath.isEmpty())
            object->setValue(QStringLiteral("filePath"), contents.filePath);
        object->setRelationship(QStringLiteral("category"), category);
        if (!contents.graphicData.isNull() || !contents.imageData.isNull()) {
            RBStoredObjectRef data = _context->insertNewObject(RBObjectDataEntityName);
            if (!contents.graphicData.isNull())
                data->setValue(QStringLiteral("graphicData"), contents.graphicData);
            if (!contents.imageData.isNull())
                data->setValue(QStringLiteral("imageData"), contents.imageData);
            data->setRelationship(QStringLiteral("object"), object);
        }
        result.append(object);
    }
    return result;
}

void RBLibraryStore::deleteEntries(const QList<RBStoredObjectRef>& entries)
{
    if (!_context)
        return;
    QList<RBStoredObjectRef> categories;
    QSet<qint64> seen;
    for (const RBStoredObjectRef& entry : entries) {
        // The category is read before the entry is deleted, and remembered once by its ID however
        // many of its entries go, so each affected category is renumbered a single time.
        if (RBStoredObjectRef category = entry->relationship(QStringLiteral("category"));
            category && !seen.contains(category->objectID())) {
            seen.insert(category->objectID());
            categories.append(category);
        }
        _context->deleteObject(entry);
    }
    for (const RBStoredObjectRef& category : categories) {
        const QList<RBStoredObjectRef> remaining = objectsOf(category);
        for (qint64 i = 0; i < remaining.size(); ++i) {
            // Only entries whose index is off are written: after deleting the second of 0, 1, 2,
            // 3, the remaining 0, 2, 3 become 0, 1, 2 and the first is left alone.
            if (remaining.at(i)->value(QStringLiteral("index")).toLongLong() != i)
                remaining.at(i)->setValue(QStringLiteral("index"), i);
        }
    }
}

// The target is a gap between entries, from 0 to the size of the list, where the size means after
// the last. New indexes come from places in the list, not from old indexes, so the list should be
// one category's entries in index order. Saving is left to the caller.
void RBLibraryStore::moveEntry(const QList<RBStoredObjectRef>& shown, qint64 from, qint64 to)
{
    if (from == to || from < 0 || from >= shown.size() || to < 0 || to > shown.size())
        return;
    if (from > to) {
        // Moving up from 3 to 1: the entries at 1 and 2 become 2 and 3, and the moved one gets 1.
        for (qint64 p = to; p < from; ++p)
            shown.at(p)->setValue(QStringLiteral("index"), p + 1);
        shown.at(from)->setValue(QStringLiteral("index"), to);
    } else {
        // Moving down from 1 to 4: the entries at 2 and 3 become 1 and 2, and the moved one gets
        // 3, because its own departure shifts the gap down by one. A target of from + 1 therefore
        // changes nothing.
        for (qint64 p = from + 1; p < to; ++p)
            shown.at(p)->setValue(QStringLiteral("index"), p - 1);
        shown.at(from)->setValue(QStringLiteral("index"), to - 1);
    }
}
