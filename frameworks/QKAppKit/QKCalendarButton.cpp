// The date button.
#include "frameworks/QKAppKit/QKCalendarButton.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QMenu>
#include <QWidgetAction>

QKCalendarButton::QKCalendarButton(QWidget* parent)
    : QToolButton(parent)
    , _calendar(new QCalendarWidget(this))
{
    auto* menu = new QMenu(this);
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(_calendar);
    menu->addAction(action);
    setMenu(menu);
    setPopupMode(QToolButton::InstantPopup);
    // The menu is closed before the date is picked, so listeners of dateValueChanged run with it
    // already hidden.
    connect(_calendar, &QCalendarWidget::clicked, this, [this, menu](const QDate& date) {
        menu->hide();
        pickDate(date);
    });
    // Goes through setDateValue rather than pickDate, so construction sends no signal.
    setDateValue(QDate::currentDate());
}

void QKCalendarButton::setDateValue(const QDate& date)
{
    _date = date;
    // Selecting a date in code does not fire the calendar's clicked signal, so this cannot loop
    // back into pickDate.
    _calendar->setSelectedDate(date);
    setText(QLocale().toString(date, QLocale::ShortFormat));
}

void QKCalendarButton::pickDate(const QDate& date)
{
    setDateValue(date);
    emit dateValueChanged(date);
}
