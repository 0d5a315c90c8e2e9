// Work orders: the property list by which Daymora hands contacts, or events
// and tasks, to Labelora, and its writing into the temporary folder.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/foundation/Error.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

class QKPerson;

extern const QString LWWorkOrderFileName; // "QUOMContactsWorkOrder.quomjvwork"

class LWWorkOrder {
public:
    // Order types 1 labels ... 6 contact lists; 101 all activities, 102 the selected ones.
    static constexpr qint64 LabelsOrderType = 1;
    static constexpr qint64 ContactListsOrderType = 6;
    static constexpr qint64 AllActivitiesOrderType = 101;
    static constexpr qint64 SelectedActivitiesOrderType = 102;

    // One person's entry: its string, number, date and data values, its
    // multi-values as entry lists, its picture.
    static QVariantMap contactDictionary(const QKPerson& person);
    static QVariantMap contactOrder(qint64 orderType, const QKRecordList& people);

    // One event or task's entry, without the per-day copies of a task. now
    // decides which alarm comes next.
    static QVariantMap activityDictionary(const QKRecord& record, const QDateTime& now);
    // Events, then one task entry per day the task covers inside the range.
    static QVariantMap calendarOrder(qint64 orderType, const QKRecordList& eventsAndTasks,
        const QDateTime& startDate, const QDateTime& endDate, const QDateTime& now);

    // The temporary folder's "QUOMContactsWorkOrder.quomjvwork"; empty with an
    // error when the folder cannot be had.
    static QString workOrderPath(platform::Error* error = nullptr);
    // Writes the order as a binary property list into a new private file
    // renamed over path, so that whatever lies at path (a link too) is
    // replaced and never written through. An order larger than a work order
    // may be is refused. Answers whether it was written.
    static bool writeToPath(const QVariantMap& order, const QString& path, platform::Error* error = nullptr);
};
