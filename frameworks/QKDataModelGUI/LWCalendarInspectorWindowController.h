// A calendar's settings sheet: title, colour (a new calendar gets the
// library's next free one), the calendar system its dates are shown in and
// the kinds it holds, shown read-only.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModelGUI/LWRecordInspectorWindowController.h"

class QComboBox;
class QLabel;
class QLineEdit;

class LWCalendarInspectorWindowController : public LWRecordInspectorWindowController {
    Q_OBJECT
public:
    explicit LWCalendarInspectorWindowController(QWidget* parent = nullptr);

    QKDMCalendarRef calendar() const { return qkRecordCast<QKDMCalendar>(record()); }
    void setCalendar(const QKDMCalendarRef& calendar);
    QLineEdit* colorField() const { return _color; }
    // The first item, data empty, is the user's own calendar; the others
    // carry their system's identifier.
    QComboBox* calendarSystemPopUp() const { return _calendarSystem; }
    QString kindsText() const;

protected:
    void storeFields() override;

private:
    void selectCalendarSystem(const QString& identifier);

    QLineEdit* _color;
    QComboBox* _calendarSystem;
    QLabel* _kinds;
};
