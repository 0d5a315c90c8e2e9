// The calendar tab's navigation: turning the page, back and forward, today,
// the week grid's day steps, the mini-month strip and the number-of-weeks
// panel.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar/LWCalendarPageDates.h"
#include "Organizer/Source/calendar/LWMiniCalendarMatrix.h"
#include "Organizer/Source/calendar/LWMiniCalendarView.h"
#include "Organizer/Source/calendar/LWYearViewMatrix.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "platform/appkit/DatePicker.h"
#include "platform/appkit/RadioMatrix.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <tuple>

// Works out the date one page away for the view type on show, then hands it to setCurrentDate. The
// sign is +1 from selectNext and -1 from selectPrevious, and it multiplies the step in each case.
// A multi-week month page moves its own origin instead, so there the date passed on is the
// unchanged _currentDate.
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
            // _monthViewSMVWeekLength is the distance from the first shown week to the last, so
            // the page holds one week more. A length of 3 from week 10 shows weeks 10 to 13; the
            // step is 4 and the next page starts at week 14.
            const int step = int(_monthViewSMVWeekLength) + 1;
            const int week = _monthViewSMVDateOrigin.value(QStringLiteral("weekOfYear")).toInt();
            // The sum may leave the year, for instance week 2 with a step of 4 going back gives
            // -2. The year and era in the map are still the old ones until
            // normalizeSuperMonthOrigin has run.
            _monthViewSMVDateOrigin.insert(QStringLiteral("weekOfYear"), week + sign * step);
            normalizeSuperMonthOrigin();
        } else if (_monthViewMonthView) {
            // The month in the grid can differ from the month of _currentDate, so both are
            // compared by era, then year, then month. UCAL_MONTH counts from 0 and the grid's
            // month from 1, hence the +1 on the date's side.
            const QKEraYearMonthWeek shown = _monthViewMonthView->eraYearMonthWeek();
            // Compared as months of the view calendar, whose years may have 13.
            const auto current = std::tuple { dates.field(_currentDate, UCAL_ERA),
                dates.field(_currentDate, UCAL_YEAR), dates.field(_currentDate, UCAL_MONTH) + 1 };
            const auto onScreen = std::tuple { shown.era, shown.year, shown.month };
            // The current date already lies in the direction of the turn, say May while the grid
            // shows March and the user goes forward. The date is then kept as it is, and only the
            // flag that holds back the update is cleared.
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
            // The page is as many months as the layout has cells for the scroll view's present
            // size, so resizing the window changes how far a turn goes. A layout of 15 cells moves
            // the date by 15 months.
            const LWYearLayout layout = yearLayout(true, _yearScrollView->size(), 12);
            next = dates.add(_currentDate, UCAL_MONTH, sign * layout.cells);
        } else {
            next = dates.add(_currentDate, UCAL_YEAR, sign);
        }
        break;
    default:
        // A view type without a case leaves by the return below, so neither the mini-month strip
        // nor the current date changes.
        platform::logWarning(
            QStringLiteral("Warning: %1 not implemented for %2.")
                .arg(sign > 0 ? QStringLiteral("selectNext") : QStringLiteral("selectPrevious"))
                .arg(_viewType));
        return;
    }
    // Row 0 carries the strip's first month; refreshMiniCalendarMatrix derives the other rows from
    // it. A strip without rows has no cell to set.
    if (_miniCalendarMatrix && _miniCalendarMatrix->numberOfRows() > 0)
        _miniCalendarMatrix->cellAtRow(0).setDateValue(next);
    setCurrentDate(next);
}

// Turns an origin whose week number has run out of its year into a real era, year and week. It
// counts weeks from week 1 of the stored year and asks the calendar which week that lands in. In a
// year of 52 weeks, week 54 becomes week 2 of the next year, and week 0 becomes the last week of
// the year before.
void LWCalendarViewController::normalizeSuperMonthOrigin()
{
    // A week past either end of its year moves into the neighbouring year.
    const LWCalendarPageDates dates(*viewCalendar());
    const int year = _monthViewSMVDateOrigin.value(QStringLiteral("year")).toInt();
    const int week = _monthViewSMVDateOrigin.value(QStringLiteral("weekOfYear")).toInt();
    const int era = _monthViewSMVDateOrigin.value(QStringLiteral("era")).toInt();
    const QDateTime firstWeek = dates.startOfWeek(LWWeekOfYear { era, year, 1 });
    // firstWeek is already week 1, so week - 1 weeks are added; a week of 0 or less moves
    // backwards.
    const QDateTime moved = dates.add(firstWeek, UCAL_WEEK_OF_YEAR, week - 1);
    // Twelve hours are added so that the lookup happens in the middle of the week's first day.
    // Right at the boundary, an hour's shift could tip the result into the week before.
    const LWWeekOfYear normal = dates.weekOfDate(moved.addSecs(12 * 3600));
    // All three values are written back together, since a new week number is only right with the
    // year and era it was counted in.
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
// The calendar has no last page, so this holds in every view; turnPage deals with a view type it
// can't turn.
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
    // Read once, so that the strip, the multi-week origin and the current date all come from the
    // same moment, even around midnight.
    const QDateTime now = platform::Clock::now();
    if (_miniCalendarMatrix && _miniCalendarMatrix->numberOfRows() > 0)
        _miniCalendarMatrix->cellAtRow(0).setDateValue(now);
    // A multi-week page is placed by its origin and not by the current date, so the origin has to
    // move to today's week as well. The number of weeks shown stays the same.
    if (_monthViewSMVWeekLength > 0) {
        const LWWeekOfYear week = LWCalendarPageDates(*viewCalendar()).weekOfDate(now);
        _monthViewSMVDateOrigin = { { QStringLiteral("era"), week.era },
            { QStringLiteral("year"), week.year }, { QStringLiteral("weekOfYear"), week.week } };
    }
    _weekViewFirstWeekday = LWPreferences::sharedPreferences().defaultCalendarTheme()->firstWeekday();
    setCurrentDate(now);
}

// Opens the sheet for choosing a date. The sheet is built on first use and kept, while calendar
// and date are loaded anew at each opening. The choice is taken up in goToSheetDidEnd, after the
// sheet has closed.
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
        // The buttons only end the sheet with a code, 1 for OK and 0 for Cancel; the date is
        // applied in goToSheetDidEnd.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { sheetOKClicked(); });
        connect(buttons, &QDialogButtonBox::rejected, this, [this] { sheetCancelClicked(); });
        // The two pickers show one date.
        connect(_goToDatePicker, &platform::DatePicker::dateValueChanged, _goToCalendarDatePicker,
            &platform::DatePicker::setDateValue);
        // The link runs both ways, so goToSheetDidEnd needs to read only _goToDatePicker,
        // whichever picker was used.
        connect(_goToCalendarDatePicker, &platform::DatePicker::dateValueChanged, _goToDatePicker,
            &platform::DatePicker::setDateValue);
        _goToSheet = sheet;
    }
    // The selected calendar's own system where the pickers have it, else Gregorian.
    const std::shared_ptr<QKDMCalendar> selected = selectedCalendar();
    // Set at every opening because another calendar may have been selected since the last one. A
    // default QCalendar is Gregorian, which covers the case of no selection.
    _goToDatePicker->setCalendar(
        selected ? qCalendarWithCalendarIdentifier(selected->NSCalendar()) : QCalendar());
    _goToDatePicker->setDateValue(_currentDate);
    // Calendar and date are copied from the first picker rather than worked out again, so both
    // start out the same.
    _goToCalendarDatePicker->setCalendar(_goToDatePicker->calendar());
    _goToCalendarDatePicker->setDateValue(_goToDatePicker->dateValue());
    QWidget* shown = viewOfType(_viewType);
    // The sheet's callback runs later, when this controller may already be destroyed. QPointer
    // turns null in that case and the callback does nothing.
    QPointer<LWCalendarViewController> self(this);
    platform::Sheet::beginSheet(
        static_cast<QDialog*>(_goToSheet.data()), shown ? shown->window() : nullptr, [self](qint64 code) {
            if (self)
                self->goToSheetDidEnd(int(code));
        });
}

void LWCalendarViewController::sheetOKClicked()
{
    if (_goToSheet)
        platform::Sheet::endSheet(static_cast<QDialog*>(_goToSheet.data()), 1);
}

void LWCalendarViewController::sheetCancelClicked()
{
    if (_goToSheet)
        platform::Sheet::endSheet(static_cast<QDialog*>(_goToSheet.data()), 0);
}

// Applies the chosen date only for code 1; any other code leaves the strip and the current date
// alone.
void LWCalendarViewController::goToSheetDidEnd(int returnCode)
{
    if (returnCode != 1 || !_goToDatePicker)
        return;
    const QDateTime date = _goToDatePicker->dateValue();
    if (_miniCalendarMatrix && _miniCalendarMatrix->numberOfRows() > 0)
        _miniCalendarMatrix->cellAtRow(0).setDateValue(date);
    setCurrentDate(date);
}
// Builds the panel and connects its controls, but loads no dates; numberOfWeeksClicked does that
// at each opening. Radio buttons and mini calendars report to noWeeksControlClicked, the arrows to
// noWeeksSegmentClicked.
void LWCalendarViewController::makeNumberOfWeeksPanel()
{
    auto* panel = new QDialog;
    panel->setObjectName(QStringLiteral("NumberOfWeeksPanel"));
    auto* layout = new QVBoxLayout(panel);
    // The order of the titles matters: row 0 is the whole month and row 1 the number of weeks, and
    // the other panel methods test for row 1.
    _noWeeksShowMatrix = new platform::RadioMatrix(
        { platform::localizedString(QStringLiteral("Show the whole month"), {}),
            platform::localizedString(QStringLiteral("Show a number of weeks:"), {}) },
        panel);
    _noWeeksShowMatrix->setAction([this](platform::RadioMatrix* matrix) { noWeeksControlClicked(matrix); });
    layout->addWidget(_noWeeksShowMatrix);
    auto* weeks = new QHBoxLayout;
    // Builds one column and stores its two controls through the pointers passed in, so the same
    // code fills the "from" and the "to" fields. Both controls are children of the panel and go
    // away with it.
    const auto addWeekColumn = [this, panel, weeks](const QString& title, LWMiniCalendarView** view,
                                   platform::SegmentedControl** segment, const QString& name) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(title, panel), 0, Qt::AlignHCenter);
        *view = new LWMiniCalendarView(panel);
        (*view)->setObjectName(name);
        (*view)->setFixedSize(LWMiniCalendarCell::cellSize().toSize());
        (*view)->cell().setStateGranularity(1);
        (*view)->cell().setState(true);
        (*view)->setDrawsBackground(false);
        (*view)->setAction([this](QWidget* sender) { noWeeksControlClicked(sender); });
        column->addWidget(*view);
        *segment = new platform::SegmentedControl(panel);
        (*segment)->setObjectName(name + QStringLiteral("Arrows"));
        (*segment)->setSegmentCount(2);
        (*segment)->setLabel(QStringLiteral("\u25C0"), 0);
        (*segment)->setLabel(QStringLiteral("\u25B6"), 1);
        (*segment)->setAction([this](platform::SegmentedControl& sender) { noWeeksSegmentClicked(&sender); });
        column->addWidget(*segment, 0, Qt::AlignHCenter);
        weeks->addLayout(column);
    };
    addWeekColumn(platform::localizedString(QStringLiteral("From the week of"), {}), &_noWeeksFromView,
        &_noWeeksFromSegment, QStringLiteral("NumberOfWeeksFrom"));
    addWeekColumn(platform::localizedString(QStringLiteral("To the week of"), {}), &_noWeeksToView,
        &_noWeeksToSegment, QStringLiteral("NumberOfWeeksTo"));
    layout->addLayout(weeks);
    _noWeeksFitToWindow
        = new QCheckBox(platform::localizedString(QStringLiteral("Fit to window"), {}), panel);
    layout->addWidget(_noWeeksFitToWindow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, panel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [panel] { platform::Sheet::endSheet(panel, 1); });
    connect(buttons, &QDialogButtonBox::rejected, this, [panel] { platform::Sheet::endSheet(panel, 0); });
    // Assigned last: noWeeksControlClicked returns while _noWeeksPanel is null, so it can't touch
    // controls that don't exist yet.
    _noWeeksPanel = panel;
}

// Fills the panel from the month view's present state and opens it. A length of 0 means the whole
// month is shown; above 0, the two calendars are set from the stored origin and length.
void LWCalendarViewController::numberOfWeeksClicked()
{
    if (!_noWeeksPanel)
        makeNumberOfWeeksPanel();
    _noWeeksShowMatrix->selectCellAtRow(_monthViewSMVWeekLength > 0 ? 1 : 0);
    // Called by hand so that the week controls are enabled or disabled to match the row just
    // selected.
    noWeeksControlClicked(_noWeeksShowMatrix);
    // The weeks start on the month grid's first weekday.
    const LWCalendarPageDates dates = pageDates();
    // Both calendars must be set before the calls to noWeeksControlClicked below, which reads the
    // calendar from the "from" view to find the ends of weeks.
    _noWeeksFromView->setCalendar(dates.sharedCalendar());
    _noWeeksToView->setCalendar(dates.sharedCalendar());
    if (_monthViewSMVWeekLength == 0) {
        _noWeeksFromView->setDateValue(_currentDate);
        // Two weeks by the calendar, not in seconds: a clock change keeps the week.
        _noWeeksToView->setDateValue(dates.add(_currentDate, UCAL_WEEK_OF_YEAR, 2));
        // Moves both dates to the last day of their weeks, the form in which the panel keeps them.
        noWeeksControlClicked(_noWeeksFromView);
        noWeeksControlClicked(_noWeeksToView);
    } else {
        const LWWeekOfYear origin { _monthViewSMVDateOrigin.value(QStringLiteral("era")).toInt(),
            _monthViewSMVDateOrigin.value(QStringLiteral("year")).toInt(),
            _monthViewSMVDateOrigin.value(QStringLiteral("weekOfYear")).toInt() };
        // The origin names a week and the view needs a day, so the week's last day is taken, just
        // as noWeeksControlClicked does after a click.
        const QDateTime first = dates.lastDayOfWeek(dates.startOfWeek(origin));
        _noWeeksFromView->setDateValue(first);
        // The length is added without a further +1 because it is already the distance between the
        // two weeks. From week 10 with a length of 3, the "to" calendar shows week 13.
        _noWeeksToView->setDateValue(dates.add(first, UCAL_WEEK_OF_YEAR, int(_monthViewSMVWeekLength)));
    }
    QWidget* shown = viewOfType(_viewType);
    QPointer<LWCalendarViewController> self(this);
    platform::Sheet::beginSheet(
        static_cast<QDialog*>(_noWeeksPanel.data()), shown ? shown->window() : nullptr, [self](qint64 code) {
            if (self)
                self->noWeeksPanelDidEnd(int(code));
        });
}

// Keeps the panel consistent after a change. The radio buttons switch the week controls on or off;
// a mini calendar has its date moved to the end of its week and held in order with the other.
// Other senders are ignored.
void LWCalendarViewController::noWeeksControlClicked(QObject* sender)
{
    if (!_noWeeksPanel)
        return;
    if (sender == _noWeeksShowMatrix) {
        const bool weeks = _noWeeksShowMatrix->selectedRow() == 1;
        for (QWidget* control : std::initializer_list<QWidget*> { _noWeeksFromView, _noWeeksToView,
                 _noWeeksFromSegment, _noWeeksToSegment, _noWeeksFitToWindow })
            control->setEnabled(weeks);
        return;
    }
    if (sender != _noWeeksFromView && sender != _noWeeksToView)
        return;
    const LWCalendarPageDates dates(*_noWeeksFromView->calendar());
    const QDateTime first = _noWeeksFromView->dateValue();
    const QDateTime last = _noWeeksToView->dateValue();
    // The two weeks stay in order: each is held at the other.
    if (sender == _noWeeksFromView) {
        // With weeks that start on Monday, a click on Wednesday the 10th becomes Sunday the 14th.
        // If the "to" calendar stands at the 7th, the result is the 7th instead, and both name the
        // same week.
        const QDateTime snapped = dates.lastDayOfWeek(first);
        _noWeeksFromView->setDateValue(snapped > last ? last : snapped);
    } else {
        const QDateTime snapped = dates.lastDayOfWeek(last);
        _noWeeksToView->setDateValue(first > snapped ? first : snapped);
    }
}

// Moves the calendar beside the clicked arrows by a month, back for segment 0 and forward for
// segment 1.
void LWCalendarViewController::noWeeksSegmentClicked(platform::SegmentedControl* sender)
{
    LWMiniCalendarView* view = sender == _noWeeksFromSegment ? _noWeeksFromView
        : sender == _noWeeksToSegment                        ? _noWeeksToView
                                                             : nullptr;
    // The arrows act as buttons: the segment clicked is the one meant.
    const int tag = !sender             ? -1
        : sender->clickedSegment() >= 0 ? sender->clickedSegment()
                                        : sender->selectedSegment();
    // An unknown sender leaves view null, and a null sender or no segment gives a tag of -1;
    // nothing moves then.
    if (!view || (tag != 0 && tag != 1))
        return;
    const LWCalendarPageDates dates(*view->calendar());
    view->setDateValue(dates.add(view->dateValue(), UCAL_MONTH, tag == 0 ? -1 : 1));
    // A month later or earlier, the same day number is rarely the end of a week, so the date is
    // snapped again and held at the other calendar.
    noWeeksControlClicked(view);
}

// Takes the panel's choice over into the month view when it was closed with OK. With the whole
// month selected, origin and length keep the defaults of the place structure.
void LWCalendarViewController::noWeeksPanelDidEnd(int returnCode)
{
    if (returnCode != 1 || !_noWeeksPanel)
        return;
    LWSuperMonthViewPlace place;
    if (_noWeeksShowMatrix->selectedRow() == 1) {
        const LWCalendarPageDates dates(*_noWeeksFromView->calendar());
        const LWWeekOfYear week = dates.weekOfDate(_noWeeksFromView->dateValue());
        place.dateOrigin = { { QStringLiteral("era"), week.era }, { QStringLiteral("year"), week.year },
            { QStringLiteral("weekOfYear"), week.week } };
        // Clamped at 0 before the cast, because a negative count would become a huge unsigned
        // length.
        place.weekLength = quint64(
            std::max(0, dates.weeksBetween(_noWeeksFromView->dateValue(), _noWeeksToView->dateValue())));
    }
    // The check box is disabled while the whole month is selected, so the scroll view is asked for
    // only when weeks are shown and "Fit to window" is off.
    place.inScrollView = _noWeeksFitToWindow->isEnabled() && !_noWeeksFitToWindow->isChecked();
    place.zoomFactor = _monthViewSMVZoomFactor;
    setSuperMonthViewDateOrigin(place);
    // The current date is the same as before and only the layout has changed, so the reload is
    // requested explicitly, before the page is loaded.
    _monthViewForceReload = true;
    loadUIForCurrentDay();
}

// Scrolls the strip back by one month without touching the current date. Only the top row is moved
// here; the refresh brings the rest into line.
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

// Rebuilds the strip from its top row, each further row one month later: with June on top, three
// rows show June, July and August. Callers therefore set row 0 first.
void LWCalendarViewController::refreshMiniCalendarMatrix()
{
    if (!_miniCalendarMatrix || _miniCalendarMatrix->numberOfRows() == 0)
        return;
    const LWCalendarPageDates dates(
        *viewCalendar(), LWPreferences::sharedPreferences().currentCalendarTheme()->firstWeekday());
    const std::shared_ptr<icu::Calendar> calendar = dates.sharedCalendar();
    QDateTime month = _miniCalendarMatrix->cellAtRow(0).dateValue();
    // A top cell that has no valid date yet starts the strip at the current date's month.
    if (!month.isValid())
        month = _currentDate;
    for (int row = 0; row < _miniCalendarMatrix->numberOfRows(); ++row) {
        _miniCalendarMatrix->cellAtRow(row).setCalendar(calendar);
        _miniCalendarMatrix->cellAtRow(row).setDateValue(month);
        month = dates.add(month, UCAL_MONTH, 1);
    }
    _miniCalendarMatrix->update();
}

// The click gives only a day, so the time of day is kept from the current date: at 9:30 on the
// 3rd, a click on the 12th gives 9:30 on the 12th.
void LWCalendarViewController::miniCalendarDateClicked(const QDate& date)
{
    setCurrentDate(QDateTime(date, _currentDate.time()));
}

void LWCalendarViewController::yearMatrixDateClicked(const QDate& date)
{
    setCurrentDate(QDateTime(date, _currentDate.time()));
}

// Slides the week grid by whole days and leaves _currentDate as it is. Without a week grid nothing
// happens.
void LWCalendarViewController::stepWeekView(int days)
{
    if (!_weekViewMultidayView)
        return;
    // By the calendar: a day of a clock change has 23 or 25 hours.
    const LWCalendarPageDates dates(*viewCalendar());
    const QDateTime start = dates.add(_weekViewMultidayView->startDate(), UCAL_DATE, days);
    // The new first day also becomes the week's first weekday: a grid starting on Monday and
    // stepped by 1 starts on Tuesday. turnPage going forward and goToTodayClicked replace this
    // value with a theme's weekday.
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

// Maps the tags of the navigation buttons to their actions: two turn a page, two step the week
// grid by one day and one goes to today. Other tags do nothing.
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

// Segment 0 adds an event, while 1 and 2 act as switches by passing on the opposite of the present
// state. Other tags are ignored.
void LWCalendarViewController::eventSegmentClicked(int tag)
{
    if (tag == 0)
        addNewActivityOfClass(LWActivityKind::Event);
    else if (tag == 1)
        setDayWeekMonthListViewsShowEvents(!_showEvents);
    else if (tag == 2)
        setDayWeekMonthListViewsShowTasks(!_showTasks);
}

// Segment 1 turns the mode on and any other segment turns it off.
void LWCalendarViewController::yearSegmentClicked(int segment)
{
    setShowingAsMuchAsPossible(segment == 1);
}
