// The image browser view with 10,000 items scrolled frame by frame offscreen:
// main-thread time per frame (painting and taking in arrived thumbnails),
// thumbnails decoded per second and the peak size of the cache, cold (empty
// cache) and warm (scrolling back over what is cached).
#include "bench/BenchmarkMain.h"
#include "platform/appkit/ImageBrowserView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int itemCount = 10000;
constexpr int fileCount = 200;
constexpr int scrollStep = 40;

class Items : public platform::ImageBrowserDataSource {
public:
    explicit Items(const QString& folder)
    {
        for (int i = 0; i < fileCount; ++i) {
            QImage image(480, 360, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 359 / fileCount, 180, 220));
            const QString path = folder + QStringLiteral("/%1_thumbnail.png").arg(i);
            image.save(path, "PNG");
            _paths.append(path);
        }
    }
    qsizetype numberOfItemsInImageBrowser(platform::ImageBrowserView*) override { return itemCount; }
    platform::ImageBrowserItem imageBrowserItemAtIndex(platform::ImageBrowserView*, qsizetype index) override
    {
        platform::ImageBrowserItem item;
        item.imageUID = QString::number(index);
        item.representationPath = _paths.at(index % fileCount);
        item.imageVersion = 1;
        item.imageTitle = QStringLiteral("Picture %1").arg(index);
        return item;
    }

private:
    QStringList _paths;
};

struct Frames {
    std::vector<double> milliseconds;
    double seconds = 0;
};

Frames scroll(platform::ImageBrowserView& view, int from, int to)
{
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    Frames frames;
    QElapsedTimer wall;
    wall.start();
    const int step = from <= to ? scrollStep : -scrollStep;
    for (int value = from; step > 0 ? value <= to : value >= to; value += step) {
        QElapsedTimer frame;
        frame.start();
        view.verticalScrollBar()->setValue(value);
        view.viewport()->render(&target);
        QCoreApplication::processEvents();
        frames.milliseconds.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
    frames.seconds = double(wall.nsecsElapsed()) / 1e9;
    return frames;
}

void report(benchmark::State& state, Frames frames, qint64 decoded, const platform::ImageBrowserView& view)
{
    std::sort(frames.milliseconds.begin(), frames.milliseconds.end());
    const auto at = [&](double fraction) {
        return frames.milliseconds[size_t(fraction * double(frames.milliseconds.size() - 1))];
    };
    state.counters["frames"] = double(frames.milliseconds.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["decoded_per_s"] = double(decoded) / frames.seconds;
    state.counters["peak_cache_MiB"] = double(view.thumbnailCache().peakByteCount()) / (1024.0 * 1024.0);
}

void BM_ImageBrowserScroll(benchmark::State& state)
{
    const bool warm = state.range(0) != 0;
    QTemporaryDir folder;
    Items items(folder.path());
    for (auto _ : state) {
        platform::ImageBrowserView view;
        view.resize(800, 600);
        view.setCellSize(QSizeF(100, 100));
        view.setCellsStyleMask(platform::ImageBrowserView::CellsStyleTitled);
        view.setBackgroundColor(QColor(212, 221, 230));
        view.setDataSource(&items);
        view.show();
        QScrollBar* bar = view.verticalScrollBar();
        const int end = bar->maximum();
        if (!warm) {
            report(state, scroll(view, 0, end), view.thumbnailLoader().decodedCount(), view);
            continue;
        }
        // Fill the cache over the last screens, let every read land, then scroll back over them.
        const int start = std::max(0, end - 20 * view.viewport()->height());
        scroll(view, start, end);
        while (view.thumbnailLoader().pendingCount() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        scroll(view, end, start);
        const qint64 before = view.thumbnailLoader().decodedCount();
        const Frames frames = scroll(view, start, end);
        report(state, frames, view.thumbnailLoader().decodedCount() - before, view);
    }
}
BENCHMARK(BM_ImageBrowserScroll)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
