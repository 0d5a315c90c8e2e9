// qkdm-stress DATABASE PROCESS ROUNDS   |   qkdm-stress --bulk DATABASE COUNT
// One of several processes that save to the same library at once. Each
// round is one save: a person named by process and round, added to the
// group named "Shared"; this process's own property of the record named
// "Shared" set to the round; that record's counter incremented (a save that
// another process overtook is redone). Then it waits until it has heard of
// every other process's people and prints "heard N locked M". --bulk adds
// COUNT people in one save, printing "saving" first (a test kills it then).
#include "frameworks/QKDataModel/QKErrors.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>

#include <cstdio>

namespace {

constexpr qint64 waitMilliseconds = 60000;
constexpr int processes = 3;

QString counterProperty()
{
    return QKNicknameProperty;
}

QString ownProperty(int process)
{
    static const QStringList properties { QKFirstNameProperty, QKMiddleNameProperty, QKLastNameProperty,
        QKTitleProperty, QKSuffixProperty, QKJobTitleProperty };
    return properties.value(process % properties.size());
}

template <typename T> std::shared_ptr<T> named(const QKRecordList& records, const QString& property)
{
    for (const QKRecordRef& record : records) {
        if (record->valueForProperty(property).toString() == QLatin1String("Shared"))
            return qkRecordCast<T>(record);
    }
    return nullptr;
}

int bulk(const QString& path, int count)
{
    QKLibrary library(path, QStringLiteral("Bulk"), 7);
    if (!library.connectWithError(nullptr))
        return 1;
    for (int i = 0; i < count; ++i) {
        auto person = std::make_shared<QKPerson>();
        person->setValue(QStringLiteral("Bulk %1").arg(i), QKFirstNameProperty);
        library.addRecord(person);
    }
    std::printf("saving\n");
    std::fflush(stdout);
    return library.save() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--bulk"))
        return bulk(arguments[2], arguments[3].toInt());
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: qkdm-stress DATABASE PROCESS ROUNDS | --bulk DATABASE COUNT\n");
        return 2;
    }
    const int process = arguments[2].toInt();
    const int rounds = arguments[3].toInt();
    QKLibrary library(arguments[1], QStringLiteral("Stress"), 7);
    platform::Error error;
    if (!library.connectWithError(&error)) {
        std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    const QString prefix = QStringLiteral("P%1-").arg(process);
    auto isOthers = [&](const QKRecordRef& record) {
        const QString name = record->valueForProperty(QKFirstNameProperty).toString();
        return name.startsWith(QLatin1Char('P')) && !name.startsWith(prefix);
    };
    // People the others saved before this process connected count as heard of.
    QSet<QString> heardOf;
    auto hear = [&](const QKRecordList& records) {
        for (const QKRecordRef& record : records) {
            if (isOthers(record))
                heardOf.insert(record->uniqueId());
        }
    };
    hear(library.people());
    platform::ScopedObserver observer;
    observer.observe(
        QKLibraryRecordsDidChangeExternallyNotification, &library, [&](const platform::Notification& note) {
            hear(note.userInfo.value(QKLibraryAddedRecordsKey).value<QKRecordList>());
        });
    const auto group = named<QKGroup>(library.groups(), QKGroupNameProperty);
    const auto shared = named<QKPerson>(library.people(), QKShortNameProperty);
    if (!group || !shared)
        return std::fprintf(stderr, "Error: no shared records\n"), 1;
    int locked = 0;
    for (int round = 0; round < rounds; ++round) {
        for (;;) {
            auto person = std::make_shared<QKPerson>();
            person->setValue(prefix + QString::number(round), QKFirstNameProperty);
            library.addRecord(person);
            group->addMember(person);
            library.updateRecord(group);
            shared->setValue(round, ownProperty(process));
            shared->setValue(shared->valueForProperty(counterProperty()).toLongLong() + 1, counterProperty());
            library.updateRecord(shared);
            if (library.save(&error))
                break;
            if (error.code() != qkOptimisticLockingError) {
                ++locked;
                std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
            }
            library.discardChanges();
            library.refreshLocal();
        }
        QCoreApplication::processEvents();
    }
    // Heard through the bus or the poll only: no refreshLocal here.
    QElapsedTimer timer;
    timer.start();
    while (heardOf.size() < (processes - 1) * rounds && timer.elapsed() < waitMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    std::printf("heard %d locked %d\n", int(heardOf.size()), locked);
    return 0;
}
