/*
 * Runs contact and calendar searches, direct people queries, duplicate detection and name ordering
 * against a small library. The contact tests share four people saved during set-up, and their
 * names are chosen for case, wildcard characters, quotes and phone formatting. A session is given
 * its criteria and library first, then started, and its results are read right after the start
 * call returns.
 */
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKCalendarSearchSession.h"
#include "frameworks/QKDataModel/QKContactSearchSession.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPeopleQueries.h"
#include "frameworks/QKDataModel/QKProperties.h"

namespace {

class Searches : public LibraryFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the people below are added to its library.
        LibraryFixture::SetUp();
        add("Ada", "Lovelace", "+44 (20) 7946-0958", "Ada@Example.org");
        add("Σοφία", "Kovalevskaya", "555 0100", "sofia@example.org");
        add("100%_Real", "O'Brien", "", "");
        // Same name as the first person but another address and no phone: a duplicate by name,
        // which searches by phone or by the first address must leave out.
        add("Ada", "Lovelace", "", "other@example.org");
        ASSERT_TRUE(library->save());
    }

    void add(const QString& first, const QString& last, const QString& phone, const QString& email)
    {
        auto person = added<QKPerson>(*library);
        person->setValue(first, QKFirstNameProperty);
        person->setValue(last, QKLastNameProperty);
        for (const auto& [value, property] :
            { std::pair { phone, QKPhoneNumbersProperty }, std::pair { email, QKEmailAddressesProperty } }) {
            // An empty phone or address leaves the property unset instead of storing a multi-value
            // with an empty entry.
            if (value.isEmpty())
                continue;
            QKMultiValue multi;
            multi.addValue(value, QKLabelWork);
            person->setValue(QVariant::fromValue(multi), property);
        }
    }

    QStringList found(const QList<QKSearchCriterion>& criteria, int logic)
    {
        QKContactSearchSession session(logic);
        for (const QKSearchCriterion& c : criteria)
            session.addCriteria(c.criteria, c.operatorType, c.item);
        session.setLibraryForCoreData(library.get());
        // The probe has to exist before the query starts, or it would miss the notification. The
        // count is checked straight after the call, so the query must finish, and announce it
        // once, before returning.
        NotificationProbe finished(QKContactSearchSessionDidFinishNotification, &session);
        session.startCoreDataQuery();
        EXPECT_EQ(finished.count, 1);
        return names(session.results());
    }

    // The names are not sorted, so expected lists must follow the order in which the people are
    // returned.
    static QStringList names(const QKRecordList& people)
    {
        QStringList result;
        for (const QKRecordRef& person : people)
            result.append(qkRecordCast<QKPerson>(person)->fullName());
        return result;
    }
};

} // namespace

TEST_F(Searches, ContactSessionsMatchByCriteriaOperatorAndLogic)
{
    // The phone row matches on digits alone: 79460958 is part of 442079460958, however the stored
    // number is written. "%_" finds only the name that really contains it, and a lone "%" finds
    // nobody, so neither acts as a wildcard. With logic 2 one matching criterion is enough, which
    // is how K and O bring one person each. The last row is empty because everybody has an "a" in
    // their name.
    const struct {
        const char* what;
        QList<QKSearchCriterion> criteria;
        int logic;
        QStringList expected;
    } cases[] = {
        { "quick search words all match",
            { { 19, QKSearchContains, "ada" }, { 19, QKSearchContains, "LOVE" } }, 1,
            { "Ada Lovelace", "Ada Lovelace" } },
        { "case folding beyond ASCII", { { 23, QKSearchBeginsWith, "ΣΟΦ" } }, 2, { "Σοφία Kovalevskaya" } },
        { "any of two", { { 22, QKSearchBeginsWith, "K" }, { 22, QKSearchBeginsWith, "O" } }, 2,
            { "Σοφία Kovalevskaya", "100%_Real O'Brien" } },
        { "percent and underscore are literal", { { 19, QKSearchContains, "%_" } }, 1,
            { "100%_Real O'Brien" } },
        { "a lone percent matches only itself", { { 23, QKSearchIs, "%" } }, 1, {} },
        { "quotes are literal", { { 22, QKSearchIs, "o'brien" } }, 1, { "100%_Real O'Brien" } },
        { "phone digits", { { 10, QKSearchContains, "7946 0958" } }, 1, { "Ada Lovelace" } },
        { "e-mail is", { { 11, QKSearchIs, "ada@example.ORG" } }, 1, { "Ada Lovelace" } },
        { "does not contain", { { 19, QKSearchDoesNotContain, "a" } }, 1, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.criteria, c.logic), c.expected) << c.what;
}

TEST_F(Searches, SessionsKeepToTheirGroup)
{
    auto group = added<QKGroup>(*library);
    // More than one person has an "a" in the first name, so a single result shows that the group
    // limits the search.
    group->addMember(library->people().first());
    ASSERT_TRUE(library->save());
    QKContactSearchSession session(QKSearchLogicAll);
    session.addCriteria(23, QKSearchContains, "a");
    session.setLibraryForCoreData(library.get());
    session.setGroup(group);
    session.startCoreDataQuery();
    EXPECT_EQ(session.results().size(), 1);
}

TEST_F(Searches, PeopleByPhoneEmailNameStartAndDuplicates)
{
    // The national form is 02079460958 and the stored number 442079460958. They differ at the
    // front but share the ending 2079460958, which is what lets them match.
    EXPECT_EQ(names(qkPeopleWithPhoneNumber(*library, "020 7946 0958")), QStringList { "Ada Lovelace" });
    EXPECT_TRUE(qkPeopleWithPhoneNumber(*library, "0958").isEmpty()) << "too few digits to match an end";
    // Neither the surrounding spaces nor the letter case of the address count.
    EXPECT_EQ(names(qkPeopleWithEmailAddress(*library, " SOFIA@example.org ")),
        QStringList { "Σοφία Kovalevskaya" });
    // The text runs across the space into the last name, so it is matched against the full name;
    // both Adas fit.
    EXPECT_EQ(qkPeopleWithFullNameBeginningWith(*library, "ada l").size(), 2);
    const QList<QKRecordList> duplicates = qkDuplicatePeople(*library);
    ASSERT_EQ(duplicates.size(), 1);
    EXPECT_EQ(names(duplicates.first()), QStringList({ "Ada Lovelace", "Ada Lovelace" }));
}

TEST_F(Searches, CalendarSessionsSearchTheGivenLibraries)
{
    auto calendar = added<QKDMCalendar>(*library);
    calendar->setTitle("Home");
    for (const QString& summary : { "Dentist", "Dinner with Ada" }) {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(summary);
        calendar->addEvent(event);
        library->addRecord(event);
    }
    ASSERT_TRUE(library->save());
    // "din" begins Dinner but not Dentist, and letter case is ignored.
    auto session
        = QKCalendarSearchSession::searchSessionWithLogic(QKSearchLogicAll, 1, QKSearchBeginsWith, "din");
    session->setLibrariesForInternalSearch({ library.get() });
    session->startInternalEventQuery();
    ASSERT_EQ(session->eventResults().size(), 1);
    EXPECT_EQ(qkRecordCast<QKDMCalendarEvent>(session->eventResults().first())->summary(), "Dinner with Ada");
    // This session matches the title of the calendar rather than the events' own text, so both
    // events in Home come back.
    auto byCalendar
        = QKCalendarSearchSession::searchSessionWithLogic(QKSearchLogicAll, 8, QKSearchIs, "home");
    byCalendar->setLibrariesForInternalSearch({ library.get() });
    byCalendar->startInternalEventQuery();
    EXPECT_EQ(byCalendar->eventResults().size(), 2);
}

TEST_F(Searches, ImportedPeopleFindTheirDuplicatesByNameOrEmail)
{
    // Builds a person that is never added to the library, as one just read from elsewhere would
    // be. An empty address leaves that property unset.
    const auto imported = [](const QString& first, const QString& last, const QString& email) {
        auto person = std::make_shared<QKPerson>();
        person->setValue(first, QKFirstNameProperty);
        person->setValue(last, QKLastNameProperty);
        if (!email.isEmpty()) {
            QKMultiValue multi;
            multi.addValue(email, QKLabelHome);
            person->setValue(QVariant::fromValue(multi), QKEmailAddressesProperty);
        }
        return person;
    };
    // In order: a match by name in other letter case, a match by address although the name
    // differs, no match at all, and a person with nothing to compare.
    const QList<QKPersonRef> people { imported("ada", "LOVELACE", ""),
        imported("Sonja", "K.", "SOFIA@example.org"), imported("Nobody", "Here", "nobody@example.org"),
        imported("", "", "") };
    // The result has one list for each person given, in the same order, and an empty list where
    // nobody matches, so the indexes can be used side by side.
    const QList<QKRecordList> matches = qkDuplicatesOfPeople(*library, people);
    ASSERT_EQ(matches.size(), 4);
    EXPECT_EQ(names(matches[0]), QStringList({ "Ada Lovelace", "Ada Lovelace" }));
    EXPECT_EQ(names(matches[1]), QStringList { "Σοφία Kovalevskaya" });
    EXPECT_TRUE(matches[2].isEmpty());
    EXPECT_TRUE(matches[3].isEmpty()) << "an empty name matches nobody";
}

TEST_F(Searches, NamesSortByLastNameThenFirst)
{
    // "adams" and "Adams" count as the same last name, so Bob comes before Zed by first name; a
    // comparison by case would put "Adams" first. Against Baker the last name decides, although
    // Zed comes after Amy.
    QKPerson a, b, c;
    a.setValue("Zed", QKFirstNameProperty);
    a.setValue("Adams", QKLastNameProperty);
    b.setValue("Amy", QKFirstNameProperty);
    b.setValue("Baker", QKLastNameProperty);
    c.setValue("Bob", QKFirstNameProperty);
    c.setValue("adams", QKLastNameProperty);
    EXPECT_TRUE(qkCompareNamesAscending(c, a));
    EXPECT_TRUE(qkCompareNamesAscending(a, b));
    EXPECT_FALSE(qkCompareNamesAscending(b, a));
    // A person is not before itself: sorting functions such as std::sort need equal elements to
    // compare false both ways.
    EXPECT_FALSE(qkCompareNamesAscending(a, a));
}
