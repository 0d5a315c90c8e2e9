// The journal of pulled identifiers.
#include "Tandrel/Source/LWPulledRecordJournal.h"

#include "platform/sync/SyncClient.h"

// Keeps a map from pulled to local identifiers in memory and saves it to the client's store in
// numbered batches. Construction merges the stored batches, note() records new pairs, write()
// stores only those not yet written, and clear() drops everything. Without a client the map still
// works, but nothing is stored.
const QString LWPulledRecordIdentifiersKey = QStringLiteral("LWPulledRecordIdentifiers");

namespace {

QString batchKey(int batch)
{
    return LWPulledRecordIdentifiersKey + QStringLiteral(" %1").arg(batch);
}

} // namespace

LWPulledRecordJournal::LWPulledRecordJournal(std::shared_ptr<platform::SyncClient> client)
    : _client(std::move(client))
{
    if (!_client)
        return;
    _batches = int(_client->objectForKey(LWPulledRecordIdentifiersKey).toLongLong());
    // Batches are numbered from 1 and read in the order written, so a later pair replaces an
    // earlier one for the same identifier.
    for (int batch = 1; batch <= _batches; ++batch)
        _identifiers.insert(_client->objectForKey(batchKey(batch)).toMap());
}

QString LWPulledRecordJournal::localIdentifier(const QString& pulledIdentifier) const
{
    return _identifiers.value(pulledIdentifier).toString();
}

void LWPulledRecordJournal::note(const QString& pulledIdentifier, const QString& localIdentifier)
{
    // A pair already known is skipped, so redelivered records don't cause another batch.
    if (pulledIdentifier.isEmpty() || _identifiers.value(pulledIdentifier).toString() == localIdentifier)
        return;
    _identifiers.insert(pulledIdentifier, localIdentifier);
    _unwritten.insert(pulledIdentifier, localIdentifier);
}

void LWPulledRecordJournal::write()
{
    if (_unwritten.isEmpty() || !_client)
        return;
    // The batch first, then the count that makes it visible.
    _client->setObject(_unwritten, batchKey(_batches + 1));
    _client->setObject(qint64(++_batches), LWPulledRecordIdentifiersKey);
    _unwritten.clear();
}

void LWPulledRecordJournal::clear()
{
    if (_client) {
        // The count goes first: if clearing is interrupted, the leftover batches are no longer
        // reached by a later read.
        _client->setObject(QVariant(), LWPulledRecordIdentifiersKey);
        for (int batch = 1; batch <= _batches; ++batch)
            _client->setObject(QVariant(), batchKey(batch));
    }
    _identifiers.clear();
    _unwritten.clear();
    _batches = 0;
}
