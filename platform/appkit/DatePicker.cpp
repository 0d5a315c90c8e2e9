// Text and graphical date pickers.
#include "platform/appkit/DatePicker.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QVBoxLayout>

namespace platform {

DatePicker::DatePicker(Style style, QWidget* parent)
    : QWidget(parent)
    , _style(style)
    , _date(QDateTime::currentDateTime())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (style == Style::TextFieldAndStepper) {
        // The field gets its date before the signal is connected, so the starting value is not
        // reported as a change.
        _text = new QDateTimeEdit(_date, this);
        _text->setDisplayFormat(textFormat());
        layout->addWidget(_text);
        connect(_text, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& date) { take(date); });
    } else {
        _calendar = new QCalendarWidget(this);
        _calendar->setSelectedDate(_date.date());
        layout->addWidget(_calendar);
        // A click gives only a day, so the time and zone come from the current value: with 3 May
        // 14:30 shown, clicking 9 May gives 9 May 14:30.
        connect(_calendar, &QCalendarWidget::clicked, this,
            [this](QDate day) { take(QDateTime(day, _date.time(), _date.timeZone())); });
    }
}

void DatePicker::setDateValue(const QDateTime& date)
{
    if (!date.isValid())
        return;
    _date = date;
    if (_text) {
        // Without the blocker the field's own signal would come back through take and a date set
        // by code could be reported.
        const QSignalBlocker block(_text);
        _text->setDateTime(date);
    }
    if (_calendar) {
        const QSignalBlocker block(_calendar);
        _calendar->setSelectedDate(date.date());
    }
}

void DatePicker::setShowsTime(bool shows)
{
    _showsTime = shows;
    if (_text)
        _text->setDisplayFormat(textFormat());
}

void DatePicker::setCalendar(const QCalendar& calendar)
{
    _calendarSystem = calendar.isValid() ? calendar : QCalendar();
    if (_text) {
        const QSignalBlocker block(_text);
        _text->setCalendar(_calendarSystem);
        // The format depends on the calendar system, so it is set again here, and the date is then
        // put back from _date, which the change of system leaves alone.
        _text->setDisplayFormat(textFormat());
        _text->setDateTime(_date);
    }
    if (_calendar) {
        const QSignalBlocker block(_calendar);
        _calendar->setCalendar(_calendarSystem);
        _calendar->setSelectedDate(_date.date());
    }
}

QString DatePicker::textFormat() const
{
    // The pattern matches exactly two y's: “d/M/yy” becomes “d/M/yyyy”, while a format that
    // already has “yyyy” stays as it is.
    QString format = _showsTime ? QLocale().dateTimeFormat(QLocale::ShortFormat)
                                : QLocale().dateFormat(QLocale::ShortFormat);
    // Two-digit years are a Gregorian habit; other systems' years are shown whole.
    if (_calendarSystem.isValid() && !_calendarSystem.isGregorian())
        format.replace(QRegularExpression(QStringLiteral("(?<!y)yy(?!y)")), QStringLiteral("yyyy"));
    return format;
}

void DatePicker::take(const QDateTime& date)
{
    // Choosing the date already held stops here, so it is not reported. Otherwise the value is
    // stored before the signal, and a slot that calls dateValue sees the new one.
    if (!date.isValid() || date == _date)
        return;
    setDateValue(date);
    emit dateValueChanged(date);
}

} // namespace platform
