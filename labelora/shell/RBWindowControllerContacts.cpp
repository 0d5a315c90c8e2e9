// The document window's contact tables: their item models over the contact
// server, the selection handed to the merge, the table font size and the
// reactions to the display-order and sort-order settings.
#include "labelora/shell/RBWindowController.h"

#include "labelora/output/RBCreateController.h"
#include "labelora/output/RBPreferenceNotifications.h"
#include "labelora/shell/RBContactTableModel.h"
#include "platform/addressbook/ABAddressBook.h"

#include "platform/foundation/UserDefaults.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace {

// Qt reports a row here only when all its columns are selected, and it does not promise sorted row
// numbers. An empty selection gives an empty list.
QList<qint64> selectedRows(const QTableView& view)
{
    QList<qint64> rows;
    for (const QModelIndex& index : view.selectionModel()->selectedRows())
        rows.append(index.row());
    return rows;
}

} // namespace

void RBWindowController::bindContactTables()
{
    const auto bind = [this](QTableView* view, RBContactTable& table, RBContactTableModel*& model) {
        model = new RBContactTableModel(*this, table, view);
        view->setModel(model);
        view->horizontalHeader()->setStretchLastSection(true);
        // The handler copies the model pointer, so the model has to be assigned before this point.
        // The table is held by reference and must still exist whenever the handler runs.
        table.setReloadHandler([this, view, &table, model] {
            // Each select() below emits selectionChanged. Without the flag, the first restored row
            // would be written back to the table as its whole selection while the rest are still
            // being read.
            _syncingContactTables = true;
            model->reload();
            for (const qint64 row : table.selectedRowIndexes())
                view->selectionModel()->select(model->index(int(row), 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            _syncingContactTables = false;
        });
        // setModel() gives the view a new selection model, so this connection has to come after
        // it.
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view, [this, view, &table] {
            if (_syncingContactTables)
                return;
            // The table takes the new rows first, because the change handler is passed only the
            // table.
            table.selectRowIndexes(selectedRows(*view));
            tableViewSelectionDidChange(table);
        });
    };
    bind(_window->groupTable(), groupTable(), _groupTableModel);
    bind(_window->personTable(), personTable(), _personTableModel);
    // Comes after both bind calls, since setTableFontSize() skips a table that has no model yet.
    setTableFontSize(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Table Font Size")));

    _contactObserver.observe(RBTableFontSizeChanged, nullptr, [this](const platform::Notification& notification) {
        setTableFontSize(notification.userInfo.value(QStringLiteral("Table Font Size")).toLongLong());
    });
    _contactObserver.observe(RBDisplayOrderChanged, nullptr, [this](const auto&) { personTable().reloadData(); });
    _contactObserver.observe(RBSortOrderChanged, nullptr, [this](const auto&) { handleSortOrderChange(); });
    // Cards other programs put into the address book's folder show at once.
    _contactObserver.observe(platform::kABDatabaseChangedExternallyNotification, nullptr,
        [this](const auto&) { readAddressBook(); });
    // A selection already present is kept; otherwise the first group is chosen before the address
    // book is read.
    if (groupTable().selectedRowIndexes().isEmpty())
        groupTable().selectRowIndexes({ 0 });
    readAddressBook();
}

void RBWindowController::setTableFontSize(qint64 size)
{
    for (auto [view, model] : { std::pair { _window->groupTable(), _groupTableModel },
             std::pair { _window->personTable(), _personTableModel } }) {
        // The model takes the font size and returns the row height that goes with it, so text and
        // rows change together.
        if (model)
            view->verticalHeader()->setDefaultSectionSize(model->setTableFontSize(size));
    }
}

void RBWindowController::refreshPreviewForRecords()
{
    if (_mode != RBDocumentWindowDelegate::PreviewMode || !_createController)
        return;
    _createController->updateViewWithNewRenderingView(false);
    _createController->updatePageCountText(_window->rightDescriptionText());
}

void RBWindowController::handleSortOrderChange()
{
    // The same group selected again rebuilds the person list in the new order.
    const qint64 row = groupTable().selectedRow();
    // The row is read above because this call clears it. With no group selected it is negative,
    // and row 0 is used instead.
    groupTable().deselectAll();
    groupTable().selectRowIndexes({ row < 0 ? 0 : row });
    tableViewSelectionDidChange(groupTable());
}
