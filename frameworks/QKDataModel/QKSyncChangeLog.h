// The change records that Tandrel consumes: one entry per record or
// multi-value entry changed since the last sync, folded as changes come
// (add + modify = add, add + delete = none, modify + delete = delete).
#pragma once

#include "frameworks/QKDataModel/QKDatabase.h"

#include <QVariantList>

extern const QString QKSyncEntityNameKey; // "syncEntityName"
extern const QString QKSyncEntityUniqueIDKey; // "syncEntityUniqueID"
// The entity of a recurrence rule's change records; its identifier is the
// activity's followed by "-QKCalendarRecurrenceRule".
extern const QString QKSyncRecurrenceRuleEntityName; // "RecurrenceRule"

class QKSyncChangeLog {
public:
    enum Kind { Add = 1, Modify = 2, Delete = 3 };

    explicit QKSyncChangeLog(QKDatabase& database)
        : _database(database)
    {
    }

    // Inside the save's transaction; `stamp` grows with every save.
    bool record(
        const QString& entity, const QString& uniqueId, Kind kind, qint64 stamp, platform::Error* error);

    int count() const;
    QVariantList changes(Kind kind) const;
    // Removes the given entries unless they changed again after being read.
    bool remove(const QVariantList& entries, platform::Error* error);
    bool removeAll(platform::Error* error);

private:
    QKDatabase& _database;
};
