// The address book on a folder of 10,000 cards: reading the folder, and a
// two-word search (each word or-combined over every person property, the
// results of the words intersected). Memory is measured from outside
// (/usr/bin/time -v, maximum resident set size).
#include "bench/BenchmarkMain.h"
#include "platform/addressbook/ABAddressBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace platform;

namespace {

constexpr int cardCount = 10000;

QString cardFolder()
{
    static QTemporaryDir folder;
    static const bool written = [] {
        const char* cities[] = { "Berlin", "Paris", "Springfield", "Oslo", "Lisbon" };
        for (int i = 0; i < cardCount; ++i) {
            QFile file(QDir(folder.path()).filePath(QStringLiteral("%1.vcf").arg(i)));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-%1\r\nFN:Person %1\r\n"
                                      "N:Surname%1;Given%2;;;\r\nORG:Company %3\r\n"
                                      "TEL;TYPE=CELL:+49 170 %1\r\nEMAIL;TYPE=WORK:person%1@example.org\r\n"
                                      "item1.ADR;TYPE=HOME:;;%1 Main Street;%4;;%5;Country\r\n"
                                      "item1.X-ABADR:de\r\nNOTE:Met at the conference in %4\r\nEND:VCARD\r\n")
                           .arg(i)
                           .arg(i % 97)
                           .arg(i % 31)
                           .arg(cities[i % 5])
                           .arg(10000 + i)
                           .toUtf8());
        }
        return true;
    }();
    return written ? folder.path() : QString();
}

std::vector<std::shared_ptr<ABRecord>> wordMatches(const ABAddressBook& book, const QString& word)
{
    std::vector<ABSearchElementRef> elements;
    for (const QString& property : ABPerson::properties())
        elements.push_back(ABSearchElement::searchElementForProperty(
            property, {}, {}, word, kABContainsSubStringCaseInsensitive));
    return book.recordsMatchingSearchElement(
        ABSearchElement::searchElementForConjunction(kABSearchOr, std::move(elements)));
}

void BM_OpenFolder(benchmark::State& state)
{
    for (auto _ : state) {
        ABAddressBook book(cardFolder());
        benchmark::DoNotOptimize(book.people().size());
    }
}
BENCHMARK(BM_OpenFolder)->Unit(benchmark::kMillisecond);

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

} // namespace

int main(int argc, char** argv)
{
    // The cards are written before any timing starts.
    return runBenchmarks<QCoreApplication>(argc, argv, [] { cardFolder(); });
}
