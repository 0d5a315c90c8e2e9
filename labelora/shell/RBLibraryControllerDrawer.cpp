// The drawer side of a library: its views (made for the interface file's
// name), the collection list, the commands that add and delete collections
// and entries, and the remembered list height, row and cell size.
#include "labelora/shell/RBLibraryController.h"
#include "labelora/shell/RBStringTables.h"

#include "labelora/shell/RBLibraryMatrix.h"
#include "labelora/shell/RBLibraryModel.h"

#include "labelora/canvas/RBEditController.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/ResizeObserver.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageFileTypes.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

enum class DeleteAnswer { Delete, DeleteAndStopAsking, Cancel };

// Asks when the setting says so: "Delete", "Delete without asking" or "Cancel",
// the button titles from the table of the texts.
DeleteAnswer askBeforeDeleting(const QString& confirmKey, const QString& message, const QString& information,
    const std::function<QString(const QString&)>& table)
{
    // An empty key counts as a setting that is off, so the deletion goes ahead unasked.
    if (confirmKey.isEmpty() || !defaults().boolForKey(confirmKey))
        return DeleteAnswer::Delete;
    platform::Alert alert;
    alert.setMessageText(message);
    alert.setInformativeText(information);
    alert.addButtonWithTitle(table(QStringLiteral("Delete")));
    alert.addButtonWithTitle(table(QStringLiteral("Delete without asking")));
    alert.addButtonWithTitle(table(QStringLiteral("Cancel")));
    // The return codes follow the order in which the buttons were added; the first button,
    // "Delete", falls through to the return below.
    switch (alert.runModal()) {
    case platform::AlertSecondButtonReturn:
        return DeleteAnswer::DeleteAndStopAsking;
    case platform::AlertThirdButtonReturn:
        return DeleteAnswer::Cancel;
    }
    return DeleteAnswer::Delete;
}

QToolButton* smallButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Builds the drawer's widgets and connects them. For "Shapes" the Add and Delete buttons aren't
// made and their pointers stay null, so their users must test them. The two collection buttons are
// made for each name and at most hidden, because awakeFromNib() and
// outlineViewSelectionDidChange() use the minus button without a test.
void RBLibraryController::loadInterface(const QString& nibName)
{
    const bool favorites = nibName != QStringLiteral("Shapes");
    _mainView = std::make_unique<QWidget>();
    _mainView->setObjectName(nibName);
    _mainViewAlive = _mainView.get();
    auto* layout = new QVBoxLayout(_mainView.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    _splitView = new QSplitter(Qt::Vertical, _mainView.get());
    _splitView->setChildrenCollapsible(false);
    _collectionsOutline = new QTreeWidget(_splitView);
    _collectionsOutline->setHeaderHidden(true);
    _collectionsOutline->setMinimumHeight(0);
    _scrollView = new QScrollArea(_splitView);
    _scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scrollView->setWidgetResizable(false);
    _libraryMatrix = new RBLibraryMatrix();
    _libraryMatrix->setController(this);
    // The scroll area takes ownership of the matrix here, which is why it was made without a
    // parent.
    _scrollView->setWidget(_libraryMatrix);
    // Adding the two in this order puts the list at index 0 and the grid at index 1, which the
    // code for the remembered list height relies on.
    _splitView->addWidget(_collectionsOutline);
    _splitView->addWidget(_scrollView);
    layout->addWidget(_splitView, 1);

    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(4, 0, 4, 2);
    _plusCollectionButton = smallButton(QStringLiteral("+"), _mainView.get());
    _minusCollectionButton = smallButton(QStringLiteral("\u2212"), _mainView.get());
    bar->addWidget(_plusCollectionButton);
    bar->addWidget(_minusCollectionButton);
    if (favorites) {
        _plusButton = smallButton(libraryString(QStringLiteral("Add")), _mainView.get());
        _minusButton = smallButton(libraryString(QStringLiteral("Delete")), _mainView.get());
        bar->addWidget(_plusButton);
        bar->addWidget(_minusButton);
    } else {
        _plusCollectionButton->hide();
        _minusCollectionButton->hide();
    }
    bar->addStretch(1);
    _zoomSlider = new QSlider(Qt::Horizontal, _mainView.get());
    _zoomSlider->setRange(20, 120);
    _zoomSlider->setFixedWidth(80);
    bar->addWidget(_zoomSlider);
    layout->addLayout(bar);

    QObject::connect(_collectionsOutline, &QTreeWidget::itemSelectionChanged, this,
        [this] { outlineViewSelectionDidChange(); });
    QObject::connect(
        _collectionsOutline, &QTreeWidget::itemExpanded, this, [this] { outlineItemExpandedOrCollapsed(); });
    QObject::connect(
        _collectionsOutline, &QTreeWidget::itemCollapsed, this, [this] { outlineItemExpandedOrCollapsed(); });
    QObject::connect(
        _collectionsOutline, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
            // The signal names an item, but the collection list is addressed by row. Counting the
            // items shown before it, without the children of closed collections, gives the index
            // that _rowItems uses.
            qint64 row = 0;
            for (QTreeWidgetItemIterator it(_collectionsOutline); *it && *it != item; ++it) {
                if (!(*it)->parent() || (*it)->parent()->isExpanded())
                    ++row;
            }
            setCollectionNameAtRow(row, item->text(0));
        });
    QObject::connect(
        _plusCollectionButton, &QAbstractButton::clicked, this, [this] { plusCollectionAction(); });
    QObject::connect(
        _minusCollectionButton, &QAbstractButton::clicked, this, [this] { minusCollectionAction(); });
    if (_plusButton)
        QObject::connect(_plusButton, &QAbstractButton::clicked, this, [this] { plusGraphicAction(); });
    if (_minusButton)
        QObject::connect(_minusButton, &QAbstractButton::clicked, this, [this] { minusGraphicAction(); });
    QObject::connect(_zoomSlider, &QSlider::valueChanged, this, [this] { setZoomFactor(_zoomSlider); });
    QObject::connect(_splitView, &QSplitter::splitterMoved, this, [this] { splitViewDidResizeSubviews(); });
    // The drawer area sizes the main view; the grid follows.
    platform::observeResize(_mainView.get(), this, [this] { drawerResized(); });
    // Moving the divider resizes the scroll view while the main view keeps its size, so both are
    // watched.
    platform::observeResize(_scrollView, this, [this] { drawerResized(); });
}

void RBLibraryController::awakeFromNib()
{
    _libraryMatrix->setDrawsSelectionFrame(true);
    _libraryMatrix->setAcceptsDrags(true);
    _collectionsOutline->setIndentation(0);
    commonAwakeFromNib();
    // Without a collection there is nothing to delete and no category to add to.
    const bool any = !_collections.isEmpty();
    _minusCollectionButton->setEnabled(any);
    if (_plusButton)
        _plusButton->setEnabled(any);
}

// Restores the cell size and the selected row, then fills the grid. The order matters:
// reloadOutline() makes the rows that selectRow() walks through and the row items that
// loadObjects() looks up. The import goes last because it reloads the list and the grid itself.
void RBLibraryController::commonAwakeFromNib()
{
    const QSizeF cell = platform::sizeFromString(defaults().stringForKey(preferenceKeyOfType(5)));
    const QSizeF size = cell.isEmpty() ? QSizeF(60, 60) : cell;
    {
        // Without the blocker, setValue() would signal setZoomFactor() before the grid has been
        // given its cell size.
        const QSignalBlocker blocker(_zoomSlider);
        _zoomSlider->setMinimum(20);
        _zoomSlider->setValue(int(size.width()));
    }
    _libraryMatrix->setCellSize(size);
    _libraryMatrix->setIntercellSpacing(QSizeF(0, 0));
    _libraryMatrix->renewRows(1, 1);
    _scrollView->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    _libraryMatrix->setAutoFillBackground(true);
    QPalette palette = _libraryMatrix->palette();
    palette.setColor(QPalette::Window, Qt::white);
    _libraryMatrix->setPalette(palette);
    reloadOutline();
    {
        // The entries are loaded once, below.
        const QSignalBlocker blocker(_collectionsOutline);
        selectRow(defaults().integerForKey(preferenceKeyOfType(0)));
    }
    loadObjects();
    drawerResized();
    if (_importOldLibraries)
        importOldLibraries();
}

QWidget* RBLibraryController::mainView() const
{
    return _mainView.get();
}

// The parent for the name sheet, the file panel and the progress sheet: the editor's window when
// there is one, else the top-level widget that holds the main view, which is the main view itself
// while it has no parent.
QWidget* RBLibraryController::window() const
{
    if (_editController && _editController->windowController())
        return _editController->windowController()->window();
    return _mainView ? _mainView->window() : nullptr;
}

void RBLibraryController::setEditController(RBEditController* editor)
{
    _editController = editor;
    // Later changes of the drawer area's size reach the grid through the main view's resizes.
    drawerResized();
}

// Shares the present total between the two panes: with heights 100 and 200 and a stored 80, the
// list is given 80 and the grid 220. A stored height above the total asks for 0 for the grid, not
// a negative size.
void RBLibraryController::setOutlineHeightFromPrefs(const QString& key)
{
    const int h = std::max(0, int(defaults().doubleForKey(key)));
    const QList<int> sizes = _splitView->sizes();
    if (sizes.size() == 2) {
        const int total = sizes.at(0) + sizes.at(1);
        _splitView->setSizes({ h, std::max(0, total - h) });
    }
    // Set last, so that splitViewDidResizeSubviews() stores no height before the remembered one
    // has been applied.
    _saveOutlineHeightToPrefs = true;
}

void RBLibraryController::splitViewDidResizeSubviews()
{
    if (!_saveOutlineHeightToPrefs)
        return;
    const QString key = preferenceKeyOfType(4);
    if (!key.isEmpty())
        defaults().setDouble(double(_splitView->sizes().value(0)), key);
    adjustNumCellsInMatrix(false);
}

// ---- Collection list ----

qint64 RBLibraryController::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected
        = _collectionsOutline ? _collectionsOutline->selectedItems() : QList<QTreeWidgetItem*>();
    if (selected.isEmpty())
        return -1;
    // Rows are counted as shown. With A open over a1 and a2 and then B, B is row 3; with A closed
    // it is row 1. The list has only two levels, so testing the direct parent is enough.
    // selectRow(), the name-edit handler and _rowItems must all count the same way.
    qint64 row = 0;
    for (QTreeWidgetItemIterator it(_collectionsOutline); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (item->parent() && !item->parent()->isExpanded())
            continue;
        if (item == selected.first())
            return row;
        ++row;
    }
    return -1;
}

// The reverse of selectedRow(). A row that isn't shown leaves the selection alone. Selecting
// another item leads to outlineViewSelectionDidChange() unless the caller has blocked the list's
// signals.
void RBLibraryController::selectRow(qint64 row)
{
    qint64 r = 0;
    for (QTreeWidgetItemIterator it(_collectionsOutline); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (item->parent() && !item->parent()->isExpanded())
            continue;
        if (r == row) {
            _collectionsOutline->setCurrentItem(item);
            return;
        }
        ++r;
    }
}

// Rebuilds the list with its signals blocked, since filling and selecting would otherwise be taken
// for user actions that load entries or rename collections. The entries are not reloaded here, so
// a caller that needs the grid to follow does that itself.
void RBLibraryController::reloadOutline()
{
    if (!_collectionsOutline)
        return;
    const QSignalBlocker blocker(_collectionsOutline);
    const qint64 row = selectedRow();
    _collectionsOutline->clear();
    for (const RBStoredObjectRef& collection : _collections) {
        auto* item = new QTreeWidgetItem(_collectionsOutline, { collection->string(QStringLiteral("name")) });
        // Tree items aren't editable by default, and adding NoItemFlags changes nothing, so names
        // in a read-only library can't be edited.
        item->setFlags(item->flags() | (_store.isReadOnly() ? Qt::NoItemFlags : Qt::ItemIsEditable));
        const QList<RBStoredObjectRef> categories = _store.categoriesOf(collection);
        // A single category gets no row of its own; the collection's row stands for it, as
        // categoryForRow() resolves it.
        if (categories.size() >= 2) {
            for (const RBStoredObjectRef& category : categories) {
                auto* child = new QTreeWidgetItem(item, { category->string(QStringLiteral("name")) });
                child->setFlags(
                    child->flags() | (_store.isReadOnly() ? Qt::NoItemFlags : Qt::ItemIsEditable));
            }
        }
    }
    outlineItemExpandedOrCollapsed();
    // The new items start closed, so the old number is looked up among the collections alone; one
    // past the end selects nothing.
    if (row >= 0)
        selectRow(row);
}

// Rebuilds _rowItems so that its index is the row on screen: A open over a1 and a2, then B, gives
// A, a1, a2, B. It has to run after a rebuild of the list and after an item opens or closes, or
// itemAtRow() would answer the wrong object.
void RBLibraryController::outlineItemExpandedOrCollapsed()
{
    _rowItems.clear();
    qint64 c = 0;
    for (qint64 i = 0; i < _collectionsOutline->topLevelItemCount() && c < _collections.size(); ++i, ++c) {
        QTreeWidgetItem* item = _collectionsOutline->topLevelItem(int(i));
        _rowItems.append(_collections.at(c));
        if (item->isExpanded() && item->childCount() > 0)
            _rowItems += _store.categoriesOf(_collections.at(c));
    }
    // Opening or closing an item above the selection changes the selected row's number, so it is
    // stored again. During reloadOutline() nothing is selected yet, and the stored number stays as
    // it was.
    const QString key = preferenceKeyOfType(0);
    if (!key.isEmpty() && selectedRow() >= 0)
        defaults().setInteger(selectedRow(), key);
}

// Brings the entries and the grid in line with the selected row. The commands that add or delete
// collections also call it directly, because reloadOutline() changes the selection without a
// signal.
void RBLibraryController::outlineViewSelectionDidChange()
{
    loadObjects();
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
    const bool any = !_collections.isEmpty();
    if (_plusButton)
        _plusButton->setEnabled(any);
    _minusCollectionButton->setEnabled(any);
    const QString key = preferenceKeyOfType(0);
    if (!key.isEmpty())
        defaults().setInteger(selectedRow(), key);
    _libraryMatrix->update();
}

void RBLibraryController::setCollectionNameAtRow(qint64 row, const QString& name)
{
    const RBStoredObjectRef item = itemAtRow(row);
    if (!item || _store.isReadOnly())
        return;
    // The rebuild below runs with the list's signals blocked, so setting the new texts doesn't
    // lead back here through itemChanged.
    item->setValue(QStringLiteral("name"), name);
    saveChanges();
    loadCollections();
    reloadOutline();
}

// ---- Commands ----

void RBLibraryController::plusCollectionAction()
{
    if (_store.isReadOnly() || !_store.isOpen())
        return;
    // The sheet is made once and then only hidden. The guarded pointer turns null if the parent
    // window is destroyed and takes the sheet with it; a new one is then made.
    if (!_nameSheet) {
        _nameSheet = new QDialog(window());
        auto* layout = new QVBoxLayout(_nameSheet);
        layout->addWidget(new QLabel(libraryString(QStringLiteral("Name:")), _nameSheet));
        _collectionNameField = new QLineEdit(_nameSheet);
        layout->addWidget(_collectionNameField);
        auto* buttons = new QHBoxLayout();
        auto* cancel = new QPushButton(libraryString(QStringLiteral("Cancel")), _nameSheet);
        auto* ok = new QPushButton(libraryString(QStringLiteral("OK")), _nameSheet);
        ok->setDefault(true);
        buttons->addStretch(1);
        buttons->addWidget(cancel);
        buttons->addWidget(ok);
        layout->addLayout(buttons);
        QObject::connect(ok, &QPushButton::clicked, this, [this] { nameSheetDidEnd(1); });
        QObject::connect(cancel, &QPushButton::clicked, this, [this] { nameSheetDidEnd(0); });
    }
    _collectionNameField->setText(
        libraryString(QStringLiteral("New %@")).replace(QStringLiteral("%@"), collectionDescription()));
    _nameSheet->setWindowModality(Qt::WindowModal);
    _nameSheet->show();
}

void RBLibraryController::nameSheetDidEnd(int tag)
{
    if (tag == 1 && _collectionNameField) {
        const qint64 row = selectedRow();
        // Kept to find out below whether the new collection came in above the selected item.
        const RBStoredObjectRef before = itemAtRow(row);
        addCollectionWithName(_collectionNameField->text());
        saveChanges();
        loadCollections();
        reloadOutline();
        selectRow(row);
        const RBStoredObjectRef now = itemAtRow(row);
        // A different object at the old row means that the list has shifted: when the new
        // collection is placed above the selected one, row 2 becomes row 3, and the selection
        // follows it.
        if (before && now && now->objectID() != before->objectID())
            selectRow(row + 1);
        // Called outright because selectRow() gives no signal when reloadOutline() has already
        // selected that row.
        outlineViewSelectionDidChange();
    }
    if (_nameSheet)
        _nameSheet->hide();
}

void RBLibraryController::minusCollectionAction()
{
    if (_store.isReadOnly())
        return;
    const QString confirmKey = preferenceKeyOfType(1);
    const DeleteAnswer answer = askBeforeDeleting(confirmKey,
        RBDialogString(QStringLiteral("Are you sure you want to delete the selected %@?"))
            .replace(QStringLiteral("%@"), collectionDescription()),
        RBDialogString(
            QStringLiteral("Every item in this %@ will also be deleted. This action cannot be undone."))
            .replace(QStringLiteral("%@"), collectionDescription()),
        RBDialogString);
    if (answer == DeleteAnswer::Cancel)
        return;
    const qint64 row = selectedRow();
    if (const RBStoredObjectRef item = itemAtRow(row)) {
        _store.deleteItem(item);
        saveChanges();
        loadCollections();
        reloadOutline();
        // Keeps the selection near the deleted item. Of three closed collections, deleting the
        // last gives min(2, 1) = 1, while deleting the first keeps row 0, now the next collection.
        if (!_rowItems.isEmpty())
            selectRow(std::min<qint64>(row, _rowItems.size() - 1));
        outlineViewSelectionDidChange();
    }
    // This answer can only come from a non-empty key whose setting was on, so there is a key to
    // switch off.
    if (answer == DeleteAnswer::DeleteAndStopAsking)
        defaults().setBool(false, confirmKey);
}

void RBLibraryController::plusGraphicAction()
{
    if (_store.isReadOnly())
        return;
    auto* panel = new QFileDialog(window());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::ExistingFiles);
    QStringList filters;
    for (const QString& type : platform::imageFileTypes())
        filters.append(QStringLiteral("*.") + type);
    panel->setNameFilter(filters.join(QLatin1Char(' ')));
    // Qt's own dialog has a grid layout that the two radio buttons can join; a native panel would
    // not show them.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    auto* copy = new QRadioButton(libraryString(QStringLiteral("Copy into the library")), panel);
    auto* link = new QRadioButton(libraryString(QStringLiteral("Link to the file")), panel);
    copy->setChecked(true);
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(copy, row, 0, 1, -1);
        grid->addWidget(link, row + 1, 0, 1, -1);
    }
    QObject::connect(panel, &QFileDialog::finished, this, [this, panel, copy](int result) {
        openPanelDidEnd(
            panel->selectedFiles(), result == QDialog::Accepted ? 1 : 0, copy->isChecked() ? 0 : 1);
    });
    panel->setWindowModality(Qt::WindowModal);
    panel->show();
}

void RBLibraryController::openPanelDidEnd(const QStringList& paths, int returnCode, int choice)
{
    if (returnCode != 1)
        return;
    addImageFiles(paths, categoryForRow(selectedRow()), choice == 0);
    saveChanges();
    loadObjects();
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
}

void RBLibraryController::minusGraphicAction()
{
    if (_store.isReadOnly())
        return;
    const QString confirmKey = preferenceKeyOfType(2);
    const DeleteAnswer answer = askBeforeDeleting(confirmKey,
        libraryString(QStringLiteral("Are you sure you want to delete the selected item(s)?")),
        libraryString(QStringLiteral("This action cannot be undone.")), &RBLibraryController::libraryString);
    if (answer == DeleteAnswer::Cancel)
        return;
    // The entries are gathered before anything changes, because the positions index _objects,
    // which loadObjects() replaces.
    QList<RBStoredObjectRef> doomed;
    QList<qint64> positions = _libraryMatrix->selectedPositions();
    std::sort(positions.begin(), positions.end(), std::greater<>());
    for (const qint64 position : positions) {
        // Empty cells past the last entry name nothing to delete: with 5 entries, position 7 is
        // passed over.
        if (position < _objects.size())
            doomed.append(_objects.at(position));
    }
    _store.deleteEntries(doomed);
    // The selection is dropped because the old positions would name other entries after the
    // reload, and insertionPosition() would go by them.
    _libraryMatrix->deselectAllCells();
    platform::NotificationCenter::defaultCenter().postNotification(RBRefreshLibraryMatrix);
    saveChanges();
    loadObjects();
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
    if (answer == DeleteAnswer::DeleteAndStopAsking)
        defaults().setBool(false, confirmKey);
}
