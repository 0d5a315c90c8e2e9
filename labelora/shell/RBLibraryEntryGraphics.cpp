/*
 * Rebuilds the graphics of an entry along one of three paths chosen by its type number. A linked
 * picture is loaded from its own path, while stored picture bytes first go to a temporary file,
 * because RBImage takes its picture by path. Stored graphics are decoded by RBDocument and then
 * given their pictures back the same way, one file per picture. The picture data must have the
 * layout that RBEntryForGraphics writes, which depends on the number of graphics.
 */
#include "labelora/shell/RBLibraryEntryGraphics.h"

#include "labelora/shell/RBLibraryEntryMaking.h"
#include "labelora/shell/RBLibraryModel.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBImage.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/FileOperations.h"
#include "platform/graphics/Image.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace {

std::optional<RBLayer> pictureGraphic(const QString& path, const QSizeF& pageSize)
{
    auto image = std::make_shared<RBImage>();
    image->setImageFilePath(path, true, false, 0);
    const platform::ImageRef picture = image->picture();
    if (!picture || picture->size().isEmpty())
        return std::nullopt;
    // Pictures are only ever shrunk, with their proportions kept, and a page without a positive
    // width and height switches scaling off. For a page of 600 x 800, a picture of 1200 x 800
    // gives factors 0.45 and 0.9; the smaller wins and the result is 540 x 360. A picture exactly
    // as large as the page is left alone.
    QSizeF size = picture->size();
    if (pageSize.width() > 0 && pageSize.height() > 0
        && (size.width() > pageSize.width() || size.height() > pageSize.height())) {
        const double f
            = std::min(pageSize.width() * 0.9 / size.width(), pageSize.height() * 0.9 / size.height());
        size *= f;
    }
    image->setBounds(QRectF(QPointF(0, 0), size));
    return RBLayer { image };
}

} // namespace

std::optional<QString> RBWriteTemporaryPicture(
    const QString& folder, const QByteArray& bytes, qint64 position)
{
    // The name is joined straight onto the folder, so the folder must end with a separator. At
    // 12.5 seconds with position 3 the name is "12.5000003", and after a clash "12.5000003-1". The
    // position keeps the pictures of one group apart even if the clock reads the same.
    const double seconds = platform::referenceSecondsFromDate(QDateTime::currentDateTimeUtc());
    const QString base = folder + QString::asprintf("%f", seconds);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString path = position >= 0 ? base + QString::number(position) : base;
        if (attempt > 0)
            path += QLatin1Char('-') + QString::number(attempt);
        platform::Error error;
        if (platform::writeNewFile(path, bytes, &error))
            return path;
        // Only a taken name is worth another try; other errors would not be cured by a new suffix.
        if (error.code() != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<RBLayer> RBGraphicsForEntry(RBLibraryStore& store, const RBStoredObjectRef& entry,
    const QSizeF& pageSize, const QString& temporaryFolder)
{
    if (!entry)
        return std::nullopt;
    const qint64 type = entry->value(QStringLiteral("type")).toLongLong();
    if (type == RBLibraryLinkedPicture) {
        const QString path = entry->string(QStringLiteral("filePath"));
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return std::nullopt;
        return pictureGraphic(path, pageSize);
    }
    if (type != RBLibraryStoredPicture && type != RBLibraryGraphics)
        return std::nullopt;
    const RBStoredObjectRef data = store.dataOf(entry);
    if (!data)
        return std::nullopt;
    const QByteArray imageData = data->value(QStringLiteral("imageData")).toByteArray();
    if (type == RBLibraryStoredPicture) {
        const std::optional<QString> path = RBWriteTemporaryPicture(temporaryFolder, imageData, -1);
        if (imageData.isEmpty() || !path)
            return std::nullopt;
        return pictureGraphic(*path, pageSize);
    }
    const RBGraphicsList list
        = RBDocument::graphicsForData(data->value(QStringLiteral("graphicData")).toByteArray());
    // Data with pages contributes just the first layer of its first page.
    RBLayer graphics = list.graphics;
    if (!list.isFlat && !list.pages.isEmpty() && !list.pages.first().isEmpty())
        graphics = list.pages.first().first();
    if (graphics.isEmpty())
        return std::nullopt;
    if (imageData.isEmpty())
        return graphics;
    // A lone graphic has its picture stored as raw bytes, not as a list. If the temporary file
    // cannot be written, the graphic is still returned, without the new path.
    if (graphics.size() == 1) {
        if (const std::optional<QString> path = RBWriteTemporaryPicture(temporaryFolder, imageData, -1))
            graphics.first()->setImageFilePath(*path, true, false, 0);
        return graphics;
    }
    const QVariantList items = RBImageFileArrayForData(imageData);
    for (qsizetype i = 0; i < std::min(items.size(), graphics.size()); ++i) {
        // Graphics without a picture are marked by a string instead of bytes. Skipping by index
        // keeps the later pictures with their own graphics.
        if (items.at(i).typeId() != QMetaType::QByteArray)
            continue;
        if (const std::optional<QString> path
            = RBWriteTemporaryPicture(temporaryFolder, items.at(i).toByteArray(), i))
            graphics.at(i)->setImageFilePath(*path, true, false, 0);
    }
    return graphics;
}
