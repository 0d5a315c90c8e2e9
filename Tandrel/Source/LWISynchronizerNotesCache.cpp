// The notes engine's caches and their write-back.
#include "Tandrel/Source/LWISynchronizerNotesCache.h"

#include "Tandrel/Source/LWDebugLogging.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/RUDazizodazi/ArraySearch.h"

#include <exception>

namespace {

// A record that stands for an identifier in a binary search.
class LWNotesProbeRecord : public QKRecord {
public:
    explicit LWNotesProbeRecord(QString uniqueId)
        : QKRecord(QStringLiteral("QKRecord"), std::move(uniqueId))
    {
    }
};

} // namespace

// The three caches are sorted and searched by this one order, so a change here affects both at
// once. Both references are read unchecked and must not be null.
int compareRecordsByUniqueId(const QKRecordRef& first, const QKRecordRef& second)
{
    return first->uniqueId().compare(second->uniqueId(), Qt::CaseSensitive);
}

bool LWNotesLibraryStore::addRecord(const QKRecordRef& record)
{
    return _library.addRecord(record);
}

bool LWNotesLibraryStore::updateRecord(const QKRecordRef& record)
{
    return _library.updateRecord(record);
}

bool LWNotesLibraryStore::removeRecord(const QKRecordRef& record)
{
    return _library.removeRecord(record);
}

bool LWNotesLibraryStore::save(platform::Error* error)
{
    return _library.save(error);
}

void LWNotesLibraryStore::disablePostingISyncChangeRecords()
{
    _library.disablePostingISyncChangeRecords();
}

void LWNotesLibraryStore::enablePostingISyncChangeRecords()
{
    _library.enablePostingISyncChangeRecords();
}

// The search compares records with records, so the identifier is wrapped in a throwaway probe
// record. The binary search gives a right answer only on a list sorted by
// compareRecordsByUniqueId, an order that insert keeps up.
qsizetype LWNotesRecordCache::indexOf(const QKRecordList& cache, const QString& uniqueId)
{
    const QKRecordRef probe = std::make_shared<LWNotesProbeRecord>(uniqueId);
    return fastIndexOfObject(cache, probe, compareRecordsByUniqueId);
}

// Keeps the list sorted and free of duplicate identifiers. With a and c cached, b goes in at index
// 1, while a second record with identifier c is dropped and the first one stays.
void LWNotesRecordCache::insert(QKRecordList& cache, const QKRecordRef& record)
{
    if (indexOf(cache, record->uniqueId()) != NotFound)
        return;
    cache.insert(fastFindInsertIndexForObject(cache, record, compareRecordsByUniqueId), record);
}

// A deletion mark outranks the other two lists, which hides a record that still sits among the new
// ones. The flag is written on each path, so the pointer must not be null.
QKRecordRef LWNotesRecordCache::find(const QString& uniqueId, bool* deleted) const
{
    *deleted = indexOf(_deletedRecordCache, uniqueId) != NotFound;
    if (*deleted)
        return nullptr;
    if (const qsizetype index = indexOf(_newRecordCache, uniqueId); index != NotFound)
        return _newRecordCache.at(index);
    if (const qsizetype index = indexOf(_existingRecordCache, uniqueId); index != NotFound)
        return _existingRecordCache.at(index);
    return nullptr;
}

// The record leaves the existing list so that write-back doesn't update what it is about to
// remove. A record in the new list stays there: it is added first and removed in the last phase.
void LWNotesRecordCache::markRecordToDelete(const QKRecordRef& record)
{
    insert(_deletedRecordCache, record);
    if (const qsizetype index = indexOf(_existingRecordCache, record->uniqueId()); index != NotFound)
        _existingRecordCache.removeAt(index);
}

void LWNotesRecordCache::writeBack(LWNotesRecordStore& store, const std::function<void()>& ping,
    const std::function<void(const QString&, bool)>& failedSave)
{
    struct Phase {
        QKRecordList* cache;
        const char* first;
        const char* recordFailure;
        const char* saveFailure;
        bool refresh;
        bool (LWNotesRecordStore::*write)(const QKRecordRef&);
    };
    const Phase phases[] = {
        { &_newRecordCache, "Adding %1 freshly pulled note records to the database:",
            "Warning: Note record couldn't be added. Record: %1",
            "Warning: Note add save failed due to error: %1", true, &LWNotesRecordStore::addRecord },
        { &_existingRecordCache, "Saving changes for %1 note records:",
            "Warning: Couldn't save changes for note record. Record: %1",
            "Warning: Couldn't save modify changes for note records: %1", true,
            &LWNotesRecordStore::updateRecord },
        { &_deletedRecordCache,
            "Deleting %1 note records:", "Warning: Couldn't delete note record. Record: %1",
            "Warning: Couldn't save delete changes for note records: %1", false,
            &LWNotesRecordStore::removeRecord },
    };
    const auto save = [&](const Phase& phase) {
        platform::Error error;
        if (!store.save(&error))
            failedSave(
                QString::fromLatin1(phase.saveFailure).arg(error.localizedDescription()), phase.refresh);
    };

    store.disablePostingISyncChangeRecords();
    qint64 counter = 0;
    for (const Phase& phase : phases) {
        const bool adding = phase.cache == &_newRecordCache;
        logIfDebugging(QString::fromLatin1(phase.first).arg(phase.cache->size()));
        // Holds the records whose write threw; they stay cached for a later write-back, still in
        // sorted order. A write that merely returns false is logged and its record is dropped.
        QKRecordList kept;
        for (const QKRecordRef& record : *phase.cache) {
            try {
                if (!(store.*phase.write)(record))
                    logUnconditionally(QString::fromLatin1(phase.recordFailure).arg(record->uniqueId()));
            } catch (const std::exception& exception) {
                logUnconditionally(QStringLiteral(
                    "Warning: Exception raised when adding note record. Exception: %1\nRecord: %2")
                                       .arg(QString::fromUtf8(exception.what()), record->uniqueId()));
                kept.append(record);
            }
            // Failed writes count too, and the counter isn't reset between phases: after 12 adds,
            // the eighth update makes 20 and triggers a save and a ping.
            ++counter;
            if (adding && counter % 15 == 0) {
                ping();
            } else if (!adding && counter % 10 == 0) {
                save(phase);
                ping();
            }
        }
        *phase.cache = kept;
        // Runs for an empty phase too, and a failure is reported without stopping the phases that
        // follow.
        save(phase);
    }
    store.enablePostingISyncChangeRecords();
}
