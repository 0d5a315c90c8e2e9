/*
 * Checks the rules of a single session: what a push may contain, what a pull delivers, and what
 * survives when the session is cut short. Plain cases go through the sync call of TestSyncClient;
 * tests that have to stop midway or make a wrong call drive SyncSession directly. A full session
 * begins, pushes, prepares to pull, walks the change enumerator, accepts changes, commits and
 * finishes, in that order. The store holds one session at a time, so a test must finish its own
 * before it lets another client sync. Results are read from the clients' records and from the
 * truth.
 */
#include "platform/sync/tests/SyncTestSupport.h"

#include "platform/sync/SyncException.h"
#include "platform/sync/SyncSession.h"

using namespace platform;

namespace {

// Worked out anew at each call, so every step that takes a limit gets a full 10 seconds.
QDateTime soon()
{
    return QDateTime::currentDateTimeUtc().addSecs(10);
}

QVariantList entries(const QString& entity, const QVariantMap& values)
{
    // The entity name goes in first, followed by one set entry per property in key order. For a
    // contact with only a first name this gives two entries.
    QVariantList list { SyncChange::setEntry(ISyncRecordEntityNameKey, entity) };
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        list.append(SyncChange::setEntry(it.key(), it.value()));
    return list;
}

} // namespace

TEST_F(SyncTest, PushedRecordsReachTheOtherClientUnderItsIdentifiers)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    // The phone names the contact before the contact is pushed.
    const QString phone = a.add(phoneEntity, { { "type", "work" }, { "value", "555 0100" } });
    const QString ann = a.add(contactEntity, { { "first name", "Ann" } });
    a.set(phone, "contact", QStringList { ann });
    a.set(ann, "primary phone number", QStringList { phone });
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    ASSERT_EQ(b.records().size(), 2);
    const QString bAnn = b.idWhere("first name", "Ann");
    // B files the record under an identifier that starts with its own client identifier, so A's
    // identifier cannot be used to look it up here.
    EXPECT_TRUE(bAnn.startsWith("com.example.b-"));
    EXPECT_EQ(b.records().value(b.idWhere("value", "555 0100")).value("contact").toStringList(),
        QStringList { bAnn });
    // The contact came before the phone had B's identifier; the next session corrects it.
    ASSERT_TRUE(b.sync());
    expectHoldsTruth(a);
    expectHoldsTruth(b);
    EXPECT_EQ(b.records().value(bAnn).value("primary phone number").toStringList(),
        QStringList { b.idWhere("value", "555 0100") });
}

TEST_F(SyncTest, ARelationshipNamesARecordTheClientAlreadyHasInTheSameSession)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    // The alarm's entity comes before the event's among the client's entities.
    const QString event = a.add("com.apple.calendars.Event", { { "summary", "Standup" } });
    const QString alarm = a.add("com.apple.calendars.DisplayAlarm", { { "description", "Soon" } });
    a.set(alarm, "owner", QStringList { event });
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    const QString bEvent = b.idWhere("summary", "Standup");
    ASSERT_FALSE(bEvent.isEmpty());
    // B gets only one session here. The alarm must already name the event by B's identifier,
    // although the alarm's entity comes first in the client's order. Unlike the contact and phone
    // above, these two do not name each other, so one session is enough.
    EXPECT_EQ(b.records().value(b.idWhere("description", "Soon")).value("owner").toStringList(),
        QStringList { bEvent });
    expectHoldsTruth(b);
}

TEST_F(SyncTest, ChangesThatDoNotFitAreRefusedAndNothingIsStored)
{
    TestSyncClient a(manager(), "com.example.a");
    // Each change has something wrong with its entity, a property, a value, an entry, its type or
    // its identifier. Type 1 is an add and 2 a modify; 7 is no known type. The cases share the
    // identifier "r", apart from the one without any, so a change that slipped through would show
    // up in the truth under that name.
    const struct {
        const char* name;
        SyncChange change;
    } cases[] = {
        { "unknown entity", SyncChange::changeWithType(1, "r", entries("com.x.Thing", {})) },
        { "no entity", SyncChange::changeWithType(1, "r", { SyncChange::setEntry("first name", "x") }) },
        { "unknown property",
            SyncChange::changeWithType(1, "r", entries(contactEntity, { { "shoe size", "9" } })) },
        { "text for a date",
            SyncChange::changeWithType(1, "r", entries(contactEntity, { { "birthday", "today" } })) },
        { "number for text",
            SyncChange::changeWithType(1, "r", entries(contactEntity, { { "first name", 7 } })) },
        { "value outside the enumeration",
            SyncChange::changeWithType(1, "r", entries(phoneEntity, { { "type", "carrier pigeon" } })) },
        { "two targets of a to-one relationship",
            SyncChange::changeWithType(
                1, "r", entries(phoneEntity, { { "contact", QStringList { "x", "y" } } })) },
        { "empty identifier in a relationship",
            SyncChange::changeWithType(1, "r", entries(phoneEntity, { { "contact", QStringList { "" } } })) },
        { "relationship that is not identifiers",
            SyncChange::changeWithType(1, "r", entries(phoneEntity, { { "contact", "x" } })) },
        { "unknown action",
            SyncChange::changeWithType(1, "r",
                { SyncChange::setEntry(ISyncRecordEntityNameKey, contactEntity),
                    QVariantMap { { "name", "first name" }, { "action", "drop" } } }) },
        { "entry that is not a dictionary",
            SyncChange::changeWithType(
                1, "r", { SyncChange::setEntry(ISyncRecordEntityNameKey, contactEntity), "x" }) },
        { "unknown type", SyncChange::changeWithType(7, "r", entries(contactEntity, {})) },
        { "no identifier", SyncChange::changeWithType(1, "", entries(contactEntity, {})) },
        { "modify of an unknown record",
            SyncChange::changeWithType(2, "r", { SyncChange::setEntry("first name", "x") }) },
    };
    // One session serves all the cases, which also shows that a refused push leaves the session
    // usable.
    std::shared_ptr<SyncSession> session
        = manager().beginSessionWithClient(a.client(), a.client()->enabledEntityNames(), soon());
    ASSERT_TRUE(session);
    for (const auto& c : cases) {
        try {
            session->pushChange(c.change);
            // ADD_FAILURE records the failure and lets the loop go on to the next case, where FAIL
            // would leave the test.
            ADD_FAILURE() << c.name;
        } catch (const SyncException& exception) {
            EXPECT_FALSE(exception.reason().isEmpty()) << c.name;
        }
    }
    session->pushChange(
        SyncChange::changeWithType(1, "kept", entries(contactEntity, { { "first name", "Ann" } })));
    ASSERT_TRUE(session->prepareToPullChangesForEntityNames(session->entityNames(), soon()));
    session->clientCommittedAcceptedChanges();
    session->finishSyncing();
    // Only the valid push made after the refusals is stored; no trace of "r" remains.
    EXPECT_EQ(truthFor(a).keys(), QStringList { "kept" });
}

TEST_F(SyncTest, FastSyncDeliversOneChangePerRecordWithTheChangedProperties)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    const QString ann
        = a.add(contactEntity, { { "first name", "Ann" }, { "last name", "Lee" }, { "notes", "n" } });
    const QString bob = a.add(contactEntity, { { "first name", "Bob" } });
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    // A changes Ann in two separate sessions while B stays away. B must then get one change that
    // sums up both, not one for each session.
    a.set(ann, "first name", "Anne");
    ASSERT_TRUE(a.sync());
    a.clear(ann, "notes");
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    ASSERT_EQ(b.pulled().size(), 1);
    const SyncChange& change = b.pulled().first();
    EXPECT_EQ(change.type(), ISyncChangeTypeModify);
    EXPECT_EQ(change.recordIdentifier(), b.idWhere("first name", "Anne"));
    // The entries hold the entity name and the two properties that changed. The last name is not
    // among them, but the change's full record still carries it, as the next check shows.
    EXPECT_EQ(change.changes(),
        (QVariantList { SyncChange::setEntry(ISyncRecordEntityNameKey, contactEntity),
            SyncChange::setEntry("first name", "Anne"), SyncChange::clearEntry("notes") }));
    EXPECT_EQ(change.record().value("last name"), "Lee");
    EXPECT_EQ(change.recordEntityName(), contactEntity);
    // Nothing new: nothing pulled. A delete comes as a delete.
    ASSERT_TRUE(b.sync());
    EXPECT_TRUE(b.pulled().isEmpty());
    a.remove(bob);
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    ASSERT_EQ(b.pulled().size(), 1);
    EXPECT_EQ(b.pulled().first().type(), ISyncChangeTypeDelete);
    expectHoldsTruth(b);
}

TEST_F(SyncTest, SlowSyncMatchesIdentityAndPullsWhatTheClientDidNotPush)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    const QString ann = a.add(contactEntity, { { "first name", "Ann" }, { "last name", "Lee" } });
    a.add(phoneEntity, { { "type", "home" }, { "value", "1" }, { "contact", QStringList { ann } } });
    a.add(contactEntity, { { "first name", "Cy" } });
    ASSERT_TRUE(a.sync());
    // B has the same contact and phone already, and one of its own; its first session is slow.
    const QString bAnn
        = b.add(contactEntity, { { "first name", "Ann" }, { "last name", "Lee" }, { "notes", "b" } });
    b.add(phoneEntity, { { "type", "home" }, { "value", "1" }, { "contact", QStringList { bAnn } } });
    b.add(contactEntity, { { "first name", "Dee" } });
    ASSERT_TRUE(b.sync());
    // A pushed three records and B has three, of which Ann and her phone are the same: 3 + 3 - 2 =
    // 4. Without matching by identity there would be 6.
    EXPECT_EQ(truthFor(b).size(), 4);
    EXPECT_EQ(b.records().size(), 4);
    ASSERT_TRUE(a.sync());
    expectHoldsTruth(a);
    expectHoldsTruth(b);
    // Matching also merges: the note that only B had reaches A's copy of Ann.
    EXPECT_EQ(a.records().value(ann).value("notes"), "b");
}

// A slow push cut short (here: the phone without its contact) leaves nothing
// that keeps the full push from matching the contact by identity.
TEST_F(SyncTest, APartOfASlowPushNamingARecordItLacksWaitsForTheFullPush)
{
    TestSyncClient a(manager(), "com.example.a");
    const QString ann = a.add(contactEntity, { { "first name", "Ann" } });
    a.add(phoneEntity, { { "type", "home" }, { "value", "1" }, { "contact", QStringList { ann } } });
    ASSERT_TRUE(a.sync());
    TestSyncClient b(manager(), "com.example.b");
    const QString bAnn = b.add(contactEntity, { { "first name", "Ann" } });
    const QVariantMap phone { { "type", "home" }, { "value", "1" }, { "contact", QStringList { bAnn } } };
    const QString bPhone = b.add(phoneEntity, phone);
    {
        // The block ends the life of this session before B syncs in full below.
        std::shared_ptr<SyncSession> session
            = manager().beginSessionWithClient(b.client(), b.client()->enabledEntityNames(), soon());
        ASSERT_TRUE(session);
        // B has not completed a session yet, so the store asks for all its records of this entity.
        ASSERT_TRUE(session->shouldPushAllRecordsForEntityName(phoneEntity));
        // The phone names a contact that this session has not pushed and B has not delivered
        // before, so the store cannot resolve the relationship yet.
        session->pushChange(SyncChange::changeWithType(1, bPhone, entries(phoneEntity, phone)));
        session->cancelSyncing();
    }
    ASSERT_TRUE(b.sync());
    ASSERT_TRUE(a.sync());
    // One contact and one phone. If the cut-short push had been stored as a new phone, or the
    // contact had not been matched, A would have received extra records.
    EXPECT_EQ(a.records().size(), 2);
    EXPECT_EQ(truthFor(b).size(), 2);
    expectHoldsTruth(a);
    expectHoldsTruth(b);
}

TEST_F(SyncTest, RefreshGivesBackWhatAClientLost)
{
    TestSyncClient a(manager(), "com.example.a");
    a.add(contactEntity, { { "first name", "Ann" } });
    a.add(contactEntity, { { "first name", "Bob" } });
    ASSERT_TRUE(a.sync());
    // The client is left without records while the store still knows what it had. With refresh
    // set, that gap is filled again and not read as two deletes.
    a.loseAllRecords();
    ASSERT_TRUE(a.sync({ .refresh = true }));
    EXPECT_EQ(a.records().size(), 2);
    EXPECT_EQ(truthFor(a).size(), 2);
    expectHoldsTruth(a);
}

TEST_F(SyncTest, ReplaceAllRefillsTheClientFromTheTruth)
{
    TestSyncClient a(manager(), "com.example.a");
    a.add(contactEntity, { { "first name", "Ann" } });
    a.add(contactEntity, { { "first name", "Bob" } });
    ASSERT_TRUE(a.sync());
    a.client()->setShouldReplaceClientRecords(true, { contactEntity });
    EXPECT_TRUE(a.client()->shouldReplaceClientRecordsForEntityName(contactEntity));
    ASSERT_TRUE(a.sync());
    // The client still has both records, yet in this mode they are delivered in full, as adds.
    EXPECT_EQ(a.pulled().size(), 2);
    for (const SyncChange& change : a.pulled())
        EXPECT_EQ(change.type(), ISyncChangeTypeAdd);
    // The request holds for one completed sync. The session after it has nothing left to deliver.
    EXPECT_FALSE(a.client()->shouldReplaceClientRecordsForEntityName(contactEntity));
    expectHoldsTruth(a);
    ASSERT_TRUE(a.sync());
    EXPECT_TRUE(a.pulled().isEmpty());
}

TEST_F(SyncTest, SamePropertyChangedTwiceLaterPushWinsAndTheConflictIsRecorded)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    const QString ann = a.add(contactEntity, { { "first name", "Ann" }, { "last name", "Lee" } });
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    const QString bAnn = b.idWhere("first name", "Ann");
    a.set(ann, "first name", "Anne");
    a.set(ann, "last name", "Li");
    b.set(bAnn, "first name", "Anna");
    b.set(bAnn, "notes", "met");
    // A's push comes first and B's second, so B wins where both changed the same property. The
    // last sync of A is needed to bring B's values back to it.
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    ASSERT_TRUE(a.sync());
    for (const TestSyncClient* client : { &a, &b }) {
        const QVariantMap record = client->records().first();
        EXPECT_EQ(record.value("first name"), "Anna");
        EXPECT_EQ(record.value("last name"), "Li");
        EXPECT_EQ(record.value("notes"), "met");
        expectHoldsTruth(*client);
    }
    const QList<SyncConflict> conflicts = manager().conflicts();
    // Only the first name was changed on both sides. The last name was changed by A alone and the
    // note by B alone, so those merge without a conflict.
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(conflicts.first().property, "first name");
    // The winner is the client that pushed later, and the value that lost is kept in the entry
    // beside the one that won.
    EXPECT_EQ(conflicts.first().winner, "com.example.b");
    EXPECT_EQ(conflicts.first().loser, "com.example.a");
    EXPECT_EQ(conflicts.first().winnerValue, "Anna");
    EXPECT_EQ(conflicts.first().loserValue, "Anne");
}

TEST_F(SyncTest, RefusedChangesComeAgainAndDeletesOfMissingRecordsAreAccepted)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    const QString ann = a.add(contactEntity, { { "first name", "Ann" } });
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync());
    a.set(ann, "first name", "Anne");
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync({ .refuse = [](const SyncChange&) { return true; } }));
    // Refusing leaves B's copy as it was. The change stays due and arrives again in the next
    // session, where B takes it.
    EXPECT_EQ(b.records().first().value("first name"), "Ann");
    ASSERT_TRUE(b.sync());
    ASSERT_EQ(b.pulled().size(), 1);
    EXPECT_EQ(b.records().first().value("first name"), "Anne");

    // B lost the record meanwhile; the delete still counts as delivered.
    const QString bAnn = b.records().firstKey();
    std::shared_ptr<SyncSession> session
        = manager().beginSessionWithClient(b.client(), { contactEntity }, soon());
    a.remove(ann);
    // Must come before A syncs: while B's session is open, A would wait for its turn. B pushes
    // nothing in this session.
    session->finishSyncing();
    ASSERT_TRUE(a.sync());
    session = manager().beginSessionWithClient(b.client(), { contactEntity }, soon());
    ASSERT_TRUE(session->prepareToPullChangesForEntityNames({ contactEntity }, soon()));
    std::optional<SyncChange> change
        = session->changeEnumeratorForEntityNames({ contactEntity }).nextObject();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->type(), ISyncChangeTypeDelete);
    EXPECT_EQ(change->recordIdentifier(), bAnn);
    // Accepting works by the identifier B used for the record, even though the record is being
    // deleted.
    session->clientAcceptedChangesForRecordWithIdentifier(bAnn, {}, {});
    // The commit is what makes the delete count as delivered; the session opened next must find
    // nothing to pull.
    session->clientCommittedAcceptedChanges();
    session->finishSyncing();
    session = manager().beginSessionWithClient(b.client(), { contactEntity }, soon());
    ASSERT_TRUE(session->prepareToPullChangesForEntityNames({ contactEntity }, soon()));
    EXPECT_FALSE(session->changeEnumeratorForEntityNames({ contactEntity }).nextObject());
    // Once the delete is delivered, B's identifier no longer leads to a record in the truth.
    EXPECT_EQ(manager().truth()->truthIdForLocal("com.example.b", bAnn), QString());
}

TEST_F(SyncTest, UncommittedOrCancelledPullsComeAgainAndKeepTheRequestedMode)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    a.add(contactEntity, { { "first name", "Ann" } });
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(b.sync({ .stopAfterPull = true }));
    EXPECT_TRUE(b.records().isEmpty());
    // Set before the interrupted sessions, so the loop can check that the request outlives them.
    b.client()->setShouldReplaceClientRecords(true, { contactEntity });
    // Both ways of ending a session without a commit must behave alike: the accepted change is not
    // counted as delivered.
    for (const char* how : { "cancel", "finish without commit" }) {
        std::shared_ptr<SyncSession> session
            = manager().beginSessionWithClient(b.client(), { contactEntity }, soon());
        ASSERT_TRUE(session->prepareToPullChangesForEntityNames({ contactEntity }, soon()));
        std::optional<SyncChange> change
            = session->changeEnumeratorForEntityNames({ contactEntity }).nextObject();
        ASSERT_TRUE(change) << how;
        // B does not store anything under this identifier. It was accepted but not committed, so
        // it must not stick to the record.
        session->clientAcceptedChangesForRecordWithIdentifier(change->recordIdentifier(), {}, "kept-nowhere");
        // The conversion makes this a comparison of text; two plain char pointers would be
        // compared by address.
        if (std::string(how) == "cancel") {
            session->cancelSyncing();
            EXPECT_TRUE(session->isCancelled());
        } else {
            session->finishSyncing();
        }
        // The request is dropped by a committed pull, not by merely starting or ending a session.
        EXPECT_TRUE(b.client()->shouldReplaceClientRecordsForEntityName(contactEntity)) << how;
    }
    ASSERT_TRUE(b.sync());
    EXPECT_EQ(b.records().size(), 1);
    expectHoldsTruth(b);
}

TEST_F(SyncTest, PushedChangesOfACancelledSessionAreKept)
{
    TestSyncClient a(manager(), "com.example.a");
    // Completes a first session with no records, so the one below is not the client's first, slow
    // one. A slow push that is cut short is treated differently, as the test of the phone without
    // its contact shows.
    ASSERT_TRUE(a.sync());
    {
        std::shared_ptr<SyncSession> session
            = manager().beginSessionWithClient(a.client(), { contactEntity }, soon());
        session->pushChange(
            SyncChange::changeWithType(1, "x", entries(contactEntity, { { "first name", "Ann" } })));
        session->cancelSyncing();
        // A cancelled session takes no more pushes and says so by throwing.
        EXPECT_THROW(session->pushChange(SyncChange::changeWithType(1, "y", entries(contactEntity, {}))),
            SyncException);
    }
    // Cancelling undoes what was pulled but not what was pushed: "x" stays, while "y" came too
    // late.
    EXPECT_EQ(truthFor(a).keys(), QStringList { "x" });
}

TEST_F(SyncTest, SecondSessionWaitsUntilItsLimit)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    std::shared_ptr<SyncSession> first
        = manager().beginSessionWithClient(a.client(), { contactEntity }, soon());
    ASSERT_TRUE(first);
    // A second manager on the same path takes part in the same lock, so the waiting is between
    // sessions of the store and not only within one manager.
    SyncManager other(truthPath(), QString());
    // Taken before the call, so the time measured afterwards covers the whole wait of 300 ms.
    const QDateTime start = QDateTime::currentDateTimeUtc();
    // Running into the limit gives a null session and no exception, so callers have to test the
    // result.
    EXPECT_FALSE(other.beginSessionWithClient(b.client(), { contactEntity }, start.addMSecs(300)));
    EXPECT_GE(start.msecsTo(QDateTime::currentDateTimeUtc()), 300);
    // Finishing releases the lock, and the next attempt gets its session well before its limit.
    first->finishSyncing();
    EXPECT_TRUE(other.beginSessionWithClient(b.client(), { contactEntity }, soon()));
}

TEST_F(SyncTest, AcceptedIdentifierThatNamesAnotherRecordIsRefused)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    a.add(contactEntity, { { "first name", "Ann" } });
    a.add(contactEntity, { { "first name", "Bob" } });
    ASSERT_TRUE(a.sync());
    std::shared_ptr<SyncSession> session
        = manager().beginSessionWithClient(b.client(), { contactEntity }, soon());
    ASSERT_TRUE(session->prepareToPullChangesForEntityNames({ contactEntity }, soon()));
    SyncChangeEnumerator changes = session->changeEnumeratorForEntityNames({ contactEntity });
    const std::optional<SyncChange> first = changes.nextObject();
    const std::optional<SyncChange> second = changes.nextObject();
    ASSERT_TRUE(first && second);
    // From here on "mine" is B's name for the first record.
    session->clientAcceptedChangesForRecordWithIdentifier(first->recordIdentifier(), {}, "mine");
    // Taking the same name for the second record would make one identifier stand for two records,
    // so it is refused.
    EXPECT_THROW(
        session->clientAcceptedChangesForRecordWithIdentifier(second->recordIdentifier(), {}, "mine"),
        SyncException);
    // Only a record delivered by this pull can be accepted; an identifier that names none of them
    // throws.
    EXPECT_THROW(
        session->clientAcceptedChangesForRecordWithIdentifier("no such record", {}, {}), SyncException);
    // The two refusals leave the session intact, and the second record can still be accepted under
    // a free identifier.
    session->clientAcceptedChangesForRecordWithIdentifier(second->recordIdentifier(), {}, "also mine");
    session->clientCommittedAcceptedChanges();
    session->finishSyncing();
    const QMap<QString, QVariantMap> truth = truthFor(b);
    // A QMap lists its keys in ascending order, hence "also mine" before "mine", whichever change
    // came first.
    EXPECT_EQ(truth.keys(), (QStringList { "also mine", "mine" }));
}

TEST_F(SyncTest, SessionSnapshotShowsTheTruthUnderTheClientsIdentifiers)
{
    TestSyncClient a(manager(), "com.example.a");
    const QString ann = a.add(contactEntity, { { "first name", "Ann" } });
    ASSERT_TRUE(a.sync());
    std::shared_ptr<SyncSession> session
        = manager().beginSessionWithClient(a.client(), { contactEntity }, soon());
    session->pushChange(
        SyncChange::changeWithType(1, "new", entries(contactEntity, { { "first name", "Bob" } })));
    // Pushed changes reach the truth when pulling is prepared.
    EXPECT_EQ(session->snapshotOfRecordsInTruth().records().keys(), QStringList { ann });
    // The snapshot's record carries the entity name under its own key next to the properties.
    EXPECT_EQ(session->snapshotOfRecordsInTruth().records().value(ann).value(ISyncRecordEntityNameKey),
        contactEntity);
    // The reset says that A no longer has its contacts. Ann then drops out of a snapshot that
    // lists records under A's identifiers.
    session->clientDidResetEntityNames({ contactEntity });
    EXPECT_FALSE(session->snapshotOfRecordsInTruth().records().contains(ann));
    ASSERT_TRUE(session->prepareToPullChangesForEntityNames({ contactEntity }, soon()));
    // Bob was pushed before the reset and had not reached the truth by then. Preparing the pull
    // still brings him in, under the identifier A gave him.
    EXPECT_TRUE(session->snapshotOfRecordsInTruth().records().contains("new"));
}
