/*
 * Builds entry contents ready for the store from either a picture file or a layer of graphics. A
 * file passes through an extension check, reading, optional conversion and decoding for the
 * thumbnail, and a failure at any of these steps gives no entry. Graphics are encoded by
 * RBDocument, and their picture files are read in alongside so that the entry does not depend on
 * those files later. RBImageFileDataForGroup and RBImageFileArrayForData are the two ends of one
 * format and must change together.
 */
#include "labelora/shell/RBLibraryEntryMaking.h"

#include "labelora/shell/RBLibraryGraphicImages.h"
#include "labelora/shell/RBLibraryModel.h"
#include "labelora/shell/RBLibraryThumbnails.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphic.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/PropertyList.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageConverters.h"
#include "platform/graphics/ImageFileTypes.h"
#include "platform/graphics/ImageWriting.h"

#include <QFileInfo>

#include <cmath>

namespace {

const QString NoFile = QStringLiteral("No File");

std::optional<QByteArray> pictureBytes(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    // The read is limited to the longest value the store accepts, since these bytes may become
    // one.
    return platform::readRegularFile(path, RBLibraryStore::MaximumValueLength);
}

// The picture's thumbnail as PNG; nothing when the bytes are no picture.
std::optional<QByteArray> thumbnailForPicture(const QByteArray& bytes)
{
    const std::shared_ptr<platform::Image> image = platform::Image::imageWithData(bytes);
    if (!image || image->size().isEmpty())
        return std::nullopt;
    const QSizeF size = image->size();
    // Decoded no larger than needed for a sharp thumbnail.
    const double f = std::min(1.0, 4.0 * RBThumbnailSide / std::max(size.width(), size.height()));
    // A very thin picture could round to nothing: at a factor of 0.1, 4000 x 3 would become 400 x
    // 0, so each side is held to at least 1 pixel.
    const QSize pixels(
        std::max(1, int(std::lround(size.width() * f))), std::max(1, int(std::lround(size.height() * f))));
    const QImage bitmap = image->bitmap(pixels);
    if (bitmap.isNull())
        return std::nullopt;
    return platform::PNGRepresentation(RBThumbnailFromImage(bitmap));
}

} // namespace

std::optional<RBLibraryEntryContents> RBEntryForImageFile(const QString& path, bool copyFile)
{
    const QFileInfo info(path);
    if (!platform::imageFileTypes().contains(info.suffix()))
        return std::nullopt;
    // Linked files are read as well, because the thumbnail needs their bytes; only the path is
    // kept for them.
    std::optional<QByteArray> bytes = pictureBytes(path);
    if (!bytes)
        return std::nullopt;
    // Conversion comes before the thumbnail, so the thumbnail shows the very bytes that are
    // stored.
    if (copyFile && info.suffix() == QStringLiteral("eps")) {
        bytes = platform::convertEPSToPDF(*bytes);
        if (!bytes)
            return std::nullopt;
    }
    const std::optional<QByteArray> thumbnail = thumbnailForPicture(*bytes);
    if (!thumbnail)
        return std::nullopt;
    RBLibraryEntryContents entry;
    // Only the last extension is dropped: "logo.v2.png" is named "logo.v2".
    entry.name = info.completeBaseName();
    entry.thumbnail = *thumbnail;
    if (copyFile) {
        entry.type = RBLibraryStoredPicture;
        entry.imageData = *bytes;
    } else {
        entry.type = RBLibraryLinkedPicture;
        entry.filePath = path;
    }
    return entry;
}

RBLibraryEntryContents RBEntryForGraphics(const RBLayer& graphics, double zoom)
{
    RBLibraryEntryContents entry;
    entry.type = RBLibraryGraphics;
    entry.graphicData = RBDocument::dataForGraphics(graphics);
    // RBGraphicsForEntry makes the same split by count when reading: raw bytes for one graphic, a
    // list for several. A lone graphic without a readable picture leaves imageData empty, which is
    // read back as having no picture.
    if (graphics.size() == 1) {
        if (std::optional<QByteArray> bytes = pictureBytes(graphics.first()->imageFilePathOfType(0)))
            entry.imageData = *bytes;
    } else {
        entry.imageData = RBImageFileDataForGroup(graphics);
    }
    entry.thumbnail = platform::PNGRepresentation(RBThumbnailFromImage(RBImageFromGraphics(graphics, zoom)));
    return entry;
}

QByteArray RBImageFileDataForGroup(const RBLayer& graphics)
{
    QVariantList items;
    bool any = false;
    for (const RBGraphicRef& graphic : graphics) {
        if (std::optional<QByteArray> bytes = pictureBytes(graphic->imageFilePathOfType(0))) {
            items.append(*bytes);
            any = true;
        } else {
            // The placeholder keeps list positions equal to graphic positions. With three graphics
            // and a picture only in the second, the list is "No File", the bytes, "No File".
            items.append(NoFile);
        }
    }
    if (!any)
        return {};
    return platform::dataFromPropertyList(
        QVariantMap { { QStringLiteral("array"), items } }, platform::PropertyListFormat::OpenStep);
}

QVariantList RBImageFileArrayForData(const QByteArray& data)
{
    // Data that does not parse, or lacks the key, falls through the variant conversions to an
    // empty list, so readers need no error check.
    return platform::propertyListFromOpenStepData(data).toMap().value(QStringLiteral("array")).toList();
}
