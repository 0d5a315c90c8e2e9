// The sample kits the suite ships: every stamp shows the shape its name
// and tags promise, since a search for a shape finds it by them, and the
// kits come out byte for byte the same at every build.
#include "vellumark-gui/samples/YTSampleKits.h"

#include "Vellumark/source/Framework/VellumarkConstants.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The part of the bounding box of the picture's opaque pixels that they fill:
// about 0.79 for a circle, nearly all of it for a badge, under half for a star.
double filledPartOfBounds(const QImage& picture)
{
    int left = picture.width();
    int right = -1;
    int top = picture.height();
    int bottom = -1;
    qint64 filled = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) < 128)
                continue;
            ++filled;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left)
        return 0;
    return double(filled) / (double(right - left + 1) * double(bottom - top + 1));
}

TEST(YTSampleKits, EveryStampShowsTheShapeItIsNamedFor)
{
    struct Band {
        const char* shape;
        double low;
        double high;
    };
    const Band bands[] = { { "circle", 0.74, 0.84 }, { "badge", 0.88, 1.0 }, { "star", 0.15, 0.55 },
        { "heart", 0.56, 0.73 } };
    QTemporaryDir folder;
    int stamps = 0;
    for (YTSampleKitSpec kit : labeloraSampleKits()) {
        if (kit.kitType != VKStampKitType)
            continue;
        kit.pixelSize = 120;
        const QString path = folder.filePath(kit.name + QStringLiteral(".vellumark"));
        ASSERT_TRUE(writeSampleKit(kit, path)) << kit.name.toStdString();
        const QDir images(path + QStringLiteral("/Images"));
        for (const QString& file : images.entryList({ QStringLiteral("*.png") }, QDir::Files)) {
            const QString shape = file.section(QLatin1Char('-'), 0, 0);
            const double part = filledPartOfBounds(QImage(images.filePath(file)));
            bool known = false;
            for (const Band& band : bands) {
                if (shape != QLatin1String(band.shape))
                    continue;
                known = true;
                EXPECT_GE(part, band.low) << file.toStdString();
                EXPECT_LE(part, band.high) << file.toStdString();
            }
            EXPECT_TRUE(known) << file.toStdString();
            ++stamps;
        }
    }
    EXPECT_EQ(stamps, 18);
}

// Each file below the folder, by its path inside it, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files.insert(path.mid(folder.size()), file.readAll());
    }
    return files;
}

QMap<QString, QByteArray> writtenSampleKits()
{
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    for (YTSampleKitSpec spec : labeloraSampleKits()) {
        spec.pixelSize = 32;
        platform::Error error;
        EXPECT_TRUE(writeSampleKit(spec, folder.filePath(spec.name + QStringLiteral(".vellumark")), &error))
            << error.localizedDescription().toStdString();
    }
    return filesBelow(folder.path());
}

TEST(YTSampleKits, AreTheSameAtEveryWriting)
{
    const QMap<QString, QByteArray> first = writtenSampleKits();
    ASSERT_FALSE(first.isEmpty());
    // Past the next whole second, the finest a kit's dates keep.
    QThread::msleep(1100);
    const QMap<QString, QByteArray> second = writtenSampleKits();
    EXPECT_EQ(first.keys(), second.keys());
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        EXPECT_TRUE(second.value(it.key()) == it.value()) << it.key().toStdString();
}

} // namespace
