/*
 * Reads, stages and saves kit packages: folders with contents.xml, three picture folders and side
 * files. Reading checks the whole package before the held info and image list change. addImage
 * puts changed pictures into a temporary package at _tmpPath, which a later save merges: a new kit
 * starts as a mirror of it, an existing kit is mirrored and then overlaid with it. Both saves
 * build a sibling folder and move it into place as the last step, so an earlier failure leaves the
 * kit alone. The temporary package is dropped only after success, which allows another attempt.
 */
#include "Vellumark/source/Framework/VellumarkFile.h"

#include "Vellumark/source/Framework/VellumarkBundle.h"
#include "Vellumark/source/Framework/VellumarkConstants.h"
#include "Vellumark/source/Framework/VellumarkError.h"
#include "Vellumark/source/Framework/VellumarkFileSystem.h"
#include "Vellumark/source/Framework/VellumarkValues.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListValues.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Uuid.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <functional>

namespace FS = VellumarkFileSystem;

namespace {

const QString ContentsFile = QStringLiteral("contents.xml");
const QString PreviewPNG = QStringLiteral("Kit_Preview.png");
const QString PreviewJPG = QStringLiteral("Kit_Preview.jpg");
const QString ArtistFile = QStringLiteral("Artist.jpg");
// Unlike the four names above, this one is not in the kept set of deleteUnreferencedImagesFromURL,
// so an update normally removes the file and writeCopyrightFile makes it again.
const QString CopyrightFile = QStringLiteral("Copyright.txt");
// A kit's description is small; anything larger is no kit.
constexpr qint64 MaxContentsSize = 64 * 1024 * 1024;

// With an empty folder the result is the bare name, so entries at the package root need no special
// case: ("", "Images") gives "Images", ("Images", "a.png") gives "Images/a.png".
QString join(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// An empty result means the URL is not local, and callers test for that. Cleaning also drops a
// trailing slash: "/k/My.kit/" becomes "/k/My.kit", whose last part is then usable as the folder
// name.
QString packagePath(const QUrl& url)
{
    return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
}

platform::Error notLocalError(const QUrl& url)
{
    return platform::posixError(EINVAL, url.toString());
}

platform::Error unsafeError(const QString& name)
{
    return vellumarkError(VellumarkUnsafePathError,
        VellumarkBundle::localizedString(QStringLiteral("The name \u201c%1\u201d leads outside the kit."))
            .arg(name));
}

// The names under which a record's files lie in the package.
QStringList namesOf(const VellumarkImage& image)
{
    QStringList names;
    for (const QString& name :
        { image.filename(), image.thumbnailFilename(), image.detailThumbnailFilename() }) {
        // A null name is left out, while an empty one stays in the list.
        if (!name.isNull())
            names.append(name);
    }
    return names;
}

// The first name of the record that is not a plain file name, or a null
// string. An empty name leads to no file and is no danger.
QString unsafeNameOf(const VellumarkImage& image)
{
    for (const QString& name : namesOf(image)) {
        if (!name.isEmpty() && !platform::isPlainFileName(name))
            return name;
    }
    return {};
}

// The regular file of the name in the package, inside its folder when one is
// given, or an empty path when nothing readable is there; a name that leads
// outside the package is refused.
bool locateEntry(
    const QString& root, const QString& folder, const QString& name, QString* path, platform::Error* error)
{
    // Cleared first, so that true with an empty path means "not there". False is kept for names
    // that lead outside.
    path->clear();
    if (name.isEmpty())
        return true;
    QString base = root;
    platform::NameLocation location = platform::NameLocation::Inside;
    // The folder is resolved before the name, so a picture folder that itself leads outside is
    // refused. When the folder is missing, the second lookup is skipped and the entry counts as
    // missing.
    if (!folder.isEmpty())
        location = platform::locateNameInFolder(root, folder, &base);
    if (location == platform::NameLocation::Inside)
        location = platform::locateNameInFolder(base, name, path);
    switch (location) {
    case platform::NameLocation::Inside:
        // Something other than a regular file, such as a folder of that name, counts as absent and
        // not as an error.
        if (!FS::isRegularFile(*path))
            path->clear();
        return true;
    case platform::NameLocation::Missing:
        return true;
    case platform::NameLocation::Outside:
    case platform::NameLocation::NotPlain:
        break;
    }
    platform::setError(error, unsafeError(join(folder, name)));
    return false;
}

} // namespace

// The info object exists from the start, so methods such as name() and releases() use _info
// without a null test.
VellumarkFile::VellumarkFile()
    : _info(std::make_shared<VellumarkInfo>())
{
}

// Pictures staged but not saved are lost here.
VellumarkFile::~VellumarkFile()
{
    removeTemporaryFile();
}

QString VellumarkFile::name() const
{
    return _info->name();
}

const QList<QVariantMap>& VellumarkFile::releases() const
{
    return _info->releases();
}

void VellumarkFile::loadDefaults()
{
    _info->loadDefaults();
}

void VellumarkFile::saveDefaults() const
{
    _info->saveDefaults();
}

// Only builds and returns the dictionary; the release list in _info is not touched.
QVariantMap VellumarkFile::createNewRelease()
{
    // Whole seconds: the date of an XML property list has no finer part.
    QDateTime now = QDateTime::currentDateTimeUtc();
    // 10:15:30.250 becomes 10:15:30, so the value in memory equals the one read back after a save.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return {
        { VKReleaseDate, now },
        { VKReleaseVersion, QStringLiteral("1.0") },
        { VKReleaseSummary, VellumarkBundle::localizedString(QStringLiteral("New Release")) },
    };
}

// Gives one entry per image in list order, with null names and duplicates included.
QStringList VellumarkFile::filenames() const
{
    QStringList names;
    for (const auto& image : _objectsArray)
        names.append(image->filename());
    return names;
}

// Reading

namespace {

// Parses contents.xml and checks what the package reader relies on: a
// dictionary, a list of image dictionaries and file names that stay inside
// the package.
bool parseContents(const QByteArray& data, QVariantMap* contents,
    QList<std::shared_ptr<VellumarkImage>>* images, platform::Error* error)
{
    // Returns false so that each check below can report and leave in one statement.
    const auto malformed = [error](const QString& detail) {
        platform::setError(error,
            vellumarkError(VellumarkMalformedContentsError,
                VellumarkBundle::localizedString(QStringLiteral("The kit\u2019s contents.xml is damaged: %1"))
                    .arg(detail)));
        return false;
    };
    platform::Error parseError;
    const QVariant plist = platform::propertyListFromData(data, nullptr, &parseError);
    if (!parseError.isNull() || !plist.isValid())
        return malformed(parseError.localizedDescription());
    if (!platform::isMap(plist))
        return malformed(QStringLiteral("not a dictionary"));
    *contents = plist.toMap();

    // A missing list is accepted: an invalid variant converts to an empty list, which gives a kit
    // without pictures. Only a value of another type is refused.
    const QVariant objects = contents->value(VKObjects);
    if (objects.isValid() && !platform::isList(objects))
        return malformed(QStringLiteral("%1 is not a list").arg(VKObjects));
    // Checked before any image object is built, so an oversized list costs no further work.
    if (objects.toList().size() > VellumarkFile::MaximumImages)
        return malformed(QStringLiteral("%1 lists more than %2 pictures")
                             .arg(VKObjects)
                             .arg(VellumarkFile::MaximumImages));
    for (const QVariant& entry : objects.toList()) {
        if (!platform::isMap(entry))
            return malformed(QStringLiteral("an entry of %1 is not a dictionary").arg(VKObjects));
        auto image = std::make_shared<VellumarkImage>(entry.toMap());
        // Checked as soon as the record exists, and reported with the path error code instead of
        // the malformed one, so the caller can tell the two apart.
        const QString unsafe = unsafeNameOf(*image);
        if (!unsafe.isNull()) {
            platform::setError(error, unsafeError(unsafe));
            return false;
        }
        // If a later entry fails, the list already holds the earlier ones. Callers must pass a
        // list they can throw away, as both do here.
        images->append(std::move(image));
    }
    return true;
}

} // namespace

// Loads the description only, without any pictures. Parsing goes into locals, so bad data leaves
// this object unchanged; on success the images are added after those already held, not in place of
// them.
bool VellumarkFile::readContentsFromData(const QByteArray& data, platform::Error* error)
{
    QVariantMap contents;
    QList<std::shared_ptr<VellumarkImage>> images;
    if (!parseContents(data, &contents, &images, error))
        return false;
    _info->takeValuesFromDictionary(contents);
    _objectsArray.append(images);
    return true;
}

// Works in three stages: contents.xml is located and parsed, every named file is located and the
// thumbnails are loaded, and only then is the result stored. A false return from any stage leaves
// _info and _objectsArray as they were.
bool VellumarkFile::readFromURL(const QUrl& url, platform::Error* error)
{
    const QString root = packagePath(url);
    const QString folderName = QFileInfo(root).fileName();
    const auto refuse = [&](const platform::Error& failure) {
        platform::logError(failure.localizedDescription());
        platform::setError(error, failure);
        return false;
    };
    // The log gets the full path, while the error passed on carries its own text; the one built
    // below names just the package folder.
    const auto refuseContents = [&](const platform::Error& failure) {
        platform::log(
            platform::LogLevel::Error, QStringLiteral("Unable to read contents.xml from %1").arg(root));
        platform::setError(error, failure);
        return false;
    };
    const platform::Error unreadable = vellumarkError(VellumarkMissingContentsError,
        VellumarkBundle::localizedString(QStringLiteral("Unable to read contents.xml from %1"))
            .arg(folderName));
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return refuseContents(unreadable);

    platform::Error failure;
    QString contentsPath;
    if (!locateEntry(root, {}, ContentsFile, &contentsPath, &failure))
        return refuseContents(failure);
    // An empty path here means contents.xml is absent, which ends in the same error as a failed
    // read.
    const std::optional<QByteArray> data
        = contentsPath.isEmpty() ? std::nullopt : platform::readRegularFile(contentsPath, MaxContentsSize);
    if (!data)
        return refuseContents(unreadable);
    QVariantMap contents;
    QList<std::shared_ptr<VellumarkImage>> images;
    if (!parseContents(*data, &contents, &images, &failure))
        return refuseContents(failure);

    // Each picture is read only once it is known to lie inside the package.
    for (const auto& image : images) {
        // The full picture is only located, to refuse a bad name early. Its pixels are not loaded
        // here; loadImageForObject fetches them on demand.
        QString full, thumbnail, detail;
        if (!locateEntry(root, ImagesFolder, image->filename(), &full, &failure)
            || !locateEntry(root, ThumbnailsFolder, image->thumbnailFilename(), &thumbnail, &failure)
            || !locateEntry(
                root, DetailedThumbnailsFolder, image->detailThumbnailFilename(), &detail, &failure))
            return refuse(failure);
        // A missing or undecodable thumbnail gives a null image and does not fail the read.
        image->setThumbnail(loadImageAtPath(thumbnail));
        if (!image->detailThumbnailFilename().isNull())
            image->setDetailThumbnail(loadImageAtPath(detail));
    }
    // All three are located before anything is stored, since a refusal must still be possible
    // without side effects.
    QString previewPNG, previewJPG, artist;
    if (!locateEntry(root, {}, PreviewPNG, &previewPNG, &failure)
        || !locateEntry(root, {}, PreviewJPG, &previewJPG, &failure)
        || !locateEntry(root, {}, ArtistFile, &artist, &failure))
        return refuse(failure);

    // Nothing from here on can make the read fail, so it is the point where the object changes.
    _info->takeValuesFromDictionary(contents);
    _objectsArray.append(images);
    // The PNG wins when both previews are present. The choice goes by presence, not by whether the
    // file decodes, and with neither file the preview is left as it is.
    if (!previewPNG.isEmpty())
        _info->setPreview(loadImageAtPath(previewPNG));
    else if (!previewJPG.isEmpty())
        _info->setPreview(loadImageAtPath(previewJPG));
    if (!artist.isEmpty())
        _info->setDesigner(loadImageAtPath(artist));
    return true;
}

QImage VellumarkFile::loadImageAtPath(const QString& path)
{
    // Pictures are read with the same bound as contents.xml, 64 * 1024 * 1024 = 67108864 bytes. An
    // empty path, a failed read and undecodable data all end in a null image.
    const std::optional<QByteArray> data
        = path.isEmpty() ? std::nullopt : platform::readRegularFile(path, MaxContentsSize);
    // The format is detected from the bytes, so the file's extension does not matter.
    return data ? QImage::fromData(*data) : QImage();
}

bool VellumarkFile::loadImageForObject(VellumarkImage& image, const QUrl& url)
{
    const QString name = image.filename();
    // The staged path below is joined directly, without locateEntry, so the name must be plain
    // first. Otherwise only a picture already in memory counts.
    if (!platform::isPlainFileName(name))
        return !image.image().isNull();
    // The staged copy is tried first because it is newer than the one in the package. If it is
    // absent the image becomes null, which starts the package lookup below.
    if (temporaryFileExists())
        image.setImage(loadImageAtPath(join(_tmpPath, join(ImagesFolder, name))));
    const QString root = packagePath(url);
    if (image.image().isNull() && !root.isEmpty()) {
        QString path;
        // With no error target, a refused name simply counts as not found.
        if (locateEntry(root, ImagesFolder, name, &path, nullptr))
            image.setImage(loadImageAtPath(path));
    }
    return !image.image().isNull();
}

// Names

bool VellumarkFile::array(const QStringList& array, const QString& string)
{
    // Names differing only in case count as the same, since on a file system that ignores case
    // they would be one file.
    return array.contains(string, Qt::CaseInsensitive);
}

// Starts from the full picture names and adds the other two kinds, skipping null names and those
// already listed in any case.
QStringList VellumarkFile::allImageFilenames() const
{
    QStringList names = filenames();
    for (const auto& image : _objectsArray) {
        for (const QString& name : { image->thumbnailFilename(), image->detailThumbnailFilename() }) {
            if (!name.isNull() && !array(names, name))
                names.append(name);
        }
    }
    return names;
}

// Returns the name unchanged when it is free, or else the first free numbered form. With
// "leaf.png" and "leaf-1.png" in use, "leaf.png" gives "leaf-2.png". Names from all three folders
// count as used.
QString VellumarkFile::nameForImage(const QString& name) const
{
    const QStringList used = allImageFilenames();
    if (!array(used, name))
        return name;
    const QFileInfo info(name);
    // Cuts at the last dot only, so "a.b.png" splits into "a.b" and "png" and the first candidate
    // is "a.b-1.png".
    const QString base = info.completeBaseName();
    const QString extension = info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(extension);
        if (!array(used, candidate))
            return candidate;
    }
}

// Temporary package

bool VellumarkFile::createPackageAtPath(const QString& path, platform::Error* error)
{
    // Remembered so that the cleanup below removes the folder only when this call made it.
    const bool existed = platform::itemExists(path);
    if (!platform::ensureFolder(path, error))
        return false;
    for (const QString& folder : { ImagesFolder, ThumbnailsFolder, DetailedThumbnailsFolder }) {
        const QString subfolder = join(path, folder);
        // Fails when the subfolder already exists, so the method suits a new or empty folder. The
        // error code is then chosen by looking whether the item is there.
        if (!QDir().mkdir(subfolder)) {
            platform::setError(
                error, platform::posixError(platform::itemExists(subfolder) ? EEXIST : EACCES, subfolder));
            if (!existed)
                platform::removeItemAtPath(path);
            return false;
        }
    }
    return true;
}

// A chosen path is not enough: the folder can vanish from the temporary area while _tmpPath is
// still set.
bool VellumarkFile::temporaryFileExists() const
{
    return !_tmpPath.isEmpty() && platform::itemExists(_tmpPath);
}

bool VellumarkFile::createTemporaryFileIfNeeded()
{
    if (temporaryFileExists())
        return true;
    platform::Error error;
    // A path chosen earlier is used again when its folder is gone, or when the last attempt to
    // create it failed.
    if (_tmpPath.isEmpty()) {
        const QString folder = platform::temporaryFolder(&error);
        if (folder.isEmpty()) {
            platform::logError(QStringLiteral("Can't create temporary file for Vellumark: %1")
                                   .arg(error.localizedDescription()));
            return false;
        }
        _tmpPath = folder + QLatin1Char('/') + platform::uuidString() + QStringLiteral(".vellumark");
    }
    if (!createPackageAtPath(_tmpPath, &error)) {
        platform::logError(QStringLiteral("Can't create temporary file for Vellumark: %1")
                               .arg(error.localizedDescription()));
        return false;
    }
    return true;
}

void VellumarkFile::removeTemporaryFile()
{
    if (_tmpPath.isEmpty())
        return;
    platform::Error error;
    if (!platform::removeItemAtPath(_tmpPath, &error))
        platform::logError(
            QStringLiteral("Unable to delete temporary file: %1").arg(error.localizedDescription()));
    // Forgotten even when the deletion failed, so the next staging begins in a fresh folder.
    _tmpPath.clear();
}

// Does not create the temporary package; addImage does that beforehand. Each refusal is logged and
// gives false.
bool VellumarkFile::saveImageToTemporaryFile(const QImage& image, const QString& name, const QString& folder)
{
    if (!temporaryFileExists()) {
        platform::logError(QStringLiteral("Vellumark temporary file not created yet."));
        return false;
    }
    // The writer below is fixed to PNG, so another extension would label the data wrongly.
    if (QFileInfo(name).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0) {
        platform::logError(QStringLiteral("Must be PNG file."));
        return false;
    }
    if (!platform::isPlainFileName(name)) {
        platform::logError(
            QStringLiteral("Unable to save image %1 to temporary file: not a file name").arg(name));
        return false;
    }
    QImageWriter writer(join(_tmpPath, join(folder, name)), "png");
    if (!writer.write(image)) {
        platform::logError(
            QStringLiteral("Unable to save image %1 to temporary file: %2").arg(name, writer.errorString()));
        return false;
    }
    return true;
}

// True means that no such file is left, so a file that was never staged is a success too.
bool VellumarkFile::deleteImageFromTemporaryFile(const QString& name, const QString& folder)
{
    if (!temporaryFileExists()) {
        platform::logError(QStringLiteral("Vellumark temporary file not created yet."));
        return false;
    }
    if (!platform::isPlainFileName(name))
        return true; // nothing of that name can be in the folder
    const QString path = join(_tmpPath, join(folder, name));
    if (!platform::itemExists(path))
        return true;
    platform::Error error;
    if (!platform::removeItemAtPath(path, &error)) {
        platform::logError(QStringLiteral("Unable to delete image %1 from temporary file: %2")
                               .arg(name, error.localizedDescription()));
        return false;
    }
    return true;
}

// Staging

void VellumarkFile::addImage(VellumarkImage& image)
{
    // There is no return value: failures from here on are logged, and the image is simply not
    // staged.
    if (!createTemporaryFileIfNeeded())
        return;
    const QString unsafe = unsafeNameOf(image);
    if (!unsafe.isNull()) {
        platform::logError(
            QStringLiteral("Unable to save image %1 to temporary file: not a file name").arg(unsafe));
        return;
    }
    if (image.imageChanged()) {
        // An image with an original file is copied byte for byte and keeps its format. Without
        // one, the pixels are encoded, and the name must then end in .png.
        if (!image.originalPath().isEmpty()) {
            // QFile::copy does not overwrite, which is why the target is removed first.
            const QString target = join(_tmpPath, join(ImagesFolder, image.filename()));
            platform::Error error;
            // A picture staged before is replaced by the new one.
            if (!FS::remove(target, &error) || !QFile::copy(image.originalPath(), target)) {
                // The static copy gives no reason for failing, so one is derived: a missing source
                // is ENOENT, anything else EIO. An error from the removal is kept.
                if (error.isNull())
                    error = platform::posixError(
                        platform::itemExists(image.originalPath()) ? EIO : ENOENT, image.originalPath());
                platform::logError(QStringLiteral("error copying file %1 to %2: %3")
                                       .arg(image.originalPath(), target, error.localizedDescription()));
            }
        } else {
            saveImageToTemporaryFile(image.image(), image.filename(), ImagesFolder);
        }
        saveImageToTemporaryFile(image.thumbnail(), image.thumbnailFilename(), ThumbnailsFolder);
    }
    // The detail thumbnail has its own change flag and can be staged while the picture itself is
    // unchanged.
    if (image.detailThumbnailChanged() && !image.detailThumbnail().isNull())
        saveImageToTemporaryFile(
            image.detailThumbnail(), image.detailThumbnailFilename(), DetailedThumbnailsFolder);
    // Frees the full picture; loadImageForObject can load it again from the staged file.
    image.setImage(QImage());
}

// Staging goes by file name, so updating is the same work as adding: a staged file of that name is
// replaced.
void VellumarkFile::updateImage(VellumarkImage& image)
{
    addImage(image);
}

// Affects staged files only. The record stays in _objectsArray, and a file in a saved kit goes at
// the next update, once no record names it.
void VellumarkFile::removeImage(const VellumarkImage& image)
{
    if (!temporaryFileExists())
        return;
    deleteImageFromTemporaryFile(image.filename(), ImagesFolder);
    deleteImageFromTemporaryFile(image.thumbnailFilename(), ThumbnailsFolder);
    if (!image.detailThumbnail().isNull())
        deleteImageFromTemporaryFile(image.detailThumbnailFilename(), DetailedThumbnailsFolder);
}

// Writing

bool VellumarkFile::hasUnsafeName(platform::Error* error) const
{
    // Names may have changed since they were read, so both saves call this before they create
    // anything. Note the sense: true means a bad name was found and error is set.
    for (const auto& image : _objectsArray) {
        const QString unsafe = unsafeNameOf(*image);
        if (!unsafe.isNull()) {
            platform::setError(error, unsafeError(unsafe));
            return true;
        }
    }
    return false;
}

bool VellumarkFile::writeContentsToURL(const QUrl& url, platform::Error* error)
{
    const QString root = packagePath(url);
    const auto failed = [error]() {
        platform::logError(QStringLiteral("VellumarkFile: unable to serialize contents.xml"));
        platform::setError(error,
            vellumarkError(VellumarkSerializationError,
                platform::localizedString(QStringLiteral("Unable to serialize contents.xml"), QString())));
        return false;
    };
    // The check has set its own error, so failed() must not replace it.
    if (hasUnsafeName(error))
        return false;
    std::optional<QVariantMap> contents = _info->props();
    if (!contents || root.isEmpty())
        return failed();
    // All records are converted before any picture is released, so one that cannot be converted
    // leaves the images in memory.
    QVariantList objects;
    for (const auto& image : _objectsArray) {
        const std::optional<QVariantMap> properties = image->properties();
        if (!properties)
            return failed();
        objects.append(*properties);
    }
    for (const auto& image : _objectsArray)
        image->setImage(QImage());
    // Goes into the local copy of the info values; _info itself does not gain the list.
    contents->insert(VKObjects, objects);
    if (!platform::writePropertyListToFile(
            *contents, join(root, ContentsFile), platform::PropertyListFormat::XML))
        return failed();
    return true;
}

bool VellumarkFile::writeToURLForNewFile(const QUrl& url, platform::Error* error)
{
    const QString path = packagePath(url);
    if (path.isEmpty()) {
        platform::setError(error, notLocalError(url));
        return false;
    }
    if (hasUnsafeName(error))
        return false;
    // An early answer before any work is done. The move at the end refuses to replace as well,
    // which covers an item that appears in the meantime.
    if (platform::itemExists(path)) {
        platform::setError(error, platform::posixError(EEXIST, path));
        return false;
    }
    // The staging folder is a sibling of the target, so the parent must exist first.
    if (!platform::ensureFolder(QFileInfo(path).absolutePath(), error))
        return false;

    // The package is made beside its place and renamed into it once complete.
    const QString staging = platform::siblingTemporaryPath(path, QStringLiteral("new"));
    // Each step runs only if the one before succeeded. Staged pictures arrive with the mirror;
    // with nothing staged, an empty package is made instead.
    const bool written
        = (temporaryFileExists() ? FS::mirror(_tmpPath, staging, error) : createPackageAtPath(staging, error))
        && writeContentsToURL(QUrl::fromLocalFile(staging), error)
        && writeSideFiles(QUrl::fromLocalFile(staging), error)
        && platform::moveItemNoReplace(staging, path, error);
    if (!written) {
        // Only the unfinished sibling goes; the temporary package stays for another attempt.
        platform::removeItemAtPath(staging);
        return false;
    }
    removeTemporaryFile();
    return true;
}

bool VellumarkFile::writeToURLForExistingFile(const QUrl& url, platform::Error* error)
{
    const QString given = packagePath(url);
    if (given.isEmpty()) {
        platform::setError(error, notLocalError(url));
        return false;
    }
    // Resolves links, so the real folder is replaced and a link pointing to it stays intact. The
    // result is empty when the path does not exist.
    const QString path = QFileInfo(given).canonicalFilePath();
    if (path.isEmpty() || !FS::isRealFolder(path)) {
        platform::setError(error, platform::posixError(ENOENT, given));
        return false;
    }
    if (hasUnsafeName(error))
        return false;
    for (const QString& folder : { ImagesFolder, ThumbnailsFolder, DetailedThumbnailsFolder }) {
        const QString subfolder = join(path, folder);
        // A picture folder that is a link or a plain file is refused, since new pictures put
        // through it could land outside the kit.
        if (platform::itemExists(subfolder) && !FS::isRealFolder(subfolder)) {
            platform::setError(error, unsafeError(folder));
            return false;
        }
    }

    // The new package is built beside the old one from links to its files;
    // every file that changes is replaced, never written through a link.
    const QString staging = platform::siblingTemporaryPath(path, QStringLiteral("update"));
    const QUrl stagingURL = QUrl::fromLocalFile(staging);
    bool written = FS::mirror(path, staging, error, ContentsFile);
    // The old kit may lack some of the folders, so the missing ones are added.
    for (const QString& folder : { ImagesFolder, ThumbnailsFolder, DetailedThumbnailsFolder }) {
        if (written && !platform::itemExists(join(staging, folder)))
            written = platform::ensureFolder(join(staging, folder), error);
    }
    written = written && writeContentsToURL(stagingURL, error)
        && moveImagesFromTempFileFolder(QString(), stagingURL, error)
        && deleteUnreferencedImagesFromURL(stagingURL, error) && writeSideFiles(stagingURL, error)
        && FS::replace(staging, path, error);
    if (!written) {
        platform::removeItemAtPath(staging);
        return false;
    }
    removeTemporaryFile();
    return true;
}

bool VellumarkFile::moveImagesFromTempFileFolder(
    const QString& folder, const QUrl& url, platform::Error* error)
{
    // Nothing staged is a success: only the description may have changed.
    if (!temporaryFileExists())
        return true;
    const QString root = packagePath(url);
    if (root.isEmpty()) {
        platform::setError(error, notLocalError(url));
        return false;
    }
    // The first call passes an empty folder and starts at the temporary root; deeper calls pass a
    // relative folder such as "Images".
    const QDir source(join(_tmpPath, folder));
    for (const QFileInfo& entry :
        source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // Kept relative so that it serves both sides: "Images/a.png" is joined to the kit root
        // here and names the entry in an error.
        const QString relative = join(folder, entry.fileName());
        const QString target = join(root, relative);
        // A link to a folder is handled like a file and not entered.
        if (entry.isDir() && !entry.isSymLink()) {
            if (platform::itemExists(target) && !FS::isRealFolder(target)) {
                platform::setError(error, unsafeError(relative));
                return false;
            }
            if (!platform::ensureFolder(target, error) || !moveImagesFromTempFileFolder(relative, url, error))
                return false;
            continue;
        }
        // Copies, so that the staged files stay for another attempt until the save succeeds.
        if (!FS::remove(target, error) || !FS::linkOrCopy(entry.filePath(), target, error))
            return false;
    }
    return true;
}

bool VellumarkFile::deleteUnreferencedImagesFromURL(const QUrl& url, platform::Error* error)
{
    const QString root = packagePath(url);
    if (root.isEmpty()) {
        platform::setError(error, notLocalError(url));
        return false;
    }
    // Names of all three kinds share one set, so a file stays if any record uses its name,
    // whichever folder it lies in. The comparison is case-sensitive.
    QSet<QString> referenced;
    for (const auto& image : _objectsArray) {
        for (const QString& name : namesOf(*image))
            referenced.insert(name);
    }
    const QSet<QString> kept { ContentsFile, PreviewJPG, PreviewPNG, ArtistFile };
    // A std::function because the lambda calls itself. With only "a.png" referenced,
    // "Images/b.png" is removed; folders stay even when emptied, and links to folders are not
    // followed.
    const std::function<bool(const QString&)> clean = [&](const QString& folder) {
        const QDir dir(folder);
        for (const QFileInfo& entry :
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            if (kept.contains(entry.fileName()))
                continue;
            if (entry.isDir() && !entry.isSymLink()) {
                if (!clean(entry.filePath()))
                    return false;
            } else if (!referenced.contains(entry.fileName()) && !FS::remove(entry.filePath(), error)) {
                return false;
            }
        }
        return true;
    };
    return clean(root);
}

// Side files

bool VellumarkFile::writeSideFiles(const QUrl& url, platform::Error* error)
{
    // Stops at the first writer that fails, whose error is the one reported.
    return writePreviewImageFile(url, error) && writeDesignerImageFile(url, error)
        && writeLicenseFile(url, error) && writeCopyrightFile(url, error)
        && writeLicenseImageFile(url, error);
}

bool VellumarkFile::writePictureFile(const QUrl& url, const QString& chosenPath, const QImage& current,
    const QString& target, const QStringList& names, platform::Error* error)
{
    const QString root = packagePath(url);
    if (root.isEmpty()) {
        platform::setError(error, notLocalError(url));
        return false;
    }
    // Without a newly chosen file there are two cases: a picture still held leaves the stored file
    // alone, and no picture means it was cleared, so its files are removed and failures to do so
    // are ignored.
    if (chosenPath.isEmpty()) {
        if (current.isNull()) {
            for (const QString& name : names)
                FS::remove(join(root, name), nullptr);
        }
        return true;
    }
    // Every possible name goes, not just the target. Otherwise an old Kit_Preview.png would win
    // over a new Kit_Preview.jpg on the next read.
    QStringList removed = names;
    if (!removed.contains(target))
        removed.append(target);
    for (const QString& name : removed) {
        if (!FS::remove(join(root, name), error))
            return false;
    }
    // A PNG target for a file of another kind is stored re-encoded.
    const bool encode = target.endsWith(QLatin1String(".png"))
        && QFileInfo(chosenPath).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0;
    const QString path = join(root, target);
    // "photo.gif" for Kit_Preview.png is decoded and written as PNG, while "photo.png" is copied
    // as it is. The copy relies on the removal above, as it does not overwrite.
    const bool stored = encode ? QImageWriter(path, "png").write(loadImageAtPath(chosenPath))
                               : QFile::copy(chosenPath, path);
    if (!stored) {
        platform::setError(error,
            vellumarkError(VellumarkSideFileError,
                VellumarkBundle::localizedString(QStringLiteral("Unable to copy %1 into the kit."))
                    .arg(chosenPath)));
        return false;
    }
    return true;
}

bool VellumarkFile::writePreviewImageFile(const QUrl& url, platform::Error* error)
{
    // The reader knows "Kit_Preview.png" and "Kit_Preview.jpg" only.
    const QString extension = QFileInfo(_info->previewPath()).suffix().toLower();
    // "Me.JPEG" is lowered to "jpeg" and stored as Kit_Preview.jpg; any other extension, or none,
    // leads to the PNG name.
    const QString target
        = extension == QLatin1String("jpg") || extension == QLatin1String("jpeg") ? PreviewJPG : PreviewPNG;
    return writePictureFile(
        url, _info->previewPath(), _info->preview(), target, { PreviewPNG, PreviewJPG }, error);
}

bool VellumarkFile::writeDesignerImageFile(const QUrl& url, platform::Error* error)
{
    return writePictureFile(url, _info->designerPath(), _info->designer(), ArtistFile, { ArtistFile }, error);
}

bool VellumarkFile::writeLicenseResource(const QUrl& url, const QString& type, platform::Error* error)
{
    const QString root = packagePath(url);
    const QString name = QStringLiteral("License.") + type;
    if (root.isEmpty()) {
        platform::setError(error, notLocalError(url));
        return false;
    }
    // A licence file already in the package is kept as it is.
    if (platform::itemExists(join(root, name)))
        return true;
    // The document comes from the library's bundle. If it is not found there, this step fails and
    // the whole save with it.
    const QString resource = VellumarkBundle::bundle().pathForResource(QStringLiteral("License"), type);
    if (resource.isEmpty() || !QFile::copy(resource, join(root, name))) {
        platform::setError(error,
            vellumarkError(VellumarkSideFileError,
                VellumarkBundle::localizedString(QStringLiteral("Unable to copy %1 into the kit."))
                    .arg(name)));
        return false;
    }
    return true;
}

bool VellumarkFile::writeLicenseFile(const QUrl& url, platform::Error* error)
{
    return writeLicenseResource(url, QStringLiteral("pdf"), error);
}

bool VellumarkFile::writeLicenseImageFile(const QUrl& url, platform::Error* error)
{
    return writeLicenseResource(url, QStringLiteral("png"), error);
}

bool VellumarkFile::writeCopyrightFile(const QUrl& url, platform::Error* error)
{
    const QString root = packagePath(url);
    if (root.isEmpty()) {
        platform::setError(error, notLocalError(url));
        return false;
    }
    const QString path = join(root, CopyrightFile);
    if (!FS::remove(path, error))
        return false;
    const QString text = _info->copyright();
    if (text.isEmpty())
        return true;
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // The length is compared in UTF-8 bytes, not characters: "é" counts as 2. QSaveFile puts the
    // file in place only on commit, so a short write leaves no partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        platform::setError(error,
            vellumarkError(VellumarkSideFileError,
                VellumarkBundle::localizedString(QStringLiteral("Unable to write %1: %2"))
                    .arg(CopyrightFile, file.errorString())));
        return false;
    }
    return true;
}
