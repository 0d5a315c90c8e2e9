// The records of the truth at one moment, as one client sees them: under that
// client's identifiers, with relationships as lists of its identifiers.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace platform {

class SyncRecordSnapshot {
public:
    SyncRecordSnapshot() = default;
    explicit SyncRecordSnapshot(QMap<QString, QVariantMap> records);

    // Identifier to record (each record holds its entity name).
    const QMap<QString, QVariantMap>& records() const { return _records; }
    // The records among the identifiers that the snapshot holds.
    QMap<QString, QVariantMap> recordsWithIdentifiers(const QStringList& identifiers) const;
    // The records whose values equal every value of the attributes given.
    QMap<QString, QVariantMap> recordsWithMatchingAttributes(const QVariantMap& attributes) const;

private:
    QMap<QString, QVariantMap> _records;
};

} // namespace platform
