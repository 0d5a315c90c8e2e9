/*
 * Checks what the sync store takes in and what it refuses: schemas, client descriptions and
 * existing store files. The tests write property lists or databases into a temporary folder, hand
 * them to a SyncManager and look at both the reported error and the state left behind. Where
 * something has to last, a second SyncManager is opened on the same path, which shows that the
 * value lives in the store and not in the first manager's memory. The last test looks at the
 * shared manager, which picks its own path.
 */
#include "platform/sync/tests/SyncTestSupport.h"

#include "platform/store/Connection.h"
#include "platform/sync/SyncException.h"
#include "platform/sync/SyncSchema.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using namespace platform;

namespace {

QByteArray xml(const QVariant& plist)
{
    return dataFromPropertyList(plist, PropertyListFormat::XML);
}

QVariantMap attribute(const QString& name, const QString& type)
{
    return { { "Name", name }, { "Type", type } };
}

// Builds a valid schema and then replaces whole keys of its one entity, so a test can break a
// single thing. With IdentityProperties set to "nothing", the list holding "title" is gone while
// the attributes and the relationship stay correct.
QVariantMap noteSchema(const QVariantMap& entityChanges = {})
{
    QVariantMap entity { { "Name", "com.varimel.notes.Note" },
        { "Attributes", QVariantList { attribute("title", "string"), attribute("size", "number") } },
        { "Relationships",
            QVariantList { QVariantMap {
                { "Name", "folder" }, { "Targets", QStringList { "com.varimel.notes.Note" } } } } },
        { "IdentityProperties", QStringList { "title" } } };
    for (auto it = entityChanges.constBegin(); it != entityChanges.constEnd(); ++it)
        entity.insert(it.key(), it.value());
    return { { "Name", "com.varimel.notes" }, { "Entities", QVariantList { entity } } };
}

} // namespace

TEST_F(SyncTest, StoreIsPrivateAndTheShippedSchemasAreRegistered)
{
    ASSERT_TRUE(manager().isEnabled());
    struct stat info { };
    ASSERT_EQ(::stat(truthPath().toLocal8Bit().constData(), &info), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions: read
    // and write for the owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    TestSyncClient a(manager(), "com.example.a");
    // The main file is checked before this, but the files beside it are checked after a session
    // has written to the store, when SQLite's -wal and -shm files and the lock file are expected
    // to exist.
    a.add(contactEntity, { { "first name", "Ann" } });
    ASSERT_TRUE(a.sync());
    for (const char* suffix : { "-wal", "-shm", ".lock" }) {
        ASSERT_EQ(::stat((truthPath() + suffix).toLocal8Bit().constData(), &info), 0) << suffix;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << suffix;
    }
    const SyncEntity* phone = manager().entity(phoneEntity);
    ASSERT_TRUE(phone);
    EXPECT_TRUE(phone->attributes.value("type").enumValues.contains("mobile"));
    EXPECT_TRUE(manager().entity("com.apple.calendars.Recurrence"));
}

TEST_F(SyncTest, SchemaBundleRegistersItsEntities)
{
    // Here the path given to the manager is a folder with Schema.plist inside it. The test of
    // malformed schemas passes the property list file itself.
    const QString bundle = QFileInfo(truthPath()).absolutePath() + "/Notes.syncschema";
    ASSERT_TRUE(QDir().mkpath(bundle));
    testing_support::writeBytes(bundle + "/Schema.plist", xml(noteSchema()));
    Error error;
    ASSERT_TRUE(manager().registerSchemaWithBundlePath(bundle, &error))
        << error.localizedDescription().toStdString();
    ASSERT_TRUE(manager().entity("com.varimel.notes.Note"));
    // Another manager of the same store sees it.
    SyncManager other(truthPath(), QString());
    EXPECT_TRUE(other.entity("com.varimel.notes.Note"));
}

TEST_F(SyncTest, MalformedSchemasRegisterNothing)
{
    // The cases go from an unreadable file to a well-formed schema that breaks one rule. The last
    // one is a schema named "other" that tries to claim the contact entity of the shipped schemas.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        { "not a property list", "<plist><dict><key>Name" },
        { "no entities", xml(QVariantMap { { "Name", "x" } }) },
        { "unknown type",
            xml(noteSchema({ { "Attributes", QVariantList { attribute("title", "colour") } } })) },
        { "enumeration without values",
            xml(noteSchema({ { "Attributes", QVariantList { attribute("kind", "enum") } } })) },
        { "missing identity property",
            xml(noteSchema({ { "IdentityProperties", QStringList { "nothing" } } })) },
        { "relationship without targets",
            xml(noteSchema({ { "Relationships", QVariantList { QVariantMap { { "Name", "folder" } } } } })) },
        { "entity of another schema",
            xml(QVariantMap { { "Name", "other" },
                { "Entities",
                    QVariantList { QVariantMap { { "Name", "com.apple.contacts.Contact" } } } } }) },
    };
    const QString file = QFileInfo(truthPath()).absolutePath() + "/Schema.plist";
    for (const auto& c : cases) {
        // The same file is overwritten for each case, so a refused schema must leave nothing
        // behind that could affect the next one.
        testing_support::writeBytes(file, c.file);
        Error error;
        EXPECT_FALSE(manager().registerSchemaWithBundlePath(file, &error)) << c.name;
        EXPECT_EQ(error.domain(), SyncErrorDomain) << c.name;
        EXPECT_FALSE(manager().entity("com.varimel.notes.Note")) << c.name;
    }
    // The last case describes Contact without attributes. Had it replaced the shipped entity, the
    // count would no longer be 22.
    EXPECT_EQ(manager().entity(contactEntity)->attributes.size(), 22);
}

TEST_F(SyncTest, MalformedClientDescriptionsRegisterNoClient)
{
    // A client description needs a display name, entities the manager knows, and for each entity a
    // list of properties that exist in it. The last case gives a plain string where the list
    // belongs.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        { "not a property list", "{ DisplayName = " },
        { "no display name",
            xml(QVariantMap { { "Entities", QVariantMap { { contactEntity, QStringList {} } } } }) },
        { "unknown entity",
            xml(QVariantMap { { "DisplayName", "X" },
                { "Entities", QVariantMap { { "com.x.Thing", QStringList {} } } } }) },
        { "unknown property",
            xml(QVariantMap { { "DisplayName", "X" },
                { "Entities", QVariantMap { { contactEntity, QStringList { "shoe size" } } } } }) },
        { "properties not a list",
            xml(QVariantMap {
                { "DisplayName", "X" }, { "Entities", QVariantMap { { contactEntity, "first name" } } } }) },
    };
    const QString file = QFileInfo(truthPath()).absolutePath() + "/Client.plist";
    for (const auto& c : cases) {
        testing_support::writeBytes(file, c.file);
        Error error;
        EXPECT_FALSE(manager().registerClientWithIdentifier("com.example.bad", file, &error)) << c.name;
        EXPECT_FALSE(error.isNull()) << c.name;
        // A refused registration must not leave a half-made client that a later lookup would find.
        EXPECT_FALSE(manager().clientWithIdentifier("com.example.bad")) << c.name;
    }
}

TEST_F(SyncTest, ClientKeepsEnabledEntitiesAlertToolAndValuesInTheStore)
{
    TestSyncClient a(manager(), "com.example.a");
    std::shared_ptr<SyncClient> client = a.client();
    EXPECT_TRUE(client->enabledEntityNames().contains(contactEntity));
    EXPECT_EQ(client->displayName(), "Test Client");
    // Everything is switched off first, so the names enabled by the next call are the only ones
    // that can show up later.
    client->setEnabled(false, client->enabledEntityNames());
    // The second name is not in the client's description and is dropped, which is why the new
    // registration below reports the contact entity alone.
    client->setEnabled(true, { contactEntity, "com.x.NotInTheDescription" });
    client->setSyncAlertToolPath("/usr/bin/true");
    client->setObject(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC), "ISLastSyncTimestampKey");

    // A new registration brings the description in again and keeps the enabled names.
    SyncManager other(truthPath(), QString());
    std::shared_ptr<SyncClient> again = other.registerClientWithIdentifier(
        "com.example.a", QStringLiteral(SUITE_SYNC_TEST_CLIENT_DESCRIPTION));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->enabledEntityNames(), QStringList { contactEntity });
    EXPECT_EQ(again->syncAlertToolPath(), "/usr/bin/true");
    EXPECT_EQ(again->objectForKey("ISLastSyncTimestampKey").toDateTime(),
        QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
    // An invalid QVariant removes the value. The check that follows asks the client object of the
    // first manager, so the removal has to be visible through the store.
    again->setObject(QVariant(), "ISLastSyncTimestampKey");
    EXPECT_FALSE(client->objectForKey("ISLastSyncTimestampKey").isValid());
}

TEST_F(SyncTest, ForeignOrNewerStoreFilesAreRefusedUntouched)
{
    // Each case builds a file with make and names the error code expected for it. Both databases
    // have a meta table: the first lacks the rows that mark a sync store, the second has the right
    // format but version 99.
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        qint64 code;
    } cases[] = {
        { "not a database",
            [](const QString& path) { testing_support::writeBytes(path, QByteArray(4096, 'x')); },
            SyncStoreNotOursError },
        { "another program's database",
            [](const QString& path) {
                Connection db;
                ASSERT_TRUE(db.open(path, nullptr));
                ASSERT_TRUE(db.execute(
                    "CREATE TABLE meta (key TEXT, value TEXT); INSERT INTO meta VALUES ('a', 'b');"));
            },
            SyncStoreNotOursError },
        { "a newer version",
            [](const QString& path) {
                Connection db;
                ASSERT_TRUE(db.open(path, nullptr));
                ASSERT_TRUE(
                    db.execute("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                               "INSERT INTO meta VALUES ('format', 'VarimelSyncTruth'), ('version', '99');"));
            },
            SyncStoreNewerVersionError },
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QString path = folder.path() + "/Truth.sqlite3";
        c.make(path);
        // The lambda's Connection has gone out of scope by now, so these bytes are the finished
        // file that the manager will meet.
        const QByteArray before = testing_support::readBytes(path);
        SyncManager foreign(path, QStringLiteral(SUITE_SYNC_SCHEMAS_DIR));
        // The constructor does not throw on a refused store; it leaves the manager disabled with a
        // reason. After that, registering a client returns null, while beginning a session throws.
        EXPECT_FALSE(foreign.isEnabled()) << c.name;
        EXPECT_EQ(foreign.syncDisabledReason().code(), c.code) << c.name;
        EXPECT_FALSE(foreign.registerClientWithIdentifier(
            "com.example.a", QStringLiteral(SUITE_SYNC_TEST_CLIENT_DESCRIPTION)))
            << c.name;
        EXPECT_THROW(
            foreign.beginSessionWithClient(nullptr, {}, QDateTime::currentDateTimeUtc()), SyncException)
            << c.name;
        // The refusal must come before any write. The missing -wal file shows that opening did not
        // leave a write-ahead log beside a foreign database either.
        EXPECT_EQ(testing_support::readBytes(path), before) << c.name;
        EXPECT_FALSE(QFileInfo::exists(path + "-wal")) << c.name;
    }
}

TEST_F(SyncTest, UnreachableStoreThrowsObjectInaccessible)
{
    TestSyncClient a(manager(), "com.example.a");
    manager().setStoreUnreachableForTesting(true);
    try {
        manager().beginSessionWithClient(
            a.client(), { contactEntity }, QDateTime::currentDateTimeUtc().addSecs(5));
        // Reached only when nothing was thrown. FAIL also returns from the test, so the lines
        // after the handler run only after the expected exception.
        FAIL() << "no exception";
    } catch (const SyncException& exception) {
        EXPECT_EQ(exception.name(), "NSObjectInaccessibleException");
    }
    // The same manager has to recover once the store can be reached again, without being built
    // anew.
    manager().setStoreUnreachableForTesting(false);
    EXPECT_TRUE(a.sync());
}

TEST(SyncSharedManager, KeepsTheTruthInTheDataFolderApartFromOtherStores)
{
    ASSERT_TRUE(SyncManager::sharedManager()->isEnabled());
    EXPECT_TRUE(SyncManager::sharedManager()->syncDisabledReason().isNull());
    // Relies on XDG_DATA_HOME being set for the test run; unset, the path would shrink to
    // /SyncServices/Truth.sqlite3. The file is looked for only after the shared manager has been
    // asked for.
    EXPECT_TRUE(QFileInfo::exists(qEnvironmentVariable("XDG_DATA_HOME") + "/SyncServices/Truth.sqlite3"));
}
