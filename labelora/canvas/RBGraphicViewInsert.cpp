// Putting new graphics on the canvas's page: graphics from graphics data, and
// image graphics from picture files and from pictures on a pasteboard.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBDesignPackage.h"
#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBImage.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageFileTypes.h"
#include "platform/graphics/PICTReading.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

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

bool isPICTExtension(const QString& extension)
{
    return extension.compare(QLatin1String("pict"), Qt::CaseInsensitive) == 0
        || extension.compare(QLatin1String("pct"), Qt::CaseInsensitive) == 0;
}

// The picture of a file that is a regular file and decodes; null otherwise.
QImage pictureOfRegularFile(const QString& path, std::shared_ptr<platform::Image>* picture = nullptr)
{
    // Missing paths and directories are turned away before decoding. In that case picture is left
    // as it was; otherwise it is set even when decoding failed, and is then null.
    if (!QFileInfo(path).isFile())
        return {};
    std::shared_ptr<platform::Image> image = platform::Image::imageWithContentsOfFile(path);
    if (picture)
        *picture = image;
    return image ? image->bitmap() : QImage();
}

} // namespace

// Puts the graphic at index 0 of the selected layer, in front of what is there, so a caller with
// several graphics has to insert them from back to front. The document must exist, since it is
// used unchecked here; the callers test for it. The notification comes last, when the graphic is
// already in the document.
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

// Places a picture file as a new, selected image. The point is the centre of the image, and (-1,
// -1) means the centre of the page. The size is in zoomed units; a width or height under 1 asks
// for the picture's own size. The failing returns all come before clearSelection, so a file that
// can't be used leaves page and selection as they were.
bool RBGraphicView::makeNewImageFromContentsOfFile(
    const QString& path, const QPointF& point, const QSizeF& size)
{
    const QString extension = QFileInfo(path).suffix();
    if (!document())
        return false;
    QString file = path;
    QString converted;
    if (isPICTExtension(extension)) {
        // No reader takes PICT: its bitmaps go to a TIFF file of their own.
        const std::optional<QByteArray> pict
            = platform::readRegularFile(path, RBDesignPackage::MaxPictureSize);
        if (!pict)
            return false;
        const QByteArray tiff = platform::tiffDataFromPICTData(*pict);
        converted = tiff.isEmpty() ? QString() : newAutoRecoverFile(tiff, QStringLiteral("tif"));
        if (converted.isEmpty())
            return false;
        file = converted;
    } else if (!platform::isImageFileType(extension)) {
        return false;
    }
    std::shared_ptr<platform::Image> picture;
    const QImage bitmap = pictureOfRegularFile(file, &picture);
    if (bitmap.isNull()) {
        // Only the TIFF made here is removed. The file that came in belongs to the caller, and
        // makeNewImageFromPasteboard removes its own on failure.
        if (!converted.isEmpty())
            platform::removeItemAtPath(converted);
        return false;
    }

    const QRectF page = _visiblePageRect;
    QSizeF bounds;
    if (size.width() < 1 || size.height() < 1) {
        bounds = picture->size();
        // The smaller of the two factors keeps the proportions and fits both sides. A picture of
        // 800 x 300 on a page of 400 x 300 gets min(0.4, 0.8) = 0.4 and becomes 320 x 120. A
        // picture that fits keeps its size.
        if (bounds.width() > page.width() || bounds.height() > page.height()) {
            const double factor = std::min(
                kFitToPage * page.width() / bounds.width(), kFitToPage * page.height() / bounds.height());
            bounds *= factor;
        }
    } else {
        // Zoomed units back to canvas units: 100 x 50 at zoom 2 gives 50 x 25. A size given by the
        // caller is not fitted to the page.
        bounds = size / zoomFactor();
    }
    const QPointF centre = point == QPointF(-1, -1) ? page.center() : point;

    clearSelection();
    auto image = std::make_shared<RBImage>();
    image->setBounds(QRectF(centre - QPointF(bounds.width() / 2, bounds.height() / 2), bounds));
    image->setDocument(document());
    image->setImageFilePath(file, true, true, 0);
    insertGraphicOnPage(image);
    selectGraphic(image);
    return true;
}

// Writes the data under a name made from the current time and returns the path, or an empty string
// for empty data, a folder that can't be made, or a hundred failed attempts. Callers take the
// empty string as failure and insert nothing.
QString RBGraphicView::newAutoRecoverFile(const QByteArray& data, const QString& extension)
{
    const QString folder = RBDocument::autoRecoverFolder();
    if (data.isEmpty() || !QDir().mkpath(folder))
        return {};
    const double seconds = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A failed write moves the name on by one second: 1700000000.123000.tif is followed by
        // 1700000001.123000.tif. Folder and name are joined with no separator added. The three
        // arguments are filled in together, so a percent sign in the folder's path is not taken
        // for a place marker.
        const QString candidate
            = QStringLiteral("%1%2.%3").arg(folder, QString::number(seconds + attempt, 'f', 6), extension);
        if (platform::writeNewFile(candidate, data))
            return candidate;
    }
    return {};
}

// Saves the pasteboard's picture as a file and inserts that file at the centre of the page. PICT
// is used only when none of the listed image types is there, and it is turned into TIFF before it
// is written.
bool RBGraphicView::makeNewImageFromPasteboard(const platform::Pasteboard& pasteboard)
{
    QString type = pasteboard.availableTypeFromArray(platform::imagePasteboardTypes());
    QByteArray data;
    if (type.isEmpty() && pasteboard.types().contains(platform::PICTPboardType)) {
        type = platform::TIFFPboardType;
        data = platform::tiffDataFromPICTData(pasteboard.dataForType(platform::PICTPboardType));
    } else {
        data = pasteboard.dataForType(type);
    }
    const QString extension = extensionForPictureType(type);
    // An empty type, when the pasteboard has no picture at all, ends here too, because it has no
    // extension.
    if (extension.isEmpty() || data.isEmpty())
        return false;
    const QString path = newAutoRecoverFile(data, extension);
    if (path.isEmpty())
        return false;
    // The file was written for this image alone, so it goes again when the image can't be made.
    // The undo action is named only after success.
    if (!makeNewImageFromContentsOfFile(path, QPointF(-1, -1), QSizeF(0, 0))) {
        platform::removeItemAtPath(path);
        return false;
    }
    nameUndoAction(QStringLiteral("Paste"));
    return true;
}

// Lists of graphics.

QRectF RBGraphicView::visiblePartOfPage() const
{
    // Empty when the page is scrolled wholly out of view.
    return visibleCanvasRect().intersected(_visiblePageRect);
}

// Inserts a set of graphics around a point that stands for the bottom-left corner of the whole
// set; (-1, -1) centres the set in the visible part of the page. Groups from the shapes matrix go
// through insertGroupStartingAtIndex, the rest through insertGraphic one at a time.
void RBGraphicView::insertGraphics(const RBLayer& graphics, QPointF point, bool originatedInShapesMatrix)
{
    const qint64 count = graphics.size();
    if (count < 1 || !document())
        return;
    clearSelection();
    // The graphics themselves, not their shadows and handles, are centred and
    // keep their arrangement.
    const QRectF all = RBDocument::boundsForGraphics(graphics);
    if (point == QPointF(-1, -1)) {
        const QRectF visible = visiblePartOfPage();
        // Half the height is added, not subtracted, because the point is the bottom edge. With a
        // visible part from 0 to 400 and a set 100 high, y is 250 and the set spans 150 to 250.
        point = QPointF(visible.x() + (visible.width() - all.width()) / 2,
            visible.y() + (visible.height() + all.height()) / 2);
    }
    // From back to front: insertion puts a graphic in front of the earlier ones, so the reverse
    // walk ends in the original order.
    for (qint64 k = count - 1; k >= 0; --k) {
        const RBGraphicRef& graphic = graphics[k];
        if (originatedInShapesMatrix && graphic->isGrouped()) {
            // Continues at the parent's index, and the loop's own step then leaves the group. For
            // a parent at 2 with members at 3 and 4, k goes from 4 to 2 and the next round starts
            // at 1.
            k = insertGroupStartingAtIndex(k, graphics, point, all);
            continue;
        }
        if (count == 1) {
            insertGraphic(graphic, point, originatedInShapesMatrix, 0);
        } else {
            // Each keeps its place relative to the bottom-left corner of them all.
            const QRectF own = graphic->bounds();
            // Measured from bottom edge to bottom edge: if the set ends at 200, this graphic at
            // 150 and the point is at 500, the corner lands at 450.
            const QPointF corner(point.x() + own.x() - all.x(), point.y() + own.bottom() - all.bottom());
            const auto* image = dynamic_cast<const RBImage*>(graphic.get());
            const bool kitImage = image && !image->lazyImagePath().isEmpty();
            insertGraphic(graphic, corner, originatedInShapesMatrix, kitImage ? k : 0);
        }
        auto* curve = dynamic_cast<RBCurvedLine*>(graphic.get());
        if (curve && curve->numControlPoints() == 1 && _windowController) {
            // A curve of one point is one to go on drawing.
            _windowController->setBezierMode(true);
            setEditingBezierGraphic(curve);
        } else {
            selectGraphic(graphic);
        }
    }
}

// Moves a whole group by one offset and inserts it, then returns the parent's index for the
// caller's loop. Members go straight to insertGraphicOnPage, so the grid, the fitting to the page
// and the kit picture handling of insertGraphic do not apply to them.
qint64 RBGraphicView::insertGroupStartingAtIndex(
    qint64 index, const RBLayer& graphics, const QPointF& point, const QRectF& arrayBounds)
{
    // The members from the parent, walking back from its last child.
    RBLayer members;
    qint64 parentIndex = index;
    for (; parentIndex >= 0; --parentIndex) {
        members.prepend(graphics[parentIndex]);
        if (graphics[parentIndex]->groupedChildrenCount() != 0)
            break;
    }
    // Without a parent the walk ends at -1. Zero is returned instead, and the caller's step below
    // it finishes the loop.
    parentIndex = std::max<qint64>(parentIndex, 0);
    // Carries the bottom-left corner of the whole set to the point. A set at (20, 30) with height
    // 50 and a point of (100, 200) gives (80, 120).
    const QPointF delta(point.x() - arrayBounds.x(), point.y() - (arrayBounds.y() + arrayBounds.height()));
    for (qint64 i = members.size() - 1; i >= 0; --i) {
        const RBGraphicRef& member = members[i];
        member->setBounds(member->bounds().translated(delta));
        // The group bounds are stored apart from the member's own, and must move by the same
        // offset to stay around the group.
        member->setGroupBounds(member->groupBounds().translated(delta));
        insertGraphicOnPage(member);
    }
    // The parent, inserted last, stands in front of its members and selects the group.
    selectGraphic(members.front());
    return parentIndex;
}

// Works out the place first, then deals with images that have a special role, loads the pictures,
// snaps to the grid and fits to the page, and only then sets the bounds and inserts. The bounds
// are read at the start and their size is used to the end, whatever loading the pictures does to
// the graphic.
void RBGraphicView::insertGraphic(
    const RBGraphicRef& graphic, const QPointF& point, bool originatedInShapesMatrix, qint64 groupIndex)
{
    if (!document())
        return;
    const QRectF bounds = graphic->bounds();
    QPointF origin;
    if (point == QPointF(-1, -1)) {
        const QRectF visible = visiblePartOfPage();
        origin = QPointF(visible.x() + (visible.width() - bounds.width()) / 2,
            visible.y() + (visible.height() - bounds.height()) / 2);
    } else if (dynamic_cast<const RBImage*>(graphic.get())) {
        origin = _dropPoint - QPointF(bounds.width() / 2, bounds.height() / 2);
    } else {
        const double shift = 10.0 * double(groupIndex);
        // From the bottom-left corner to the top-left one that bounds start from: the point (50,
        // 200) and a height of 40 give (50, 160) for group index 0.
        origin = QPointF(point.x() + shift, point.y() + shift - bounds.height());
    }

    auto* image = dynamic_cast<RBImage*>(graphic.get());
    if (image) {
        // Kit papers and quick pages come back here once the user has said how to use them.
        const qint64 role = image->specialImageType();
        // These roles, and the background one below, return before the graphic gets a document or
        // reaches the page.
        if (role == RBImage::KitPaperImage || role == RBImage::QuickPageImage) {
            confirmInsertSpecialGraphic(std::static_pointer_cast<RBImage>(graphic));
            return;
        }
        if (role == RBImage::PaperAsBackgroundImage) {
            usePaperAsBackground(*image);
            return;
        }
    }

    // A kit picture is copied into the auto-recover folder first; without its
    // copy nothing is inserted.
    QString path0 = graphic->imageFilePathOfType(0);
    if (image && !image->lazyImagePath().isEmpty()) {
        // On success this is the path of the copy, and it is loaded below as the graphic's
        // picture. On failure the image still has its kit path, which the alert needs for the file
        // name.
        path0 = takeKitPicture(*image);
        if (path0.isEmpty()) {
            alertUnreadablePictures({ QFileInfo(image->lazyImagePath()).fileName() });
            return;
        }
    }
    // Given here and again in insertGraphicOnPage, because the pictures are loaded in between.
    graphic->setDocument(document());
    // The graphic loads its own pictures; an object mask of its own wins over one beside the file.
    if (!path0.isEmpty() && QFileInfo(path0).isFile())
        graphic->setImageFilePath(path0, true, false, 0);
    if (const QString mask = graphic->imageFilePathOfType(1); !mask.isEmpty())
        graphic->setImageFilePath(mask, true, false, 1);
    else if (!path0.isEmpty())
        graphic->locateMaskForFile(path0);
    if (const QString mask = graphic->imageFilePathOfType(2); !mask.isEmpty())
        graphic->setImageFilePath(mask, true, false, 2);
    // Only graphics from the shapes matrix snap to the grid, and an x of -1 leaves them where the
    // centring put them.
    if (originatedInShapesMatrix && point.x() != -1) {
        // The point of the graphic that lands on the grid.
        QPointF reference;
        const auto* curve = dynamic_cast<const RBCurvedLine*>(graphic.get());
        if (curve && curve->numControlPoints() == 1) {
            reference = origin + QPointF(2, 6);
        } else if (curve) {
            reference = origin + QPointF(4, -2);
        } else {
            const QRectF shadow = graphic->shadowDrawingBoundsWithHandles(true);
            const QRectF now = graphic->bounds();
            reference
                = origin + QPointF((shadow.width() - now.width()) / 2, -(shadow.height() - now.height()) / 2);
        }
        const QPointF page = _visiblePageRect.topLeft();
        origin = QPointF(roundToGrid(reference.x(), page.x()), roundToGrid(reference.y(), page.y()));
    }

    // A graphic larger than the page shrinks about its centre to fit it.
    const QRectF page = _visiblePageRect;
    QSizeF size = bounds.size();
    if (size.width() > page.width() || size.height() > page.height()) {
        const double factor
            = std::min(kFitToPage * page.width() / size.width(), kFitToPage * page.height() / size.height());
        const QSizeF fitted = size * factor;
        // Half of what is lost on each side moves the origin inwards. On a page of 400 x 300, a
        // graphic of 800 x 600 at (-200, -150) shrinks by 0.4 to 320 x 240 and moves to (40, 30);
        // its centre stays at (200, 150).
        origin += QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2);
        size = fitted;
        // Shrunk about its centre, a graphic may end up wholly beside the page; it is then brought
        // to the page's left or top edge. One that partly overlaps stays put.
        if (origin.x() + size.width() < page.x() || origin.x() > page.x() + page.width())
            origin.setX(page.x());
        if (origin.y() + size.height() < page.y() || origin.y() > page.y() + page.height())
            origin.setY(page.y());
    }
    graphic->setBounds(QRectF(origin, size));
    insertGraphicOnPage(graphic);
}

// Copies the file's bytes as they are, not the decoded bitmap, which serves only as a test. An
// empty result means that the file was unreadable or the copy could not be written.
QString RBGraphicView::takeKitPicture(RBImage& image)
{
    const QString kitPath = image.lazyImagePath();
    // The path comes from graphics data: only a regular file that decodes is followed.
    const QImage bitmap = pictureOfRegularFile(kitPath);
    const std::optional<QByteArray> kitFile = bitmap.isNull()
        ? std::nullopt
        : platform::readRegularFile(kitPath, RBDesignPackage::MaxPictureSize);
    if (!kitFile)
        return {};
    const QString extension = QFileInfo(kitPath).suffix();
    const QString copy
        = newAutoRecoverFile(*kitFile, extension.isEmpty() ? QStringLiteral("png") : extension);
    if (copy.isEmpty())
        return {};
    // Cleared only once the copy exists: the caller reads this path for its alert after a failure,
    // and a path left here would mark the image as one still to be copied.
    image.setLazyImagePath(QString());
    return copy;
}

// Makes the paper's picture the document's background; no graphic is inserted. Without a document
// or a path nothing happens, and an unreadable file brings an alert before the document is
// touched.
void RBGraphicView::usePaperAsBackground(const RBImage& paper)
{
    RBDocument* doc = document();
    const QString path = paper.lazyImagePath();
    if (!doc || path.isEmpty())
        return;
    // The path comes from graphics data: only a regular file that decodes is followed.
    if (pictureOfRegularFile(path).isNull()) {
        alertUnreadablePictures({ QFileInfo(path).fileName() });
        return;
    }
    nameUndoAction(QStringLiteral("Set Background Image"));
    doc->setBackgroundImagePath(path, true);
    doc->setBackgroundImageScaling(3);
    // A real picture takes the place of the placeholder, and the background colour is switched off
    // with it.
    if (doc->hasBackgroundPlaceholder()) {
        doc->setHasBackgroundPlaceholder(false);
        doc->setDrawBackgroundColor(false);
    }
    doc->updateChangeCount(platform::ChangeDone);
    QPointer<RBGraphicView> canvas(this);
    // Runs from the event loop after the insertion has returned. The view and its window
    // controller may be gone by then, so both are tested when the timer fires.
    QTimer::singleShot(100, this, [canvas] {
        if (canvas && canvas->_windowController)
            canvas->_windowController->backgroundImageSheetAction();
    });
}

void RBGraphicView::makeNewGraphicsFromPasteboard(
    const platform::Pasteboard& pasteboard, const QPointF& point, bool originatedInShapesMatrix)
{
    QByteArray data = pasteboard.dataForType(RBGraphicsPboardType);
    // The older type is asked only when the current one has no data. If both are empty and no
    // graphics result, insertGraphics returns without touching the selection.
    if (data.isEmpty())
        data = pasteboard.dataForType(RBOldGraphicsPboardType);
    insertGraphics(RBDocument::graphicsForData(data).graphics, point, originatedInShapesMatrix);
}
