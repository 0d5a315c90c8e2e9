/*
 * Tests how connections and stores open existing files, and how a prepared statement recovers from
 * a failed run. The opening tests build a file in a temporary folder, keep its bytes, try to open
 * it and compare the bytes afterwards. A refusal must therefore leave the file as it was and start
 * no write-ahead log beside it.
 */
#include "platform/store/Connection.h"
#include "platform/store/PersistentStore.h"

#include "StoreTestModel.h"

#include "testing/TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A database in the default rollback journal, as other programs leave theirs.
void makeDatabase(const QString& path, const QString& sql)
{
    // The connection is local, so it is gone before the caller reads the file. A failed ASSERT
    // here leaves only this helper, not the calling test.
    Connection connection;
    ASSERT_TRUE(connection.open(path, nullptr));
    ASSERT_TRUE(connection.execute(sql));
}

QString journalMode(Connection& connection)
{
    Statement mode = connection.prepare(QStringLiteral("PRAGMA journal_mode"));
    return mode.next() ? mode.text(0) : QString();
}

TEST(Connection, TurnsOnWriteAheadLogOnlyOnceTheCheckAcceptsTheFile)
{
    // The same file is tried with a check that accepts and one that refuses, so only the check's
    // answer can explain the different outcome.
    for (const bool accept : { true, false }) {
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/file.sqlite");
        makeDatabase(path, QStringLiteral("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('a');"));
        const QByteArray before = testing_support::readBytes(path);
        Connection::Options options;
        options.create = false;
        options.writeAheadLog = true;
        options.checkFile = [accept](Connection& connection, Error* error) {
            // The check already queries the file through the connection being opened, so reading
            // must work before the journal mode is switched.
            Statement count = connection.prepare(QStringLiteral("SELECT count(*) FROM notes"));
            EXPECT_TRUE(count.next());
            if (!accept)
                setError(error, Error(QStringLiteral("Test"), 7));
            return accept;
        };
        Connection connection;
        Error error;
        ASSERT_EQ(connection.open(path, options, &error), accept) << accept;
        if (accept) {
            EXPECT_EQ(journalMode(connection), QStringLiteral("wal"));
            continue;
        }
        EXPECT_FALSE(connection.isOpen());
        // The 7 set by the check has to reach the caller unchanged rather than be replaced by a
        // general open error.
        EXPECT_EQ(error.code(), 7);
        EXPECT_EQ(testing_support::readBytes(path), before);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    }
}

TEST(Connection, DoesNotCreateAMissingFileWhenAskedNotTo)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/missing.sqlite");
    Connection::Options options;
    options.create = false;
    Connection connection;
    Error error;
    EXPECT_FALSE(connection.open(path, options, &error));
    // The low byte holds the primary result code. An extended code such as 526 (14 + 2 * 256)
    // still counts as SQLITE_CANTOPEN, which is 14.
    EXPECT_EQ(error.code() & 0xff, SQLITE_CANTOPEN);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(PersistentStore, RefusesAnotherProgramsOrVersionsFileUntouched)
{
    // The first file never sets user_version, so it stays 0; the second has a table named like a
    // model entity but carries version 2.
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        { "another program's database",
            "CREATE TABLE meta (key TEXT, value TEXT); INSERT INTO meta VALUES ('a', 'b');" },
        { "a store of another version",
            "CREATE TABLE Book (id INTEGER PRIMARY KEY); PRAGMA user_version = 2;" },
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/Library.sqlite");
        makeDatabase(path, QString::fromUtf8(c.sql));
        const QByteArray before = testing_support::readBytes(path);
        Error error;
        EXPECT_FALSE(PersistentStore::open(bookModel(), path, &error)) << c.name;
        EXPECT_EQ(error.code(), SQLITE_MISMATCH) << c.name;
        EXPECT_EQ(testing_support::readBytes(path), before) << c.name;
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal"))) << c.name;
    }
}

TEST(Statement, AFailedRunDoesNotSpoilTheNextAfterReset)
{
    QTemporaryDir folder;
    Connection connection;
    ASSERT_TRUE(connection.open(folder.path() + QStringLiteral("/unique.sqlite"), nullptr));
    ASSERT_TRUE(connection.execute(QStringLiteral("CREATE TABLE names (name TEXT UNIQUE)")));
    // One statement runs three times. The second "Ann" breaks the UNIQUE rule, and "Bob" succeeds
    // only if exec() has cleared that failure by its reset.
    Statement insert = connection.prepare(QStringLiteral("INSERT INTO names VALUES (?)"));
    EXPECT_TRUE(insert.bind(1, QStringLiteral("Ann")).exec());
    EXPECT_FALSE(insert.bind(1, QStringLiteral("Ann")).exec());
    EXPECT_TRUE(insert.bind(1, QStringLiteral("Bob")).exec());
    // The table does not exist, so nothing compiles; reset() clears past failures but must not
    // make such a statement look usable.
    Statement broken = connection.prepare(QStringLiteral("SELECT nothing FROM nowhere"));
    broken.reset();
    EXPECT_FALSE(broken.ok());
    EXPECT_FALSE(broken.next());
}

} // namespace
