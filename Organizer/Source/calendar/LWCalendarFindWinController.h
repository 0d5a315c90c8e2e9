// The calendar tab's advanced find sheet: rows of field, operator and text,
// all or any of them, over events, tasks or both. Search builds a new
// calendar search session (not yet started) and ends the sheet with the
// search code; Cancel keeps the last session, Clear drops it.
#pragma once

#include "Organizer/Source/contacts/LWFindWinController.h"

#include <QList>

class QComboBox;
class QVBoxLayout;
class LWFindTableCellController;
class QKCalendarSearchSession;

class LWCalendarFindWinController : public LWFindWinController {
    Q_OBJECT
public:
    explicit LWCalendarFindWinController(QObject* parent = nullptr);
    ~LWCalendarFindWinController() override;

    QDialog* window();

    // The session of the last Search; null after Clear or before any.
    std::shared_ptr<QKCalendarSearchSession> calendarSearchSession() const { return _calendarSession; }
    bool shouldSearchEvents() const { return _searchEvents; }
    bool shouldSearchTasks() const { return _searchTasks; }

    // The rows, top to bottom (there is always one).
    const QList<LWFindTableCellController*>& cellControllers() const { return _cellControllers; }
    LWFindTableCellController* insertCellAfter(LWFindTableCellController* cell);
    void removeCell(LWFindTableCellController* cell);

    void searchClicked() override;

protected:
    virtual LWFindTableCellController* autoreleasedCellController();

private:
    void clearSearch();

    std::shared_ptr<QKCalendarSearchSession> _calendarSession;
    QList<LWFindTableCellController*> _cellControllers;
    QVBoxLayout* _rows = nullptr;
    QComboBox* _searchLogic = nullptr;
    QComboBox* _eventsOrTasks = nullptr;
    bool _searchEvents = true;
    bool _searchTasks = true;
};
