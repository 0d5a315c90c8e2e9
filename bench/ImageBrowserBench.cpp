// The image browser view with 10,000 items scrolled frame by frame offscreen:
// main-thread time per frame (painting and taking in arrived thumbnails),
// thumbnails decoded per second and the peak size of the cache, cold (empty
// cache) and warm (scrolling back over what is cached).
#include "bench/BenchmarkMain.h"
#include "bench/GridScrolling.h"
#include "platform/appkit/ImageBrowserView.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int itemCount = 10000;
constexpr int fileCount = 200;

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
        bench::measureScrolling(state, view, warm);
    }
}
BENCHMARK(BM_ImageBrowserScroll)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
