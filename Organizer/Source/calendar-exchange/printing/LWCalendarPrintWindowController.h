// The calendar print dialog: what to print (day, week, month or year pages,
// or a report handed to Labelora), from when and how much, on which paper and
// in which calendar, the calendars to take and what each page shows, with a
// live preview of the pages made as a PDF file.
#pragma once

#include "Organizer/Source/calendar-exchange/printing/LWMonthPrintView.h"
#include "Organizer/Source/calendar-exchange/printing/LWWeekPrintView.h"
#include "Organizer/Source/calendar-exchange/printing/LWYearPrintView.h"
#include "platform/appkit/PrintInfo.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/Toolbar.h"

#include <QHash>
#include <QMainWindow>

#include <memory>

class LWDraggablePDFView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class Stepper;
}

extern const QString LWCalendarPrintWindowSettings; // "LWCalendarPrintWindowSettings"
extern const QString LWCPWCDayViewIdentifier; // "LWCPWCDayViewIdentifier"
extern const QString LWCPWCWeekViewIdentifier; // "LWCPWCWeekViewIdentifier"
extern const QString LWCPWCMonthViewIdentifier; // "LWCPWCMonthViewIdentifier"
extern const QString LWCPWCYearViewIdentifier; // "LWCPWCYearViewIdentifier"
extern const QString LWCPWCReportIdentifier; // "LWCPWCReportIdentifier"

class LWCalendarPrintWindowController : public QMainWindow,
                                        public platform::Responder,
                                        public platform::ToolbarDelegate {
    Q_OBJECT
public:
    // The kinds of the toolbar, as viewType gives them.
    enum Kind { NoKind = -1, DayKind = 0, WeekKind = 1, MonthKind = 2, YearKind = 3, ReportKind = 4 };

    explicit LWCalendarPrintWindowController(QWidget* parent = nullptr);
    ~LWCalendarPrintWindowController() override;

    // A calendar view type: 2 day, 3 week, 4 month, 5 year, 6 report; any
    // other selects nothing. Kept as the opening view type.
    void setViewToShow(qint32 viewType);
    QDateTime startDate() const;
    void setStartDate(const QDateTime& date);
    qint64 endUnits() const;
    void setEndUnits(qint64 units);
    void setShowEvents(bool show);
    void setShowTasks(bool show);
    bool useSuperMonthView() const;
    void setUseSuperMonthView(bool use);
    // Starts with these calendars unchecked, as the calendar tab's sidebar has
    // them; checks changed here stay the window's own.
    void uncheckCalendarsWithUniqueIDs(const QStringList& uniqueIDs);
    // Runs the window until Continue or Cancel; Continue prints or hands the
    // report over and stores the settings. Answers the modal response.
    qint64 runModal();

    // Actions of the controls.
    void continueClicked();
    void cancelClicked();
    void viewChanged();
    void startDateChanged(QDateEdit* sender);
    void stepperClicked(platform::Stepper* sender);
    void controlTextDidChange(QLineEdit* field);
    void eraChanged();
    void typeChanged();
    void paperOrOrientationChanged();
    void monthViewPreferenceChanged(QObject* sender);
    void superMonthViewToggled();
    void zoomSliderChanged();
    void windowDidBecomeMain();

    // Toolbar delegate.
    QStringList toolbarAllowedItemIdentifiers(platform::Toolbar* toolbar) override;
    QStringList toolbarDefaultItemIdentifiers(platform::Toolbar* toolbar) override;
    QStringList toolbarSelectableItemIdentifiers(platform::Toolbar* toolbar) override;
    std::unique_ptr<platform::ToolbarItem> itemForItemIdentifier(
        platform::Toolbar* toolbar, const QString& identifier, bool willBeInserted) override;

    // Every checked calendar of the calendar libraries, library by library.
    QList<QKDMCalendarRef> calendarsForView() const;
    int viewType() const;
    void updatePreview();
    // The report's span for the opening view type; nullopt for a type without one.
    std::optional<std::pair<QDateTime, QDateTime>> reportRange() const;
    // The events and tasks of the report, calendar by calendar.
    QKRecordList reportEventsAndTasks(const QDateTime& start, const QDateTime& end) const;

    // The interface's parts, for the callers and tests.
    platform::Toolbar* toolbar() const { return _toolbar.get(); }
    LWDraggablePDFView* preview() const { return _printPDFViewPreview; }
    // The PDF the preview shows; empty before the first preview.
    const QByteArray& previewPDFData() const { return _previewPDFData; }
    QSlider* zoomSlider() const { return _printPDFViewZoomSlider; }
    QLabel* numberOfPagesText() const { return _numberOfPagesTxt; }
    QComboBox* paperPopUp() const { return _paperPopUp; }
    QComboBox* orientationPopUp() const { return _orientationPopUp; }
    QComboBox* typePopUp() const { return _typePopUp; }
    QComboBox* eraPopUp() const { return _startYearPopUpForYearView; }
    QDateEdit* monthPicker() const { return _startDatePickerForMonthView; }
    QDateEdit* dayOrWeekPicker() const { return _startDatePickerForWeekOrSuperMonthView; }
    QLineEdit* startYearText() const { return _startYearTxtForYearView; }
    QLineEdit* endUnitsText() const { return _endUnitsTxt; }
    platform::Stepper* endUnitsStepper() const { return _endUnitsStepper; }
    QLabel* endUnitsLabel() const { return _endUnitsEndLabelTxt; }
    QComboBox* superMonthViewPopUp() const { return _superMonthViewPopUp; }
    QCheckBox* showEventsBox() const { return _showEventsCbx; }
    QCheckBox* showTasksBox() const { return _showTasksCbx; }
    QCheckBox* showLegendBox() const { return _showLegendCbx; }
    QCheckBox* showMiniMonthsBox() const { return _showMiniMonthsCbx; }
    QTreeWidget* calendarsOutline() const { return _calendarsOutline; }
    QPushButton* continueButton() const { return _continueButton; }
    QPushButton* cancelButton() const { return _cancelButton; }
    LWMonthPrintView* monthPrintView() const { return _monthPrintView.get(); }
    LWWeekPrintView* weekPrintView() const { return _weekPrintView.get(); }
    LWYearPrintView* yearPrintView() const { return _yearPrintView.get(); }
    const platform::PrintInfoRef& printInfo() const { return _printInfo; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildInterface();
    void awakeFromNib();
    bool readFromUserDefaults();
    void writeToUserDefaults();
    void resetEraPopUp();
    void reloadCalendarsOutline();
    void calendarsOutlineItemChanged(QTreeWidgetItem* item, int column);
    void setWorkingCalendar(const std::shared_ptr<icu::Calendar>& calendar);
    void printReport();
    QByteArray previewData(int kind, const QList<QKDMCalendarRef>& calendars);
    qint64 unitsForViews() const;

    LWDraggablePDFView* _printPDFViewPreview = nullptr;
    QSlider* _printPDFViewZoomSlider = nullptr;
    QLabel* _numberOfPagesTxt = nullptr;
    QComboBox* _paperPopUp = nullptr;
    QComboBox* _orientationPopUp = nullptr;
    QComboBox* _typePopUp = nullptr;
    QDateEdit* _startDatePickerForMonthView = nullptr;
    QDateEdit* _startDatePickerForWeekOrSuperMonthView = nullptr;
    QLineEdit* _startYearTxtForYearView = nullptr;
    platform::Stepper* _startYearStepperForYearView = nullptr;
    QComboBox* _startYearPopUpForYearView = nullptr;
    QLineEdit* _endUnitsTxt = nullptr;
    platform::Stepper* _endUnitsStepper = nullptr;
    QLabel* _endUnitsEndLabelTxt = nullptr;
    QComboBox* _superMonthViewPopUp = nullptr;
    QComboBox* _timeFormatPopUp = nullptr;
    QCheckBox* _showDayOfYearCbx = nullptr;
    QCheckBox* _showWeekOfYearCbx = nullptr;
    QCheckBox* _showEventsCbx = nullptr;
    QCheckBox* _showTasksCbx = nullptr;
    QCheckBox* _showLegendCbx = nullptr;
    QCheckBox* _showMiniMonthsCbx = nullptr;
    QTreeWidget* _calendarsOutline = nullptr;
    QPushButton* _continueButton = nullptr;
    QPushButton* _cancelButton = nullptr;

    std::unique_ptr<platform::Toolbar> _toolbar;
    // Calendar unique id -> checked; a calendar without an entry is checked.
    QHash<QString, bool> _checkedStateOfCalendars;
    platform::PrintInfoRef _printInfo;
    // Never shown: they exist to be printed.
    std::unique_ptr<LWMonthPrintView> _monthPrintView;
    std::unique_ptr<LWWeekPrintView> _weekPrintView;
    std::unique_ptr<LWYearPrintView> _yearPrintView;
    qint32 _originalViewToShow = 4;
    bool _loadedOrientationFromUserDefaults = false;
    bool _reloadingOutline = false;
    QByteArray _previewPDFData;
};
