// The notes engine's record caches: records pulled in a session, kept sorted
// by unique identifier until one write-back stores them, and the store that
// write-back goes to (the local library, or a wrapper around it).
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/foundation/Error.h"

#include <functional>

class QKLibrary;

// The case-sensitive order of the records' unique identifiers.
int compareRecordsByUniqueId(const QKRecordRef& first, const QKRecordRef& second);

// Where the write-back puts the records.
class LWNotesRecordStore {
public:
    virtual ~LWNotesRecordStore() = default;
    virtual bool addRecord(const QKRecordRef& record) = 0;
    virtual bool updateRecord(const QKRecordRef& record) = 0;
    virtual bool removeRecord(const QKRecordRef& record) = 0;
    virtual bool save(platform::Error* error) = 0;
    virtual void disablePostingISyncChangeRecords() = 0;
    virtual void enablePostingISyncChangeRecords() = 0;
};

class LWNotesLibraryStore : public LWNotesRecordStore {
public:
    explicit LWNotesLibraryStore(QKLibrary& library)
        : _library(library)
    {
    }
    bool addRecord(const QKRecordRef& record) override;
    bool updateRecord(const QKRecordRef& record) override;
    bool removeRecord(const QKRecordRef& record) override;
    bool save(platform::Error* error) override;
    void disablePostingISyncChangeRecords() override;
    void enablePostingISyncChangeRecords() override;

private:
    QKLibrary& _library;
};

class LWNotesRecordCache {
public:
    // The cached record of the identifier; `deleted` tells a record marked
    // for deletion (then nothing is returned).
    QKRecordRef find(const QString& uniqueId, bool* deleted) const;
    void addNewRecord(const QKRecordRef& record) { insert(_newRecordCache, record); }
    void addExistingRecord(const QKRecordRef& record) { insert(_existingRecordCache, record); }
    void markRecordToDelete(const QKRecordRef& record);

    bool isEmpty() const
    {
        return _newRecordCache.isEmpty() && _existingRecordCache.isEmpty() && _deletedRecordCache.isEmpty();
    }
    const QKRecordList& newRecords() const { return _newRecordCache; }
    const QKRecordList& existingRecords() const { return _existingRecordCache; }
    const QKRecordList& deletedRecords() const { return _deletedRecordCache; }

    // Adds, updates and removes every cached record. One counter runs over
    // the three phases: every 15 adds the session is pinged; every 10 updates
    // or removals the store is saved and the session pinged; each phase ends
    // with a save. `failedSave` hears of a failed save with its message and
    // whether the phase asks for a refresh of the notes.
    void writeBack(LWNotesRecordStore& store, const std::function<void()>& ping,
        const std::function<void(const QString& message, bool refresh)>& failedSave);

private:
    static qsizetype indexOf(const QKRecordList& cache, const QString& uniqueId);
    static void insert(QKRecordList& cache, const QKRecordRef& record);

    QKRecordList _newRecordCache;
    QKRecordList _existingRecordCache;
    QKRecordList _deletedRecordCache;
};
