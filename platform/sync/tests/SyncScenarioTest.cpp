/*
 * Runs pairs of clients through a table of situations and checks that both end up with what the
 * store holds. The parameterized test brings A and B to a common start, lets the row's steps
 * disturb it, then syncs both twice and compares. A row that needs more than the record count adds
 * a check of Ann, made once on A's copy and once on B's. A separate test sends a web of linked
 * contact and calendar records across and follows the links under the receiving client's
 * identifiers.
 */
#include "platform/sync/tests/SyncTestSupport.h"

using namespace platform;

namespace {

struct Scenario {
    const char* name;
    // Runs after A pushed Ann and Bob and B pulled them.
    std::function<void(TestSyncClient& a, TestSyncClient& b)> steps;
    // Number of records in the truth after the closing syncs, with Ann and Bob counted if they are
    // still there.
    int records;
    // May be null. A row that deletes Ann must leave it null, because the lookup would then hand
    // over an empty map.
    std::function<void(const QVariantMap& ann)> check;
};

QString bId(const TestSyncClient& b, const QString& firstName)
{
    return b.idWhere("first name", firstName);
}

const Scenario scenarios[] = {
    { "adds both ways",
        [](TestSyncClient& a, TestSyncClient& b) {
            // Nothing is synced here; the closing rounds carry both adds across. Two records at
            // the start and two new ones make 4.
            a.add(contactEntity, { { "first name", "Cy" } });
            b.add(contactEntity, { { "first name", "Dee" } });
        },
        4, nullptr },
    { "modifies both ways",
        [](TestSyncClient& a, TestSyncClient& b) {
            a.set(a.idWhere("first name", "Ann"), "notes", "from a");
            b.set(bId(b, "Bob"), "notes", "from b");
        },
        2, [](const QVariantMap& ann) { EXPECT_EQ(ann.value("notes"), "from a"); } },
    { "deletes both ways",
        [](TestSyncClient& a, TestSyncClient& b) {
            a.remove(a.idWhere("first name", "Ann"));
            b.remove(bId(b, "Bob"));
        },
        0, nullptr },
    { "one property changed on both sides",
        [](TestSyncClient& a, TestSyncClient& b) {
            // Both sides change the same property. A pushes first, so B's later push wins.
            a.set(a.idWhere("first name", "Ann"), "notes", "a's");
            b.set(bId(b, "Ann"), "notes", "b's");
            ASSERT_TRUE(a.sync());
        },
        2, [](const QVariantMap& ann) { EXPECT_EQ(ann.value("notes"), "b's"); } },
    { "different properties changed on both sides",
        [](TestSyncClient& a, TestSyncClient& b) {
            // Changes are merged property by property, so A's last name survives beside B's note,
            // and B's clear removes the "cook" that Ann started with.
            a.set(a.idWhere("first name", "Ann"), "last name", "Lee");
            b.set(bId(b, "Ann"), "notes", "b's");
            b.clear(bId(b, "Ann"), "job title");
        },
        2,
        [](const QVariantMap& ann) {
            EXPECT_EQ(ann.value("last name"), "Lee");
            EXPECT_EQ(ann.value("notes"), "b's");
            EXPECT_FALSE(ann.contains("job title"));
        } },
    { "whole records pushed, different properties changed",
        [](TestSyncClient& a, TestSyncClient& b) {
            a.set(a.idWhere("first name", "Ann"), "last name", "Lee");
            a.set(a.idWhere("first name", "Ann"), "job title", "chef");
            ASSERT_TRUE(a.sync());
            // B pushes Ann whole: its old job title and missing last name are no changes of its own.
            b.set(bId(b, "Ann"), "notes", "b's");
            b.set(bId(b, "Ann"), "job title", "cook");
            b.clear(bId(b, "Ann"), "last name");
        },
        2,
        [](const QVariantMap& ann) {
            // B's push has to be compared with what B last had. Taken at face value, its "cook"
            // would overwrite "chef" and its missing last name would erase "Lee".
            EXPECT_EQ(ann.value("last name"), "Lee");
            EXPECT_EQ(ann.value("notes"), "b's");
            EXPECT_EQ(ann.value("job title"), "chef");
        } },
    { "slow sync after convergence",
        [](TestSyncClient&, TestSyncClient& b) {
            // B pushes its records again in a slow sync. They must be recognised as the ones
            // already known, so none may come back as an add.
            ASSERT_TRUE(b.sync({ .slow = true }));
            for (const SyncChange& change : b.pulled())
                EXPECT_NE(change.type(), ISyncChangeTypeAdd);
        },
        2, nullptr },
    { "refresh of a client that lost its records",
        [](TestSyncClient&, TestSyncClient& b) {
            // In a refresh, records B no longer has must not be taken for deletes: both come back
            // and the truth still counts 2.
            b.loseAllRecords();
            ASSERT_TRUE(b.sync({ .refresh = true }));
            EXPECT_EQ(b.records().size(), 2);
        },
        2, nullptr },
    { "replace all",
        [](TestSyncClient&, TestSyncClient& b) {
            b.client()->setShouldReplaceClientRecords(true, { contactEntity });
            ASSERT_TRUE(b.sync());
            EXPECT_EQ(b.pulled().size(), 2);
        },
        2, nullptr },
    { "refused add comes again",
        [](TestSyncClient& a, TestSyncClient& b) {
            a.add(contactEntity, { { "first name", "Cy" } });
            ASSERT_TRUE(a.sync());
            // Refuses adds only, so B is without Cy for now. A refused change stays due, and the
            // closing rounds must deliver it to reach 3 records.
            ASSERT_TRUE(b.sync({ .refuse = [](const SyncChange& change) { return change.type() == 1; } }));
            EXPECT_TRUE(bId(b, "Cy").isEmpty());
        },
        3, nullptr },
    { "session dropped after its pull, before commit",
        [](TestSyncClient& a, TestSyncClient& b) {
            a.add(contactEntity, { { "first name", "Cy" } });
            ASSERT_TRUE(a.sync());
            ASSERT_TRUE(b.sync({ .stopAfterPull = true }));
            EXPECT_TRUE(bId(b, "Cy").isEmpty());
        },
        3, nullptr },
};

} // namespace

class SyncScenario : public SyncTest, public testing::WithParamInterface<Scenario> { };

TEST_P(SyncScenario, BothClientsEndWithTheTruth)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    a.add(contactEntity, { { "first name", "Ann" }, { "job title", "cook" } });
    a.add(contactEntity, { { "first name", "Bob" } });
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    // A failed ASSERT inside the steps returns only from the lambda, and the rest of this test
    // still runs.
    GetParam().steps(a, b);
    // In the first round A pushes, then B pushes and pulls A's changes. The second round brings
    // B's changes to A and gives B whatever was still due, such as a corrected relationship.
    for (TestSyncClient* client : { &a, &b, &a, &b })
        ASSERT_TRUE(client->sync());
    EXPECT_EQ(truthFor(a).size(), GetParam().records);
    expectHoldsTruth(a);
    expectHoldsTruth(b);
    if (GetParam().check) {
        GetParam().check(a.records().value(a.idWhere("first name", "Ann")));
        GetParam().check(b.records().value(bId(b, "Ann")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SyncScenario, testing::ValuesIn(scenarios), [](const testing::TestParamInfo<Scenario>& info) {
        // googletest accepts only letters, digits and underscores in these names, so "adds both
        // ways" becomes "addsbothways". Two rows must not become equal once their other characters
        // are dropped.
        std::string name;
        for (const char* c = info.param.name; *c; ++c) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can have.
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        }
        return name;
    });

TEST_F(SyncTest, ContactAndEventReachTheOtherClientWithItsIdentifiersInEveryRelationship)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    const QString ann = a.add(contactEntity, { { "first name", "Ann" }, { "last name", "Lee" } });
    const QString phone = a.add(
        phoneEntity, { { "type", "mobile" }, { "value", "555 0100" }, { "contact", QStringList { ann } } });
    const QString email = a.add("com.apple.contacts.Email Address",
        { { "type", "work" }, { "value", "ann@example.com" }, { "contact", QStringList { ann } } });
    a.add("com.apple.contacts.Street Address",
        { { "type", "home" }, { "street", "1 Main St" }, { "city", "Springfield" },
            { "contact", QStringList { ann } } });
    // Contact and phone name each other, so one side can be filled in only after both have
    // identifiers.
    a.set(ann, "primary phone number", QStringList { phone });
    a.set(ann, "primary email address", QStringList { email });

    const QString calendar = a.add("com.apple.calendars.Calendar", { { "title", "Work" } });
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    const QString event = a.add("com.apple.calendars.Event",
        { { "summary", "Stand-up" }, { "start date", start }, { "end date", start.addSecs(900) },
            { "calendar", QStringList { calendar } } });
    a.add("com.apple.calendars.DisplayAlarm",
        { { "triggerduration", qint64(-900) }, { "owner", QStringList { event } } });
    a.add("com.apple.calendars.AudioAlarm",
        { { "triggerduration", qint64(-60) }, { "sound", "Basso" }, { "owner", QStringList { event } } });
    a.add("com.apple.calendars.Recurrence",
        { { "frequency", "weekly" }, { "interval", qint64(1) },
            { "bydaydays", QVariantList { "monday", "friday" } }, { "owner", QStringList { event } } });
    // B syncs twice because a relationship may reach it before the record it names has an
    // identifier at B; the second session corrects that.
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    ASSERT_TRUE(b.sync());
    ASSERT_TRUE(a.sync());
    // Contact, phone, email, street address, calendar, event, two alarms and a recurrence.
    EXPECT_EQ(b.records().size(), 9);
    expectHoldsTruth(a);
    expectHoldsTruth(b);
    // Records are found by their values, since B keeps them under identifiers of its own.
    const QString bEvent = b.idWhere("summary", "Stand-up");
    const QString bAnn = b.idWhere("first name", "Ann");
    EXPECT_EQ(b.records().value(bEvent).value("calendar").toStringList(),
        QStringList { b.idWhere("title", "Work") });
    EXPECT_EQ(
        b.records().value(b.idWhere("sound", "Basso")).value("owner").toStringList(), QStringList { bEvent });
    EXPECT_EQ(b.records().value(b.idWhere("frequency", "weekly")).value("owner").toStringList(),
        QStringList { bEvent });
    EXPECT_EQ(b.records().value(bAnn).value("primary phone number").toStringList(),
        QStringList { b.idWhere("value", "555 0100") });
    EXPECT_EQ(b.records().value(b.idWhere("city", "Springfield")).value("contact").toStringList(),
        QStringList { bAnn });
}
