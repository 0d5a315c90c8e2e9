// A fresh truth store per test, the managers over it, and the checks that two
// clients and the truth hold the same records.
#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/testing/TestSyncClient.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

inline const QString contactEntity = QStringLiteral("com.apple.contacts.Contact");
inline const QString phoneEntity = QStringLiteral("com.apple.contacts.Phone Number");

class SyncTest : public testing::Test {
protected:
    QString truthPath() const { return _folder.path() + "/Truth.sqlite3"; }
    platform::SyncManager& manager()
    {
        if (!_manager)
            _manager = std::make_unique<platform::SyncManager>(
                truthPath(), QStringLiteral(SUITE_SYNC_SCHEMAS_DIR));
        return *_manager;
    }
    // The live truth records as the client sees them.
    QMap<QString, QVariantMap> truthFor(const TestSyncClient& client)
    {
        return manager()
            .snapshotOfRecordsInTruthWithEntityNames(client.client()->enabledEntityNames(), *client.client())
            .records();
    }
    // The client holds exactly the truth, under its own identifiers, and each
    // of its relationships names one of its own records.
    void expectHoldsTruth(const TestSyncClient& client)
    {
        const QMap<QString, QVariantMap> truth = truthFor(client);
        EXPECT_EQ(client.records().keys(), truth.keys()) << client.identifier().toStdString();
        for (auto it = truth.constBegin(); it != truth.constEnd(); ++it) {
            EXPECT_TRUE(platform::propertyListsEqual(client.records().value(it.key()), it.value()))
                << client.identifier().toStdString() << " " << it.key().toStdString();
        }
        for (const QVariantMap& record : client.records()) {
            const platform::SyncEntity* entity
                = manager().entity(record.value(platform::ISyncRecordEntityNameKey).toString());
            ASSERT_TRUE(entity);
            for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
                if (!entity->relationships.contains(it.key()))
                    continue;
                for (const QString& target : it.value().toStringList())
                    EXPECT_TRUE(client.records().contains(target)) << it.key().toStdString();
            }
        }
    }

private:
    QTemporaryDir _folder;
    std::unique_ptr<platform::SyncManager> _manager;
};
