// The sample kits the suite ships come out byte for byte the same at every build.
#include "vellumark-gui/samples/YTSampleKits.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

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
