/*
 * Adds a choice of events, tasks or both to the inherited find sheet and turns its rows into a
 * calendar search session. The constructor puts the combo box into the base class's layout, and a
 * search reads the rows and the box into a session and two flags. Whoever handles the end of the
 * sheet takes these from the getters and runs the session.
 */
#include "Organizer/Source/calendar/LWCalendarFindWinController.h"

#include "Organizer/Source/contacts/LWFindTableCellController.h"
#include "frameworks/QKDataModel/QKCalendarSearchSession.h"
#include "platform/foundation/StringTable.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>

LWCalendarFindWinController::LWCalendarFindWinController(QObject* parent)
    : LWFindWinController(parent)
{
    QDialog* dialog = window();
    dialog->setObjectName(QStringLiteral("CalendarFindWindow"));
    _eventsOrTasks = new QComboBox(dialog);
    _eventsOrTasks->setObjectName(QStringLiteral("eventsOrTasks"));
    // The order of the three items is a contract with searchClicked(), which reads the index and
    // not the text: 0 both, 1 events, 2 tasks.
    _eventsOrTasks->addItem(platform::localizedString(QStringLiteral("Events and Tasks"), {}));
    _eventsOrTasks->addItem(platform::localizedString(QStringLiteral("Events"), {}));
    _eventsOrTasks->addItem(platform::localizedString(QStringLiteral("Tasks"), {}));
    choicesLayout()->insertWidget(1, _eventsOrTasks);
}

LWCalendarFindWinController::~LWCalendarFindWinController() = default;

LWFindTableCellController* LWCalendarFindWinController::autoreleasedCellController()
{
    return LWFindTableCellController::calendarCellController(this);
}

void LWCalendarFindWinController::searchClicked()
{
    _calendarSession.reset();
    auto session = std::make_shared<QKCalendarSearchSession>(searchLogic());
    for (const LWFindTableCellController* cell : cellControllers())
        session->addCriteria(cell->criteria(), cell->operatorType(), cell->string());
    const int scope = _eventsOrTasks->currentIndex();
    // Index 0 sets both flags; index 2 gives false here and true for the tasks.
    _searchEvents = scope == 0 || scope == 1;
    _searchTasks = scope == 0 || scope == 2;
    _calendarSession = std::move(session);
    // This comes last, so that the session and the flags are already in place for code that reacts
    // to the sheet's end.
    endSheet(searchReturnCode);
}

void LWCalendarFindWinController::clearClicked()
{
    // The two flags keep the values of the last search; only the session is dropped here.
    _calendarSession.reset();
    LWFindWinController::clearClicked();
}
