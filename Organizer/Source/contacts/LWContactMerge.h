// Resolving one set of duplicate contacts in their library: keep one of
// them, keep all, or merge them into one new contact (by modification date,
// the newest or the oldest values winning) that joins every group of the set
// and takes over its file links. Each change is saved at once.
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"
#include "platform/foundation/Error.h"

class QKLibrary;

class LWContactMerge {
public:
    // The set's people merged in modification order, not stored.
    static QKPersonRef mergedPerson(const QList<QKPersonRef>& people, bool newestWins);
    static bool keepOnly(QKLibrary& library, const QList<QKPersonRef>& people, const QKPersonRef& kept,
        platform::Error* error = nullptr);
    // The stored merge, or null after a failed save.
    static QKPersonRef merge(QKLibrary& library, const QList<QKPersonRef>& people, bool newestWins,
        platform::Error* error = nullptr);
};
