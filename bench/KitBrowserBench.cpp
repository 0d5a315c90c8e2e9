// The kit browser's graphics grid over one kit of 10,000 pictures, scrolled
// offscreen frame by frame, cold (nothing read yet) and warm (scrolling back
// over what is cached): main-thread time per frame (painting, taking in the
// thumbnails that arrived), thumbnails decoded per second, and the peak size
// of the thumbnail cache.
#include "bench/BenchmarkMain.h"
#include "bench/GridScrolling.h"
#include "vellumark-gui/YTImageBrowserView.h"
#include "vellumark-gui/YTKitRecords.h"
#include "vellumark-gui/YTLibraryPath.h"
#include "vellumark-gui/YTVellumarkController.h"
#include "vellumark-gui/YTVellumarkModel.h"
#include "vellumark-gui/samples/YTSampleKits.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPictures = 10000;
constexpr int kDistinctThumbnails = 200;
const QString kKitFolder = QStringLiteral("Bench Kit.vellumark");

// A controller over a library of one kit of 10,000 pictures with their thumbnails on disk.
YTVellumarkController& library()
{
    static std::unique_ptr<YTVellumarkController> controller = [] {
        auto made = std::make_unique<YTVellumarkController>();
        platform::ObjectContext& context = *made->managedObjectContext();
        const YTSampleKitSpec spec
            = generatedKitSpec(QStringLiteral("Bench Kit"), QStringLiteral("Ann Lee"), kPictures, 7);
        const auto images = sampleImageRecords(spec);
        const auto kit = context.insertNewObject(YTKitEntity);
        fillKitRecord(*kit, *sampleKitInfo(spec), kKitFolder);
        const QString thumbnails
            = YTLibraryPath + QStringLiteral("/Kits/") + kKitFolder + QStringLiteral("/Thumbnails");
        QDir().mkpath(thumbnails);
        QStringList distinct;
        for (int i = 0; i < kDistinctThumbnails; ++i) {
            QImage picture(128, 128, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 359 / kDistinctThumbnails, 160, 220));
            const QString path = thumbnails + QStringLiteral("/distinct-%1.png").arg(i);
            picture.save(path, "PNG");
            distinct.append(path);
        }
        for (qsizetype i = 0; i < images.size(); ++i) {
            const auto object = context.insertNewObject(YTObjectEntity);
            fillObjectRecord(*object, *images.at(i));
            object->setRelationship(QStringLiteral("kit"), kit);
            // Every picture's own thumbnail file, hard links to the distinct ones.
            const QString name = images.at(i)->filename();
            const QString path = thumbnails + QLatin1Char('/') + name.left(name.lastIndexOf(QLatin1Char('.')))
                + QStringLiteral("_thumbnail.png");
            if (::link(QFile::encodeName(distinct.at(i % kDistinctThumbnails)).constData(),
                    QFile::encodeName(path).constData())
                != 0)
                std::abort();
        }
        fillKitSummaries(*kit, images);
        if (!context.save())
            std::abort();
        return made;
    }();
    return *controller;
}

void BM_KitBrowserGraphicsScroll(benchmark::State& state)
{
    const bool warm = state.range(0) != 0;
    YTVellumarkController& controller = library();
    // Cells of 100 points in an 800-point grid: (256 - 40) t + 40 = 100.
    platform::UserDefaults::standardUserDefaults().setDouble(1.0 + 60.0 / 216.0, YTZoomSettingG);
    for (auto _ : state) {
        QWidget* view = controller.view();
        view->resize(800, 600);
        view->show();
        controller.switchToMode(0, controller.mode(), true);
        controller.setSelectedKit(controller.allKits().first());
        controller.switchToMode(3, 2, true);
        auto* grid = view->findChild<YTImageBrowserView*>(QStringLiteral("_imageBrowserG"));
        if (!grid || grid->numberOfItems() != kPictures)
            std::abort();
        // An empty cache for the cold run: the grid is read anew.
        grid->setThumbnailCacheLimit(0);
        grid->setThumbnailCacheLimit(64 * 1024 * 1024);
        bench::measureScrolling(state, *grid, warm);
    }
}
BENCHMARK(BM_KitBrowserGraphicsScroll)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A library of its own, out of the user's.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    return runBenchmarks<QApplication>(argc, argv);
}
