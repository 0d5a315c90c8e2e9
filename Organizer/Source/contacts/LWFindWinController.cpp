/*
 * Builds the find sheet on first use and turns its rows into a search session. Each row's add and
 * remove signals come back here, where the row list, the rows layout and the window height are
 * changed together. Search reads the rows from top to bottom into a new session and stores it
 * before ending the sheet, so the session is in place when the return code goes out. The row list
 * and the rows layout share their indexes, so a change to one needs the same change to the other.
 */
#include "Organizer/Source/contacts/LWFindWinController.h"

#include "Organizer/Source/contacts/LWFindTableCellController.h"
#include "frameworks/QKDataModel/QKContactSearchSession.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

LWFindWinController::LWFindWinController(QObject* parent)
    : QObject(parent)
{
}

LWFindWinController::~LWFindWinController()
{
    // Rows from contactCellController(this) are also children of this controller. Deleting a
    // QObject takes it off its parent's list, so the base destructor does not delete them a second
    // time.
    qDeleteAll(_cellControllers);
    // The dialog is created without a parent, so it has to be deleted here; a sheet that was never
    // opened leaves a null pointer, which delete accepts.
    delete _window.data();
}

QDialog* LWFindWinController::window()
{
    if (_window)
        return _window;
    _window = new QDialog;
    _window->setObjectName(QStringLiteral("FindWindow"));
    auto* outer = new QVBoxLayout(_window);
    _choices = new QHBoxLayout;
    _searchLogicPopUp = new QComboBox(_window);
    _searchLogicPopUp->setObjectName(QStringLiteral("searchLogic"));
    _searchLogicPopUp->addItem(platform::localizedString(QStringLiteral("All"), {}), int(QKSearchLogicAll));
    _searchLogicPopUp->addItem(platform::localizedString(QStringLiteral("Any"), {}), int(QKSearchLogicAny));
    _choices->addWidget(_searchLogicPopUp);
    _choices->addStretch();
    _rows = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The untranslated title serves both as the lookup key and as the button's object name.
    // Calling through the member pointer still dispatches virtually, so a subclass's searchClicked
    // or clearClicked is the one that runs.
    const auto add = [&](const QString& title, void (LWFindWinController::*action)()) {
        auto* button = new QPushButton(platform::localizedString(title, {}), _window);
        button->setObjectName(title);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        return button;
    };
    add(QStringLiteral("Clear"), &LWFindWinController::clearClicked);
    add(QStringLiteral("Cancel"), &LWFindWinController::cancelClicked);
    add(QStringLiteral("Search"), &LWFindWinController::searchClicked)->setDefault(true);
    outer->addLayout(_choices);
    outer->addLayout(_rows);
    outer->addLayout(buttons);
    // Needs _rows to be set already. It reaches the virtual autoreleasedCellController, which a
    // call from the constructor would resolve to the base class's row instead of the subclass's.
    addRow(0);
    return _window;
}

void LWFindWinController::beginSheet(QWidget* parentWindow, std::function<void(qint64)> didEnd)
{
    platform::Sheet::beginSheet(window(), parentWindow, std::move(didEnd));
}

void LWFindWinController::endSheet(qint64 returnCode)
{
    if (_window)
        platform::Sheet::endSheet(_window, returnCode);
}

const QList<LWFindTableCellController*>& LWFindWinController::cellControllers()
{
    // Called for its side effect: it makes the first row, so the list is not empty even before the
    // sheet is shown.
    window();
    return _cellControllers;
}

LWFindTableCellController* LWFindWinController::autoreleasedCellController()
{
    return LWFindTableCellController::contactCellController(this);
}

int LWFindWinController::searchLogic() const
{
    // Before the window exists there is no pop-up to ask, and the answer is "all".
    return _searchLogicPopUp ? _searchLogicPopUp->currentData().toInt() : int(QKSearchLogicAll);
}

void LWFindWinController::addRow(int index)
{
    auto* added = autoreleasedCellController();
    _cellControllers.insert(index, added);
    _rows->insertWidget(index, added->view());
    connect(added, &LWFindTableCellController::addCellRequested, this,
        [this](LWFindTableCellController* from) { insertRowAfterRowWithController(from); });
    connect(added, &LWFindTableCellController::removeCellRequested, this,
        [this](LWFindTableCellController* from) { removeRowWithController(from); });
}

LWFindTableCellController* LWFindWinController::insertRowAfterRowWithController(
    LWFindTableCellController* cell)
{
    window();
    const qsizetype index = _cellControllers.indexOf(cell);
    if (index < 0)
        return nullptr;
    // With two rows and the first one asking, the new row goes in at index 1 and the old second
    // row moves to 2.
    addRow(int(index) + 1);
    resizeWindowByRows(1);
    return _cellControllers[index + 1];
}

void LWFindWinController::removeRowWithController(LWFindTableCellController* cell)
{
    // The last row stays.
    if (_cellControllers.size() <= 1 || !_cellControllers.removeOne(cell))
        return;
    // The view can be gone before its controller. It is hidden at once because the deletion below
    // is deferred.
    if (QWidget* view = cell->view()) {
        _rows->removeWidget(view);
        view->hide();
    }
    // The request normally arrives from this cell's own signal, so deleting it outright would
    // destroy the sender while it is still emitting.
    cell->deleteLater();
    resizeWindowByRows(-1);
}

void LWFindWinController::resizeWindowByRows(int rows)
{
    if (!_window || _cellControllers.isEmpty())
        return;
    // The first row stands for the height of them all. With a height hint of 30 and a spacing of
    // 6, adding a row takes a 200-pixel window to 236, and removing one takes it to 164 unless the
    // minimum hint is larger.
    const int rowHeight = _cellControllers.first()->view()->sizeHint().height() + _rows->spacing();
    // Qt's origin is the top-left corner, so a new height keeps the top edge.
    _window->resize(_window->width(),
        std::max(_window->minimumSizeHint().height(), _window->height() + rows * rowHeight));
}

void LWFindWinController::searchClicked()
{
    window();
    auto session = std::make_shared<QKContactSearchSession>(searchLogic());
    for (const LWFindTableCellController* cell : std::as_const(_cellControllers))
        session->addCriteria(cell->criteria(), cell->operatorType(), cell->string());
    _searchSession = std::move(session);
    endSheet(searchReturnCode);
}

void LWFindWinController::cancelClicked()
{
    endSheet(cancelReturnCode);
}

void LWFindWinController::clearClicked()
{
    // Clear ends with the same code as Cancel, so a receiver that must notice the difference has
    // to look at searchSession().
    _searchSession.reset();
    cancelClicked();
}
