// Imports calendars read from iCalendar files: for each one a modal window
// asks which calendar takes its events and tasks, or makes a new calendar of
// it; a calendar that lacks support for what is imported is warned about first.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"

#include <QHash>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QKLibrary;
class QLabel;
class QPushButton;

namespace platform {
class PopUpButton;
}

class LWCalendarImportWindowController {
public:
    // The tag of the "New Calendar…" item.
    static constexpr qint64 newCalendarTag = 1000;

    using LibrarySource = std::function<QList<QKLibrary*>()>;
    // The libraries offered (by default those of the library manager that hold calendars).
    static void setLibrarySourceForTesting(LibrarySource source);

    // Offers each calendar in turn; Cancel ends the run, a new calendar goes on with the next.
    static void runWithImportedCalendars(const QList<QKDMCalendarRef>& calendars);

    LWCalendarImportWindowController();
    ~LWCalendarImportWindowController();
    LWCalendarImportWindowController(const LWCalendarImportWindowController&) = delete;
    LWCalendarImportWindowController& operator=(const LWCalendarImportWindowController&) = delete;

    QDialog* window() const { return _window.get(); }
    void setImportedCalendar(const QKDMCalendarRef& calendar);
    QKDMCalendarRef selectedCalendar() const;

    void okClicked();
    void cancelClicked();
    // Makes a new calendar of the imported one in the settings window's library.
    void createNewCalendar();

    QLabel* _titleTxt = nullptr;
    QLabel* _bodyTxt = nullptr;
    platform::PopUpButton* _calendarsButton = nullptr;
    QPushButton* _okButton = nullptr;
    QPushButton* _cancelButton = nullptr;
    QKDMCalendarRef _importedCal;

private:
    void fillCalendarsButton();
    void warnAboutLoss(const QString& message);
    void importIntoSelectedCalendar();

    std::unique_ptr<QDialog> _window;
    QHash<QAction*, QKDMCalendarRef> _calendarItems;
    bool _madeNewCalendar = false;
};
