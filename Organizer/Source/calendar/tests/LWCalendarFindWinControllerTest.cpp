/*
 * Tests the calendar find sheet as a user would drive it: they set up criteria rows and pop-ups,
 * begin the sheet on a parent window, and click its buttons by object name. Each click ends the
 * sheet and hands a result code to a callback, which the helper struct collects in a list. The
 * tests then read the resulting search session and the event and task flags back from the
 * controller. Row handling is checked directly on the cell controllers, without opening the sheet.
 */
#include "Organizer/Source/calendar/LWCalendarFindWinController.h"

#include "Organizer/Source/contacts/LWFindTableCellController.h"
#include "frameworks/QKDataModel/QKCalendarSearchSession.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, so the controller goes away before the parent window it
// was given. The callback captures this struct's address, so the struct must stay in place while a
// sheet is open.
struct FindSheet {
    QWidget window;
    LWCalendarFindWinController find;
    QList<qint64> codes;

    void begin()
    {
        find.beginSheet(&window, [this](qint64 code) { codes.append(code); });
    }
    // findChild gives null for an unknown object name, so the names here must match those set on
    // the sheet's widgets exactly.
    QComboBox* popUp(const char* name)
    {
        return find.window()->findChild<QComboBox*>(QString::fromLatin1(name));
    }
    void click(const char* name)
    {
        find.window()->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
};

} // namespace

TEST(LWCalendarFindWinController, SearchBuildsASessionOfTheRowsInOrder)
{
    FindSheet sheet;
    EXPECT_TRUE(sheet.find.shouldSearchEvents());
    EXPECT_TRUE(sheet.find.shouldSearchTasks());
    // A new controller already holds one row, so only the second has to be inserted.
    ASSERT_EQ(sheet.find.cellControllers().size(), 1);
    LWFindTableCellController* first = sheet.find.cellControllers()[0];
    first->setCriteria(1);
    first->setOperatorType(QKSearchBeginsWith);
    first->setString(QStringLiteral("Review"));
    LWFindTableCellController* second = sheet.find.insertRowAfterRowWithController(first);
    second->setCriteria(5);
    second->setOperatorType(QKSearchAfter);
    second->setString(QStringLiteral("5/1/24"));
    sheet.popUp("searchLogic")->setCurrentIndex(1);
    sheet.popUp("eventsOrTasks")->setCurrentIndex(2);

    sheet.begin();
    sheet.click("Search");
    // The callback has run by the time click() returns, so the code can be read at once without an
    // event loop.
    ASSERT_EQ(sheet.codes, QList<qint64> { -1000 });
    const auto session = sheet.find.calendarSearchSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->logic(), QKSearchLogicAny);
    ASSERT_EQ(session->criteria().size(), 2);
    EXPECT_EQ(session->criteria()[0].criteria, 1);
    EXPECT_EQ(session->criteria()[0].operatorType, QKSearchBeginsWith);
    EXPECT_EQ(session->criteria()[0].item, "Review");
    EXPECT_EQ(session->criteria()[1].criteria, 5);
    EXPECT_EQ(session->criteria()[1].operatorType, QKSearchAfter);
    // Both flags start out true; index 2 of the pop-up leaves only tasks, and index 1, used below,
    // leaves only events.
    EXPECT_FALSE(sheet.find.shouldSearchEvents());
    EXPECT_TRUE(sheet.find.shouldSearchTasks());

    // A second Search makes a new session; Cancel keeps it; Clear drops it.
    sheet.popUp("eventsOrTasks")->setCurrentIndex(1);
    sheet.begin();
    sheet.click("Search");
    const auto again = sheet.find.calendarSearchSession();
    EXPECT_NE(again, session);
    EXPECT_TRUE(sheet.find.shouldSearchEvents());
    EXPECT_FALSE(sheet.find.shouldSearchTasks());
    sheet.begin();
    sheet.click("Cancel");
    EXPECT_EQ(sheet.find.calendarSearchSession(), again);
    sheet.begin();
    sheet.click("Clear");
    EXPECT_FALSE(sheet.find.calendarSearchSession());
    // Two Searches, one Cancel and one Clear give one code each, so four in all.
    EXPECT_EQ(sheet.codes.size(), 4);
}

TEST(LWCalendarFindWinController, CancelOnAFreshSheetHandsOverNoSession)
{
    FindSheet sheet;
    sheet.begin();
    sheet.click("Cancel");
    EXPECT_EQ(sheet.codes, QList<qint64> { -1001 });
    EXPECT_FALSE(sheet.find.calendarSearchSession());
}

TEST(LWCalendarFindWinController, RowsOfferTheOperatorsOfTheirField)
{
    FindSheet sheet;
    LWFindTableCellController* cell = sheet.find.cellControllers()[0];
    cell->setCriteria(6);
    EXPECT_TRUE(cell->isOperatorEnabled(QKSearchBefore));
    EXPECT_FALSE(cell->isOperatorEnabled(QKSearchContains));
    // Changing the field must also leave the row on an operator that the new field offers,
    // whatever was selected before.
    EXPECT_TRUE(cell->isOperatorEnabled(cell->operatorType()));
    cell->setCriteria(3);
    EXPECT_FALSE(cell->isOperatorEnabled(QKSearchAfter));
    EXPECT_TRUE(cell->isOperatorEnabled(cell->operatorType()));

    // The last row cannot be removed; others can.
    sheet.find.removeRowWithController(cell);
    EXPECT_EQ(sheet.find.cellControllers().size(), 1);
    sheet.find.insertRowAfterRowWithController(cell);
    sheet.find.removeRowWithController(cell);
    ASSERT_EQ(sheet.find.cellControllers().size(), 1);
    // After the removal the old pointer is only compared, not followed; the remaining row must be
    // the inserted one.
    EXPECT_NE(sheet.find.cellControllers()[0], cell);
}
