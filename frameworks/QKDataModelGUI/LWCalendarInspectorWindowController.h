// A calendar's settings sheet: title, colour (a new calendar gets the
// library's next free one) and the kinds it holds, shown read-only.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModelGUI/LWRecordInspectorWindowController.h"

class QLabel;
class QLineEdit;

class LWCalendarInspectorWindowController : public LWRecordInspectorWindowController {
    Q_OBJECT
public:
    explicit LWCalendarInspectorWindowController(QWidget* parent = nullptr);

    QKDMCalendarRef calendar() const { return qkRecordCast<QKDMCalendar>(record()); }
    void setCalendar(const QKDMCalendarRef& calendar);
    QLineEdit* colorField() const { return _color; }
    QString kindsText() const;

protected:
    void storeFields() override;

private:
    QLineEdit* _color;
    QLabel* _kinds;
};
