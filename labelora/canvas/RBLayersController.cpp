// The layers palette of the application.
#include "labelora/canvas/RBLayersController.h"

#include "labelora/canvas/RBEditController.h"
#include "labelora/canvas/RBPopUpImageButton.h"
#include "labelora/model/RBDocument.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/ImageResources.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

const QString RBLayerPboardType = QStringLiteral("RBLayerPboardType");
RBLayersController* RBLayersPaletteController = nullptr;

namespace {

// A function-local static is built on first use, so setFactory may run during the start-up of
// other static objects.
RBLayersController::Factory& paletteFactory()
{
    static RBLayersController::Factory factory;
    return factory;
}

std::unique_ptr<RBLayersController>& sharedPalette()
{
    static std::unique_ptr<RBLayersController> palette;
    return palette;
}

QString undoString(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("UndoStrings"));
}

// The table hands its row drags and drops to the palette.
class LayersTable : public QTableWidget {
public:
    // Rows are draggable and single-selected, and no cell opens an editor; names change only
    // through the palette's own actions.
    LayersTable(RBLayersController& palette, QWidget* parent)
        : QTableWidget(0, 2, parent)
        , _palette(palette)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        horizontalHeader()->hide();
        verticalHeader()->hide();
        horizontalHeader()->setStretchLastSection(true);
        setColumnWidth(0, 24);
    }

protected:
    QStringList mimeTypes() const override { return { platform::mimeTypeForPasteboardType(RBLayerPboardType) }; }
    QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override
    {
        platform::Pasteboard pasteboard;
        QList<qint64> rows;
        for (const QTableWidgetItem* item : items)
            rows.append(item->row());
        std::sort(rows.begin(), rows.end());
        // Without mime data Qt starts no drag, so a refusal by writeRows ends it here.
        if (!_palette.writeRows(rows, pasteboard))
            return nullptr;
        return pasteboard.copyMimeData().release();
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        // The base class runs first for its scrolling and drop indicator; the accept or ignore
        // below then replaces its verdict.
        QTableWidget::dragMoveEvent(event);
        const auto [row, above] = dropPlace(event->position().toPoint());
        if (_palette.validateDrop(row, above))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    // The base class is left out on purpose of the data flow: the document moves the layer, and
    // reloadData rebuilds the rows from it.
    void dropEvent(QDropEvent* event) override
    {
        const auto [row, above] = dropPlace(event->position().toPoint());
        const platform::Pasteboard pasteboard(*event->mimeData());
        if (_palette.acceptDrop(pasteboard, row, above))
            event->acceptProposedAction();
        else
            event->ignore();
    }

private:
    // The row a drop goes above: the upper half of a row is above it, the
    // lower half above the next one.
    std::pair<qint64, bool> dropPlace(const QPoint& point) const
    {
        // For a row covering y 48 to 71 the centre is 59, so a drop at 55 goes above that row and
        // one at 60 above the next. Empty space and the lower half of the last row give the row
        // count, which validateDrop refuses.
        const QModelIndex index = indexAt(point);
        if (!index.isValid())
            return { rowCount(), true };
        const QRect rect = visualRect(index);
        return { point.y() < rect.center().y() ? index.row() : index.row() + 1, true };
    }

    RBLayersController& _palette;
};

} // namespace

RBLayersController::RBLayersController()
{
    awakeFromNib();
}

RBLayersController::~RBLayersController() = default;

// Builds the window, its controls and the name sheet, and connects them. The window or the sheet
// is the context of each connection, so no callback outlives the widgets it works on.
void RBLayersController::awakeFromNib()
{
    _window = std::make_unique<QWidget>(nullptr, Qt::Tool);
    _window->setWindowTitle(platform::localizedString(QStringLiteral("Layers"), QStringLiteral("Miscellaneous")));
    auto* layout = new QVBoxLayout(_window.get());
    _layersTable = new LayersTable(*this, _window.get());
    layout->addWidget(_layersTable);
    auto* buttons = new QHBoxLayout;
    _actionButton = new RBPopUpImageButton(true, _window.get());
    _actionButton->setPopupImage(QPixmap::fromImage(platform::imageNamed(QStringLiteral("LayerAction"))));
    _actionButton->setAlternatePopupImage(QPixmap::fromImage(platform::imageNamed(QStringLiteral("LayerAction1"))));
    // An empty first entry shifts the commands to index 1 and up. The validation below passes the
    // menu index as the tag, so the order of the items has to follow the tag values.
    _actionButton->menu()->addAction(QString());
    const std::pair<const char*, qint64> items[] = {
        { "New Layer With Selection...", NewLayerWithSelectionTag },
        { "Duplicate Layer...", DuplicateLayerTag },
        { "Merge Down", MergeDownTag },
    };
    for (const auto& [key, tag] : items) {
        QAction* item = _actionButton->menu()->addAction(
            platform::localizedString(QString::fromLatin1(key), QStringLiteral("Miscellaneous")));
        QObject::connect(item, &QAction::triggered, _window.get(), [this, tag = tag] { actionButtonAction(tag); });
    }
    QObject::connect(_actionButton->menu(), &QMenu::aboutToShow, _window.get(), [this] {
        for (QAction* item : _actionButton->menu()->actions().mid(1))
            item->setEnabled(validateMenuItem(_actionButton->menu()->actions().indexOf(item)));
    });
    _newLayerButton = new QPushButton(
        platform::localizedString(QStringLiteral("New Layer"), QStringLiteral("Miscellaneous")), _window.get());
    _deleteLayerButton = new QPushButton(
        platform::localizedString(QStringLiteral("Delete"), QStringLiteral("Miscellaneous")), _window.get());
    buttons->addWidget(_actionButton);
    buttons->addStretch();
    buttons->addWidget(_newLayerButton);
    buttons->addWidget(_deleteLayerButton);
    layout->addLayout(buttons);
    QObject::connect(_newLayerButton, &QPushButton::clicked, _window.get(), [this] { newLayerAction(); });
    QObject::connect(_deleteLayerButton, &QPushButton::clicked, _window.get(), [this] { deleteLayerAction(); });
    // Signals caused by reloadData are ignored; only a change outside a reload counts as a choice.
    QObject::connect(_layersTable, &QTableWidget::itemSelectionChanged, _window.get(), [this] {
        if (!_reloading)
            tableViewSelectionDidChange();
    });
    // Column 0 holds the check box, and a change there is a click on it.
    QObject::connect(_layersTable, &QTableWidget::itemChanged, _window.get(), [this](QTableWidgetItem* item) {
        if (!_reloading && item->column() == 0)
            visibilityCheckboxAction(item->row());
    });

    _nameSheet = new QDialog(_window.get());
    auto* sheetLayout = new QVBoxLayout(_nameSheet);
    _nameText = new QLineEdit(_nameSheet);
    sheetLayout->addWidget(_nameText);
    auto* sheetButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, _nameSheet);
    sheetLayout->addWidget(sheetButtons);
    // Both buttons end in dismissNameSheetAction, where 1 carries out the command and 0 only
    // closes the sheet.
    QObject::connect(sheetButtons, &QDialogButtonBox::accepted, _nameSheet, [this] { dismissNameSheetAction(1); });
    QObject::connect(sheetButtons, &QDialogButtonBox::rejected, _nameSheet, [this] { dismissNameSheetAction(0); });
    updateLayerTableSelection();
}

// ---- Document and editor ----

void RBLayersController::setDocument(RBDocument* document)
{
    _theDocument = document;
    _documentGuard.reset();
    _documentIsShared = false;
    if (document) {
        // A document that no shared pointer owns yields an expired reference at once. The flag
        // records this, so that document() does not mistake it for one that was destroyed.
        _documentGuard = document->weak_from_this();
        _documentIsShared = !_documentGuard.expired();
    }
    reloadData();
    selectRow(0);
}

RBDocument* RBLayersController::document() const
{
    // Only a shared document can be seen to have gone; for any other, the caller has to call
    // setDocument(nullptr) before destroying it.
    if (_documentIsShared && _documentGuard.expired())
        return nullptr;
    return _theDocument;
}

void RBLayersController::setEditController(RBEditController* editor)
{
    _editController = editor;
}

RBEditController* RBLayersController::editController() const
{
    return _editController;
}

void RBLayersController::showWindow()
{
    _window->show();
    _window->raise();
}

bool RBLayersController::windowIsVisible() const
{
    return _window->isVisible();
}

void RBLayersController::update()
{
    reloadData();
    updateLayerTableSelection();
}

void RBLayersController::updateLayerTableSelection()
{
    const RBDocument* doc = document();
    // layerForRow works in both directions: here it takes a layer index and gives the row.
    if (doc)
        selectRow(layerForRow(doc->selectedLayerIndex()));
}

// ---- Table ----

qint64 RBLayersController::numberOfRows() const
{
    const RBDocument* doc = document();
    return doc ? doc->layerCount() : 0;
}

void RBLayersController::reloadData()
{
    // Filling the table emits item and selection signals. Without the flag, setting a check state
    // would be taken for a click and toggle the layer.
    _reloading = true;
    RBDocument* doc = document();
    // Without a document the count is 0, so the loop that uses doc never runs.
    const qint64 n = numberOfRows();
    _layersTable->setRowCount(int(n));
    QFont font = _layersTable->font();
    font.setPointSize(11);
    for (qint64 row = 0; row < n; ++row) {
        const qint64 layer = layerForRow(row);
        auto* visibility = new QTableWidgetItem;
        visibility->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        visibility->setCheckState(doc->layerAtIndexIsVisible(layer) ? Qt::Checked : Qt::Unchecked);
        visibility->setData(Qt::UserRole, QStringLiteral("VisibilityCheckbox"));
        _layersTable->setItem(int(row), 0, visibility);
        auto* name = new QTableWidgetItem(doc->layerNameAtIndex(layer));
        // Layer 0 stays at the bottom, so its name cannot be dragged.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable
            | (layer > 0 ? Qt::ItemIsDragEnabled : Qt::NoItemFlags));
        name->setFont(font);
        _layersTable->setItem(int(row), 1, name);
    }
    _reloading = false;
}

qint64 RBLayersController::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = _layersTable->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void RBLayersController::selectRow(qint64 row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    // Selecting the current row again emits no signal, so the bookkeeping of
    // tableViewSelectionDidChange is done here. For another row the signal leads there by itself.
    if (selectedRow() == row) {
        _selectedRowIndex = row;
        _deleteLayerButton->setEnabled(layerForRow(row) > 0);
        return;
    }
    _layersTable->selectRow(int(row));
}

// The program selecting the row of the document's selected layer changes
// nothing; the user choosing another row makes its layer the selected one.
void RBLayersController::tableViewSelectionDidChange()
{
    RBDocument* doc = document();
    const qint64 row = selectedRow();
    if (!doc || row < 0) {
        // One row stays selected at all times.
        if (doc && _selectedRowIndex >= 0 && _selectedRowIndex < numberOfRows())
            _layersTable->selectRow(int(_selectedRowIndex));
        return;
    }
    const qint64 layer = layerForRow(row);
    _deleteLayerButton->setEnabled(layer > 0);
    // Ends the round trip when the program has selected the row of a layer that is already the
    // selected one; no undo step arises.
    if (layer == doc->selectedLayerIndex()) {
        _selectedRowIndex = row;
        return;
    }
    // 1. to 3.
    deselectAllInEditor();
    // The previous row is captured before the field changes. Undo selects it through selectRow,
    // which comes back to this method and registers the way forward.
    doc->undoManager()->registerUndo(this, [this, previous = _selectedRowIndex] { selectRow(previous); });
    _selectedRowIndex = row;
    // 4. to 6.
    doc->setSelectedLayerIndex(layer);
    nameUndoAction(QStringLiteral("Layer Selection"));
    updateEditorLayerPopup();
}

bool RBLayersController::writeRows(const QList<qint64>& rows, platform::Pasteboard& pasteboard) const
{
    // The last row is layer 0 and cannot move, so with a single layer nothing can be dragged.
    if (rows.isEmpty() || rows.first() < 0 || rows.first() >= numberOfRows() - 1)
        return false;
    pasteboard.declareTypes({ RBLayerPboardType });
    return pasteboard.setString(QString::number(rows.first()), RBLayerPboardType);
}

bool RBLayersController::validateDrop(qint64 row, bool above) const
{
    // A row equal to the row count would put a layer beneath layer 0, so it is refused.
    return above && row >= 0 && row < numberOfRows();
}

bool RBLayersController::acceptDrop(const platform::Pasteboard& pasteboard, qint64 row, bool above)
{
    RBDocument* doc = document();
    bool ok = false;
    // Text that is not a number leaves ok false, and the drop is refused.
    const qint64 source = pasteboard.stringForType(RBLayerPboardType).toLongLong(&ok);
    const qint64 n = numberOfRows();
    if (!doc || !ok || !validateDrop(row, above) || source < 0 || source >= n - 1)
        return false;
    // Taking the source out moves the rows below it up by one. With 5 rows, dragging row 1 to
    // above row 4 gives target 3, which moves layer 3 to index 1. Dropping above row 1 or row 2
    // gives target 1, the row itself, and succeeds without an undo step.
    const qint64 target = source < row ? row - 1 : row;
    if (target == source)
        return true;
    deselectAllInEditor();
    moveLayerAtIndex(n - source - 1, n - target - 1);
    nameUndoAction(QStringLiteral("Reorder Layers"));
    return true;
}

// ---- Actions ----

void RBLayersController::beginNameSheet(qint64 command)
{
    // The command waits here while the sheet is up, and dismissNameSheetAction reads it. The
    // sheet's own callback is empty because the work is done there.
    _commandTag = command;
    platform::Sheet::beginSheet(_nameSheet, _window.get(), [](qint64) { });
}

void RBLayersController::newLayerAction()
{
    beginNameSheet(NewLayerCommand);
}

void RBLayersController::actionButtonAction(qint64 tag)
{
    switch (tag) {
    case NewLayerWithSelectionTag:
        beginNameSheet(NewLayerWithSelectionCommand);
        break;
    case DuplicateLayerTag:
        beginNameSheet(DuplicateLayerCommand);
        break;
    case MergeDownTag:
        // Checked again at the moment of use, as the selected layer decides whether there is one
        // to merge into.
        if (validateMenuItem(MergeDownTag))
            mergeDown();
        break;
    default:
        break;
    }
}

void RBLayersController::dismissNameSheetAction(qint64 tag)
{
    RBDocument* doc = document();
    if (tag == 1 && doc && selectedRow() >= 0) {
        const QString name = _nameText->text();
        // The index just above the selected layer: with 4 rows and row 1 selected, that is layer
        // 2, and a is 3. New and duplicated layers both go there.
        const qint64 a = numberOfRows() - selectedRow();
        switch (_commandTag) {
        case NewLayerCommand:
            deselectAllInEditor();
            insertLayerWithName(name, a, std::nullopt);
            nameUndoAction(QStringLiteral("New Layer"));
            break;
        case NewLayerWithSelectionCommand: {
            // The selection has to be copied before deselectAllInEditor clears it. Without an
            // editor the new layer stays empty.
            const RBLayer graphics = _editController ? RBLayer(_editController->selectedGraphics(false)) : RBLayer();
            deselectAllInEditor();
            insertLayerWithName(name, a, graphics);
            nameUndoAction(QStringLiteral("New Layer With Selection"));
            break;
        }
        case DuplicateLayerCommand:
            deselectAllInEditor();
            // The copy of layer a - 1 takes index a, so undo deletes a, and the typed name goes to
            // a as well.
            doc->undoManager()->registerUndo(this, [this, a] { deleteLayerAtIndex(a); });
            doc->duplicateLayerAtIndex(a - 1);
            doc->replaceLayerNameAtIndex(a, name);
            nameUndoAction(QStringLiteral("Duplicate Layer"));
            reloadData();
            updateLayerTableSelection();
            updateEditorLayerPopup();
            break;
        default:
            break;
        }
    }
    // The sheet closes in every case, even when no document or row was there to work on.
    platform::Sheet::endSheet(_nameSheet, tag == 1 ? platform::ModalResponseOK : platform::ModalResponseCancel);
    _nameSheet->hide();
}

void RBLayersController::deleteLayerAction()
{
    const qint64 row = selectedRow();
    // Layer 0 cannot be deleted, so at least one layer remains.
    if (!document() || row < 0 || layerForRow(row) <= 0)
        return;
    deselectAllInEditor();
    deleteLayerAtIndex(layerForRow(row));
    nameUndoAction(QStringLiteral("Delete Layer"));
}

void RBLayersController::visibilityCheckboxAction(qint64 row)
{
    RBDocument* doc = document();
    if (!doc || row < 0 || row >= numberOfRows())
        return;
    selectRow(row);
    const qint64 layer = layerForRow(row);
    // The new state is the opposite of the document's and not read from the check box; the reload
    // then sets the box to match. The action is named last, so its name replaces the one a row
    // change has set.
    showLayerAtIndex(layer, !doc->layerAtIndexIsVisible(layer));
    nameUndoAction(QStringLiteral("Toggle Layer Visibility"));
}

bool RBLayersController::validateMenuItem(qint64 tag) const
{
    const RBDocument* doc = document();
    // Only merging depends on the state: layer 0 has no layer beneath it.
    return tag != MergeDownTag || (doc && doc->selectedLayerIndex() != 0);
}

platform::UndoManager* RBLayersController::windowWillReturnUndoManager() const
{
    RBDocument* doc = document();
    return doc ? doc->undoManager() : nullptr;
}

// ---- Undoable operations ----

void RBLayersController::insertLayerWithName(
    const QString& name, qint64 index, const std::optional<RBLayer>& graphics)
{
    RBDocument* doc = document();
    // An index equal to the layer count is valid and puts the layer on top.
    if (!doc || index < 0 || index > doc->layerCount())
        return;
    doc->undoManager()->registerUndo(this, [this, index] { deleteLayerAtIndex(index); });
    doc->insertLayerWithName(name, index);
    // Has to come before the new layer is selected, since the selected index still names the
    // source. The caller passing graphics inserts just above that layer, so the source keeps its
    // index.
    if (graphics && !graphics->isEmpty())
        doc->moveGraphics(*graphics, doc->selectedLayerIndex(), index);
    doc->setSelectedLayerIndex(index);
    reloadData();
    updateLayerTableSelection();
    updateEditorLayerPopup();
}

void RBLayersController::deleteLayerAtIndex(qint64 index)
{
    RBDocument* doc = document();
    // Index 0 is refused, which also keeps index - 1 below a valid layer to select.
    if (!doc || index <= 0 || index >= doc->layerCount())
        return;
    // The graphics go before the layer. Undo runs in reverse, so the empty layer is back before
    // anything recorded by this call returns to it. The step below therefore inserts the layer
    // without graphics.
    doc->deleteGraphicsOnLayer(index);
    doc->undoManager()->registerUndo(
        this, [this, index, name = doc->layerNameAtIndex(index)] { insertLayerWithName(name, index, std::nullopt); });
    doc->deleteLayerAtIndex(index);
    doc->setSelectedLayerIndex(index - 1);
    reloadData();
    updateLayerTableSelection();
    redrawEditorCanvases();
    updateEditorLayerPopup();
}

// The merged layer takes the upper layer's name and is shown.
void RBLayersController::mergeDown()
{
    RBDocument* doc = document();
    if (!doc)
        return;
    const qint64 upper = doc->selectedLayerIndex();
    if (upper <= 0 || upper >= doc->layerCount())
        return;
    const QString name = doc->layerNameAtIndex(upper);
    // Merges by emptying the upper layer into the one below and then deleting it: with layer 3
    // selected, the graphics go to layer 2 and layer 3 disappears. As in deleteLayerAtIndex, undo
    // recreates the layer before earlier steps are reversed.
    doc->moveGraphics(std::nullopt, upper, upper - 1);
    doc->undoManager()->registerUndo(this, [this, name, upper] { insertLayerWithName(name, upper, std::nullopt); });
    doc->deleteLayerAtIndex(upper);
    doc->replaceLayerNameAtIndex(upper - 1, name);
    doc->setSelectedLayerIndex(upper - 1);
    // The moved graphics would vanish from sight if the lower layer stayed hidden.
    if (!doc->layerAtIndexIsVisible(upper - 1))
        doc->showLayerAtIndex(upper - 1, true);
    nameUndoAction(QStringLiteral("Merge Down"));
    reloadData();
    updateLayerTableSelection();
    updateEditorLayerPopup();
}

void RBLayersController::moveLayerAtIndex(qint64 from, qint64 to)
{
    RBDocument* doc = document();
    if (!doc || from < 0 || to < 0 || from >= doc->layerCount() || to >= doc->layerCount())
        return;
    // The reverse of a move is the move with swapped indices: 3 to 1 is undone by 1 to 3. The
    // selection follows the moved layer.
    doc->undoManager()->registerUndo(this, [this, from, to] { moveLayerAtIndex(to, from); });
    doc->moveLayerAtIndex(from, to);
    doc->setSelectedLayerIndex(to);
    reloadData();
    updateLayerTableSelection();
    redrawEditorCanvases();
    updateEditorLayerPopup();
}

void RBLayersController::showLayerAtIndex(qint64 index, bool show)
{
    RBDocument* doc = document();
    if (!doc || index < 0 || index >= doc->layerCount())
        return;
    // Undo passes the opposite value, so this should only be called with a state that differs from
    // the current one, as visibilityCheckboxAction does.
    doc->undoManager()->registerUndo(this, [this, index, show] { showLayerAtIndex(index, !show); });
    doc->showLayerAtIndex(index, show);
    reloadData();
    updateLayerTableSelection();
}

// ---- Helpers ----

void RBLayersController::nameUndoAction(const QString& name) const
{
    // Names the current undo step, so callers do this after their changes. The key is looked up in
    // the undo strings first.
    if (RBDocument* doc = document())
        doc->undoManager()->setActionName(undoString(name));
}

void RBLayersController::deselectAllInEditor() const
{
    // The palette works without an editor as well; the helpers below then do nothing.
    if (_editController)
        _editController->deselectAll();
}

void RBLayersController::updateEditorLayerPopup() const
{
    if (_editController)
        _editController->updateLayerPopup();
}

void RBLayersController::redrawEditorCanvases() const
{
    if (_editController)
        _editController->redrawGraphicViews();
}

// ---- The one palette ----

void RBLayersController::setFactory(Factory factory)
{
    // Has to be set before the first makeSharedPalette call, because an existing palette is not
    // replaced.
    paletteFactory() = std::move(factory);
}

RBLayersController* RBLayersController::makeSharedPalette()
{
    // Creates the palette on the first call and returns the same one afterwards. The global
    // pointer does not own it; the static unique_ptr does.
    if (!sharedPalette()) {
        sharedPalette() = paletteFactory() ? paletteFactory()() : std::make_unique<RBLayersController>();
        RBLayersPaletteController = sharedPalette().get();
        // Its window goes before the application object.
        qAddPostRoutine(&RBLayersController::releaseSharedPalette);
    }
    return RBLayersPaletteController;
}

void RBLayersController::releaseSharedPalette()
{
    // The global pointer is cleared before the palette is destroyed, so code running during the
    // destruction finds null.
    RBLayersPaletteController = nullptr;
    sharedPalette().reset();
}
