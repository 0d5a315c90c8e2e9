// Each test gets its own home and XDG folders, the real local database and
// truth store in them, and runs the staged Tandrel as a process against a
// test client, on a session bus of its own.
#pragma once

#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/PrivateSessionBus.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/testing/TestSyncClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

// The name under which the manager knows Tandrel's client. The entity names below share the prefix
// "com.apple.contacts.", by which enableContacts() and phone() pick the entities they turn on.
inline const QString tandrelClient = QStringLiteral("com.varimel.Tandrel");
inline const QString contactEntity = QStringLiteral("com.apple.contacts.Contact");
inline const QString groupEntity = QStringLiteral("com.apple.contacts.Group");
inline const QString phoneEntity = QStringLiteral("com.apple.contacts.Phone Number");
inline const QString emailEntity = QStringLiteral("com.apple.contacts.Email Address");
inline const QString addressEntity = QStringLiteral("com.apple.contacts.Street Address");

// Holds the test's side of a sync: the truth store's manager, the local database, a second client
// called the phone, and the notifications Tandrel posts. Tandrel itself is a separate process, so
// the two sides meet only through files, the environment and the session bus. Tests save the
// database before a run and read it through database() afterwards.
class TandrelTest : public testing::Test {
protected:
    // The order counts: the bus comes first, then the folder variables, then the manager whose
    // paths are asked for after that, and the observers last. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override
    {
        // Static, so one bus serves all tests of this process and lives until the process ends,
        // while the folders change with every test.
        static const platform::PrivateSessionBus bus;
        ASSERT_FALSE(bus.address().isEmpty());
        ASSERT_TRUE(_root.isValid());
        for (const char* variable :
            { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR" }) {
            const QString folder = _root.filePath(QString::fromLatin1(variable));
            ASSERT_TRUE(platform::ensureFolder(folder));
            // The XDG rules ask for a runtime folder that its owner alone can enter; the other
            // three get the same mode.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // Changes this process's own environment, which startTandrel() copies, so both sides
            // resolve the same folders.
            qputenv(variable, folder.toLocal8Bit());
        }
        _manager = std::make_unique<platform::SyncManager>(
            platform::applicationSupportFolder(QStringLiteral("SyncServices")) + "/Truth.sqlite3",
            QStringLiteral(SUITE_SYNC_SCHEMAS_DIR));
        // The address-book folder's client stays out of the way unless a test turns it on.
        folderClient()->setEnabled(false, folderClient()->enabledEntityNames());
        // Naming just the enabled entities is enough to turn the client off. The call also
        // registers the client, as calendarFolderClient() does when it finds none.
        calendarFolderClient()->setEnabled(false, calendarFolderClient()->enabledEntityNames());
        // The handlers capture this and the center outlives the test, so the returned ids are kept
        // for TearDown() to remove them.
        _notifications = platform::DistributedNotificationCenter::defaultCenter().addObserver(
            QStringLiteral("TandrelDidEndNotification"),
            [this](const QString&, const QString&, const QVariantMap& info) { ends.append(info); });
        _begins = platform::DistributedNotificationCenter::defaultCenter().addObserver(
            QStringLiteral("TandrelDidBeginNotification"), [this](auto&&...) { ++begins; });
    }

    void TearDown() override
    {
        // The log lies below _root and goes away with it, so a failed test prints it now.
        if (HasFailure())
            std::printf("Tandrel.log:\n%s\n", logText().toUtf8().constData());
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(_notifications);
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(_begins);
        // The library is declared before _root and would be destroyed after it, when the
        // database's folder is already gone; it is closed here instead.
        library.reset();
    }

    // The local database, made on first use.
    QKLibrary& database()
    {
        if (!library) {
            platform::ensureFolder(QFileInfo(QKLibraryManager::localLibraryPath()).absolutePath());
            library = std::make_unique<QKLibrary>(QKLibraryManager::localLibraryPath(), "Local", 7);
            platform::Error error;
            // EXPECT and not ASSERT, since a fatal assertion needs a function that returns
            // nothing.
            EXPECT_TRUE(library->connectWithError(&error)) << error.localizedDescription().toStdString();
        }
        // Done on every access, because a Tandrel process may have written to the database since
        // the last one.
        library->refreshLocal();
        return *library;
    }

    platform::SyncManager& manager() { return *_manager; }

    // Looks the client up before registering it, so a later call gives the registered client with
    // its enabled entities as they were left.
    std::shared_ptr<platform::SyncClient> folderClient()
    {
        const QString id = QStringLiteral("com.varimel.AddressBook");
        auto client = manager().clientWithIdentifier(id);
        return client ? client
                      : manager().registerClientWithIdentifier(id, QStringLiteral(FOLDER_SYNC_DESCRIPTION));
    }

    std::shared_ptr<platform::SyncClient> calendarFolderClient()
    {
        const QString id = QStringLiteral("com.varimel.CalendarStore");
        auto client = manager().clientWithIdentifier(id);
        return client ? client
                      : manager().registerClientWithIdentifier(id, QStringLiteral(CALENDAR_STORE_DESCRIPTION));
    }

    // Returns as soon as the process has started, and the caller owns it; destroying a QProcess
    // that still runs kills it. A stop such as "save:3" is handed over in TANDREL_TEST_STOP, which
    // stays unset for a normal run. Callers that don't go through runTandrel() have to call
    // quietAlertTool() themselves.
    std::unique_ptr<QProcess> startTandrel(const QStringList& arguments = {}, const QString& stop = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!stop.isEmpty())
            environment.insert("TANDREL_TEST_STOP", stop);
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QStringLiteral(TANDREL_EXECUTABLE), arguments);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // Runs Tandrel to its end; its exit status. Its sync alert tool is taken
    // away afterwards, so that the test client's sessions start no Tandrel.
    int runTandrel(const QStringList& arguments = {})
    {
        // Taken before the start, so that an end notification of an earlier run can't pass for
        // this one's.
        const int before = int(ends.size());
        std::unique_ptr<QProcess> process = startTandrel(arguments);
        // Ten minutes, since a run may have to pull thousands of contacts.
        EXPECT_TRUE(process->waitForFinished(600000));
        quietAlertTool();
        // The notification may arrive after the process has gone, so events are handled for up to
        // three seconds more. The result is dropped: a missing notification shows in ends, not
        // here. A failed run isn't waited for.
        if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
            waitFor([&] { return ends.size() > before; }, 3000);
        // A crash gives -1, which no normal exit code equals, so a comparison with 0 fails for
        // both kinds of failure.
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    // Does nothing while the client is not yet registered, as after a run that was killed very
    // early.
    void quietAlertTool()
    {
        if (const auto client = manager().clientWithIdentifier(tandrelClient))
            client->setSyncAlertToolPath(QString());
    }

    // The first run registers the client with nothing enabled; then contacts are turned on.
    void enableContacts()
    {
        // Makes the database file before Tandrel's first run. The assertions below leave only this
        // method, not the test that called it.
        database();
        ASSERT_EQ(runTandrel(), 0);
        const auto client = manager().clientWithIdentifier(tandrelClient);
        ASSERT_TRUE(client);
        ASSERT_TRUE(client->enabledEntityNames().isEmpty());
        QStringList contacts;
        for (const QString& name : client->supportedEntityNames()) {
            if (name.startsWith(QLatin1String("com.apple.contacts.")))
                contacts.append(name);
        }
        client->setEnabled(true, contacts);
    }

    // Made on first use and kept for the rest of the test. Whatever the client has enabled at
    // first is turned off, so that contacts alone are synced.
    TestSyncClient& phone()
    {
        if (!_phone) {
            _phone = std::make_unique<TestSyncClient>(manager(), QStringLiteral("com.example.phone"));
            _phone->client()->setEnabled(false, _phone->client()->enabledEntityNames());
            QStringList contacts;
            for (const QString& name : _phone->client()->supportedEntityNames()) {
                if (name.startsWith(QLatin1String("com.apple.contacts.")))
                    contacts.append(name);
            }
            _phone->client()->setEnabled(true, contacts);
        }
        return *_phone;
    }

    // Gives an empty text when there is no log yet.
    QString logText() const
    {
        QFile file(platform::logsFolder(QStringLiteral("Tandrel")) + "/Tandrel.log");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Handles events while it waits, without which no notification would reach the observers. The
    // condition is tested first, so one that already holds costs no time, and once more at the
    // end, so the answer is current even after a timeout.
    static bool waitFor(const std::function<bool()>& done, int milliseconds = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // A stored person with names, phones, e-mails and the rest.
    std::shared_ptr<QKPerson> addPerson(const QString& first, const QString& last,
        const QStringList& phones = {}, const QStringList& emails = {})
    {
        auto person = std::make_shared<QKPerson>();
        person->setValue(first, QKFirstNameProperty);
        person->setValue(last, QKLastNameProperty);
        QKMultiValue phoneValues;
        // The first number is labelled mobile and the later ones work: { "1", "2" } gives mobile
        // "1" and work "2".
        for (int i = 0; i < phones.size(); ++i)
            phoneValues.addValue(phones[i], i == 0 ? QKLabelMobile : QKLabelWork);
        // Without numbers the property stays unset, rather than holding an empty list.
        if (!phones.isEmpty())
            person->setValue(QVariant::fromValue(phoneValues), QKPhoneNumbersProperty);
        QKMultiValue emailValues;
        for (const QString& email : emails)
            emailValues.addValue(email, QKLabelHome);
        if (!emails.isEmpty())
            person->setValue(QVariant::fromValue(emailValues), QKEmailAddressesProperty);
        // Added but not saved: the test calls database().save() when its records are complete.
        EXPECT_TRUE(database().addRecord(person));
        return person;
    }

    QKRecordList people() { return database().people(); }

    // Null when nobody has the name. A second match fails the test, so the lookup doubles as a
    // check for duplicates.
    std::shared_ptr<QKPerson> personNamed(const QString& first)
    {
        std::shared_ptr<QKPerson> found;
        for (const QKRecordRef& record : people()) {
            if (record->valueForProperty(QKFirstNameProperty).toString() == first) {
                EXPECT_FALSE(found) << "twice: " << first.toStdString();
                found = qkRecordCast<QKPerson>(record);
            }
        }
        return found;
    }

    static QStringList values(const QKRecord& record, const QString& property)
    {
        const QKMultiValue multiValue = record.valueForProperty(property).value<QKMultiValue>();
        QStringList result;
        for (int i = 0; i < multiValue.count(); ++i)
            result.append(multiValue.valueAtIndex(i).toString());
        return result;
    }

    // The records of the test client of one entity whose property has the value.
    QList<QVariantMap> phoneRecords(const QString& entity, const QString& property, const QVariant& value)
    {
        // Reads what the phone holds at the moment; a test that wants Tandrel's latest changes
        // calls phone().sync() first.
        QList<QVariantMap> result;
        for (const QVariantMap& record : phone().records()) {
            if (record.value(platform::ISyncRecordEntityNameKey) == entity && record.value(property) == value)
                result.append(record);
        }
        return result;
    }

    // One entry for each end notification received. It grows during a test and is never cleared,
    // so runTandrel() compares sizes.
    QList<QVariantMap> ends;
    int begins = 0;
    std::unique_ptr<QKLibrary> library;

private:
    // Declared before the manager and the phone, so it is destroyed after them and their files
    // outlive their use. The phone in turn goes before the manager it was built on.
    QTemporaryDir _root;
    std::unique_ptr<platform::SyncManager> _manager;
    std::unique_ptr<TestSyncClient> _phone;
    int _notifications = 0;
    int _begins = 0;
};
