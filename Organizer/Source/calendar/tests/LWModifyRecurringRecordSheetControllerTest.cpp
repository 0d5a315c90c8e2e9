// The recurring-change sheet: its texts and the answer of each choice.
#include "Organizer/Source/calendar/LWModifyRecurringRecordSheetController.h"

#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/RUDazizodazi/DateFormatter.h"

#include <QApplication>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// One way to end the sheet: the row to select, whether OK or Cancel ends it, and the code the
// caller must receive.
struct ChoiceCase {
    int row;
    bool ok;
    qint64 answer;
};

class RecurringSheetChoices : public ::testing::TestWithParam<ChoiceCase> { };

TEST_P(RecurringSheetChoices, AnswerTheCaller)
{
    QWidget window;
    window.show();
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary("Sprint review");
    event->setStartDate(QDateTime(QDate(2024, 5, 7), QTime(10, 0), QTimeZone::systemTimeZone()));
    // None of the cases expects -1, so a callback that never runs fails the test instead of
    // passing for the 0 of a cancelled sheet.
    qint64 answer = -1;
    QDialog* answeredBy = nullptr;
    auto* sheet = LWModifyRecurringRecordSheetController::beginSheetWithRecord(
        event, &window, [&](QDialog* dialog, qint64 code) {
            answer = code;
            answeredBy = dialog;
        });
    // The first row must be selected before anything is clicked.
    EXPECT_EQ(sheet->selectedRow(), 0);
    sheet->selectRow(GetParam().row);
    GetParam().ok ? sheet->okClicked() : sheet->cancelClicked();
    // The callback writes to locals of this body, so pending events are handled here, before the
    // values are read and go out of scope.
    QApplication::processEvents();
    EXPECT_EQ(answer, GetParam().answer);
    EXPECT_EQ(answeredBy, sheet);
}

// OK answers 1000 plus the row, so row 2 gives 1002. Cancel answers 0 whichever row is selected,
// which is why row 2 appears with both buttons.
INSTANTIATE_TEST_SUITE_P(Rows, RecurringSheetChoices,
    ::testing::Values(ChoiceCase { 0, true, 1000 }, ChoiceCase { 1, true, 1001 },
        ChoiceCase { 2, true, 1002 }, ChoiceCase { 2, false, 0 }, ChoiceCase { 0, false, 0 }));

TEST(RecurringSheet, NamesTheKindOfRecordAndTheOccurrenceDay)
{
    QWidget window;
    window.show();
    auto task = std::make_shared<QKDMCalendarTask>();
    task->setSummary("Water plants");
    const QDateTime start(QDate(2024, 5, 7), QTime(0, 0), QTimeZone::systemTimeZone());
    task->setStartDate(start);
    // The callback is empty here, so cancelling must also work without a caller to answer.
    auto* sheet = LWModifyRecurringRecordSheetController::beginSheetWithRecord(task, &window, {});
    EXPECT_EQ(sheet->messageText(), "Modify task");
    EXPECT_TRUE(sheet->informationalText().startsWith(
        QString::fromUtf8("The task \u201CWater plants\u201D is a recurring task.")))
        << sheet->informationalText().toStdString();
    // The expected day comes from the same short style as the sheet's title, not from a fixed
    // string, so the test does not depend on the date format of the machine.
    const QString day = dateFormatterWithCalendar(nullptr, DateFormatterShortStyle, DateFormatterNoStyle)
                            .stringFromDate(start);
    EXPECT_EQ(sheet->rowTitle(0), QStringLiteral("Modify only this occurrence (%1)").arg(day));
    sheet->cancelClicked();
    QApplication::processEvents();

    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary("Lunch");
    event->setStartDate(start);
    // The second sheet uses the same window, so the first is cancelled and its events are handled
    // beforehand.
    auto* deleting = LWModifyRecurringRecordSheetController::beginDeleteSheetWithRecord(event, &window, {});
    EXPECT_EQ(deleting->messageText(), "Delete event");
    EXPECT_EQ(deleting->informationalText(),
        "The event \u201CLunch\u201D is a recurring event. Would you like to delete this and all future "
        "occurrences of this event, only the selected occurrence, or all occurrences? This operation cannot "
        "be "
        "undone.");
    EXPECT_EQ(deleting->rowTitle(0), QStringLiteral("Delete only this occurrence (%1)").arg(day));
    EXPECT_EQ(deleting->rowTitle(2), "Delete all occurrences");
    deleting->cancelClicked();
    QApplication::processEvents();
}

} // namespace
