// The calendar tab's navigation: turning the page, back and forward, today,
// the week grid's day steps and the mini-month strip.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar/LWCalendarPageDates.h"
#include "Organizer/Source/calendar/LWMiniCalendarMatrix.h"
#include "Organizer/Source/calendar/LWYearViewMatrix.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "platform/appkit/DatePicker.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

void LWCalendarViewController::turnPage(int sign)
{
    const LWCalendarPageDates dates(*viewCalendar());
    QDateTime next = _currentDate;
    switch (_viewType) {
    case LWCalendarDayViewType:
    case LWCalendarJournalViewType:
        next = dates.add(_currentDate, UCAL_DATE, sign);
        break;
    case LWCalendarWeekViewType:
        if (sign > 0)
            _weekViewFirstWeekday = LWPreferences::sharedPreferences().currentCalendarTheme()->firstWeekday();
        next = dates.add(_currentDate, UCAL_WEEK_OF_YEAR, sign);
        break;
    case LWCalendarMonthViewType:
        if (_monthViewSMVWeekLength > 0) {
            const int step = int(_monthViewSMVWeekLength) + 1;
            const int week = _monthViewSMVDateOrigin.value(QStringLiteral("weekOfYear")).toInt();
            _monthViewSMVDateOrigin.insert(QStringLiteral("weekOfYear"), week + sign * step);
            normalizeSuperMonthOrigin();
        } else if (_monthViewMonthView) {
            const QKEraYearMonthWeek shown = _monthViewMonthView->eraYearMonthWeek();
            const int current
                = dates.field(_currentDate, UCAL_YEAR) * 12 + dates.field(_currentDate, UCAL_MONTH);
            const int onScreen = shown.year * 12 + (shown.month - 1);
            if ((sign > 0 && current > onScreen) || (sign < 0 && current < onScreen))
                _monthViewDontUpdate = false;
            else
                next = dates.add(_currentDate, UCAL_MONTH, current == onScreen ? sign : 2 * sign);
        } else {
            next = dates.add(_currentDate, UCAL_MONTH, sign);
        }
        break;
    case LWCalendarYearViewType:
        if (_yearViewShowAsMuchAsPossible && _yearScrollView) {
            const LWYearLayout layout = yearLayout(true, _yearScrollView->size(), 12);
            next = dates.add(_currentDate, UCAL_MONTH, sign * layout.cells);
        } else {
            next = dates.add(_currentDate, UCAL_YEAR, sign);
        }
        break;
    default:
        platform::logWarning(
            QStringLiteral("Warning: %1 not implemented for %2.")
                .arg(sign > 0 ? QStringLiteral("selectNext") : QStringLiteral("selectPrevious"))
                .arg(_viewType));
        return;
    }
    if (_miniCalendarMatrix && _miniCalendarMatrix->numberOfRows() > 0)
        _miniCalendarMatrix->cellAtRow(0).setDateValue(next);
    setCurrentDate(next);
}

void LWCalendarViewController::normalizeSuperMonthOrigin()
{
    // A week past either end of its year moves into the neighbouring year.
    const LWCalendarPageDates dates(*viewCalendar());
    const int year = _monthViewSMVDateOrigin.value(QStringLiteral("year")).toInt();
    const int week = _monthViewSMVDateOrigin.value(QStringLiteral("weekOfYear")).toInt();
    QDateTime firstWeek = dates.startOfWeek(QDateTime(QDate(year, 1, 4), QTime(12, 0)));
    const QDateTime moved = dates.add(firstWeek, UCAL_WEEK_OF_YEAR, week - 1);
    const LWWeekOfYear normal = dates.weekOfDate(moved.addSecs(12 * 3600));
    _monthViewSMVDateOrigin.insert(QStringLiteral("era"), normal.era);
    _monthViewSMVDateOrigin.insert(QStringLiteral("year"), normal.year);
    _monthViewSMVDateOrigin.insert(QStringLiteral("weekOfYear"), normal.week);
}

void LWCalendarViewController::goForwardClicked()
{
    selectNext();
}
void LWCalendarViewController::goBackwardClicked()
{
    selectPrevious();
}
void LWCalendarViewController::selectNext()
{
    turnPage(+1);
}
bool LWCalendarViewController::canSelectNext() const
{
    return true;
}
void LWCalendarViewController::selectPrevious()
{
    turnPage(-1);
}
bool LWCalendarViewController::canSelectPrevious() const
{
    return true;
}

void LWCalendarViewController::goToTodayClicked()
{
    const QDateTime now = platform::Clock::now();
    if (_miniCalendarMatrix && _miniCalendarMatrix->numberOfRows() > 0)
        _miniCalendarMatrix->cellAtRow(0).setDateValue(now);
    if (_monthViewSMVWeekLength > 0) {
        const LWWeekOfYear week = LWCalendarPageDates(*viewCalendar()).weekOfDate(now);
        _monthViewSMVDateOrigin = { { QStringLiteral("era"), week.era },
            { QStringLiteral("year"), week.year }, { QStringLiteral("weekOfYear"), week.week } };
    }
    _weekViewFirstWeekday = LWPreferences::sharedPreferences().defaultCalendarTheme()->firstWeekday();
    setCurrentDate(now);
}

void LWCalendarViewController::goToDayClicked()
{
    if (!_goToSheet) {
        auto* sheet = new QDialog;
        sheet->setObjectName(QStringLiteral("GoToSheet"));
        auto* layout = new QVBoxLayout(sheet);
        _goToDatePicker = new platform::DatePicker(platform::DatePicker::Style::TextFieldAndStepper, sheet);
        _goToCalendarDatePicker
            = new platform::DatePicker(platform::DatePicker::Style::ClockAndCalendar, sheet);
        layout->addWidget(_goToDatePicker);
        layout->addWidget(_goToCalendarDatePicker);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { sheetOKClicked(); });
        connect(buttons, &QDialogButtonBox::rejected, this, [this] { sheetCancelClicked(); });
        // The two pickers show one date.
        connect(_goToDatePicker, &platform::DatePicker::dateValueChanged, _goToCalendarDatePicker,
            &platform::DatePicker::setDateValue);
        connect(_goToCalendarDatePicker, &platform::DatePicker::dateValueChanged, _goToDatePicker,
            &platform::DatePicker::setDateValue);
        _goToSheet = sheet;
    }
    _goToDatePicker->setDateValue(_currentDate);
    _goToCalendarDatePicker->setDateValue(_currentDate);
    QWidget* shown = viewOfType(_viewType);
    QPointer<LWCalendarViewController> self(this);
    platform::Sheet::beginSheet(
        static_cast<QDialog*>(_goToSheet), shown ? shown->window() : nullptr, [self](qint64 code) {
            if (self)
                self->goToSheetDidEnd(int(code));
        });
}

void LWCalendarViewController::sheetOKClicked()
{
    if (_goToSheet)
        platform::Sheet::endSheet(static_cast<QDialog*>(_goToSheet), 1);
}

void LWCalendarViewController::sheetCancelClicked()
{
    if (_goToSheet)
        platform::Sheet::endSheet(static_cast<QDialog*>(_goToSheet), 0);
}

void LWCalendarViewController::goToSheetDidEnd(int returnCode)
{
    if (returnCode != 1 || !_goToDatePicker)
        return;
    const QDateTime date = _goToDatePicker->dateValue();
    if (_miniCalendarMatrix && _miniCalendarMatrix->numberOfRows() > 0)
        _miniCalendarMatrix->cellAtRow(0).setDateValue(date);
    setCurrentDate(date);
}
void LWCalendarViewController::numberOfWeeksClicked()
{
}
void LWCalendarViewController::noWeeksControlClicked()
{
}
void LWCalendarViewController::noWeeksSegmentClicked()
{
}
void LWCalendarViewController::noWeeksPanelDidEnd(int)
{
}

void LWCalendarViewController::goUpInMiniMonthMatrixClicked()
{
    if (!_miniCalendarMatrix || _miniCalendarMatrix->numberOfRows() == 0)
        return;
    LWMiniCalendarCell& top = _miniCalendarMatrix->cellAtRow(0);
    top.setDateValue(LWCalendarPageDates(*viewCalendar()).add(top.dateValue(), UCAL_MONTH, -1));
    refreshMiniCalendarMatrix();
}

void LWCalendarViewController::goDownInMiniMonthMatrixClicked()
{
    if (!_miniCalendarMatrix || _miniCalendarMatrix->numberOfRows() == 0)
        return;
    LWMiniCalendarCell& top = _miniCalendarMatrix->cellAtRow(0);
    top.setDateValue(LWCalendarPageDates(*viewCalendar()).add(top.dateValue(), UCAL_MONTH, 1));
    refreshMiniCalendarMatrix();
}

void LWCalendarViewController::refreshMiniCalendarMatrix()
{
    if (!_miniCalendarMatrix || _miniCalendarMatrix->numberOfRows() == 0)
        return;
    const LWCalendarPageDates dates(*viewCalendar());
    QDateTime month = _miniCalendarMatrix->cellAtRow(0).dateValue();
    if (!month.isValid())
        month = _currentDate;
    for (int row = 0; row < _miniCalendarMatrix->numberOfRows(); ++row) {
        _miniCalendarMatrix->cellAtRow(row).setDateValue(month);
        month = dates.add(month, UCAL_MONTH, 1);
    }
    _miniCalendarMatrix->update();
}

void LWCalendarViewController::miniCalendarDateClicked(const QDate& date)
{
    setCurrentDate(QDateTime(date, _currentDate.time()));
}

void LWCalendarViewController::yearMatrixDateClicked(const QDate& date)
{
    setCurrentDate(QDateTime(date, _currentDate.time()));
}

void LWCalendarViewController::stepWeekView(int days)
{
    if (!_weekViewMultidayView)
        return;
    // By the calendar: a day of a clock change has 23 or 25 hours.
    const LWCalendarPageDates dates(*viewCalendar());
    const QDateTime start = dates.add(_weekViewMultidayView->startDate(), UCAL_DATE, days);
    _weekViewFirstWeekday = dates.field(start, UCAL_DAY_OF_WEEK);
    _weekViewMultidayView->setStartDate(start);
}

void LWCalendarViewController::stepOnceBackwardOnWeekView()
{
    stepWeekView(-1);
}
void LWCalendarViewController::stepOnceForwardOnWeekView()
{
    stepWeekView(1);
}

void LWCalendarViewController::navigationSegmentClicked(int tag)
{
    switch (tag) {
    case -6001:
        goBackwardClicked();
        break;
    case -6002:
        stepOnceBackwardOnWeekView();
        break;
    case -7001:
        goToTodayClicked();
        break;
    case -8001:
        goForwardClicked();
        break;
    case -8002:
        stepOnceForwardOnWeekView();
        break;
    default:
        break;
    }
}

void LWCalendarViewController::eventSegmentClicked(int segment)
{
    if (segment == 0)
        setDayWeekMonthListViewsShowEvents(!_showEvents);
    else if (segment == 1)
        setDayWeekMonthListViewsShowTasks(!_showTasks);
}

void LWCalendarViewController::yearSegmentClicked(int segment)
{
    setShowingAsMuchAsPossible(segment == 1);
}
