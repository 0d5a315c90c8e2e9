// A date picker: a text field of date (and time) elements with a stepper, or a
// graphical month calendar to click a day in. Both report each change.
#pragma once

#include <QCalendar>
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
    // The calendar system the date is shown and stepped in; Gregorian unless set.
    QCalendar calendar() const { return _calendarSystem; }
    void setCalendar(const QCalendar& calendar);

Q_SIGNALS:
    void dateValueChanged(const QDateTime& date);

private:
    void take(const QDateTime& date);
    QString textFormat() const;

    Style _style;
    QDateTime _date;
    QCalendar _calendarSystem;
    bool _showsTime = false;
    QDateTimeEdit* _text = nullptr;
    QCalendarWidget* _calendar = nullptr;
};

} // namespace platform
