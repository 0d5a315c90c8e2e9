// The favourites drawer over a store of 10,000 entries: opening it (the file
// checked, the collection's entries and thumbnails loaded) and adding 200
// picture files in one command, with the store's size.
#include "BenchmarkMain.h"

#include "labelora/shell/RBLibraryController.h"
#include "labelora/shell/RBLibraryStore.h"
#include "labelora/shell/RBSettings.h"

#include "platform/appkit/Alert.h"
#include "platform/graphics/ImageWriting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Fills a favourites store on disk with generated pictures, then times a library controller
// opening it and adding files to it. The store is built directly through RBLibraryStore outside
// the timed loops, while the timed work goes through RBLibraryController. Both benchmarks use the
// same store name in one shared temporary folder and point RBApplicationSupportPath at that folder
// before creating a controller.
constexpr int StoredEntries = 10'000;
constexpr int AddedPictures = 200;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QByteArray picture(int i, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // The remainder keeps the hue within 0 to 359: picture 400 gets hue 40, the same as picture
    // 40, and the number drawn on top tells them apart.
    image.fill(QColor::fromHsv(i % 360, 180, 220));
    QPainter painter(&image);
    painter.drawEllipse(QRect(width / 8, height / 8, width * 3 / 4, height * 3 / 4));
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, QString::number(i));
    // Painting has to end before the image is encoded.
    painter.end();
    return platform::PNGRepresentation(image);
}

qint64 storeSize(const QString& path)
{
    // Recent changes can sit in the write-ahead log beside the store, so both files count.
    // QFileInfo reports 0 for a file that does not exist, so a missing log needs no check.
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

// A favourites store of 10,000 entries with their thumbnails and pictures.
QString makeStore(const QString& name)
{
    const QString path = folder().filePath(name);
    // Both benchmarks pass the same name, so the earlier file is deleted first.
    QFile::remove(path);
    RBLibraryStore store;
    store.open(path, false, nullptr);
    store.addCollection(QStringLiteral("My Favorites"), QStringLiteral("Standard"));
    store.saveChanges(nullptr);
    // Relies on the collection just saved: the list must come back, and neither it nor the
    // category list may be empty, since first() needs an element.
    const RBStoredObjectRef category = store.categoriesOf(store.collections(nullptr)->first()).first();
    QList<RBLibraryEntryContents> entries;
    for (int i = 0; i < StoredEntries; ++i) {
        RBLibraryEntryContents entry;
        entry.name = QStringLiteral("Picture %1").arg(i);
        entry.thumbnail = picture(i, 120, 90);
        entry.imageData = picture(i, 400, 300);
        entries.append(entry);
    }
    // The entries go in with one call and one save, not a save for each picture.
    store.insertEntries(entries, category, 0);
    store.saveChanges(nullptr);
    return path;
}

void BM_FavoritesOpenDrawer(benchmark::State& state)
{
    // Static, so repeated calls of this benchmark reuse the store.
    static const QString path = makeStore(QStringLiteral("Favorites"));
    RBApplicationSupportPath = folder().path() + QStringLiteral("/");
    qint64 shown = 0;
    for (auto _ : state) {
        // Made anew in each iteration, so every pass measures a full open, and its destruction as
        // well.
        RBLibraryController controller(QStringLiteral("Favorites"));
        shown = controller.graphicCount();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["entries"] = double(shown);
    state.counters["store_MB"] = double(storeSize(path)) / 1e6;
}
BENCHMARK(BM_FavoritesOpenDrawer)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FavoritesAdd200Pictures(benchmark::State& state)
{
    // A separate static from the one in the drawer benchmark, so the store is built again here.
    static const QString path = makeStore(QStringLiteral("Favorites"));
    RBApplicationSupportPath = folder().path() + QStringLiteral("/");
    QStringList files;
    for (int i = 0; i < AddedPictures; ++i) {
        const QString file = folder().filePath(QStringLiteral("add%1.png").arg(i));
        // The file object ends with each pass, which closes the file before the controller reads
        // it.
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(picture(i, 1600, 1200));
        files.append(file);
    }
    // One controller serves all iterations, so additions pile up: if every file is accepted, three
    // passes end at 10,000 + 3 x 200 = 10,600 entries.
    RBLibraryController controller(QStringLiteral("Favorites"));
    for (auto _ : state)
        controller.addImageFilesToLibrary(files, true);
    state.counters["entries"] = double(controller.graphicCount());
    state.counters["store_MB"] = double(storeSize(path)) / 1e6;
}
BENCHMARK(BM_FavoritesAdd200Pictures)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Set before the application object exists, so that the paths Qt derives from these variables
    // lie in the temporary home.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    // Answers each alert with its first button, so that no run waits for a user.
    platform::Alert::setResponderForTesting(
        [](platform::Alert&) { return qint64(platform::AlertFirstButtonReturn); });
    return runBenchmarks<QApplication>(argc, argv);
}
