// A button that shows a date and lets the user pick another from a month
// calendar that drops down from it; picking sends `dateValueChanged`.
#pragma once

#include <QDate>
#include <QToolButton>

class QCalendarWidget;

class QKCalendarButton : public QToolButton {
    Q_OBJECT
public:
    explicit QKCalendarButton(QWidget* parent = nullptr);

    QDate dateValue() const { return _date; }
    // Shows the date; sends nothing.
    void setDateValue(const QDate& date);
    // As if the user picked the date in the calendar.
    void pickDate(const QDate& date);

signals:
    void dateValueChanged(const QDate& date);

private:
    QDate _date;
    QCalendarWidget* _calendar;
};
