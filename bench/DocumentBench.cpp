// Design documents of 20 pages of 200 graphics each: saving the package,
// opening it, and the document dictionary alone, without the files.
#include "bench/BenchmarkMain.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphic.h"

#include "platform/foundation/Color.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

// Times a design of 4,000 graphics on its way to and from disk, and the same conversion in memory,
// so that the difference shows what the files cost. Each benchmark builds its design with
// largeDesign() before its loop, and the fixed seed makes all of them work on equal content.
// main() first points the settings folders at the temporary folder, then hands runBenchmarks a
// setup that moves the auto-recover folder there too.
constexpr int kPages = 20;
constexpr int kGraphicsPerPage = 200;

QTemporaryDir& benchFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// Graphics scattered over the label, turned, filled, stroked and shadowed, on the front layer.
std::unique_ptr<RBDocument> largeDesign()
{
    auto document = std::make_unique<RBDocument>();
    // A constant seed gives the same positions and angles on each call.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> position(0, 200);
    std::uniform_real_distribution<double> angle(0, 360);
    for (int page = 0; page < kPages; ++page) {
        // A new document already has its first page, so only pages 1 to 19 are added, each with
        // two empty layers.
        if (page > 0)
            document->addPageWithGraphics({ RBLayer(), RBLayer() });
        for (int i = 0; i < kGraphicsPerPage; ++i) {
            auto graphic = std::make_shared<RBGraphic>();
            graphic->setBounds(QRectF(position(random), position(random) / 2, 30, 20));
            graphic->setRotation(angle(random));
            graphic->setFillType(RBGraphic::SolidFill);
            graphic->setFillColor(platform::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1));
            graphic->setStrokeLineWidth(1.5);
            graphic->setShadowInfo(1, 3, 3, 90, 0.25, nullptr);
            // Index i puts each graphic after the ones before it, in layer 1, the second of the
            // page's two.
            document->insertGraphic(graphic, i, 1, page);
        }
    }
    // Drops the undo records of building the design, so they are not kept alive while it is
    // measured.
    document->undoManager()->removeAllActions();
    return document;
}

void BM_SaveDesign(benchmark::State& state)
{
    const std::unique_ptr<RBDocument> document = largeDesign();
    const QString path = benchFolder().filePath("save.quomlb");
    for (auto _ : state) {
        state.PauseTiming();
        // The package is a folder. Removing it with the clock stopped makes each pass write a
        // complete new one.
        QDir(path).removeRecursively();
        state.ResumeTiming();
        if (!document->saveDocumentTo(path, {}, nullptr))
            state.SkipWithError("the design was not saved");
    }
    // Counts 20 × 200 = 4,000 items a pass, so the reported rate is graphics per second.
    state.SetItemsProcessed(state.iterations() * kPages * kGraphicsPerPage);
}
BENCHMARK(BM_SaveDesign)->Unit(benchmark::kMillisecond);

void BM_OpenDesign(benchmark::State& state)
{
    const QString path = benchFolder().filePath("open.quomlb");
    // The package is written once, outside the timing, and a failure ends the benchmark before its
    // loop.
    if (!largeDesign()->saveDocumentTo(path, {}, nullptr)) {
        state.SkipWithError("the design was not saved");
        return;
    }
    for (auto _ : state) {
        // A fresh document for each pass, so its construction and destruction are part of the
        // time.
        RBDocument document;
        if (!document.initWithContentsOfFile(path, {}, nullptr))
            state.SkipWithError("the design did not open");
        benchmark::DoNotOptimize(document.numPages());
    }
    state.SetItemsProcessed(state.iterations() * kPages * kGraphicsPerPage);
}
BENCHMARK(BM_OpenDesign)->Unit(benchmark::kMillisecond);

void BM_DocumentDataAlone(benchmark::State& state)
{
    const std::unique_ptr<RBDocument> document = largeDesign();
    for (auto _ : state)
        benchmark::DoNotOptimize(document->documentData());
    state.SetItemsProcessed(state.iterations() * kPages * kGraphicsPerPage);
}
BENCHMARK(BM_DocumentDataAlone)->Unit(benchmark::kMillisecond);

void BM_LoadDataRepresentationAlone(benchmark::State& state)
{
    // The bytes are made once and outlive the temporary design they came from.
    const QByteArray data = largeDesign()->documentData();
    for (auto _ : state) {
        RBDocument document;
        if (!document.loadDataRepresentation(data, RBLabelsDocumentType, nullptr))
            state.SkipWithError("the data did not load");
        benchmark::DoNotOptimize(document.numPages());
    }
    state.SetItemsProcessed(state.iterations() * kPages * kGraphicsPerPage);
}
BENCHMARK(BM_LoadDataRepresentationAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Settings and copies stay in the benchmark's own folder.
    for (const char* variable : { "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME" })
        qputenv(variable, benchFolder().path().toLocal8Bit());
    return runBenchmarks<QGuiApplication>(
        argc, argv, [] { RBDocument::setAutoRecoverFolder(benchFolder().filePath("AutoRecover")); });
}
