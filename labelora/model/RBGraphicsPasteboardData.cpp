// The graphics data format and the picture of copied graphics.
#include "labelora/model/RBGraphicsPasteboardData.h"

#include "labelora/model/RBDesignPackage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphic.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListValues.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageWriting.h"

#include <QFileInfo>
#include <QPainter>

#include <cmath>

// Turns graphics into property-list data and back, and draws them as a TIFF picture. On the way
// out, both dataForGraphics forms build a dictionary through RBDesignPackage, and the design the
// graphics belong to turns their picture paths into full ones. On the way in, graphicsForData
// parses the data and drops picture paths that fail the file check before graphics are made from
// the dictionary. The TIFF path shares none of this: it paints the graphics themselves into an
// image.
const QString RBGraphicsPboardType = QStringLiteral("QUOM Print Line");
const QString RBOldGraphicsPboardType = QStringLiteral("QUOM Print Line 1");

namespace {

// RBImage.cpp writes and reads this key through a constant of its own. The two strings must stay
// equal, or the check on reading passes over the lazy paths.
const QString LazyImagePathKey = QStringLiteral("LazyImagePathKey");

// Graphics copied together come from one design; its packages hold their pictures.
const RBDocument* documentOf(const RBLayer& graphics)
{
    // The cast gives null for a graphic without a document, so the search moves on to the next
    // one. The entries themselves must not be null.
    for (const RBGraphicRef& graphic : graphics) {
        if (const auto* document = dynamic_cast<const RBDocument*>(graphic->document()))
            return document;
    }
    return nullptr;
}

QByteArray dataForDictionary(QVariantMap dictionary, const RBDocument* document)
{
    // Without a document the paths stay as the dictionary holds them.
    if (document) {
        QVariant& list = dictionary[RBDesignPackage::GraphicsListKey];
        list = RBDesignPackage::withEachGraphicDictionary(list, [document](QVariantMap graphic) {
            for (const QString& key : RBDesignPackage::picturePathKeys()) {
                if (const auto found = graphic.find(key);
                    found != graphic.end() && platform::isString(*found))
                    *found = document->fullImagePath(found->toString());
            }
            return graphic;
        });
    }
    return platform::dataFromPropertyList(dictionary, platform::PropertyListFormat::OpenStep);
}

// Whether the path leads to a regular file holding a picture.
bool isPictureFile(const QString& path)
{
    // A relative path would be resolved against the working directory of the process, so it is
    // refused before any reading.
    if (path.isEmpty() || QFileInfo(path).isRelative())
        return false;
    const std::optional<QByteArray> data = platform::readRegularFile(path, RBDesignPackage::MaxPictureSize);
    return data && platform::Image::imageWithData(*data);
}

// The graphic without the picture paths that lead to no picture file.
QVariantMap withPictureFilesOnly(QVariantMap graphic)
{
    QStringList keys = RBDesignPackage::picturePathKeys();
    keys << LazyImagePathKey;
    for (const QString& key : std::as_const(keys)) {
        const auto found = graphic.find(key);
        if (found == graphic.end())
            continue;
        // A value that is no string becomes an empty path, which isPictureFile refuses, so its key
        // is removed as well.
        const QString path = platform::isString(*found) ? found->toString() : QString();
        if (isPictureFile(path))
            continue;
        platform::logWarning(QStringLiteral(
            "The graphics data name no picture file under %1 (%2); the graphic comes without it.")
                                 .arg(key, path));
        // Erasing is safe for the loop, which walks the list of keys and looks each one up afresh.
        graphic.erase(found);
    }
    return graphic;
}

} // namespace

QByteArray RBGraphicsPasteboardData::dataForGraphics(const RBLayer& graphics)
{
    return dataForDictionary(RBDesignPackage::dictionaryForGraphics(graphics), documentOf(graphics));
}

QByteArray RBGraphicsPasteboardData::dataForGraphics(const RBGraphicsStore& pages)
{
    // The flattened list serves only to find the document; the dictionary is built from the pages
    // and keeps their layers.
    RBLayer all;
    for (const RBPage& page : pages) {
        for (const RBLayer& layer : page)
            all += layer;
    }
    return dataForDictionary(RBDesignPackage::dictionaryForGraphics(pages), documentOf(all));
}

RBGraphicsList RBGraphicsPasteboardData::graphicsForData(const QByteArray& data)
{
    platform::Error error;
    std::optional<QVariantMap> dictionary = RBDesignPackage::dictionaryFromDocumentData(data, &error);
    if (!dictionary) {
        platform::logWarning(
            QStringLiteral("The graphics data could not be read: %1").arg(error.localizedDescription()));
        return {};
    }
    const auto list = dictionary->find(RBDesignPackage::GraphicsListKey);
    if (list != dictionary->end())
        *list = RBDesignPackage::withEachGraphicDictionary(*list, withPictureFilesOnly);
    return RBDesignPackage::graphicsFromDocumentDictionary(*dictionary);
}

QByteArray RBGraphicsPasteboardData::TIFFRepresentationForGraphics(const RBLayer& graphics)
{
    // 1. The area.
    const QRectF area = RBDocument::drawingBoundsForGraphics(graphics);
    if (area.isEmpty() || graphics.isEmpty())
        return {};
    // 2. An image of the area, its origin at the area's.
    QImage image(QSize(int(std::ceil(area.width())), int(std::ceil(area.height()))),
        QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // One unit becomes one pixel: an area at (30, 40) and 100.2 wide starts at pixel (0, 0) of
        // an image 101 wide.
        painter.translate(-area.topLeft());
        platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Screen);
        // 3. From the last to the first, each inside its shadow drawing bounds.
        for (qsizetype i = graphics.size() - 1; i >= 0; --i) {
            RBGraphic& graphic = *graphics[i];
            context.saveGraphicsState();
            // Clips intersect, so without the save and restore each graphic would also be cut by
            // the bounds of those drawn before it.
            context.clipToRect(graphic.shadowDrawingBoundsWithHandles(true));
            graphic.drawInView(nullptr, false);
            context.restoreGraphicsState();
        }
    }
    // 4.
    return platform::TIFFRepresentation(image);
}
