// Merging two versions of a contact: the overriding person's values go into
// the target, single values replacing, multi-value entries added unless the
// target holds the same value; the target keeps its identity.
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"

struct QKPersonMergeChanges {
    QStringList addedProperties; // the target had no value
    QStringList overwrittenProperties; // the target's value was replaced or extended
};

QKPersonMergeChanges qkMergeWithOverridingRecord(QKPerson& target, const QKPerson& overriding);
