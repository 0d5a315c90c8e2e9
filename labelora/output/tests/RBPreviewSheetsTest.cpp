// The preview's envelope feed sheet and its activity report sheets.
#include "labelora/output/tests/RBPreviewTestSupport.h"

#include "platform/appkit/RadioMatrix.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QTableWidget>

using namespace preview_test;

namespace {

// Tests the sheets the controller opens on the window: the envelope feed sheet and the two
// activity sheets. They store their values differently: the envelope sheet keeps its choices to
// itself until it is saved, while the activity sheets write to the document, and partly to the
// user defaults, as each control is used. The fixture sets known defaults and connects controller
// and window by hand, since the sheets need no preview page. These keys are removed before and
// after each test so that no choice passes to the next one.
const char* const envelopeKeys[] = { "Envelope Automatic Alignment", "Printer Loads Envelopes From Front",
    "Envelopes Are Face Up", "Envelope Feed Position", "CalendarColorTextType", "ShowCompletedTasks" };

// Replaces the base fixture's usual start through showPreview() with a bare controller. The
// defaults and the image folder are shared by the whole process, so whatever SetUp changes there,
// TearDown has to put back.
class PreviewSheets : public CreateController {
protected:
    void SetUp() override
    {
        CreateController::SetUp();
        for (const char* key : envelopeKeys)
            settings.removeObjectForKey(QString::fromLatin1(key));
        platform::ImageResources::sharedResources().setResourceFolder(QStringLiteral(LABELORA_RESOURCES_DIR));
        // As the shell registers them.
        settings.setBool(true, "Envelope Automatic Alignment");
        // True stands for row 0 in the sheet's button groups and false for row 1, as the save test
        // below shows.
        settings.setBool(true, "Printer Loads Envelopes From Front");
        settings.setBool(true, "Envelopes Are Face Up");
        settings.setInteger(1, "Envelope Feed Position");
        sheetWithRecords(1);
        preview = std::make_unique<RBCreateController>();
        window().preview = preview.get();
        // The sheets take this widget as their parent, so it must be set before one of them is
        // opened.
        window().windowWidget = &area;
        preview->setWindowController(&window());
    }
    void TearDown() override
    {
        for (const char* key : envelopeKeys)
            settings.removeObjectForKey(QString::fromLatin1(key));
        // The base class knows nothing of the folder changed here, so it is restored before
        // handing over.
        platform::ImageResources::sharedResources().setResourceFolder(savedImages);
        CreateController::TearDown();
    }

    platform::UserDefaults& settings = platform::UserDefaults::standardUserDefaults();
    // Read while the fixture is constructed, before SetUp points the resources to another folder.
    const QString savedImages = platform::ImageResources::sharedResources().resourceFolder();
};

} // namespace

// Needs no fixture, as both functions are static and work from their arguments alone.
TEST(PreviewSheetNames, TwelveEnvelopeImagesAndFontSizes)
{
    QStringList names;
    // The loops run in the order of the expected list, with the feed position changing fastest.
    // Loading picks Front or Top, face 1 adds the D, and feed picks Left, Center or Right: loading
    // 1, face 1, feed 1 is entry 6 + 3 + 1 = 10, "EnvelopeTopCenterD". The function takes feed
    // before face, unlike the loops.
    for (qint64 loading : { 0, 1 })
        for (qint64 face : { 0, 1 })
            for (qint64 feed : { 0, 1, 2 })
                names.append(RBCreateController::envelopePreviewImageName(loading, feed, face));
    EXPECT_EQ(names,
        QStringList({ "EnvelopeFrontLeft", "EnvelopeFrontCenter", "EnvelopeFrontRight", "EnvelopeFrontLeftD",
            "EnvelopeFrontCenterD", "EnvelopeFrontRightD", "EnvelopeTopLeft", "EnvelopeTopCenter",
            "EnvelopeTopRight", "EnvelopeTopLeftD", "EnvelopeTopCenterD", "EnvelopeTopRightD" }));
    // As many decimals as the size needs: 12 has none, 9.25 keeps both.
    EXPECT_EQ(RBCreateController::fontSizeText(10.5), "10.5 pt");
    EXPECT_EQ(RBCreateController::fontSizeText(12), "12 pt");
    EXPECT_EQ(RBCreateController::fontSizeText(9.25), "9.25 pt");
}

TEST_F(PreviewSheets, EnvelopeSheetWritesItsFourDefaultsOnlyOnOK)
{
    preview->envelopePrintingAction();
    ASSERT_TRUE(preview->envelopeSheet()->isVisible());
    // Automatic alignment: the first time 225 points high, the manual controls out of sight and off.
    EXPECT_EQ(preview->envelopeSheet()->height(), 225);
    // The manual controls are moved far to the left instead of being hidden, so their x position
    // tells whether they can be seen. Disabling them as well keeps them from being used there.
    EXPECT_LT(preview->envelopeManualControls()->x(), -1000);
    EXPECT_FALSE(preview->envelopeLoadingButtons()->isEnabled());
    EXPECT_EQ(preview->envelopePreviewImage(), "EnvelopeFrontCenter");

    // Row 1 is manual alignment: the sheet grows and the controls come back to x 13.
    preview->envelopeAlignmentButtons()->performClickOnRow(1);
    EXPECT_EQ(preview->envelopeSheet()->height(), 448);
    EXPECT_EQ(preview->envelopeManualControls()->x(), 13);
    EXPECT_TRUE(preview->envelopeFeedButtons()->isEnabled());
    preview->envelopeLoadingButtons()->performClickOnRow(1);
    preview->envelopeOrientationButtons()->performClickOnRow(1);
    preview->envelopeFeedButtons()->performClickOnRow(1);
    // The image follows the buttons at once, before anything is saved.
    EXPECT_EQ(preview->envelopePreviewImage(), "EnvelopeTopCenterD");
    EXPECT_FALSE(preview->envelopeManualControls()->findChild<QLabel*>("EnvelopePreview")->pixmap().isNull());
    // Cancel must leave the defaults as they were and must not run the page setup.
    preview->cancelEnvelopeSheet();
    EXPECT_FALSE(preview->envelopeSheet()->isVisible());
    EXPECT_TRUE(settings.boolForKey("Envelope Automatic Alignment"));
    EXPECT_TRUE(settings.boolForKey("Printer Loads Envelopes From Front"));
    EXPECT_EQ(window().pageSetups, 0);

    preview->envelopePrintingAction();
    preview->envelopeAlignmentButtons()->performClickOnRow(0);
    // Going back to automatic gives 203, not the 225 of the first opening.
    EXPECT_EQ(preview->envelopeSheet()->height(), 203);
    preview->envelopeAlignmentButtons()->performClickOnRow(1);
    preview->envelopeLoadingButtons()->performClickOnRow(1);
    preview->envelopeFeedButtons()->performClickOnRow(2);
    preview->saveEnvelopeSheet();
    EXPECT_FALSE(settings.boolForKey("Envelope Automatic Alignment"));
    EXPECT_FALSE(settings.boolForKey("Printer Loads Envelopes From Front"));
    // The face was turned over only in the cancelled round, so it must still be up: the sheet
    // reads the defaults again each time it opens.
    EXPECT_TRUE(settings.boolForKey("Envelopes Are Face Up"));
    // The feed row is stored as it is, so row 2 gives 2.
    EXPECT_EQ(settings.integerForKey("Envelope Feed Position"), 2);
    EXPECT_EQ(window().pageSetups, 1);
}

TEST_F(PreviewSheets, ContentsSheetChangesTheDesignAtOnce)
{
    writeCalendar("Home", "a.ics", "");
    writeCalendar("Work", "b.ics", "");
    document.setShowEvents(false);
    document.setShowTasks(false);
    // One entry for two calendars, to cover a calendar the design's list does not reach.
    document.setCalendarsEnabledArray(QVariantList { false });
    // Clears the edits made by the preparation above, so the edited state checked later comes from
    // the sheet.
    document.updateChangeCount(platform::ChangeCleared);
    preview->openActivityContentsSheet();
    EXPECT_EQ(preview->activityTypePopup()->currentIndex(), 0);
    QTableWidget* table = preview->activityCalendarsTable();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->text(), "Home");
    EXPECT_EQ(table->item(0, 0)->checkState(), Qt::Unchecked);
    // Past the design's list: enabled.
    EXPECT_EQ(table->item(1, 0)->checkState(), Qt::Checked);

    // Index 2 stands for tasks alone: tasks go on and events stay off.
    preview->activityTypePopup()->setCurrentIndex(2);
    preview->activityContentsSheetAction(preview->activityTypePopup());
    EXPECT_FALSE(document.showEvents());
    EXPECT_TRUE(document.showTasks());

    // Without a selected row the check box does nothing.
    preview->calendarTableCheckboxAction();
    EXPECT_EQ(document.calendarsEnabledArray(), QVariantList { QVariant(false) });
    // The second calendar's box extends the list and disables it; the design is edited.
    table->item(1, 0)->setCheckState(Qt::Unchecked);
    // The list grows from one entry to two to hold the state of row 1, and the entry of row 0
    // keeps its value.
    EXPECT_EQ(document.calendarsEnabledArray(), (QVariantList { false, false }));
    EXPECT_TRUE(document.isDocumentEdited());
    table->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(document.calendarsEnabledArray(), (QVariantList { true, false }));

    preview->showCompletedTasksSwitch()->click();
    // This switch is kept in the user defaults, unlike the calendars, which belong to the
    // document.
    EXPECT_TRUE(settings.boolForKey("ShowCompletedTasks"));
    // Without a sender the action closes the sheet.
    preview->activityContentsSheetAction(nullptr);
    EXPECT_FALSE(preview->activityContentsSheet()->isVisible());
}

TEST_F(PreviewSheets, FormatSheetColourTypeAndHeaderFont)
{
    document.setCalendarColorTextType(0);
    document.setActivityHeaderFont({ "Helvetica", 10.5 });
    preview->openActivityFormatSheet();
    EXPECT_FALSE(preview->useCalendarColorsSwitch()->isChecked());
    EXPECT_FALSE(preview->calendarColorMatrix()->isEnabled());
    EXPECT_EQ(preview->dateFontSizeText()->text(), "10.5 pt");

    // The switch accounts for 2 and the matrix row for 1, so the value goes 0, 2, 3 and then 1.
    // Turning the colours off thus keeps the chosen row for the next time. The document and the
    // defaults are kept equal.
    preview->useCalendarColorsSwitch()->click();
    EXPECT_EQ(document.calendarColorTextType(), 2);
    EXPECT_EQ(settings.integerForKey("CalendarColorTextType"), 2);
    EXPECT_TRUE(preview->calendarColorMatrix()->isEnabled());
    preview->calendarColorMatrix()->performClickOnRow(1);
    EXPECT_EQ(document.calendarColorTextType(), 3);
    preview->useCalendarColorsSwitch()->click();
    EXPECT_EQ(document.calendarColorTextType(), 1);
    EXPECT_EQ(settings.integerForKey("CalendarColorTextType"), 1);
    EXPECT_FALSE(preview->calendarColorMatrix()->isEnabled());

    // Sets the state first and then calls the action with the control and its tag; the action
    // reads the new state from the control.
    preview->insertBlankLineSwitch()->setChecked(false);
    preview->activityFormatSheetAction(
        preview->insertBlankLineSwitch(), RBCreateController::FormatBlankLineTag);
    EXPECT_FALSE(document.insertActivityBlankLine());
    preview->dateHAlignmentControl()->setSelectedSegment(2);
    preview->activityFormatSheetAction(preview->dateHAlignmentControl(), 13);
    EXPECT_EQ(document.activityHeaderHAlignment(), 2);

    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(12);
    // The chosen font must reach both the document and the size shown in the sheet.
    preview->changeFont(font);
    EXPECT_EQ(document.activityHeaderFont().pointSize, 12);
    EXPECT_EQ(preview->dateFontSizeText()->text(), "12 pt");
    preview->activityFormatSheetAction(nullptr, RBCreateController::FormatCloseTag);
    EXPECT_FALSE(preview->activityFormatSheet()->isVisible());
}

TEST_F(PreviewSheets, SheetsOnTheWindowGoWithThePreview)
{
    preview->openActivityFormatSheet();
    // A QPointer becomes null when its object is destroyed, so it can tell afterwards whether the
    // sheet still exists.
    const QPointer<QDialog> format = preview->activityFormatSheet();
    ASSERT_TRUE(format);
    EXPECT_EQ(format->parentWidget(), &area);
    // The sheet's parent is the window's widget, which outlives the controller. The controller
    // therefore has to delete the sheet itself, and at once, since no events are processed before
    // the check.
    preview.reset();
    EXPECT_FALSE(format);
}
