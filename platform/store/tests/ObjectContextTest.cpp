/*
 * Tests object contexts and their stores on real database files: saving, cascading deletes,
 * transactions, rollback, concurrent readers, and the opening of damaged, foreign, busy and
 * read-only files. Tests usually fill a context with addBooks(), save it, and then look through a
 * second context on the same path, which can only see what reached the file. Objects of the first
 * context are also compared by pointer, since a context must keep one object per row. One test
 * starts this same program again to read from another process.
 */
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreError.h"

#include "StoreTestModel.h"

#include "testing/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QString storePath(const QString& name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // SQLite creates a missing file but not a missing folder. The tests share this folder, so each
    // has to use file names of its own.
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

std::shared_ptr<PersistentStore> openStore(const QString& path, Error* error = nullptr)
{
    return PersistentStore::open(bookModel(), path, error);
}

int bookCount(ObjectContext& context)
{
    const auto books = context.executeFetchRequest({ QStringLiteral("Book"), std::nullopt, {} });
    // A failed fetch gives -1, which keeps it apart from an empty store with 0.
    return books ? static_cast<int>(books->size()) : -1;
}

// Inserts one shelf and the given number of books on it, titled from "Book 0" with pages from 100.
// Nothing is saved here. The books point to a shelf that has no row id yet, so a save must also
// resolve links between new objects.
void addBooks(ObjectContext& context, int count)
{
    auto shelf = context.insertNewObject(QStringLiteral("Shelf"));
    shelf->setValue(QStringLiteral("name"), QStringLiteral("Shelf"));
    for (int i = 0; i < count; ++i) {
        auto book = context.insertNewObject(QStringLiteral("Book"));
        book->setValue(QStringLiteral("title"), QStringLiteral("Book %1").arg(i));
        book->setValue(QStringLiteral("pages"), 100 + i);
        book->setRelationship(QStringLiteral("shelf"), shelf);
    }
}

TEST(ObjectContext, SavesRelationsAndDeletesCascade)
{
    const QString path = storePath(QStringLiteral("cascade.sqlite"));
    {
        // This context ends with the block, so what follows is read back from the file.
        ObjectContext context(openStore(path));
        addBooks(context, 3);
        ASSERT_TRUE(context.save());
    }
    ObjectContext context(openStore(path));
    const auto books = context.executeFetchRequest(
        { QStringLiteral("Book"), std::nullopt, { { QStringLiteral("title") } } });
    // Sorted by title the books are "Book 0" to "Book 2", so the last one has 100 + 2 pages.
    ASSERT_TRUE(books && books->size() == 3);
    EXPECT_EQ(books->at(2)->value(QStringLiteral("pages")).toLongLong(), 102);
    EXPECT_EQ(books->at(0)->valueForKeyPath(QStringLiteral("shelf.name")).toString(), "Shelf");
    context.deleteObject(books->at(0)->relationship(QStringLiteral("shelf")));
    // Deleted in the context: gone from fetches before the save too.
    EXPECT_EQ(context.executeFetchRequest({ QStringLiteral("Shelf"), std::nullopt, {} })->size(), 0);
    // Only the shelf was deleted by hand; its three books must go with it.
    ASSERT_TRUE(context.save());
    EXPECT_EQ(bookCount(context), 0);
}

// A row deleted and a row inserted in one save may get the same id from
// SQLite; the objects must stay apart, however the save is made.
TEST(ObjectContext, AnObjectInsertedOverADeletedOneKeepsItsRow)
{
    // Plain saves without an outer transaction, InTransaction commits through the context, and
    // SaveThenCommit commits through the transaction object.
    enum class Save { Plain, InTransaction, SaveThenCommit };
    for (const Save how : { Save::Plain, Save::InTransaction, Save::SaveThenCommit }) {
        SCOPED_TRACE(static_cast<int>(how));
        const QString path = storePath(QStringLiteral("reused-%1.sqlite").arg(static_cast<int>(how)));
        // The counts below are exact, so rows of an earlier run must not remain.
        QFile::remove(path);
        ObjectContext context(openStore(path));
        addBooks(context, 2);
        ASSERT_TRUE(context.save());
        // The caller still holds the old objects.
        const auto oldShelves = *context.executeFetchRequest({ QStringLiteral("Shelf"), std::nullopt, {} });
        const auto oldBooks = *context.executeFetchRequest({ QStringLiteral("Book"), std::nullopt, {} });
        ASSERT_EQ(oldShelves.size(), 1);

        // Declared in each mode but begun only for two of them; in Plain mode it stays idle.
        WriteTransaction transaction(context);
        if (how != Save::Plain)
            ASSERT_TRUE(transaction.begin());
        context.deleteObject(oldShelves.at(0));
        auto shelf = context.insertNewObject(QStringLiteral("Shelf"));
        shelf->setValue(QStringLiteral("name"), QStringLiteral("New shelf"));
        auto book = context.insertNewObject(QStringLiteral("Book"));
        book->setValue(QStringLiteral("title"), QStringLiteral("New book"));
        book->setRelationship(QStringLiteral("shelf"), shelf);
        // The deleted shelf was the only one, so with its row gone SQLite may give its id to the
        // new shelf. The context must then map that id to the new object and forget the old one.
        ASSERT_TRUE(context.save());
        if (how == Save::SaveThenCommit)
            ASSERT_TRUE(transaction.commit());
        else if (how == Save::InTransaction)
            ASSERT_TRUE(context.commitWriteTransaction());

        const auto shelves = context.executeFetchRequest({ QStringLiteral("Shelf"), std::nullopt, {} });
        ASSERT_TRUE(shelves);
        ASSERT_EQ(shelves->size(), 1);
        // Compares pointers: the fetch has to return the inserted object itself, not a second
        // object for its row.
        EXPECT_EQ(shelves->at(0), shelf);
        EXPECT_EQ(bookCount(context), 1);
        EXPECT_EQ(context.objectWithID(QStringLiteral("Shelf"), shelf->objectID()), shelf);
        // The deleted shelf's books lead to no row of the new one.
        for (const auto& oldBook : oldBooks)
            EXPECT_NE(oldBook->relationship(QStringLiteral("shelf")), shelf);
        // The new shelf is still the context's: its changes are saved.
        shelf->setValue(QStringLiteral("name"), QStringLiteral("Renamed"));
        ASSERT_TRUE(context.save());
        // The name in memory proves nothing about the save, so a fresh context reads it from the
        // file.
        ObjectContext other(openStore(path));
        const auto saved = other.executeFetchRequest({ QStringLiteral("Shelf"), std::nullopt, {} });
        ASSERT_TRUE(saved && saved->size() == 1);
        EXPECT_EQ(saved->at(0)->string(QStringLiteral("name")), "Renamed");
        EXPECT_EQ(bookCount(other), 1);
    }
}

TEST(ObjectContext, SavesInsideATransactionAddUpToOneSave)
{
    const QString path = storePath(QStringLiteral("partial-saves.sqlite"));
    ObjectContext context(openStore(path));
    addBooks(context, 1);
    ASSERT_TRUE(context.save());
    // Holding the shelf keeps the same object alive through the delete and the rollback, so its
    // state can be checked afterwards.
    const auto held = *context.executeFetchRequest({ QStringLiteral("Shelf"), std::nullopt, {} });
    {
        // Rolled back: the deleted shelf is the context's again.
        WriteTransaction transaction(context);
        ASSERT_TRUE(transaction.begin());
        context.deleteObject(held.at(0));
        context.insertNewObject(QStringLiteral("Shelf"));
        // The save succeeds but is not yet final. The block ends without a commit, so the
        // transaction's destructor has to undo both the rows and the state of the objects.
        ASSERT_TRUE(context.save());
    }
    EXPECT_FALSE(held.at(0)->isDeleted());
    EXPECT_EQ(context.objectWithID(QStringLiteral("Shelf"), held.at(0)->objectID()), held.at(0));
    // Saving a change to the restored shelf shows that the context tracks it again, beyond merely
    // clearing its deleted flag.
    held.at(0)->setValue(QStringLiteral("name"), QStringLiteral("Kept"));
    ASSERT_TRUE(context.save());

    WriteTransaction transaction(context);
    ASSERT_TRUE(transaction.begin());
    auto shelf = context.insertNewObject(QStringLiteral("Shelf"));
    auto gone = context.insertNewObject(QStringLiteral("Shelf"));
    ASSERT_TRUE(context.save());
    // Changed and deleted after their rows were written.
    shelf->setValue(QStringLiteral("name"), QStringLiteral("Named later"));
    context.deleteObject(gone);
    // There is no save() after the rename and the deletion, so commit() has to write these pending
    // changes itself.
    ASSERT_TRUE(transaction.commit());

    ObjectContext other(openStore(path));
    const auto shelves = other.executeFetchRequest(
        { QStringLiteral("Shelf"), std::nullopt, { { QStringLiteral("name") } } });
    ASSERT_TRUE(shelves);
    QStringList names;
    for (const auto& saved : *shelves)
        names.append(saved->string(QStringLiteral("name")));
    // Neither the shelf from the rolled back block nor the one deleted before the commit may
    // appear; either would add a third name.
    EXPECT_EQ(names, (QStringList { "Kept", "Named later" }));
}

TEST(ObjectContext, AFailedSaveChangesNothingAndRollsBack)
{
    const QString path = storePath(QStringLiteral("failing.sqlite"));
    auto store = openStore(path);
    ObjectContext context(store);
    addBooks(context, 2);
    ASSERT_TRUE(context.save());
    // The trigger refuses only a book titled 'bad', so the delete and the title change in the same
    // save are valid by themselves. RAISE(ABORT) undoes just the failing statement, which leaves
    // it to the save to roll back the others.
    ASSERT_TRUE(store->connection().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Book WHEN NEW.title = 'bad' BEGIN SELECT "
                       "RAISE(ABORT, 'refused'); END"),
        nullptr));

    const auto books = context.executeFetchRequest({ QStringLiteral("Book"), std::nullopt, {} });
    context.deleteObject(books->at(0));
    books->at(1)->setValue(QStringLiteral("title"), QStringLiteral("changed"));
    context.insertNewObject(QStringLiteral("Book"))->setValue(QStringLiteral("title"), QStringLiteral("bad"));
    Error error;
    EXPECT_FALSE(context.save(&error));
    EXPECT_EQ(error.domain(), StoreErrorDomain);
    // A failed save drops the pending changes instead of keeping them for another try, so the
    // title is "Book 1" again.
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(books->at(1)->string(QStringLiteral("title")), "Book 1");

    ObjectContext other(openStore(path));
    // Both books are still in the file: the delete was undone and the refused book never arrived.
    EXPECT_EQ(bookCount(other), 2);
}

TEST(ObjectContext, OtherConnectionsReadTheStateBeforeAnOpenWrite)
{
    const QString path = storePath(QStringLiteral("readers.sqlite"));
    ObjectContext writer(openStore(path));
    addBooks(writer, 2);
    ASSERT_TRUE(writer.save());

    // The reader opens before the write begins and stays open, so it is checked during the
    // transaction and again after the commit.
    ObjectContext reader(openStore(path));
    WriteTransaction transaction(writer);
    ASSERT_TRUE(transaction.begin());
    addBooks(writer, 5);
    ASSERT_TRUE(writer.save());
    // The writer sees its own uncommitted rows, 2 + 5 = 7, while other connections still count 2.
    EXPECT_EQ(bookCount(writer), 7);
    // Another connection is not refused and sees no half of the batch.
    EXPECT_EQ(bookCount(reader), 2);
    // Nor does another process.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The path travels in the environment; the filter below limits the second process to the one
    // test that reads it.
    environment.insert(QStringLiteral("STORE_TEST_READ"), path);
    process.setProcessEnvironment(environment);
    process.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=StoreReaderProcess.*") });
    // Waits up to 60 seconds, so a reader blocked by the open write fails the test instead of
    // hanging it.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    // A skipped test exits with 0 as well, so only the printed count proves that the second
    // process read the store.
    EXPECT_TRUE(process.readAllStandardOutput().contains("books 2"))
        << process.readAllStandardError().toStdString();
    ASSERT_TRUE(transaction.commit());
    // The reader's earlier fetch must not pin it to the old state; after the commit the same
    // context counts all seven.
    EXPECT_EQ(bookCount(reader), 7);
}

// Run by the test above in a second process.
TEST(StoreReaderProcess, CountsBooks)
{
    const QString path = qEnvironmentVariable("STORE_TEST_READ");
    // In an ordinary run the variable is not set and there is no store to count.
    if (path.isEmpty())
        GTEST_SKIP();
    ObjectContext context(openStore(path));
    // The parent process searches for this exact text, so both places must change together.
    printf("books %d\n", bookCount(context));
}

TEST(PersistentStore, ReplacesOnlyADamagedFile)
{
    const QString path = storePath(QStringLiteral("damaged.sqlite"));
    // Neither the database nor its log has a valid SQLite header, so no part of the old content
    // can be opened.
    testing_support::writeBytes(path, QByteArray(8192, 'x'));
    testing_support::writeBytes(path + QStringLiteral("-wal"), QByteArray(100, 'y'));
    Error error;
    auto store = openStore(path, &error);
    ASSERT_TRUE(store) << error.localizedDescription().toStdString();
    EXPECT_TRUE(store->replacedDamagedFile());
    // The log is kept under the matching name, so the damaged pair stays together and cannot be
    // applied to the new database.
    EXPECT_EQ(testing_support::readBytes(path + QStringLiteral(".damaged")), QByteArray(8192, 'x'));
    EXPECT_EQ(testing_support::readBytes(path + QStringLiteral(".damaged-wal")), QByteArray(100, 'y'));
    ObjectContext context(store);
    EXPECT_EQ(bookCount(context), 0);
    addBooks(context, 1);
    // The replacement has to be a working store with its tables, not just an empty file.
    EXPECT_TRUE(context.save());
}

// Damage past the schema page is found before the store is used; the damaged
// file is kept beside the new one, byte for byte.
TEST(PersistentStore, DamageBelowTheSchemaIsFoundAndTheFileKeptAside)
{
    const QString path = storePath(QStringLiteral("deep-damage.sqlite"));
    {
        auto store = openStore(path);
        ObjectContext context(store);
        // 500 books make the file large enough to have data well beyond its first pages.
        addBooks(context, 500);
        ASSERT_TRUE(context.save());
        // Leaving write-ahead mode moves the log's content into the main file. Without this, the
        // bytes read and overwritten below might not be the whole database.
        ASSERT_TRUE(store->connection().execute(QStringLiteral("PRAGMA journal_mode = DELETE")));
    }
    QByteArray damaged = testing_support::readBytes(path);
    ASSERT_GT(damaged.size(), 3 * 4096);
    // Keeps the first 8192 bytes and overwrites the rest at the same length; in a file of 20480
    // bytes that is 12288. The header stays intact, so opening alone would not reveal the damage.
    damaged.replace(2 * 4096, damaged.size() - 2 * 4096, QByteArray(damaged.size() - 2 * 4096, '\x5a'));
    testing_support::writeBytes(path, damaged);

    Error error;
    auto store = openStore(path, &error);
    ASSERT_TRUE(store) << error.localizedDescription().toStdString();
    EXPECT_TRUE(store->replacedDamagedFile());
    ObjectContext context(store);
    EXPECT_EQ(bookCount(context), 0);
    // The copy set aside must equal the damaged bytes, so checking the file may not have altered
    // it.
    EXPECT_EQ(testing_support::readBytes(path + QStringLiteral(".damaged")), damaged);
}

// Another program's SQLite file that happens to carry the model's version is
// refused before anything is written to it.
TEST(PersistentStore, AForeignFileOfTheSameVersionIsRefusedUntouched)
{
    const QString path = storePath(QStringLiteral("foreign.sqlite"));
    sqlite3* db = nullptr;
    // Uses SQLite directly, so nothing of the store's own code has shaped this file.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // The table name and version fit the model, but the column "colour" does not, so a check of
    // the version alone would accept the file.
    ASSERT_EQ(sqlite3_exec(db,
                  "CREATE TABLE \"Shelf\" (id INTEGER PRIMARY KEY, colour TEXT);"
                  "INSERT INTO \"Shelf\" VALUES (1, 'red'); PRAGMA user_version = 1;",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Closed before the bytes are read, so the comparison starts from a finished file.
    sqlite3_close(db);
    const QByteArray before = testing_support::readBytes(path);

    Error error;
    EXPECT_FALSE(openStore(path, &error));
    EXPECT_EQ(error.code(), SQLITE_MISMATCH);
    EXPECT_TRUE(error.localizedDescription().contains(path)) << error.localizedDescription().toStdString();
    EXPECT_EQ(testing_support::readBytes(path), before);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    // A healthy foreign file must be reported as a mismatch and not be moved aside like a damaged
    // one.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".damaged")));
}

TEST(PersistentStore, WaitsForABusyFileAndRefusesAnotherVersion)
{
    const QString path = storePath(QStringLiteral("busy.sqlite"));
    ObjectContext first(openStore(path));
    addBooks(first, 1);
    ASSERT_TRUE(first.save());
    {
        // A second store opens while the first holds the write lock.
        WriteTransaction transaction(first);
        ASSERT_TRUE(transaction.begin());
        Error error;
        // The lock is held by this same thread and cannot be released during the call, so opening
        // must succeed without the write lock.
        auto second = openStore(path, &error);
        ASSERT_TRUE(second) << error.localizedDescription().toStdString();
        // A locked file must not be mistaken for a damaged one, which would move a store in use
        // out of the way.
        EXPECT_FALSE(second->replacedDamagedFile());
    }
    Error error;
    // The file was made with the default model, so asking for version 2 has to fail and leave the
    // saved book in place.
    EXPECT_FALSE(PersistentStore::open(bookModel(2), path, &error));
    EXPECT_EQ(error.code(), SQLITE_MISMATCH);
    EXPECT_EQ(bookCount(first), 1);
}

TEST(PersistentStore, AReadOnlyStoreReadsAndNeverWritesMakesOrReplacesAFile)
{
    const QString path = storePath(QStringLiteral("readonly.sqlite"));
    {
        auto store = openStore(path);
        ObjectContext context(store);
        addBooks(context, 2);
        ASSERT_TRUE(context.save());
        // With the log folded into the main file, the bytes compared below are the complete store,
        // and a "-wal" file found later could only come from the read-only opening.
        ASSERT_TRUE(store->connection().execute(QStringLiteral("PRAGMA journal_mode = DELETE")));
    }
    const QByteArray before = testing_support::readBytes(path);
    {
        Error error;
        auto store = PersistentStore::openReadOnly(bookModel(), path, &error);
        ASSERT_TRUE(store) << error.localizedDescription().toStdString();
        ObjectContext context(store);
        EXPECT_EQ(bookCount(context), 2);
        addBooks(context, 1);
        // The context accepts new objects on a read-only store; only the save fails. It then
        // discards them, so the count is 2 again.
        EXPECT_FALSE(context.save(&error));
        EXPECT_EQ(bookCount(context), 2);
    }
    // Compared after the block, when the read-only store and its context are gone, so closing them
    // is covered too.
    EXPECT_EQ(testing_support::readBytes(path), before);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));

    // Another version, a missing file and a damaged one are refused as they are.
    Error error;
    EXPECT_FALSE(PersistentStore::openReadOnly(bookModel(2), path, &error));
    EXPECT_EQ(error.code(), SQLITE_MISMATCH);
    const QString missing = storePath(QStringLiteral("missing-readonly.sqlite"));
    EXPECT_FALSE(PersistentStore::openReadOnly(bookModel(), missing, &error));
    // SQLite could create the file on opening, so the refusal alone would not show that none was
    // made.
    EXPECT_FALSE(QFile::exists(missing));
    const QString damaged = storePath(QStringLiteral("damaged-readonly.sqlite"));
    testing_support::writeBytes(damaged, QByteArray(4096, 'x'));
    EXPECT_FALSE(PersistentStore::openReadOnly(bookModel(), damaged, &error));
    // The writing way to open replaces a damaged file; the read-only way must leave it where it
    // is.
    EXPECT_EQ(testing_support::readBytes(damaged), QByteArray(4096, 'x'));
}

} // namespace
