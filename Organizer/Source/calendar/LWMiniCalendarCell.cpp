#include "Organizer/Source/calendar/LWMiniCalendarCell.h"

#include "frameworks/RUDazizodazi/CalendarDate.h"

LWMiniCalendarCell::LWMiniCalendarCell()
    : _calendar(currentCalendar())
    , _date(QDateTime::currentDateTime())
{
}

LWMiniCalendarCell::LWMiniCalendarCell(const LWMiniCalendarCell& other)
{
    *this = other;
}

LWMiniCalendarCell& LWMiniCalendarCell::operator=(const LWMiniCalendarCell& other)
{
    if (this == &other)
        return *this;
    _calendar = other._calendar ? std::shared_ptr<icu::Calendar>(other._calendar->clone()) : nullptr;
    _date = other._date;
    _stateGranularity = other._stateGranularity;
    _drawWeekNumbers = other._drawWeekNumbers;
    _state = other._state;
    _enabled = other._enabled;
    _bezeled = other._bezeled;
    _bordered = other._bordered;
    _controlView = nullptr;
    _action = other._action;
    return *this;
}

LWMiniCalendarCell::~LWMiniCalendarCell() = default;

void LWMiniCalendarCell::setCalendar(std::shared_ptr<icu::Calendar> calendar)
{
    if (calendar == _calendar)
        return;
    _calendar = std::move(calendar);
    redisplay();
}

void LWMiniCalendarCell::setDateValue(const QDateTime& date)
{
    if (date == _date && date.timeSpec() == _date.timeSpec())
        return;
    _date = date;
    redisplay();
}

void LWMiniCalendarCell::setStateGranularity(int granularity)
{
    _stateGranularity = granularity;
    redisplay();
}

void LWMiniCalendarCell::redisplay() const
{
    if (_controlView)
        _controlView->update();
}

bool LWMiniCalendarCell::trackMouse(const QPointF& point, const QRectF& cellFrame, QWidget* view)
{
    return true;
}
void LWMiniCalendarCell::drawWithFrame(QPainter& painter, const QRectF& cellFrame, QWidget* view) const
{
}
double LWMiniCalendarCell::horizontalInsetPixelsForFrame(const QRectF& cellFrame) const
{
    return 5;
}
QSizeF LWMiniCalendarCell::unitSizeInRect(const QRectF& cellFrame) const
{
    return {};
}
QRectF LWMiniCalendarCell::frameForRow(int row, const QRectF& cellFrame) const
{
    return {};
}
int LWMiniCalendarCell::rowWithPoint(const QPointF& point, const QRectF& cellFrame) const
{
    return -1;
}
int LWMiniCalendarCell::columnWithPoint(const QPointF& point, const QRectF& cellFrame) const
{
    return -1;
}
QDateTime LWMiniCalendarCell::dateAtPoint(const QPointF& point, const QRectF& cellFrame) const
{
    return {};
}
