// Reads records from a library file and writes one record's changes inside
// the caller's transaction: only the properties that changed, membership as
// adds and removes, each value checked against the version it was read at.
#pragma once

#include "frameworks/QKDataModel/QKDatabase.h"
#include "frameworks/QKDataModel/QKRecord.h"

class QKRecordStore {
public:
    explicit QKRecordStore(QKDatabase& database)
        : _database(database)
    {
    }

    // A new object for the stored record, or null when there is none.
    QKRecordRef load(const QString& uniqueId) const;
    // The same for many records in a few statements, in the order of the ids;
    // ids of no stored record are left out.
    QKRecordList loadAll(const QStringList& uniqueIds) const;
    // Replaces the saved state of `record` by the stored one, keeping its
    // unsaved changes; false when the record is gone.
    bool refresh(QKRecord& record) const;
    QStringList uniqueIdsOfClass(const QString& className) const;
    QStringList uniqueIdsOwnedBy(const QString& uniqueId) const;
    // The same for many owners in one statement, by upper-case owner id; every owner has an entry.
    QHash<QString, QStringList> uniqueIdsOwnedByEach(const QStringList& owners) const;
    // Records that list `uniqueId` as a member.
    QStringList ownersOfMember(const QString& uniqueId) const;
    bool contains(const QString& uniqueId) const;

    bool insert(const QKRecord& record, platform::Error* error);
    // Fails with the optimistic-locking error when a changed value moved
    // since it was read; nothing of the record is written then.
    bool update(const QKRecord& record, platform::Error* error);
    // The record and everything it owns, owners before what they own.
    QStringList uniqueIdsWithOwned(const QString& uniqueId) const;
    // Removes the record and everything it owns.
    bool remove(const QString& uniqueId, platform::Error* error);

    // Events and tasks of the class whose span (a series': from its start to
    // its last occurrence's end) may meet [start, end).
    QStringList uniqueIdsOfActivitiesMeeting(
        const QString& className, const QDateTime& start, const QDateTime& end) const;
    // Events and tasks (series and detached occurrences) stored with that iCalendar UID.
    QStringList uniqueIdsOfActivitiesWithVCalUID(const QString& uid) const;

    // The stored version of each value, after a write.
    QHash<QString, qint64> versions(const QString& uniqueId) const;
    QVariant storedValue(const QString& uniqueId, const QString& property) const;

    // Writes the record's new members that are stored (again: those stored
    // since are written as well).
    bool writeMembers(const QKRecord& record, platform::Error* error);

private:
    bool writeSpan(const QKRecord& record, platform::Error* error);
    bool fail(QKStatement& statement, platform::Error* error) const;

    QKDatabase& _database;
};
