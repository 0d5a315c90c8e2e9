// The calendar settings window, as far as the calendar exchange needs it: the
// calendar's title and the library it goes to, run as a modal window that OK
// stops and Cancel aborts.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"

#include <memory>

class QComboBox;
class QDialog;
class QKLibrary;
class QLineEdit;
class QPushButton;

class LWCalendarInspectorWindowController {
public:
    LWCalendarInspectorWindowController();
    ~LWCalendarInspectorWindowController();
    LWCalendarInspectorWindowController(const LWCalendarInspectorWindowController&) = delete;
    LWCalendarInspectorWindowController& operator=(const LWCalendarInspectorWindowController&) = delete;

    QDialog* window() const { return _window.get(); }
    void setLibrary(QKLibrary* library);
    // The library chosen in the window.
    QKLibrary* library() const;
    void setCalendar(const QKDMCalendarRef& calendar);
    const QKDMCalendarRef& calendar() const { return _calendar; }

    // OK takes the title into the calendar and stops the modal run; Cancel aborts it.
    void okClicked();
    void cancelClicked();
    // Runs the window modally; answers the stop or abort response.
    qint64 runModal();

    QLineEdit* _titleTxt = nullptr;
    QComboBox* _libraryPopUp = nullptr;
    QPushButton* _okButton = nullptr;
    QPushButton* _cancelButton = nullptr;

private:
    std::unique_ptr<QDialog> _window;
    QKDMCalendarRef _calendar;
    QList<QKLibrary*> _libraries;
};
