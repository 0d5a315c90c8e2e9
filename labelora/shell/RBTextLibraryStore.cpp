/*
 * Checks the text library with plain SQLite calls before the object store may open it. open() puts
 * the starter in place when nothing is at the path, runs the check on whatever file is there, a
 * fresh starter included, and then hands the path to PersistentStore. The check goes from cheap to
 * costly: file type, schema, version, damage, entry sizes. The first step that fails fills the
 * error and ends it, and a query that cannot run counts as a failure too.
 */
#include "labelora/shell/RBTextLibraryStore.h"

#include "platform/foundation/FileOperations.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

namespace RBTextLibraryStore {

const QString TextObjectEntity = QStringLiteral("TextObject");
const QString IndexKey = QStringLiteral("index");
const QString TextDataKey = QStringLiteral("textData");

namespace {

constexpr int ModelVersion = 1;
const QString LibraryErrorDomain = QStringLiteral("RBTextLibraryErrorDomain");

// The reason is set into the middle of a sentence, so callers pass a clause without a capital or
// full stop. The message shows the file name without its folder.
platform::Error refusal(const QString& path, const QString& reason)
{
    return platform::Error::withDescription(LibraryErrorDomain, 1,
        QStringLiteral("The text library “%1” cannot be used: %2.").arg(QFileInfo(path).fileName(), reason));
}

// Closes the connection on every way out of a function. SQLite may hand back a handle even when
// opening fails, and closing a null handle does nothing, so no return path needs its own close.
struct Database {
    sqlite3* db = nullptr;
    ~Database() { sqlite3_close(db); }
};

// Outside schemas are not trusted: nothing in them runs, and values are bounded.
void harden(sqlite3* db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // A string, blob or row above this length makes the statement fail instead of being loaded.
    // The limits belong to the connection, so they have to be set before its first query.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, maximumValueLength);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 100000);
    sqlite3_limit(db, SQLITE_LIMIT_COLUMN, 100);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
}

// Each row's text columns joined; nothing when a statement fails.
std::optional<QStringList> rows(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    QStringList result;
    int rc = SQLITE_ROW;
    // The loop ends on SQLITE_DONE or on an error, and rc tells them apart afterwards. After an
    // error the rows read so far are dropped, so a caller does not compare half a result. A NULL
    // column becomes an empty string.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            columns.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
        // The separator keeps column borders in the comparison: "ab", "c" and "a", "bc" would
        // otherwise join to the same text.
        result.append(columns.join(QLatin1Char('\x1f')));
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return result;
}

// The fixed order lets two schemas be compared as lists, whatever order their tables and indexes
// were created in.
const char* const SchemaQuery = "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE "
                                "'sqlite_%' ORDER BY type, name";

// Runs the model's statements in an in-memory database and reads them back with the query used on
// the file, so both sides are text as SQLite stores it. The comparison is literal: a definition
// that differs only in its inner spacing does not match.
std::optional<QStringList> ourSchema(const platform::ObjectModel& model)
{
    Database memory;
    if (sqlite3_open_v2(":memory:", &memory.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        return std::nullopt;
    for (const QString& statement : model.schemaStatements()) {
        if (sqlite3_exec(memory.db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return std::nullopt;
    }
    return rows(memory.db, SchemaQuery);
}

bool checkFile(const QString& path, const platform::ObjectModel& model, platform::Error* error);

} // namespace

std::shared_ptr<const platform::ObjectModel> model()
{
    // Built on the first call and shared by all later ones; the language makes this initialization
    // happen once even with several threads.
    static const std::shared_ptr<const platform::ObjectModel> shared = [] {
        auto built = std::make_shared<platform::ObjectModel>(ModelVersion);
        platform::EntityDescription entity(TextObjectEntity);
        entity.addAttribute({ IndexKey, platform::AttributeType::Integer });
        entity.addAttribute({ TextDataKey, platform::AttributeType::Blob });
        built->addEntity(entity);
        return built;
    }();
    return shared;
}

bool checkOutsideFile(const QString& path, const platform::ObjectModel& model, platform::Error* error)
{
    // Reading a file in write-ahead mode makes its side files; those this
    // check made, and left empty, go again.
    const QString wal = path + QStringLiteral("-wal");
    const QString shm = path + QStringLiteral("-shm");
    // Noted before checkFile opens the database, because afterwards side files made by the check
    // could not be told from those that were there before.
    const bool hadSideFiles = platform::itemExists(wal) || platform::itemExists(shm);
    const bool accepted = checkFile(path, model, error);
    // checkFile has closed its connection by now. A write-ahead file with content stays, since it
    // may hold changes not yet in the main file. A missing one also reports size 0, and remove()
    // then merely returns false.
    if (!hadSideFiles && QFileInfo(wal).size() == 0) {
        QFile::remove(wal);
        QFile::remove(shm);
    }
    return accepted;
}

namespace {

bool checkFile(const QString& path, const platform::ObjectModel& model, platform::Error* error)
{
    const QFileInfo info(path);
    // isFile() follows links, so a link to a regular file needs the second test.
    if (!info.isFile() || info.isSymLink()) {
        platform::setError(error, refusal(path, QStringLiteral("it is not a regular file")));
        return false;
    }
    Database file;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &file.db,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr)
        != SQLITE_OK) {
        platform::setError(error, refusal(path, QStringLiteral("it cannot be opened")));
        return false;
    }
    harden(file.db);
    const std::optional<QStringList> schema = rows(file.db, SchemaQuery);
    const std::optional<QStringList> expected = ourSchema(model);
    if (!schema || !expected || *schema != *expected) {
        platform::setError(error, refusal(path, QStringLiteral("it is not a text library of this version")));
        return false;
    }
    // An empty result gives an empty string from value(0), which matches no version number and is
    // refused.
    const std::optional<QStringList> version = rows(file.db, "PRAGMA user_version");
    if (!version || version->value(0) != QString::number(model.version())) {
        platform::setError(error, refusal(path, QStringLiteral("it is not a text library of this version")));
        return false;
    }
    // SQLite answers a sound file with the single row "ok" and a damaged one with rows of
    // findings, so the whole list is compared.
    const std::optional<QStringList> check = rows(file.db, "PRAGMA quick_check");
    if (!check || *check != QStringList { QStringLiteral("ok") }) {
        platform::setError(error, refusal(path, QStringLiteral("it is damaged")));
        return false;
    }
    const QByteArray oversized = QStringLiteral("SELECT count(*) FROM %1 WHERE length(%2) > %3")
                                     .arg(platform::ObjectModel::quoted(TextObjectEntity),
                                         platform::ObjectModel::quoted(TextDataKey))
                                     .arg(maximumValueLength)
                                     .toUtf8();
    // An entry of exactly 67108864 bytes passes and one byte more does not. If the length limit
    // stops the query itself, the file is refused just as for a count above zero.
    const std::optional<QStringList> large = rows(file.db, oversized.constData());
    if (!large || large->value(0) != QStringLiteral("0")) {
        platform::setError(error, refusal(path, QStringLiteral("it holds entries too large to read")));
        return false;
    }
    return true;
}

} // namespace

bool installStarter(const QString& starterPath, const QString& path, platform::Error* error)
{
    if (platform::itemExists(path))
        return true;
    // The copy lies in the folder of its final name, so the move is a rename on one volume and no
    // half-written library shows up at path.
    const QString beside = platform::siblingTemporaryPath(path, QStringLiteral("starter"));
    if (!QFile::copy(starterPath, beside)) {
        platform::setError(error, refusal(path, QStringLiteral("the starter library cannot be copied")));
        return false;
    }
    // The copy is flushed before the rename, so that a crash does not leave the final name on a
    // file whose content never reached the disk.
    if (!platform::syncItem(beside, error) || !platform::moveItemNoReplace(beside, path, error)) {
        platform::removeItemAtPath(beside);
        // Another process put a library there first: that one stays.
        return platform::itemExists(path);
    }
    return true;
}

std::shared_ptr<platform::PersistentStore> open(
    const QString& path, const QString& starterPath, platform::Error* error)
{
    // With an empty starterPath nothing is installed, the check below finds no file, and
    // PersistentStore::open gets a path where nothing exists yet.
    if (!platform::itemExists(path) && !starterPath.isEmpty() && !installStarter(starterPath, path, error))
        return nullptr;
    if (platform::itemExists(path) && !checkOutsideFile(path, *model(), error))
        return nullptr;
    return platform::PersistentStore::open(model(), path, error);
}

} // namespace RBTextLibraryStore
