// Reference work orders: every file in tests/data/workorders is read and the
// records it gives are compared with the dump beside it ("<name>.expected").
// A new case is a new file and its dump; with SUITE_WRITE_REFERENCE set the
// dumps are written instead of compared.
#include "labelora/model/RBWorkOrder.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Runs each reference work order through RBWorkOrder::readWorkOrder, turns the outcome into plain
// text and compares that with the stored dump. A refused file is a case too, as its error
// description becomes the dump. Property keys are printed in a fixed order and times in UTC, so
// the text does not depend on the time zone of the machine.
const QString WorkOrdersFolder = QStringLiteral(SUITE_TEST_DATA_DIR "/workorders");

// Calls itself for nested values, so an address list prints in a form like "[home={City: Bonn,
// Street: Elm 1}]".
QString valueText(const QVariant& value)
{
    // canConvert is also true for types that merely convert, so the exact type is compared as
    // well.
    if (value.canConvert<platform::ABMultiValue>()
        && value.userType() == qMetaTypeId<platform::ABMultiValue>()) {
        const auto values = value.value<platform::ABMultiValue>();
        QStringList entries;
        for (int i = 0; i < values.count(); ++i)
            entries << values.labelAtIndex(i) + QStringLiteral("=") + valueText(values.valueAtIndex(i));
        return QStringLiteral("[") + entries.join(QStringLiteral(", ")) + QStringLiteral("]");
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        QStringList entries;
        // QVariantMap iterates in key order, which keeps the dump stable.
        for (auto it = map.begin(); it != map.end(); ++it)
            entries << it.key() + QStringLiteral(": ") + valueText(it.value());
        return QStringLiteral("{") + entries.join(QStringLiteral(", ")) + QStringLiteral("}");
    }
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toUTC().toString(Qt::ISODate);
    return value.toString();
}

QString dateText(const QDateTime& date)
{
    // A missing date is spelled out, so it cannot be mistaken for an empty field.
    return date.isValid() ? date.toUTC().toString(Qt::ISODate) : QStringLiteral("none");
}

QString dumpOf(const RBWorkOrder::Records& records)
{
    static const QStringList keys { "firstName", "middleName", "lastName", "organization", "jobTitle",
        "nickname", "notesString", "mvAddresses", "mvPhoneNumbers", "mvEmailAddresses", "mvURLs",
        "mvOtherDates", "mvRelatedNames" };
    QStringList lines;
    // An absent list prints nothing, whereas an empty one prints "contacts: 0"; the dump keeps the
    // two apart. Events and tasks work the same way.
    if (records.persons) {
        lines << QStringLiteral("contacts: %1").arg(records.persons->size());
        for (const platform::ABPersonRef& person : *records.persons) {
            lines << QStringLiteral("contact");
            for (const QString& key : keys) {
                const QVariant value = person->valueForProperty(RBWorkOrder::addressBookPropertyForKey(key));
                // Properties without a value get no line, so one that newly appears or vanishes
                // changes the dump.
                if (value.isValid())
                    lines << QStringLiteral("  %1 %2").arg(key, valueText(value));
            }
            // Printed for every contact; a missing value shows as 0.
            lines << QStringLiteral("  flags %1")
                         .arg(person->valueForProperty(platform::kABPersonFlags).toLongLong());
        }
    }
    if (records.events) {
        lines << QStringLiteral("events: %1").arg(records.events->size());
        for (const RBCalEventRef& event : *records.events)
            lines << QStringLiteral("  \"%1\" %2 to %3 at \"%4\"")
                         .arg(event->title(), dateText(event->startDate()), dateText(event->endDate()),
                             event->location());
    }
    if (records.tasks) {
        lines << QStringLiteral("tasks: %1").arg(records.tasks->size());
        for (const RBCalTaskRef& task : *records.tasks)
            lines << QStringLiteral("  \"%1\" due %2 completed %3")
                         .arg(task->title(), dateText(task->dueDate()), dateText(task->completedDate()));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

TEST(RBWorkOrderReference, EveryReferenceWorkOrderGivesTheRecordsItsDumpSays)
{
    const bool write = !qEnvironmentVariableIsEmpty("SUITE_WRITE_REFERENCE");
    // Silences logging while the files are read; the previous handler is put back after the loop.
    const platform::LogHandler previous = platform::setLogHandler([](platform::LogLevel, const QString&) {});
    const QStringList orders
        = QDir(WorkOrdersFolder).entryList({ QStringLiteral("*.quomjvwork") }, QDir::Files);
    // Without this, an empty or misplaced folder would let the test pass with nothing compared.
    ASSERT_FALSE(orders.isEmpty());
    for (const QString& name : orders) {
        // Adds the file name to failures inside the loop, as all cases share one test.
        SCOPED_TRACE(name.toStdString());
        platform::Error error;
        const std::optional<RBWorkOrder::Records> records
            = RBWorkOrder::readWorkOrder(WorkOrdersFolder + QLatin1Char('/') + name, &error);
        const QString dump = records
            ? dumpOf(*records)
            : QStringLiteral("refused: ") + error.localizedDescription() + QLatin1Char('\n');
        // Only the last suffix is dropped, so "a.b.quomjvwork" belongs to "a.b.expected".
        QFile expected(WorkOrdersFolder + QLatin1Char('/') + QFileInfo(name).completeBaseName()
            + QStringLiteral(".expected"));
        // In this mode the dump is overwritten and nothing is compared, so changes to the written
        // files need to be looked over by hand.
        if (write) {
            ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
            expected.write(dump.toUtf8());
            continue;
        }
        // A work order without a dump fails here and ends the whole test, leaving the later files
        // unread.
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << "no dump beside the work order";
        EXPECT_EQ(dump.toStdString(), QString::fromUtf8(expected.readAll()).toStdString());
    }
    platform::setLogHandler(previous);
}

} // namespace
