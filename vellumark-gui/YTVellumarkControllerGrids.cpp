// The grids of YTVellumarkController: what each cell shows, how a selection
// or a click moves the browser on, and how chosen images leave it, for the
// host's graphic builder, the clipboard and drags.
#include "vellumark-gui/YTVellumarkController.h"

#include "vellumark-gui/YTBundle.h"
#include "vellumark-gui/YTImageBrowserView.h"
#include "vellumark-gui/YTKitFiles.h"

#include "Vellumark/source/Framework/VellumarkConstants.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyListValues.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMouseEvent>

// Serves records to the grids from one of two lists, the kits or the objects, as the current mode
// decides, and describes each record as a cell whose bytes are loaded later by a closure. A
// selection in a kit grid stores the chosen author or kit and switches to the next mode, while one
// in the graphics grid is only announced. The paths for the graphic builder, the pasteboard and
// other callers come from one method that walks the graphics grid's selection. The shift state is
// a global read when a cell is described, so a change shows only after a reload.
bool YTShiftKeyIsDown = false;
QByteArray YTAllKitsImageData;
// Posted with the controller as object and no further data, so an observer has to ask the
// controller what is selected.
const QString YTGraphicSelectionChangedNotification = QStringLiteral("Vellumark Graphic Selection Changed");
const QString YTGraphicsWereDoubleClickedNotification
    = QStringLiteral("Vellumark Graphics Were Double Clicked");

namespace {

// Without the dot, because QFileInfo::suffix returns it that way. The comparison is
// case-sensitive.
const QString KitExtension = QStringLiteral("vellumark");

// Cuts at the last dot only, so "a.b.png" gives "a.b". A name without a dot stays whole, and so
// does ".png", whose dot at position 0 starts the name.
QString baseName(const QString& filename)
{
    const qsizetype dot = filename.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? filename.left(dot) : filename;
}

// An object without a kit gives an empty filename.
QString kitFilenameOf(const platform::StoredObject& object)
{
    const std::shared_ptr<platform::StoredObject> kit = object.relationship(QStringLiteral("kit"));
    return kit ? kit->string(QStringLiteral("filename")) : QString();
}

} // namespace

// Encodes the picture in memory. The write runs first, as the condition, and the bytes are
// returned only if it succeeded; a Qt without a TIFF image plugin gives an empty array.
QByteArray YTVellumarkController::allKitsTIFFData()
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    return writer.write(YTBundle::image(QStringLiteral("AllKits"))) ? data : QByteArray();
}

// The browser argument is ignored. This choice of list has to match the one in
// imageBrowserItemAtIndex, or the count would not fit the indexes.
qsizetype YTVellumarkController::numberOfItemsInImageBrowser(platform::ImageBrowserView*)
{
    return isKitGridMode(_mode) ? _kitsArray.size() : _objectsArray.size();
}

platform::ImageBrowserItem YTVellumarkController::imageBrowserItemAtIndex(
    platform::ImageBrowserView*, qsizetype index)
{
    const platform::StoredObjectList& records = isKitGridMode(_mode) ? _kitsArray : _objectsArray;
    platform::ImageBrowserItem item;
    // An index outside the list gives an empty item without a loader.
    if (index < 0 || index >= records.size())
        return item;
    const platform::StoredObject& record = *records.at(index);
    const bool isKit = record.entity().name() == QStringLiteral("Kit");
    item.imageUID = record.string(QStringLiteral("UID"));
    // The UID is the same for each variant of a cell's picture, so this number tells them apart: 2
    // with shift down, else 3 while author kits are shown, else 1. Shift wins when both hold.
    item.imageVersion = YTShiftKeyIsDown ? 2 : (YTShowAuthorKits ? 3 : 1);
    item.imageTitle = YTShowAuthorKits && isKit ? record.string(QStringLiteral("author"))
                                                : record.string(QStringLiteral("name"));
    item.imageSubtitle = isKit ? record.string(QStringLiteral("author")) : QString();
    const QString filename = record.string(QStringLiteral("filename"));
    // The loaders run on worker threads: they hold only texts.
    if (filename == QStringLiteral("allkits")) {
        // The closure holds its own shared copy of the bytes as they are now. Data assigned to the
        // global later reaches only items described after that.
        const QByteArray allKits = YTAllKitsImageData;
        item.representationLoader = [allKits] { return allKits; };
    } else if (QFileInfo(filename).suffix() == KitExtension) {
        const QStringList names = YTShowAuthorKits || YTShiftKeyIsDown
            ? QStringList { QStringLiteral("Artist.jpg") }
            : QStringList { QStringLiteral("Kit_Preview.jpg"), QStringLiteral("Kit_Preview.png") };
        item.representationLoader
            = [filename, names] { return YTKitFiles::firstReadableFile(filename, QString(), names); };
    } else {
        // Both names are worked out here because the loader must not touch the record. For
        // "flower.png" with shift down it looks for "flower_detail.png" first and falls back to
        // "flower_thumbnail.png".
        const QString kit = kitFilenameOf(record);
        const QString base = baseName(filename);
        const bool detailed = YTShiftKeyIsDown;
        item.representationLoader = [kit, base, detailed] {
            if (detailed) {
                const QByteArray detail = YTKitFiles::firstReadableFile(
                    kit, DetailedThumbnailsFolder, { base + QStringLiteral("_detail.png") });
                if (!detail.isEmpty())
                    return detail;
            }
            return YTKitFiles::firstReadableFile(
                kit, ThumbnailsFolder, { base + QStringLiteral("_thumbnail.png") });
        };
    }
    return item;
}

qsizetype YTVellumarkController::numberOfItemsInCoverFlowView(QKCoverFlowView*)
{
    // Cover flow shows the same records as the kit grid, so count and items both come from the
    // grid's own methods.
    return numberOfItemsInImageBrowser(_imageBrowserK);
}

platform::ImageBrowserItem YTVellumarkController::coverFlowViewItemAtIndex(QKCoverFlowView*, qsizetype index)
{
    return imageBrowserItemAtIndex(_imageBrowserK, index);
}

// In a kit grid a selection works as a click: it is stored, cleared again and followed by a mode
// switch. In the graphics grid the selection stays and observers are told.
void YTVellumarkController::imageBrowserSelectionDidChange(platform::ImageBrowserView* browser)
{
    closePreviewWindow();
    const QList<qsizetype> selection = browser->selectionIndexes();
    // A right-click (the control-click) selects the cell it opens a preview of and moves nothing on.
    const bool control = QGuiApplication::mouseButtons() & Qt::RightButton;
    if (!selection.isEmpty() && isKitGridMode(_mode) && !control) {
        const qsizetype first = selection.first();
        if (first < _kitsArray.size()) {
            // Mode 4 lists authors. In the other kit grids the first of several cells stands for
            // no particular kit: with 5 entries, index 0 clears _selectedKit and index 3 stores
            // the fourth. With a single entry, index 0 is that kit.
            if (_mode == 4)
                _selectedAuthor = _kitsArray.at(first)->string(QStringLiteral("author"));
            else if (_kitsArray.size() < 2 || first != 0)
                _selectedKit = _kitsArray.at(first);
            else
                _selectedKit.reset();
            // Cleared without telling the delegate again.
            browser->setDelegate(nullptr);
            browser->setSelectionIndexes({});
            browser->setDelegate(this);
            // Each kit grid mode relies on its follow-up having the next number.
            switchToMode(_mode + 1, _mode, true);
        }
    }
    // Also posted when the selection has become empty.
    if (browser == _imageBrowserG)
        platform::NotificationCenter::defaultCenter().postNotification(
            YTGraphicSelectionChangedNotification, this);
}

// Collects the files of the selected objects; sizes, if wanted, gets one entry for each path, in
// the same order. Each out-parameter may be null. Without a graphics grid the method returns
// before it writes the flags, so callers set them to false first.
QStringList YTVellumarkController::selectedPathsAndSizes(
    QStringList* sizes, bool* isPaper, bool* isQuickPage) const
{
    QStringList paths;
    QStringList types;
    if (!_imageBrowserG)
        return paths;
    for (qsizetype index : _imageBrowserG->selectionIndexes()) {
        if (index < 0 || index >= _objectsArray.size())
            continue;
        const platform::StoredObject& object = *_objectsArray.at(index);
        const std::optional<QString> path = YTKitFiles::kitItemPath(
            kitFilenameOf(object), ImagesFolder, object.string(QStringLiteral("filename")));
        // An object without a path is left out of paths, types and sizes alike, which keeps the
        // three lists parallel.
        if (!path)
            continue;
        paths.append(*path);
        types.append(object.string(QStringLiteral("type")));
        if (sizes)
            sizes->append(YTKitFiles::imageSizeString(*path));
    }
    // True only for exactly one collected file: two papers together give false.
    if (isPaper)
        *isPaper = types.size() == 1 && types.first() == QStringLiteral("Paper");
    if (isQuickPage)
        *isQuickPage = types.size() == 1 && types.first() == QStringLiteral("Quick Page");
    return paths;
}

// The builder gets the whole selection, not just the clicked cell; the index is only checked for
// range. The notification goes out even without a builder or a usable path.
void YTVellumarkController::imageBrowserCellWasDoubleClickedAtIndex(
    platform::ImageBrowserView* browser, qsizetype index)
{
    if (browser != _imageBrowserG || index < 0 || index >= _objectsArray.size())
        return;
    if (_graphicBuilder) {
        QStringList sizes;
        bool isPaper = false;
        bool isQuickPage = false;
        const QStringList paths = selectedPathsAndSizes(&sizes, &isPaper, &isQuickPage);
        if (!paths.isEmpty())
            _graphicBuilder->insertVellumarkFiles(paths, sizes, isPaper, isQuickPage);
    }
    platform::NotificationCenter::defaultCenter().postNotification(
        YTGraphicsWereDoubleClickedNotification, this);
}

void YTVellumarkController::imageBrowserCellWasRightClickedAtIndex(
    platform::ImageBrowserView* browser, qsizetype index, QMouseEvent*)
{
    if (isKitGridMode(_mode)) {
        // The right-click selected the cell; a later click on it must still move on.
        browser->setDelegate(nullptr);
        browser->setSelectionIndexes({});
        browser->setDelegate(this);
    }
    // The author grid has no preview, but its selection has already been cleared above.
    if (_mode == 4 || index < 0)
        return;
    QRectF cell = browser->itemFrameAtIndex(index);
    if (cell.isEmpty() || !browser->viewport()->window())
        return;
    // The preview is placed in window coordinates, while the cell's frame is in those of the
    // viewport. Only the corner moves; the size stays.
    cell.moveTopLeft(
        QPointF(browser->viewport()->mapTo(browser->viewport()->window(), cell.topLeft().toPoint())));
    if (isGraphicsMode(_mode)) {
        showPreviewForGraphicAtIndex(index, cell);
    } else if (isKitGridMode(_mode)) {
        // The same rule as for a selection: the first of several cells is no single kit, so there
        // is nothing to preview.
        if (index == 0 && _kitsArray.size() != 1)
            return;
        showPreviewForKitAtIndex(index, cell);
    }
}

void YTVellumarkController::placeSelectedGraphicsOnPasteboard(platform::Pasteboard& pasteboard)
{
    const bool builder = _graphicBuilder != nullptr;
    QStringList sizes;
    bool isPaper = false;
    bool isQuickPage = false;
    // The sizes are measured only for the builder, which alone uses them.
    const QStringList paths = selectedPathsAndSizes(builder ? &sizes : nullptr, &isPaper, &isQuickPage);
    // Nothing chosen leaves the pasteboard as it is.
    if (paths.isEmpty())
        return;
    QString type;
    QByteArray data;
    if (builder) {
        data = _graphicBuilder->pasteboardDataForFiles(paths, sizes, &type, isPaper, isQuickPage);
    } else {
        const QList<qsizetype> selection = _imageBrowserG->selectionIndexes();
        // Only one image travels as bytes; the paths of the whole selection follow as filenames.
        data = imageDataForObjectAtIndex(selection.first());
        // The type names the bytes' own format: JPEG bytes under TIFF would not read elsewhere.
        const QString extension = QFileInfo(paths.first()).suffix().toLower();
        if (extension == QStringLiteral("eps"))
            type = platform::PostScriptPboardType;
        else if (extension == QStringLiteral("pdf"))
            type = platform::PDFPboardType;
        else if (extension == QStringLiteral("png"))
            type = platform::PNGPboardType;
        else if (extension == QStringLiteral("jpg") || extension == QStringLiteral("jpeg"))
            type = platform::JPEGPboardType;
        else
            type = platform::TIFFPboardType;
    }
    // The type may be empty after the builder's call. It is then neither declared nor given data,
    // and the filenames go alone.
    QStringList types;
    if (!type.isEmpty())
        types.append(type);
    types.append(platform::FilenamesPboardType);
    pasteboard.declareTypes(types);
    if (!type.isEmpty())
        pasteboard.setData(data, type);
    pasteboard.setPropertyList(
        QVariant(QVariantList(paths.begin(), paths.end())), platform::FilenamesPboardType);
}

// Reads the same thumbnail file as the grid's plain cells, but at once on the calling thread.
QImage YTVellumarkController::thumbnailAtIndex(qsizetype index) const
{
    if (index < 0 || index >= _objectsArray.size())
        return QImage();
    const platform::StoredObject& object = *_objectsArray.at(index);
    return YTKitFiles::firstReadableImage(kitFilenameOf(object), ThumbnailsFolder,
        { baseName(object.string(QStringLiteral("filename"))) + QStringLiteral("_thumbnail.png") });
}

// Gives the image file's bytes undecoded, so their format is the one its extension names.
QByteArray YTVellumarkController::imageDataForObjectAtIndex(qsizetype index) const
{
    if (index < 0 || index >= _objectsArray.size())
        return QByteArray();
    const platform::StoredObject& object = *_objectsArray.at(index);
    return YTKitFiles::firstReadableFile(
        kitFilenameOf(object), ImagesFolder, { object.string(QStringLiteral("filename")) });
}

// Outside the graphics modes the result is empty, even if the graphics grid still has a selection.
QStringList YTVellumarkController::selectedImageFilePaths() const
{
    if (!isGraphicsMode(_mode))
        return QStringList();
    return selectedPathsAndSizes(nullptr, nullptr, nullptr);
}

// A repeated key event with the same state causes no reload. The flag is set before the reload
// because the cells read it while they are described.
void YTVellumarkController::setShiftKeyDown(bool down)
{
    const bool matters = _mode == 1 || _mode == 9 || _mode == 13 || _mode == 16 || isGraphicsMode(_mode);
    if (!matters || down == YTShiftKeyIsDown)
        return;
    YTShiftKeyIsDown = down;
    if (isKitGridMode(_mode)) {
        if (_imageBrowserK)
            _imageBrowserK->reloadData();
    } else if (_imageBrowserG) {
        _imageBrowserG->reloadData();
    }
}

void YTVellumarkController::selectImageType(const QString& type)
{
    _showLastImport = false;
    switchToMode(12, _mode, true);
    for (const QString& name : std::as_const(_namesArray)) {
        // Matches the whole name or its last words: "Paper" finds "Paper" and "Quick Paper" but
        // not "Newspaper". The first match wins, and without one the browser stays in mode 12.
        if (name == type || name.endsWith(QLatin1Char(' ') + type)) {
            // The name is copied before the switches, and the method returns after them, so the
            // loop never goes on over a list that a switch has replaced.
            _selectedType = name;
            switchToMode(13, _mode, true);
            switchToMode(14, _mode, true);
            return;
        }
    }
}
