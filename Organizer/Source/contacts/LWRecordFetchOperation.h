// Fetches records of a library by unique identifier, on whichever thread
// runs it, reporting progress in steps of 1/200 and only when the step
// changes. Identifiers without a record are skipped; a cancelled fetch keeps
// what it had fetched.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QStringList>

#include <atomic>
#include <functional>

class QKLibrary;

class LWRecordFetchOperation {
public:
    using Progress = std::function<void(double)>;

    void setLibrary(QKLibrary* library) { _library = library; }
    void setRecordIDs(const QStringList& ids) { _recordIDs = ids; }
    void setProgressCallback(Progress progress) { _progress = std::move(progress); }
    // Safe from any thread; the fetch stops before its next record.
    void cancel() { _cancelled = true; }
    bool isCancelled() const { return _cancelled; }

    void main();
    const QKRecordList& result() const { return _result; }

private:
    QKLibrary* _library = nullptr;
    QStringList _recordIDs;
    Progress _progress;
    std::atomic<bool> _cancelled = false;
    QKRecordList _result;
};
