// The photo browser over the user's pictures folder: its folders, name
// search and double-click, and the shared thumbnail cache it reads.
#include "frameworks/VARureru/QKClipArtController.h"
#include "frameworks/VARureru/QKClipArtBrowserView.h"
#include "frameworks/VARureru/QKFreedesktopThumbnails.h"
#include "frameworks/VARureru/QKPictureFolders.h"

#include "platform/appkit/ThumbnailLoader.h"
#include "platform/foundation/StandardFolders.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Saves a plain red picture, in the format its suffix names. The folder is made first, because
// saving does not create it. A failed ASSERT here leaves only this helper; the test itself goes
// on.
void writePicture(const QString& path, const QSize& size = QSize(40, 30))
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
}

// Stands in for the host: it overrides the insertion hook and keeps the paths in order, so that
// tests can check what was inserted and how often.
class Recorder : public QKClipArtController {
public:
    Recorder()
        : QKClipArtController(2)
    {
    }
    QStringList inserted;

protected:
    void insertImageAtPath(const QString& path) override { inserted.append(path); }
};

// Deletes the whole pictures folder before and after each test and rebuilds it with a small known
// tree, so that no file left by one test reaches the next.
class PicturesFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = platform::picturesFolder();
        QDir(root).removeRecursively();
        writePicture(root + "/Beach.png");
        // Only the last suffix counts, so this is a picture in spite of the ".txt" in its name.
        writePicture(root + "/notes.txt.png");
        QFile text(root + "/readme.txt");
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        writePicture(root + "/Trips/paris 2.jpg");
        writePicture(root + "/Trips/Paris 10.jpg");
        // The folder name starts with a dot, so neither the folder nor its picture may show up in
        // the lists.
        writePicture(root + "/.hidden/secret.png");
        QDir().mkpath(root + "/Empty");
    }
    void TearDown() override { QDir(root).removeRecursively(); }
    QString root;
};

TEST_F(PicturesFolder, ListsTheRootThenItsVisibleFoldersAndTheirPicturesByName)
{
    // A folder without pictures is still listed; the hidden one is not.
    EXPECT_EQ(QKPictureFolders::foldersUnder(root), QStringList({ root, root + "/Empty", root + "/Trips" }));
    // The order ignores case and compares digits as characters, so 10 comes before 2.
    EXPECT_EQ(QKPictureFolders::picturesInFolder(root + "/Trips", QString()),
        QStringList({ root + "/Trips/Paris 10.jpg", root + "/Trips/paris 2.jpg" }));
    EXPECT_EQ(QKPictureFolders::picturesInFolder(root, QStringLiteral("BEACH")),
        QStringList({ root + "/Beach.png" }));
    EXPECT_TRUE(QKPictureFolders::picturesInFolder(root + "/Empty", QString()).isEmpty());
}

TEST_F(PicturesFolder, HoldsAPictureOnlyWhenOneIsThere)
{
    EXPECT_TRUE(QKPictureFolders::folderHoldsPicture(root));
    // Needs a folder that exists but is empty; the next line covers one that does not exist.
    EXPECT_FALSE(QKPictureFolders::folderHoldsPicture(root + "/Empty"));
    EXPECT_FALSE(QKPictureFolders::folderHoldsPicture(root + "/Missing"));
}

TEST_F(PicturesFolder, TheBrowserShowsTheChosenFolderFilteredByNameAndInsertsOnDoubleClick)
{
    Recorder browser;
    browser.view();
    browser.cleanupAfterLoading();
    // No folder has been chosen, so the first one, the root, is shown.
    browser.tableViewSelectionDidChange();
    browser.processSearchStr();
    EXPECT_EQ(browser.folders().size(), 3);
    // Pictures in sub-folders are not part of the root's grid, and readme.txt is no picture.
    EXPECT_EQ(browser.pictures(), QStringList({ root + "/Beach.png", root + "/notes.txt.png" }));

    browser.processSearchStr(QStringLiteral("note"));
    EXPECT_EQ(browser.pictures(), QStringList({ root + "/notes.txt.png" }));
    // Indexes count within the filtered list: 0 was Beach.png before the search and is
    // notes.txt.png now.
    browser.imageBrowserCellWasDoubleClickedAtIndex(browser.browserView(), 0);
    EXPECT_EQ(browser.inserted, QStringList({ root + "/notes.txt.png" }));
    // Index 5 lies past the single picture shown, so nothing more may be inserted.
    browser.imageBrowserCellWasDoubleClickedAtIndex(browser.browserView(), 5);
    EXPECT_EQ(browser.inserted.size(), 1);
}

TEST_F(PicturesFolder, ADoubleClickOnACellInsertsItsPicture)
{
    Recorder browser;
    // The view gets a size and is shown before a cell's frame is asked for.
    browser.view()->resize(300, 400);
    browser.view()->show();
    browser.cleanupAfterLoading();
    browser.tableViewSelectionDidChange();
    platform::ImageBrowserView& grid = *browser.browserView();
    // Cell 1 is the second picture by name, notes.txt.png.
    const QPointF centre = grid.itemFrameAtIndex(1).center();
    // Press, release and double-click are sent in the order Qt delivers them for a real one.
    // sendEvent returns after the event is handled, so the result can be checked at once.
    QMouseEvent press(QEvent::MouseButtonPress, centre, grid.viewport()->mapToGlobal(centre), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, grid.viewport()->mapToGlobal(centre),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &release);
    QMouseEvent twice(QEvent::MouseButtonDblClick, centre, grid.viewport()->mapToGlobal(centre),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &twice);
    EXPECT_EQ(browser.inserted, QStringList({ root + "/notes.txt.png" }));
}

TEST_F(PicturesFolder, PicturesDragOutAsFiles)
{
    Recorder browser;
    // view() is not called first in this test, so the browser must exist by the time browserView()
    // is used below.
    browser.cleanupAfterLoading();
    browser.tableViewSelectionDidChange();
    platform::Pasteboard pasteboard;
    // Index 7 is past the two pictures: it is left out while the valid ones are still written.
    ASSERT_TRUE(browser.browserView()->writeItemsToPasteboard({ 0, 1, 7 }, pasteboard));
    EXPECT_EQ(pasteboard.types(), QStringList({ platform::FilenamesPboardType }));
    EXPECT_EQ(pasteboard.propertyListForType(platform::FilenamesPboardType).toStringList(),
        QStringList({ root + "/Beach.png", root + "/notes.txt.png" }));
    // With no valid index left there is nothing to drag, and the call must say so.
    EXPECT_FALSE(browser.browserView()->writeItemsToPasteboard({ 9 }, pasteboard));
}

TEST_F(PicturesFolder, ThumbnailsAreDecodedSmall)
{
    writePicture(root + "/Big.png", QSize(2000, 1000));
    Recorder browser;
    browser.cleanupAfterLoading();
    browser.processSearchStr(QStringLiteral("Big"));
    ASSERT_EQ(browser.pictures().size(), 1);
    const QImage thumbnail = platform::ThumbnailLoader::decode(
        browser.imageBrowserItemAtIndex(browser.browserView(), 0), QSize(72, 72));
    // The picture is fitted into the square with its proportions kept: 72 / 2000 = 0.036, and 1000
    // * 0.036 = 36.
    EXPECT_EQ(thumbnail.size(), QSize(72, 36));
}

// The checksum PNG chunks carry, worked out bit by bit: it starts from all ones, takes the lowest
// bit first and is inverted at the end.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (char byte : data) {
        // The cast matters where char is signed: byte 0x89 would otherwise widen to 0xffffff89 and
        // upset the upper bits.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// Builds one PNG chunk: the length counts the body only, while the checksum covers type and body.
QByteArray chunk(const QByteArray& type, const QByteArray& body)
{
    QByteArray out;
    const auto bigEndian = [&out](quint32 value) {
        // Highest byte first: 13 becomes 00 00 00 0d.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((value >> shift) & 0xff));
    };
    bigEndian(quint32(body.size()));
    out.append(type + body);
    bigEndian(crc32(type + body));
    return out;
}

// A thumbnail in the shared cache, recording the file's address and time
// as other programs write them.
QString writeCachedThumbnail(const QString& file, qint64 mtime, const QColor& color)
{
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded();
    // The lookup asks Qt for the generic cache location, so the tests need that to be .cache in
    // the home folder.
    const QString path = QDir::homePath() + "/.cache/thumbnails/normal/"
        + QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + ".png";
    QDir().mkpath(QFileInfo(path).path());
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    // The 25 bytes are 4 for length, 4 for type, 13 of body and 4 of checksum. At offset 33 the
    // text stands before the picture data, where the reader still looks.
    const qsizetype afterHeader = 8 + 25; // signature, then the 13-byte IHDR chunk
    // The zero byte is added on its own, because inside a literal it would end the string.
    png.insert(afterHeader,
        chunk("tEXt", "Thumb::URI" + QByteArray(1, '\0') + uri)
            + chunk("tEXt", "Thumb::MTime" + QByteArray(1, '\0') + QByteArray::number(mtime)));
    QFile out(path);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(png);
    return path;
}

TEST_F(PicturesFolder, TheSharedThumbnailIsUsedOnlyWhileItMatchesTheFile)
{
    const QString file = root + "/Beach.png";
    const qint64 mtime = QFileInfo(file).lastModified().toSecsSinceEpoch();
    // Blue in the cache against red in the file shows which of the two the bytes came from.
    const QString cached = writeCachedThumbnail(file, mtime, Qt::blue);
    EXPECT_EQ(QKFreedesktopThumbnails::cachedThumbnailPath(file), cached);
    QImage fromCache;
    ASSERT_TRUE(fromCache.loadFromData(QKFreedesktopThumbnails::thumbnailSourceBytes(file, 1 << 20)));
    EXPECT_EQ(fromCache.pixelColor(0, 0), QColor(Qt::blue));

    // Overwrites the same thumbnail with a time one minute off, which makes it stale, so the red
    // file itself must be read.
    writeCachedThumbnail(file, mtime - 60, Qt::blue);
    EXPECT_TRUE(QKFreedesktopThumbnails::cachedThumbnailPath(file).isEmpty());
    QImage fromFile;
    ASSERT_TRUE(fromFile.loadFromData(QKFreedesktopThumbnails::thumbnailSourceBytes(file, 1 << 20)));
    EXPECT_EQ(fromFile.pixelColor(0, 0), QColor(Qt::red));
    // The cache lies outside the pictures folder, so TearDown does not remove this.
    QFile::remove(cached);
}

} // namespace
