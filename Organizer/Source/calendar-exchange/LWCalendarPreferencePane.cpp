// The Calendars preference pane.
#include "Organizer/Source/calendar-exchange/LWCalendarPreferencePane.h"

#include "Organizer/Source/calendar-exchange/LWCalendarPaneServices.h"
#include "Organizer/Source/calendar-exchange/LWCalendarThemeEditWindowController.h"
#include "Organizer/Source/calendar-exchange/LWDefaultAlarmControls.h"
#include "Organizer/Source/calendar-exchange/LWFontMenuItems.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ColorWell.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/RadioMatrix.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include <cmath>

namespace {

// Marks the menu's editor item in the item data. Theme items carry their name there, so the
// leading control character keeps a theme that happens to be called EditThemes from being taken
// for it.
const QString calendarPaneEditThemesMark = QStringLiteral("\u0001EditThemes");

QString calendarPaneString(const QString& key)
{
    return platform::localizedString(key, QString());
}

// "Default" and "Print" as the menu shows them; the menu's titles map back.
QString calendarPaneThemeTitle(const QString& name)
{
    if (name == QLatin1String("Default") || name == QLatin1String("Print"))
        return calendarPaneString(name);
    return name;
}

// The inverse of calendarPaneThemeTitle, used by existingThemeChosen, which starts from the item's
// text. A theme whose own name equals a translated title would come back as the built-in one, so
// updateThemePopUpMenu leaves such themes out.
QString calendarPaneThemeName(const QString& title)
{
    if (title == calendarPaneString(QStringLiteral("Default")))
        return QStringLiteral("Default");
    if (title == calendarPaneString(QStringLiteral("Print")))
        return QStringLiteral("Print");
    return title;
}

// Sunday first, in the user's language.
QStringList calendarPaneWeekdayNames()
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU reports failure through status; the names then come from Qt's C locale, in English.
    const icu::DateFormatSymbols symbols(icu::Locale::getDefault(), status);
    QStringList names;
    int32_t count = 0;
    // Stand-alone forms, since the names appear by themselves and not inside a date; some
    // languages inflect the two differently.
    const icu::UnicodeString* weekdays = U_SUCCESS(status)
        ? symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE)
        : nullptr;
    // ICU keeps the weekdays at 1 to 7 with Sunday at 1 and an unused slot 0, so its count is 8.
    // Qt counts Monday as 1 and Sunday as 7: day 1 becomes 7, day 2 becomes 1 and day 7 becomes 6.
    // Either way the list has seven entries, which mainViewDidLoad relies on when it indexes it.
    for (int day = 1; day <= 7; ++day) {
        if (weekdays && day < count)
            names.append(
                QString(reinterpret_cast<const QChar*>(weekdays[day].getBuffer()), weekdays[day].length()));
        else
            names.append(QLocale::c().dayName(day == 1 ? 7 : day - 1));
    }
    return names;
}

// Writes a number with a decimal point whatever the user's locale, as controlTextDidChange reads
// it back with the C locale. The format drops needless zeros: 12.0 gives 12 and 0.5 gives 0.5.
QString calendarPaneNumber(double value)
{
    return QLocale::c().toString(value, 'g', 12);
}

// One decimal place, so 1 becomes 1.0. The same text is the item's title, the key
// updateUIForCurrentTheme searches for and what monthGridPreferenceChanged parses, so the three
// must keep to this format.
QString calendarPaneThickness(double value)
{
    return QString::asprintf("%.1f", value);
}

// findData gives -1 for a value not on offer, which leaves the pop-up with nothing selected
// instead of a wrong choice. QComboBox::activated does not fire for a selection made from code, so
// no handler stores the theme.
void calendarPaneSelectItemWithData(QComboBox* popUp, const QVariant& data)
{
    popUp->setCurrentIndex(popUp->findData(data));
}

} // namespace

// Creates no controls; buildMainView makes them and mainViewDidLoad fills them.
LWCalendarPreferencePane::LWCalendarPreferencePane(QWidget* parent)
    : QKPreferencePane(parent)
{
}

LWCalendarPreferencePane::~LWCalendarPreferencePane() = default;

// Building

QComboBox* LWCalendarPreferencePane::makePopUp(
    QWidget* parent, const QList<std::pair<QString, double>>& items)
{
    auto* popUp = new QComboBox(parent);
    for (const auto& [title, tag] : items)
        popUp->addItem(title, tag);
    return popUp;
}

// The listed sizes are suggestions; others can be typed. Both ways of changing the size end in
// controlTextDidChange.
QComboBox* LWCalendarPreferencePane::makeSizeCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    for (const int size : { 6, 7, 8, 9, 10, 11, 12, 13, 14, 18, 24, 32, 48 })
        combo->addItem(QString::number(size));
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo] { controlTextDidChange(combo); });
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
        // Setting the text from code does not emit textEdited, so the handler is called explicitly
        // after it.
        combo->setEditText(combo->itemText(index));
        controlTextDidChange(combo);
    });
    return combo;
}

// Ties a font menu and a size field to one font of the theme through a getter and a setter.
// updateUIForCurrentTheme walks _fonts to show the values; changeFont and controlTextDidChange
// look up the control in it to find the setter. A further font setting therefore needs no handler
// of its own.
void LWCalendarPreferencePane::addFont(QWidget* parent, QLayout* layout, const QString& label,
    std::optional<platform::Font> (LWCalendarTheme::*getter)() const,
    void (LWCalendarTheme::*setter)(const platform::Font&))
{
    FontControls controls { new QComboBox(parent), makeSizeCombo(parent), getter, setter };
    // Copied out because controls is a local that ends with this method, while the lambda lives
    // on.
    QComboBox* popUp = controls.popUp;
    connect(popUp, &QComboBox::activated, this, [this, popUp] { changeFont(popUp); });
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(calendarPaneString(label), parent));
    row->addWidget(controls.popUp, 1);
    row->addWidget(controls.sizeCbo);
    // The cast is unchecked: callers must pass a QBoxLayout, as the build methods do with their
    // QVBoxLayout.
    static_cast<QBoxLayout*>(layout)->addLayout(row);
    _fonts.append(controls);
}

void LWCalendarPreferencePane::addColor(QWidget* parent, QGridLayout* layout, const QString& label,
    platform::ColorRef (LWCalendarTheme::*getter)() const,
    void (LWCalendarTheme::*setter)(const platform::ColorRef&))
{
    ColorControls controls { new platform::ColorWell(parent), getter, setter };
    controls.well->setAction([this](platform::ColorWell& well) { colorChanged(&well); });
    // Two wells a row.
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    // Each colour adds two widgets, the well and its label, so half the count is the number of
    // colours so far. The third colour finds 4 widgets, gets index 2 and goes to row 1, columns 0
    // and 1; the fourth gets index 3 and goes to columns 2 and 3. Another widget put in this grid
    // would upset the numbering.
    const int index = layout->count() / 2;
    layout->addWidget(controls.well, index / 2, (index % 2) * 2);
    layout->addWidget(new QLabel(calendarPaneString(label), parent), index / 2, (index % 2) * 2 + 1);
    _colors.append(controls);
}

// The box reports through clicked, which comes from the user and not from setChecked, so
// updateUIForCurrentTheme can set it without storing the theme again.
QCheckBox* LWCalendarPreferencePane::addFlag(QWidget* parent, QLayout* layout, const QString& label,
    bool (LWCalendarTheme::*getter)() const, void (LWCalendarTheme::*setter)(bool))
{
    auto* box = new QCheckBox(calendarPaneString(label), parent);
    connect(box, &QCheckBox::clicked, this, [this, box] { flagClicked(box); });
    static_cast<QBoxLayout*>(layout)->addWidget(box);
    _flags.append({ box, getter, setter });
    return box;
}

// Like the font sizes, but for plain numbers: the listed values are suggestions, and text typed or
// chosen goes through controlTextDidChange, which looks the combo up in _numbers.
void LWCalendarPreferencePane::addNumber(QWidget* parent, QLayout* layout, const QString& label,
    double (LWCalendarTheme::*getter)() const, void (LWCalendarTheme::*setter)(double))
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    for (const double value : { 0.0, 1.0, 2.0, 3.0, 5.0, 10.0 })
        combo->addItem(calendarPaneNumber(value));
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo] { controlTextDidChange(combo); });
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
        combo->setEditText(combo->itemText(index));
        controlTextDidChange(combo);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(calendarPaneString(label), parent), 1);
    row->addWidget(combo);
    static_cast<QBoxLayout*>(layout)->addLayout(row);
    _numbers.append({ combo, getter, setter });
}

// Makes and arranges the controls; hours, weekday names, fonts, sounds and themes are filled in by
// mainViewDidLoad, which has to run afterwards.
void LWCalendarPreferencePane::buildMainView()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    _themePopUp = new QComboBox(this);
    // The editor item is told apart by its data, not by its translated title.
    connect(_themePopUp, &QComboBox::activated, this, [this](int index) {
        if (_themePopUp->itemData(index).toString() == calendarPaneEditThemesMark)
            editCalendarThemeChosen();
        else
            existingThemeChosen(index);
    });
    _resetButton = new QPushButton(calendarPaneString(QStringLiteral("Reset to Defaults")), this);
    connect(_resetButton, &QPushButton::clicked, this, [this] { resetThemeToDefaults(); });
    top->addWidget(new QLabel(calendarPaneString(QStringLiteral("Theme:")), this));
    top->addWidget(_themePopUp, 1);
    top->addWidget(_resetButton);
    layout->addLayout(top);

    auto* tabs = new QTabWidget(this);
    // A tab title's "&" marks a shortcut; the title's own is doubled.
    tabs->addTab(buildDayAndWeekGroup(),
        calendarPaneString(QStringLiteral("Day & Week")).replace(u'&', QStringLiteral("&&")));
    tabs->addTab(buildMonthGroup(), calendarPaneString(QStringLiteral("Month")));
    tabs->addTab(buildAdvancedGroup(), calendarPaneString(QStringLiteral("Advanced")));
    layout->addWidget(tabs);
}

QWidget* LWCalendarPreferencePane::buildDayAndWeekGroup()
{
    auto* group = new QWidget(this);
    auto* layout = new QVBoxLayout(group);
    auto* hours = new QHBoxLayout;
    // Both hour menus stay empty and unconnected here; mainViewDidLoad fills and connects them.
    _dayStartsAtPopUp = new QComboBox(group);
    _dayEndsAtPopUp = new QComboBox(group);
    hours->addWidget(new QLabel(calendarPaneString(QStringLiteral("Day starts at:")), group));
    hours->addWidget(_dayStartsAtPopUp);
    hours->addWidget(new QLabel(calendarPaneString(QStringLiteral("Day ends at:")), group));
    hours->addWidget(_dayEndsAtPopUp);
    layout->addLayout(hours);

    _dayDragIntervalPopUp = makePopUp(group,
        { { calendarPaneString(QStringLiteral("5 minutes")), 5 },
            { calendarPaneString(QStringLiteral("10 minutes")), 10 },
            { calendarPaneString(QStringLiteral("15 minutes")), 15 },
            { calendarPaneString(QStringLiteral("30 minutes")), 30 },
            { calendarPaneString(QStringLiteral("60 minutes")), 60 } });
    connect(_dayDragIntervalPopUp, &QComboBox::activated, this, [this] { dayDragIntervalPopUpChanged(); });
    auto* drag = new QHBoxLayout;
    drag->addWidget(new QLabel(calendarPaneString(QStringLiteral("Events snap to:")), group));
    drag->addWidget(_dayDragIntervalPopUp);
    layout->addLayout(drag);

    // Row 0 is the grid and row 1 the list; dayViewTableViewPrefChanged and
    // updateUIForCurrentTheme rely on that order.
    _dayViewUsesTableViewCbo
        = new platform::RadioMatrix({ calendarPaneString(QStringLiteral("Day view shows a time grid")),
                                        calendarPaneString(QStringLiteral("Day view shows a list")) },
            group);
    _dayViewUsesTableViewCbo->setAction([this](platform::RadioMatrix*) { dayViewTableViewPrefChanged(); });
    layout->addWidget(_dayViewUsesTableViewCbo);

    auto* dayColors = new QGridLayout;
    layout->addLayout(dayColors);
    addColor(group, dayColors, QStringLiteral("Working hours"),
        &LWCalendarTheme::dayWorkingHoursBackgroundColor,
        &LWCalendarTheme::setDayWorkingHoursBackgroundColor);
    addColor(group, dayColors, QStringLiteral("Other hours"),
        &LWCalendarTheme::dayNonWorkingHoursBackgroundColor,
        &LWCalendarTheme::setDayNonWorkingHoursBackgroundColor);
    addColor(group, dayColors, QStringLiteral("Today"), &LWCalendarTheme::dayTodayBackgroundColor,
        &LWCalendarTheme::setDayTodayBackgroundColor);
    addColor(group, dayColors, QStringLiteral("Selected day"),
        &LWCalendarTheme::daySelectedDayBackgroundColor, &LWCalendarTheme::setDaySelectedDayBackgroundColor);
    addColor(group, dayColors, QStringLiteral("Grid"), &LWCalendarTheme::dayGridColor,
        &LWCalendarTheme::setDayGridColor);
    addColor(group, dayColors, QStringLiteral("Current time"), &LWCalendarTheme::dayCurrentTimeColor,
        &LWCalendarTheme::setDayCurrentTimeColor);
    addFont(group, layout, QStringLiteral("Activities:"), &LWCalendarTheme::dayActivityCellFont,
        &LWCalendarTheme::setDayActivityCellFont);

    // The number of days is the item's tag, so the last entry stores 14 and the title is free to
    // be translated.
    QList<std::pair<QString, double>> dayCounts;
    for (const int days : { 2, 3, 4, 5, 6, 7, 14 })
        dayCounts.append({ platform::fillPlaceholders(
                               calendarPaneString(QStringLiteral("%@ days")), { QString::number(days) }),
            days });
    _weekDaysPerWeekPopUp = makePopUp(group, dayCounts);
    connect(_weekDaysPerWeekPopUp, &QComboBox::activated, this, [this] { weekDaysPerWeekPopUpChanged(); });
    auto* week = new QHBoxLayout;
    week->addWidget(new QLabel(calendarPaneString(QStringLiteral("Week shows:")), group));
    week->addWidget(_weekDaysPerWeekPopUp);
    layout->addLayout(week);

    auto* businessDays = new QHBoxLayout;
    // The tag is the weekday number, 1 for Sunday to 7 for Saturday. The boxes are appended in
    // that order, so the box for a day is at index day - 1. Their titles come later, from
    // mainViewDidLoad.
    for (int day = 1; day <= 7; ++day) {
        auto* box = new QCheckBox(group);
        box->setProperty("tag", day);
        connect(box, &QCheckBox::clicked, this, [this, box] { businessWeekdayClicked(box); });
        businessDays->addWidget(box);
        _weekBusinessDayCbxs.append(box);
    }
    layout->addLayout(businessDays);

    // Starts with value 0 alone; mainViewDidLoad adds the weekdays as 1 to 7 and the two relative
    // choices as 8 and 9.
    _weekStartWeekOnPopUp
        = makePopUp(group, { { calendarPaneString(QStringLiteral("Calendar\u2019s first weekday")), 0 } });
    connect(_weekStartWeekOnPopUp, &QComboBox::activated, this, [this] { startOnWeekChanged(); });
    auto* start = new QHBoxLayout;
    start->addWidget(new QLabel(calendarPaneString(QStringLiteral("Start week on:")), group));
    start->addWidget(_weekStartWeekOnPopUp);
    layout->addLayout(start);
    layout->addStretch();
    return group;
}

QWidget* LWCalendarPreferencePane::buildMonthGroup()
{
    auto* group = new QWidget(this);
    auto* layout = new QVBoxLayout(group);
    // The order of the items in this menu and the next matters: timeFormatChanged and
    // dateLocationChanged store the index, not the tag, and updateUIForCurrentTheme selects by
    // index. Inserting an item in the middle would change the meaning of stored themes.
    _monthTimeFormatPopUp = makePopUp(group,
        { { calendarPaneString(QStringLiteral("No times")), 0 },
            { calendarPaneString(QStringLiteral("Start times")), 1 },
            { calendarPaneString(QStringLiteral("Start and end times")), 2 } });
    connect(_monthTimeFormatPopUp, &QComboBox::activated, this, [this] { timeFormatChanged(); });
    _monthDateLocationPopUp = makePopUp(group,
        { { calendarPaneString(QStringLiteral("Top left")), 0 },
            { calendarPaneString(QStringLiteral("Top right")), 1 },
            { calendarPaneString(QStringLiteral("Bottom left")), 2 },
            { calendarPaneString(QStringLiteral("Bottom right")), 3 } });
    connect(_monthDateLocationPopUp, &QComboBox::activated, this, [this] { dateLocationChanged(); });
    auto* formats = new QHBoxLayout;
    formats->addWidget(_monthTimeFormatPopUp);
    formats->addWidget(_monthDateLocationPopUp);
    layout->addLayout(formats);

    auto* picture = new QHBoxLayout;
    _monthImageNameTxt = new QLabel(group);
    _monthImageChooseButton = new QPushButton(calendarPaneString(QStringLiteral("Choose\u2026")), group);
    _monthImageClearButton = new QPushButton(calendarPaneString(QStringLiteral("Clear")), group);
    connect(_monthImageChooseButton, &QPushButton::clicked, this, [this] { chooseBackgroundImage(); });
    connect(_monthImageClearButton, &QPushButton::clicked, this, [this] { clearBackgroundImage(); });
    picture->addWidget(new QLabel(calendarPaneString(QStringLiteral("Background picture:")), group));
    picture->addWidget(_monthImageNameTxt, 1);
    picture->addWidget(_monthImageChooseButton);
    picture->addWidget(_monthImageClearButton);
    layout->addLayout(picture);

    addFlag(group, layout, QStringLiteral("Show business days only"), &LWCalendarTheme::monthShowOnlyWorkDays,
        &LWCalendarTheme::setMonthShowOnlyWorkDays);
    addFlag(group, layout, QStringLiteral("Show day of year"), &LWCalendarTheme::monthShowDayOfYear,
        &LWCalendarTheme::setMonthShowDayOfYear);
    addFlag(group, layout, QStringLiteral("Show week of year"), &LWCalendarTheme::monthShowWeekOfYear,
        &LWCalendarTheme::setMonthShowWeekOfYear);
    addFlag(group, layout, QStringLiteral("Show weekday titles"), &LWCalendarTheme::monthShowWeekdayTitles,
        &LWCalendarTheme::setMonthShowWeekdayTitles);

    auto* monthColors = new QGridLayout;
    layout->addLayout(monthColors);
    addColor(group, monthColors, QStringLiteral("Day without activities"),
        &LWCalendarTheme::monthDayOfMonthColorWithoutActivities,
        &LWCalendarTheme::setMonthDayOfMonthColorWithoutActivities);
    addColor(group, monthColors, QStringLiteral("Day with activities"),
        &LWCalendarTheme::monthDayOfMonthColorWithActivities,
        &LWCalendarTheme::setMonthDayOfMonthColorWithActivities);
    addColor(group, monthColors, QStringLiteral("Day outside the month"),
        &LWCalendarTheme::monthDayOfMonthColorOutsideMonth,
        &LWCalendarTheme::setMonthDayOfMonthColorOutsideMonth);
    addColor(group, monthColors, QStringLiteral("Day of year"), &LWCalendarTheme::monthDayOfYearColor,
        &LWCalendarTheme::setMonthDayOfYearColor);
    addColor(group, monthColors, QStringLiteral("Week of year"), &LWCalendarTheme::monthWeekOfYearColor,
        &LWCalendarTheme::setMonthWeekOfYearColor);
    addColor(group, monthColors, QStringLiteral("Grid"), &LWCalendarTheme::monthGridColor,
        &LWCalendarTheme::setMonthGridColor);
    addColor(group, monthColors, QStringLiteral("Title"), &LWCalendarTheme::monthTitleColor,
        &LWCalendarTheme::setMonthTitleColor);
    addColor(group, monthColors, QStringLiteral("Weekday titles"), &LWCalendarTheme::monthWeekdayTitleColor,
        &LWCalendarTheme::setMonthWeekdayTitleColor);
    addColor(group, monthColors, QStringLiteral("Month titles"), &LWCalendarTheme::monthSMVTitleColor,
        &LWCalendarTheme::setMonthSMVTitleColor);
    addColor(group, monthColors, QStringLiteral("Today"), &LWCalendarTheme::monthTodayBackgroundColor,
        &LWCalendarTheme::setMonthTodayBackgroundColor);
    addColor(group, monthColors, QStringLiteral("Selected day"),
        &LWCalendarTheme::monthSelectedDayBackgroundColor,
        &LWCalendarTheme::setMonthSelectedDayBackgroundColor);
    addColor(group, monthColors, QStringLiteral("Business days"),
        &LWCalendarTheme::monthWorkWeekdayBackgroundColor,
        &LWCalendarTheme::setMonthWorkWeekdayBackgroundColor);
    addColor(group, monthColors, QStringLiteral("Other days"),
        &LWCalendarTheme::monthNonWorkWeekdayBackgroundColor,
        &LWCalendarTheme::setMonthNonWorkWeekdayBackgroundColor);

    // Styles go by index as well, 0 for solid and 1 for broken, so this order is part of what a
    // theme stores.
    const QList<std::pair<QString, double>> styles { { calendarPaneString(QStringLiteral("Solid lines")), 0 },
        { calendarPaneString(QStringLiteral("Broken lines")), 1 } };
    // None must stay first: index 0 stands for a thickness of 0 both when the value is shown and
    // when it is read back.
    QList<std::pair<QString, double>> thicknesses { { calendarPaneString(QStringLiteral("None")), 0 } };
    for (const double value : { 0.5, 1.0, 1.5, 2.0, 3.0, 4.0 })
        thicknesses.append({ calendarPaneThickness(value), value });
    _monthHorizontalGridStylePopUp = makePopUp(group, styles);
    _monthVerticalGridStylePopUp = makePopUp(group, styles);
    _monthHorizontalGridThicknessPopUp = makePopUp(group, thicknesses);
    _monthVerticalGridThicknessPopUp = makePopUp(group, thicknesses);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(calendarPaneString(QStringLiteral("Horizontal lines:")), group), 0, 0);
    grid->addWidget(_monthHorizontalGridStylePopUp, 0, 1);
    grid->addWidget(_monthHorizontalGridThicknessPopUp, 0, 2);
    grid->addWidget(new QLabel(calendarPaneString(QStringLiteral("Vertical lines:")), group), 1, 0);
    grid->addWidget(_monthVerticalGridStylePopUp, 1, 1);
    grid->addWidget(_monthVerticalGridThicknessPopUp, 1, 2);
    layout->addLayout(grid);
    // The four menus share a handler, so each connection passes its own pop-up to tell it which
    // setting changed.
    for (QComboBox* popUp : { _monthHorizontalGridStylePopUp, _monthVerticalGridStylePopUp,
             _monthHorizontalGridThicknessPopUp, _monthVerticalGridThicknessPopUp })
        connect(popUp, &QComboBox::activated, this, [this, popUp] { monthGridPreferenceChanged(popUp); });
    addNumber(group, layout, QStringLiteral("Gap of broken horizontal lines:"),
        &LWCalendarTheme::monthHorizontalGapInBrokenLineStyle,
        &LWCalendarTheme::setMonthHorizontalGapInBrokenLineStyle);
    addNumber(group, layout, QStringLiteral("Gap of broken vertical lines:"),
        &LWCalendarTheme::monthVerticalGapInBrokenLineStyle,
        &LWCalendarTheme::setMonthVerticalGapInBrokenLineStyle);
    addNumber(group, layout, QStringLiteral("Left margin:"), &LWCalendarTheme::monthLeftDayMargin,
        &LWCalendarTheme::setMonthLeftDayMargin);
    addNumber(group, layout, QStringLiteral("Right margin:"), &LWCalendarTheme::monthRightDayMargin,
        &LWCalendarTheme::setMonthRightDayMargin);
    addNumber(group, layout, QStringLiteral("Top margin:"), &LWCalendarTheme::monthTopDayMargin,
        &LWCalendarTheme::setMonthTopDayMargin);
    addNumber(group, layout, QStringLiteral("Bottom margin:"), &LWCalendarTheme::monthBottomDayMargin,
        &LWCalendarTheme::setMonthBottomDayMargin);

    addFont(group, layout, QStringLiteral("Title:"), &LWCalendarTheme::monthTitleFont,
        &LWCalendarTheme::setMonthTitleFont);
    addFont(group, layout, QStringLiteral("Weekday titles:"), &LWCalendarTheme::monthWeekdayTitleFont,
        &LWCalendarTheme::setMonthWeekdayTitleFont);
    addFont(group, layout, QStringLiteral("Day numbers:"), &LWCalendarTheme::monthDayOfMonthOrYearFont,
        &LWCalendarTheme::setMonthDayOfMonthOrYearFont);
    addFont(group, layout, QStringLiteral("Month titles:"), &LWCalendarTheme::monthSMVTitleFont,
        &LWCalendarTheme::setMonthSMVTitleFont);
    addFont(group, layout, QStringLiteral("Week of year:"), &LWCalendarTheme::monthWeekOfYearFont,
        &LWCalendarTheme::setMonthWeekOfYearFont);
    addFont(group, layout, QStringLiteral("Activities:"), &LWCalendarTheme::monthActivityCellFont,
        &LWCalendarTheme::setMonthActivityCellFont);
    layout->addStretch();
    return group;
}

QWidget* LWCalendarPreferencePane::buildAdvancedGroup()
{
    auto* group = new QWidget(this);
    auto* layout = new QVBoxLayout(group);
    auto* hide = new QHBoxLayout;
    // Not made with addFlag, because a click must also enable or disable other controls;
    // hideTasksClicked does both jobs for this box and the one for due dates.
    _advancedHideTasksAfterCompletionCbx = new QCheckBox(
        calendarPaneString(QStringLiteral("Hide tasks this many days after they are done:")), group);
    _advancedHideTasksAfterCompletionTxt = new QLineEdit(group);
    // Keeps letters out and limits the days to 9999. An empty field can still occur while typing,
    // so controlTextDidChange checks the conversion itself.
    _advancedHideTasksAfterCompletionTxt->setValidator(
        new QIntValidator(0, 9999, _advancedHideTasksAfterCompletionTxt));
    connect(_advancedHideTasksAfterCompletionCbx, &QCheckBox::clicked, this,
        [this] { hideTasksClicked(_advancedHideTasksAfterCompletionCbx); });
    connect(_advancedHideTasksAfterCompletionTxt, &QLineEdit::textEdited, this,
        [this] { controlTextDidChange(_advancedHideTasksAfterCompletionTxt); });
    hide->addWidget(_advancedHideTasksAfterCompletionCbx);
    hide->addWidget(_advancedHideTasksAfterCompletionTxt);
    layout->addLayout(hide);
    addFlag(group, layout, QStringLiteral("Hide tasks due outside the calendar view"),
        &LWCalendarTheme::hideTasksWithDueDatesOutsideCalendarView,
        &LWCalendarTheme::setHideTasksWithDueDatesOutsideCalendarView);
    _advancedAllNewTasksShouldHaveDueDates
        = new QCheckBox(calendarPaneString(QStringLiteral("All new tasks have due dates")), group);
    connect(_advancedAllNewTasksShouldHaveDueDates, &QCheckBox::clicked, this,
        [this] { hideTasksClicked(_advancedAllNewTasksShouldHaveDueDates); });
    layout->addWidget(_advancedAllNewTasksShouldHaveDueDates);
    addFlag(group, layout, QStringLiteral("Offer time zones"), &LWCalendarTheme::showTimeZones,
        &LWCalendarTheme::setShowTimeZones);
    addFlag(group, layout, QStringLiteral("Show event locations"), &LWCalendarTheme::drawsLocationsInEvents,
        &LWCalendarTheme::setDrawsLocationsInEvents);
    addFlag(group, layout, QStringLiteral("Show alarm symbols"),
        &LWCalendarTheme::dayWeekMonthViewsShowAlarmSymbols,
        &LWCalendarTheme::setDayWeekMonthViewsShowAlarmSymbols);
    addFlag(group, layout, QStringLiteral("Show attendee symbols"),
        &LWCalendarTheme::dayWeekMonthViewsShowAttendeeSymbols,
        &LWCalendarTheme::setDayWeekMonthViewsShowAttendeeSymbols);
    addFlag(group, layout, QStringLiteral("Show recurrence symbols"),
        &LWCalendarTheme::dayWeekMonthViewsShowRecurrenceSymbols,
        &LWCalendarTheme::setDayWeekMonthViewsShowRecurrenceSymbols);
    addFlag(group, layout, QStringLiteral("Show read-only symbols"),
        &LWCalendarTheme::dayWeekMonthViewsShowReadOnlySymbols,
        &LWCalendarTheme::setDayWeekMonthViewsShowReadOnlySymbols);
    addFont(group, layout, QStringLiteral("Calendar list:"), &LWCalendarTheme::calendarListFont,
        &LWCalendarTheme::setCalendarListFont);
    // Row 1 is the choice for due dates only; changeDatesOnWhichTasksAreDrawn stores whether it is
    // selected.
    _advancedDrawTasksOnDatesRdo = new platform::RadioMatrix(
        { calendarPaneString(QStringLiteral("Draw tasks from today to their due dates")),
            calendarPaneString(QStringLiteral("Draw tasks only on their due dates")) },
        group);
    _advancedDrawTasksOnDatesRdo->setAction(
        [this](platform::RadioMatrix*) { changeDatesOnWhichTasksAreDrawn(); });
    layout->addWidget(_advancedDrawTasksOnDatesRdo);
    // The two sets differ on refresh: what is shown for tasks also depends on whether new tasks
    // have due dates.
    _eventAlarms = new LWDefaultAlarmControls(LWDefaultAlarmControls::Activities::Events, group);
    _taskAlarms = new LWDefaultAlarmControls(LWDefaultAlarmControls::Activities::Tasks, group);
    layout->addWidget(_eventAlarms->widget());
    layout->addWidget(_taskAlarms->widget());
    layout->addStretch();
    return group;
}

// Fills the controls that buildMainView left empty and then shows the current theme. The menus
// must be complete before updateUIForCurrentTheme runs, since it selects items by searching for
// them. Meant to run once: a second call would add the weekdays again and connect the hour menus
// twice, so each change would be stored twice.
void LWCalendarPreferencePane::mainViewDidLoad()
{
    // Hours in the user's short time style.
    for (QComboBox* popUp : { _dayStartsAtPopUp, _dayEndsAtPopUp }) {
        popUp->clear();
        // The title follows the locale while the data is the plain hour: 13 may be shown as 13:00
        // or 1:00 PM and is stored as 13.
        for (int hour = 0; hour < 24; ++hour)
            popUp->addItem(QLocale().toString(QTime(hour, 0), QLocale::ShortFormat), hour);
    }
    connect(_dayStartsAtPopUp, &QComboBox::activated, this, [this] { dayStartsAtPopUpChanged(); });
    connect(_dayEndsAtPopUp, &QComboBox::activated, this, [this] { dayEndsAtPopUpChanged(); });

    const QStringList weekdays = calendarPaneWeekdayNames();
    for (int day = 0; day < 7; ++day) {
        // Index 0 is Sunday in both lists, while the start-of-week values count from 1, so Sunday
        // is stored as 1 and Saturday as 7.
        _weekBusinessDayCbxs.at(day)->setText(weekdays.at(day));
        _weekStartWeekOnPopUp->addItem(weekdays.at(day), day + 1);
    }
    // A separator takes up an index, so from here on an item's index and its value differ: today's
    // weekday is value 8 at index 9. updateUIForCurrentTheme therefore selects by value.
    _weekStartWeekOnPopUp->insertSeparator(_weekStartWeekOnPopUp->count());
    _weekStartWeekOnPopUp->addItem(calendarPaneString(QStringLiteral("Today\u2019s Weekday")), 8);
    _weekStartWeekOnPopUp->addItem(calendarPaneString(QStringLiteral("Yesterday\u2019s Weekday")), 9);

    for (const FontControls& font : _fonts)
        lwFillFontPopUp(font.popUp);
    _eventAlarms->fillSoundPopUp();
    _taskAlarms->fillSoundPopUp();
    updateThemePopUpMenu();
    updateUIForCurrentTheme();
}

// Showing the theme

void LWCalendarPreferencePane::updateThemePopUpMenu()
{
    // Rebuilds the menu as built-in themes, other themes in their sort order, and the editor item.
    // Clearing and refilling do not emit activated, so the current theme can be selected again at
    // the end without existingThemeChosen running.
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    _themePopUp->clear();
    _themePopUp->addItem(calendarPaneString(QStringLiteral("Default")), QStringLiteral("Default"));
    _themePopUp->addItem(calendarPaneString(QStringLiteral("Print")), QStringLiteral("Print"));
    _themePopUp->insertSeparator(_themePopUp->count());
    QList<std::shared_ptr<LWCalendarTheme>> others;
    for (const auto& theme : preferences.calendarThemes()) {
        const QString name = theme->name();
        // Leaves out the built-in themes already listed, and any theme named like a translated
        // built-in title, since two items of the same text could not be told apart when
        // existingThemeChosen maps the text back.
        if (name != QLatin1String("Default") && name != QLatin1String("Print")
            && name != calendarPaneString(QStringLiteral("Default"))
            && name != calendarPaneString(QStringLiteral("Print")))
            others.append(theme);
    }
    // Stable, so themes that compare equal keep the order in which the preferences list them.
    std::stable_sort(
        others.begin(), others.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    for (const auto& theme : others)
        _themePopUp->addItem(theme->name(), theme->name());
    // Without other themes the separator after the built-in ones is enough; a second would sit
    // right beside it.
    if (!others.isEmpty())
        _themePopUp->insertSeparator(_themePopUp->count());
    _themePopUp->addItem(calendarPaneString(QStringLiteral("Edit Themes\u2026")), calendarPaneEditThemesMark);
    // Also moves the menu off the editor item, which stays selected after the user has chosen it.
    _themePopUp->setCurrentIndex(
        _themePopUp->findText(calendarPaneThemeTitle(preferences.currentCalendarTheme()->name())));
}

// Copies the current theme into the controls. Colours, flags, numbers and fonts are read from
// their registered lists, so a setting added with addColor and its companions is refreshed without
// a change here.
void LWCalendarPreferencePane::updateUIForCurrentTheme()
{
    // While this is set, controlTextDidChange ignores changes, so filling the fields does not
    // write the theme back.
    _updating = true;
    const auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    // The value's type follows how the menu was filled: int for hours, double for menus from
    // makePopUp. The start-of-week menu holds both, which works because QVariant compares numbers
    // by value.
    calendarPaneSelectItemWithData(_dayStartsAtPopUp, int(theme->hourOfDayStart()));
    calendarPaneSelectItemWithData(_dayEndsAtPopUp, int(theme->hourOfDayEnd()));
    calendarPaneSelectItemWithData(_dayDragIntervalPopUp, double(theme->eventDragIncrement()));
    _dayViewUsesTableViewCbo->selectCellAtRow(theme->dayViewUsesTableView() ? 1 : 0);
    calendarPaneSelectItemWithData(_weekDaysPerWeekPopUp, double(theme->numberOfDaysInWeek()));
    const LWWeekdaySet businessDays = theme->weekBusinessDays();
    for (int day = 1; day <= 7; ++day)
        _weekBusinessDayCbxs.at(day - 1)->setChecked(businessDays.contains(day));
    calendarPaneSelectItemWithData(_weekStartWeekOnPopUp, double(theme->startOnWeek()));
    _monthTimeFormatPopUp->setCurrentIndex(int(theme->monthTimeFormat()));
    _monthDateLocationPopUp->setCurrentIndex(int(theme->monthDateLocation()));

    const QUrl picture = theme->monthBackgroundImageURL();
    _monthImageClearButton->setEnabled(!picture.isEmpty());
    _monthImageNameTxt->setText(picture.isEmpty() ? calendarPaneString(QStringLiteral("(none)"))
                                                  : QFileInfo(picture.toLocalFile()).fileName());

    // color.getter is a pointer to a member function, called on the theme object; the flags,
    // numbers and fonts below work alike.
    for (const ColorControls& color : _colors)
        color.well->setColor(((*theme).*color.getter)());
    // The wells share one colour panel, so this option applies to each of them.
    platform::ColorWell::sharedColorPanel()->setOption(QColorDialog::ShowAlphaChannel, true);
    for (const FlagControls& flag : _flags)
        flag.box->setChecked(((*theme).*flag.getter)());
    for (const NumberControls& number : _numbers)
        number.cbo->setEditText(calendarPaneNumber(((*theme).*number.getter)()));
    for (const FontControls& font : _fonts) {
        const std::optional<platform::Font> value = ((*theme).*font.getter)();
        // A theme may have no such font; then the menu shows no choice and the size is blank. A
        // font that is not in the menu also gives -1, but its size is still shown.
        font.popUp->setCurrentIndex(value ? font.popUp->findData(value->fontName()) : -1);
        font.sizeCbo->setEditText(value ? calendarPaneNumber(value->pointSize()) : QString());
    }

    _monthHorizontalGridStylePopUp->setCurrentIndex(int(theme->monthHorizontalGridStyle()));
    _monthVerticalGridStylePopUp->setCurrentIndex(int(theme->monthVerticalGridStyle()));
    const auto showThickness = [](QComboBox* popUp, double thickness) {
        // Thickness 0 is listed as None, so searching for its text 0.0 would find nothing. 1.5 is
        // looked up as the text 1.5 and gets index 3; a value not in the list, such as 2.5, leaves
        // the menu without a selection.
        popUp->setCurrentIndex(thickness == 0 ? 0 : popUp->findText(calendarPaneThickness(thickness)));
    };
    showThickness(_monthHorizontalGridThicknessPopUp, theme->monthGridHorizontalThickness());
    showThickness(_monthVerticalGridThicknessPopUp, theme->monthGridVerticalThickness());

    _advancedHideTasksAfterCompletionCbx->setChecked(theme->hideTasksDaysAfterCompletion());
    _advancedHideTasksAfterCompletionTxt->setText(
        QString::number(theme->numberOfDaysSinceCompletionToHideTasks()));
    // The number of days counts only while the box is ticked; hideTasksClicked applies the same
    // rule after a click.
    _advancedHideTasksAfterCompletionTxt->setEnabled(theme->hideTasksDaysAfterCompletion());
    // Has to be set before the task alarms are shown, because that call reads the box and not the
    // theme.
    _advancedAllNewTasksShouldHaveDueDates->setChecked(theme->allNewTasksHaveDueDates());
    _advancedDrawTasksOnDatesRdo->selectCellAtRow(theme->dayWeekMonthViewsDrawTasksOnlyOnDueDates() ? 1 : 0);
    _eventAlarms->showTheme(*theme, true);
    _taskAlarms->showTheme(*theme, _advancedAllNewTasksShouldHaveDueDates->isChecked());
    _updating = false;
}

// The change handlers set a value on the current theme and then come through here, which is what
// hands the changed theme to the preferences.
void LWCalendarPreferencePane::store(const LWCalendarTheme& theme)
{
    LWPreferences::sharedPreferences().addOrUpdateCalendarTheme(theme);
}

// Theme menu, reset and editor

void LWCalendarPreferencePane::existingThemeChosen(int index)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // Looked up by the stored name, not the title: a translated title for Default is turned back
    // first. If no theme has the name, the current one stays in force.
    const auto theme = preferences.calendarThemeWithName(calendarPaneThemeName(_themePopUp->itemText(index)));
    if (!theme)
        return;
    preferences.setCurrentCalendarTheme(theme);
    updateUIForCurrentTheme();
}

void LWCalendarPreferencePane::editCalendarThemeChosen()
{
    auto* editor = new LWCalendarThemeEditWindowController(window());
    // Closing the editor deletes it, so the sheet's callback closes it last, after the menu and
    // the controls have been brought up to date with whatever was changed there.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    LWCalendarPaneServices::registerOtherWindowController(editor);
    platform::Sheet::beginSheet(editor, window(), [this, editor](qint64) {
        updateThemePopUpMenu();
        updateUIForCurrentTheme();
        editor->close();
    });
}

void LWCalendarPreferencePane::resetThemeToDefaults()
{
    const auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    // Kept in a member, because the sheet's answer arrives in a callback and the alert has to
    // outlast this method.
    _resetAlert = std::make_unique<platform::Alert>();
    _resetAlert->setMessageText(platform::fillPlaceholders(
        calendarPaneString(QStringLiteral("Are you sure you want to reset the settings in the \u201C%@\u201D "
                                          "theme to the factory defaults?")),
        { calendarPaneThemeTitle(theme->name()) }));
    _resetAlert->setInformativeText(calendarPaneString(
        QStringLiteral("Any changes you have made to this theme will be lost. This cannot be undone.")));
    _resetAlert->addButtonWithTitle(calendarPaneString(QStringLiteral("OK")));
    _resetAlert->addButtonWithTitle(calendarPaneString(QStringLiteral("Cancel")));
    _resetAlert->beginSheetModalForWindow(window(), [this](qint64 returnCode) {
        // OK was added first, so any other return code, Cancel included, leaves the theme as it
        // is.
        if (returnCode != platform::AlertFirstButtonReturn)
            return;
        // Fetched again instead of captured, so the reset applies to the theme that is current
        // when the answer comes.
        const auto current = LWPreferences::sharedPreferences().currentCalendarTheme();
        current->resetToDefaults();
        store(*current);
        updateUIForCurrentTheme();
    });
}

// Day and week

void LWCalendarPreferencePane::dayStartsAtPopUpChanged()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    const int start = _dayStartsAtPopUp->currentData().toInt();
    // The start must lie before the end; an equal hour is refused too. With an end of 17, choosing
    // 17 or 18 puts the menu back to the theme's start hour and stores nothing, while 16 is
    // accepted.
    if (start >= _dayEndsAtPopUp->currentData().toInt()) {
        calendarPaneSelectItemWithData(_dayStartsAtPopUp, int(theme->hourOfDayStart()));
        return;
    }
    theme->setHourOfDayStart(start);
    store(*theme);
}

void LWCalendarPreferencePane::dayEndsAtPopUpChanged()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    const int end = _dayEndsAtPopUp->currentData().toInt();
    // The same rule seen from the end: with a start of 8, choosing 8 or earlier is undone and 9 is
    // the first hour accepted.
    if (_dayStartsAtPopUp->currentData().toInt() >= end) {
        calendarPaneSelectItemWithData(_dayEndsAtPopUp, int(theme->hourOfDayEnd()));
        return;
    }
    theme->setHourOfDayEnd(end);
    store(*theme);
}

void LWCalendarPreferencePane::dayDragIntervalPopUpChanged()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    // The tag came from makePopUp as a double; the item for 15 minutes is stored as the whole
    // number 15.
    theme->setEventDragIncrement(qint64(_dayDragIntervalPopUp->currentData().toDouble()));
    store(*theme);
}

void LWCalendarPreferencePane::dayViewTableViewPrefChanged()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    theme->setDayViewUsesTableView(_dayViewUsesTableViewCbo->selectedRow() == 1);
    store(*theme);
}

void LWCalendarPreferencePane::colorChanged(platform::ColorWell* well)
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    // The well itself is the key: the entry with the same pointer supplies the setter. A well that
    // addColor did not register changes nothing.
    for (const ColorControls& color : _colors) {
        if (color.well == well) {
            ((*theme).*color.setter)(well->color());
            store(*theme);
            return;
        }
    }
}

void LWCalendarPreferencePane::weekDaysPerWeekPopUpChanged()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    theme->setNumberOfDaysInWeek(qint64(_weekDaysPerWeekPopUp->currentData().toDouble()));
    store(*theme);
}

void LWCalendarPreferencePane::businessWeekdayClicked(QCheckBox* box)
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    const int day = box->property("tag").toInt();
    // The stored list, not the reading of an empty one as Monday.
    LWWeekdaySet days;
    // Builds the list afresh from the other boxes and adds the clicked one last if it is now
    // ticked. With Monday and Wednesday ticked, ticking Tuesday appends 2, 4, 3; unticking the
    // last ticked day leaves an empty list, which is stored as such.
    for (QCheckBox* other : _weekBusinessDayCbxs) {
        if (other != box && other->isChecked())
            days.append(other->property("tag").toInt());
    }
    if (box->isChecked())
        days.append(day);
    theme->setWeekBusinessDays(days);
    store(*theme);
}

void LWCalendarPreferencePane::startOnWeekChanged()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    theme->setStartOnWeek(qint64(_weekStartWeekOnPopUp->currentData().toDouble()));
    store(*theme);
}

// Month

void LWCalendarPreferencePane::timeFormatChanged()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    theme->setMonthTimeFormat(_monthTimeFormatPopUp->currentIndex());
    store(*theme);
}

void LWCalendarPreferencePane::dateLocationChanged()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    theme->setMonthDateLocation(_monthDateLocationPopUp->currentIndex());
    store(*theme);
}

void LWCalendarPreferencePane::chooseBackgroundImage()
{
    auto* panel
        = new platform::OpenPanel(window(), calendarPaneString(QStringLiteral("Choose a Picture")), {});
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(calendarPaneString(QStringLiteral("Pictures"))
        + QStringLiteral(" (*.bmp *.jpg *.jpeg *.tif *.tiff *.png *.pdf *.psd *.gif)"));
    // The panel reports through the callback; an empty list means that no picture was chosen, and
    // the present one stays.
    panel->begin(this, [this](const QStringList& paths) {
        if (!paths.isEmpty())
            backgroundImageChosen(QUrl::fromLocalFile(paths.first()));
    });
}

void LWCalendarPreferencePane::backgroundImageChosen(const QUrl& url)
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    theme->setMonthBackgroundImageURL(url);
    store(*theme);
    // Most handlers leave the other controls alone, but here the file name and the Clear button
    // have to follow the new picture.
    updateUIForCurrentTheme();
}

void LWCalendarPreferencePane::clearBackgroundImage()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    // An empty URL stands for no picture: the refresh then shows (none) and disables the Clear
    // button.
    theme->setMonthBackgroundImageURL({});
    store(*theme);
    updateUIForCurrentTheme();
}

void LWCalendarPreferencePane::flagClicked(QCheckBox* box)
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    // Found by pointer like the colour wells; the boxes with effects on other controls go to
    // hideTasksClicked instead.
    for (const FlagControls& flag : _flags) {
        if (flag.box == box) {
            ((*theme).*flag.setter)(box->isChecked());
            store(*theme);
            return;
        }
    }
}

void LWCalendarPreferencePane::monthGridPreferenceChanged(QComboBox* popUp)
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    // Index 0 is the translated None, which is no number, so it is read as 0. The other titles are
    // parsed with the C locale to match calendarPaneThickness: the item 0.5 gives 0.5 whatever the
    // user's language. Called only for the two thickness menus.
    const auto thickness
        = [popUp] { return popUp->currentIndex() == 0 ? 0.0 : QLocale::c().toDouble(popUp->currentText()); };
    if (popUp == _monthHorizontalGridStylePopUp)
        theme->setMonthHorizontalGridStyle(popUp->currentIndex());
    else if (popUp == _monthVerticalGridStylePopUp)
        theme->setMonthVerticalGridStyle(popUp->currentIndex());
    else if (popUp == _monthHorizontalGridThicknessPopUp)
        theme->setMonthGridHorizontalThickness(thickness());
    else if (popUp == _monthVerticalGridThicknessPopUp)
        theme->setMonthGridVerticalThickness(thickness());
    else
        return;
    store(*theme);
}

// Turns the typed size into a whole number from 1 to largest, correcting the field where it has
// to. With the limits 9 and 100, 10.7 gives 10, 250 gives 100, and 0, -5 or unreadable text gives
// 9. smallest is a substitute, not a floor: 6, which is on the list, stays 6.
int LWCalendarPreferencePane::sizeOfCombo(QComboBox* sizeCbo, int smallest, int largest)
{
    const double typed = QLocale::c().toDouble(sizeCbo->currentText().trimmed());
    // Capped at largest + 1 before the conversion, since a huge number would not fit an int. The
    // extra 1 keeps it recognisable as too large: 5000 becomes 101 and is then corrected to 100.
    const int size = int(std::floor(std::min(typed, double(largest) + 1)));
    if (size > 0 && size <= largest)
        return size;
    const int corrected = size <= 0 ? smallest : largest;
    // Setting the text does not emit textEdited, so this does not call controlTextDidChange again.
    sizeCbo->setEditText(QString::number(corrected));
    return corrected;
}

// Stores the chosen font with the size in the field beside it. If the theme had no font, that
// field is blank, which sizeOfCombo reads as 0, and the new font starts at 9 points.
void LWCalendarPreferencePane::changeFont(QComboBox* popUp)
{
    for (const FontControls& font : _fonts) {
        if (font.popUp != popUp)
            continue;
        auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
        const int size = sizeOfCombo(font.sizeCbo, 9, 100);
        // The item data holds the font's name, which updateUIForCurrentTheme also searches for.
        // With no name there is no font to set, and the theme is left alone.
        const QString name = popUp->currentData().toString();
        if (name.isEmpty())
            return;
        ((*theme).*font.setter)(platform::Font::fontWithName(name, size));
        store(*theme);
        return;
    }
    // Reached only when no entry matched, as the loop returns after a match.
    platform::logWarning(QStringLiteral("Warning: Unknown font chooser in changeMonthViewFont:"));
}

void LWCalendarPreferencePane::hideTasksClicked(QCheckBox* box)
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    if (box == _advancedHideTasksAfterCompletionCbx) {
        theme->setHideTasksDaysAfterCompletion(box->isChecked());
        _advancedHideTasksAfterCompletionTxt->setEnabled(box->isChecked());
        store(*theme);
    } else if (box == _advancedAllNewTasksShouldHaveDueDates) {
        theme->setAllNewTasksHaveDueDates(box->isChecked());
        store(*theme);
        // The default alarm for tasks depends on due dates, so its controls follow this box at
        // once, without a full refresh.
        if (box->isChecked())
            _taskAlarms->box()->setEnabled(true);
        else
            _taskAlarms->disableForMissingDueDates();
    }
}

void LWCalendarPreferencePane::changeDatesOnWhichTasksAreDrawn()
{
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    theme->setDayWeekMonthViewsDrawTasksOnlyOnDueDates(_advancedDrawTasksOnDatesRdo->selectedRow() == 1);
    store(*theme);
}

// Shared by the days field, the font sizes and the number fields; the control's pointer decides
// which it is. It runs at each edit, so typing 30 into the empty days field stores 3 and then 30.
void LWCalendarPreferencePane::controlTextDidChange(QWidget* control)
{
    if (_updating)
        return;
    auto theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    if (control == _advancedHideTasksAfterCompletionTxt) {
        // Half-typed text that is no number yet changes nothing.
        bool ok = false;
        const qint64 days = _advancedHideTasksAfterCompletionTxt->text().trimmed().toLongLong(&ok);
        if (ok) {
            theme->setNumberOfDaysSinceCompletionToHideTasks(days);
            store(*theme);
        }
        return;
    }
    for (const FontControls& font : _fonts) {
        if (font.sizeCbo != control)
            continue;
        const int size = sizeOfCombo(font.sizeCbo, 9, 100);
        // A size alone makes no font: if the theme has none, nothing is stored until changeFont
        // picks one. Otherwise the current font is kept and given the new size.
        if (const std::optional<platform::Font> current = ((*theme).*font.getter)()) {
            ((*theme).*font.setter)(current->fontWithSize(size));
            store(*theme);
        }
        return;
    }
    for (const NumberControls& number : _numbers) {
        if (number.cbo != control)
            continue;
        bool ok = false;
        // Unlike the sizes, these values are neither rounded nor limited here, and text that is no
        // number is left standing in the field without being stored.
        const double value = QLocale::c().toDouble(number.cbo->currentText().trimmed(), &ok);
        if (ok) {
            ((*theme).*number.setter)(value);
            store(*theme);
        }
        return;
    }
}
