/*
 * Checks that several processes can share one sync store, and that killing a process inside a
 * session loses neither its pushed changes nor changes it had not yet committed. The test program
 * starts itself again through startHelper, which hands over the store path, a mode and a client
 * identifier in environment variables. The disabled SyncHelper test reads them, runs one session
 * and reports its progress as lines on standard output, which the parent tests read. The parent
 * registers the client first, because the helper only looks it up by identifier.
 */
#include "platform/sync/tests/SyncTestSupport.h"

#include "platform/store/Connection.h"
#include "platform/sync/SyncSession.h"
#include "testing/TestFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>

using namespace platform;

namespace {

// Waits until the file exists, at most a few seconds.
bool waitForFile(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path) && timer.elapsed() < 10000)
        QThread::msleep(20);
    return QFile::exists(path);
}

QString writeTool(const QString& folder, const QString& name)
{
    const QString path = folder + "/" + name;
    // The script appends its arguments as one line to a file beside it, so the file shows how
    // often the tool ran. One start with --sync leaves a single "--sync" line; a second start
    // would add another.
    testing_support::writeBytes(
        path, QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1.out'\n").arg(path).toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Runs this test program as a helper process: one session of a client.
std::unique_ptr<QProcess> startHelper(const QString& truth, const QString& mode, const QString& client)
{
    auto process = std::make_unique<QProcess>();
    // setProcessEnvironment replaces the whole environment, so the helper's variables are added to
    // a copy of this process's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SYNC_HELPER_TRUTH", truth);
    environment.insert("SYNC_HELPER_MODE", mode);
    environment.insert("SYNC_HELPER_CLIENT", client);
    process->setProcessEnvironment(environment);
    // Errors go straight to this program's error output, which leaves standard output readable for
    // the progress lines.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Both arguments are needed: googletest skips a DISABLED_ test even when the filter names it.
    process->start(QCoreApplication::applicationFilePath(),
        { "--gtest_also_run_disabled_tests", "--gtest_filter=SyncHelper.DISABLED_Session" });
    return process;
}

void say(const QString& line)
{
    // Output to a pipe is buffered, so without the flush a line such as PUSHED would sit in the
    // helper while it sleeps and be lost when it is killed.
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// Not a test of its own: the body of the helper processes.
TEST(SyncHelper, DISABLED_Session)
{
    const QString truth = qEnvironmentVariable("SYNC_HELPER_TRUTH");
    // Someone running the disabled tests by hand has no store path set, and the helper body is
    // then skipped.
    if (truth.isEmpty())
        GTEST_SKIP();
    SyncManager manager(truth, QStringLiteral(SUITE_SYNC_SCHEMAS_DIR));
    const QString id = qEnvironmentVariable("SYNC_HELPER_CLIENT");
    std::shared_ptr<SyncSession> session = manager.beginSessionWithClient(
        manager.clientWithIdentifier(id), { contactEntity }, QDateTime::currentDateTimeUtc().addSecs(60));
    ASSERT_TRUE(session);
    // Taken only once the session is held, so that BEGIN and END enclose a span inside the lock.
    say(QStringLiteral("BEGIN %1").arg(now()));
    const bool wait = qEnvironmentVariable("SYNC_HELPER_MODE") == "pull and wait";
    // Pushes 20 contacts, for client "one" under the identifiers one-0 to one-19. In the "pull and
    // wait" mode the loop does not run.
    for (int i = 0; i < 20 && !wait; ++i) {
        session->pushChange(
            SyncChange::changeWithType(ISyncChangeTypeAdd, QStringLiteral("%1-%2").arg(id).arg(i),
                { SyncChange::setEntry(ISyncRecordEntityNameKey, contactEntity),
                    SyncChange::setEntry("first name", QStringLiteral("%1 %2").arg(id).arg(i)) }));
    }
    if (qEnvironmentVariable("SYNC_HELPER_MODE") == "push and wait") {
        say(QStringLiteral("PUSHED"));
        QThread::sleep(60);
    }
    // Stretches the session, so that two helpers not taking turns would show overlapping spans.
    QThread::msleep(200);
    ASSERT_TRUE(session->prepareToPullChangesForEntityNames({ contactEntity }, QDateTime()));
    SyncChangeEnumerator changes = session->changeEnumeratorForEntityNames({ contactEntity });
    int pulled = 0;
    while (std::optional<SyncChange> change = changes.nextObject())
        session->clientAcceptedChangesForRecordWithIdentifier(
            change->recordIdentifier(), {}, QStringLiteral("helper-%1").arg(++pulled));
    // Stops after accepting but before committing, which is the state the parent wants to kill the
    // helper in.
    if (wait) {
        say(QStringLiteral("PULLED %1").arg(pulled));
        QThread::sleep(60);
    }
    session->clientCommittedAcceptedChanges();
    // Still inside the session: the lock goes with finishSyncing.
    const qint64 end = now();
    session->finishSyncing();
    say(QStringLiteral("END %1").arg(end));
}

TEST_F(SyncTest, FinishedSessionStartsTheAlertToolsOfOtherClientsOnce)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    TestSyncClient c(manager(), "com.example.c");
    const QString folder = QFileInfo(truthPath()).absolutePath();
    a.client()->setSyncAlertToolPath(writeTool(folder, "a-tool"));
    b.client()->setSyncAlertToolPath(writeTool(folder, "b-tool"));
    c.client()->setSyncAlertToolPath(writeTool(folder, "c-tool"));
    c.client()->setEnabled(false, { contactEntity });
    a.add(contactEntity, { { "first name", "Ann" } });
    a.add(contactEntity, { { "first name", "Bob" } });
    ASSERT_TRUE(a.sync());
    ASSERT_TRUE(waitForFile(folder + "/b-tool.out"));
    // Leaves time for a wrong extra start to write its line before the files are compared.
    QThread::msleep(300);
    // Two contacts were pushed, yet the tool of B ran once. A made the change itself and C has
    // contacts disabled, so neither of their tools runs.
    EXPECT_EQ(testing_support::readBytes(folder + "/b-tool.out"), "--sync\n");
    EXPECT_FALSE(QFile::exists(folder + "/a-tool.out"));
    EXPECT_FALSE(QFile::exists(folder + "/c-tool.out"));
}

TEST_F(SyncTest, TwoProcessesBeginningAtOnceTakeTurns)
{
    TestSyncClient one(manager(), "one");
    TestSyncClient two(manager(), "two");
    std::unique_ptr<QProcess> first = startHelper(truthPath(), "session", "one");
    std::unique_ptr<QProcess> second = startHelper(truthPath(), "session", "two");
    QList<QPair<qint64, qint64>> spans;
    for (QProcess* process : { first.get(), second.get() }) {
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0);
        qint64 begin = 0;
        qint64 end = 0;
        for (const QByteArray& line : process->readAllStandardOutput().split('\n')) {
            if (line.startsWith("BEGIN "))
                begin = line.mid(6).toLongLong();
            if (line.startsWith("END "))
                end = line.mid(4).toLongLong();
        }
        // A missing BEGIN line leaves the zero in place and fails here, instead of producing a
        // span that looks valid.
        ASSERT_GT(begin, 0);
        ASSERT_GE(end, begin);
        spans.append({ begin, end });
    }
    // Either helper may go first. Spans of 100 to 350 and 360 to 600 pass because 350 <= 360.
    EXPECT_TRUE(spans[0].second <= spans[1].first || spans[1].second <= spans[0].first);
    EXPECT_EQ(truthFor(one).size(), 40);
    Connection db;
    Connection::Options existing;
    existing.create = false;
    ASSERT_TRUE(db.open(truthPath(), existing, nullptr));
    Statement check = db.prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.text(0), "ok");
}

TEST_F(SyncTest, SessionKilledAfterItsPullIsDeliveredAgain)
{
    TestSyncClient a(manager(), "com.example.a");
    TestSyncClient b(manager(), "com.example.b");
    for (const char* name : { "Ann", "Bob", "Cy" })
        a.add(contactEntity, { { "first name", name } });
    ASSERT_TRUE(a.sync());
    std::unique_ptr<QProcess> helper = startHelper(truthPath(), "pull and wait", "com.example.b");
    QByteArray output;
    // Output may arrive in pieces and is collected until the word appears. waitForReadyRead
    // returns false on a timeout or when the helper has ended, which ends the loop.
    while (!output.contains("PULLED") && helper->waitForReadyRead(30000))
        output += helper->readAllStandardOutput();
    ASSERT_TRUE(output.contains("PULLED 3")) << output.constData();
    helper->kill();
    // The helper must be gone before B syncs, since its open session would otherwise keep the
    // store locked.
    helper->waitForFinished();
    ASSERT_TRUE(b.sync());
    EXPECT_EQ(b.pulled().size(), 3);
    expectHoldsTruth(b);
    EXPECT_EQ(truthFor(b).size(), 3);
}

TEST_F(SyncTest, ChangesPushedByAKilledSessionAreKept)
{
    TestSyncClient one(manager(), "one");
    TestSyncClient two(manager(), "two");
    std::unique_ptr<QProcess> helper = startHelper(truthPath(), "push and wait", "one");
    QByteArray output;
    while (!output.contains("PUSHED") && helper->waitForReadyRead(30000))
        output += helper->readAllStandardOutput();
    ASSERT_TRUE(output.contains("PUSHED")) << output.constData();
    helper->kill();
    helper->waitForFinished();
    ASSERT_TRUE(two.sync());
    // The helper was killed before it prepared a pull or committed, so these 20 records come from
    // its pushes alone.
    EXPECT_EQ(two.records().size(), 20);
    expectHoldsTruth(two);
}
