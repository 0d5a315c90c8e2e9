// Work orders: the property list by which the organizer hands contacts, or
// events and tasks, to Labelora to be merged into a new design.
#pragma once

#include "labelora/model/RBCalEvent.h"
#include "labelora/model/RBCalTask.h"

#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class RBWorkOrder {
public:
    // A row of the order types: the project type name (a key of table
    // "Layout Sheet") and the setting that holds the design last used for it.
    struct Type {
        qint64 orderType = 0;
        QString projectTypeName;
        QString designPathSetting;
        // Events and tasks rather than contacts.
        bool holdsActivities() const { return orderType >= 100; }
    };
    // The most a work order may expand to, counted in values: each value of
    // its entries, and RecordWeight for each record (a person costs about 3 KB,
    // some fifty values). About 500 MB at the most.
    static constexpr qint64 RecordWeight = 48;
    static constexpr qint64 MaximumExpandedValues = 8'000'000;
    // The most values one record may hold: far beyond any person's or
    // activity's (a thousand phone numbers take 3,000), short of a hostile one.
    static constexpr qint64 MaximumRecordValues = 100'000;

    // Order types 1 to 6 and 101 and 102; nullopt for any other.
    static std::optional<Type> typeForOrderType(qint64 orderType);

    using PersonList = QList<platform::ABPersonRef>;
    using EventList = QList<RBCalEventRef>;
    using TaskList = QList<RBCalTaskRef>;
    // What a work order holds: the contacts, or the events and tasks.
    struct Records {
        std::optional<PersonList> persons;
        std::optional<EventList> events;
        std::optional<TaskList> tasks;
    };

    // The root dictionary of a work order in any property-list form; nullopt
    // and an error naming the file when the data holds none.
    static std::optional<QVariantMap> dictionaryFromData(
        const QByteArray& data, const QString& fileName, platform::Error* error);
    // The records of the order's lists that its type reads.
    static Records records(const QVariantMap& order, const Type& type);
    static platform::ABPersonRef personFromContact(const QVariantMap& contact);
    static RBCalEventRef eventFromEntry(const QVariantMap& entry);
    static RBCalTaskRef taskFromEntry(const QVariantMap& entry);
    // The address-book property a contact key fills; empty for other keys.
    static QString addressBookPropertyForKey(const QString& key);

    // Reads the work order at path: its records, with the layout sheet's
    // settings set to start on the project type the order implies. Nullopt,
    // with the reason, for a file that holds no work order, one of an
    // unknown type, or one whose records would expand beyond MaximumExpandedValues.
    static std::optional<Records> readWorkOrder(const QString& path, platform::Error* error);

private:
    static void refuseOrderType(qint64 orderType, const QString& path, platform::Error* error);
};
