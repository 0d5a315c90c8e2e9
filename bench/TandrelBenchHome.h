// What the Tandrel benchmarks share: a home of their own (XDG folders under a
// fresh temporary folder) with a sync manager, the local database, the staged
// programs run as processes, and Tandrel's client turned on for some records.
#pragma once

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/ipc/PrivateSessionBus.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

class TandrelBenchHome {
public:
    TandrelBenchHome()
    {
        for (const char* variable : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR" }) {
            const QString folder = _root.filePath(QString::fromLatin1(variable));
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(variable, folder.toLocal8Bit());
        }
        _manager = std::make_unique<platform::SyncManager>(
            platform::applicationSupportFolder(QStringLiteral("SyncServices")) + "/Truth.sqlite3",
            QStringLiteral(SUITE_SYNC_SCHEMAS_DIR));
    }

    // The client, registered from its description when it is not yet.
    std::shared_ptr<platform::SyncClient> client(const QString& identifier, const QString& description)
    {
        auto found = _manager->clientWithIdentifier(identifier);
        return found ? found : _manager->registerClientWithIdentifier(identifier, description);
    }
    // Keeps a folder client out of the timings.
    void disableClient(const QString& identifier, const QString& description)
    {
        auto found = client(identifier, description);
        found->setEnabled(false, found->enabledEntityNames());
    }
    std::shared_ptr<platform::SyncClient> tandrel()
    {
        return _manager->clientWithIdentifier(QStringLiteral("com.varimel.Tandrel"));
    }

    QKLibrary& database()
    {
        if (!_library) {
            platform::ensureFolder(QFileInfo(QKLibraryManager::localLibraryPath()).absolutePath());
            _library = std::make_unique<QKLibrary>(QKLibraryManager::localLibraryPath(), "Local", 7);
            _library->connectWithError(nullptr);
        }
        return *_library;
    }

    static void run(const char* program = TANDREL_EXECUTABLE, const QStringList& arguments = {})
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QString::fromLatin1(program), arguments);
        process.waitForFinished(-1);
    }

    // The first run registers Tandrel's client; then the entities whose names
    // start with one of the prefixes are turned on.
    void enable(const QStringList& prefixes)
    {
        database();
        run();
        QStringList names;
        for (const QString& name : tandrel()->supportedEntityNames()) {
            for (const QString& prefix : prefixes) {
                if (name.startsWith(prefix)) {
                    names.append(name);
                    break;
                }
            }
        }
        tandrel()->setEnabled(true, names);
    }

    void quiet() { tandrel()->setSyncAlertToolPath({}); }
    void closeDatabase() { _library.reset(); }
    void removeDatabase()
    {
        closeDatabase();
        for (const QString& suffix : { "", "-wal", "-shm" })
            QFile::remove(QKLibraryManager::localLibraryPath() + suffix);
        database();
    }

private:
    QTemporaryDir _root;
    std::unique_ptr<platform::SyncManager> _manager;
    std::unique_ptr<QKLibrary> _library;
};

// The benchmarks' main: an application and a private session bus for the
// staged programs they run.
inline int runTandrelBenchmarks(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const platform::PrivateSessionBus bus;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
