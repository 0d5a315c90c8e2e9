// The calendar tab's advanced find sheet: rows of field, operator and text,
// all or any of them, over events, tasks or both. Search builds a new
// calendar search session (not yet started) and ends the sheet with the
// search code; Cancel keeps the last session, Clear drops it.
#pragma once

#include "Organizer/Source/contacts/LWFindWinController.h"

class QKCalendarSearchSession;

class LWCalendarFindWinController : public LWFindWinController {
    Q_OBJECT
public:
    explicit LWCalendarFindWinController(QObject* parent = nullptr);
    ~LWCalendarFindWinController() override;

    // The session of the last Search; null after Clear or before any.
    std::shared_ptr<QKCalendarSearchSession> calendarSearchSession() const { return _calendarSession; }
    bool shouldSearchEvents() const { return _searchEvents; }
    bool shouldSearchTasks() const { return _searchTasks; }

    void searchClicked() override;
    void clearClicked() override;

protected:
    LWFindTableCellController* autoreleasedCellController() override;

private:
    std::shared_ptr<QKCalendarSearchSession> _calendarSession;
    QComboBox* _eventsOrTasks = nullptr;
    bool _searchEvents = true;
    bool _searchTasks = true;
};
