/*
 * Checks what predicates and sort orders select from a real store file. SetUp() writes fifteen
 * books on one shelf, titles() runs a predicate as a fetch and returns the titles in sorted order,
 * and the tests compare that list with the expected one. The titles and the shelf's owner are
 * picked to contain wildcard, quoting and accented characters, so changing one of them shifts the
 * expected results of several tests.
 */
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreError.h"

#include "StoreTestModel.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class StoreComparisons : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/comparisons.sqlite");
        // The path is the same for each test, so an earlier test's books would still be there. The
        // log files go too, because SQLite must not pair an old log with a new database.
        for (const char* suffix : { "", "-wal", "-shm" })
            QFile::remove(path + QLatin1String(suffix));
        Error error;
        store = PersistentStore::open(bookModel(), path, &error);
        ASSERT_TRUE(store) << error.localizedDescription().toStdString();
        context = std::make_unique<ObjectContext>(store);
        auto shelf = context->insertNewObject(QStringLiteral("Shelf"));
        shelf->setValue(QStringLiteral("owner"), QStringLiteral("Ann* Lee"));
        // Several titles are near misses of each other, to expose pattern characters that leak
        // into SQL. If "%" acted as a wildcard, "10%" would match both "100%" and "1000"; if "_"
        // did, "a_b" would also match "axb"; if brackets formed a set, "[a]" would match "a".
        for (const char* title : { "Anne", "Ann", "anne", "Élan", "elan", "100%", "1000", "a_b", "axb", "[a]",
                 "a", "O'Hara", "back\\slash", "star*", "Paper Clip" }) {
            auto book = context->insertNewObject(QStringLiteral("Book"));
            book->setValue(QStringLiteral("title"), QString::fromUtf8(title));
            book->setRelationship(QStringLiteral("shelf"), shelf);
        }
        ASSERT_TRUE(context->save(&error)) << error.localizedDescription().toStdString();
    }

    // A failed fetch is recorded as a test failure and then yields an empty list, so the caller's
    // comparison still runs. Results come sorted by title, which lets callers compare whole lists.
    QStringList titles(const Predicate& predicate)
    {
        FetchRequest request { QStringLiteral("Book"), predicate, { { QStringLiteral("title") } } };
        Error error;
        const auto books = context->executeFetchRequest(request, &error);
        EXPECT_TRUE(books) << error.localizedDescription().toStdString();
        QStringList result;
        for (const auto& book : books.value_or(StoredObjectList()))
            result.append(book->string(QStringLiteral("title")));
        return result;
    }

    std::shared_ptr<PersistentStore> store;
    std::unique_ptr<ObjectContext> context;
};

// One row of the table: the operator, its right-hand value in UTF-8 and the titles it must select,
// listed in whatever order reads best.
struct ComparisonCase {
    Predicate::Operator op;
    const char* value;
    QStringList expected;
};

// Rows are checked with EXPECT, so a failing row does not hide the ones after it; the streamed
// operator number and value tell which row it was.
TEST_F(StoreComparisons, MatchExactlyAsTheTableSays)
{
    using Op = Predicate::Operator;
    const QList<ComparisonCase> cases = {
        // LIKE is whole-value, case and diacritics significant; * and ? its only wildcards.
        { Op::Like, "Ann", { "Ann" } },
        { Op::Like, "ann", {} },
        { Op::Like, "Ann*", { "Ann", "Anne" } },
        { Op::Like, "?nne", { "Anne", "anne" } },
        { Op::Like, "elan", { "elan" } },
        { Op::Like, "100%", { "100%" } },
        { Op::Like, "10%", {} },
        { Op::Like, "a_b", { "a_b" } },
        { Op::Like, "[a]", { "[a]" } },
        { Op::Like, "[a]*", { "[a]" } },
        { Op::Like, "star*", { "star*" } },
        { Op::Like, "*'*", { "O'Hara" } },
        { Op::Like, "%", {} },
        { Op::Like, "", {} },
        // CONTAINS: plain text, case significant; a star is no wildcard.
        { Op::Contains, "nn", { "Ann", "Anne", "anne" } },
        { Op::Contains, "*", { "star*" } },
        { Op::Contains, "%", { "100%" } },
        { Op::Contains, "_", { "a_b" } },
        { Op::Contains, "\\", { "back\\slash" } },
        { Op::Contains, "'", { "O'Hara" } },
        { Op::Contains, "Clip", { "Paper Clip" } },
        { Op::Contains, "lan", { "elan", "Élan" } },
        { Op::Contains, "Ela", {} },
        // CONTAINS[cd]: case and diacritics ignored.
        { Op::ContainsIgnoringCaseAndDiacritics, "ELAN", { "elan", "Élan" } },
        { Op::ContainsIgnoringCaseAndDiacritics, "Él", { "elan", "Élan" } },
        { Op::ContainsIgnoringCaseAndDiacritics, "ANNE", { "Anne", "anne" } },
        { Op::ContainsIgnoringCaseAndDiacritics, "o'h", { "O'Hara" } },
        { Op::ContainsIgnoringCaseAndDiacritics, "%", { "100%" } },
        { Op::ContainsIgnoringCaseAndDiacritics, "*", { "star*" } },
        // Equality.
        { Op::Equal, "a", { "a" } },
    };
    for (const ComparisonCase& c : cases) {
        // QStringList::sort() compares by code unit, which puts "Anne" before "anne" and "elan"
        // before "Élan". The fetch sorts the titles without folding case and has to arrive at the
        // same order.
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(
            titles(Predicate::compare(QStringLiteral("title"), c.op, QString::fromUtf8(c.value))), expected)
            << "operator " << static_cast<int>(c.op) << " value " << c.value;
    }
}

// A path such as "shelf.owner" goes from the book through its relationship to an attribute of the
// shelf. All the books share one shelf, so a condition on the owner holds for all or none of them
// and the title condition does the narrowing.
TEST_F(StoreComparisons, KeyPathsAndTreesOfConditions)
{
    // The owner's star is a wildcard under LIKE and matches the owner itself.
    EXPECT_EQ(titles(Predicate::andPredicate(
                  { Predicate::like(QStringLiteral("shelf.owner"), QStringLiteral("Ann* Lee")),
                      Predicate::like(QStringLiteral("title"), QStringLiteral("a")) })),
        QStringList { "a" });
    EXPECT_EQ(titles(Predicate::orPredicate({ Predicate::like(QStringLiteral("title"), QStringLiteral("a")),
                  Predicate::like(QStringLiteral("title"), QStringLiteral("axb")) })),
        (QStringList { "a", "axb" }));
    // "LEE" is found in "Ann* Lee" once case is ignored, which keeps all fifteen books; the
    // literal "%" then leaves just "100%".
    EXPECT_EQ(titles(Predicate::andPredicate({ Predicate::containsIgnoringCaseAndDiacritics(
                                                   QStringLiteral("shelf.owner"), QStringLiteral("LEE")),
                  Predicate::contains(QStringLiteral("title"), QStringLiteral("%")) })),
        QStringList { "100%" });
    // With no conditions, OR has nothing that could be true and selects no book, while AND has
    // nothing that could be false and selects all fifteen.
    EXPECT_EQ(titles(Predicate::orPredicate({})), QStringList());
    EXPECT_EQ(titles(Predicate::andPredicate({})).size(), 15);

    Error error;
    // Shelf has no attribute "nothing". The fetch must report an error in the store's domain, not
    // pass the mistake off as an empty result.
    FetchRequest unknown { QStringLiteral("Book"),
        Predicate::like(QStringLiteral("shelf.nothing"), QStringLiteral("x")), {} };
    EXPECT_FALSE(context->executeFetchRequest(unknown, &error));
    EXPECT_EQ(error.domain(), StoreErrorDomain);
}

// Both accented letters fold to "é", so the third letter decides and "ébb" precedes "Ébc". By
// plain code units "É" (U+00C9) comes before "é" (U+00E9) and the two would swap. "Zed" stays
// first because "é" is not treated as "e" and sorts after "z".
TEST_F(StoreComparisons, SortsIgnoringCaseFoldNonAsciiLetters)
{
    for (const char* title : { "ébb", "Ébc", "Zed" }) {
        auto book = context->insertNewObject(QStringLiteral("Book"));
        book->setValue(QStringLiteral("title"), QString::fromUtf8(title));
        // The books from SetUp() have no tags, so this value limits the fetch below to the three
        // added here.
        book->setValue(QStringLiteral("tags"), QStringLiteral("sort"));
    }
    ASSERT_TRUE(context->save());
    FetchRequest request { QStringLiteral("Book"),
        Predicate::equal(QStringLiteral("tags"), QStringLiteral("sort")),
        { { QStringLiteral("title"), true, true } } };
    QStringList sorted;
    for (const auto& book : context->executeFetchRequest(request).value_or(StoredObjectList()))
        sorted.append(book->string(QStringLiteral("title")));
    EXPECT_EQ(sorted, (QStringList { "Zed", QString::fromUtf8("ébb"), QString::fromUtf8("Ébc") }));
}

} // namespace
