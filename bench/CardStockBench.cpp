// Building the paper maker lists of the "MultiUse Labels" project folder of
// the generated card-stock catalogue (about 1,100 sheets in some 60 files), as
// the wizard does at every project selection, and the maker pop-up's items.
#include "BenchmarkMain.h"

#include "labelora/shell/RBCardStockCatalog.h"

#include <QCoreApplication>

namespace {

const QString folder = QStringLiteral(LABELORA_CARD_STOCKS "/MultiUse Labels/");

void BM_BuildManufacturerArrays(benchmark::State& state)
{
    qsizetype sheets = 0;
    for (auto _ : state) {
        const RBManufacturerLists lists = rbcardstock::buildManufacturerArrays(folder, false);
        benchmark::DoNotOptimize(rbcardstock::manufacturerPopupItems(lists, false));
        sheets = 0;
        for (const auto* list : { &lists.us, &lists.a4 })
            for (const RBManufacturerEntry& e : *list)
                sheets += e.cards.size();
    }
    state.counters["sheets"] = double(sheets);
}
BENCHMARK(BM_BuildManufacturerArrays)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
