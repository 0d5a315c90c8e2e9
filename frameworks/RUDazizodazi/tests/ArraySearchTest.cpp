/*
 * Checks searches in sorted lists, ordered by a comparison function or by sort-key dictionaries,
 * and a search of unsorted rows for a dictionary with a given value under a key. The sorted
 * searches come as a pair, one for the index of an equal element and one for the place to insert.
 * Case tables cover integers, and small shared records cover lookup by property name.
 */
#include "frameworks/RUDazizodazi/ArraySearch.h"

#include "platform/foundation/ComparisonResult.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The difference serves as the three-way result; the values compared here lie between 5 and 99, so
// it cannot overflow.
int compareInts(const int& a, const int& b)
{
    return a - b;
}

// The three equal elements at 1 to 3 tell the first match apart from the others, and from the
// place after the last.
const QList<int> sorted = {10, 20, 20, 20, 30, 40};

TEST(FastSearch, FindsTheFirstEqualElementOrNotFound)
{
    struct Case {
        QList<int> array;
        int object;
        qsizetype index;
    };
    // The misses fall before the first element (5), between two (25) and after the last (45), and
    // the empty list is tried as well.
    const Case cases[] = {
        {{}, 5, NotFound},        {sorted, 10, 0}, {sorted, 20, 1},        {sorted, 40, 5},
        {sorted, 5, NotFound},    {sorted, 25, NotFound}, {sorted, 45, NotFound}, {{7}, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fastIndexOfObject(c.array, c.object, compareInts), c.index) << c.object;
}

TEST(FastSearch, InsertIndexKeepsTheOrderAndGoesAfterEquals)
{
    struct Case {
        QList<int> array;
        int object;
        qsizetype index;
    };
    // 20 goes behind its equals at 1 to 3, hence 4; 25 also gets 4, because 30 is the first larger
    // element.
    const Case cases[] = {
        {{}, 5, 0}, {sorted, 5, 0}, {sorted, 10, 1}, {sorted, 20, 4}, {sorted, 25, 4}, {sorted, 40, 6}, {sorted, 99, 6},
    };
    for (const Case& c : cases) {
        const qsizetype index = fastFindInsertIndexForObject(c.array, c.object, compareInts);
        EXPECT_EQ(index, c.index) << c.object;
        // Proves the index by its effect: after inserting into a copy, the list must still be
        // sorted.
        QList<int> inserted = c.array;
        inserted.insert(index, c.object);
        EXPECT_TRUE(std::is_sorted(inserted.begin(), inserted.end())) << c.object;
    }
}

struct Record {
    QString uniqueId;
    int rank;
    // No test calls this directly; the searches that get only sort-key dictionaries reach a
    // record's values by name through it.
    QVariant valueForProperty(const QString& name) const
    {
        return name == "uniqueId" ? QVariant(uniqueId) : name == "rank" ? QVariant(rank) : QVariant();
    }
};
using RecordRef = std::shared_ptr<Record>;

RecordRef record(const QString& id, int rank = 0)
{
    // Each call makes a new object, so a match must come from comparing values and not from equal
    // pointers.
    return std::make_shared<Record>(Record{id, rank});
}

QVariantMap sortBy(const QString& name, bool up)
{
    return {{SortColumnNameKey, name}, {SortUpKey, up}};
}

TEST(FastSearch, SortsRecordsBySortKeysMostSignificantFirst)
{
    // Rank descending, then identifier ascending.
    const QVariantList properties = {sortBy("rank", false), sortBy("uniqueId", true)};
    // Already in the order that the keys ask for, as the searches expect: rank 3 before rank 1,
    // with b before d and a before c inside a rank.
    const QList<RecordRef> records = {record("b", 3), record("d", 3), record("a", 1), record("c", 1)};

    EXPECT_EQ(fastIndexOfObject(records, record("d", 3), properties), 1);
    EXPECT_EQ(fastIndexOfObject(records, record("c", 1), properties), 3);
    EXPECT_EQ(fastIndexOfObject(records, record("c", 3), properties), NotFound);
    // Rank 3 with identifier c belongs between b and d, hence 1, although a record named c sits at
    // index 3. Rank 5 goes in front of everything and rank 0 behind it.
    EXPECT_EQ(fastFindInsertIndexForObject(records, record("c", 3), properties), 1);
    EXPECT_EQ(fastFindInsertIndexForObject(records, record("z", 5), properties), 0);
    EXPECT_EQ(fastFindInsertIndexForObject(records, record("z", 0), properties), 4);
}

TEST(FastSearch, ComparisonFunctionsAndGettersOfTheirOwn)
{
    const QList<RecordRef> records = {record("a"), record("b"), record("c")};
    // Answers with the platform's comparison enum where compareInts returns an int, so the
    // searches have to accept both.
    const auto byId = [](const RecordRef& x, const RecordRef& y) {
        const int order = x->uniqueId.compare(y->uniqueId);
        return order < 0 ? platform::ComparisonResult::Ascending
                         : order > 0 ? platform::ComparisonResult::Descending : platform::ComparisonResult::Same;
    };
    EXPECT_EQ(fastIndexOfObject(records, record("b"), byId), 1);
    EXPECT_EQ(fastFindInsertIndexForObject(records, record("bb"), byId), 2);

    // The getter ignores the property name, so "any" need not exist on the record. It compares
    // upper-case identifiers, which is why "C" finds the record "c" at 2.
    const auto upperId = [](const RecordRef& r, const QString&) { return QVariant(r->uniqueId.toUpper()); };
    EXPECT_EQ(fastIndexOfObject(records, record("C"), {sortBy("any", true)}, upperId), 2);
}

TEST(FastSearch, DictionariesWithoutTheSortedValueComeFirst)
{
    const QVariantList rows = {QVariantMap{}, QVariantMap{{"name", "a"}}, QVariantMap{{"name", "b"}}};
    const QVariantList properties = {sortBy("name", true)};
    EXPECT_EQ(fastIndexOfObject(rows, QVariant(QVariantMap{{"name", "b"}}), properties), 2);
    EXPECT_EQ(fastIndexOfObject(rows, QVariant(QVariantMap{}), properties), 0);
    // "0" sorts before "a" but still after the row with no name, so its place is 1.
    EXPECT_EQ(fastFindInsertIndexForObject(rows, QVariant(QVariantMap{{"name", "0"}}), properties), 1);
}

TEST(DictionarySearch, FindsTheFirstDictionaryWhoseValueForTheKeyIsTheObject)
{
    // Row 1 holds "home" under a different key, and rows 2 and 3 both hold it under "calendar".
    // The expected 2 shows that the key counts and the first match wins.
    const QList<QVariantMap> rows = {{{"calendar", "work"}, {"n", 1}},
                                     {{"other", "home"}},
                                     {{"calendar", "home"}, {"n", 2}},
                                     {{"calendar", "home"}, {"n", 3}}};
    EXPECT_EQ(indexOfDictionaryWithObject(rows, "home", "calendar"), 2);
    EXPECT_EQ(searchForDictionaryWithObject(rows, "home", "calendar")->value("n"), 2);
    EXPECT_EQ(searchForDictionaryWithObject(rows, "play", "calendar"), std::nullopt);
    // A missing key never matches, not even a missing object.
    EXPECT_EQ(indexOfDictionaryWithObject(rows, QVariant(), "nothing"), NotFound);

    // The string at index 0 is no dictionary and must be passed over, even though it equals the
    // key.
    const QVariantList mixed = {QString("calendar"), QVariantMap{{"calendar", "home"}}};
    EXPECT_EQ(indexOfDictionaryWithObject(mixed, "home", "calendar"), 1);
    EXPECT_EQ(searchForDictionaryWithObject(QVariantList{}, "home", "calendar"), std::nullopt);
}

}  // namespace
