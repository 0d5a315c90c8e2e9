// The fixed list of record classes: their saved properties and how to make
// a record of each. Reading stored data or a pasteboard makes only these.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <functional>

struct QKRecordClass {
    QString name;
    QStringList properties;
    QStringList multiValueProperties;
    // The kind name of its change records ("Contact", "Event", ...).
    QString syncEntityName;
    std::function<QKRecordRef(const QString& uniqueId)> make;
};

// Null for a name outside the list.
const QKRecordClass* qkRecordClass(const QString& name);
// The class named at the end of a unique id, null when none.
const QKRecordClass* qkRecordClassOfUniqueId(const QString& uniqueId);
QStringList qkRecordClassNames();
