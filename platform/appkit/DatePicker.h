// A date picker: a text field of date (and time) elements with a stepper, or a
// graphical month calendar to click a day in. Both report each change.
#pragma once

#include <QDateTime>
#include <QWidget>

class QCalendarWidget;
class QDateTimeEdit;

namespace platform {

class DatePicker : public QWidget {
    Q_OBJECT
public:
    enum class Style { TextFieldAndStepper, ClockAndCalendar };

    explicit DatePicker(Style style, QWidget* parent = nullptr);

    Style style() const { return _style; }
    QDateTime dateValue() const { return _date; }
    // Changes the shown date without reporting it.
    void setDateValue(const QDateTime& date);
    // Whether the text style shows the time as well.
    void setShowsTime(bool shows);

Q_SIGNALS:
    void dateValueChanged(const QDateTime& date);

private:
    void take(const QDateTime& date);

    Style _style;
    QDateTime _date;
    QDateTimeEdit* _text = nullptr;
    QCalendarWidget* _calendar = nullptr;
};

} // namespace platform
