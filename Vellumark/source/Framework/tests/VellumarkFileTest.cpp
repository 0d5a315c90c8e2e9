/*
 * Writes kits to a temporary folder, reads them back and compares the two as property lists, then
 * goes on to updated, damaged and refused packages. The helpers build numbered pictures whose size
 * and colour give away which one came back. A picture passes from makeImage through addImage,
 * which stages its files in the kit's temporary package, to setObjects, which sets the list that
 * is written; a write then builds the package from both. Several failure tests check the error
 * code and also that the files on disk hold the same bytes as before.
 */
#include "Vellumark/source/Framework/VellumarkFile.h"
#include "Vellumark/source/Framework/VellumarkBundle.h"
#include "Vellumark/source/Framework/VellumarkConstants.h"
#include "Vellumark/source/Framework/VellumarkError.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "testing/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>

using platform::Color;

namespace {

using testing_support::readBytes;
using testing_support::writeBytes;

// Width and hue follow the index, so a mix-up shows: picture(1) is 41 by 30 with hue 36,
// picture(9) is 49 by 30 with hue 324. The single fill colour also lets one pixel stand for the
// whole picture.
QImage picture(int index)
{
    QImage image(40 + index, 30, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(index * 36 % 360, 200, 220));
    return image;
}

// A kit picture of one of four kinds, with its thumbnails made from it.
std::shared_ptr<VellumarkImage> makeImage(int index)
{
    auto image = std::make_shared<VellumarkImage>();
    const QString base = QStringLiteral("pic%1").arg(index);
    image->setName(QStringLiteral("Picture %1").arg(index));
    image->setTags({ QStringLiteral("autumn"), base });
    // The remainder picks the kind, so ten pictures cover each kind at least twice; index 6 gives
    // 6 % 4 = 2, a quick page with 6 pictures.
    switch (index % 4) {
    case 0:
        image->setType(VKPaper);
        image->setPaperType(VKPlaid);
        break;
    case 1:
        image->setType(VKEmbellishment);
        image->setSubtype(VKRibbon);
        break;
    case 2:
        image->setType(VKQuickPage);
        image->setNumberOfPictures(index);
        break;
    default:
        image->setType(VKFrame);
    }
    image->setFilename(base + QStringLiteral(".png"));
    image->setThumbnailFilename(base + QStringLiteral("_thumbnail.png"));
    image->setOrientation(VKLandscape);
    image->setImage(picture(index));
    image->setThumbnail(image->image().scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const platform::ColorRef main = Color::fromQColor(image->image().pixelColor(0, 0));
    image->setPrimaryColor(main);
    image->setPrimaryColorName(VellumarkImage::colorNameForColor(main));
    image->setSecondaryColors({ { VKGold, VellumarkImage::goldColor() }, { VKWhite, Color::whiteColor() } });
    // Even indexes carry a detail thumbnail and odd ones none, which puts both forms of record
    // into one kit.
    if (index % 2 == 0) {
        image->setDetailThumbnailFilename(base + QStringLiteral("_detail.png"));
        image->setDetailThumbnail(
            image->image().scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        image->setDetailThumbnailChanged(true);
    }
    // Without this mark addImage writes no picture file to the temporary package; it just lets go
    // of the picture in memory.
    image->setImageChanged(true);
    return image;
}

void fillKit(VellumarkFile& kit, int count)
{
    VellumarkInfo& info = *kit.info();
    info.setName(QStringLiteral("Harvest Moon"));
    info.setKitType(VKCompleteKitType);
    info.setKitSize(VKLetterKitSize);
    info.setDescription(QStringLiteral("Papers and ribbons in warm colours."));
    info.setTags({ QStringLiteral("autumn"), QStringLiteral("harvest") });
    info.setDesignerName(QStringLiteral("Ann Étoile"));
    info.setDesignerEmailAddress(QStringLiteral("ann@example.org"));
    info.setOwnerName(QStringLiteral("Kit Shop"));
    info.setOwnerURL(QStringLiteral("https://example.org/kits"));
    info.setLicenseType(VKCommercialNonExclusiveLicense);
    info.setSuggestedRetailPrice(3.99);
    info.setLicenseAgreement(QStringLiteral("Personal and small commercial use; no redistribution."));
    info.setCopyright(QStringLiteral("© 2024 Ann Étoile"));
    info.releases().append(VellumarkFile::createNewRelease());
    QList<std::shared_ptr<VellumarkImage>> images;
    for (int i = 0; i < count; ++i) {
        images.append(makeImage(i));
        // Staging comes first, while the picture is still in memory; the list handed to setObjects
        // afterwards is what contents.xml describes.
        kit.addImage(*images.last());
    }
    kit.setObjects(images);
}

// Joins the kit's own record and the picture records into one dictionary, in the order of the
// objects, so that kits can be compared without going to the disk. Gives nothing if the kit's own
// record cannot be made.
std::optional<QVariantMap> contentsOf(const VellumarkFile& kit)
{
    std::optional<QVariantMap> contents = kit.info()->props();
    if (!contents)
        return contents;
    QVariantList objects;
    // A picture without a record still takes its place as an empty dictionary, so the positions of
    // the others stay comparable.
    for (const auto& image : kit.objects())
        objects.append(image->properties().value_or(QVariantMap()));
    contents->insert(VKObjects, objects);
    return contents;
}

// Compares records, not pixels: tests that care about the picture load it on their own. A failed
// ASSERT leaves this helper but not the calling test.
void expectSameKit(const VellumarkFile& read, const VellumarkFile& written)
{
    const std::optional<QVariantMap> a = contentsOf(read);
    const std::optional<QVariantMap> b = contentsOf(written);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(platform::propertyListsEqual(*a, *b))
        << platform::dataFromPropertyList(*a, platform::PropertyListFormat::XML).toStdString() << "\nversus\n"
        << platform::dataFromPropertyList(*b, platform::PropertyListFormat::XML).toStdString();
}

// The files of a folder and its subfolders, with their bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    // A std::function, since a lambda held in auto could not call itself by name.
    const std::function<void(const QString&)> walk = [&](const QString& path) {
        for (const QFileInfo& entry :
            QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            // Links to folders are recorded but not entered, so a link cannot pull in files from
            // elsewhere or send the walk round in a circle. An empty folder leaves no entry.
            if (entry.isDir() && !entry.isSymLink())
                walk(entry.filePath());
            else
                files.insert(root.relativeFilePath(entry.filePath()), readBytes(entry.filePath()));
        }
    };
    walk(folder);
    return files;
}

// Gives each test a folder of its own and a kit to write there. writeKit comes first in tests that
// need a package, and works once per test, since writing a new file over an existing path fails.
class VellumarkFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return _folder.filePath(name); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }

    // A kit of the given size written to "Kit.vellumark"; the written object is kept.
    void writeKit(int count)
    {
        fillKit(_written, count);
        platform::Error error;
        ASSERT_TRUE(_written.writeToURLForNewFile(url(QStringLiteral("Kit.vellumark")), &error))
            << error.localizedDescription().toStdString();
    }

    // Changes contents.xml behind the kit's back: the file is parsed, handed to the callback and
    // written again as XML. That lets a test store names which the kit's own writer refuses.
    void rewriteContents(const std::function<void(QVariantMap&)>& change)
    {
        const QString contentsPath = path(QStringLiteral("Kit.vellumark/contents.xml"));
        QVariantMap contents = platform::propertyListFromData(readBytes(contentsPath)).toMap();
        change(contents);
        writeBytes(contentsPath, platform::dataFromPropertyList(contents, platform::PropertyListFormat::XML));
    }

    // Declared before the kit and so destroyed after it: the folder outlives the object that wrote
    // into it.
    QTemporaryDir _folder;
    VellumarkFile _written;
};

TEST(VellumarkBundleTest, TextsAndLicenceDocumentsAreFound)
{
    const platform::Bundle& bundle = VellumarkBundle::bundle();
    const auto table = platform::StringTable::tableNamed(QStringLiteral("Vellumark"), bundle);
    for (const char* key : { "None", "New Release", "The name \u201c%1\u201d leads outside the kit." })
        EXPECT_TRUE(table->contains(QString::fromUtf8(key))) << key;
    EXPECT_FALSE(bundle.pathForResource(QStringLiteral("License"), QStringLiteral("pdf")).isEmpty());
    EXPECT_FALSE(QImage(bundle.pathForResource(QStringLiteral("License"), QStringLiteral("png"))).isNull());
}

TEST_F(VellumarkFileTest, KitOfTenPicturesRoundTrips)
{
    writeKit(10);
    const QString kit = path(QStringLiteral("Kit.vellumark"));
    EXPECT_FALSE(_written.temporaryFileExists());

    // contents.xml is an XML property list holding the whole kit.
    platform::Error xmlError;
    const QVariant contents = platform::propertyListFromXMLData(readBytes(kit + "/contents.xml"), &xmlError);
    ASSERT_TRUE(xmlError.isNull()) << xmlError.localizedDescription().toStdString();
    EXPECT_EQ(contents.toMap().value(VKObjects).toList().size(), 10);
    EXPECT_EQ(contents.toMap().value(VKName).toString(), QStringLiteral("Harvest Moon"));

    EXPECT_EQ(readBytes(kit + "/Copyright.txt"), QStringLiteral("© 2024 Ann Étoile").toUtf8());
    EXPECT_TRUE(QFileInfo::exists(kit + "/License.pdf"));
    EXPECT_TRUE(QFileInfo::exists(kit + "/License.png"));

    VellumarkFile read;
    platform::Error error;
    ASSERT_TRUE(read.readFromURL(url(QStringLiteral("Kit.vellumark")), &error))
        << error.localizedDescription().toStdString();
    expectSameKit(read, _written);
    EXPECT_EQ(read.info()->copyright(), QStringLiteral("© 2024 Ann Étoile"));
    EXPECT_EQ(read.info()->suggestedRetailPrice(), 3.99);
    EXPECT_EQ(read.releases().size(), 1);
    ASSERT_EQ(read.objects().size(), 10);
    for (int i = 0; i < 10; ++i) {
        VellumarkImage& image = *read.objects()[i];
        // Just the size is compared, because scaling quality changes pixels but not dimensions: 40
        // by 30 fitted into 16 by 16 gives 16 by 12 either way.
        EXPECT_EQ(image.thumbnail().size(), picture(i).scaled(16, 16, Qt::KeepAspectRatio).size());
        EXPECT_EQ(image.detailThumbnail().isNull(), i % 2 == 1);
        // Reading brings in the thumbnails and leaves the full picture on disk until
        // loadImageForObject asks for it.
        EXPECT_TRUE(image.image().isNull());
        ASSERT_TRUE(read.loadImageForObject(image, url(QStringLiteral("Kit.vellumark"))));
        // QImage equality includes the pixel format, and a PNG may load in another format than it
        // was drawn in, hence the conversion.
        EXPECT_EQ(image.image().convertToFormat(QImage::Format_ARGB32), picture(i));
    }
}

TEST_F(VellumarkFileTest, UpdateReplacesChangedPicturesAndRemovesDroppedOnes)
{
    writeKit(4);
    const QUrl kit = url(QStringLiteral("Kit.vellumark"));
    VellumarkFile edited;
    ASSERT_TRUE(edited.readFromURL(kit));

    // The list is a copy while its pictures are shared: adding or removing entries has no effect
    // until setObjects, but a change to a picture shows at once.
    QList<std::shared_ptr<VellumarkImage>> images = edited.objects();
    edited.removeImage(*images[1]);
    images.removeAt(1);
    auto added = makeImage(7);
    // pic0.png is taken, so the number goes in before the extension. The thumbnail keeps its own
    // name, pic7_thumbnail.png.
    added->setFilename(edited.nameForImage(QStringLiteral("pic0.png")));
    EXPECT_EQ(added->filename(), QStringLiteral("pic0-1.png"));
    edited.addImage(*added);
    images.append(added);
    edited.setObjects(images);
    edited.info()->setName(QStringLiteral("Harvest Moon II"));
    edited.info()->setCopyright(QString());

    platform::Error error;
    ASSERT_TRUE(edited.writeToURLForExistingFile(kit, &error)) << error.localizedDescription().toStdString();
    EXPECT_FALSE(edited.temporaryFileExists());

    const QString folder = path(QStringLiteral("Kit.vellumark"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Images/pic1.png"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Thumbnails/pic1_thumbnail.png"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Images/pic0-1.png"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Images/pic0.png"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Copyright.txt"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/License.pdf"));
    // Nothing is left beside the kit.
    EXPECT_EQ(QDir(_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { QStringLiteral("Kit.vellumark") });

    VellumarkFile read;
    ASSERT_TRUE(read.readFromURL(kit));
    expectSameKit(read, edited);
    VellumarkImage& last = *read.objects().last();
    ASSERT_TRUE(read.loadImageForObject(last, kit));
    EXPECT_EQ(last.image().convertToFormat(QImage::Format_ARGB32), picture(7));
}

// Makes an update fail late and checks that the package is the same byte for byte, and that the
// same object can then finish the update.
TEST_F(VellumarkFileTest, UpdateFailingHalfWayLeavesTheKitAsItWas)
{
    writeKit(3);
    const QUrl kit = url(QStringLiteral("Kit.vellumark"));
    const QMap<QString, QByteArray> before = snapshot(path(QStringLiteral("Kit.vellumark")));

    VellumarkFile edited;
    ASSERT_TRUE(edited.readFromURL(kit));
    QList<std::shared_ptr<VellumarkImage>> images = edited.objects();
    images.removeFirst();
    auto added = makeImage(5);
    edited.addImage(*added);
    images.append(added);
    edited.setObjects(images);
    edited.info()->setName(QStringLiteral("Changed"));
    // The contents, pictures and clean-up succeed; the preview copy then fails.
    edited.info()->setPreviewPath(path(QStringLiteral("missing.png")));

    platform::Error error;
    EXPECT_FALSE(edited.writeToURLForExistingFile(kit, &error));
    EXPECT_EQ(error.domain(), VellumarkErrorDomain);
    EXPECT_EQ(error.code(), VellumarkSideFileError);

    EXPECT_EQ(snapshot(path(QStringLiteral("Kit.vellumark"))), before);
    EXPECT_EQ(QDir(_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { QStringLiteral("Kit.vellumark") });
    VellumarkFile read;
    ASSERT_TRUE(read.readFromURL(kit));
    expectSameKit(read, _written);

    // The staged picture waits for the next attempt.
    EXPECT_TRUE(edited.temporaryFileExists());
    edited.info()->setPreviewPath(QString());
    // Nothing is staged again here: the picture from the first attempt has to be still there for
    // loadImageForObject to find it below.
    ASSERT_TRUE(edited.writeToURLForExistingFile(kit, &error)) << error.localizedDescription().toStdString();
    VellumarkFile again;
    ASSERT_TRUE(again.readFromURL(kit));
    EXPECT_EQ(again.name(), QStringLiteral("Changed"));
    VellumarkImage& last = *again.objects().last();
    ASSERT_TRUE(again.loadImageForObject(last, kit));
    EXPECT_EQ(last.image().convertToFormat(QImage::Format_ARGB32), picture(5));
}

// Damages the package in one way at a time, through names in contents.xml or through links, and
// expects the read to refuse it with the same error. The files outside must stay as they are.
TEST_F(VellumarkFileTest, NamesLeadingOutsideThePackageAreRefused)
{
    writeKit(2);
    const QString outside = path(QStringLiteral("outside.png"));
    ASSERT_TRUE(picture(9).save(outside));
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("elsewhere"))));
    // The file has the name the kit expects and is a proper picture, so a read that followed the
    // linked folder would find what it wants; the refusal has to come from the location.
    ASSERT_TRUE(picture(9).save(path(QStringLiteral("elsewhere/pic0_thumbnail.png"))));
    const QMap<QString, QByteArray> outsideBefore = snapshot(path(QStringLiteral("elsewhere")));
    const QByteArray sentinel = readBytes(outside);
    const QString kit = path(QStringLiteral("Kit.vellumark"));

    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // Builds a damage step that runs later, from the loop. Key and name are captured by value
    // because setName has returned by then and its arguments may be gone.
    const auto setName = [this](const QString& key, const QString& name) {
        return [this, key, name] {
            rewriteContents([&](QVariantMap& contents) {
                // toList and toMap return copies, so the changed record goes back into the list
                // and the list back into contents.
                QVariantList objects = contents.value(VKObjects).toList();
                QVariantMap first = objects.first().toMap();
                first.insert(key, name);
                objects[0] = first;
                contents.insert(VKObjects, objects);
            });
        };
    };
    // Counted from Images, ../../outside.png reaches a file that exists, so a missing file is not
    // what stops the read.
    const Case cases[] = {
        { "parent folder", setName(VKThumbnailFilename, QStringLiteral("../outside.png")) },
        { "parent folder as picture", setName(VKFilename, QStringLiteral("../../outside.png")) },
        { "absolute path", setName(VKDetailThumbnailFilename, outside) },
        { "dot dot", setName(VKFilename, QStringLiteral("..")) },
        { "link out",
            [&] {
                QFile::remove(kit + "/Thumbnails/pic0_thumbnail.png");
                ASSERT_TRUE(QFile::link(outside, kit + "/Thumbnails/pic0_thumbnail.png"));
            } },
        { "folder linked out",
            [&] {
                QDir(kit + "/Thumbnails").removeRecursively();
                ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), kit + "/Thumbnails"));
            } },
        { "contents linked out",
            [&] {
                // The link leads to a valid copy of the contents, which leaves its place outside
                // the package as the reason for refusal.
                QFile::copy(kit + "/contents.xml", path(QStringLiteral("elsewhere.xml")));
                QFile::remove(kit + "/contents.xml");
                ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere.xml")), kit + "/contents.xml"));
            } },
    };
    const QByteArray pristine = readBytes(kit + "/contents.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        VellumarkFile read;
        platform::Error error;
        EXPECT_FALSE(read.readFromURL(QUrl::fromLocalFile(kit), &error));
        EXPECT_EQ(error.domain(), VellumarkErrorDomain);
        EXPECT_EQ(error.code(), VellumarkUnsafePathError);
        EXPECT_TRUE(read.objects().isEmpty());
        EXPECT_TRUE(read.name().isNull());

        // Restore the package for the next case.
        QFile::remove(kit + "/contents.xml");
        // The removal above matters when contents.xml is a link: writing could otherwise go
        // through it into elsewhere.xml and leave the link in place.
        writeBytes(kit + "/contents.xml", pristine);
        // Takes away a link named Thumbnails; on a real folder QFile::remove fails and changes
        // nothing. mkpath then makes the folder if it is gone. The pic0 thumbnail is not put back,
        // so later cases start without it and must not rely on it.
        QFile::remove(kit + "/Thumbnails");
        QDir().mkpath(kit + "/Thumbnails");
        QFile::remove(kit + "/Thumbnails/pic0_thumbnail.png");
    }
    EXPECT_EQ(readBytes(outside), sentinel);
    EXPECT_EQ(snapshot(path(QStringLiteral("elsewhere"))), outsideBefore);
}

// The writing side of the same rule: neither a name set on a picture nor a linked folder inside
// the package may lead a write outside.
TEST_F(VellumarkFileTest, WritingRefusesNamesAndFoldersLeadingOutside)
{
    writeKit(2);
    const QString kit = path(QStringLiteral("Kit.vellumark"));
    const QString outside = path(QStringLiteral("outside.png"));
    ASSERT_TRUE(picture(9).save(outside));
    const QByteArray sentinel = readBytes(outside);
    const QMap<QString, QByteArray> before = snapshot(kit);
    platform::Error error;

    VellumarkFile edited;
    ASSERT_TRUE(edited.readFromURL(QUrl::fromLocalFile(kit)));
    edited.objects().first()->setFilename(QStringLiteral("../outside.png"));
    EXPECT_FALSE(edited.writeToURLForExistingFile(QUrl::fromLocalFile(kit), &error));
    EXPECT_EQ(error.code(), VellumarkUnsafePathError);
    EXPECT_FALSE(edited.writeToURLForNewFile(url(QStringLiteral("Other.vellumark")), &error));
    EXPECT_EQ(error.code(), VellumarkUnsafePathError);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Other.vellumark"))));

    // A package whose Images folder is a link out is neither read nor written into.
    VellumarkFile linked;
    // Read while Images is still a real folder, as the read would be refused afterwards; the write
    // is then the step under test.
    ASSERT_TRUE(linked.readFromURL(QUrl::fromLocalFile(kit)));
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QDir().rename(kit + "/Images", path(QStringLiteral("elsewhere/Images"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere/Images")), kit + "/Images"));
    const QMap<QString, QByteArray> elsewhere = snapshot(path(QStringLiteral("elsewhere")));
    EXPECT_FALSE(VellumarkFile().readFromURL(QUrl::fromLocalFile(kit), &error));
    EXPECT_EQ(error.code(), VellumarkUnsafePathError);
    auto added = makeImage(3);
    linked.addImage(*added);
    linked.setObjects({ added });
    EXPECT_FALSE(linked.writeToURLForExistingFile(QUrl::fromLocalFile(kit), &error));
    EXPECT_EQ(error.code(), VellumarkUnsafePathError);
    EXPECT_EQ(snapshot(path(QStringLiteral("elsewhere"))), elsewhere);
    EXPECT_EQ(readBytes(outside), sentinel);
    EXPECT_EQ(QFile::symLinkTarget(kit + "/Images"), path(QStringLiteral("elsewhere/Images")));
    // Just contents.xml is compared: Images is now a link, so a snapshot of the whole kit would
    // differ from the earlier one anyway.
    EXPECT_EQ(readBytes(kit + "/contents.xml"), before.value(QStringLiteral("contents.xml")));
}

// Runs unreadable packages through one loop and expects the right code, an empty object and a
// single log line. The Kit cases overwrite contents.xml completely, so nothing needs restoring
// between them.
TEST_F(VellumarkFileTest, MissingOrMalformedPackagesAreErrors)
{
    writeKit(1);
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("Empty.vellumark"))));
    struct Case {
        const char* what;
        QString package;
        std::function<void()> prepare;
        qint64 code;
    };
    const Case cases[] = {
        { "no package", path(QStringLiteral("None.vellumark")), [] {}, VellumarkMissingContentsError },
        { "no contents.xml", path(QStringLiteral("Empty.vellumark")), [] {}, VellumarkMissingContentsError },
        { "garbage", path(QStringLiteral("Kit.vellumark")),
            [this] {
                writeBytes(path(QStringLiteral("Kit.vellumark/contents.xml")),
                    "<?xml version=\"1.0\"?><plist><dict><key>");
            },
            VellumarkMalformedContentsError },
        { "not a dictionary", path(QStringLiteral("Kit.vellumark")),
            [this] {
                writeBytes(path(QStringLiteral("Kit.vellumark/contents.xml")),
                    platform::dataFromPropertyList(QVariantList { 1, 2 }, platform::PropertyListFormat::XML));
            },
            VellumarkMalformedContentsError },
        { "objects not a list", path(QStringLiteral("Kit.vellumark")),
            [this] {
                writeBytes(path(QStringLiteral("Kit.vellumark/contents.xml")),
                    platform::dataFromPropertyList(
                        QVariantMap { { VKObjects, "x" } }, platform::PropertyListFormat::XML));
            },
            VellumarkMalformedContentsError },
        { "a hundred thousand tiny pictures", path(QStringLiteral("Kit.vellumark")),
            [this] {
                QVariantList objects;
                // The entries p0.png to p99999.png are dictionaries, unlike the one in the next
                // case; a list this long is expected to be refused too.
                for (int i = 0; i < 100'000; ++i)
                    objects.append(QVariantMap { { VKFilename, QStringLiteral("p%1.png").arg(i) } });
                writeBytes(path(QStringLiteral("Kit.vellumark/contents.xml")),
                    platform::dataFromPropertyList(
                        QVariantMap { { VKObjects, objects } }, platform::PropertyListFormat::XML));
            },
            VellumarkMalformedContentsError },
        { "object not a dictionary", path(QStringLiteral("Kit.vellumark")),
            [this] {
                writeBytes(path(QStringLiteral("Kit.vellumark/contents.xml")),
                    platform::dataFromPropertyList(QVariantMap { { VKObjects, QVariantList { "x" } } },
                        platform::PropertyListFormat::XML));
            },
            VellumarkMalformedContentsError },
    };
    QStringList logged;
    // The handler refers to the local list, so the earlier one has to be back in place before the
    // function returns. For the same reason the loop uses EXPECT: an ASSERT would return early and
    // leave a handler pointing at a dead list.
    const platform::LogHandler previous
        = platform::setLogHandler([&](platform::LogLevel, const QString& text) { logged.append(text); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        // Cleared after prepare, so messages from building the damage do not count.
        logged.clear();
        VellumarkFile read;
        platform::Error error;
        EXPECT_FALSE(read.readFromURL(QUrl::fromLocalFile(c.package), &error));
        EXPECT_EQ(error.domain(), VellumarkErrorDomain);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_TRUE(read.objects().isEmpty());
        EXPECT_TRUE(read.name().isNull());
        EXPECT_EQ(logged, QStringList { "Unable to read contents.xml from " + c.package });
    }
    platform::setLogHandler(previous);
}

// A kit needs a name to be serialized. The folder must be empty afterwards, so no working files
// may be left either.
TEST_F(VellumarkFileTest, KitWithoutNameIsNotWritten)
{
    VellumarkFile kit;
    platform::Error error;
    EXPECT_FALSE(kit.writeToURLForNewFile(url(QStringLiteral("Nameless.vellumark")), &error));
    EXPECT_EQ(error.domain(), VellumarkErrorDomain);
    EXPECT_EQ(error.code(), VellumarkSerializationError);
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("Unable to serialize contents.xml"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Nameless.vellumark"))));
    EXPECT_EQ(QDir(_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

TEST_F(VellumarkFileTest, NewFileOverAnExistingPathFails)
{
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("Taken.vellumark"))));
    VellumarkFile kit;
    // With a name the kit can be serialized, so the failure comes from the path.
    kit.info()->setName(QStringLiteral("Kit"));
    platform::Error error;
    EXPECT_FALSE(kit.writeToURLForNewFile(url(QStringLiteral("Taken.vellumark")), &error));
    EXPECT_EQ(error.domain(), platform::POSIXErrorDomain);
    EXPECT_EQ(error.code(), EEXIST);
    EXPECT_TRUE(QDir(path(QStringLiteral("Taken.vellumark"))).isEmpty());
}

TEST_F(VellumarkFileTest, UniqueNamesIgnoreLetterCase)
{
    VellumarkFile kit;
    auto first = std::make_shared<VellumarkImage>();
    first->setFilename(QStringLiteral("leaf.png"));
    auto second = std::make_shared<VellumarkImage>();
    second->setFilename(QStringLiteral("other.png"));
    second->setThumbnailFilename(QStringLiteral("LEAF-1.PNG"));
    kit.setObjects({ first, second });
    // leaf.png is taken by a picture and LEAF-1.PNG by a thumbnail; since case is ignored,
    // leaf-1.png is out too and the result is leaf-2.png. On a file system that ignores case the
    // two would be one file.
    EXPECT_EQ(kit.nameForImage(QStringLiteral("leaf.png")), QStringLiteral("leaf-2.png"));
    EXPECT_EQ(kit.nameForImage(QStringLiteral("fern.png")), QStringLiteral("fern.png"));
    // Without an extension the dot stays: "leaf" becomes "leaf-1.", which does not clash with
    // LEAF-1.PNG.
    first->setFilename(QStringLiteral("leaf"));
    EXPECT_EQ(kit.nameForImage(QStringLiteral("leaf")), QStringLiteral("leaf-1."));
    EXPECT_EQ(kit.allImageFilenames(), (QStringList { "leaf", "other.png", "LEAF-1.PNG" }));
}

TEST_F(VellumarkFileTest, PreviewAndPortrait)
{
    writeKit(1);
    const QString kit = path(QStringLiteral("Kit.vellumark"));
    // The two previews differ in width, 41 and 42, so the size tells which one was read; with both
    // present the PNG wins.
    ASSERT_TRUE(QImage(picture(1)).save(kit + "/Kit_Preview.png"));
    ASSERT_TRUE(QImage(picture(2)).save(kit + "/Kit_Preview.jpg"));
    VellumarkFile both;
    ASSERT_TRUE(both.readFromURL(QUrl::fromLocalFile(kit)));
    EXPECT_EQ(both.info()->preview().size(), picture(1).size());

    // A chosen JPEG preview replaces both; a PNG portrait is stored as Artist.jpg.
    ASSERT_TRUE(QImage(picture(3)).save(path(QStringLiteral("chosen.jpeg")), "jpg"));
    ASSERT_TRUE(QImage(picture(4)).save(path(QStringLiteral("portrait.png"))));
    both.info()->setPreviewPath(path(QStringLiteral("chosen.jpeg")));
    both.info()->setDesignerPath(path(QStringLiteral("portrait.png")));
    platform::Error error;
    ASSERT_TRUE(both.writeToURLForExistingFile(QUrl::fromLocalFile(kit), &error))
        << error.localizedDescription().toStdString();
    EXPECT_FALSE(QFileInfo::exists(kit + "/Kit_Preview.png"));
    // Byte equality shows that the chosen files are copied, not decoded and saved again;
    // Artist.jpg thus holds PNG data and still has to load below.
    EXPECT_EQ(readBytes(kit + "/Kit_Preview.jpg"), readBytes(path(QStringLiteral("chosen.jpeg"))));
    EXPECT_EQ(readBytes(kit + "/Artist.jpg"), readBytes(path(QStringLiteral("portrait.png"))));

    VellumarkFile read;
    ASSERT_TRUE(read.readFromURL(QUrl::fromLocalFile(kit)));
    EXPECT_EQ(read.info()->preview().size(), picture(3).size());
    EXPECT_EQ(read.info()->designer().size(), picture(4).size());

    // Saved again without a chosen file, the pictures stay; without pictures they go.
    ASSERT_TRUE(read.writeToURLForExistingFile(QUrl::fromLocalFile(kit)));
    EXPECT_TRUE(QFileInfo::exists(kit + "/Kit_Preview.jpg"));
    EXPECT_TRUE(QFileInfo::exists(kit + "/Artist.jpg"));
    // A null picture means that none is wanted, and the next write deletes its file.
    read.info()->setPreview(QImage());
    read.info()->setDesigner(QImage());
    ASSERT_TRUE(read.writeToURLForExistingFile(QUrl::fromLocalFile(kit)));
    EXPECT_FALSE(QFileInfo::exists(kit + "/Kit_Preview.jpg"));
    EXPECT_FALSE(QFileInfo::exists(kit + "/Artist.jpg"));
}

// Follows the staged files through addImage and removeImage. With both marks off nothing is
// written, yet the picture leaves memory, so it must be set again before it can be staged.
TEST_F(VellumarkFileTest, StagingWithoutChangeMarksOnlyDropsThePicture)
{
    VellumarkFile kit;
    auto image = makeImage(0);
    image->setImageChanged(false);
    image->setDetailThumbnailChanged(false);
    kit.addImage(*image);
    ASSERT_TRUE(kit.temporaryFileExists());
    EXPECT_TRUE(image->image().isNull());
    EXPECT_TRUE(QDir(kit.tmpPath() + "/Images").isEmpty());
    EXPECT_TRUE(QDir(kit.tmpPath() + "/Thumbnails").isEmpty());
    EXPECT_TRUE(QDir(kit.tmpPath() + "/Thumbnails_Detailed").isEmpty());

    // Staged files come out again; the temporary package goes with the object.
    image->setImage(picture(0));
    image->setImageChanged(true);
    kit.addImage(*image);
    EXPECT_TRUE(QFileInfo::exists(kit.tmpPath() + "/Images/pic0.png"));
    kit.removeImage(*image);
    EXPECT_FALSE(QFileInfo::exists(kit.tmpPath() + "/Images/pic0.png"));
    EXPECT_FALSE(QFileInfo::exists(kit.tmpPath() + "/Thumbnails/pic0_thumbnail.png"));
    const QString temporary = kit.tmpPath();
    kit.removeTemporaryFile();
    EXPECT_FALSE(QFileInfo::exists(temporary));
}

// Stages picture(0), then replaces it through an original path. The staged name stays pic0.png,
// and its bytes must equal those of the original file, so the file is copied as it is.
TEST_F(VellumarkFileTest, CopiedOriginalReplacesAStagedPicture)
{
    VellumarkFile kit;
    auto image = makeImage(0);
    kit.addImage(*image);
    ASSERT_TRUE(picture(6).save(path(QStringLiteral("original.png"))));
    image->setOriginalPath(path(QStringLiteral("original.png")));
    image->setImageChanged(true);
    kit.updateImage(*image);
    EXPECT_EQ(readBytes(kit.tmpPath() + "/Images/pic0.png"), readBytes(path(QStringLiteral("original.png"))));
}

} // namespace
