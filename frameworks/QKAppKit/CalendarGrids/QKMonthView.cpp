#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"

QKMonthView::QKMonthView(QWidget* parent)
    : QKCalendarGridView(parent)
{
}

QKMonthView::~QKMonthView() = default;

void QKMonthView::setDrawsTitleRegion(bool draws)
{
    _drawsTitleRegion = draws;
    update();
}

void QKMonthView::setEventTimeFormat(int format)
{
    _eventTimeFormat = format;
    update();
}

void QKMonthView::setDayLocation(int location)
{
    _dayLocation = location;
    update();
}

void QKMonthView::setDrawsOnlyBusinessDays(bool draws)
{
    _drawsOnlyBusinessDays = draws;
    update();
}

void QKMonthView::setDrawsDayInYearNumbers(bool draws)
{
    _drawsDayInYearNumbers = draws;
    update();
}

void QKMonthView::setDrawsWeekInYearNumbers(bool draws)
{
    _drawsWeekInYearNumbers = draws;
    update();
}

void QKMonthView::setDrawsWeekdayRegion(bool draws)
{
    _drawsWeekdayRegion = draws;
    update();
}

void QKMonthView::setBackgroundImage(const QImage& image)
{
    _backgroundImage = image;
    update();
}

void QKMonthView::setDayOfMonthColor(const QColor& color)
{
    _look.dayOfMonth = color;
    update();
}

void QKMonthView::setDayOfMonthWithEventsColor(const QColor& color)
{
    _look.dayOfMonthWithEvents = color;
    update();
}

void QKMonthView::setDayOutsideMonthColor(const QColor& color)
{
    _look.dayOutsideMonth = color;
    update();
}

void QKMonthView::setDayInYearNumbersColor(const QColor& color)
{
    _look.dayInYearNumbers = color;
    update();
}

void QKMonthView::setWeekInYearColor(const QColor& color)
{
    _look.weekInYear = color;
    update();
}

void QKMonthView::setTitleRegionColor(const QColor& color)
{
    _look.titleRegion = color;
    update();
}

void QKMonthView::setWeekdayRegionColor(const QColor& color)
{
    _look.weekdayRegion = color;
    update();
}

void QKMonthView::setMonthInSuperMonthViewColor(const QColor& color)
{
    _look.monthInSuperMonthView = color;
    update();
}

void QKMonthView::setDayTodayBackgroundColor(const QColor& color)
{
    _look.todayBackground = color;
    update();
}

void QKMonthView::setDaySelectedDayBackgroundColor(const QColor& color)
{
    _look.selectedDayBackground = color;
    update();
}

void QKMonthView::setDayBusinessDayBackgroundColor(const QColor& color)
{
    _look.businessDayBackground = color;
    update();
}

void QKMonthView::setDayNonBusinessDayBackgroundColor(const QColor& color)
{
    _look.nonBusinessDayBackground = color;
    update();
}

void QKMonthView::setHorizontalGridStyle(int style)
{
    _look.horizontalGridStyle = style;
    update();
}

void QKMonthView::setVerticalGridStyle(int style)
{
    _look.verticalGridStyle = style;
    update();
}

void QKMonthView::setGridHorizontalLineThickness(double thickness)
{
    _look.horizontalThickness = thickness;
    update();
}

void QKMonthView::setGridVerticalLineThickness(double thickness)
{
    _look.verticalThickness = thickness;
    update();
}

void QKMonthView::setGridHorizontalGapInBrokenLineStyle(double gap)
{
    _look.horizontalGap = gap;
    update();
}

void QKMonthView::setGridVerticalGapInBrokenLineStyle(double gap)
{
    _look.verticalGap = gap;
    update();
}

void QKMonthView::setTitleRegionFont(const QFont& font)
{
    _look.titleRegionFont = font;
    update();
}

void QKMonthView::setWeekdayRegionFont(const QFont& font)
{
    _look.weekdayRegionFont = font;
    update();
}

void QKMonthView::setDayNumbersFont(const QFont& font)
{
    _look.dayNumbersFont = font;
    update();
}

void QKMonthView::setMonthInSuperMonthViewFont(const QFont& font)
{
    _look.monthInSuperMonthViewFont = font;
    update();
}

void QKMonthView::setWeekInYearFont(const QFont& font)
{
    _look.weekInYearFont = font;
    update();
}

void QKMonthView::setLeftDayMargin(double margin)
{
    _look.leftMargin = margin;
    update();
}

void QKMonthView::setRightDayMargin(double margin)
{
    _look.rightMargin = margin;
    update();
}

void QKMonthView::setTopDayMargin(double margin)
{
    _look.topMargin = margin;
    update();
}

void QKMonthView::setBottomDayMargin(double margin)
{
    _look.bottomMargin = margin;
    update();
}

void QKMonthView::setEra(int era, int year, int month)
{
    _place = { era, year, month, 0 };
    _numberOfWeeks = 0;
}
void QKMonthView::setEra(int era, int year, int firstWeek, int numberOfWeeks)
{
    _place = { era, year, 0, firstWeek };
    _numberOfWeeks = numberOfWeeks;
}
int QKMonthView::numberOfRows() const
{
    return 6;
}
int QKMonthView::numberOfColumns() const
{
    return 7;
}
QDateTime QKMonthView::dateAtRow(int row, int column) const
{
    return {};
}
double QKMonthView::titleRegionHeight() const
{
    return 0;
}
double QKMonthView::weekdayRegionHeight() const
{
    return 0;
}
void QKMonthView::reloadData()
{
}
QRectF QKMonthView::frameForEvent(const QKRecordRef& event) const
{
    return {};
}
QRectF QKMonthView::frameForTask(const QKRecordRef& task) const
{
    return {};
}
bool QKMonthView::showsOccurrence(const QKCalendarActivity& occurrence, bool isTask) const
{
    return false;
}
QKRecordList QKMonthView::occurrencesOfRecordShown(const QKCalendarActivityRef& record, bool isTask) const
{
    return {};
}
void QKMonthView::itemsDidChange()
{
    update();
}
void QKMonthView::paintEvent(QPaintEvent* event)
{
}
