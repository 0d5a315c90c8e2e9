// The kit library: searches over 100,000 pictures in 200 kits through the
// browser's queries, each beside the same query written by hand against the
// same file and indexes with the sqlite3 API; and importing a 500-picture kit.
#include "bench/BenchmarkMain.h"
#include "vellumark-gui/YTKitRecords.h"
#include "vellumark-gui/YTVellumarkController.h"
#include "vellumark-gui/YTVellumarkModel.h"
#include "vellumark-gui/samples/YTSampleKits.h"

#include "platform/store/TextFolding.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// 200 kits of 500 pictures make the 100,000 that are searched.
constexpr int kKits = 200;
constexpr int kPicturesPerKit = 500;
const QString kAuthor = QStringLiteral("Designer 7");

// Created on the first call, which main makes before any benchmark runs. The controller in
// library() is built later and so destroyed earlier, which means the folder is removed only after
// the controller is gone.
QTemporaryDir& benchFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// A controller over a library of 200 generated kits, filled once.
YTVellumarkController& library()
{
    // The initializer runs once, on the first call. Each benchmark calls library() ahead of its
    // timed loop, so filling the library is not measured.
    static std::unique_ptr<YTVellumarkController> controller = [] {
        auto made = std::make_unique<YTVellumarkController>();
        platform::ObjectContext& context = *made->managedObjectContext();
        for (int k = 0; k < kKits; ++k) {
            // The authors repeat every 40 kits, so each has five. "Designer 7" gets kits 7, 47,
            // 87, 127 and 167, which is 2,500 pictures. The last argument differs for each kit,
            // from 1 to 200.
            const YTSampleKitSpec spec = generatedKitSpec(QStringLiteral("Kit %1").arg(k),
                QStringLiteral("Designer %1").arg(k % 40), kPicturesPerKit, static_cast<quint32>(k + 1));
            const auto info = sampleKitInfo(spec);
            const auto images = sampleImageRecords(spec);
            const auto kit = context.insertNewObject(YTKitEntity);
            fillKitRecord(*kit, *info, spec.name + QStringLiteral(".vellumark"));
            for (const auto& image : images) {
                const auto object = context.insertNewObject(YTObjectEntity);
                fillObjectRecord(*object, *image);
                object->setRelationship(QStringLiteral("kit"), kit);
            }
            fillKitSummaries(*kit, images);
        }
        // One save covers all kits. It has to succeed before BM_HandWrittenSearch opens the
        // library file through its own connection, and a failure stops the run rather than timing
        // an incomplete library.
        if (!context.save())
            std::abort();
        return made;
    }();
    return *controller;
}

// The criteria of one query, joined with AND. An empty field leaves its criterion out, and a type
// that begins with three spaces names a subtype.
struct Search {
    QStringList words;
    QString type;
    QString author;
    QString color;
};

const Search& search(int which)
{
    // The position in this list is the benchmark argument, so a new search also needs the ranges
    // of both search benchmarks extended.
    static const std::vector<Search> searches = {
        { { QStringLiteral("leaf"), QStringLiteral("garden") }, {}, {}, {} },
        { {}, QStringLiteral("   Ribbon"), {}, {} },
        { {}, {}, kAuthor, {} },
        { {}, {}, {}, QStringLiteral("Red") },
        { { QStringLiteral("leaf"), QStringLiteral("garden") }, QStringLiteral("Paper"), kAuthor,
            QStringLiteral("Gray") },
    };
    return searches.at(static_cast<size_t>(which));
}

void BM_StoreSearch(benchmark::State& state)
{
    YTVellumarkController& controller = library();
    const Search& s = search(static_cast<int>(state.range(0)));
    qsizetype found = 0;
    for (auto _ : state) {
        // An empty type is passed as "ALL TYPES" here, while the hand-written query simply adds no
        // condition for it.
        const auto objects = controller.objectsMatchingWords(s.words, nullptr, {},
            s.type.isEmpty() ? QStringLiteral("ALL TYPES") : s.type, s.author, s.color, {}, false, {}, {},
            {});
        found = objects.size();
        benchmark::DoNotOptimize(objects.data());
    }
    state.counters["pictures"] = static_cast<double>(found);
}

// The same query by hand through the sqlite3 API: the text the store needs,
// bound values, every column read into text.
int collate(void*, int aLength, const void* a, int bLength, const void* b)
{
    // SQLite passes lengths in bytes and does not promise a terminating zero, so both lengths have
    // to be handed on.
    return platform::compareUtf8IgnoringCase(
        static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

void BM_HandWrittenSearch(benchmark::State& state)
{
    // Called before the file is opened, because this creates and saves the library when no earlier
    // benchmark has done so.
    YTVellumarkController& controller = library();
    const Search& s = search(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(
            QFile::encodeName(controller.libraryPath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK)
        std::abort();
    // Must be registered before the statement is prepared: ORDER BY names this collation, and
    // SQLite refuses to prepare a statement with an unknown one.
    sqlite3_create_collation_v2(db, "store_nocase", SQLITE_UTF8, nullptr, collate, nullptr);
    // "WHERE 1" is true for every row, so each criterion below can be appended with a leading AND.
    // The 15 columns listed must match the count in the reading loop.
    QString sql = QStringLiteral(
        "SELECT o.id, o.UID, o.filename, o.name, o.type, o.subtype, o.orientation, o.paperType, "
        "o.numberOfPictures, o.tagString, o.primaryColorName, o.primaryColorValue, o.secondaryColorNames, "
        "o.secondaryColorValues, o.kit FROM Object AS o LEFT JOIN Kit AS k ON k.id = o.kit WHERE 1");
    // Values in the order of the question marks in the text; each condition added must append
    // exactly as many values as it has marks.
    QList<QByteArray> bindings;
    if (!s.author.isEmpty()) {
        sql += QStringLiteral(" AND k.author = ?");
        bindings.append(s.author.toUtf8());
    }
    // "   Ribbon" becomes type "Embellishment" and subtype "Ribbon", the text after the three
    // spaces.
    if (s.type.startsWith(QStringLiteral("   "))) {
        sql += QStringLiteral(" AND o.type = ? AND o.subtype = ?");
        bindings.append("Embellishment");
        bindings.append(s.type.mid(3).toUtf8());
    } else if (!s.type.isEmpty()) {
        sql += QStringLiteral(" AND o.type = ?");
        bindings.append(s.type.toUtf8());
    }
    if (!s.color.isEmpty()) {
        sql += QStringLiteral(" AND (o.primaryColorName = ? OR instr(o.secondaryColorNames, ?) > 0)");
        bindings.append(s.color.toUtf8());
        bindings.append(s.color.toUtf8());
    }
    // Each word adds a condition of its own, so a picture must contain all of them, each in either
    // its name or its tags. The word is folded because it is compared with the folded columns.
    for (const QString& word : s.words) {
        sql += QStringLiteral(
            " AND (instr(o.\"name:folded\", ?) > 0 OR instr(o.\"tagString:folded\", ?) > 0)");
        bindings.append(platform::foldedForSearch(word).toUtf8());
        bindings.append(platform::foldedForSearch(word).toUtf8());
    }
    // The id comes last to settle ties, which keeps the order of equal names fixed.
    sql += QStringLiteral(" ORDER BY o.type, o.subtype, o.name COLLATE store_nocase, o.id");
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // Prepared once outside the loop, so the times cover binding, stepping and reading but not
    // parsing the SQL.
    if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) != SQLITE_OK)
        std::abort();
    qsizetype found = 0;
    for (auto _ : state) {
        // Needed from the second pass on: SQLite rejects new bindings on a statement that has been
        // stepped and not reset.
        sqlite3_reset(statement);
        // SQLite numbers parameters from 1. SQLITE_STATIC makes it use the bytes without copying
        // them, so the list must stay unchanged until the statement is finalized.
        for (qsizetype i = 0; i < bindings.size(); ++i)
            sqlite3_bind_text(statement, static_cast<int>(i + 1), bindings.at(i).constData(),
                static_cast<int>(bindings.at(i).size()), SQLITE_STATIC);
        std::vector<std::vector<QString>> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<QString> row;
            row.reserve(15);
            for (int column = 0; column < 15; ++column) {
                // The text is fetched before its length, so that the byte count refers to the
                // UTF-8 form. A NULL column gives a null string.
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                row.push_back(
                    value ? QString::fromUtf8(value, sqlite3_column_bytes(statement, column)) : QString());
            }
            rows.push_back(std::move(row));
        }
        found = static_cast<qsizetype>(rows.size());
        benchmark::DoNotOptimize(rows.data());
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    state.counters["pictures"] = static_cast<double>(found);
}

// 0 two words, 1 type, 2 artist, 3 colour, 4 all four.
BENCHMARK(BM_StoreSearch)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenSearch)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_ImportKit(benchmark::State& state)
{
    YTVellumarkController& controller = library();
    // Written on the first call only and outside the timed loop; every iteration imports this same
    // package.
    static const QString package = [] {
        YTSampleKitSpec spec
            = generatedKitSpec(QStringLiteral("Import"), QStringLiteral("Bench"), kPicturesPerKit, 99);
        spec.uuid = QStringLiteral("IMPORT-BENCH");
        const QString path = benchFolder().path() + QStringLiteral("/Import.vellumark");
        if (!writeSampleKit(spec, path))
            std::abort();
        return path;
    }();
    for (auto _ : state)
        controller.importVellumark(package, 0, 1, false);
    // The value is multiplied by the iterations and divided by the measured time: 4 imports in 10
    // seconds would give 4 * 500 / 10 = 200 images per second.
    state.counters["images/s"] = benchmark::Counter(
        static_cast<double>(kPicturesPerKit), benchmark::Counter::kIsIterationInvariantRate);
}
// Registered after the searches, which by default run first and so see the library before anything
// is imported.
BENCHMARK(BM_ImportKit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The library lives in a folder of its own, never the user's.
    qputenv("XDG_DATA_HOME", QFile::encodeName(benchFolder().path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(benchFolder().path() + QStringLiteral("/config")));
    return runBenchmarks<QApplication>(argc, argv);
}
