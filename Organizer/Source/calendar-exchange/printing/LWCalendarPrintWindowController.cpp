/*
 * Runs the modal print window, from the controls through a PDF preview to the print job or the
 * report. A control's handler passes its value to the month, week or year print view and then
 * calls updatePreview(), which renders the view of the selected toolbar kind. Day and week share
 * one view, so its range is stated again when the kind changes. The view the caller opened the
 * window with is remembered apart from the selected kind, because the report takes its dates and
 * units from it. Callers configure the window first and then call runModal(), which prints and
 * saves the settings after Continue.
 */
#include "Organizer/Source/calendar-exchange/printing/LWCalendarPrintWindowController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar-exchange/printing/LWDraggablePDFView.h"
#include "Organizer/Source/shell/LWLabeloraLauncher.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/LWWorkOrder.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/appkit/Stepper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <unicode/dtfmtsym.h>

#include <algorithm>
#include <cmath>

const QString LWCalendarPrintWindowSettings = QStringLiteral("LWCalendarPrintWindowSettings");
const QString LWCPWCDayViewIdentifier = QStringLiteral("LWCPWCDayViewIdentifier");
const QString LWCPWCWeekViewIdentifier = QStringLiteral("LWCPWCWeekViewIdentifier");
const QString LWCPWCMonthViewIdentifier = QStringLiteral("LWCPWCMonthViewIdentifier");
const QString LWCPWCYearViewIdentifier = QStringLiteral("LWCPWCYearViewIdentifier");
const QString LWCPWCReportIdentifier = QStringLiteral("LWCPWCReportIdentifier");

namespace {

const QString calendarPrintToolbarIdentifier = QStringLiteral("LWCPWCToolbarIdentifier");
const QString calendarPrintTempFileName = QStringLiteral("OrganizerPrintTemp.pdf");
// Kept apart from Qt::UserRole, which currentData() reads by default, for items identified by a
// number: the orientation (0 portrait, 1 landscape) and the era.
constexpr int calendarPrintTagRole = Qt::UserRole + 1;
// Items of the outline: a library (its index in the manager's list) or a calendar.
constexpr int calendarPrintRecordRole = Qt::UserRole + 2;

// The position of an entry in the table below is the kind that viewType() returns, so the table
// must stay in the order of the kind constants. The same order is used for the toolbar's items.
struct CalendarPrintKind {
    const QString* identifier;
    const char* image;
    const char* label;
};

const CalendarPrintKind calendarPrintKinds[] = {
    { &LWCPWCDayViewIdentifier, "View_Day", "Day" },
    { &LWCPWCWeekViewIdentifier, "View_Week", "Week" },
    { &LWCPWCMonthViewIdentifier, "View_Month", "Month" },
    { &LWCPWCYearViewIdentifier, "View_Year", "Year" },
    { &LWCPWCReportIdentifier, "ActivityReport", "Report" },
};

// The paper pop-up's represented objects and the print info's names for them.
const std::pair<const char*, const char*> calendarPrintPapers[]
    = { { "na-letter", "Letter" }, { "na-legal", "Legal" }, { "iso-a4", "A4" } };

// ICU calendar type names, matched by position with the titles buildInterface() puts in the type
// pop-up. awakeFromNib() attaches them by index, so a change to one list needs the same change in
// the other.
const char* const calendarPrintTypes[]
    = { "gregorian", "buddhist", "hebrew", "islamic", "islamic-civil", "japanese" };

QString calendarPrintText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

QDateTime calendarPrintStartOfDay(const QDate& day)
{
    return day.startOfDay();
}

// Gives -1 when nothing matches. Passing that to setCurrentIndex() would clear the selection, so
// code that restores stored values tests for it first.
int comboIndexWithData(const QComboBox* box, const QVariant& value, int role)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i, role) == value)
            return i;
    return -1;
}

} // namespace

// Works on a copy of the shared print info, so choices made here stay private until runModal()
// publishes them after Continue.
LWCalendarPrintWindowController::LWCalendarPrintWindowController(QWidget* parent)
    : QMainWindow(parent)
    , _printInfo(platform::PrintInfo::sharedPrintInfo()->copy())
    , _monthPrintView(std::make_unique<LWMonthPrintView>(QRectF()))
    , _weekPrintView(std::make_unique<LWWeekPrintView>(QRectF()))
    , _yearPrintView(std::make_unique<LWYearPrintView>(QRectF()))
{
    // The pages are the paper's whole imageable area.
    _printInfo->removeMargins();
    setWindowTitle(calendarPrintText("Print"));
    buildInterface();
    // Toolbar items carry this action name, and the toolbar is given this window as its first
    // responder, so a click on a kind arrives here.
    platform::Responder::addAction(QStringLiteral("viewChanged:"), [this](QObject*) { viewChanged(); });
    awakeFromNib();
}

// The toolbar holds this window as its delegate, so the link is cut before the members are torn
// down.
LWCalendarPrintWindowController::~LWCalendarPrintWindowController()
{
    if (_toolbar)
        _toolbar->setDelegate(nullptr);
}

// Creates the controls with neutral defaults and connects them last, so that filling them does not
// run handlers. The item data of the paper and type pop-ups is added later, in awakeFromNib().
void LWCalendarPrintWindowController::buildInterface()
{
    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    auto* controls = new QVBoxLayout;
    auto* form = new QFormLayout;
    controls->addLayout(form);

    _paperPopUp = new QComboBox(central);
    for (const auto& [represented, name] : calendarPrintPapers)
        _paperPopUp->addItem(QString::fromUtf8(name));
    _orientationPopUp = new QComboBox(central);
    _orientationPopUp->addItem(calendarPrintText("Portrait"));
    _orientationPopUp->setItemData(0, 0, calendarPrintTagRole);
    _orientationPopUp->addItem(calendarPrintText("Landscape"));
    _orientationPopUp->setItemData(1, 1, calendarPrintTagRole);
    _typePopUp = new QComboBox(central);
    for (const char* title : { "Gregorian", "Buddhist", "Hebrew", "Islamic", "Islamic (civil)", "Japanese" })
        _typePopUp->addItem(calendarPrintText(title));
    form->addRow(calendarPrintText("Paper:"), _paperPopUp);
    form->addRow(calendarPrintText("Orientation:"), _orientationPopUp);
    form->addRow(calendarPrintText("Calendar:"), _typePopUp);

    auto* start = new QHBoxLayout;
    _startDatePickerForMonthView = new QDateEdit(central);
    _startDatePickerForMonthView->setDisplayFormat(QStringLiteral("MMMM yyyy"));
    _startDatePickerForWeekOrSuperMonthView = new QDateEdit(central);
    _startDatePickerForWeekOrSuperMonthView->setCalendarPopup(true);
    _startYearTxtForYearView = new QLineEdit(central);
    _startYearStepperForYearView = new platform::Stepper(central);
    _startYearStepperForYearView->setMinValue(1);
    _startYearStepperForYearView->setMaxValue(9999);
    _startYearPopUpForYearView = new QComboBox(central);
    for (QWidget* widget : std::initializer_list<QWidget*> { _startDatePickerForMonthView,
             _startDatePickerForWeekOrSuperMonthView, _startYearTxtForYearView, _startYearStepperForYearView,
             _startYearPopUpForYearView })
        start->addWidget(widget);
    form->addRow(calendarPrintText("Start:"), start);

    auto* units = new QHBoxLayout;
    _endUnitsTxt = new QLineEdit(central);
    _endUnitsTxt->setText(QStringLiteral("1"));
    _endUnitsStepper = new platform::Stepper(central);
    _endUnitsStepper->setMinValue(1);
    // setEndUnits() reads its limits from this stepper, so 1 and 999 bound the caller's value too.
    _endUnitsStepper->setMaxValue(999);
    _endUnitsStepper->setDoubleValue(1);
    _endUnitsEndLabelTxt = new QLabel(central);
    _superMonthViewPopUp = new QComboBox(central);
    _superMonthViewPopUp->addItem(calendarPrintText("month(s)"));
    _superMonthViewPopUp->addItem(calendarPrintText("week(s)"));
    for (QWidget* widget : std::initializer_list<QWidget*> {
             _endUnitsTxt, _endUnitsStepper, _endUnitsEndLabelTxt, _superMonthViewPopUp })
        units->addWidget(widget);
    form->addRow(calendarPrintText("Print:"), units);

    _timeFormatPopUp = new QComboBox(central);
    for (const char* title : { "Start time", "No time", "Start and end time" })
        _timeFormatPopUp->addItem(calendarPrintText(title));
    form->addRow(calendarPrintText("Event times:"), _timeFormatPopUp);
    _showDayOfYearCbx = new QCheckBox(calendarPrintText("Day of year"), central);
    _showWeekOfYearCbx = new QCheckBox(calendarPrintText("Week of year"), central);
    _showEventsCbx = new QCheckBox(calendarPrintText("Events"), central);
    _showTasksCbx = new QCheckBox(calendarPrintText("Tasks"), central);
    _showLegendCbx = new QCheckBox(calendarPrintText("Legend"), central);
    _showMiniMonthsCbx = new QCheckBox(calendarPrintText("Mini months"), central);
    // These defaults stand for events and tasks; stored settings may later change the legend and
    // mini month boxes.
    for (QCheckBox* box : { _showEventsCbx, _showTasksCbx, _showLegendCbx, _showMiniMonthsCbx })
        box->setChecked(true);
    for (QCheckBox* box : { _showDayOfYearCbx, _showWeekOfYearCbx, _showEventsCbx, _showTasksCbx,
             _showLegendCbx, _showMiniMonthsCbx })
        controls->addWidget(box);

    _calendarsOutline = new QTreeWidget(central);
    _calendarsOutline->setColumnCount(2);
    _calendarsOutline->setHeaderLabels({ calendarPrintText("Calendar"), QString() });
    _calendarsOutline->headerItem()->setData(0, calendarPrintRecordRole, QStringLiteral("name"));
    _calendarsOutline->headerItem()->setData(1, calendarPrintRecordRole, QStringLiteral("enabled"));
    controls->addWidget(_calendarsOutline, 1);

    auto* buttons = new QHBoxLayout;
    _cancelButton = new QPushButton(calendarPrintText("Cancel"), central);
    _continueButton = new QPushButton(calendarPrintText("Continue"), central);
    _continueButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_continueButton);
    controls->addLayout(buttons);

    auto* previewColumn = new QVBoxLayout;
    _printPDFViewPreview = new LWDraggablePDFView(central);
    _printPDFViewPreview->setMinimumSize(420, 420);
    previewColumn->addWidget(_printPDFViewPreview, 1);
    auto* zoom = new QHBoxLayout;
    _printPDFViewZoomSlider = new QSlider(Qt::Horizontal, central);
    // The slider counts in percent: 150 stands for a scale factor of 1.5.
    _printPDFViewZoomSlider->setRange(int(platform::PDFView::minimumScaleFactor * 100), 200);
    _numberOfPagesTxt = new QLabel(central);
    zoom->addWidget(_printPDFViewZoomSlider, 1);
    zoom->addWidget(_numberOfPagesTxt);
    previewColumn->addLayout(zoom);

    columns->addLayout(controls);
    columns->addLayout(previewColumn, 1);
    setCentralWidget(central);

    connect(_continueButton, &QPushButton::clicked, this, [this] { continueClicked(); });
    connect(_cancelButton, &QPushButton::clicked, this, [this] { cancelClicked(); });
    // Both pickers share one handler, which tells them apart by pointer. dateChanged is also
    // emitted when code sets a date, so code that sets one blocks the signal.
    for (QDateEdit* picker : { _startDatePickerForMonthView, _startDatePickerForWeekOrSuperMonthView })
        connect(picker, &QDateEdit::dateChanged, this, [this, picker] { startDateChanged(picker); });
    for (platform::Stepper* stepper : { _startYearStepperForYearView, _endUnitsStepper })
        stepper->setAction([this](platform::Stepper& sender) { stepperClicked(&sender); });
    // textEdited reports typing and not setText(). Code that fills a field must therefore call the
    // handler itself if it wants the effect.
    for (QLineEdit* field : { _startYearTxtForYearView, _endUnitsTxt })
        connect(field, &QLineEdit::textEdited, this, [this, field] { controlTextDidChange(field); });
    // activated fires on the user's choice and not on setCurrentIndex(), so the pop-ups can be set
    // by code without running their handlers. clicked does the same for the check boxes and
    // setChecked().
    connect(_startYearPopUpForYearView, &QComboBox::activated, this, [this] { eraChanged(); });
    connect(_typePopUp, &QComboBox::activated, this, [this] { typeChanged(); });
    for (QComboBox* box : { _paperPopUp, _orientationPopUp })
        connect(box, &QComboBox::activated, this, [this] { paperOrOrientationChanged(); });
    connect(_superMonthViewPopUp, &QComboBox::activated, this, [this] { superMonthViewToggled(); });
    connect(_timeFormatPopUp, &QComboBox::activated, this,
        [this] { monthViewPreferenceChanged(_timeFormatPopUp); });
    for (QCheckBox* box : { _showDayOfYearCbx, _showWeekOfYearCbx, _showEventsCbx, _showTasksCbx,
             _showLegendCbx, _showMiniMonthsCbx })
        connect(box, &QCheckBox::clicked, this, [this, box] { monthViewPreferenceChanged(box); });
    connect(_printPDFViewZoomSlider, &QSlider::valueChanged, this, [this] { zoomSliderChanged(); });
    connect(_printPDFViewPreview, &platform::PDFView::scaleFactorChanged, this, [this](double factor) {
        // Without the blocker the rounded percentage would go back to the preview: a factor of
        // 1.256 becomes 126 on the slider and would return as 1.26.
        const QSignalBlocker quiet(_printPDFViewZoomSlider);
        _printPDFViewZoomSlider->setValue(int(std::lround(factor * 100)));
    });
    connect(_calendarsOutline, &QTreeWidget::itemChanged, this,
        [this](QTreeWidgetItem* item, int column) { calendarsOutlineItemChanged(item, column); });
}

// The steps depend on each other: the toolbar must exist before viewType() can tell the kind, the
// pop-ups need their item data before stored settings can be matched, and the views need a
// calendar before they get a range.
void LWCalendarPrintWindowController::awakeFromNib()
{
    // 1.
    const std::shared_ptr<icu::Calendar> current = currentCalendar();
    const QDateTime now = QDateTime::currentDateTime();

    // 2.
    _toolbar = std::make_unique<platform::Toolbar>(calendarPrintToolbarIdentifier, this);
    _toolbar->setAutosavesConfiguration(false);
    _toolbar->setFirstResponderProvider([this]() -> platform::Responder* { return this; });
    addToolBar(_toolbar->qToolBar());
    _toolbar->setDelegate(this);
    _toolbar->setSelectedItemIdentifier(LWCPWCMonthViewIdentifier);

    // 3.
    for (int i = 0; i < _paperPopUp->count(); ++i)
        _paperPopUp->setItemData(i, QString::fromUtf8(calendarPrintPapers[i].first));
    for (int i = 0; i < _typePopUp->count(); ++i)
        _typePopUp->setItemData(i, QString::fromUtf8(calendarPrintTypes[i]));

    // 4.
    std::shared_ptr<icu::Calendar> working = current;
    // Stored settings take precedence over the paper of the print info and the type of the user's
    // calendar. If the stored type gives no calendar, the user's own stays in use.
    if (readFromUserDefaults()) {
        if (std::shared_ptr<icu::Calendar> chosen
            = calendarWithCalendarIdentifier(_typePopUp->currentData().toString()))
            working = chosen;
    } else {
        for (const auto& [represented, name] : calendarPrintPapers)
            if (_printInfo->paperName() == QLatin1String(name))
                _paperPopUp->setCurrentIndex(
                    comboIndexWithData(_paperPopUp, QString::fromUtf8(represented), Qt::UserRole));
        const int type = comboIndexWithData(_typePopUp, QString::fromUtf8(current->getType()), Qt::UserRole);
        // A calendar type that the pop-up does not offer leaves its selection as it was.
        if (type >= 0)
            _typePopUp->setCurrentIndex(type);
    }

    // 5.
    setWorkingCalendar(working);
    {
        // The views get their ranges directly below, so the pickers' handler must not run for
        // these two assignments.
        const QSignalBlocker quietMonth(_startDatePickerForMonthView);
        const QSignalBlocker quietDay(_startDatePickerForWeekOrSuperMonthView);
        _startDatePickerForMonthView->setDate(now.date());
        _startDatePickerForWeekOrSuperMonthView->setDate(now.date());
    }
    const CalendarFields fields = calendarFieldsOfDate(*working, now);
    const WeekOfYear week = weekOfYearForDate(*working, now);
    // The last pair is a first month and a count, here one month. The week view below takes its
    // weeks in the same form.
    _monthPrintView->setEra(fields.era, fields.year, { quint64(fields.month), 1 });
    // The week is raised to at least 1 before the cast, since a negative number would become a
    // huge unsigned one.
    _weekPrintView->setEra(fields.era, week.yearForWeekOfYear, { quint64(std::max(1, week.week)), 1 },
        weekdayOfDate(*working, now));
    _startYearTxtForYearView->setText(QString::number(fields.year));
    _startYearStepperForYearView->setDoubleValue(fields.year);
    _yearPrintView->setDateWithStartingYear(now, 1);

    // 6.
    _printInfo->setOrientation(
        platform::PaperOrientation(_orientationPopUp->currentData(calendarPrintTagRole).toInt()));
    // With the margins removed, the page views cover the paper from its origin.
    const QRectF frame(QPointF(), _printInfo->paperSize());
    _monthPrintView->setFrame(frame);
    _weekPrintView->setFrame(frame);
    _yearPrintView->setFrame(frame);

    // 7.
    if (const auto theme = LWPreferences::sharedPreferences().printCalendarTheme()) {
        // The stored format is forced into 0 to 2, the indexes of the pop-up's three items, so a 7
        // selects the last one.
        _timeFormatPopUp->setCurrentIndex(int(std::clamp<qint64>(theme->monthTimeFormat(), 0, 2)));
        _monthPrintView->setEventTimeFormat(_timeFormatPopUp->currentIndex());
        _showDayOfYearCbx->setChecked(theme->monthShowDayOfYear());
        _showWeekOfYearCbx->setChecked(theme->monthShowWeekOfYear());
        _monthPrintView->setDrawsDayInYearNumbers(_showDayOfYearCbx->isChecked());
        _monthPrintView->setDrawsWeekInYearNumbers(_showWeekOfYearCbx->isChecked());
    }

    // 8.
    for (LWCalendarPrintView* view : { static_cast<LWCalendarPrintView*>(_monthPrintView.get()),
             static_cast<LWCalendarPrintView*>(_weekPrintView.get()) }) {
        // setChecked() does not emit clicked, so boxes changed by the stored settings have not
        // reached the views yet. They are passed on here.
        view->setShowEvents(_showEventsCbx->isChecked());
        view->setShowTasks(_showTasksCbx->isChecked());
        view->setShowLegend(_showLegendCbx->isChecked());
        view->setShowMiniMonths(_showMiniMonthsCbx->isChecked());
    }

    reloadCalendarsOutline();
    // Brings the controls into line with the month kind selected above, and the paper and
    // orientation with the pop-ups.
    viewChanged();
    // 9.
    updatePreview();
}

void LWCalendarPrintWindowController::setWorkingCalendar(const std::shared_ptr<icu::Calendar>& calendar)
{
    _monthPrintView->setCalendar(calendar);
    _weekPrintView->setCalendar(calendar);
    _yearPrintView->setCalendar(calendar);
    // Has to come last, because the eras are read from the calendar the year view has just been
    // given.
    resetEraPopUp();
}

// ---- Settings ----

bool LWCalendarPrintWindowController::readFromUserDefaults()
{
    // The result tells whether a settings map was stored, not whether its values could be used.
    // Each key is optional, and a paper, orientation or type that matches no item leaves its
    // pop-up alone.
    const QVariant stored
        = platform::UserDefaults::standardUserDefaults().objectForKey(LWCalendarPrintWindowSettings);
    if (stored.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap settings = stored.toMap();
    if (settings.contains(QStringLiteral("paperSize"))) {
        const int paper = comboIndexWithData(
            _paperPopUp, settings.value(QStringLiteral("paperSize")).toString(), Qt::UserRole);
        if (paper >= 0)
            _paperPopUp->setCurrentIndex(paper);
    }
    if (settings.contains(QStringLiteral("orientation"))) {
        const int orientation = comboIndexWithData(
            _orientationPopUp, settings.value(QStringLiteral("orientation")).toInt(), calendarPrintTagRole);
        if (orientation >= 0)
            _orientationPopUp->setCurrentIndex(orientation);
        // From now on viewChanged() leaves the orientation alone instead of choosing one for each
        // kind.
        _loadedOrientationFromUserDefaults = true;
    }
    if (settings.contains(QStringLiteral("type"))) {
        const int type
            = comboIndexWithData(_typePopUp, settings.value(QStringLiteral("type")).toString(), Qt::UserRole);
        if (type >= 0)
            _typePopUp->setCurrentIndex(type);
    }
    if (settings.contains(QStringLiteral("showLegend")))
        _showLegendCbx->setChecked(settings.value(QStringLiteral("showLegend")).toBool());
    if (settings.contains(QStringLiteral("showMiniMonths")))
        _showMiniMonthsCbx->setChecked(settings.value(QStringLiteral("showMiniMonths")).toBool());
    return true;
}

void LWCalendarPrintWindowController::writeToUserDefaults()
{
    // Uses the keys that readFromUserDefaults() looks for. The event and task boxes, dates and
    // units are not stored and start afresh with each window.
    const QVariantMap settings {
        { QStringLiteral("paperSize"), _paperPopUp->currentData().toString() },
        { QStringLiteral("orientation"),
            qint64(_orientationPopUp->currentData(calendarPrintTagRole).toInt()) },
        { QStringLiteral("type"), _typePopUp->currentData().toString() },
        { QStringLiteral("showLegend"), _showLegendCbx->isChecked() },
        { QStringLiteral("showMiniMonths"), _showMiniMonthsCbx->isChecked() },
    };
    platform::UserDefaults::standardUserDefaults().setObject(settings, LWCalendarPrintWindowSettings);
}

// ---- Caller's interface ----

void LWCalendarPrintWindowController::setViewToShow(qint32 viewType)
{
    // The caller's codes start at 2, unlike the kinds from the table above, so the two must not be
    // mixed. A code outside 2 to 6 leaves the toolbar's selection unchanged.
    static const QHash<qint32, QString> identifiers {
        { 2, LWCPWCDayViewIdentifier },
        { 3, LWCPWCWeekViewIdentifier },
        { 4, LWCPWCMonthViewIdentifier },
        { 5, LWCPWCYearViewIdentifier },
        { 6, LWCPWCReportIdentifier },
    };
    if (identifiers.contains(viewType))
        _toolbar->setSelectedItemIdentifier(identifiers.value(viewType));
    // Stored before viewChanged() runs, because the report's controls are chosen by it.
    _originalViewToShow = viewType;
    viewChanged();
}

// Reads the control that is in use for the kind: the month picker for whole months, the year view
// for years, and the day picker for the rest, including months counted in weeks.
QDateTime LWCalendarPrintWindowController::startDate() const
{
    const int kind = viewType();
    if (kind == MonthKind && !useSuperMonthView())
        return calendarPrintStartOfDay(_startDatePickerForMonthView->date());
    if (kind == YearKind)
        return _yearPrintView->dateWithStartingYear();
    return calendarPrintStartOfDay(_startDatePickerForWeekOrSuperMonthView->date());
}

// Sets the controls of all kinds, so the date survives a switch of kind, and then runs the one
// handler that belongs to the current kind. With the pickers' signals blocked, the preview is
// rendered once and not for each picker.
void LWCalendarPrintWindowController::setStartDate(const QDateTime& date)
{
    {
        const QSignalBlocker quietMonth(_startDatePickerForMonthView);
        const QSignalBlocker quietDay(_startDatePickerForWeekOrSuperMonthView);
        _startDatePickerForMonthView->setDate(date.date());
        _startDatePickerForWeekOrSuperMonthView->setDate(date.date());
    }
    const std::unique_ptr<icu::Calendar> calendar = _yearPrintView->calendar();
    // The year is counted in the chosen calendar: a date in Gregorian 2024 shows as 2567 in the
    // Buddhist one.
    const int year = calendarFieldsOfDate(*calendar, date).year;
    _startYearTxtForYearView->setText(QString::number(year));
    _startYearStepperForYearView->setDoubleValue(year);
    const int kind = viewType();
    if (kind == YearKind)
        eraChanged();
    else if (kind == MonthKind && !useSuperMonthView())
        startDateChanged(_startDatePickerForMonthView);
    else
        startDateChanged(_startDatePickerForWeekOrSuperMonthView);
}

// Gives what was typed, without limits: empty or non-numeric text counts as 0, and a negative
// number stays negative. Code that passes a count to a view uses unitsForViews() instead.
qint64 LWCalendarPrintWindowController::endUnits() const
{
    return _endUnitsTxt->text().trimmed().toLongLong();
}

// Holds the value within the stepper's range, so 5000 becomes 999 and 0 becomes 1, and then runs
// the handler that typing would have run.
void LWCalendarPrintWindowController::setEndUnits(qint64 units)
{
    const auto clamped
        = qint64(std::clamp(double(units), _endUnitsStepper->minValue(), _endUnitsStepper->maxValue()));
    _endUnitsTxt->setText(QString::number(clamped));
    controlTextDidChange(_endUnitsTxt);
}

// Checking the box from code emits no clicked, so the handler is called by hand to reach the views
// and the preview.
void LWCalendarPrintWindowController::setShowEvents(bool show)
{
    _showEventsCbx->setChecked(show);
    monthViewPreferenceChanged(_showEventsCbx);
}

void LWCalendarPrintWindowController::setShowTasks(bool show)
{
    _showTasksCbx->setChecked(show);
    monthViewPreferenceChanged(_showTasksCbx);
}

// Index 1 is the "week(s)" item; the order comes from buildInterface().
bool LWCalendarPrintWindowController::useSuperMonthView() const
{
    return _superMonthViewPopUp->currentIndex() == 1;
}

void LWCalendarPrintWindowController::setUseSuperMonthView(bool use)
{
    _superMonthViewPopUp->setCurrentIndex(use ? 1 : 0);
    superMonthViewToggled();
}

// ---- Kinds ----

int LWCalendarPrintWindowController::viewType() const
{
    // Before the toolbar exists the identifier is empty, which matches no kind: the warning is
    // logged and NoKind returned. For NoKind previewData() gives no data and runModal() prints
    // nothing.
    const QString identifier = _toolbar ? _toolbar->selectedItemIdentifier() : QString();
    for (int i = 0; i < int(std::size(calendarPrintKinds)); ++i)
        if (*calendarPrintKinds[i].identifier == identifier)
            return i;
    platform::logWarning(QStringLiteral("Warning: Unknown identifier %1").arg(identifier));
    return NoKind;
}

void LWCalendarPrintWindowController::viewChanged()
{
    // Called by the toolbar, setViewToShow() and the set-up. It shows and enables the controls
    // that the kind uses, restates the range of the shared day and week view, and ends by applying
    // the paper, which also renders the preview.
    const int kind = viewType();
    const bool report = kind == ReportKind;
    for (QComboBox* box : { _paperPopUp, _orientationPopUp, _typePopUp })
        box->setEnabled(!report);
    // Days default to portrait; weeks, months and years to landscape. Without a stored orientation
    // this applies on each switch of kind, also over one the user picked by hand.
    if (!_loadedOrientationFromUserDefaults && kind >= DayKind && kind <= YearKind)
        _orientationPopUp->setCurrentIndex(
            comboIndexWithData(_orientationPopUp, kind == DayKind ? 0 : 1, calendarPrintTagRole));

    bool monthPicker = kind == MonthKind;
    bool dayPicker = kind == DayKind || kind == WeekKind;
    QString unit;
    if (kind == DayKind)
        unit = calendarPrintText("day(s)");
    else if (kind == WeekKind)
        unit = calendarPrintText("week(s)");
    else if (kind == YearKind)
        unit = calendarPrintText("year(s)");
    if (report) {
        // The report has no start date of its own and borrows the picker and unit of the view the
        // window was opened with. Opened for a year (5) and switched to the report, it shows the
        // month picker and counts months, as reportRange() does.
        const qint32 opened = _originalViewToShow;
        // For an unknown code the picker stays as it is. isHidden() is asked because isVisible()
        // is false for any child while the window itself is not shown.
        monthPicker = opened == 4 || opened == 5          ? true
            : (opened == 2 || opened == 3 || opened == 6) ? false
                                                          : !_startDatePickerForMonthView->isHidden();
        dayPicker = opened == 2 || opened == 3 || opened == 6 ? true
            : (opened == 4 || opened == 5)                    ? false
                                           : !_startDatePickerForWeekOrSuperMonthView->isHidden();
        if (opened == 2 || opened == 6)
            unit = calendarPrintText("day(s)");
        else if (opened == 3)
            unit = calendarPrintText("week(s)");
        else if (opened == 4 || opened == 5)
            unit = calendarPrintText("month(s)");
        else
            unit = _endUnitsEndLabelTxt->text();
    }
    _startDatePickerForMonthView->setHidden(!monthPicker);
    _startDatePickerForWeekOrSuperMonthView->setHidden(!dayPicker);
    const bool yearControls = kind == YearKind;
    // In a report with an unknown code the year controls also stay as they were.
    if (!report || (_originalViewToShow >= 2 && _originalViewToShow <= 6))
        for (QWidget* widget : std::initializer_list<QWidget*> {
                 _startYearTxtForYearView, _startYearStepperForYearView, _startYearPopUpForYearView })
            widget->setHidden(!yearControls);
    _endUnitsEndLabelTxt->setHidden(kind == MonthKind);
    _endUnitsEndLabelTxt->setText(unit);
    _superMonthViewPopUp->setHidden(kind != MonthKind);
    // Entering the month kind goes back to counting whole months, which agrees with the month
    // picker shown above.
    if (kind == MonthKind)
        _superMonthViewPopUp->setCurrentIndex(0);
    for (QWidget* control :
        std::initializer_list<QWidget*> { _timeFormatPopUp, _showDayOfYearCbx, _showWeekOfYearCbx })
        control->setEnabled(kind == MonthKind);
    for (QCheckBox* box : { _showEventsCbx, _showTasksCbx })
        box->setEnabled(kind != YearKind);
    for (QCheckBox* box : { _showLegendCbx, _showMiniMonthsCbx })
        box->setEnabled(kind >= DayKind && kind <= MonthKind);

    // The week view still holds the range of whichever of the two kinds used it last. Days are
    // given as a start and a count, weeks by the week of the year, so switching between them needs
    // the range stated anew.
    const std::shared_ptr<icu::Calendar> calendar = _weekPrintView->calendar();
    const QDateTime day = calendarPrintStartOfDay(_startDatePickerForWeekOrSuperMonthView->date());
    if (kind == DayKind) {
        _weekPrintView->setDate(day, quint64(unitsForViews()));
    } else if (kind == WeekKind && calendar) {
        const WeekOfYear week = weekOfYearForDate(*calendar, day);
        _weekPrintView->setEra(calendarFieldsOfDate(*calendar, day).era, week.yearForWeekOfYear,
            { quint64(std::max(1, week.week)), quint64(unitsForViews()) }, weekdayOfDate(*calendar, day));
    }
    paperOrOrientationChanged();
}

qint64 LWCalendarPrintWindowController::unitsForViews() const
{
    // The views take unsigned counts, where -1 would turn into an enormous number. An empty field,
    // read as 0, prints one unit.
    return std::max<qint64>(1, endUnits());
}

// ---- Dates and units ----

void LWCalendarPrintWindowController::startDateChanged(QDateEdit* sender)
{
    // Turns the picker's day into the form each view expects. The month picker is recognised by
    // its pointer whatever the kind is; the day picker serves days, weeks and months counted in
    // weeks, so there the kind decides.
    std::shared_ptr<icu::Calendar> calendar = _weekPrintView->calendar();
    if (!calendar)
        calendar = currentCalendar();
    const QDateTime date = calendarPrintStartOfDay(sender->date());
    const CalendarFields fields = calendarFieldsOfDate(*calendar, date);
    // A week can belong to another year than its days: 30 December 2024 falls in week 1 of 2025.
    // Hence the weeks are given with yearForWeekOfYear and not with the year of the date.
    const WeekOfYear week = weekOfYearForDate(*calendar, date);
    const quint64 n = quint64(unitsForViews());
    const int kind = viewType();
    if (sender == _startDatePickerForMonthView) {
        _monthPrintView->setEra(fields.era, fields.year, { quint64(fields.month), n });
    } else if (kind == DayKind) {
        // Under the report kind none of these branches applies to the day picker, so no view
        // changes and the preview is merely refreshed.
        _weekPrintView->setDate(date, n);
    } else if (kind == WeekKind) {
        _weekPrintView->setEra(fields.era, week.yearForWeekOfYear, { quint64(std::max(1, week.week)), n },
            weekdayOfDate(*calendar, date));
    } else if (kind == MonthKind && useSuperMonthView()) {
        // n weeks: the first and n - 1 more.
        _monthPrintView->setEraWeekRange(
            fields.era, week.yearForWeekOfYear, { quint64(std::max(1, week.week)), n - 1 });
    }
    updatePreview();
}

// Handles typing in either number field, and is called directly by code that has filled a field
// itself. The year goes on to eraChanged(); the units go to the view of the current kind.
void LWCalendarPrintWindowController::controlTextDidChange(QLineEdit* field)
{
    if (field == _startYearTxtForYearView) {
        _startYearStepperForYearView->setDoubleValue(field->text().toDouble());
        eraChanged();
        return;
    }
    // The stepper gets the corrected count while the text stays as typed. The user can thus clear
    // the field and type a new number without a 1 appearing in it.
    _endUnitsStepper->setDoubleValue(double(unitsForViews()));
    const int kind = viewType();
    if (kind == YearKind) {
        // Keeps the starting year and changes just the number of years.
        _yearPrintView->setDateWithStartingYear(
            _yearPrintView->dateWithStartingYear(), quint64(unitsForViews()));
        updatePreview();
    } else if (kind == MonthKind && !useSuperMonthView()) {
        // Running the picker's handler again with its unchanged date passes on the new count.
        startDateChanged(_startDatePickerForMonthView);
    } else if (kind != ReportKind && kind != NoKind) {
        startDateChanged(_startDatePickerForWeekOrSuperMonthView);
    }
}

// Copies the stepper's value into its field, since the field's text is what the rest of the code
// reads. setText() triggers no handler, so the follow-up is started here.
void LWCalendarPrintWindowController::stepperClicked(platform::Stepper* sender)
{
    if (sender == _startYearStepperForYearView) {
        // The conversion to an integer keeps decimals out of the field: 2024.0 is written as 2024.
        _startYearTxtForYearView->setText(QString::number(qint64(sender->doubleValue())));
        controlTextDidChange(_startYearTxtForYearView);
        return;
    }
    _endUnitsTxt->setText(QString::number(qint64(sender->doubleValue())));
    switch (viewType()) {
    case MonthKind:
        // Under the month kind the unit pop-up decides which picker holds the start.
        startDateChanged(
            useSuperMonthView() ? _startDatePickerForWeekOrSuperMonthView : _startDatePickerForMonthView);
        break;
    case YearKind:
        _yearPrintView->setDateWithStartingYear(
            _yearPrintView->dateWithStartingYear(), quint64(unitsForViews()));
        updatePreview();
        break;
    case DayKind:
    case WeekKind:
        startDateChanged(_startDatePickerForWeekOrSuperMonthView);
        break;
    default:
        break;
    }
}

void LWCalendarPrintWindowController::superMonthViewToggled()
{
    // Swaps the two pickers and carries the date across, so a change of unit does not lose the
    // chosen start. Index 1 of the pop-up shows the day picker, index 0 the month picker.
    const bool weeks = useSuperMonthView();
    _startDatePickerForWeekOrSuperMonthView->setHidden(!weeks);
    _startDatePickerForMonthView->setHidden(weeks);
    QDateEdit* shown = weeks ? _startDatePickerForWeekOrSuperMonthView : _startDatePickerForMonthView;
    QDateEdit* other = weeks ? _startDatePickerForMonthView : _startDatePickerForWeekOrSuperMonthView;
    {
        // Blocked so that startDateChanged() runs once, from the call below, also when both
        // pickers already show the same date and no signal would come.
        const QSignalBlocker quiet(shown);
        shown->setDate(other->date());
    }
    startDateChanged(shown);
}

void LWCalendarPrintWindowController::eraChanged()
{
    // Builds the first day of the first month of the typed year, in the chosen era and the year
    // view's calendar. A combination that gives no valid date leaves the year view on its former
    // start.
    const std::unique_ptr<icu::Calendar> calendar = _yearPrintView->calendar();
    const int era = _startYearPopUpForYearView->currentData(calendarPrintTagRole).toInt();
    const int year = _startYearTxtForYearView->text().trimmed().toInt();
    const QDateTime date = dateFromCalendarFields(*calendar, { era, year, 1, 1 });
    if (date.isValid())
        _yearPrintView->setDateWithStartingYear(date, quint64(unitsForViews()));
    updatePreview();
}

void LWCalendarPrintWindowController::resetEraPopUp()
{
    // Fills the pop-up with the eras of the year view's calendar and selects the one its starting
    // year lies in. It must therefore run after that view has received a new calendar.
    const std::unique_ptr<icu::Calendar> calendar = _yearPrintView->calendar();
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale::getDefault(), calendar->getType(), status);
    int32_t count = 0;
    // If ICU has no symbols for this calendar, eras stays null and count 0, and the items below
    // show the era's number as their title.
    const icu::UnicodeString* eras = U_SUCCESS(status) ? symbols.getEras(count) : nullptr;
    _startYearPopUpForYearView->clear();
    const int first = calendar->getMinimum(UCAL_ERA);
    const int last = calendar->getMaximum(UCAL_ERA);
    // Runs over the calendar's own era numbers, both ends included. The bounds check on the names
    // is needed because this range and the number of names come from different sources.
    for (int era = first; era <= last; ++era) {
        const QString title = eras && era >= 0 && era < count
            ? QString(reinterpret_cast<const QChar*>(eras[era].getBuffer()), eras[era].length())
            : QString::number(era);
        _startYearPopUpForYearView->addItem(title);
        // The era's number is stored with the item, so eraChanged() does not depend on an index
        // equal to the number; the two differ when a calendar's first era is not 0.
        _startYearPopUpForYearView->setItemData(
            _startYearPopUpForYearView->count() - 1, era, calendarPrintTagRole);
    }
    const int current = calendarFieldsOfDate(*calendar, _yearPrintView->dateWithStartingYear()).era;
    _startYearPopUpForYearView->setCurrentIndex(
        comboIndexWithData(_startYearPopUpForYearView, current, calendarPrintTagRole));
}

void LWCalendarPrintWindowController::typeChanged()
{
    std::shared_ptr<icu::Calendar> calendar
        = calendarWithCalendarIdentifier(_typePopUp->currentData().toString());
    // An unknown type changes nothing; the views keep their calendar.
    if (!calendar)
        return;
    // The start of the week follows the user's own calendar. Otherwise choosing another calendar
    // type could move it, and with it the week numbers.
    calendar->setFirstDayOfWeek(UCalendarDaysOfWeek(firstWeekday(*currentCalendar())));
    _monthPrintView->setCalendar(calendar);
    _weekPrintView->setCalendar(calendar);
    _yearPrintView->setCalendar(calendar);
    // Expresses the year view's start in the new calendar, so from Gregorian to Buddhist the field
    // goes from 2024 to 2567.
    const int year = calendarFieldsOfDate(*calendar, _yearPrintView->dateWithStartingYear()).year;
    _startYearTxtForYearView->setText(QString::number(year));
    _startYearStepperForYearView->setDoubleValue(year);
    resetEraPopUp();
    updatePreview();
}

void LWCalendarPrintWindowController::paperOrOrientationChanged()
{
    // The pop-up's data is the represented object, such as "iso-a4", while the print info wants
    // the name "A4". If nothing matches, the print info keeps its paper.
    for (const auto& [represented, name] : calendarPrintPapers)
        if (_paperPopUp->currentData().toString() == QLatin1String(represented))
            _printInfo->setPaperName(QString::fromUtf8(name));
    _printInfo->setOrientation(
        platform::PaperOrientation(_orientationPopUp->currentData(calendarPrintTagRole).toInt()));
    // The size is read after the paper and orientation are set, so that it reflects both. All
    // three views are resized, including those not shown, so a later switch of kind finds them
    // ready.
    const QRectF frame(QPointF(), _printInfo->paperSize());
    _monthPrintView->setFrame(frame);
    _weekPrintView->setFrame(frame);
    _yearPrintView->setFrame(frame);
    updatePreview();
}

void LWCalendarPrintWindowController::monthViewPreferenceChanged(QObject* sender)
{
    // For the time format pop-up the cast gives null and the value is false; that branch reads the
    // index instead.
    const bool on = qobject_cast<QCheckBox*>(sender) && static_cast<QCheckBox*>(sender)->isChecked();
    if (sender == _timeFormatPopUp)
        _monthPrintView->setEventTimeFormat(_timeFormatPopUp->currentIndex());
    else if (sender == _showDayOfYearCbx)
        _monthPrintView->setDrawsDayInYearNumbers(on);
    else if (sender == _showWeekOfYearCbx)
        _monthPrintView->setDrawsWeekInYearNumbers(on);
    // The month and the week view share these four settings, so both are kept up to date whichever
    // is shown. The other senders match none of the branches.
    for (LWCalendarPrintView* view : { static_cast<LWCalendarPrintView*>(_monthPrintView.get()),
             static_cast<LWCalendarPrintView*>(_weekPrintView.get()) }) {
        if (sender == _showEventsCbx)
            view->setShowEvents(on);
        else if (sender == _showTasksCbx)
            view->setShowTasks(on);
        else if (sender == _showLegendCbx)
            view->setShowLegend(on);
        else if (sender == _showMiniMonthsCbx)
            view->setShowMiniMonths(on);
    }
    updatePreview();
}

// ---- Calendars ----

void LWCalendarPrintWindowController::reloadCalendarsOutline()
{
    // Filling the tree emits itemChanged for each item. The flag keeps those from being taken for
    // clicks, which would store states and render a preview each time.
    _reloadingOutline = true;
    _calendarsOutline->clear();
    QKLibraryManager& manager = QKLibraryManager::sharedManager();
    QKLibrary* local = manager.localLibrary();
    for (QKLibrary* library : manager.librariesSupportingModelMask(QKCalendarsModelMask)) {
        auto* libraryItem = new QTreeWidgetItem(_calendarsOutline);
        libraryItem->setText(0, library == local ? calendarPrintText("Personal") : library->name());
        // With automatic tristate Qt derives the library's box from its calendars: checked,
        // unchecked, or partial when they differ.
        libraryItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        for (const QKRecordRef& record : library->calendars()) {
            const auto calendar = qkRecordCast<QKDMCalendar>(record);
            if (!calendar)
                continue;
            auto* item = new QTreeWidgetItem(libraryItem);
            item->setText(0, calendar->title());
            item->setData(0, calendarPrintRecordRole, calendar->uniqueId());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            // A calendar without a stored state counts as checked, so new ones are printed until
            // the user switches them off. calendarsForView() uses the same default, and the two
            // must agree.
            item->setCheckState(
                1, _checkedStateOfCalendars.value(calendar->uniqueId(), true) ? Qt::Checked : Qt::Unchecked);
        }
        // An empty library has no children to derive a state from, and without a value of its own
        // it would show no box.
        if (libraryItem->childCount() == 0)
            libraryItem->setCheckState(1, Qt::Checked);
        libraryItem->setExpanded(true);
    }
    _reloadingOutline = false;
}

void LWCalendarPrintWindowController::calendarsOutlineItemChanged(QTreeWidgetItem* item, int column)
{
    // Column 1 holds the check boxes; changes to the titles in column 0 are of no interest.
    if (_reloadingOutline || column != 1)
        return;
    // A library's box sets all its calendars; Qt mirrors it into the children.
    const QList<QTreeWidgetItem*> calendars = item->parent() ? QList<QTreeWidgetItem*> { item } : [item] {
        QList<QTreeWidgetItem*> children;
        for (int i = 0; i < item->childCount(); ++i)
            children.append(item->child(i));
        return children;
    }();
    for (QTreeWidgetItem* calendar : calendars) {
        const QString id = calendar->data(0, calendarPrintRecordRole).toString();
        // States are stored under the calendar's id and not in the tree, so they outlast a rebuild
        // of the outline. Items without an id are passed over.
        if (!id.isEmpty())
            _checkedStateOfCalendars.insert(id, calendar->checkState(1) == Qt::Checked);
    }
    updatePreview();
}

void LWCalendarPrintWindowController::uncheckCalendarsWithUniqueIDs(const QStringList& uniqueIDs)
{
    // With nothing to uncheck, neither the outline nor the preview needs the work.
    if (uniqueIDs.isEmpty())
        return;
    for (const QString& id : uniqueIDs)
        _checkedStateOfCalendars.insert(id, false);
    // The rebuild reads the states just stored, which is how the boxes come to show them.
    reloadCalendarsOutline();
    updatePreview();
}

QList<QKDMCalendarRef> LWCalendarPrintWindowController::calendarsForView() const
{
    // Goes by the stored states, not by the tree's items. The result follows the order of the
    // libraries and their calendars, which becomes the order of the legend's lines. Records that
    // are not calendars are dropped here, so the views get no null entries.
    QList<QKDMCalendarRef> chosen;
    for (QKLibrary* library :
        QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask))
        for (const QKRecordRef& record : library->calendars())
            if (const auto calendar = qkRecordCast<QKDMCalendar>(record);
                calendar && _checkedStateOfCalendars.value(calendar->uniqueId(), true))
                chosen.append(calendar);
    return chosen;
}

// ---- Preview ----

void LWCalendarPrintWindowController::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A widget already counts as visible while its show event is handled, so updatePreview()
    // passes its check and renders the first preview.
    windowDidBecomeMain();
}

void LWCalendarPrintWindowController::windowDidBecomeMain()
{
    updatePreview();
}

namespace {
// A preview PDF of a year of busy pages stays far below this.
constexpr qint64 calendarPreviewMaximumSize = 512LL * 1024 * 1024;
} // namespace

// Renders the view of the given kind to a PDF in the temporary folder, reads it back and removes
// it. The result is empty for an unknown kind, without a temporary folder, or when the file cannot
// be read within the size limit.
QByteArray LWCalendarPrintWindowController::previewData(int kind, const QList<QKDMCalendarRef>& calendars)
{
    // The report is not drawn by a view, so a PDF from the bundle stands in for its pages.
    if (kind == ReportKind) {
        return platform::readRegularFile(platform::Bundle::mainBundle().pathForResource(
                                             QStringLiteral("NoPreviewAvailable"), QStringLiteral("pdf")),
            calendarPreviewMaximumSize)
            .value_or(QByteArray());
    }
    LWPrintableView* view = nullptr;
    if (kind == DayKind || kind == WeekKind) {
        // Handed over just before rendering, so the pages show the boxes as they are now. The year
        // view takes no calendars.
        _weekPrintView->setQKDMCalendarsToDisplay(calendars);
        view = _weekPrintView.get();
    } else if (kind == MonthKind) {
        _monthPrintView->setQKDMCalendarsToDisplay(calendars);
        view = _monthPrintView.get();
    } else if (kind == YearKind) {
        view = _yearPrintView.get();
    }
    if (!view)
        return {};
    const QString folder = platform::temporaryFolder();
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(calendarPrintTempFileName);
    // Uses the same page renderer and print info as the final print in runModal(), so the preview
    // shows the pages as they will be printed.
    platform::PrintOperation::pdfOperation(view->pageRenderer(), path, _printInfo)->runOperation();
    const QByteArray data
        = platform::readRegularFile(path, calendarPreviewMaximumSize).value_or(QByteArray());
    QFile::remove(path);
    return data;
}

void LWCalendarPrintWindowController::updatePreview()
{
    // Changes made before the window is shown cost no rendering; showEvent() catches up on them in
    // one go.
    if (!isVisible())
        return;
    _previewPDFData = previewData(viewType(), calendarsForView());
    _printPDFViewPreview->setDocumentData(_previewPDFData);
    const int pages = _printPDFViewPreview->pageCount();
    // The number is put in after the lookup, so a translation may place "%ld" where its grammar
    // needs it. The single page has a text of its own.
    _numberOfPagesTxt->setText(pages == 1
            ? calendarPrintText("1 page")
            : calendarPrintText("%ld pages").replace(QLatin1String("%ld"), QString::number(pages)));
    // The slider follows the scale of the new document. Its signal would otherwise set that scale
    // again, rounded to whole percent.
    const QSignalBlocker quiet(_printPDFViewZoomSlider);
    _printPDFViewZoomSlider->setValue(int(std::lround(_printPDFViewPreview->scaleFactor() * 100)));
}

void LWCalendarPrintWindowController::zoomSliderChanged()
{
    // The opposite direction of the link made in buildInterface(): without the blocker the preview
    // would report the new factor and move the slider the user is dragging.
    const QSignalBlocker quiet(_printPDFViewPreview);
    _printPDFViewPreview->setScaleFactor(_printPDFViewZoomSlider->value() / 100.0);
}

// ---- Toolbar ----

QStringList LWCalendarPrintWindowController::toolbarAllowedItemIdentifiers(platform::Toolbar*)
{
    // The same list serves as the allowed, default and selectable items, so each kind in the table
    // appears in the toolbar and can be selected.
    QStringList identifiers;
    for (const CalendarPrintKind& kind : calendarPrintKinds)
        identifiers.append(*kind.identifier);
    return identifiers;
}

QStringList LWCalendarPrintWindowController::toolbarDefaultItemIdentifiers(platform::Toolbar* toolbar)
{
    return toolbarAllowedItemIdentifiers(toolbar);
}

QStringList LWCalendarPrintWindowController::toolbarSelectableItemIdentifiers(platform::Toolbar* toolbar)
{
    return toolbarAllowedItemIdentifiers(toolbar);
}

std::unique_ptr<platform::ToolbarItem> LWCalendarPrintWindowController::itemForItemIdentifier(
    platform::Toolbar*, const QString& identifier, bool)
{
    // Builds the item from its row in the table; an identifier that is not there gives no item.
    for (const CalendarPrintKind& kind : calendarPrintKinds) {
        if (*kind.identifier != identifier)
            continue;
        auto item = std::make_unique<platform::ToolbarItem>(identifier);
        item->setLabel(platform::localizedString(QString::fromUtf8(kind.label), QStringLiteral("Toolbar")));
        const QImage image = platform::imageNamed(QString::fromUtf8(kind.image));
        // A missing picture leaves the item with its label alone.
        if (!image.isNull())
            item->setImage(QIcon(QPixmap::fromImage(image)));
        item->setAction(QStringLiteral("viewChanged:"));
        return item;
    }
    return nullptr;
}

// ---- Ending ----

void LWCalendarPrintWindowController::continueClicked()
{
    // Ends the loop in runModal() with the response that leads to printing. Cancel aborts the loop
    // and yields a different one.
    platform::ModalWindow::stopModal();
}

void LWCalendarPrintWindowController::cancelClicked()
{
    platform::ModalWindow::abortModal();
}

// Shows the window, and after Continue publishes the print info, prints and stores the settings,
// in that order. The window is closed before printing starts, and the response is returned in
// either case.
qint64 LWCalendarPrintWindowController::runModal()
{
    const qint64 response = platform::ModalWindow::runModalForWindow(this);
    close();
    // After Cancel the shared print info and the stored settings remain as they were.
    if (response != platform::ModalResponseStop)
        return response;
    // Shares a copy, so the print info used below stays separate from the shared one.
    platform::PrintInfo::setSharedPrintInfo(_printInfo->copy());
    LWPrintableView* view = nullptr;
    switch (viewType()) {
    case DayKind:
    case WeekKind:
        // The calendars are collected again for the real print, so it does not depend on a preview
        // having been rendered.
        _weekPrintView->setQKDMCalendarsToDisplay(calendarsForView());
        view = _weekPrintView.get();
        break;
    case MonthKind:
        _monthPrintView->setQKDMCalendarsToDisplay(calendarsForView());
        view = _monthPrintView.get();
        break;
    case YearKind:
        view = _yearPrintView.get();
        break;
    case ReportKind:
        printReport();
        break;
    default:
        break;
    }
    // The view is still null for the report, which has been started above, and for an unknown
    // kind.
    if (view)
        platform::PrintOperation::printOperation(view->pageRenderer(), _printInfo)->runOperation();
    writeToUserDefaults();
    return response;
}

// Goes by the view the window was opened with, matching the picker and unit that viewChanged()
// shows for the report. An unknown code gives no range, and printReport() then does nothing.
std::optional<std::pair<QDateTime, QDateTime>> LWCalendarPrintWindowController::reportRange() const
{
    const std::unique_ptr<icu::Calendar> calendar = currentCalendar();
    // Limits the typed number before it is narrowed to int. Zero and negative counts pass and give
    // an end before the start.
    const int u = int(std::clamp<qint64>(endUnits(), -100000, 100000));
    UCalendarDateFields field;
    QDate day;
    switch (_originalViewToShow) {
    case 2:
    case 6:
        field = UCAL_DATE;
        day = _startDatePickerForWeekOrSuperMonthView->date();
        break;
    case 3:
        field = UCAL_WEEK_OF_YEAR;
        day = _startDatePickerForWeekOrSuperMonthView->date();
        break;
    case 4:
    case 5:
        field = UCAL_MONTH;
        day = _startDatePickerForMonthView->date();
        break;
    default:
        return std::nullopt;
    }
    // Whole days of the user's zone, by the calendar: a day across a change of
    // daylight saving time is not 86,400 seconds long.
    const QDateTime start = calendarPrintStartOfDay(day);
    // The end is the last second of the period: one month from 1 March reaches 1 April at
    // midnight, less a second, so 31 March 23:59:59. Events starting at the next midnight stay
    // out.
    const QDateTime end = dateByAddingCalendarUnits(*calendar, start, field, u).addSecs(-1);
    return std::make_pair(start, end);
}

QKRecordList LWCalendarPrintWindowController::reportEventsAndTasks(
    const QDateTime& start, const QDateTime& end) const
{
    QKRecordList records;
    // A count of 0 puts the end one second before the start, which gives an empty report instead
    // of a query over a reversed range.
    if (end < start)
        return records;
    for (const QKDMCalendarRef& calendar : calendarsForView()) {
        // Takes events and tasks calendar by calendar, so the records are grouped by calendar and
        // not sorted by date. The boxes are read directly, since no print view takes part in the
        // report.
        if (_showEventsCbx->isChecked())
            records.append(eventsOccurringBetween(*calendar, start, end));
        if (_showTasksCbx->isChecked())
            records.append(tasksOccurringBetween(*calendar, start, end));
    }
    return records;
}

void LWCalendarPrintWindowController::printReport()
{
    const auto range = reportRange();
    if (!range)
        return;
    // The order gets the range along with the records, so it still carries the period when no
    // record was found.
    const QKRecordList records = reportEventsAndTasks(range->first, range->second);
    LWLabeloraLauncher::launchWithWorkOrder(LWWorkOrder::calendarOrder(LWWorkOrder::AllActivitiesOrderType,
        records, range->first, range->second, QDateTime::currentDateTimeUtc()));
}
