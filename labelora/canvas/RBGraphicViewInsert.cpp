// Putting new graphics on the canvas's page: graphics from graphics data, and
// image graphics from picture files and from pictures on a pasteboard.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBImage.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFileTypes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Share of the page that a picture larger than the page is shrunk to.
constexpr double kFitToPage = 0.8;

// The extension of a picture's file by its pasteboard type; empty for none we write.
QString extensionForPictureType(const QString& type)
{
    if (type == platform::PDFPboardType)
        return QStringLiteral("pdf");
    if (type == platform::TIFFPboardType)
        return QStringLiteral("tif");
    if (type == platform::PostScriptPboardType)
        return QStringLiteral("eps");
    if (type == platform::PNGPboardType)
        return QStringLiteral("png");
    if (type == platform::JPEGPboardType)
        return QStringLiteral("jpg");
    return {};
}

} // namespace

void RBGraphicView::insertGraphicOnPage(const RBGraphicRef& graphic)
{
    RBDocument* doc = document();
    graphic->setDocument(doc);
    graphic->setVisiblePageOrigin(_visiblePageRect.topLeft());
    graphic->setZoomFactor(zoomFactor());
    doc->insertGraphic(graphic, 0, selectedLayerIndex(), _multitextPageNum);
    platform::NotificationCenter::defaultCenter().postNotification(
        RBInsertGraphicNotification, graphic.get());
}

bool RBGraphicView::makeNewImageFromContentsOfFile(
    const QString& path, const QPointF& point, const QSizeF& size)
{
    if (!document() || !platform::isImageFileType(QFileInfo(path).suffix()))
        return false;
    const std::shared_ptr<platform::Image> picture = platform::Image::imageWithContentsOfFile(path);
    const QImage bitmap = picture ? picture->bitmap() : QImage();
    if (bitmap.isNull())
        return false;

    const QRectF page = _visiblePageRect;
    QSizeF bounds;
    if (size.width() < 1 || size.height() < 1) {
        bounds = picture->size();
        if (bounds.width() > page.width() || bounds.height() > page.height()) {
            const double factor = std::min(
                kFitToPage * page.width() / bounds.width(), kFitToPage * page.height() / bounds.height());
            bounds *= factor;
        }
    } else {
        bounds = size / zoomFactor();
    }
    const QPointF centre = point == QPointF(-1, -1) ? page.center() : point;

    clearSelection();
    auto image = std::make_shared<RBImage>();
    image->setBounds(QRectF(centre - QPointF(bounds.width() / 2, bounds.height() / 2), bounds));
    image->setDocument(document());
    image->setImage(bitmap, 0);
    image->updateImageFileName(path, 0);
    insertGraphicOnPage(image);
    selectGraphic(image);
    return true;
}

bool RBGraphicView::makeNewImageFromPasteboard(const platform::Pasteboard& pasteboard)
{
    const QString type = pasteboard.availableTypeFromArray(platform::imagePasteboardTypes());
    const QString extension = extensionForPictureType(type);
    if (extension.isEmpty())
        return false;
    const QByteArray data = pasteboard.dataForType(type);
    if (data.isEmpty())
        return false;
    // A new file of its own in the auto-recover folder, created exclusively.
    const QString folder = RBDocument::autoRecoverFolder();
    if (!QDir().mkpath(folder))
        return false;
    const double seconds = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    QString path;
    for (int attempt = 0; attempt < 100 && path.isEmpty(); ++attempt) {
        const QString candidate
            = QStringLiteral("%1%2.%3").arg(folder, QString::number(seconds + attempt, 'f', 6), extension);
        if (platform::writeNewFile(candidate, data))
            path = candidate;
    }
    if (path.isEmpty())
        return false;
    if (!makeNewImageFromContentsOfFile(path, QPointF(-1, -1), QSizeF(0, 0))) {
        platform::removeItemAtPath(path);
        return false;
    }
    nameUndoAction(QStringLiteral("Paste"));
    return true;
}
