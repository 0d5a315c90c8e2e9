/*
 * Drives the calendar print window through its real controls and checks the preview, the stored
 * settings and the order handed to Labelora. The tests share one local library and one set of user
 * defaults, so SetUp clears the calendars and the window's settings before each. Modal runs block,
 * so a click is queued first and delivered once the run's event loop turns. Tests that press
 * Continue create a LabeloraProbe beforehand and read the launches, orders or alerts it recorded.
 */
#include "Organizer/Source/calendar-exchange/printing/LWCalendarPrintWindowController.h"
#include "Organizer/Source/calendar-exchange/printing/LWDraggablePDFView.h"
#include "Organizer/Source/calendar-exchange/printing/tests/LabeloraProbe.h"
#include "Organizer/Source/shell/LWWorkOrder.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <ctime>

namespace {

// Gives each test a connected library without calendars and no stored print settings, so windows
// start from their defaults.
class CalendarPrintWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // ICU and Qt keep separate default locales; both are set because the tests compare English
        // texts.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        platform::Bundle::setMainBundle(platform::Bundle::withPath(QStringLiteral(DAYMORA_RESOURCES)));
        // Stored settings outlive a window, and a stored orientation would keep the kinds from
        // setting theirs.
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(LWCalendarPrintWindowSettings);
        library = QKLibraryManager::sharedManager().localLibrary();
        ASSERT_TRUE(library);
        platform::Error error;
        // The shared manager can hand back a library that an earlier test has already connected.
        if (!library->isConnected())
            ASSERT_TRUE(library->connectWithError(&error)) << error.localizedDescription().toStdString();
        // Calendars saved by an earlier test would otherwise show up in the outline and change the
        // counts.
        for (const QKRecordRef& calendar : library->calendars())
            library->removeRecord(calendar);
        ASSERT_TRUE(library->save());
    }

    QKDMCalendarRef addCalendar(const QString& title)
    {
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(title);
        calendar->setColor(QStringLiteral("#aa3311"));
        EXPECT_TRUE(library->addRecord(calendar));
        EXPECT_TRUE(library->save());
        return calendar;
    }

    void addEvent(const QKDMCalendarRef& calendar, const QString& summary, const QDateTime& start)
    {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(summary);
        event->setStartDate(start);
        // Events last half an hour, so one that starts at 23:30 ends at midnight.
        event->setEndDate(start.addSecs(1800));
        calendar->addEvent(event);
        // The event is attached to its calendar before it is added and saved, so the stored record
        // already belongs there.
        EXPECT_TRUE(library->addRecordAndChildren(event));
        EXPECT_TRUE(library->save());
    }

    static void clickToolbarItem(LWCalendarPrintWindowController& window, int index)
    {
        // Items are counted from 0: day, week, month, year, report. These indexes differ from the
        // numbers given to setViewToShow, where 3 opens the week view and 6 the report.
        window.toolbar()->actionForItem(index)->trigger();
    }

    static int orientationTag(LWCalendarPrintWindowController& window)
    {
        // The combo box keeps the orientation tag in a role of its own, next to the default data
        // role.
        return window.orientationPopUp()->currentData(Qt::UserRole + 1).toInt();
    }

    // Clicks the button once the modal run has started.
    static void clickSoon(QPushButton* button)
    {
        // A zero timer fires only when an event loop runs, so it can be queued before runModal
        // blocks. The button is also the timer's context, so the click is dropped if the button is
        // destroyed first.
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    // Borrowed from the shared manager; the fixture must not delete it.
    QKLibrary* library = nullptr;
};

} // namespace

TEST_F(CalendarPrintWindow, OpensOnMonthPagesWithALivePreview)
{
    addCalendar(QStringLiteral("Work"));
    LWCalendarPrintWindowController window;
    EXPECT_EQ(window.viewType(), LWCalendarPrintWindowController::MonthKind);
    EXPECT_FALSE(window.monthPicker()->isHidden());
    EXPECT_TRUE(window.dayOrWeekPicker()->isHidden());
    window.show();
    EXPECT_EQ(window.preview()->pageCount(), 1);
    EXPECT_EQ(window.numberOfPagesText()->text(), QStringLiteral("1 page"));
    // The temporary file is gone once read.
    EXPECT_FALSE(
        QFile::exists(QDir(platform::temporaryFolder()).filePath(QStringLiteral("OrganizerPrintTemp.pdf"))));

    window.setEndUnits(3);
    EXPECT_EQ(window.preview()->pageCount(), 3);
    EXPECT_EQ(window.numberOfPagesText()->text(), QStringLiteral("3 pages"));
    window.setEndUnits(0);
    EXPECT_EQ(window.preview()->pageCount(), 1) << "no units count as one";

    // The slider counts in percent and the preview in factors, so 50 stands for 0.5. The second
    // pair checks the way back, from the preview's 1.5 to the slider's 150.
    window.zoomSlider()->setValue(50);
    EXPECT_DOUBLE_EQ(window.preview()->scaleFactor(), 0.5);
    window.preview()->setScaleFactor(1.5);
    EXPECT_EQ(window.zoomSlider()->value(), 150);
}

TEST_F(CalendarPrintWindow, KindsSetTheOrientationUnlessStoredAndShowTheirControls)
{
    LWCalendarPrintWindowController window;
    window.show();
    struct Case {
        int item;
        int orientation;
        bool dayPicker;
        QString unit;
    };
    // The month kind is left out here. The order of the rows matters to what follows: the year
    // comes last, and the checks after the loop rely on it still being shown.
    const Case cases[] = {
        { 0, 0, true, "day(s)" },
        { 1, 1, true, "week(s)" },
        { 3, 1, false, "year(s)" },
    };
    for (const Case& c : cases) {
        clickToolbarItem(window, c.item);
        EXPECT_EQ(window.viewType(), c.item);
        EXPECT_EQ(orientationTag(window), c.orientation) << c.item;
        EXPECT_EQ(!window.dayOrWeekPicker()->isHidden(), c.dayPicker) << c.item;
        EXPECT_EQ(window.endUnitsLabel()->text(), c.unit);
    }
    EXPECT_FALSE(window.startYearText()->isHidden());
    EXPECT_FALSE(window.showEventsBox()->isEnabled());
    window.setEndUnits(2);
    EXPECT_EQ(window.preview()->pageCount(), 2) << "year pages follow the units at once";

    // The report leaves the orientation alone and takes its unit from the opening view.
    clickToolbarItem(window, 0);
    // Day pages have just set the orientation to 0 and view 3 turns it to 1, so a 1 after view 6
    // shows that the report kept it. The unit is day(s) because the window was last opened with 6;
    // a report picked on the toolbar after view 3 counts in weeks.
    window.setViewToShow(3);
    window.setViewToShow(6);
    EXPECT_EQ(window.viewType(), LWCalendarPrintWindowController::ReportKind);
    EXPECT_EQ(orientationTag(window), 1);
    EXPECT_EQ(window.endUnitsLabel()->text(), QStringLiteral("day(s)"));
    EXPECT_FALSE(window.paperPopUp()->isEnabled());
    EXPECT_EQ(window.preview()->pageCount(), 1) << "the no-preview page";

    // Stored settings hold an orientation: kinds never change it.
    platform::UserDefaults::standardUserDefaults().setObject(
        QVariantMap { { "orientation", 1 }, { "paperSize", "iso-a4" } }, LWCalendarPrintWindowSettings);
    // Constructed after the settings are written, so it can take them up from the start; the
    // earlier window began without any.
    LWCalendarPrintWindowController stored;
    stored.setViewToShow(2);
    EXPECT_EQ(orientationTag(stored), 1);
    EXPECT_EQ(stored.paperPopUp()->currentData().toString(), QStringLiteral("iso-a4"));
    EXPECT_EQ(stored.printInfo()->paperName(), QStringLiteral("A4"));
}

TEST_F(CalendarPrintWindow, UncheckedCalendarsAreLeftOutAndALibraryChecksAllItsCalendars)
{
    const QKDMCalendarRef work = addCalendar(QStringLiteral("Work"));
    const QKDMCalendarRef home = addCalendar(QStringLiteral("Home"));
    LWCalendarPrintWindowController window;
    ASSERT_EQ(window.calendarsOutline()->topLevelItemCount(), 1);
    // The library is the top item and its calendars are the children. Column 0 holds the name,
    // column 1 the check mark.
    QTreeWidgetItem* personal = window.calendarsOutline()->topLevelItem(0);
    EXPECT_EQ(personal->text(0), QStringLiteral("Personal"));
    ASSERT_EQ(personal->childCount(), 2);
    EXPECT_EQ(window.calendarsForView().size(), 2);

    QTreeWidgetItem* first = personal->child(0);
    first->setCheckState(1, Qt::Unchecked);
    const QList<QKDMCalendarRef> left = window.calendarsForView();
    ASSERT_EQ(left.size(), 1);
    // The order of the children isn't assumed: whichever calendar was unchecked, the remaining one
    // must be the other.
    EXPECT_NE(left.first()->title(), first->text(0));
    // One of two children checked leaves the library half checked. Setting the library's own mark
    // then passes down to both children, giving two calendars or none.
    EXPECT_EQ(personal->checkState(1), Qt::PartiallyChecked);

    personal->setCheckState(1, Qt::Checked);
    EXPECT_EQ(window.calendarsForView().size(), 2);
    personal->setCheckState(1, Qt::Unchecked);
    EXPECT_TRUE(window.calendarsForView().isEmpty());
}

TEST_F(CalendarPrintWindow, SettingsAreStoredOnlyAfterContinue)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    {
        LWCalendarPrintWindowController window;
        window.setViewToShow(6);
        // Changes an option before cancelling, so the check below would notice if edits were
        // stored as they are made.
        window.showLegendBox()->setChecked(false);
        clickSoon(window.cancelButton());
        EXPECT_EQ(window.runModal(), platform::ModalResponseAbort);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(defaults.objectForKey(LWCalendarPrintWindowSettings).isValid());
    }
    // Created before Continue is pressed, so that the launch goes to the probe.
    LabeloraProbe labelora;
    LWCalendarPrintWindowController window;
    window.setViewToShow(6);
    window.paperPopUp()->setCurrentIndex(1);
    window.showLegendBox()->setChecked(false);
    clickSoon(window.continueButton());
    EXPECT_EQ(window.runModal(), platform::ModalResponseStop);
    const QVariantMap stored = defaults.dictionaryForKey(LWCalendarPrintWindowSettings);
    // The five keys are the paper size, legend, mini months, calendar type and orientation. The
    // mini months were never touched, so their default of true is stored as well.
    EXPECT_EQ(stored.size(), 5);
    EXPECT_EQ(stored.value("paperSize").toString(), QStringLiteral("na-legal"));
    EXPECT_EQ(stored.value("showLegend").toBool(), false);
    EXPECT_EQ(stored.value("showMiniMonths").toBool(), true);
    EXPECT_EQ(stored.value("type").toString(), QStringLiteral("gregorian"));
    EXPECT_TRUE(stored.contains("orientation"));
}

TEST_F(CalendarPrintWindow, WeekReportAcrossTheChangeOfDaylightSavingTimeKeepsItsLastEvening)
{
    // The window works in the process's local zone, so the test switches that zone and restores it
    // at the end. tzset is needed because the C library may keep using the zone it read earlier.
    const QByteArray savedZone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const QKDMCalendarRef work = addCalendar(QStringLiteral("Work"));
    const QTimeZone berlin("Europe/Berlin");
    addEvent(work, QStringLiteral("Late"), QDateTime(QDate(2024, 10, 27), QTime(23, 30), berlin));
    addEvent(work, QStringLiteral("Next"), QDateTime(QDate(2024, 10, 28), QTime(0, 30), berlin));
    {
        LabeloraProbe labelora;
        LWCalendarPrintWindowController window;
        // Opened from the week view, the user picks the report.
        window.setViewToShow(3);
        clickToolbarItem(window, 4);
        EXPECT_EQ(window.endUnitsLabel()->text(), QStringLiteral("week(s)"));
        // The time of day must not matter: a start at 09:00 still gives a range from midnight.
        window.setStartDate(QDateTime(QDate(2024, 10, 21), QTime(9, 0)));
        window.setEndUnits(1);
        const auto range = window.reportRange();
        ASSERT_TRUE(range);
        EXPECT_EQ(range->first, QDateTime(QDate(2024, 10, 21), QTime(0, 0), berlin));
        // The range ends one second before Monday. From midnight to midnight this week lasts 169
        // hours, or 608400 seconds, because the offset falls from two hours to one on Sunday.
        EXPECT_EQ(range->second, QDateTime(QDate(2024, 10, 27), QTime(23, 59, 59), berlin))
            << range->second.toString(Qt::ISODate).toStdString() << " from "
            << range->first.toString(Qt::ISODate).toStdString();

        clickSoon(window.continueButton());
        window.runModal();
        ASSERT_EQ(labelora.started.size(), 1);
        const QVariantMap order = labelora.lastOrder();
        EXPECT_EQ(order.value("OrderType").toInt(), 101);
        const QVariantList events = order.value("Events").toList();
        ASSERT_EQ(events.size(), 1);
        // Accepts the summary under either spelling of its key.
        EXPECT_EQ(events.first().toMap().value("Summary", events.first().toMap().value("summary")).toString(),
            QStringLiteral("Late"));
        EXPECT_TRUE(order.contains("Tasks"));

        window.setEndUnits(0);
        EXPECT_EQ(window.endUnits(), 1) << "clamped to the stepper";
        // Typing into the field gets round the clamping that setEndUnits applies, which is how a
        // count of zero reaches reportRange. The range then ends before it starts, and a report
        // over it must come back empty rather than fail.
        window.endUnitsText()->setText(QStringLiteral("0"));
        const auto empty = window.reportRange();
        ASSERT_TRUE(empty);
        EXPECT_LT(empty->second, empty->first);
        EXPECT_TRUE(window.reportEventsAndTasks(empty->first, empty->second).isEmpty());
    }
    // An empty saved value is treated as a variable that wasn't set. The block above has ended by
    // now, so the window and the probe are gone before the zone changes.
    if (savedZone.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedZone);
    tzset();
}

TEST_F(CalendarPrintWindow, AFailedLaunchIsToldWithItsReason)
{
    LabeloraProbe labelora;
    // Makes the probe report a failed launch, which should lead to one alert.
    labelora.succeeds = false;
    LWCalendarPrintWindowController window;
    window.setViewToShow(2);
    window.setViewToShow(6);
    clickSoon(window.continueButton());
    window.runModal();
    ASSERT_EQ(labelora.alerts.size(), 1);
    EXPECT_TRUE(labelora.alerts.first().startsWith(QStringLiteral("Labelora couldn\u2019t be opened|")));
    // The probe joins title and reason with a bar, so a text longer than the title and bar proves
    // that some reason follows, whatever its wording.
    EXPECT_GT(
        labelora.alerts.first().size(), int(QStringLiteral("Labelora couldn\u2019t be opened|").size()));
}
