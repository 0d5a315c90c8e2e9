// A 6000 × 4000 JPEG dropped on a shape placeholder: from the drop until the
// crop tools open on the filled placeholder, and the commit of that crop.
#include "bench/BenchmarkMain.h"
#include "bench/CanvasBenchPage.h"
#include "bench/SyntheticPhoto.h"

#include "labelora/model/RBPlainShapes.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using canvas_bench::CanvasPage;

// The synthetic photo at twice its size, written once as a JPEG.
const QString& largeJpeg()
{
    // Both statics live until the process ends, so the returned reference stays valid and the file
    // lasts as long as its folder. The folder comes first because the lambda uses it.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("large.jpg"));
        bench::photo().scaled(6000, 4000).save(file, "JPEG", 90);
        return file;
    }();
    return path;
}

std::shared_ptr<RBRectangle> addPlaceholder(CanvasPage& page)
{
    auto shape = std::make_shared<RBRectangle>();
    // The centre is (250, 250), the point at which both benchmarks drop the photo.
    shape->setBounds(QRectF(100, 100, 300, 300));
    shape->setIsPlaceholder(true);
    shape->setDrawPlaceholderText(true);
    shape->setPlaceholderTypeString(QStringLiteral("Photo"));
    page.document.insertGraphic(shape, 0, 0, 0);
    page.view.selectGraphic(shape);
    return shape;
}

void BM_DropOnShapePlaceholderUntilCropTools(benchmark::State& state)
{
    // The first call scales and encodes the photo, so it is made here, outside the measured loop.
    const QString path = largeJpeg();
    for (auto _ : state) {
        state.PauseTiming();
        // The drop fills the placeholder, so each pass needs a fresh page with an unfilled one.
        CanvasPage page(0);
        const auto shape = addPlaceholder(page);
        state.ResumeTiming();
        // The image argument is empty, so the photo comes from the file path alone.
        page.view.replacePlaceholderGraphic(shape, QImage(), path, QPointF(250, 250));
        benchmark::DoNotOptimize(page.view.croppingImage());
        state.PauseTiming();
        page.view.cancelCrop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DropOnShapePlaceholderUntilCropTools)->Unit(benchmark::kMillisecond);

void BM_CommitPlaceholderCrop(benchmark::State& state)
{
    const QString path = largeJpeg();
    for (auto _ : state) {
        state.PauseTiming();
        CanvasPage page(0);
        const auto shape = addPlaceholder(page);
        // Opens the crop that finishCroppingImage commits below. It runs while the clock is
        // stopped, which keeps the drop out of the result.
        page.view.replacePlaceholderGraphic(shape, QImage(), path, QPointF(250, 250));
        state.ResumeTiming();
        page.view.finishCroppingImage();
        benchmark::DoNotOptimize(shape->isImageCrop());
    }
}
BENCHMARK(BM_CommitPlaceholderCrop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
