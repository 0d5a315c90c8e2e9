/*
 * Keeps a list of stored text objects and shows it in a table that asks this controller for its
 * texts, fonts and row heights. The entries in _objects belong to a store that is opened at first
 * use; each holds serialized graphics and an index that gives its place. Dropping and deleting
 * follow one path: change _objects and the context, save, then load again, so that the table shows
 * what the context holds even after a failed save. Double-clicks and drags go the other way,
 * decoding an entry and handing it to the edit controller or the pasteboard.
 */
#include "labelora/shell/RBTextDrawerController.h"

#include "labelora/canvas/RBEditController.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBStringTables.h"
#include "labelora/shell/RBTextDrawerTableView.h"
#include "labelora/shell/RBTextLibraryStore.h"

#include "frameworks/RUDazizodazi/AttributedStringTruncation.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFont>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

const QString RBTextDrawerController::TextTablePboardType = QStringLiteral("RBTextTablePboardType");

namespace {

constexpr double maximumListedSize = 72;
const QString ConfirmDeleteKey = QStringLiteral("Confirm Delete Text Object");

// The table's rows as the controller answers them.
class TextTableModel : public QAbstractTableModel {
public:
    TextTableModel(RBTextDrawerController& controller, QObject* parent)
        : QAbstractTableModel(parent)
        , _controller(controller)
    {
    }
    // An empty reset is enough, since the model holds no rows of its own: the view drops what it
    // knew, including its selection, and asks the controller again.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(_controller.numberOfRowsInTableView());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Other roles are answered before the controller is asked, because each answer below
        // decodes the stored graphic.
        if (role != Qt::DisplayRole && role != Qt::FontRole && role != Qt::SizeHintRole)
            return {};
        const auto* view = _controller.tableView();
        const double width = view ? view->columnWidth(0) : 200;
        if (role == Qt::SizeHintRole)
            return QSize(int(width), int(std::ceil(_controller.heightOfRow(index.row()))));
        QFont font;
        const QString text = _controller.objectValueForRow(index.row(), width, &font);
        return role == Qt::FontRole ? QVariant(font) : QVariant(text);
    }
    // Drops are accepted by the invalid index alone, that is between or below rows, which agrees
    // with validateDrop refusing a drop on a row.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                               : Qt::ItemIsDropEnabled;
    }

private:
    RBTextDrawerController& _controller;
};

// The contents of a text object; none for a graphic without text.
std::shared_ptr<platform::TextStorage> contentsOf(const RBGraphicRef& graphic)
{
    // The cast of a null pointer gives null, so a missing graphic is handled like one without
    // text.
    const auto* box = dynamic_cast<const RBTextArea*>(graphic.get());
    return box ? box->contents() : nullptr;
}

// The text must not be empty, as the attributes are read at index 0; both callers check the length
// first.
platform::Font firstFont(const platform::TextStorage& text)
{
    return platform::Font::fontFromAttributeValue(
        text.attributesAtIndex(0).value(platform::FontAttributeName));
}

} // namespace

RBTextDrawerController::RBTextDrawerController()
{
    _mainView = std::make_unique<QWidget>();
    _mainView->setGeometry(0, 0, 211, 480);
    auto* layout = new QVBoxLayout(_mainView.get());
    layout->setContentsMargins(8, 12, 8, 12);
    _tableView = new RBTextDrawerTableView(_mainView.get());
    // The model is a child of the table, which is a child of the main view, so deleting _mainView
    // deletes them both. It must be set before awakeFromNib, which loads the entries and reloads
    // the model.
    _tableModel = new TextTableModel(*this, _tableView);
    _tableView->setModel(_tableModel);
    layout->addWidget(_tableView);
    awakeFromNib();
}

RBTextDrawerController::~RBTextDrawerController()
{
    // Lets go of the entries while the context they came from still exists.
    _objects.clear();
}

void RBTextDrawerController::awakeFromNib()
{
    _tableView->horizontalHeader()->hide();
    _tableView->verticalHeader()->hide();
    _tableView->horizontalHeader()->setStretchLastSection(true);
    _tableView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    _tableView->setShowGrid(false);
    // Cell spacing 0 wide, 6 high.
    _tableView->setStyleSheet(QStringLiteral("QTableView::item { padding-top: 3px; padding-bottom: 3px; }"));
    _tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    _tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    _tableView->setDragEnabled(true);
    _tableView->setAcceptDrops(true);
    _tableView->setDropIndicatorShown(true);
    // The controller is set before the first load, and loading comes last, when the table is fully
    // set up.
    _tableView->setController(this);
    loadObjects();
}

QWidget* RBTextDrawerController::mainView() const
{
    return _mainView.get();
}

void RBTextDrawerController::setEditController(RBEditController* editor)
{
    _editController = editor;
    // Earlier connections of this signal are dropped first; otherwise a second call would make one
    // double-click insert the text twice.
    QObject::disconnect(_tableView, &QAbstractItemView::doubleClicked, nullptr, nullptr);
    QObject::connect(
        _tableView, &QAbstractItemView::doubleClicked, _mainView.get(), [this] { doubleClickAction(); });
}

void RBTextDrawerController::setZoomFactor(double zoom)
{
    _zoomFactor = zoom;
}

QString RBTextDrawerController::libraryPath()
{
    return QDir(RBApplicationSupportPath).filePath(QStringLiteral("Text Library"));
}

platform::ObjectContext* RBTextDrawerController::managedObjectContext()
{
    // The store is tried once. After a failure later calls return null without another alert, so
    // callers have to check the result.
    if (!_managedObjectContext && !_storeTried) {
        _storeTried = true;
        platform::Error error;
        // The library of the same name in the application bundle is handed over as the starter for
        // the user's store.
        const QString starter
            = platform::Bundle::mainBundle().pathForResource(QStringLiteral("Text Library"), QString());
        _persistentStoreCoordinator = RBTextLibraryStore::open(libraryPath(), starter, &error);
        if (!_persistentStoreCoordinator) {
            platform::Alert::presentError(error);
            return nullptr;
        }
        _managedObjectContext = std::make_unique<platform::ObjectContext>(_persistentStoreCoordinator);
    }
    return _managedObjectContext.get();
}

// On failure the context is rolled back and the error shown. The entries in _objects may then
// differ from the context, which is why acceptDrop and deleteTextAtIndex load again whatever the
// result.
bool RBTextDrawerController::saveChanges()
{
    platform::ObjectContext* context = managedObjectContext();
    if (!context)
        return false;
    platform::Error error;
    if (context->save(&error))
        return true;
    context->rollback();
    platform::Alert::presentError(error);
    return false;
}

// Fills _objects from the store in index order and refreshes the table. Without a context, or when
// the fetch fails, the list stays empty and the table is still reloaded, so it does not go on
// showing old rows.
void RBTextDrawerController::loadObjects()
{
    _objects.clear();
    platform::ObjectContext* context = managedObjectContext();
    if (!context) {
        reloadTable();
        return;
    }
    platform::Error error;
    // The fetch names neither a condition nor an order; the order is made by the sort below.
    std::optional<platform::StoredObjectList> fetched
        = context->executeFetchRequest({ RBTextLibraryStore::TextObjectEntity, std::nullopt, {} }, &error);
    if (!fetched) {
        platform::Alert::presentError(error);
        context->rollback();
    } else {
        _objects = std::move(*fetched);
        // Stable: equal indexes keep their order.
        std::stable_sort(_objects.begin(), _objects.end(), [](const auto& a, const auto& b) {
            return a->value(RBTextLibraryStore::IndexKey).toLongLong()
                < b->value(RBTextLibraryStore::IndexKey).toLongLong();
        });
    }
    reloadTable();
}

void RBTextDrawerController::reloadTable()
{
    static_cast<TextTableModel*>(_tableModel)->reload();
}

// Decodes the entry's data on each call and keeps no result here. An entry may hold several
// graphics, of which the first counts; a missing entry or one without graphics gives null.
RBGraphicRef RBTextDrawerController::textObjectForObject(
    const std::shared_ptr<platform::StoredObject>& entry) const
{
    if (!entry)
        return nullptr;
    const RBGraphicsList graphics
        = RBDocument::graphicsForData(entry->value(RBTextLibraryStore::TextDataKey).toByteArray());
    return graphics.graphics.isEmpty() ? nullptr : graphics.graphics.front();
}

double RBTextDrawerController::heightOfRow(qint64 row) const
{
    // A row outside the list yields a null entry here, which ends in the height of 12 for a row
    // without text.
    const RBGraphicRef graphic = textObjectForObject(_objects.value(row));
    const std::shared_ptr<platform::TextStorage> text = contentsOf(graphic);
    if (!text || text->length() == 0)
        return 12;
    const platform::Font first = firstFont(*text);
    // The same cap as in objectValueForRow, so that the row is as high as the font it is drawn in:
    // 100 points are measured as 72, 24 points as 24.
    const platform::Font font
        = platform::Font::fontWithName(first.fontName(), std::min(first.pointSize(), maximumListedSize));
    return font.ascender() - font.descender() + 6;
}

// Leaves the font untouched when there is no text, so the caller's default font stands. The whole
// row takes the font of the first character, whatever fonts the rest of the text uses.
QString RBTextDrawerController::objectValueForRow(qint64 row, double columnWidth, QFont* font) const
{
    const RBGraphicRef graphic = textObjectForObject(_objects.value(row));
    const std::shared_ptr<platform::TextStorage> text = contentsOf(graphic);
    if (!text || text->length() == 0)
        return QString();
    const platform::Font first = firstFont(*text);
    const platform::Font shown = first.pointSize() > maximumListedSize
        ? platform::Font::fontWithName(first.fontName(), maximumListedSize)
        : first;
    if (font)
        *font = shown.qfont();
    // Five less than the column width, so a shortened text ends before the edge of the column.
    return truncateWithEllipsisToWidth(text->string(), shown.qfont(), columnWidth - 5);
}

void RBTextDrawerController::doubleClickAction()
{
    const QModelIndexList rows = _tableView->selectionModel()->selectedRows();
    if (rows.isEmpty() || !_editController)
        return;
    const RBGraphicRef original = textObjectForObject(_objects.value(rows.first().row()));
    if (!original)
        return;
    // The copy is moved to the origin with its size kept: bounds at (40, 30) sized 200 by 50
    // become (0, 0) sized 200 by 50. It takes the drawer's zoom factor before it is inserted.
    RBGraphicRef copy = original->copy();
    copy->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), original->bounds().size()));
    copy->setZoomFactor(_zoomFactor);
    // Text areas have an insertion of their own in the edit controller; anything else the library
    // may hold goes in as an ordinary graphic.
    if (auto box = std::dynamic_pointer_cast<RBTextArea>(copy))
        _editController->insertNewTextBox(box);
    else
        _editController->insertGraphic(copy, false);
}

// Offers the first row under two types: as graphics, which a design can take, and as a row number,
// by which acceptDrop recognizes a move within the list. An entry that cannot be decoded returns
// false before the pasteboard is changed.
bool RBTextDrawerController::writeRowsWithIndexes(const QList<qint64>& rows, platform::Pasteboard& pasteboard)
{
    if (rows.isEmpty())
        return false;
    const RBGraphicRef textObject = textObjectForObject(_objects.value(rows.first()));
    if (!textObject)
        return false;
    pasteboard.declareTypes({ RBGraphicsPboardType, TextTablePboardType });
    pasteboard.setData(RBDocument::dataForGraphics(RBLayer { textObject }), RBGraphicsPboardType);
    pasteboard.setString(QString::number(rows.first()), TextTablePboardType);
    // The table is given the decoded object and the zoom along with the pasteboard data, before
    // the drag is reported as ready.
    _tableView->setDraggedTextObject(textObject);
    _tableView->setZoomFactor(_zoomFactor);
    return true;
}

Qt::DropAction RBTextDrawerController::validateDrop(const platform::Pasteboard& pasteboard, bool onRow) const
{
    if (onRow)
        return Qt::IgnoreAction;
    // The row type has to be tested first: a dragged row carries graphics as well and would
    // otherwise be taken for a copy.
    if (pasteboard.types().contains(TextTablePboardType))
        return Qt::MoveAction;
    const RBGraphicsList graphics = RBDocument::graphicsForData(pasteboard.dataForType(RBGraphicsPboardType));
    if (graphics.graphics.isEmpty())
        return Qt::IgnoreAction;
    // The first graphic decides: a text box or a shape with text can be added, other graphics are
    // refused.
    const RBGraphicRef& first = graphics.graphics.front();
    return first->isTextBox() || first->isShapeWithText() ? Qt::CopyAction : Qt::IgnoreAction;
}

void RBTextDrawerController::reorder(platform::StoredObjectList& entries, qint64 from, qint64 to)
{
    // A source outside the list leaves the order and the indexes as they were, while a target
    // outside it is moved to the nearest end.
    if (from < 0 || from >= entries.size())
        return;
    to = std::clamp<qint64>(to, 0, entries.size());
    std::shared_ptr<platform::StoredObject> moved = entries.takeAt(from);
    // Taking the entry out shifts later places down by one. With A, B, C, D, moving 0 before 2
    // inserts at 1 and gives B, A, C, D; moving 3 before 1 needs no correction and gives A, D, B,
    // C.
    entries.insert(to > from ? to - 1 : to, moved);
    for (qsizetype position = 0; position < entries.size(); ++position)
        entries[position]->setValue(RBTextLibraryStore::IndexKey, qint64(position));
}

bool RBTextDrawerController::acceptDrop(const platform::Pasteboard& pasteboard, qint64 row)
{
    platform::ObjectContext* context = managedObjectContext();
    if (!context)
        return false;
    // A negative row counts as the top of the list.
    const qint64 r = std::max<qint64>(row, 0);
    bool isNumber = false;
    // Without the row type isNumber stays false, so the drop goes on to the branch that adds a new
    // entry. The same happens when the number does not parse or lies outside the list.
    const qint64 from = pasteboard.types().contains(TextTablePboardType)
        ? pasteboard.stringForType(TextTablePboardType).toLongLong(&isNumber)
        : -1;
    if (isNumber && from >= 0 && from < _objects.size()) {
        reorder(_objects, from, r);
    } else {
        const QByteArray data = pasteboard.dataForType(RBGraphicsPboardType);
        if (data.isEmpty())
            return false;
        std::shared_ptr<platform::StoredObject> entry
            = context->insertNewObject(RBTextLibraryStore::TextObjectEntity);
        entry->setValue(RBTextLibraryStore::TextDataKey, data);
        entry->setValue(RBTextLibraryStore::IndexKey, r);
        // A row past the end appends. The index just set is provisional: the loop below numbers
        // all entries by place, so that no two share an index.
        _objects.insert(std::min<qint64>(r, _objects.size()), entry);
        for (qsizetype position = 0; position < _objects.size(); ++position)
            _objects[position]->setValue(RBTextLibraryStore::IndexKey, qint64(position));
    }
    saveChanges();
    loadObjects();
    return true;
}

void RBTextDrawerController::deleteTextAtIndex(qint64 row)
{
    // A valid row is not enough; the table must also have a selection, or nothing is deleted.
    if (row < 0 || row >= _objects.size() || _tableView->selectionModel()->selectedRows().isEmpty())
        return;
    platform::ObjectContext* context = managedObjectContext();
    if (!context)
        return;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // The question depends on a stored setting; when it is off, the entry is deleted at once.
    if (defaults.boolForKey(ConfirmDeleteKey)) {
        platform::Alert alert;
        alert.setMessageText(
            RBDialogString(QStringLiteral("Are you sure you want to delete the selected item?")));
        alert.setInformativeText(RBDialogString(QStringLiteral("This action cannot be undone.")));
        alert.addButtonWithTitle(RBDialogString(QStringLiteral("Delete")));
        alert.addButtonWithTitle(RBDialogString(QStringLiteral("Delete without asking")));
        alert.addButtonWithTitle(RBDialogString(QStringLiteral("Cancel")));
        const qint64 answer = alert.runModal();
        // The answers follow the order in which the buttons were added: the third is Cancel, and
        // the second deletes and also turns the question off for later deletions.
        if (answer == platform::AlertThirdButtonReturn)
            return;
        if (answer == platform::AlertSecondButtonReturn)
            defaults.setBool(false, ConfirmDeleteKey);
    }
    // The remaining indexes are not renumbered: deleting the middle of 0, 1, 2 leaves 0 and 2,
    // which still sort correctly. The next drop that moves or adds an entry closes the gap.
    context->deleteObject(_objects.takeAt(row));
    saveChanges();
    loadObjects();
    // Loading has reset the model and with it the selection, so the row above the deleted one is
    // selected, or the first row when the top one was deleted.
    if (!_objects.isEmpty())
        _tableView->selectRow(int(std::max<qint64>(row - 1, 0)));
}
