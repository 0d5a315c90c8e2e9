/*
 * Works the contacts find sheet through its row controllers and named child widgets and checks
 * what it hands back. A new sheet already holds one row. A row gets its criteria number first,
 * since that decides which operators it offers and whether its text is read as a date, and then
 * its operator and text. Pressing Search turns the rows into a search session, which the tests
 * compare value by value or run against a temporary library. The expected date texts are US
 * English, so the fixture swaps the process-wide ICU locale while a test runs.
 */
#include "Organizer/Source/contacts/LWFindTableCellController.h"
#include "Organizer/Source/contacts/LWFindWinController.h"
#include "frameworks/QKDataModel/QKContactSearchSession.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unicode/locid.h>

namespace {

class ContactFindSheet : public testing::Test {
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process, so the old one is kept for TearDown.
        // The members, find among them, are already constructed at this point, so en_US governs
        // what they format from here on and not their construction.
        _savedLocale = icu::Locale::getDefault();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        ASSERT_TRUE(U_SUCCESS(status));
    }
    void TearDown() override
    {
        // ICU functions do nothing when the status passed in already holds a failure, so it has to
        // start as U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(_savedLocale, status);
    }

    void begin()
    {
        // The callback appends, so a test that opens the sheet several times can check the return
        // codes in order.
        find.beginSheet(&window, [this](qint64 code) { codes.append(code); });
    }
    void click(const char* name)
    {
        // The button is found by object name; findChild gives null for a name that is not there,
        // so a renamed button breaks the tests at this line.
        find.window()->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    static QLineEdit* field(LWFindTableCellController* cell)
    {
        return cell->view()->findChild<QLineEdit*>(QStringLiteral("string"));
    }

    // Declared before find, so it is destroyed after it: the window a sheet was begun on outlives
    // the sheet's controller.
    QWidget window;
    LWFindWinController find;
    QList<qint64> codes;

private:
    icu::Locale _savedLocale;
};

} // namespace

TEST_F(ContactFindSheet, TheBirthdayRowTakesDatesAndOnlyTheDateOperators)
{
    LWFindTableCellController* cell = find.cellControllers().first();
    EXPECT_EQ(cell->view()->objectName(), "FindTableCellView");
    // The criteria number picks the field of the row. Operators that appear in neither list are
    // left unchecked, as with most of them for field 0.
    struct Case {
        int criteria;
        bool dates;
        QList<int> enabled;
        QList<int> disabled;
    };
    const Case cases[] = {
        { 16, true, { QKSearchBefore, QKSearchAfter, QKSearchIs, QKSearchIsNot },
            { QKSearchContains, QKSearchDoesNotContain, QKSearchBeginsWith, QKSearchEndsWith,
                QKSearchIsEmpty } },
        { 3, false,
            { QKSearchContains, QKSearchDoesNotContain, QKSearchBeginsWith, QKSearchEndsWith, QKSearchIs,
                QKSearchIsNot, QKSearchIsEmpty },
            { QKSearchBefore, QKSearchAfter } },
        { 0, false, { QKSearchContains, QKSearchIsEmpty }, { QKSearchBefore, QKSearchAfter } },
    };
    // One cell goes through the cases in turn, so the step from 16 to 3 also checks that the date
    // formatter and the date operators go away again.
    for (const Case& c : cases) {
        cell->setCriteria(c.criteria);
        EXPECT_EQ(cell->hasDateFormatter(), c.dates) << c.criteria;
        for (int op : c.enabled)
            EXPECT_TRUE(cell->isOperatorEnabled(op)) << c.criteria << " op " << op;
        for (int op : c.disabled)
            EXPECT_FALSE(cell->isOperatorEnabled(op)) << c.criteria << " op " << op;
        // The test does not pick an operator, so this looks at the one setCriteria leaves
        // selected: the new field has to allow it.
        EXPECT_TRUE(cell->isOperatorEnabled(cell->operatorType())) << "the chosen operator stays offered";
        auto* operators = cell->view()->findChild<QComboBox*>(QStringLiteral("operator"));
        // The box keeps the operator number as item data, which gives the row to look up. The
        // item's own flag is checked besides isOperatorEnabled, because it is what greys the entry
        // out for the user.
        const int before = operators->findData(int(QKSearchBefore));
        EXPECT_EQ(operators->model()->flags(operators->model()->index(before, 0)).testFlag(Qt::ItemIsEnabled),
            c.dates);
    }
}

TEST_F(ContactFindSheet, ADateFieldShowsTheMediumStyleAndHandsOverTheDay)
{
    LWFindTableCellController* cell = find.cellControllers().first();
    cell->setCriteria(16);
    cell->setOperatorType(QKSearchAfter);
    struct Case {
        const char* typed;
        const char* shown;
        const char* item;
    };
    // The text shown and the text handed over differ: 2024-12-31 is shown as Dec 31, 2024 but
    // leaves the cell as 2024-12-31 again.
    const Case cases[] = {
        { "Mar 5, 2024", "Mar 5, 2024", "2024-03-05" }, { "2024-12-31", "Dec 31, 2024", "2024-12-31" },
        { "next week", "next week", "next week" }, // no date: kept as typed, matching nothing
    };
    for (const Case& c : cases) {
        field(cell)->setText(QString::fromLatin1(c.typed));
        // setText does not emit editingFinished, which a line edit sends on Return or on losing
        // focus, so the signal is raised by hand to have the typed text parsed and shown anew.
        Q_EMIT field(cell)->editingFinished();
        EXPECT_EQ(field(cell)->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(cell->string(), QString::fromLatin1(c.item)) << c.typed;
    }

    // Another field drops the formatter: the text is handed over as it stands.
    cell->setString(QStringLiteral("2024-03-05"));
    cell->setCriteria(9);
    EXPECT_FALSE(cell->hasDateFormatter());
    EXPECT_FALSE(cell->isOperatorEnabled(QKSearchBefore));
    // No editingFinished follows this time: for a plain text field the text counts as soon as it
    // stands there.
    field(cell)->setText(QStringLiteral("2024-03-05"));
    EXPECT_EQ(cell->string(), "2024-03-05");
    // QKSearchAfter was chosen while the row was a birthday. Field 9 does not offer it, so the
    // switch has to move the choice to another operator.
    EXPECT_NE(cell->operatorType(), int(QKSearchAfter));
}

TEST_F(ContactFindSheet, SearchBuildsTheSessionOfTheRowsAndCancelKeepsIt)
{
    LWFindTableCellController* first = find.cellControllers().first();
    first->setCriteria(3);
    first->setOperatorType(QKSearchBeginsWith);
    first->setString(QStringLiteral("Sm"));
    LWFindTableCellController* second = find.insertRowAfterRowWithController(first);
    ASSERT_TRUE(second);
    second->setCriteria(16);
    second->setOperatorType(QKSearchBefore);
    // setString takes a date in its typed form too; the session below receives it as 1990-01-02.
    second->setString(QStringLiteral("Jan 2, 1990"));
    // Index 1 of the logic box has to come out as QKSearchLogicAny in the session.
    find.window()->findChild<QComboBox*>(QStringLiteral("searchLogic"))->setCurrentIndex(1);

    begin();
    click("Search");
    ASSERT_EQ(codes, QList<qint64> { LWFindWinController::searchReturnCode });
    const auto session = find.searchSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->logic(), QKSearchLogicAny);
    ASSERT_EQ(session->criteria().size(), 2);
    EXPECT_EQ(session->criteria()[0].criteria, 3);
    EXPECT_EQ(session->criteria()[0].operatorType, QKSearchBeginsWith);
    EXPECT_EQ(session->criteria()[0].item, "Sm");
    EXPECT_EQ(session->criteria()[1].criteria, 16);
    EXPECT_EQ(session->criteria()[1].operatorType, QKSearchBefore);
    EXPECT_EQ(session->criteria()[1].item, "1990-01-02");

    begin();
    click("Cancel");
    // This compares pointers: after Cancel the controller still holds the very session of the
    // earlier search, not a rebuilt one.
    EXPECT_EQ(find.searchSession(), session);
    begin();
    click("Clear");
    EXPECT_FALSE(find.searchSession());
    // Cancel and Clear both end with -1001, so the code alone does not tell them apart; a null
    // session does.
    EXPECT_EQ(codes, (QList<qint64> { -1000, -1001, -1001 }));
}

TEST_F(ContactFindSheet, RowsGrowTheWindowDownwardsAndTheLastRowStays)
{
    QDialog* sheet = find.window();
    sheet->move(100, 200);
    // Starting from the height the sheet asks for with one row gives a firm base: added rows must
    // exceed it, and removing them must lead back to exactly this height.
    sheet->resize(500, sheet->sizeHint().height());
    const QRect start = sheet->geometry();
    LWFindTableCellController* first = find.cellControllers().first();

    // A row after the last one is appended; the window grows below its top edge.
    LWFindTableCellController* added = find.insertRowAfterRowWithController(first);
    ASSERT_EQ(find.cellControllers(), (QList<LWFindTableCellController*> { first, added }));
    EXPECT_EQ(sheet->geometry().top(), start.top());
    EXPECT_GT(sheet->height(), start.height());
    LWFindTableCellController* middle = find.insertRowAfterRowWithController(first);
    EXPECT_EQ(find.cellControllers(), (QList<LWFindTableCellController*> { first, middle, added }));

    // A row that is not the sheet's adds nothing.
    std::unique_ptr<LWFindTableCellController> stranger(LWFindTableCellController::contactCellController());
    EXPECT_FALSE(find.insertRowAfterRowWithController(stranger.get()));
    EXPECT_EQ(find.cellControllers().size(), 3);

    find.removeRowWithController(middle);
    find.removeRowWithController(added);
    EXPECT_EQ(find.cellControllers(), QList<LWFindTableCellController*> { first });
    EXPECT_EQ(sheet->height(), start.height());
    // Removing the sole remaining row is ignored, so the list does not become empty.
    find.removeRowWithController(first);
    EXPECT_EQ(find.cellControllers(), QList<LWFindTableCellController*> { first });
}

TEST_F(ContactFindSheet, ABirthdayRowFindsThePeopleBornBeforeTheTypedDay)
{
    QTemporaryDir folder;
    // Declared after the folder, so the library is destroyed before the folder and its database
    // file are deleted.
    QKLibrary library(
        folder.filePath(QStringLiteral("find.qkdb")), QStringLiteral("Find"), QKContactsModelMask);
    ASSERT_TRUE(library.connectWithError(nullptr));
    for (const auto& [first, born] :
        { std::pair { "Early", QDate(1985, 6, 1) }, std::pair { "Late", QDate(1995, 2, 3) } }) {
        auto person = std::make_shared<QKPerson>();
        person->setValue(QString::fromLatin1(first), QKFirstNameProperty);
        // Noon keeps the stored moment well away from both ends of the day, so a shift of a few
        // hours does not change the date.
        person->setValue(QDateTime(born, QTime(12, 0)), QKBirthdayProperty);
        ASSERT_TRUE(library.addRecord(person));
    }
    ASSERT_TRUE(library.save());

    LWFindTableCellController* cell = find.cellControllers().first();
    cell->setCriteria(16);
    cell->setOperatorType(QKSearchBefore);
    field(cell)->setText(QStringLiteral("Jan 1, 1990"));
    Q_EMIT field(cell)->editingFinished();
    begin();
    click("Search");
    const auto session = find.searchSession();
    ASSERT_TRUE(session);
    session->setLibraryForCoreData(&library);
    // The results are read right after this call without waiting, so the test relies on the query
    // being complete when it returns. 1985-06-01 lies before the typed 1990-01-01 and 1995-02-03
    // after it, which leaves one person.
    session->startCoreDataQuery();
    ASSERT_EQ(session->results().size(), 1);
    EXPECT_EQ(session->results()[0]->valueForProperty(QKFirstNameProperty).toString(), "Early");
}
