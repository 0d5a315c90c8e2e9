#include "Organizer/Source/calendar/LWCalendarFindWinController.h"

#include "Organizer/Source/contacts/LWFindTableCellController.h"
#include "frameworks/QKDataModel/QKCalendarSearchSession.h"
#include "platform/foundation/StringTable.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

LWCalendarFindWinController::LWCalendarFindWinController(QObject* parent)
    : LWFindWinController(parent)
{
    // The base shows its own window: the rows and choices go in at once.
    window();
}

LWCalendarFindWinController::~LWCalendarFindWinController() = default;

QDialog* LWCalendarFindWinController::window()
{
    const bool built = _searchLogic != nullptr;
    QDialog* dialog = LWFindWinController::window();
    if (built)
        return dialog;
    dialog->setObjectName(QStringLiteral("CalendarFindWindow"));
    // Clear drops this sheet's own session before the sheet ends.
    if (auto* clear = dialog->findChild<QPushButton*>(QStringLiteral("Clear"))) {
        clear->disconnect(this);
        connect(clear, &QPushButton::clicked, this, [this] { clearSearch(); });
    }
    auto* buttons = qobject_cast<QBoxLayout*>(dialog->layout());
    auto* content = new QVBoxLayout;
    auto* choices = new QHBoxLayout;
    _searchLogic = new QComboBox(dialog);
    _searchLogic->setObjectName(QStringLiteral("searchLogic"));
    _searchLogic->addItem(platform::localizedString(QStringLiteral("All"), {}), int(QKSearchLogicAll));
    _searchLogic->addItem(platform::localizedString(QStringLiteral("Any"), {}), int(QKSearchLogicAny));
    _eventsOrTasks = new QComboBox(dialog);
    _eventsOrTasks->setObjectName(QStringLiteral("eventsOrTasks"));
    _eventsOrTasks->addItem(platform::localizedString(QStringLiteral("Events and Tasks"), {}));
    _eventsOrTasks->addItem(platform::localizedString(QStringLiteral("Events"), {}));
    _eventsOrTasks->addItem(platform::localizedString(QStringLiteral("Tasks"), {}));
    choices->addWidget(_searchLogic);
    choices->addWidget(_eventsOrTasks);
    choices->addStretch();
    _rows = new QVBoxLayout;
    content->addLayout(choices);
    content->addLayout(_rows);
    auto* outer = new QVBoxLayout;
    outer->addLayout(content);
    if (buttons) {
        // The base put its buttons into the dialog's layout; they go below the rows.
        auto* row = new QHBoxLayout;
        while (QLayoutItem* item = buttons->takeAt(0))
            row->addItem(item);
        row->insertStretch(0);
        outer->addLayout(row);
        delete buttons;
    }
    dialog->setLayout(outer);
    insertCellAfter(nullptr);
    return dialog;
}

LWFindTableCellController* LWCalendarFindWinController::autoreleasedCellController()
{
    return LWFindTableCellController::calendarCellController(this);
}

LWFindTableCellController* LWCalendarFindWinController::insertCellAfter(LWFindTableCellController* cell)
{
    window();
    auto* added = autoreleasedCellController();
    const int index = cell ? int(_cellControllers.indexOf(cell)) + 1 : int(_cellControllers.size());
    _cellControllers.insert(index, added);
    _rows->insertWidget(index, added->view());
    connect(added, &LWFindTableCellController::addCellRequested, this,
        [this](LWFindTableCellController* from) { insertCellAfter(from); });
    connect(added, &LWFindTableCellController::removeCellRequested, this,
        [this](LWFindTableCellController* from) { removeCell(from); });
    return added;
}

void LWCalendarFindWinController::removeCell(LWFindTableCellController* cell)
{
    // The last row stays.
    if (_cellControllers.size() <= 1 || !_cellControllers.removeOne(cell))
        return;
    cell->deleteLater();
    if (cell->view())
        cell->view()->hide();
}

void LWCalendarFindWinController::searchClicked()
{
    window();
    _calendarSession.reset();
    auto session = std::make_shared<QKCalendarSearchSession>(_searchLogic->currentData().toInt());
    for (const LWFindTableCellController* cell : std::as_const(_cellControllers))
        session->addCriteria(cell->criteria(), cell->operatorType(), cell->string());
    const int scope = _eventsOrTasks->currentIndex();
    _searchEvents = scope == 0 || scope == 1;
    _searchTasks = scope == 0 || scope == 2;
    _calendarSession = std::move(session);
    endSheet(searchReturnCode);
}

void LWCalendarFindWinController::clearSearch()
{
    _calendarSession.reset();
    clearClicked();
}
