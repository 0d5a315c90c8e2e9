/*
 * Tests the sorting rules of the calendar list, from header clicks to ordered rows. Parameterized
 * cases feed a criteria list and a click into the sorter and compare the list that comes back;
 * further tests follow a chain of clicks, the indicator image names, and the stored form of the
 * criteria. The last test sorts a mixed list of events and tasks in place and compares the unique
 * ids, so one list is reordered again and again under different criteria.
 */
#include "Organizer/Source/calendar/LWCalendarListSorting.h"

#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using Criteria = QList<LWListSortCriterion>;

// One header click: the criteria before it, the column clicked, whether Shift was held, and the
// criteria expected afterwards. The name becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct ClickCase {
    const char* name;
    Criteria before;
    const char* column;
    bool shift;
    Criteria after;
};

const LWListSortCriterion endUp { "endDateForRecurrence", true };
const LWListSortCriterion titleUp { "summary", true };
const LWListSortCriterion titleDown { "summary", false };

class HeaderClickTest : public testing::TestWithParam<ClickCase> { };

TEST_P(HeaderClickTest, ChangesTheCriteria)
{
    const ClickCase& c = GetParam();
    EXPECT_EQ(
        LWCalendarListSorting::criteriaAfterHeaderClick(c.before, QString::fromLatin1(c.column), c.shift),
        c.after);
}

// A full list, used as both input and expected result to show that a sixth column is ignored. It
// copies the constants above, so it has to be defined after them.
const Criteria fiveCriteria { endUp, titleUp, { "status", true }, { "location", true },
    { "priority", false } };

INSTANTIATE_TEST_SUITE_P(Clicks, HeaderClickTest,
    testing::Values(ClickCase { "TitleInvertsInPlace", LWCalendarListSorting::defaultCriteria(), "summary",
                        false, { endUp, titleDown } },
        ClickCase { "OtherColumnReplacesAll", LWCalendarListSorting::defaultCriteria(), "startDate", false,
            { { "startDate", true } } },
        ClickCase { "ShiftAppendsAscending", { endUp, titleDown }, "location", true,
            { endUp, titleDown, { "location", true } } },
        ClickCase {
            "ShiftRemovesACriterion", { endUp, titleDown }, "endDateForRecurrence", true, { titleDown } },
        ClickCase { "ShiftKeepsTheLastCriterion", { titleUp }, "summary", true, { titleUp } },
        ClickCase { "ShiftStopsAtFive", fiveCriteria, "url", true, fiveCriteria }),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

} // namespace

TEST(LWCalendarListSorting, ShiftClicksNeverMakeASixthCriterion)
{
    Criteria criteria = LWCalendarListSorting::defaultCriteria();
    // The default list holds two criteria, so status, location and priority fill places 3 to 5,
    // and the Shift-clicks on url and startDate change nothing.
    for (const char* column : { "status", "location", "priority", "url", "startDate" })
        criteria
            = LWCalendarListSorting::criteriaAfterHeaderClick(criteria, QString::fromLatin1(column), true);
    ASSERT_EQ(criteria.size(), 5);
    EXPECT_EQ(criteria.last().columnName, "priority");
    // The image name joins the direction and the criterion's place counted from 1; a column that
    // isn't a criterion gets an empty name.
    EXPECT_EQ(LWCalendarListSorting::indicatorImageName(criteria, "endDateForRecurrence"), "Up1");
    EXPECT_EQ(LWCalendarListSorting::indicatorImageName(criteria, "priority"), "Up5");
    EXPECT_EQ(LWCalendarListSorting::indicatorImageName(criteria, "url"), "");
    EXPECT_EQ(LWCalendarListSorting::indicatorImageName(criteria, "startDate"), "");
    // A plain click on a column already in the list only inverts it, so summary keeps second place
    // and turns from Up2 to Down2.
    criteria = LWCalendarListSorting::criteriaAfterHeaderClick(criteria, "summary", false);
    EXPECT_EQ(LWCalendarListSorting::indicatorImageName(criteria, "summary"), "Down2");
}

TEST(LWCalendarListSorting, StoredCriteriaReadEndDateAsEndOrDue)
{
    // Three stored entries give two criteria: the one without a column name is dropped, and
    // endDate is read as endDateForRecurrence with its direction kept.
    const QVariantList stored { QVariantMap { { "SortColumnName", "endDate" }, { "SortUp", false } },
        QVariantMap { { "SortUp", true } },
        QVariantMap { { "SortColumnName", "summary" }, { "SortUp", true } } };
    const Criteria read = LWCalendarListSorting::criteriaFromPropertyList(stored);
    EXPECT_EQ(read, (Criteria { { "endDateForRecurrence", false }, titleUp }));
    EXPECT_EQ(
        LWCalendarListSorting::criteriaFromPropertyList(LWCalendarListSorting::propertyList(read)), read);
}

TEST(LWCalendarListSorting, SortsByTheCriteriaThenTheUniqueId)
{
    const QTimeZone zone("Europe/Berlin");
    // A null title leaves the summary unset, which gives the sort a missing value to place.
    const auto event = [&](const char* id, const char* title, int day) {
        auto record = std::make_shared<QKDMCalendarEvent>(QString::fromLatin1(id));
        if (title)
            record->setSummary(QString::fromLatin1(title));
        record->setStartDate(QDateTime(QDate(2024, 5, day), QTime(9, 0), zone));
        record->setEndDate(QDateTime(QDate(2024, 5, day), QTime(10, 0), zone));
        return record;
    };
    auto task = std::make_shared<QKDMCalendarTask>(QStringLiteral("t1"));
    task->setSummary(QStringLiteral("alpha"));
    task->setDueDate(QDateTime(QDate(2024, 5, 2), QTime(12, 0), zone));
    auto done = std::make_shared<QKDMCalendarTask>(QStringLiteral("t2"));
    done->setCompletionDate(QDateTime(QDate(2024, 5, 1), QTime(12, 0), zone));
    // e3 stands before e2 on purpose: their titles differ only in case and their dates are equal,
    // so only the unique id can put e2 first.
    QKRecordList rows { event("e3", "Beta", 2), event("e2", "beta", 2), event("e1", nullptr, 1), task, done };

    const auto ids = [&] {
        QStringList list;
        for (const auto& row : rows)
            list.append(row->uniqueId());
        return list;
    };
    // Missing values first, text without case, equal rows by unique id.
    LWCalendarListSorting::sortRows(rows, { titleUp });
    EXPECT_EQ(ids(), (QStringList { "e1", "t2", "t1", "e2", "e3" }));
    LWCalendarListSorting::sortRows(rows, LWCalendarListSorting::defaultCriteria());
    // For tasks this column reads the due date. t2 has none and comes first, then e1 on 1 May, e2
    // and e3 on 2 May at 10:00, and t1 the same day at 12:00.
    EXPECT_EQ(ids(), (QStringList { "t2", "e1", "e2", "e3", "t1" }));
    // Tasks (without a completion date first) before all events.
    LWCalendarListSorting::sortRows(rows, { { "completionDate", true } });
    EXPECT_EQ(ids(), (QStringList { "t1", "t2", "e1", "e2", "e3" }));
    LWCalendarListSorting::sortRows(rows, { { "completionDate", false } });
    // Descending order turns round the groups and the tasks within them, but the events, which
    // tie, still run upwards by unique id.
    EXPECT_EQ(ids(), (QStringList { "e1", "e2", "e3", "t2", "t1" }));
}
