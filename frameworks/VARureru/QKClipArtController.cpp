/*
 * Runs a panel with a folder list, a search field and a grid of pictures. Choosing a folder or
 * typing a search leads to reloadGrid(), which fills _pictures from the selected folder; the grid
 * then asks this object, as its data source, for one item per entry. Grid indexes are positions in
 * _pictures, so the two must change together. The widgets are built on the first call of view(),
 * and cleanupAfterLoading() fills the folder list.
 */
#include "frameworks/VARureru/QKClipArtController.h"

#include "frameworks/VARureru/QKClipArtBrowserView.h"
#include "frameworks/VARureru/QKFreedesktopThumbnails.h"
#include "frameworks/VARureru/QKPictureFolders.h"
#include "frameworks/VARureru/QKiPhotoIntegration.h"

#include "platform/appkit/ThumbnailLoader.h"
#include "platform/foundation/StandardFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr double cellSide = 72;
constexpr int folderListHeight = 96;

} // namespace

// Without an integrator object the root is the platform's own pictures folder.
QKClipArtController::QKClipArtController(qint64 type)
    : _type(type)
    , _rootFolder(RBiPhotoIntegrator ? RBiPhotoIntegrator->picturesFolder() : platform::picturesFolder())
{
}

QKClipArtController::~QKClipArtController() = default;

QWidget* QKClipArtController::view()
{
    // Methods that need the widgets call view() first, because the pointers to them are set only
    // in buildView().
    if (!_view)
        buildView();
    return _view.get();
}

void QKClipArtController::buildView()
{
    _view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(_view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    _folderList = new QListWidget(_view.get());
    _folderList->setFixedHeight(folderListHeight);
    _searchField = new QLineEdit(_view.get());
    _searchField->setPlaceholderText(QStringLiteral("Search"));
    _searchField->setClearButtonEnabled(true);
    _browser = new QKClipArtBrowserView(_view.get());
    _browser->setCellSize(QSizeF(cellSide, cellSide));
    _browser->setCellsStyleMask(platform::ImageBrowserView::CellsStyleTitled);
    _browser->setAllowsMultipleSelection(true);
    _browser->setDataSource(this);
    _browser->setDelegate(this);
    // Reads _pictures when the drag starts, not now, so it follows later reloads. Indexes outside
    // the list are skipped.
    _browser->setPathsForIndexes([this](const QList<qsizetype>& indexes) {
        QStringList paths;
        for (qsizetype index : indexes) {
            if (index >= 0 && index < _pictures.size())
                paths.append(_pictures[index]);
        }
        return paths;
    });
    layout->addWidget(_folderList);
    layout->addWidget(_searchField);
    layout->addWidget(_browser, 1);
    // The view is the context object of both connections, so they end when it is destroyed.
    QObject::connect(_folderList, &QListWidget::currentRowChanged, _view.get(),
        [this](int) { tableViewSelectionDidChange(); });
    QObject::connect(_searchField, &QLineEdit::textChanged, _view.get(),
        [this](const QString& text) { processSearchStr(text); });
}

void QKClipArtController::drawerResized()
{
    if (_view && _view->layout())
        _view->layout()->activate();
}

QString QKClipArtController::selectedFolder() const
{
    if (_folders.isEmpty())
        return QString();
    // Without a list or a current row this gives -1, and the first folder is used instead.
    const int row = _folderList ? _folderList->currentRow() : -1;
    return row >= 0 && row < _folders.size() ? _folders[row] : _folders.first();
}

void QKClipArtController::cleanupAfterLoading()
{
    view();
    // Read before _folders is replaced, since the row is a position in the old list. The path is
    // kept because the folder may have another row afterwards.
    const QString chosen = _folderList->currentRow() >= 0 ? selectedFolder() : QString();
    _folders = QKPictureFolders::foldersUnder(_rootFolder);
    // clear() and setCurrentRow() would otherwise report row changes and reload the grid while the
    // list is being rebuilt.
    const QSignalBlocker blocker(_folderList);
    _folderList->clear();
    for (const QString& folder : _folders) {
        const QString relative = QDir(_rootFolder).relativeFilePath(folder);
        // The root is "." relative to itself, so it is shown under its folder name.
        _folderList->addItem(relative == QStringLiteral(".") ? QFileInfo(_rootFolder).fileName() : relative);
    }
    // Gives -1 when the folder is gone or none was chosen; the first row is taken then, or no row
    // if the list is empty.
    const qsizetype row = _folders.indexOf(chosen);
    _folderList->setCurrentRow(row >= 0 ? int(row) : (_folders.isEmpty() ? -1 : 0));
}

void QKClipArtController::tableViewSelectionDidChange()
{
    view();
    reloadGrid();
}

void QKClipArtController::processSearchStr(const QString& search)
{
    view();
    _search = search.trimmed();
    // Compares trimmed texts, so a space typed after "cat" is not a change and the field keeps it.
    // The field is rewritten only when the search came from elsewhere, with signals blocked so
    // that textChanged does not call back into this method.
    if (_searchField->text().trimmed() != _search) {
        const QSignalBlocker blocker(_searchField);
        _searchField->setText(search);
    }
    reloadGrid();
}

void QKClipArtController::reloadGrid()
{
    const QString folder = selectedFolder();
    _pictures = folder.isEmpty() ? QStringList() : QKPictureFolders::picturesInFolder(folder, _search);
    // The old selection refers to positions in the previous _pictures and would point at other
    // pictures now.
    _browser->setSelectionIndexes({});
    _browser->reloadData();
}

qsizetype QKClipArtController::numberOfItemsInImageBrowser(platform::ImageBrowserView*)
{
    return _pictures.size();
}

platform::ImageBrowserItem QKClipArtController::imageBrowserItemAtIndex(
    platform::ImageBrowserView*, qsizetype index)
{
    platform::ImageBrowserItem item;
    if (index < 0 || index >= _pictures.size())
        return item;
    // The loader below captures this copy, so it never reads _pictures, which may be replaced
    // while a worker is busy.
    const QString path = _pictures[index];
    const QFileInfo info(path);
    item.imageUID = path;
    // The path alone would stay the same after an edit; the modification time gives the changed
    // file a new version.
    item.imageVersion = info.lastModified().toMSecsSinceEpoch();
    // Only the last suffix is cut off: "a.b.png" is shown as "a.b".
    item.imageTitle = info.completeBaseName();
    // Runs on a worker thread: file work only.
    item.representationLoader = [path] {
        return QKFreedesktopThumbnails::thumbnailSourceBytes(
            path, platform::ThumbnailLoader::maximumFileSize);
    };
    return item;
}

void QKClipArtController::imageBrowserCellWasDoubleClickedAtIndex(
    platform::ImageBrowserView*, qsizetype index)
{
    // The index comes from the grid, so it is checked against the current list before use.
    if (index >= 0 && index < _pictures.size())
        insertImageAtPath(_pictures[index]);
}
