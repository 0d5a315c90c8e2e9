/*
 * Kills Tandrel with SIGKILL in the middle of a sync and checks that a later normal run leaves
 * each contact once, in the local database and on the phone. Some kills hit named points, where
 * the process stops itself and waits; others come after a random delay. Both ways start from
 * fill() and end with expectEachContactOnce(). A further test kills a run that replaces all
 * records and checks that the old contacts and the request to replace outlive it.
 */
#include "Tandrel/Source/tests/TandrelFixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>

namespace {

// Whether the process stopped itself (SIGSTOP), waiting a while for it.
bool waitUntilStopped(qint64 pid)
{
    // 6000 looks with 10 ms between them, so about a minute before it gives up. A process that has
    // already ended is also waited for that long.
    for (int i = 0; i < 6000; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            // The process name stands in parentheses and may itself hold spaces or a ')', so the
            // last one is searched for. The state letter follows after a space: in "12 (a b) T"
            // the ')' is at 7 and the T at 9.
            const qsizetype end = text.lastIndexOf(')');
            if (end > 0 && text.size() > end + 2 && text[end + 2] == 'T')
                return true;
        }
        QThread::msleep(10);
    }
    return false;
}

// A contact stored twice shows up as a count of 2, a lost one as a missing key.
QMap<QString, int> countsOfFirstNames(const QKRecordList& people)
{
    QMap<QString, int> counts;
    for (const QKRecordRef& person : people)
        ++counts[person->valueForProperty(QKFirstNameProperty).toString()];
    return counts;
}

} // namespace

// Serves the tests with a stop point as parameter and the plain ones alike; GetParam() may be
// called only in the former.
class TandrelKillTest : public TandrelTest, public testing::WithParamInterface<const char*> {
protected:
    // The phone holds n contacts with a number each; Daymora two of its own.
    void fill(int n)
    {
        enableContacts();
        addPerson("Local1", "Only", { "1" });
        addPerson("Local2", "Only", { "2" });
        ASSERT_TRUE(database().save());
        // The contact is added first, as its number refers to it by id. Remote0 gets "1000",
        // Remote24 "1024".
        for (int i = 0; i < n; ++i) {
            const QString id
                = phone().add(contactEntity, { { "first name", QStringLiteral("Remote%1").arg(i) } });
            phone().add(phoneEntity,
                { { "contact", QStringList { id } }, { "type", "work" },
                    { "value", QString::number(1000 + i) } });
        }
        ASSERT_TRUE(phone().sync());
    }

    // The number of different names shows that nothing is lost, the count per name that nothing is
    // doubled. With n = 25 both sides must hold 27 contacts. The phone is synced in between, so
    // its half also shows whether the two local contacts were pushed.
    void expectEachContactOnce(int n)
    {
        const QMap<QString, int> counts = countsOfFirstNames(people());
        EXPECT_EQ(counts.size(), n + 2);
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
        for (const QKRecordRef& record : people())
            EXPECT_EQ(values(*record, QKPhoneNumbersProperty).size(), 1)
                << record->valueForProperty(QKFirstNameProperty).toString().toStdString();
        ASSERT_TRUE(phone().sync());
        EXPECT_EQ(phoneRecords(contactEntity, "last name", "Only").size(), 2);
        int contacts = 0;
        // The comparison adds 1 for a contact and 0 for a record of another entity, such as a
        // phone number.
        for (const QVariantMap& record : phone().records())
            contacts += record.value(platform::ISyncRecordEntityNameKey) == contactEntity;
        EXPECT_EQ(contacts, n + 2);
    }
};

// A kill at each stop point, then a normal run: every contact once, on both sides.
TEST_P(TandrelKillTest, AKillLosesAndDuplicatesNothing)
{
    const int n = 25;
    fill(n);
    std::unique_ptr<QProcess> killed = startTandrel({}, QString::fromLatin1(GetParam()));
    // Waiting for the stop puts the kill at a known place; without it the signal could land before
    // or after that step.
    ASSERT_TRUE(waitUntilStopped(killed->processId()));
    ::kill(pid_t(killed->processId()), SIGKILL);
    killed->waitForFinished();
    quietAlertTool();
    ASSERT_EQ(runTandrel(), 0);
    expectEachContactOnce(n);
}

INSTANTIATE_TEST_SUITE_P(StopPoints, TandrelKillTest,
    testing::Values("after-push", "save:1", "save:3", "save:5", "before-commit"));

TEST_F(TandrelKillTest, KillsAtRandomPointsOfALargePull)
{
    const int n = 2000;
    fill(n);
    // A fixed seed gives the same delays in every run, though the point each one hits still
    // depends on the machine's speed.
    QRandomGenerator random(57);
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<QProcess> process = startTandrel();
        // Between 200 and 3199 ms, since bounded(3000) gives 0 to 2999.
        QThread::msleep(200 + random.bounded(3000));
        ::kill(pid_t(process->processId()), SIGKILL);
        process->waitForFinished();
        quietAlertTool();
    }
    ASSERT_EQ(runTandrel(), 0);
    expectEachContactOnce(n);
}

TEST_F(TandrelKillTest, AReplaceAllWhosePullFailsKeepsEveryContact)
{
    const int n = 10;
    fill(n);
    ASSERT_EQ(runTandrel(), 0);
    expectEachContactOnce(n);
    const auto client = manager().clientWithIdentifier(tandrelClient);
    // Asked for after a good sync, so the contacts that are to be replaced are known to be
    // complete.
    client->setShouldReplaceClientRecords(true, client->enabledEntityNames());

    std::unique_ptr<QProcess> killed = startTandrel({}, "before-commit");
    ASSERT_TRUE(waitUntilStopped(killed->processId()));
    ::kill(pid_t(killed->processId()), SIGKILL);
    killed->waitForFinished();
    quietAlertTool();
    // The killed run committed nothing: all 12 contacts are still there, and the request stays set
    // for the next run to carry out.
    EXPECT_EQ(countsOfFirstNames(people()).size(), n + 2);
    EXPECT_TRUE(client->shouldReplaceClientRecordsForEntityName(contactEntity));

    // The replace goes through: the truth's contacts once each, nothing else.
    auto stray = addPerson("Stray", "Local");
    // Posting is off during the save so that the stray isn't announced as a change to push. It
    // then exists in the local database alone, and the replace must drop it.
    database().disablePostingISyncChangeRecords();
    ASSERT_TRUE(database().save());
    database().enablePostingISyncChangeRecords();
    ASSERT_EQ(runTandrel(), 0);
    EXPECT_FALSE(personNamed("Stray"));
    EXPECT_FALSE(client->shouldReplaceClientRecordsForEntityName(contactEntity));
    expectEachContactOnce(n);
}
