// RBDocument's picture files: the background picture and its path, the
// downsampling rule, and the placing and loading of the graphics' and the
// background's picture files in a design package.
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBValueForms.h"

#include "labelora/model/ImageScaling.h"
#include "labelora/model/RBDesignPackage.h"
#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBPictureData.h"

#include "platform/foundation/BackgroundTask.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Uuid.h"
#include "platform/graphics/ImageConverters.h"
#include "platform/graphics/ImageWriting.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <iterator>

// Carries pictures between graphics, background and design packages. While a package is written,
// the two move methods hand picture data to the writer and note the names given; applyPictureNames
// then turns the graphics' names into full paths, or takeBackPictureNames restores the old ones.
// When a package is opened, the two load methods fill the graphics and the background from its
// entries, and EPS and Photoshop files are converted afterwards by a background task.
// RBCurrentImageDPI is shared state: downsampling works to its value at the time of the call, so
// it must be set first.
qint64 RBCurrentImageDPI = 150;

namespace {

constexpr double MetersPerInch = 0.0254;

// The size of the picture in points, from the resolution it carries (72 dpi when none).
QSizeF imagePointSize(const QImage& image)
{
    // Qt gives the resolution in dots per metre, and 0 counts as none. A picture 3000 pixels wide
    // at 11811 dots per metre has about 300 dpi and measures 720 points; without a resolution it
    // measures 3000 points.
    const double dpiX = image.dotsPerMeterX() * MetersPerInch;
    const double dpiY = image.dotsPerMeterY() * MetersPerInch;
    return { image.width() * 72.0 / (dpiX > 0 ? dpiX : 72.0),
        image.height() * 72.0 / (dpiY > 0 ? dpiY : 72.0) };
}

// Quality -1 leaves the choice to Qt. A failed encoding gives empty data, which
// writeAutoRecoverPicture refuses, so no file comes of it.
QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, format, quality) ? data : QByteArray();
}

// The canonical form of the path and whether it lies inside the folder.
bool isInside(const QString& canonicalPath, const QString& folder)
{
    // A folder that doesn't exist has an empty canonical path. Without the test for that, the
    // prefix would be a lone slash and match every absolute Unix path.
    const QString root = QFileInfo(folder).canonicalFilePath();
    // The slash keeps a neighbour with a longer name out: "/a/bc/x.png" is not inside "/a/b".
    return !root.isEmpty() && canonicalPath.startsWith(root + QLatin1Char('/'));
}

// The entry of that name in the first of the packages that holds it.
std::optional<QByteArray> pictureEntryOfPackages(const QStringList& packages, const QString& name)
{
    // The order of the list decides between entries of the same name. A package whose entry can't
    // be read is passed over and the next one is tried.
    for (const QString& package : packages) {
        if (std::optional<QByteArray> data
            = RBDesignPackage::readEntry(package, name, RBDesignPackage::MaxPictureSize))
            return data;
    }
    return std::nullopt;
}

// The extension of the picture format the data hold: "png", "jpg", "tif", "pdf", ...
QString pictureExtensionForData(const QByteArray& data)
{
    // PDF is told by its first bytes, before Qt's image formats are asked.
    if (data.startsWith("%PDF"))
        return QStringLiteral("pdf");
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // Looks at the content, not at a file name. An empty answer means that Qt doesn't know the
    // format, and the extension becomes "dat".
    const QString format = QString::fromLatin1(QImageReader::imageFormat(&buffer));
    if (format == QLatin1String("jpeg"))
        return QStringLiteral("jpg");
    if (format == QLatin1String("tiff"))
        return QStringLiteral("tif");
    return format.isEmpty() ? QStringLiteral("dat") : format;
}

bool isEPSFileName(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("eps"), Qt::CaseInsensitive) == 0;
}

void logCopyFailure(const QString& path)
{
    platform::log(platform::LogLevel::Warning,
        QStringLiteral("Couldn't copy image file into document package: %1").arg(path));
}

} // namespace

// Reading picture files.

std::optional<QByteArray> RBDocument::readPackagePicture(const QString& packagePath, const QString& name)
{
    platform::Error error;
    std::optional<QByteArray> data
        = RBDesignPackage::readEntry(packagePath, name, RBDesignPackage::MaxPictureSize, &error);
    // Only a picture over the size limit is logged. Other failures stay silent, because the loader
    // also asks for downsampled copies that a package need not hold.
    if (!data && error.code() == EFBIG)
        platform::log(platform::LogLevel::Warning,
            QStringLiteral("The picture %1 of the design %2 is too large to be read.")
                .arg(name, packagePath));
    return data;
}

std::optional<QByteArray> RBDocument::readPictureFile(const QString& path, const QStringList& packages)
{
    // A relative path stands for an entry of a package, not for a file on disk, and would
    // otherwise be looked up in the current folder.
    if (path.isEmpty() || QFileInfo(path).isRelative())
        return std::nullopt;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const QString& package : packages) {
        const QString root = QFileInfo(package).absoluteFilePath();
        // Both forms of the path are tested. The path as written catches a link inside a package
        // that leads out of it; the canonical path catches a link elsewhere that leads into one.
        // Entries of packages are read through RBDesignPackage::readEntry instead.
        if (absolute.startsWith(root + QLatin1Char('/')) || isInside(canonical, package))
            return std::nullopt;
    }
    return platform::readRegularFile(path, RBDesignPackage::MaxPictureSize);
}

bool RBDocument::isInApplicationFolders(const QString& path)
{
    // Links are resolved before the comparison, so a link in one of these folders that points
    // elsewhere doesn't count. A file that doesn't exist has no canonical path and answers false.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    const QString application = QStringLiteral("Labelora");
    for (const QString& folder : { autoRecoverFolder(), platform::applicationSupportFolder(application),
             platform::cachesFolder(application), platform::Bundle::mainBundle().resourcePath() }) {
        if (!folder.isEmpty() && isInside(canonical, folder))
            return true;
    }
    return false;
}

QImage RBDocument::loadPicture(const QString& path) const
{
    // The embedded picture comes first because its name is relative too and would otherwise be
    // sought in the packages, which don't hold it before a save.
    if (_embeddedBackgroundImage && _embeddedBackgroundImage->name == path)
        return rbvalues::rasterPicture(_embeddedBackgroundImage->data);
    if (!QFileInfo(path).isRelative())
        return rbvalues::rasterPictureFile(path);
    // A relative path is an entry name. When none of the earlier packages holds it, the answer is
    // a null image, which setBackgroundImagePath takes as unreadable.
    const std::optional<QByteArray> data = pictureEntryOfPackages(earlierPackages(), path);
    return data ? rbvalues::rasterPicture(*data) : QImage();
}

// Writes the data to a new file in the auto-recover folder and answers its full path. Empty data,
// a folder that can't be made and a failed write all give an empty string, so the caller can keep
// the path it had.
QString RBDocument::writeAutoRecoverPicture(const QByteArray& data, const QString& extension)
{
    const QString folder = autoRecoverFolder();
    if (data.isEmpty() || !platform::ensureFolder(folder))
        return {};
    // The name is appended as it is, so the folder's path has to end with a slash.
    const QString path = folder + newPictureFileName(extension);
    return platform::writeNewFile(path, data) ? path : QString();
}

QString RBDocument::newPictureFileName(const QString& extension)
{
    const QString uuid = platform::uuidString();
    // The extension is passed without its dot; an empty one gives the bare identifier.
    return extension.isEmpty() ? uuid : uuid + QLatin1Char('.') + extension;
}

QString RBDocument::fullImagePath(const QString& path) const
{
    // Only the file name of the path is used for the search: "/old/a.png" becomes "/d/x/a.png"
    // when the package "/d/x" holds a.png. When no package holds it, the path comes back
    // unchanged.
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return path;
    QStringList packages;
    if (!fileName().isEmpty())
        packages << fileName();
    if (_temporaryFileExists && !_temporaryFilePath.isEmpty())
        packages << _temporaryFilePath;
    // The saved design is asked before the temporary package, so its file wins when both hold the
    // name.
    for (const QString& package : std::as_const(packages)) {
        const QString inPackage = package + QLatin1Char('/') + name;
        if (QFileInfo(inPackage).isFile())
            return inPackage;
    }
    return path;
}

// The background picture.

void RBDocument::setBackgroundImagePath(const QString& path, bool updateImage)
{
    // 1. The inverse; the path (and with it the picture) is cleared.
    registerUndo([old = _backgroundImagePath, updateImage](
                     RBDocument& d) { d.setBackgroundImagePath(old, updateImage); });
    _backgroundImagePath.clear();
    // The path set here no longer counts as named by a design file, which lets a save read it from
    // any folder. A caller that needs the mark has to set it after this call.
    _backgroundImagePathFromDesign = false;
    if (updateImage)
        _backgroundImage = QImage();
    // 2. No picture.
    if (path.isEmpty()) {
        if (updateImage)
            postRedrawGraphicViews();
        return;
    }
    // Without the picture only the path is kept: a design being read names an
    // entry of its package, which is loaded from there.
    if (!updateImage) {
        // The picture in memory stays as it was; loadBackgroundImageFromDocumentFileWrappers later
        // brings the one that belongs to this path.
        _backgroundImagePath = path;
        return;
    }
    // 4. The picture, fitted to fill the page.
    QImage image = loadPicture(path);
    // An unreadable picture still keeps its path, while the image stays null from the clearing
    // above.
    if (image.isNull()) {
        _backgroundImagePath = path;
        postRedrawGraphicViews();
        return;
    }
    const QSizeF page = documentSize();
    const QSizeF size = imagePointSize(image);
    QSizeF drawing = page;
    // The larger of the two ratios decides, so the picture covers the whole page and may run over
    // one side. On a page of 612 by 792 points, a 300 by 300 picture has the ratios 2.04 and 2.64
    // and is drawn 792 by 792.
    if (size.width() > 0 && size.height() > 0) {
        drawing = page.width() / size.width() > page.height() / size.height()
            ? QSizeF(page.width(), page.width() / size.width() * size.height())
            : QSizeF(page.height() / size.height() * size.width(), page.height());
    }
    // 5. Downsampled for printing quality when that is higher.
    const qint64 screenDPI = RBCurrentImageDPI;
    const qint64 printDPI
        = platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Print Quality"));
    // downsampleImage takes its resolution from this global, so it is raised for the one call and
    // put back straight after. Left raised, later downsampling for the screen would keep too many
    // pixels. With 150 for the screen and 300 for print, the picture is fitted to 300.
    RBCurrentImageDPI = std::max(screenDPI, printDPI);
    const QImage smaller = downsampleImage(image, drawing);
    RBCurrentImageDPI = screenDPI;
    // 6. A smaller picture gets a file of its own.
    _backgroundImagePath = path;
    // An image returned untouched shares its cache key with the original, so different keys mean
    // that a smaller picture was made.
    if (smaller.cacheKey() != image.cacheKey()) {
        const QString extension = QFileInfo(path).suffix();
        const bool jpeg = extension.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0
            || extension.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
        // The suffix of the path picks the format: JPEG at quality 70 for jpg and jpeg, lossless
        // PNG for the rest, which also keeps transparency.
        const QString file = jpeg
            ? writeAutoRecoverPicture(encoded(smaller, "JPG", 70), QStringLiteral("jpg"))
            : writeAutoRecoverPicture(encoded(smaller, "PNG"), QStringLiteral("png"));
        // If the file couldn't be written, the path still names the full-size original, while the
        // smaller picture is shown all the same.
        if (!file.isEmpty())
            _backgroundImagePath = file;
        image = smaller;
    }
    // 7. The picture itself.
    _backgroundImage = image;
    postRedrawGraphicViews();
}

// Answers the very image it was given whenever there is nothing to do or the scaling fails;
// setBackgroundImagePath relies on this to tell whether a new file is needed.
QImage RBDocument::downsampleImage(const QImage& image, const QSizeF& drawingSize)
{
    // 1. Only a bitmap is downsampled.
    if (image.isNull() || drawingSize.width() <= 0 || drawingSize.height() <= 0 || RBCurrentImageDPI <= 0)
        return image;
    // 2. Sharp enough, not much more.
    const double ratio = std::min(image.width() / drawingSize.width(), image.height() / drawingSize.height());
    // The side with fewer pixels per point decides. For example, 3168 pixels over 792 points are 4
    // pixels per point, or 288 dpi; against 150 that is 1.92, so the picture is scaled. At 160 dpi
    // the quotient is about 1.07 and it is kept, since the gain would be too small for the loss.
    const qint64 effectiveDPI = static_cast<qint64>(ratio * 72);
    if (double(effectiveDPI) / double(RBCurrentImageDPI) <= 1.1)
        return image;
    // 3. One pixel per point at the current resolution.
    const double k = RBCurrentImageDPI / 72.0;
    // At 150 dpi, a side of 792 points becomes 792 × 150 / 72 = 1650 pixels.
    QImage smaller
        = imageScaledToSize(image, QSize(qRound(drawingSize.width() * k), qRound(drawingSize.height() * k)));
    if (smaller.isNull())
        return image;
    // The result carries 72 dpi (2835 dots per metre) whatever its real sharpness at the drawing
    // size. imagePointSize then reads about one point per pixel, which does no harm to the page
    // fit, as that depends on the proportions alone.
    smaller.setDotsPerMeterX(qRound(72 / MetersPerInch));
    smaller.setDotsPerMeterY(qRound(72 / MetersPerInch));
    return smaller;
}

void RBDocument::imageQualityChanged(bool notified)
{
    // Every fill picture read again and downsampled for the new resolution.
    for (const RBPage& page : std::as_const(_graphics)) {
        // Works on the graphics' fill pictures only; masks and the background picture are left
        // alone. RBCurrentImageDPI has to hold the new resolution before the call.
        for (const RBLayer& layer : page) {
            for (const RBGraphicRef& graphic : layer)
                graphic->downsampleFillImage(true);
        }
    }
    _downsampledImageDPI = RBCurrentImageDPI;
    if (RBDocumentWindowDelegate* window = windowController())
        window->refreshWindow();
    // Printing passes false, both when it raises the resolution and when it lowers it again, so
    // that a print job doesn't leave the design marked as changed.
    if (notified)
        markChanged();
}

QString RBDocument::extractEmbeddedBackgroundImageWithData(const QByteArray& data)
{
    // Kept in memory until a save puts it in the package: opening writes nothing.
    if (data.isEmpty())
        return {};
    // The extension comes from the bytes, because embedded data have no file name.
    const QString name = newPictureFileName(pictureExtensionForData(data));
    // One picture is held at a time, so a second call replaces the first. The name ties it to the
    // path: loadPicture and the save use these data only while _backgroundImagePath equals it.
    _embeddedBackgroundImage = EmbeddedPicture { name, data };
    return name;
}

// Placing pictures in a package being written.

bool RBDocument::namesEarlierEntry(const QString& path) const
{
    const QFileInfo file(path);
    if (file.isRelative())
        return true;
    // Only the folder of the file is resolved, not the file itself, so a link lying in a package
    // still counts as its entry. The file must lie directly in the package; one in a subfolder
    // doesn't match.
    const QString folder = QFileInfo(file.absolutePath()).absoluteFilePath();
    const QString canonical = QFileInfo(file.absolutePath()).canonicalFilePath();
    for (const QString& package : { fileName(), _temporaryFilePath, _oldTemporaryFilePath }) {
        if (package.isEmpty())
            continue;
        const QFileInfo info(package);
        // Either form may match, so a package reached through a linked folder is recognised. The
        // test for an empty canonical path keeps two folders that don't exist from being taken for
        // the same one.
        if (folder == info.absoluteFilePath()
            || (!canonical.isEmpty() && canonical == info.canonicalFilePath()))
            return true;
    }
    return false;
}

QString RBDocument::newPictureEntryName(const RBDesignPackage::Writer& writer, const QString& extension) const
{
    const QStringList earlier = earlierPackages();
    const auto taken = [&](const QString& name) {
        // The name must be free in the new package and in the earlier ones too. Entries are looked
        // up by name alone, so a clash could bring up another picture in place of the new one.
        return writer.hasEntry(name)
            || std::any_of(earlier.begin(), earlier.end(),
                [&name](const QString& p) { return platform::itemExists(p + QLatin1Char('/') + name); });
    };
    QString name;
    do
        name = newPictureFileName(extension);
    while (taken(name));
    return name;
}

void RBDocument::moveImageFilesIntoDocumentPackage(RBDesignPackage::Writer& writer)
{
    const QStringList earlier = earlierPackages();
    // One entry for each file read in this write, however many graphics show it.
    QHash<QString, QString> namesOfFiles;
    // The bytes of the graphic's fill picture as just written; addDownsampledCopy looks at them to
    // choose its format without reading the file again.
    QByteArray fullSize;
    // Drops names left from an earlier write. takeBackPictureNames doesn't empty the list itself.
    _pendingPictureNames.clear();
    for (const RBPage& page : std::as_const(_graphics)) {
        for (const RBLayer& layer : page) {
            for (const RBGraphicRef& graphic : layer) {
                // 1. The entries of earlier packages unchanged; other files under new names.
                for (int type = 0; type < 3; ++type) {
                    // Type 0 is the fill picture, 1 the object mask and 2 the picture mask.
                    const QString path = graphic->imageFilePathOfType(type);
                    const QString name = QFileInfo(path).fileName();
                    if (name.isEmpty())
                        continue;
                    if (namesEarlierEntry(path)) {
                        // Several graphics may show the same entry. It is written once, but each
                        // graphic still gets its own record below.
                        if (!writer.hasEntry(name)) {
                            const std::optional<QByteArray> data = pictureEntryOfPackages(earlier, name);
                            if (!data) {
                                logCopyFailure(path);
                                // No record is made, so neither applyPictureNames nor
                                // takeBackPictureNames touches this path of the graphic.
                                continue;
                            }
                            writer.addFile(name, *data);
                            if (type == 0)
                                fullSize = *data;
                        }
                        // Marked as not renamed: the graphic keeps its present path until
                        // applyPictureNames points it at the new package, and there is nothing to
                        // take back.
                        _pendingPictureNames.push_back({ graphic, type, {}, name, false });
                        continue;
                    }
                    // The absolute path is the key, so two graphics that show one outside file
                    // share a single entry.
                    const QString source = QFileInfo(path).absoluteFilePath();
                    QString entry = namesOfFiles.value(source);
                    if (entry.isEmpty()) {
                        // Only a file that reads as a picture: a path in a crafted design or in
                        // pasted graphics could name any readable file.
                        std::optional<QByteArray> data = readPictureFile(path, earlier);
                        if (!data || !rbpictures::isPictureData(*data)) {
                            logCopyFailure(path);
                            continue;
                        }
                        const QString extension = QFileInfo(path).suffix();
                        entry = newPictureEntryName(
                            writer, extension.isEmpty() ? pictureExtensionForData(*data) : extension);
                        // The name is remembered only after the file has been read and recognised,
                        // so a file that was refused is tried again for the next graphic that
                        // names it.
                        writer.addFile(entry, *data);
                        namesOfFiles.insert(source, entry);
                        if (type == 0)
                            fullSize = *data;
                    }
                    // The old path goes into the record so that takeBackPictureNames can restore
                    // it.
                    _pendingPictureNames.push_back({ graphic, type, path, entry, true });
                    // The graphic takes the bare entry name at once. addDownsampledCopy below
                    // builds the name of its copy from this, so the rename has to come first.
                    graphic->updateImageFileName(entry, type);
                }
                // 2. The downsampled copy of a fill picture, beside the full-size file.
                if (graphic->imageWasDownsampled())
                    addDownsampledCopy(writer, *graphic, fullSize, earlier);
                // Without this, the next graphic's copy could take its format from this graphic's
                // picture.
                fullSize.clear();
            }
        }
    }
}

void RBDocument::takeBackPictureNames()
{
    // Only the graphics given a new name are put back; the others still have the path they had
    // before the write.
    for (const PictureRename& rename : _pendingPictureNames) {
        if (rename.renamed)
            rename.graphic->updateImageFileName(rename.oldPath, rename.type);
    }
}

void RBDocument::applyPictureNames(const QString& package)
{
    // Every recorded graphic gets a full path, renamed or not, so that pictures taken over from an
    // earlier package also point at the new one.
    for (const PictureRename& rename : _pendingPictureNames)
        rename.graphic->updateImageFileName(package + QLatin1Char('/') + rename.name, rename.type);
    _pendingPictureNames.clear();
}

void RBDocument::addDownsampledCopy(RBDesignPackage::Writer& writer, RBGraphic& graphic,
    const QByteArray& fullSize, const QStringList& earlier)
{
    const QString path = graphic.imageFilePathOfType(0);
    // The copy is found again by this name alone: "X.png" has "DX.png" beside it, and the loader
    // puts the same letter in front. The extension stays that of the original even when the copy
    // holds TIFF data.
    const QString name = QStringLiteral("D") + QFileInfo(path).fileName();
    if (path.isEmpty() || writer.hasEntry(name))
        return;
    // A copy made from a picture not read again since is the earlier package's.
    const bool resampled = graphic.downSampledImageWasResampled();
    // The flag is read and cleared in one go, so a later save can take over the copy written now
    // instead of encoding the picture again.
    graphic.setDownSampledImageWasResampled(false);
    if (!resampled) {
        // Copying the bytes spares a JPEG another lossy encoding. If no earlier package holds the
        // copy, it is made from the picture in memory below.
        if (const std::optional<QByteArray> data = pictureEntryOfPackages(earlier, name)) {
            writer.addFile(name, *data);
            return;
        }
    }
    const QImage picture = graphic.imageOfType(0);
    if (picture.isNull())
        return;
    // JPEG for a JPEG original, else TIFF with LZW.
    const QByteArray original
        = fullSize.isEmpty() ? readPictureFile(path, earlier).value_or(QByteArray()) : fullSize;
    // These three bytes open a JPEG file. The content decides here, not the extension; an original
    // that couldn't be read counts as not JPEG and gives a TIFF.
    const QByteArray copy = original.startsWith("\xFF\xD8\xFF") ? platform::JPEGRepresentation(picture, 0.7)
                                                                : platform::TIFFRepresentation(picture);
    if (!copy.isEmpty())
        writer.addFile(name, copy);
}

void RBDocument::moveBackgroundImageIntoDocumentPackage(RBDesignPackage::Writer& writer)
{
    const QStringList earlier = earlierPackages();
    const QString name = QFileInfo(_backgroundImagePath).fileName();
    if (const std::optional<QByteArray> data
        = namesEarlierEntry(_backgroundImagePath) ? pictureEntryOfPackages(earlier, name) : std::nullopt) {
        // A graphic may show the same entry and have written it already. The name stays as it was,
        // so no pending path is set here.
        if (!writer.hasEntry(name))
            writer.addFile(name, *data);
        return;
    }
    // The picture an older design embedded keeps the name it was given.
    if (_embeddedBackgroundImage && _embeddedBackgroundImage->name == _backgroundImagePath) {
        if (!writer.hasEntry(name))
            writer.addFile(name, _embeddedBackgroundImage->data);
        return;
    }
    // A path that a design file named is read only inside the application's folders.
    std::optional<QByteArray> data;
    // Otherwise a design from outside could have any picture file on the disk copied into its
    // package. A path set through setBackgroundImagePath isn't bound by this.
    if (!_backgroundImagePathFromDesign || isInApplicationFolders(_backgroundImagePath))
        data = readPictureFile(_backgroundImagePath, earlier);
    // A file that isn't a picture is treated like one that couldn't be read: it is logged below
    // and not copied.
    if (data && !rbpictures::isPictureData(*data))
        data.reset();
    QString extension = QFileInfo(_backgroundImagePath).suffix();
    if (extension.isEmpty() && data)
        extension = pictureExtensionForData(*data);
    const QString newName = newPictureEntryName(writer, extension);
    if (data)
        writer.addFile(newName, *data);
    else
        logCopyFailure(_backgroundImagePath);
    // Kept apart from _backgroundImagePath, which still names the old file when this method
    // returns.
    _pendingBackgroundImagePath = newName;
}

// Loading the pictures of an opened package.

namespace {

// What a picture waiting for its conversion shows: a light grey of the graphic's size.
platform::ImageRef pictureConversionPlaceholder(const QSizeF& size)
{
    // The limits keep the bitmap valid and its memory bounded: a graphic of 0 by 5000 points gets
    // 1 by 4096 pixels.
    QImage bitmap(std::clamp(qRound(size.width()), 1, 4096), std::clamp(qRound(size.height()), 1, 4096),
        QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(QColor(224, 224, 224));
    return platform::Image::imageWithBitmap(bitmap);
}

} // namespace

bool RBDocument::loadImageFilesFromDocumentFileWrappers(const QString& packagePath)
{
    // For these suffixes no downsampled copy is looked for. The comparison is exact, so a suffix
    // in mixed case such as "Eps" is still looked up.
    static const QStringList withoutCopies { QStringLiteral("eps"), QStringLiteral("EPS"),
        QStringLiteral("pdf"), QStringLiteral("psd"), QStringLiteral("PSD") };
    const auto imageOf = [&packagePath](const QString& name) {
        const std::optional<QByteArray> data = readPackagePicture(packagePath, name);
        return data ? rbpictures::imageFromData(*data, packagePath + QLatin1Char('/') + name) : nullptr;
    };
    const auto pictureOf = [&imageOf](const QString& name) {
        const platform::ImageRef image = imageOf(name);
        return image ? image->bitmap() : QImage();
    };
    bool convert = false;
    for (const RBPage& page : std::as_const(_graphics)) {
        for (const RBLayer& layer : page) {
            for (const RBGraphicRef& graphic : layer) {
                // 1. The fill picture, from its downsampled copy when the package holds one.
                if (const QString path = graphic->imageFilePathOfType(0); !path.isEmpty()) {
                    const QFileInfo file(path);
                    platform::ImageRef picture;
                    if (!withoutCopies.contains(file.suffix())) {
                        // The smaller copy spares decoding the full picture when the design is
                        // opened.
                        picture = imageOf(QStringLiteral("D") + file.fileName());
                        // The next save asks this flag whether to put a copy in the package, so it
                        // must be set again for a picture that came from one.
                        if (picture)
                            graphic->setImageWasDownsampled(true);
                    }
                    bool fullSize = false;
                    bool waiting = false;
                    // Without the test that the file exists, a missing file would leave a
                    // placeholder waiting for a conversion that can't succeed. As it is, it goes
                    // on to the normal reading below, which finds nothing.
                    if (!picture && rbpictures::needsConversion(file.fileName())
                        && QFileInfo(packagePath + QLatin1Char('/') + file.fileName()).isFile()) {
                        // Reading it takes an outside converter, which may be slow or hang: the
                        // window opens at once with a placeholder, the conversion brings the picture.
                        graphic->setPicture(pictureConversionPlaceholder(graphic->bounds().size()), 0);
                        // convertNonStandardImages reads the file through this path, so it has to
                        // be complete, not just the entry name.
                        graphic->updateImageFileName(packagePath + QLatin1Char('/') + file.fileName(), 0);
                        convert = true;
                        waiting = true;
                    }
                    if (!picture && !waiting) {
                        picture = imageOf(file.fileName());
                        fullSize = true;
                    }
                    // When nothing could be read, the graphic keeps both its path and its state,
                    // and loading goes on with the next picture.
                    if (picture) {
                        graphic->setPicture(picture, 0);
                        graphic->updateImageFileName(packagePath + QLatin1Char('/') + file.fileName(), 0);
                        // A full-size bitmap is downsampled for the size it shows at.
                        if (fullSize && !picture->isVector())
                            graphic->downsampleFillImage(false);
                    }
                }
                // 2.-3. The object mask and the picture mask.
                for (int type = 1; type < 3; ++type) {
                    if (const QString path = graphic->imageFilePathOfType(type); !path.isEmpty()) {
                        // A mask that is missing or can't be read is skipped, and the graphic
                        // stays without it.
                        if (const QImage mask = pictureOf(QFileInfo(path).fileName()); !mask.isNull())
                            graphic->setImage(mask, type);
                    }
                }
            }
        }
    }
    // 5. The pictures now match the current image resolution.
    _downsampledImageDPI = RBCurrentImageDPI;
    // One call serves all the waiting graphics. It is put off to a later turn of the main loop, so
    // this method returns before any conversion starts.
    if (convert)
        platform::RunLoop::mainRunLoop().performOnNextTurn(this, [this] { convertNonStandardImages(); });
    return convert;
}

void RBDocument::convertNonStandardImages()
{
    // The files to convert; the converters see paths and data only.
    struct Conversion {
        QString path;
        QString target;
        std::optional<QByteArray> result;
        platform::Error error;
    };
    // Shared by the task and the function it returns, both of which run on after this method has
    // ended.
    auto conversions = std::make_shared<std::vector<Conversion>>();
    for (const RBPage& page : std::as_const(_graphics)) {
        for (const RBLayer& layer : page) {
            for (const RBGraphicRef& graphic : layer) {
                const QString path = graphic->imageFilePathOfType(0);
                // A file shown by several graphics is converted once; the graphics are matched to
                // it by path when the result is in.
                if (!rbpictures::needsConversion(path)
                    || std::any_of(conversions->begin(), conversions->end(),
                        [&path](const Conversion& c) { return c.path == path; }))
                    continue;
                const bool eps = isEPSFileName(path);
                // The new file lies beside the old one and only the last suffix changes: "a.b.eps"
                // becomes "a.b.pdf", while a Photoshop file becomes a PNG.
                conversions->push_back({ path,
                    QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName()
                        + (eps ? QStringLiteral(".pdf") : QStringLiteral(".png")),
                    std::nullopt, {} });
            }
        }
    }
    // A second call during a conversion does nothing, since starting another would replace the
    // task that is still running.
    if (conversions->empty() || isConvertingPictures())
        return;
    // EPS and Photoshop files are outside input: a converter that fails, hangs or crashes
    // is stopped by its limits and leaves that picture's file and path as they are.
    _pictureConversion = std::make_unique<platform::BackgroundTask>([this, conversions] {
        // This part touches only the list of conversions. Everything that concerns the graphics is
        // left to the function it returns.
        for (Conversion& c : *conversions) {
            const std::optional<QByteArray> data
                = platform::readRegularFile(c.path, RBDesignPackage::MaxPictureSize, &c.error);
            // A file that can't be read leaves the result empty and the reason in the record,
            // where the warning below picks it up.
            if (data)
                c.result = isEPSFileName(c.path) ? platform::convertEPSToPDF(*data, &c.error)
                                                 : platform::convertPSDToPNG(*data, &c.error);
        }
        return [this, conversions] {
            // The new file first; the old one goes only once the new one is written.
            bool converted = false;
            for (Conversion& c : *conversions) {
                // A file that no graphic shows any more (the design was saved elsewhere) stays.
                std::vector<RBGraphicRef> showing;
                // The graphics are gathered afresh, not remembered from the start, because the
                // design can be edited while the converters run.
                for (const RBPage& page : std::as_const(_graphics)) {
                    for (const RBLayer& layer : page) {
                        std::copy_if(layer.begin(), layer.end(), std::back_inserter(showing),
                            [&c](const RBGraphicRef& g) { return g->imageFilePathOfType(0) == c.path; });
                    }
                }
                if (showing.empty())
                    continue;
                // The file is written only when there is a result; a failed conversion and a
                // failed write end in the same warning, and the original file stays.
                if (!c.result
                    || !platform::writeNewFile(c.target, *c.result, &c.error, platform::FileAccess::Shared)) {
                    platform::logWarning(QStringLiteral("The picture %1 could not be converted: %2")
                                             .arg(c.path, c.error.localizedDescription()));
                    continue;
                }
                platform::removeItemAtPath(c.path);
                const platform::ImageRef picture = rbpictures::imageFromData(*c.result, c.target);
                for (const RBGraphicRef& graphic : showing) {
                    graphic->updateImageFileName(c.target, 0);
                    // If the converted data can't be shown, the graphic still takes the new path,
                    // because the old file is gone, and goes on showing what it had.
                    if (picture)
                        graphic->setPicture(picture, 0);
                }
                converted = true;
            }
            // When every conversion failed or was no longer needed, the design isn't marked as
            // changed and isn't saved.
            if (!converted)
                return;
            // The graphics now name other files than the design did when it was opened, so it is
            // saved to record them, on a later turn once this function has returned.
            markChanged();
            platform::RunLoop::mainRunLoop().performOnNextTurn(this, [this] { saveDocument(nullptr); });
        };
    });
}

bool RBDocument::isConvertingPictures() const
{
    // The task object stays after it has finished, so its presence alone doesn't mean that a
    // conversion is under way.
    return _pictureConversion && _pictureConversion->isRunning();
}

void RBDocument::loadBackgroundImageFromDocumentFileWrappers(const QString& packagePath)
{
    if (_backgroundImagePath.isEmpty())
        return;
    // Only the file name counts here: a design that holds "/old/bg.png" gets the entry "bg.png" of
    // its own package if there is one.
    const QString name = QFileInfo(_backgroundImagePath).fileName();
    if (const std::optional<QByteArray> data = readPackagePicture(packagePath, name)) {
        const QImage picture = rbvalues::rasterPicture(*data);
        // An entry that doesn't decode is treated like a missing one, and the stored path gets its
        // chance below.
        if (!picture.isNull()) {
            _backgroundImage = picture;
            _backgroundImagePath = packagePath + QLatin1Char('/') + name;
            // The path now points into the opened package and no longer comes from the design's
            // text, so the limit to the application's folders is lifted.
            _backgroundImagePathFromDesign = false;
            return;
        }
    }
    // Older designs held absolute paths; only the application's own folders are read.
    if (isInApplicationFolders(_backgroundImagePath))
        _backgroundImage = rbvalues::rasterPictureFile(_backgroundImagePath);
}
