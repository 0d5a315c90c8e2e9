// The notes engine in this process, over a library and settings of its own
// in a fresh temporary home; pulled changes are built as the service
// delivers them.
#pragma once

#include "Tandrel/Source/LWISynchronizerNotes.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sync/SyncChange.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class NotesEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_home.isValid());
        qputenv("XDG_CONFIG_HOME", _home.filePath("config").toLocal8Bit());
        library = std::make_unique<QKLibrary>(_home.filePath("Local.qkdb"), "Local", 7);
        platform::Error error;
        ASSERT_TRUE(library->connectWithError(&error)) << error.localizedDescription().toStdString();
        settings = std::make_unique<platform::UserDefaults>(QStringLiteral("com.example.notes-engine"));
    }

    void TearDown() override
    {
        engine.reset();
        settings.reset();
        library.reset();
    }

    LWISynchronizerNotes& notes()
    {
        if (!engine)
            engine = std::make_unique<LWISynchronizerNotes>(library.get(), *settings,
                LWISynchronizerNotes::Driver {
                    [this](const platform::SyncChange& change) { queued.append(change); },
                    [this] { return oldNotes; } });
        return *engine;
    }

    // The entries of a pushed change by name; the entity-name entry under its key.
    static QMap<QString, QVariantMap> entries(const std::optional<platform::SyncChange>& change)
    {
        QMap<QString, QVariantMap> map;
        if (change) {
            for (const QVariant& entry : change->changes())
                map.insert(
                    entry.toMap().value(platform::ISyncChangePropertyNameKey).toString(), entry.toMap());
        }
        return map;
    }
    static bool isClear(const QVariantMap& entry)
    {
        return entry.value(platform::ISyncChangePropertyActionKey) == platform::ISyncChangePropertyClear;
    }
    static QVariant valueOf(const QVariantMap& entry)
    {
        return entry.value(platform::ISyncChangePropertyValueKey);
    }

    // A pulled change of Set entries (an invalid value makes a Clear entry).
    static platform::SyncChange pulled(
        int type, const QString& id, const QList<std::pair<QString, QVariant>>& values)
    {
        QVariantList changes;
        for (const auto& [name, value] : values)
            changes.append(value.isValid() ? platform::SyncChange::setEntry(name, value)
                                           : platform::SyncChange::clearEntry(name));
        return platform::SyncChange::changeWithType(type, id, changes);
    }

    // Writes the caches back and reads the library again.
    void writeBack()
    {
        notes().writeBackPulledRecords([] {});
        library->refreshLocal();
    }

    std::unique_ptr<QKLibrary> library;
    std::unique_ptr<platform::UserDefaults> settings;
    std::unique_ptr<LWISynchronizerNotes> engine;
    QList<platform::SyncChange> queued;
    QList<std::shared_ptr<QKRecord>> oldNotes;

private:
    QTemporaryDir _home;
};
