// Stores opened as files from outside: used only with exactly the model's
// schema and a passing quick check, and never changed when refused.
#include "platform/store/ObjectContext.h"
#include "platform/store/PersistentStore.h"

#include "StoreTestModel.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Covers the bytes of the one named file only, so content still sitting in a companion such as
// "-wal" would go unnoticed.
QByteArray hashOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// GoogleTest builds a new fixture for each test, so each gets its own temporary directory and no
// test sees another's file.
class OutsideFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("books"));
        PersistentStore::Options options;
        options.outsideFile = true;
        std::shared_ptr<PersistentStore> store = PersistentStore::open(bookModel(), path, options, nullptr);
        ASSERT_TRUE(store);
        ObjectContext context(store);
        context.insertNewObject(QStringLiteral("Shelf"))
            ->setValue(QStringLiteral("name"), QStringLiteral("A"));
        ASSERT_TRUE(context.save());
        // Leaving write-ahead logging folds any log back into the main file and removes "-wal".
        // Without this a hash of the main file could miss content, and the later check that no
        // "-wal" exists could fail for a leftover one.
        ASSERT_EQ(sqlite3_exec(store->connection().handle(), "PRAGMA journal_mode = DELETE", nullptr, nullptr,
                      nullptr),
            SQLITE_OK);
    }
    // Goes through a bare SQLite connection rather than PersistentStore, so the given SQL is the
    // sole difference between the file and what SetUp() made. Take the reference hash after this
    // call, since it rewrites the file.
    void alter(const char* sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    std::shared_ptr<PersistentStore> open(bool readOnly, Error* error)
    {
        PersistentStore::Options options;
        options.outsideFile = true;
        options.readOnly = readOnly;
        return PersistentStore::open(bookModel(), path, options, error);
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(OutsideFile, OurSchemaOpensReadOnlyWithoutTouchingTheFile)
{
    const QByteArray before = hashOf(path);
    std::shared_ptr<PersistentStore> store = open(true, nullptr);
    ASSERT_TRUE(store);
    ObjectContext context(store);
    EXPECT_EQ(context.executeFetchRequest({ QStringLiteral("Shelf"), {}, {} })->size(), 1);
    // The insertion only touches the context; save() is the step that has to write, and it is
    // where a read-only store must fail.
    context.insertNewObject(QStringLiteral("Shelf"));
    EXPECT_FALSE(context.save());
    store.reset();
    EXPECT_EQ(hashOf(path), before);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
}

TEST_F(OutsideFile, AnyOtherSchemaIsRefusedAndLeftAsItWas)
{
    // Three changes add an object that the model lacks and the last removes an index that it has,
    // so both extra and absent parts of a schema are covered.
    const char* changes[] = {
        "CREATE TRIGGER t AFTER INSERT ON \"Book\" BEGIN DELETE FROM \"Shelf\"; END;",
        "CREATE VIEW v AS SELECT * FROM \"Shelf\";",
        "CREATE INDEX extra ON \"Shelf\" (\"name\");",
        "DROP INDEX \"Book_index_0\";",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        // GoogleTest has already run SetUp() once, so the first round opens the existing file
        // again and adds a second shelf. Later rounds start from no file.
        SetUp();
        alter(change);
        const QByteArray before = hashOf(path);
        for (const bool readOnly : { false, true }) {
            Error error;
            EXPECT_FALSE(open(readOnly, &error));
            EXPECT_TRUE(error.localizedDescription().contains(path));
            EXPECT_EQ(hashOf(path), before);
        }
        // The next SetUp() must create a fresh file; with the altered one still there, its own
        // open would be refused.
        QFile::remove(path);
    }
}

TEST_F(OutsideFile, ADamagedOrMissingFileIsNeitherReplacedNorMade)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Every page after the first, the tables' roots among them.
    file.seek(4096);
    // The size stays the same and the first 4096 bytes, with SQLite's header, stay intact, so the
    // file still looks like a database at its start. A file of 12288 bytes, for example, gets 8192
    // bytes overwritten.
    file.write(QByteArray(file.size() - 4096, '\x5a'));
    file.close();
    const QByteArray before = hashOf(path);
    Error error;
    EXPECT_FALSE(open(false, &error));
    EXPECT_EQ(hashOf(path), before);
    // Now there is no file at all: the open must fail and must not leave a new one behind.
    QFile::remove(path);
    EXPECT_FALSE(open(true, &error));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(OutsideFile, ValuesLongerThanTheLimitAreRefused)
{
    PersistentStore::Options options;
    options.outsideFile = true;
    // The shelf from SetUp() has a one-letter name, so the open succeeds; the 2000 characters set
    // below exceed the limit of 1000 and make save() fail.
    options.maximumValueLength = 1000;
    std::shared_ptr<PersistentStore> store = PersistentStore::open(bookModel(), path, options, nullptr);
    ASSERT_TRUE(store);
    ObjectContext context(store);
    context.insertNewObject(QStringLiteral("Shelf"))
        ->setValue(QStringLiteral("name"), QString(2000, QLatin1Char('x')));
    EXPECT_FALSE(context.save());
}

} // namespace
