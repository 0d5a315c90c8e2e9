// The address book on a folder of 10,000 cards: reading the folder (also of
// 100,000 cards), and a two-word search (each word or-combined over every person property, the
// results of the words intersected). Peak memory is measured from outside
// (/usr/bin/time -v, maximum resident set size).
#include "bench/BenchmarkMain.h"
#include "bench/CardFolder.h"
#include "platform/addressbook/ABAddressBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <malloc.h>

using namespace platform;

namespace {

using bench::cardFolder;

std::vector<std::shared_ptr<ABRecord>> wordMatches(const ABAddressBook& book, const QString& word)
{
    std::vector<ABSearchElementRef> elements;
    for (const QString& property : ABPerson::properties())
        elements.push_back(ABSearchElement::searchElementForProperty(
            property, {}, {}, word, kABContainsSubStringCaseInsensitive));
    return book.recordsMatchingSearchElement(
        ABSearchElement::searchElementForConjunction(kABSearchOr, std::move(elements)));
}

// Counter "heapMB": the heap the book holds once read.
void BM_OpenFolder(benchmark::State& state)
{
    const QString folder = cardFolder(int(state.range(0)));
    if (folder.isEmpty())
        state.SkipWithError("the folder could not be written");
    double held = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
        ABAddressBook book(folder);
        benchmark::DoNotOptimize(book.people().size());
        held = double(mallinfo2().uordblks + mallinfo2().hblkhd - before) / (1024.0 * 1024.0);
    }
    state.counters["heapMB"] = held;
}
BENCHMARK(BM_OpenFolder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TwoWordSearch(benchmark::State& state)
{
    const ABAddressBook book(cardFolder());
    size_t found = 0;
    for (auto _ : state) {
        auto result = wordMatches(book, QStringLiteral("berlin"));
        const auto second = wordMatches(book, QStringLiteral("given4"));
        std::erase_if(result, [&second](const auto& record) {
            return std::find(second.begin(), second.end(), record) == second.end();
        });
        found = result.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_TwoWordSearch)->Unit(benchmark::kMillisecond);

// A folder of far more cards than the address book reads (20 files of 30,000
// cards): reading stops, with an error, at the file that would pass the cap.
void BM_OpenFolderPastTheCap(benchmark::State& state)
{
    static QTemporaryDir folder;
    static const bool written = [] {
        for (int file = 0; file < 20; ++file) {
            QByteArray text;
            for (int card = 0; card < 30000; ++card)
                text += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Card " + QByteArray::number(file * 30000 + card)
                    + "\r\nEND:VCARD\r\n";
            QFile out(QDir(folder.path())
                          .filePath(QStringLiteral("cards%1.vcf").arg(file, 2, 10, QLatin1Char('0'))));
            if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
                return false;
        }
        return true;
    }();
    if (!written)
        state.SkipWithError("the folder could not be written");
    size_t read = 0;
    for (auto _ : state) {
        ABAddressBook book(folder.path());
        read = book.people().size();
        if (book.readError().isNull())
            state.SkipWithError("the cap did not stop the reading");
    }
    state.counters["people"] = double(read);
}
BENCHMARK(BM_OpenFolderPastTheCap)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The cards are written before any timing starts.
    return runBenchmarks<QCoreApplication>(argc, argv, [] { cardFolder(); });
}
