// Several processes on one library file: the three-process bar with few
// rounds (the 500-round run is a benchmark), and a kill during a large save.
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QProcess>
#include <QThread>

namespace {

using MultiProcess = LibraryFixture;

// Passed to the helpers and used in the expected totals, so changing it here keeps both in step.
constexpr int rounds = 40;

// The bus is made on the first call and lives until the process ends. A test that needs it asks
// for its address before starting other processes.
const platform::PrivateSessionBus& bus()
{
    static const platform::PrivateSessionBus instance;
    return instance;
}

} // namespace

TEST_F(MultiProcess, ThreeProcessesSavingAtOnceLoseNothing)
{
    ASSERT_FALSE(bus().address().isEmpty());
    auto group = added<QKGroup>(*library);
    group->setValue(QStringLiteral("Shared"), QKGroupNameProperty);
    auto shared = added<QKPerson>(*library);
    shared->setValue(QStringLiteral("Shared"), QKShortNameProperty);
    // The nickname serves as a shared counter: concurrent increments that overwrite each other
    // would show up as a total that is too low.
    shared->setValue(0, QKNicknameProperty);
    ASSERT_TRUE(library->save());
    // The parent lets go of the file, so the helpers compete with one another and not with this
    // connection.
    library->disconnect();

    std::vector<std::unique_ptr<QProcess>> helpers;
    // All three are started before the first is waited for; waiting inside this loop would run
    // them one after another and test nothing.
    for (int i = 0; i < 3; ++i) {
        helpers.push_back(std::make_unique<QProcess>());
        helpers.back()->start(
            QStringLiteral(QKDM_STRESS), { path(), QString::number(i), QString::number(rounds) });
    }
    for (auto& helper : helpers) {
        ASSERT_TRUE(helper->waitForFinished(180000));
        EXPECT_EQ(helper->exitCode(), 0) << helper->readAllStandardError().toStdString();
        // With 40 rounds a helper must report 80 saves heard, 40 from each of the other two and
        // none of its own, and no save that failed on a lock.
        EXPECT_EQ(QString::fromUtf8(helper->readAllStandardOutput()).trimmed(),
            QStringLiteral("heard %1 locked 0").arg(2 * rounds));
    }

    auto reopened = open();
    const auto counter = reopened->recordWithUniqueId(shared->uniqueId());
    // Three helpers with 40 rounds each make 120. A lost update would leave less.
    EXPECT_EQ(counter->valueForProperty(QKNicknameProperty).toInt(), 3 * rounds);
    // Rounds count from 0, so the last value written is 39.
    for (const QString& property : { QKFirstNameProperty, QKMiddleNameProperty, QKLastNameProperty })
        EXPECT_EQ(counter->valueForProperty(property).toInt(), rounds - 1) << property.toStdString();
    // 120 people from the helpers and the shared one. The shared person was never put in the
    // group, so the group has 120 members and not 121.
    EXPECT_EQ(reopened->people().size(), 3 * rounds + 1);
    EXPECT_EQ(
        qkRecordCast<QKGroup>(reopened->recordWithUniqueId(group->uniqueId()))->members().size(), 3 * rounds);
    EXPECT_EQ(reopened->database().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
}

TEST_F(MultiProcess, AProcessKilledDuringASaveLeavesNoneOrAllOfIt)
{
    library->disconnect();
    // Milliseconds between the helper's first output and the kill, spread out so that the kill
    // falls at different points of the save.
    for (const int delay : { 0, 2, 10, 40 }) {
        QProcess helper;
        helper.start(
            QStringLiteral(QKDM_STRESS), { QStringLiteral("--bulk"), path(), QStringLiteral("1000") });
        // Waiting for output keeps the start-up time of the process out of the delay.
        ASSERT_TRUE(helper.waitForReadyRead(60000));
        QThread::msleep(delay);
        helper.kill();
        // The process must be gone before the file is opened again, or its locks could still be
        // held.
        helper.waitForFinished();
        auto reopened = open();
        // The four runs share one file, so whole saves add up: 2000 gives 0, while a torn save
        // such as 1700 gives 700.
        const qsizetype people = reopened->people().size() % 1000;
        EXPECT_EQ(people, 0) << "delay " << delay;
        EXPECT_EQ(reopened->database().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    }
}

TEST(SharedLibrary, AProgramUsingTheSharedManagerEndsCleanly)
{
    ASSERT_FALSE(bus().address().isEmpty());
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program's data folder at a temporary one, so the user's real library is not
    // touched.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QKDM_SHARED_LIBRARY), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), "saved");
    // Looked for in the text as well, because a sanitizer can print a report without changing the
    // exit code.
    EXPECT_FALSE(errors.contains(QLatin1String("Sanitizer"))) << errors.toStdString();
}

TEST_F(MultiProcess, ASaveWhoseBusSignalIsLostIsHeardFromTheFileAlone)
{
    // Registered before the helper starts, so a save noticed early is counted too.
    NotificationProbe heard(QKLibraryRecordsDidChangeExternallyNotification, library.get());
    QProcess helper;
    // The other process has no bus at all, so no signal can reach this one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(QKDM_STRESS), { QStringLiteral("--bulk"), path(), QStringLiteral("5") });
    ASSERT_TRUE(helper.waitForFinished(60000));
    ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    EXPECT_TRUE(platform::runUntil([&] { return heard.count > 0; }, 60));
    // The probe keeps the latest notification alone, so all five records must arrive together as
    // one save.
    EXPECT_EQ(heard.records(QKLibraryAddedRecordsKey).size(), 5);
}
