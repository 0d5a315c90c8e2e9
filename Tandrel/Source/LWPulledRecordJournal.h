// Which pulled record identifiers became which local records, kept in the
// sync client's store before every save of pulled records: when a session
// dies after such a save, the next one delivers the same adds again, and
// they then land on the records made the first time instead of new ones.
#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

namespace platform {
class SyncClient;
}

// The number of batches kept; batch n is under the key with " n" appended.
extern const QString LWPulledRecordIdentifiersKey; // "LWPulledRecordIdentifiers"

class LWPulledRecordJournal {
public:
    // Reads what an unfinished session left.
    explicit LWPulledRecordJournal(std::shared_ptr<platform::SyncClient> client);

    // The local identifier a pulled identifier became; empty when none.
    QString localIdentifier(const QString& pulledIdentifier) const;
    void note(const QString& pulledIdentifier, const QString& localIdentifier);
    // Stores what was noted since the last write, as one more batch.
    void write();
    // The session finished: what it pulled is the service's to know now.
    void clear();

private:
    std::shared_ptr<platform::SyncClient> _client;
    QVariantMap _identifiers;
    QVariantMap _unwritten;
    int _batches = 0;
};
