// New events and tasks: whether the selected calendar may take one (with the
// alert that says why not), and the new record with its dates, summary, due
// date and alarm from the theme, added and saved.
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"

#include <QDateTime>

#include <optional>

class LWCalendarTheme;
class QKDMCalendar;
class QKLibrary;
class QWidget;

class LWNewActivityMaker {
public:
    struct Refusal {
        QString title;
        QString message;
    };

    // The first of the checks that fails, in order: the library has a
    // calendar, one is selected, it is writable, the user may write, it takes
    // the kind. The local library is the user's own, administered by them.
    static std::optional<Refusal> refusal(
        QKLibrary* library, const std::shared_ptr<QKDMCalendar>& calendar, bool isLocalLibrary, bool isEvent);
    // Shows the refusal application-modally; YES when there is none.
    static bool mayCreate(
        QKLibrary* library, const std::shared_ptr<QKDMCalendar>& calendar, bool isLocalLibrary, bool isEvent);

    struct Request {
        bool isEvent = true;
        QDateTime startDate;
        QDateTime endDate;
        std::optional<QString> summary;
        bool allDay = false;
        // The tab's day, used when no start is given.
        QDateTime currentDate;
        // The present moment, for the time of day of an event without a start.
        QDateTime now = QDateTime::currentDateTime();
    };
    // What a drag over empty time in a grid makes: decided without asking
    // when "DontShowActivitySelectorWindow" is set or the drag is timed in a
    // day or week grid ("ActivitySelectorWindowChoseEvent" then picks, a timed
    // drag is always an event); otherwise by what the tab shows, asking when
    // it shows both or neither.
    enum class GridCreation { Event, Task, TaskOnTabDay, Ask, AskBothHidden };
    static GridCreation gridCreation(bool allDay, bool fromDayOrWeekGrid, bool showEvents, bool showTasks);
    // The warning before making a kind the tab hides, unless "DontShowNewEventWarning"
    // is set; ticking its check box sets it.
    static void warnOfHiddenKind(bool isEvent);

    // Added to the calendar and the library and saved; null when saving failed
    // (the error is shown on the window; no sync is asked for).
    static QKCalendarActivityRef makeActivity(const Request& request, QKLibrary& library,
        const std::shared_ptr<QKDMCalendar>& calendar, const LWCalendarTheme* theme, QWidget* window);
};
