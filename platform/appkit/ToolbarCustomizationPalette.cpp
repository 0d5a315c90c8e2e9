/*
 * Edits a toolbar's item order through two list widgets whose rows carry item identifiers.
 * Buttons, keys and double clicks change the bar list with its model signals blocked and then call
 * apply() themselves. A drag changes the model from inside Qt, so there the model's signals queue
 * settleDrop(), which removes duplicates before it calls apply(). That is the one place where the
 * order is handed to the toolbar, while display mode and size go to it straight from their
 * controls.
 */
#include "platform/appkit/ToolbarCustomizationPalette.h"

#include "platform/appkit/Toolbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace platform {

namespace {

constexpr int identifierRole = Qt::UserRole;
// True on rows the bar list held at its last fill or settle. Rows dragged over from the offered
// list come without it, which is how settleDrop() tells new from old.
constexpr int placedRole = Qt::UserRole + 1;
constexpr int paletteIconSize = 32;

// Spacers may stand in the bar several times; any other identifier is kept to one row by
// addOfferedRows() and settleDrop().
bool paletteRepeatsItem(const QString& identifier)
{
    return identifier == ToolbarSeparatorItemIdentifier || identifier == ToolbarSpaceItemIdentifier
        || identifier == ToolbarFlexibleSpaceItemIdentifier;
}

// Call it only for identifiers that pass paletteRepeatsItem(): whatever is neither separator nor
// space is labelled as flexible space.
QString spacerPaletteLabel(const QString& identifier)
{
    if (identifier == ToolbarSeparatorItemIdentifier)
        return QStringLiteral("Separator");
    if (identifier == ToolbarSpaceItemIdentifier)
        return QStringLiteral("Space");
    return QStringLiteral("Flexible Space");
}

// Drags out of the offered list copy; the offered items stay.
class ToolbarPaletteSourceList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // The view removes the dragged rows itself when a drag ends as a move, so only copying is
    // allowed here, whatever actions the caller supports.
    void startDrag(Qt::DropActions) override { QListWidget::startDrag(Qt::CopyAction); }
};

} // namespace

std::unique_ptr<ToolbarItem> ToolbarCustomizationPalette::makeCustomizeItem(QStyle* style)
{
    auto item = std::make_unique<ToolbarItem>(ToolbarCustomizeToolbarItemIdentifier);
    item->setLabel(QStringLiteral("Customize"));
    item->setToolTip(QStringLiteral("Customize this toolbar"));
    item->setImage(style->standardIcon(QStyle::SP_FileDialogDetailedView));
    return item;
}

// The toolbar is held by plain pointer and used by the handlers connected here, so it must outlive
// the dialog. The dialog deletes itself on closing; keep only guarded pointers to it.
ToolbarCustomizationPalette::ToolbarCustomizationPalette(Toolbar* toolbar, QWidget* window)
    : QDialog(window)
    , _toolbar(toolbar)
    , _offered(new ToolbarPaletteSourceList(this))
    , _bar(new QListWidget(this))
    , _show(new QComboBox(this))
    , _small(new QCheckBox(QStringLiteral("Use small size"), this))
{
    setObjectName(QStringLiteral("ToolbarCustomizationPalette"));
    setWindowTitle(QStringLiteral("Customize Toolbar"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);

    for (QListWidget* list : { _offered, _bar }) {
        list->setIconSize(QSize(paletteIconSize, paletteIconSize));
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumWidth(220);
    }
    _offered->setObjectName(QStringLiteral("offeredItems"));
    _offered->setDragDropMode(QAbstractItemView::DragOnly);
    _offered->setDefaultDropAction(Qt::CopyAction);
    _bar->setObjectName(QStringLiteral("toolbarItems"));
    _bar->setDragDropMode(QAbstractItemView::DragDrop);
    _bar->setDefaultDropAction(Qt::MoveAction);
    _bar->installEventFilter(this);
    for (const QString& identifier : toolbar->offeredItemIdentifiers())
        _offered->addItem(makeRow(identifier));
    fillBarList(toolbar->itemIdentifiers());

    // One drop can emit several model signals, and a row is inserted before its data is filled in.
    // The zero timer lets the drop finish first, and the flag folds all signals up to then into a
    // single settleDrop().
    auto queueSettle = [this] {
        if (_settleQueued)
            return;
        _settleQueued = true;
        QTimer::singleShot(0, this, [this] { settleDrop(); });
    };
    connect(_bar->model(), &QAbstractItemModel::rowsInserted, this, queueSettle);
    connect(_bar->model(), &QAbstractItemModel::rowsMoved, this, queueSettle);
    connect(_bar->model(), &QAbstractItemModel::rowsRemoved, this, queueSettle);
    connect(_offered, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { addOfferedRows({ _offered->row(item) }); });

    auto* add = new QPushButton(QStringLiteral("Add"), this);
    auto* remove = new QPushButton(QStringLiteral("Remove"), this);
    auto* defaults = new QPushButton(QStringLiteral("Use Default Set"), this);
    connect(add, &QPushButton::clicked, this, [this] {
        QList<int> rows;
        for (QListWidgetItem* item : _offered->selectedItems())
            rows.append(_offered->row(item));
        // The selection comes in no promised order; sorting the rows adds the items in the order
        // the offered list shows them.
        std::sort(rows.begin(), rows.end());
        addOfferedRows(rows);
    });
    connect(remove, &QPushButton::clicked, this, [this] { removeSelectedItems(); });
    connect(defaults, &QPushButton::clicked, this, [this] { useDefaultSet(); });

    _show->addItem(QStringLiteral("Icon and Text"), qint64(ToolbarDisplayMode::IconAndLabel));
    _show->addItem(QStringLiteral("Icon Only"), qint64(ToolbarDisplayMode::IconOnly));
    _show->addItem(QStringLiteral("Text Only"), qint64(ToolbarDisplayMode::LabelOnly));
    const qint64 mode = qint64(toolbar->displayMode());
    // Default has no entry of its own, so findData() gives -1 for it and the first entry, icon and
    // text, is shown. The toolbar's mode stays Default until the user picks an entry, since
    // activated is not emitted for changes by code.
    _show->setCurrentIndex(std::max(0, _show->findData(mode)));
    connect(_show, &QComboBox::activated, this, [this](int index) {
        _toolbar->setDisplayMode(ToolbarDisplayMode(_show->itemData(index).toLongLong()));
    });
    // Set before connecting, because toggled also fires for changes by code and would write the
    // size back to the toolbar. Default shows as unchecked; unticking later sets Regular, not
    // Default.
    _small->setChecked(toolbar->sizeMode() == ToolbarSizeMode::Small);
    connect(_small, &QCheckBox::toggled, this,
        [this](bool on) { _toolbar->setSizeMode(on ? ToolbarSizeMode::Small : ToolbarSizeMode::Regular); });

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Items:"), this));
    left->addWidget(_offered, 1);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("In the toolbar, in order:"), this));
    right->addWidget(_bar, 1);
    right->addWidget(defaults, 0, Qt::AlignLeft);
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addLayout(right, 1);

    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("Show:"), this));
    options->addWidget(_show);
    options->addWidget(_small);
    options->addStretch(1);
    auto* buttons = new QDialogButtonBox(this);
    // Done only closes the dialog. Every edit has already reached the toolbar, so there is nothing
    // to commit and no way to cancel.
    QPushButton* done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    done->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    options->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Drag items into the toolbar list, or select them and click Add. Drag within the "
                       "list to change the order."),
        this));
    layout->addLayout(lists, 1);
    layout->addLayout(options);
    resize(560, 420);
}

// Builds a row from a temporary item that lives only for this call: text, tool tip and icon are
// copied out of it. Spacers never reach the delegate, and the customise item is made here. The
// caller owns the returned row until a list takes it.
QListWidgetItem* ToolbarCustomizationPalette::makeRow(const QString& identifier) const
{
    auto* row = new QListWidgetItem;
    row->setData(identifierRole, identifier);
    if (paletteRepeatsItem(identifier)) {
        row->setText(spacerPaletteLabel(identifier));
        return row;
    }
    std::unique_ptr<ToolbarItem> item = identifier == ToolbarCustomizeToolbarItemIdentifier
        ? makeCustomizeItem(_offered->style())
        : (_toolbar->delegate() ? _toolbar->delegate()->itemForItemIdentifier(_toolbar, identifier, false)
                                : nullptr);
    // Without a delegate, or when it knows no such item, the row still appears under its bare
    // identifier, so the list keeps its place in the order.
    if (!item) {
        row->setText(identifier);
        return row;
    }
    row->setText(item->paletteLabel().isEmpty() ? identifier : item->paletteLabel());
    row->setToolTip(item->toolTip());
    if (!item->image().isNull()) {
        row->setIcon(item->image());
    } else if (QWidget* view = item->view()) {
        // A control of its own shows as it looks in the bar.
        view->ensurePolished();
        // The limits only enlarge the hint: a hint of 80x24 with a minimum of 120x20 gives 120x24.
        // An unset minimum is an invalid QSize and is skipped.
        QSize size = view->sizeHint();
        if (item->minSize().isValid())
            size = size.expandedTo(item->minSize());
        view->resize(size);
        row->setIcon(QIcon(view->grab()));
    }
    // The item only points to its view and does not delete it. A view without a parent would
    // outlive the item, so it goes here, after its picture was taken; one with a parent is left to
    // that parent.
    if (QWidget* view = item->view(); view && !view->parent())
        delete view;
    return row;
}

// Replaces all rows and marks them as placed. Blocking the signals keeps a refill from queueing a
// settle; callers that change the order call apply() afterwards.
void ToolbarCustomizationPalette::fillBarList(const QStringList& identifiers)
{
    const QSignalBlocker blocker(_bar->model());
    _bar->clear();
    for (const QString& identifier : identifiers) {
        QListWidgetItem* row = makeRow(identifier);
        row->setData(placedRole, true);
        _bar->addItem(row);
    }
    // The model's signals were blocked: the view lays its rows out again.
    _bar->reset();
}

QStringList ToolbarCustomizationPalette::barIdentifiers() const
{
    QStringList identifiers;
    for (int row = 0; row < _bar->count(); ++row)
        identifiers.append(_bar->item(row)->data(identifierRole).toString());
    return identifiers;
}

void ToolbarCustomizationPalette::addOfferedRows(const QList<int>& rows)
{
    // The insertion point, moved along so that several rows land one after another. With A, B, C
    // in the bar and C current it is 3; adding A removes row 0, lowers it to 2 and gives B, C, A.
    int at = _bar->currentRow() >= 0 ? _bar->currentRow() + 1 : _bar->count();
    QStringList identifiers = barIdentifiers();
    for (int row : rows) {
        if (row < 0 || row >= _offered->count())
            continue;
        const QString identifier = _offered->item(row)->data(identifierRole).toString();
        if (!paletteRepeatsItem(identifier)) {
            const qsizetype shown = identifiers.indexOf(identifier);
            if (shown >= 0) {
                identifiers.removeAt(shown);
                if (shown < at)
                    --at;
            }
        }
        identifiers.insert(std::min<qsizetype>(at, identifiers.size()), identifier);
        ++at;
    }
    fillBarList(identifiers);
    // The last added item becomes current, so the next Add continues after it.
    _bar->setCurrentRow(at - 1);
    apply();
}

void ToolbarCustomizationPalette::removeSelectedItems()
{
    const QList<QListWidgetItem*> selected = _bar->selectedItems();
    if (selected.isEmpty())
        return;
    {
        // takeItem() hands the row over, hence the delete. Each row number is looked up afresh
        // because earlier removals shift the later ones.
        const QSignalBlocker blocker(_bar->model());
        for (QListWidgetItem* item : selected)
            delete _bar->takeItem(_bar->row(item));
    }
    _bar->reset();
    apply();
}

void ToolbarCustomizationPalette::useDefaultSet()
{
    fillBarList(_toolbar->defaultItemIdentifiers());
    apply();
}

// Turns the list as a drop left it into a valid order. If A is dropped behind A, B, C, the new A
// is unmarked, so the marked one at the front goes and B, C, A remains. A reorder within the list
// keeps its marks and removes nothing.
void ToolbarCustomizationPalette::settleDrop()
{
    _settleQueued = false;
    // A dropped item the bar showed already: the old one goes, the new one stays.
    QSet<QString> dropped;
    for (int row = 0; row < _bar->count(); ++row) {
        const QListWidgetItem* item = _bar->item(row);
        if (!item->data(placedRole).toBool())
            dropped.insert(item->data(identifierRole).toString());
    }
    {
        const QSignalBlocker blocker(_bar->model());
        // Runs from the end so that taking a row does not shift those still to be visited.
        // Surviving rows are marked, ready for the next drop.
        for (int row = _bar->count() - 1; row >= 0; --row) {
            QListWidgetItem* item = _bar->item(row);
            const QString identifier = item->data(identifierRole).toString();
            if (item->data(placedRole).toBool() && dropped.contains(identifier)
                && !paletteRepeatsItem(identifier))
                delete _bar->takeItem(row);
            else
                item->setData(placedRole, true);
        }
    }
    _bar->reset();
    apply();
}

// An unchanged order is not sent, so a drop back onto the same place does not make the toolbar set
// and save its items again.
void ToolbarCustomizationPalette::apply()
{
    const QStringList identifiers = barIdentifiers();
    if (identifiers != _toolbar->itemIdentifiers())
        _toolbar->setItemIdentifiers(identifiers);
}

bool ToolbarCustomizationPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _bar && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            removeSelectedItems();
            // The key is consumed even with nothing selected, so neither the list nor the dialog
            // acts on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace platform
