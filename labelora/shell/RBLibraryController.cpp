/*
 * Keeps a library's in-memory lists in step with its store, and turns pasted graphics, image files
 * and an old scrapbook into entries. Setup opens the store and loads the collections before the
 * views exist, then fills the grid. The selected row decides which category additions go to and
 * which entries loadObjects() copies into three parallel lists, indexed by grid position.
 * addGraphics() and addImageFiles() only change the store; their callers save, reload the lists
 * and then refresh the grid, in that order.
 */
#include "labelora/shell/RBLibraryController.h"

#include "labelora/shell/RBLibraryEntryGraphics.h"
#include "labelora/shell/RBLibraryEntryMaking.h"
#include "labelora/shell/RBLibraryGraphicImages.h"
#include "labelora/shell/RBLibraryMatrix.h"
#include "labelora/shell/RBLibraryModel.h"
#include "labelora/shell/RBLibraryThumbnails.h"
#include "labelora/shell/RBSettings.h"

#include "labelora/canvas/RBEditController.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBGraphicsPasteboardData.h"

#include "frameworks/QKAppKit/QKProgressWindow.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/StringTable.h"

#include "platform/appkit/PasteboardTypes.h"

#include <QFileInfo>
#include <QMimeData>

const QString RBRefreshLibraryMatrix = QStringLiteral("RBRefreshLibraryMatrix");
const QString RBGraphicAddedToFavorites = QStringLiteral("RBGraphicAddedToFavorites");

QString RBLibraryController::libraryString(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("Library drawer"));
}

RBLibraryController::RBLibraryController(const QString& nibName)
{
    initWithNibNamed(nibName);
}

// Virtual calls made while a base constructor runs reach the base versions. Leaving everything at
// its defaults lets the derived constructor call initWithNibNamed() itself, so that its own
// libraryPath() and other overrides are used.
RBLibraryController::RBLibraryController(Deferred)
{
}

RBLibraryController::~RBLibraryController()
{
    // A parent widget that destroyed the view has already freed it, so the pointer is let go
    // without deleting it a second time.
    if (!_mainViewAlive)
        (void)_mainView.release();
}

void RBLibraryController::initWithNibNamed(const QString& nibName)
{
    loadCollections();
    loadInterface(nibName);
    _observer.observe(
        RBRefreshLibraryMatrix, nullptr, [this](const platform::Notification&) { refreshMatrix(); });
    awakeFromNib();
}

QString RBLibraryController::libraryPath() const
{
    return RBApplicationSupportPath + QStringLiteral("Favorites");
}

QString RBLibraryController::defaultCollectionName() const
{
    return libraryString(QStringLiteral("My Favorites"));
}

QString RBLibraryController::collectionDescription() const
{
    return libraryString(QStringLiteral("Collection"));
}

// An unknown type gives an empty key. The code that stores the row and the list height skips an
// empty key, so an override can return one to leave a value unremembered.
QString RBLibraryController::preferenceKeyOfType(int type) const
{
    switch (type) {
    case 0:
        return QStringLiteral("Favorites Collection Index");
    case 1:
        return QStringLiteral("Confirm Delete Favorite Collection");
    case 2:
        return QStringLiteral("Confirm Delete Favorite");
    case 3:
        return QStringLiteral("Scrapbook Drawer Width");
    case 4:
        return QStringLiteral("Favorites Outline Height");
    case 5:
        return QStringLiteral("Scrapbook Cell Size");
    }
    return {};
}

void RBLibraryController::presentStoreError(const platform::Error& error) const
{
    platform::Alert alert = platform::Alert::alertWithError(error);
    alert.runModal();
}

void RBLibraryController::openStore()
{
    if (_storeOpened)
        return;
    // Set before the attempt, so a store that fails to open is reported once and not tried again
    // each time the collections are loaded.
    _storeOpened = true;
    platform::Error error;
    const QString path = libraryPath();
    if (!_store.open(path, isResourceLibrary(), &error)) {
        _storeError = error;
        presentStoreError(error);
        return;
    }
    // A newly made store file asks for the import of older graphics, which commonAwakeFromNib()
    // runs once the views are ready.
    _importOldLibraries = _store.fileWasNew();
}

bool RBLibraryController::saveChanges()
{
    // A store that could not be opened was reported then; it keeps nothing.
    if (!_store.isOpen())
        return false;
    platform::Error error;
    if (_store.saveChanges(&error))
        return true;
    presentStoreError(error);
    return false;
}

// Leaves _collections empty when the store is closed or a fetch or save fails. A writable store
// without collections gets the default one, which is saved and fetched again so that the list
// holds what the store returns.
void RBLibraryController::loadCollections()
{
    openStore();
    _collections.clear();
    if (!_store.isOpen())
        return;
    platform::Error error;
    std::optional<QList<RBStoredObjectRef>> collections = _store.collections(&error);
    if (!collections) {
        presentStoreError(error);
        _store.rollback();
        return;
    }
    if (collections->isEmpty() && !_store.isReadOnly()) {
        addCollectionWithName(defaultCollectionName());
        if (!saveChanges())
            return;
        collections = _store.collections(&error);
    }
    if (collections)
        _collections = *collections;
}

// Only changes the store; the caller saves. An empty name becomes "New %@" with the description
// filled in, such as "New Collection" when the strings are untranslated.
RBStoredObjectRef RBLibraryController::addCollectionWithName(const QString& name)
{
    const QString collectionName = name.isEmpty()
        ? libraryString(QStringLiteral("New %@")).replace(QStringLiteral("%@"), collectionDescription())
        : name;
    return _store.addCollection(collectionName, libraryString(QStringLiteral("Standard")));
}

// Additions need a category, so a collection row stands for its first one. The answer is null for
// a row outside the list or a collection without categories, and the adding methods then do
// nothing.
RBStoredObjectRef RBLibraryController::categoryForRow(qint64 row)
{
    const RBStoredObjectRef item = itemAtRow(row);
    if (!item || item->entity().name() == RBCategoryEntityName)
        return item;
    return _store.categoriesOf(item).value(0);
}

// Rebuilds the three lists together, so that one index names the same entry in each. A category
// row shows its own entries, a collection row those of the collection; with no row selected the
// lists stay empty.
void RBLibraryController::loadObjects()
{
    _objects.clear();
    _thumbnails.clear();
    _names.clear();
    if (_collections.isEmpty())
        return;
    const RBStoredObjectRef item = itemAtRow(selectedRow());
    if (!item)
        return;
    const QList<RBStoredObjectRef> objects = item->entity().name() == RBCategoryEntityName
        ? _store.objectsOf(item)
        : _store.objectsOfCollection(item);
    QList<RBStoredObjectRef> setAside;
    for (const RBStoredObjectRef& object : objects) {
        const QImage thumbnail
            = RBImageFromThumbnailData(object->value(QStringLiteral("thumbnail")).toByteArray());
        // Only an entry without thumbnail bytes is set aside. Bytes that give no picture keep
        // their entry, with a null image in the list.
        if (thumbnail.isNull() && object->value(QStringLiteral("thumbnail")).toByteArray().isEmpty()) {
            setAside.append(object);
            continue;
        }
        _objects.append(object);
        _thumbnails.append(thumbnail);
        _names.append(object->string(QStringLiteral("name")));
    }
    // A library of the resources is never changed: such entries are only hidden.
    if (!setAside.isEmpty() && !_store.isReadOnly()) {
        _store.deleteEntries(setAside);
        // Reloads only after a successful save. After a failed one the same entries could turn up
        // again and the calls would never end; the lists built above stay in use instead.
        if (saveChanges())
            loadObjects();
    }
}

qint64 RBLibraryController::insertionPosition() const
{
    if (_libraryMatrix) {
        const QList<qint64> selected = _libraryMatrix->selectedPositions();
        // The grid can have cells past the last entry, so a selected empty cell is brought back to
        // the end: with 5 entries, position 7 gives 5.
        if (!selected.isEmpty())
            return std::min(selected.first(), graphicCount());
    }
    return graphicCount();
}

void RBLibraryController::adjustIndexesGreaterThanOrEqualTo(
    qint64 position, const RBStoredObjectRef& category, bool increment)
{
    _store.adjustIndexes(position, category, increment ? 1 : -1);
}

// Makes one entry of the whole layer when grouping is asked for or its first graphic is grouped,
// else one entry per graphic: three loose graphics give three entries.
void RBLibraryController::addGraphics(
    const RBLayer& graphics, const RBStoredObjectRef& category, bool groupGraphics)
{
    if (graphics.isEmpty() || !category)
        return;
    const double zoom = documentZoomFactor();
    QList<RBLibraryEntryContents> entries;
    if (graphics.first()->isGrouped() || groupGraphics) {
        entries.append(RBEntryForGraphics(graphics, zoom));
    } else {
        for (const RBGraphicRef& graphic : graphics)
            entries.append(RBEntryForGraphics(RBLayer { graphic }, zoom));
    }
    _store.insertEntries(entries, category, insertionPosition());
}

// The files that load are inserted together after the loop; the others are counted and reported in
// one alert. A null category answers 0 before any sheet is shown.
qint64 RBLibraryController::addImageFiles(
    const QStringList& paths, const RBStoredObjectRef& category, bool copyFiles)
{
    if (!category)
        return 0;
    QKProgressWindow progress;
    progress.setTitle(QString());
    progress.setMaxValue(double(paths.size()));
    progress.setMessage(libraryString(QStringLiteral("Loading Files...")));
    progress.beginSheet(window());
    QList<RBLibraryEntryContents> entries;
    qint64 skipped = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        progress.setValue(double(i));
        if (std::optional<RBLibraryEntryContents> entry = RBEntryForImageFile(paths.at(i), copyFiles))
            entries.append(std::move(*entry));
        else
            ++skipped;
    }
    progress.endSheet();
    _store.insertEntries(entries, category, insertionPosition());
    if (skipped > 0) {
        platform::Alert alert;
        alert.setMessageText(libraryString(QStringLiteral("Skipped File(s)")));
        // Tested first because a single file that fails also makes skipped 1. With five files and
        // two failures the last text is used, with "2" put in for "%d".
        if (paths.size() == 1) {
            alert.setInformativeText(libraryString(QStringLiteral(
                "The selected file couldn't be loaded because it doesn't appear to be a valid image file.")));
        } else if (skipped == 1) {
            alert.setInformativeText(
                libraryString(QStringLiteral("One of the selected files was skipped because it doesn't "
                                             "appear to be a valid image file.")));
        } else {
            alert.setInformativeText(
                libraryString(QStringLiteral("%d of the selected files were skipped because they don't "
                                             "appear to be valid image files."))
                    .replace(QStringLiteral("%d"), QString::number(skipped)));
        }
        alert.addButtonWithTitle(libraryString(QStringLiteral("OK")));
        alert.runModal();
    }
    return skipped;
}

void RBLibraryController::addImageFilesToLibrary(const QStringList& paths, bool copyFiles)
{
    if (_store.isReadOnly())
        return;
    addImageFiles(paths, categoryForRow(selectedRow()), copyFiles);
    saveChanges();
    loadObjects();
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
}

void RBLibraryController::makeNewGraphicsFromPasteboard(const QMimeData* data, qint64)
{
    if (_store.isReadOnly() || !data)
        return;
    QByteArray bytes = data->data(platform::mimeTypeForPasteboardType(RBGraphicsPboardType));
    if (bytes.isEmpty())
        bytes = data->data(platform::mimeTypeForPasteboardType(RBOldGraphicsPboardType));
    RBLayer graphics;
    if (const std::optional<QVariantMap> dictionary
        = RBDocument::dictionaryFromDocumentData(bytes, nullptr)) {
        const RBGraphicsList list = RBDocument::graphicsFromDocumentDictionary(*dictionary);
        graphics = list.graphics;
        // A document with pages rather than a flat list gives only the first layer of its first
        // page.
        if (!list.isFlat && !list.pages.isEmpty() && !list.pages.first().isEmpty())
            graphics = list.pages.first().first();
    }
    if (libraryPath().endsWith(QStringLiteral("Favorites")))
        platform::NotificationCenter::defaultCenter().postNotification(RBGraphicAddedToFavorites);
    // Two or more graphics pasted together become one entry.
    if (!graphics.isEmpty())
        addGraphics(graphics, categoryForRow(selectedRow()), graphics.size() >= 2);
    saveChanges();
    loadObjects();
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
}

void RBLibraryController::makeNewImageFromPasteboard(const QMimeData*, qint64)
{
    platform::beep();
}

void RBLibraryController::moveGraphicAtIndex(qint64 from, qint64 to)
{
    if (from == to || _store.isReadOnly())
        return;
    RBLibraryStore::moveEntry(_objects, from, to);
    saveChanges();
    loadObjects();
    populateMatrixCells();
    // Library controllers observe this name and run refreshMatrix(), this one among them.
    platform::NotificationCenter::defaultCenter().postNotification(RBRefreshLibraryMatrix);
    if (_libraryMatrix)
        _libraryMatrix->deselectAllCells();
}

std::optional<RBLayer> RBLibraryController::graphicsForCell(qint64 position)
{
    if (position < 0 || position >= _objects.size())
        return std::nullopt;
    const double zoom = documentZoomFactor();
    const QRectF page = topPageRect();
    // Divides the zoom out of the page size: 600×800 at zoom 2 gives 300×400. At a zoom of 0 the
    // size is used as it is, which avoids a division by zero.
    const QSizeF pageSize = zoom > 0 ? page.size() / zoom : page.size();
    return RBGraphicsForEntry(_store, _objects.at(position), pageSize, RBAutoRecoverFolderPath);
}

QImage RBLibraryController::createImageFromGraphics(const RBLayer& graphics, bool) const
{
    return RBImageFromGraphics(graphics, documentZoomFactor());
}

// Without an edit controller the zoom counts as 1, so entries can be made before an editor is
// attached, as the import during setup does.
double RBLibraryController::documentZoomFactor() const
{
    return _editController ? _editController->zoomFactor() : 1.0;
}

QRectF RBLibraryController::topPageRect() const
{
    return _editController ? _editController->topPageRect() : QRectF();
}

// Copies the first layer of the old scrapbook's first page into the first category of the first
// collection. A missing or unreadable file is passed over without an alert, and the save and
// reload at the end run either way.
void RBLibraryController::importOldLibraries()
{
    const QString path = RBApplicationSupportPath + QStringLiteral("Shapes/Scrapbook.quomh");
    if (QFileInfo(path).isFile() && !_collections.isEmpty()) {
        RBDocument document;
        platform::Error error;
        if (document.readFromFile(path, QStringLiteral("QUOM Labels Format"), &error)) {
            const RBGraphicsStore& pages = document.graphicsArray();
            if (!pages.isEmpty() && !pages.first().isEmpty()) {
                const RBStoredObjectRef category = _store.categoriesOf(_collections.first()).value(0);
                addGraphics(pages.first().first(), category, false);
            }
        }
    }
    saveChanges();
    loadCollections();
    reloadOutline();
    loadObjects();
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
}
