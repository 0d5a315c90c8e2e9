/*
 * Drives the calendar preference pane through its own widgets and checks that each change arrives
 * where it should. A test clicks, types or picks in a control, then compares up to three places:
 * the widget, the current theme held by the shared preferences, and the defaults file on disk. The
 * tests share the process-wide user defaults, main bundle and alert responder, so the fixture
 * empties the defaults and builds a new pane before each test. The later tests cover the default
 * alarm groups, whose alarms are stored inside the same theme entry.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarPreferencePane.h"

#include "Organizer/Source/calendar-exchange/LWCalendarPaneServices.h"
#include "Organizer/Source/calendar-exchange/LWCalendarThemeEditWindowController.h"
#include "Organizer/Source/calendar-exchange/LWDefaultAlarmControls.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKCalendarExecuteAlarm.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ColorWell.h"
#include "platform/appkit/RadioMatrix.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Holds a loaded but unshown pane over emptied defaults. The helpers look up the theme again on
// each call, so an assertion made after a click sees the state as it then is.
class CalendarPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Bundle::setMainBundle(
            platform::Bundle::withPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../../resources")));
        platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
        // keys() builds a separate list, so removing entries inside the loop does not disturb the
        // iteration. The defaults must be empty before the pane is built, or values left by an
        // earlier test would show in its controls.
        for (const QString& key : defaults.dictionaryRepresentation().keys())
            defaults.removeObjectForKey(key);
        pane = std::make_unique<LWCalendarPreferencePane>();
        pane->loadMainView();
    }
    // A responder may capture locals of the test body, so it must not stay installed once the test
    // has returned.
    void TearDown() override { platform::Alert::setResponderForTesting(nullptr); }

    std::shared_ptr<LWCalendarTheme> current() const
    {
        return LWPreferences::sharedPreferences().currentCalendarTheme();
    }
    // The current theme as the defaults file holds it.
    QVariantMap storedCurrent() const
    {
        // Synchronizes first and then parses the file itself, so the result shows what was really
        // written and not what memory holds. When no entry bears the current theme's name the
        // result is an empty map, and a check that a key is absent then holds too.
        platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
        EXPECT_TRUE(defaults.synchronize());
        const QVariantMap file = platform::propertyListFromFile(defaults.filePath()).toMap();
        for (const QVariant& entry : file.value(QStringLiteral("CalendarThemeArray")).toList())
            if (entry.toMap().value(QStringLiteral("ThemeName")) == current()->name())
                return entry.toMap();
        return {};
    }
    // Acts as a user's pick. Qt emits activated only for user interaction, so setCurrentIndex
    // alone would not reach a slot connected to it. The index is set first because such a slot
    // reads the pop-up's current item.
    static void choose(QComboBox* popUp, int index)
    {
        popUp->setCurrentIndex(index);
        emit popUp->activated(index);
    }
    // Replaces the text key by key and presses no Return, so the pane has to take the value from
    // the edited text alone.
    static void type(QComboBox* combo, const QString& text)
    {
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), text);
    }

    std::unique_ptr<LWCalendarPreferencePane> pane;
};

} // namespace

TEST_F(CalendarPane, AFreshHomeShowsTheDefaultTheme)
{
    EXPECT_EQ(pane->dayStartsAtPopUp()->count(), 24);
    EXPECT_EQ(pane->dayStartsAtPopUp()->currentData().toInt(), 8);
    EXPECT_EQ(pane->dayEndsAtPopUp()->currentData().toInt(), 18);
    // An item's index is its hour, so item 13 reads as 13:00 in the short format of the current
    // locale. The other tests rely on this when they pass an hour as an index.
    EXPECT_EQ(pane->dayStartsAtPopUp()->itemText(13), QLocale().toString(QTime(13, 0), QLocale::ShortFormat));
    QList<bool> checked;
    for (QCheckBox* box : pane->weekBusinessDayBoxes())
        checked.append(box->isChecked());
    // The boxes run from Sunday to Saturday, so this pattern is Monday to Friday.
    EXPECT_EQ(checked, (QList<bool> { false, true, true, true, true, true, false }));
    EXPECT_EQ(pane->weekBusinessDayBoxes().first()->text(), QStringLiteral("Sunday"));
    QComboBox* start = pane->weekStartWeekOnPopUp();
    // Counted from the end, because the two special choices with data 8 and 9 follow the other
    // entries of the menu.
    EXPECT_EQ(start->itemData(start->count() - 2).toInt(), 8);
    EXPECT_EQ(start->itemData(start->count() - 1).toInt(), 9);
    EXPECT_EQ(start->itemText(start->count() - 1), QStringLiteral("Yesterday\u2019s Weekday"));
    EXPECT_EQ(pane->monthImageNameTxt()->text(), QStringLiteral("(none)"));
    EXPECT_FALSE(pane->monthImageClearButton()->isEnabled());
    EXPECT_EQ(pane->monthHorizontalGridThicknessPopUp()->currentText(), QStringLiteral("1.0"));
    EXPECT_EQ(pane->themePopUp()->currentText(), QStringLiteral("Default"));
    EXPECT_FALSE(pane->eventAlarmControls()->box()->isChecked());
    // The task alarm box is disabled, not merely unchecked: it depends on new tasks having due
    // dates, which is off at first.
    EXPECT_FALSE(pane->taskAlarmControls()->box()->isEnabled());
    EXPECT_EQ(pane->fontControls().size(), 8);
    EXPECT_EQ(pane->colorControls().size(), 19);
}

// Out-of-range sizes are pulled to the nearest limit: 250 becomes 100 and 0 becomes 9, in the
// combo box as well as in the theme.
TEST_F(CalendarPane, TypedSizesAreKeptBetweenNineAndAHundred)
{
    QComboBox* size = pane->fontControls().at(0).sizeCbo;
    type(size, QStringLiteral("250"));
    EXPECT_EQ(size->currentText(), QStringLiteral("100"));
    EXPECT_EQ(storedCurrent().value(QStringLiteral("DayActivityCellFontSize")).toDouble(), 100.0);
    EXPECT_EQ(current()->dayActivityCellFont()->pointSize(), 100);
    type(size, QStringLiteral("0"));
    EXPECT_EQ(size->currentText(), QStringLiteral("9"));
    EXPECT_EQ(current()->dayActivityCellFont()->pointSize(), 9);
    // A fraction is cut off, not rounded: 12.7 gives 12, where rounding would give 13.
    type(size, QStringLiteral("12.7"));
    EXPECT_EQ(current()->dayActivityCellFont()->pointSize(), 12);
}

// The day must start before it ends, and equal hours are refused too. A refused choice puts the
// pop-up back to its former hour and leaves the theme as it was.
TEST_F(CalendarPane, WorkingHoursAreCheckedAgainstEachOther)
{
    choose(pane->dayStartsAtPopUp(), 18);
    EXPECT_EQ(pane->dayStartsAtPopUp()->currentData().toInt(), 8);
    EXPECT_EQ(current()->hourOfDayStart(), 8);
    // The key is still missing, so the refused hour was not written and the 8 above is the
    // built-in default.
    EXPECT_FALSE(storedCurrent().contains(QStringLiteral("DayStartHour")));
    choose(pane->dayEndsAtPopUp(), 8);
    EXPECT_EQ(pane->dayEndsAtPopUp()->currentData().toInt(), 18);
    // The start moves first: with the start still at 8, an end of 7 would come before it. From 6
    // to 7 is then accepted, a working day of one hour.
    choose(pane->dayStartsAtPopUp(), 6);
    choose(pane->dayEndsAtPopUp(), 7);
    EXPECT_EQ(current()->hourOfDayStart(), 6);
    EXPECT_EQ(current()->hourOfDayEnd(), 7);
}

TEST_F(CalendarPane, ClearingEveryBusinessDayStoresAnEmptyList)
{
    for (QCheckBox* box : pane->weekBusinessDayBoxes()) {
        // A click toggles, so only checked boxes are clicked; clicking the others would turn them
        // on.
        if (box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton);
    }
    // The key has to be present with an empty list. A missing key would give an invalid variant,
    // which does not equal an empty list.
    EXPECT_EQ(storedCurrent().value(QStringLiteral("WeekBusinessDaysOfWeek")), QVariantList {});
    // A second pane shows how the stored empty list is read back: it comes up with Monday alone
    // checked, so loading does not leave a week without business days.
    LWCalendarPreferencePane again;
    again.loadMainView();
    QList<bool> checked;
    for (QCheckBox* box : again.weekBusinessDayBoxes())
        checked.append(box->isChecked());
    EXPECT_EQ(checked, (QList<bool> { false, true, false, false, false, false, false }));
}

TEST_F(CalendarPane, GridThicknessesAndMarginsAreStoredAsNumbers)
{
    // The thickness is picked by its title and the result compared as a number, which ties the
    // text 0.5 to the value 0.5. Index 0 gives a thickness of zero.
    choose(pane->monthVerticalGridThicknessPopUp(), pane->monthVerticalGridThicknessPopUp()->findText("0.5"));
    EXPECT_EQ(current()->monthGridVerticalThickness(), 0.5);
    choose(pane->monthVerticalGridThicknessPopUp(), 0);
    EXPECT_EQ(current()->monthGridVerticalThickness(), 0.0);
    choose(pane->monthHorizontalGridStylePopUp(), 1);
    EXPECT_EQ(current()->monthHorizontalGridStyle(), 1);
    // Number controls are addressed by position, so inserting one before index 2 would make this
    // test type into another field.
    const LWCalendarPreferencePane::NumberControls& left = pane->numberControls().at(2);
    type(left.cbo, QStringLiteral("2.5"));
    EXPECT_EQ(current()->monthLeftDayMargin(), 2.5);
}

TEST_F(CalendarPane, APictureThatCannotBeReadStillShowsItsName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layers.psd"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Four bytes hold no picture that could be decoded, so the name shown can only come from the
    // file's path.
    file.write("8BPS");
    file.close();
    pane->backgroundImageChosen(QUrl::fromLocalFile(path));
    EXPECT_EQ(pane->monthImageNameTxt()->text(), QStringLiteral("layers.psd"));
    EXPECT_TRUE(pane->monthImageClearButton()->isEnabled());
    QTest::mouseClick(pane->monthImageClearButton(), Qt::LeftButton);
    EXPECT_EQ(pane->monthImageNameTxt()->text(), QStringLiteral("(none)"));
    // Clearing removes the key from the stored theme and does not leave an empty value behind.
    EXPECT_FALSE(storedCurrent().contains(QStringLiteral("MonthBackgroundImage")));
}

TEST_F(CalendarPane, ColoursAndFlagsWriteTheCurrentTheme)
{
    // Colour controls are addressed by position as well; the one at index 4 has to stay the day
    // grid colour.
    const LWCalendarPreferencePane::ColorControls& grid = pane->colorControls().at(4);
    grid.well->takeColor(platform::Color::redColor());
    EXPECT_TRUE(platform::Color::isEqual(current()->dayGridColor(), platform::Color::redColor()));
    for (const auto& flag : pane->flagControls()) {
        // The flag is found by its getter, a pointer to member, so the order of the flag controls
        // does not matter here.
        if (flag.getter == &LWCalendarTheme::dayWeekMonthViewsShowAttendeeSymbols)
            QTest::mouseClick(flag.box, Qt::LeftButton);
    }
    // 13 is 1101 in binary: after the click the bit worth 2 is clear, while those worth 8, 4 and 1
    // are set.
    EXPECT_EQ(current()->showSymbolsMask(), 13);
    pane->advancedDrawTasksOnDatesRdo()->performClickOnRow(1);
    EXPECT_TRUE(current()->dayWeekMonthViewsDrawTasksOnlyOnDueDates());
}

TEST_F(CalendarPane, TheThemeMenuListsTheFixedThemesFirstAndSwitchesTheCurrentTheme)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // Added before Evening on purpose: the menu still lists Evening first, so the user's themes
    // are sorted and do not keep the order in which they were added.
    preferences.addOrUpdateCalendarTheme(LWCalendarTheme(QStringLiteral("zebra")));
    auto evening = LWCalendarTheme(QStringLiteral("Evening"));
    evening.setHourOfDayStart(17);
    evening.setHourOfDayEnd(23);
    preferences.addOrUpdateCalendarTheme(evening);
    // The fixture's pane was loaded before these themes existed, so a new one is built to read
    // them.
    LWCalendarPreferencePane fresh;
    fresh.loadMainView();
    QComboBox* menu = fresh.themePopUp();
    QStringList titles;
    for (int i = 0; i < menu->count(); ++i)
        titles.append(menu->itemText(i));
    // The empty titles are the separators. They count as items, which is why Evening stands at
    // index 3 below.
    EXPECT_EQ(titles, (QStringList { "Default", "Print", "", "Evening", "zebra", "", "Edit Themes\u2026" }));
    choose(menu, 3);
    EXPECT_EQ(preferences.currentCalendarTheme()->name(), QStringLiteral("Evening"));
    // Evening starts at 17 and the default theme at 8, so this shows that the controls were
    // reloaded after the switch.
    EXPECT_EQ(fresh.dayStartsAtPopUp()->currentData().toInt(), 17);
}

TEST_F(CalendarPane, ResetAsksAndThenResetsTheCurrentTheme)
{
    auto theme = current();
    // An hour other than the default makes the two answers distinguishable: 3 survives a declined
    // reset and 8 returns after an accepted one.
    theme->setHourOfDayStart(3);
    LWPreferences::sharedPreferences().addOrUpdateCalendarTheme(*theme);
    QString asked;
    qint64 answer = platform::AlertSecondButtonReturn;
    // The responder captures answer by reference, so assigning to it later changes the reply to
    // the next click without installing a new responder.
    platform::Alert::setResponderForTesting([&](platform::Alert& alert) {
        asked = alert.messageText();
        return answer;
    });
    QTest::mouseClick(pane->resetButton(), Qt::LeftButton);
    EXPECT_EQ(asked,
        QStringLiteral("Are you sure you want to reset the settings in the \u201CDefault\u201D theme to the "
                       "factory defaults?"));
    EXPECT_EQ(current()->hourOfDayStart(), 3);
    answer = platform::AlertFirstButtonReturn;
    QTest::mouseClick(pane->resetButton(), Qt::LeftButton);
    EXPECT_EQ(current()->hourOfDayStart(), 8);
    // The one key left must be ThemeName, by which storedCurrent finds the entry. A reset thus
    // drops the settings from the file and does not write the defaults into it.
    EXPECT_EQ(storedCurrent().size(), 1);
}

// Default alarms

TEST(LWDefaultAlarmControls, OffsetsShowInTheLargestFittingUnit)
{
    struct Case {
        qint64 seconds;
        int unit;
        double number;
    };
    // Units 0 to 2 are minutes, hours and days before, and 3 to 5 the same after. The largest unit
    // that fits wins even if the number is then not whole: -5400 is 1.5 hours before, not 90
    // minutes. Zero belongs to neither side and goes to unit 0.
    for (const Case& c : QList<Case> { { -900, 0, 15 }, { -3600, 1, 1 }, { 0, 0, 0 }, { 90, 3, 1.5 },
             { 86400, 5, 1 }, { -172800, 2, 2 }, { 7200, 4, 2 }, { -5400, 1, 1.5 } }) {
        const auto [unit, number] = LWDefaultAlarmControls::unitAndNumberOfOffset(c.seconds);
        EXPECT_EQ(unit, c.unit) << c.seconds;
        EXPECT_EQ(number, c.number) << c.seconds;
    }
    // A factor carries the sign of its direction, so number times factor gives the offset back:
    // 1.5 times -3600 is -5400.
    EXPECT_EQ(LWDefaultAlarmControls::unitFactor(1), -3600);
    EXPECT_EQ(LWDefaultAlarmControls::unitFactor(5), 86400);
}

TEST_F(CalendarPane, AnEventSoundAlarmFifteenMinutesBefore)
{
    LWDefaultAlarmControls* events = pane->eventAlarmControls();
    // Checking the box is enough to create an alarm, and it starts as a display alarm.
    QTest::mouseClick(events->box(), Qt::LeftButton);
    ASSERT_TRUE(current()->prototypeAlarmForAllNewEvents());
    EXPECT_EQ(
        current()->prototypeAlarmForAllNewEvents()->className(), QStringLiteral("QKCalendarDisplayAlarm"));
    choose(events->typePopUp(), LWDefaultAlarmControls::PlaySound);
    events->relativeTimeTxt()->clear();
    QTest::keyClicks(events->relativeTimeTxt(), QStringLiteral("15"));
    // Unit 0 is minutes before, so the typed 15 becomes 15 times -60, the -900 seconds expected
    // below.
    choose(events->relativeTimePopUp(), 0);

    // The alarm is stored as pasteboard data inside the theme. Decoding it from the file proves
    // that kind, sound and offset all survive the round trip.
    const QKRecordList records = qkRecordsWithPasteboardData(
        storedCurrent().value(QStringLiteral("PrototypeAlarmForNewEvents")).toByteArray());
    ASSERT_EQ(records.size(), 1);
    const auto alarm = qkRecordCast<QKCalendarAlarm>(records.first());
    ASSERT_TRUE(alarm);
    EXPECT_EQ(alarm->className(), QStringLiteral("QKCalendarAudioAlarm"));
    EXPECT_EQ(alarm->soundName(), LWDefaultAlarmSoundName);
    EXPECT_EQ(alarm->triggerDuration(), -900);
    // isHidden is used because the pane is never shown here: isVisible would be false for the
    // pop-up in any case.
    EXPECT_FALSE(events->soundPopUp()->isHidden());
    EXPECT_EQ(events->soundPopUp()->currentText(), LWDefaultAlarmSoundName);

    // Unchecking deletes the stored alarm as well as disabling the controls.
    QTest::mouseClick(events->box(), Qt::LeftButton);
    EXPECT_FALSE(storedCurrent().contains(QStringLiteral("PrototypeAlarmForNewEvents")));
    EXPECT_FALSE(events->typePopUp()->isEnabled());
    EXPECT_TRUE(events->soundPopUp()->isHidden());
}

TEST_F(CalendarPane, TheTaskGroupFollowsTheDueDatesBox)
{
    QTest::mouseClick(pane->advancedAllNewTasksShouldHaveDueDates(), Qt::LeftButton);
    LWDefaultAlarmControls* tasks = pane->taskAlarmControls();
    // Asserted before the click, since a disabled box ignores the mouse and the checks after it
    // would mean nothing.
    ASSERT_TRUE(tasks->box()->isEnabled());
    QTest::mouseClick(tasks->box(), Qt::LeftButton);
    EXPECT_TRUE(storedCurrent().contains(QStringLiteral("PrototypeAlarmForNewTasks")));
    // Without due dates a task alarm has nothing to count from, so one click removes the stored
    // alarm, unchecks the box and disables the group.
    QTest::mouseClick(pane->advancedAllNewTasksShouldHaveDueDates(), Qt::LeftButton);
    EXPECT_FALSE(storedCurrent().contains(QStringLiteral("PrototypeAlarmForNewTasks")));
    EXPECT_FALSE(tasks->box()->isEnabled());
    EXPECT_FALSE(tasks->box()->isChecked());
    EXPECT_FALSE(tasks->typePopUp()->isEnabled());
}

TEST_F(CalendarPane, SwitchingBetweenOpeningAFileAndRunningAScript)
{
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("notes.txt"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    LWDefaultAlarmControls* events = pane->eventAlarmControls();
    QTest::mouseClick(events->box(), Qt::LeftButton);
    choose(events->typePopUp(), LWDefaultAlarmControls::OpenFile);
    events->fileChosen(QUrl::fromLocalFile(document));
    EXPECT_EQ(current()->prototypeAlarmForAllNewEvents()->file(), QUrl::fromLocalFile(document));
    EXPECT_EQ(events->pathControl()->text(), document);

    // Changing the kind drops the chosen file, because a document that can be opened need not be a
    // program that can be run.
    choose(events->typePopUp(), LWDefaultAlarmControls::RunScript);
    auto alarm = current()->prototypeAlarmForAllNewEvents();
    EXPECT_TRUE(alarm->fileURLPointsToScript());
    EXPECT_TRUE(alarm->file().isEmpty());
    // A script to run must be a program.
    events->fileChosen(QUrl::fromLocalFile(document));
    // The new file has no execute permission, so the choice is refused and the alarm keeps its
    // empty file. Once the owner may execute it, the same file is accepted.
    EXPECT_TRUE(current()->prototypeAlarmForAllNewEvents()->file().isEmpty());
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    events->fileChosen(QUrl::fromLocalFile(document));
    EXPECT_EQ(current()->prototypeAlarmForAllNewEvents()->file(), QUrl::fromLocalFile(document));
    // Picking the kind that is already set is no change, so the file stays.
    choose(events->typePopUp(), LWDefaultAlarmControls::RunScript);
    EXPECT_EQ(current()->prototypeAlarmForAllNewEvents()->file(), QUrl::fromLocalFile(document));
}

TEST_F(CalendarPane, ASoundChangeOnAnotherKindIsRefused)
{
    LWDefaultAlarmControls* events = pane->eventAlarmControls();
    QTest::mouseClick(events->box(), Qt::LeftButton);
    QStringList logged;
    const auto previous
        = platform::setLogHandler([&](platform::LogLevel, const QString& text) { logged.append(text); });
    // Called directly while the alarm is a display alarm. The call must log one error and leave
    // the alarm's kind alone.
    events->alarmSoundChanged();
    // Put back before the assertions: the handler captures a local list, and a failed ASSERT
    // returns from the test at once.
    platform::setLogHandler(previous);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith(QStringLiteral("Error:")));
    EXPECT_EQ(
        current()->prototypeAlarmForAllNewEvents()->className(), QStringLiteral("QKCalendarDisplayAlarm"));
}

TEST_F(CalendarPane, EveryFontPopUpShowsItsFont)
{
    for (const LWCalendarPreferencePane::FontControls& font : pane->fontControls()) {
        // Each font entry carries the theme getter it edits, so the loop can compare a pop-up with
        // its own font without a list of names.
        const std::optional<platform::Font> value = ((*current()).*font.getter)();
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(font.popUp->currentData().toString(), value->fontName());
        EXPECT_FALSE(font.popUp->currentText().isEmpty());
        EXPECT_EQ(font.sizeCbo->currentText().toDouble(), value->pointSize());
    }
    EXPECT_EQ(pane->fontControls().first().popUp->itemData(0).toString(), QStringLiteral("LucidaGrande"));
}

TEST_F(CalendarPane, TheThemeEditorSheetRebuildsTheMenuWhenItEnds)
{
    int registered = 0;
    LWCalendarPaneServices::setWindowRegistrar([&](QWidget*) { ++registered; });
    pane->show();
    QComboBox* menu = pane->themePopUp();
    // The last item opens the theme editor and does not name a theme.
    choose(menu, menu->count() - 1);
    auto* editor
        = dynamic_cast<LWCalendarThemeEditWindowController*>(platform::Sheet::attachedSheet(pane.get()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(registered, 1);
    QTest::mouseClick(editor->addButton(), Qt::LeftButton);
    QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
    // The sheet ends some time after the click, so the test polls for up to five seconds, first
    // for the sheet to go and then for the rebuilt menu.
    QTRY_COMPARE_WITH_TIMEOUT(platform::Sheet::attachedSheet(pane.get()), nullptr, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(menu->findText(QStringLiteral("NewTheme1")) >= 0, 5000);
    // The menu returns to the current theme: neither the editor item nor the newly added theme
    // stays selected.
    EXPECT_EQ(menu->currentText(), QStringLiteral("Default"));
    LWCalendarPaneServices::setWindowRegistrar(nullptr);
}
