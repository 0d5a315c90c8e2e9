// Loading and saving the merge-field lists.
#include "labelora/output/RBFieldLists.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFileInfo>

// These five objects are filled in place and never replaced: namedLists and the process's
// RBMergeEnvironment hold their addresses, so a later load shows through both.
QVariantList RBFieldsList;
QVariantList RBMyFieldsList;
QVariantList RBMiscFieldsList;
QVariantList RBCalendarFieldsList;
QVariantList RBCustomFieldsList;

namespace {

const QString customFieldsFile = QStringLiteral("CustomFields.plist");
const QString calendarFieldsFile = QStringLiteral("CalendarFields.plist");
// Holds a map of maps: list name, then group name, then the expanded flag, such as
// "CalendarFields" to "Events & Tasks" to false.
const QString expandedFieldsFile = QStringLiteral("ExpandedFields.plist");

// Loading and saving both go through this pairing, so a name is also a key in the saved file. A
// changed name no longer finds the states saved under the old one.
struct NamedList {
    const char* name;
    QVariantList* list;
};

// Each list by the name its expanded states are saved under.
const NamedList namedLists[] = {
    { "Fields", &RBFieldsList },
    { "MyFields", &RBMyFieldsList },
    { "MiscFields", &RBMiscFieldsList },
    { "CalendarFields", &RBCalendarFieldsList },
    { "CustomFields", &RBCustomFieldsList },
};

// A missing resource, a path that is no regular file and a file whose top level is not a list all
// end as an empty list, without a warning.
QVariantList listFromFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return platform::propertyListFromFile(path).toList();
}

// The contents of a file of the application-support folder when it holds the
// given kind; a file that does not (a pipe, a device, a damaged or huge file)
// is moved aside with a warning, so the defaults stand and a later save
// keeps its bytes.
QVariant supportFile(const QString& path, QMetaType::Type kind)
{
    // An absent file is the normal state before the first save, so it is passed over silently.
    if (!platform::itemExists(path))
        return {};
    platform::Error error;
    const QVariant contents = platform::propertyListFromFile(path, nullptr, &error);
    // The type has to match exactly. A readable property list of another kind, such as a map where
    // the custom fields' list is expected, is treated like a damaged file.
    if (contents.typeId() == kind)
        return contents;
    // When reading succeeded but the kind is wrong there is no read error to quote, so the reason
    // is worded here.
    const QString reason = contents.isValid() ? QStringLiteral("it holds no list of the right kind")
                                              : error.localizedDescription();
    platform::Error asideError;
    // If the move fails, the file stays in place and the warning gives the error of the move
    // instead of the reason for the failed read. The caller gets an invalid value either way and
    // goes on with an empty list or map.
    if (const auto aside = platform::moveItemAside(path, QStringLiteral(".unreadable"), &asideError))
        platform::logWarning(
            QStringLiteral("%1 cannot be read and was moved to %2: %3").arg(path, *aside, reason));
    else
        platform::logWarning(
            QStringLiteral("%1 cannot be read: %2").arg(path, asideError.localizedDescription()));
    return {};
}

// Builds one field record. The propertyType 15 is what the design scan looks for to recognise an
// activity field, so the two places have to agree.
QVariantMap activityField(const char* name, const char* property, const char* description)
{
    return { { QStringLiteral("fieldName"), QString::fromLatin1(name) },
        { QStringLiteral("propertyName"), QString::fromLatin1(property) },
        { QStringLiteral("fieldDesc"), QString::fromLatin1(description) },
        { QStringLiteral("propertyType"), qint64(15) }, { QStringLiteral("isMultiple"), qint64(0) } };
}

// Group name to expanded flag, for the groups of a list.
QVariantMap expandedStates(const QVariantList& list)
{
    QVariantMap states;
    // Only entries with a "childArray" are groups; plain fields have no state to save. The group's
    // name is the key, so of two groups with the same name in one list the later one decides, and
    // a group without an "expanded" entry is saved as false.
    for (const QVariant& entry : list) {
        const QVariantMap group = entry.toMap();
        if (group.contains(QStringLiteral("childArray")))
            states.insert(group.value(QStringLiteral("fieldName")).toString(),
                group.value(QStringLiteral("expanded")).toBool());
    }
    return states;
}

// Puts saved flags back by group name, the reverse of expandedStates. A group with no saved flag
// keeps the one its list came with, so a new group in the resources needs no entry in the saved
// file.
void applyExpandedStates(QVariantList& list, const QVariantMap& states)
{
    for (QVariant& entry : list) {
        QVariantMap group = entry.toMap();
        const QString name = group.value(QStringLiteral("fieldName")).toString();
        if (!group.contains(QStringLiteral("childArray")) || !states.contains(name))
            continue;
        group.insert(QStringLiteral("expanded"), states.value(name).toBool());
        // toMap gave a copy of the group, so the changed map has to be stored back into the list.
        entry = group;
    }
}

} // namespace

// Builds the list afresh on each call, with its group collapsed. RBLoadFieldLists writes it to the
// folder and also falls back on it when the bundle has no calendar list.
QVariantList RBCalendarFieldGroupList()
{
    const QVariantList fields = {
        activityField("Title", "kRBCalTitleField", "The event or task title."),
        activityField(
            "Symbol", "kRBTaskSymbolField", "The check-off symbol for the task (box, check mark, etc.)"),
        activityField("Priority", "kRBTaskPriorityField", "The task priority (high, medium, low)."),
        activityField("Alarm", "kRBCalAlarmField", "The next alarm date/time for the event or task."),
        activityField("URL", "kRBCalURLField", "The URL associated with the event or task."),
        activityField("Location", "kRBEventLocationField", "The location of the event."),
        activityField("Attendees", "kRBEventAttendeesField", "The names of people attending the event."),
        activityField("Notes", "kRBCalNotesField", "The notes attached to the event or task."),
        activityField(
            "Calendar", "kRBCalCalendarNameField", "The name of the calendar containing the event or task."),
        activityField("Event Time", "kRBEventTimeField", "The event time range."),
        activityField("Event Start Time", "kRBEventStartTimeField", "The event start time."),
        activityField("Event End Time", "kRBEventEndTimeField", "The event end time."),
        activityField("Date (long)", "kRBARLongDateField",
            "The date of the activity (or date range if it spans multiple days) in 'long' format. e.g. "
            "'Monday, 9 May 2009'"),
        activityField("Date (short)", "kRBARShortDateField",
            "The date of the activity (or date range if it spans multiple days) in 'short' format. e.g. "
            "'5/9/09'"),
        activityField("Start Date (long)", "kRBARLongStartDateField",
            "The start date of the activity in 'long' format. e.g. 'Monday, 9 May 2009'"),
        activityField("Start Date (short)", "kRBARShortStartDateField",
            "The start date of the activity in 'short' format. e.g. '5/9/09'"),
        activityField("End Date (long)", "kRBARLongEndDateField",
            "The end date of the activity in 'long' format. e.g. 'Monday, 9 May 2009'"),
        activityField("End Date (short)", "kRBARShortEndDateField",
            "The end date of the activity in 'short' format. e.g. '5/9/09'"),
        activityField("Due Date (long)", "kRBTaskLongDueDateField",
            "The task due date in 'long' format. e.g. 'Monday, 9 May 2009'"),
        activityField("Due Date (short)", "kRBTaskShortDueDateField",
            "The task due date in 'short' format. e.g. '5/9/09'"),
    };
    // The fields sit in the group's "childArray", the entry by which expandedStates and
    // applyExpandedStates tell a group from a plain field.
    return { QVariantMap { { QStringLiteral("fieldName"), QStringLiteral("Events & Tasks") },
        { QStringLiteral("expanded"), false }, { QStringLiteral("childArray"), fields } } };
}

// The lists have to be filled before the states are applied, because each assignment replaces a
// whole list together with its flags.
void RBLoadFieldLists(const platform::Bundle& bundle, const QString& applicationSupportPath)
{
    const QDir support(applicationSupportPath);
    // Written anew at each load from the built list. Nothing below reads this copy back: the
    // calendar list in use comes from the bundle or is built again.
    platform::writePropertyListToFile(
        RBCalendarFieldGroupList(), support.filePath(calendarFieldsFile), platform::PropertyListFormat::XML);
    RBFieldsList = listFromFile(bundle.pathForResource(QStringLiteral("Fields"), QStringLiteral("plist")));
    RBMyFieldsList
        = listFromFile(bundle.pathForResource(QStringLiteral("MyFields"), QStringLiteral("plist")));
    RBMiscFieldsList
        = listFromFile(bundle.pathForResource(QStringLiteral("MiscFields"), QStringLiteral("plist")));
    RBCalendarFieldsList
        = listFromFile(bundle.pathForResource(QStringLiteral("CalendarFields"), QStringLiteral("plist")));
    if (RBCalendarFieldsList.isEmpty())
        RBCalendarFieldsList = RBCalendarFieldGroupList();
    // A missing or unreadable file leaves the custom list empty.
    RBCustomFieldsList = supportFile(support.filePath(customFieldsFile), QMetaType::QVariantList).toList();

    const QVariantMap saved
        = supportFile(support.filePath(expandedFieldsFile), QMetaType::QVariantMap).toMap();
    // A list without an entry in the saved map gets an empty inner map, which changes none of its
    // groups.
    for (const NamedList& named : namedLists)
        applyExpandedStates(*named.list, saved.value(QString::fromLatin1(named.name)).toMap());
}

// Saves in two writes, custom fields first. If the first fails the second is not tried, so error
// tells of the write that stopped the save; if only the second fails, the new custom fields are
// already on disk.
bool RBSaveFieldLists(const QString& applicationSupportPath, platform::Error* error)
{
    const QDir support(applicationSupportPath);
    QVariantMap states;
    // States are gathered from all five lists, the resource ones included, since their flags have
    // no other place to be kept.
    for (const NamedList& named : namedLists)
        states.insert(QString::fromLatin1(named.name), expandedStates(*named.list));
    return platform::writePropertyListToFile(RBCustomFieldsList, support.filePath(customFieldsFile),
               platform::PropertyListFormat::XML, error)
        && platform::writePropertyListToFile(
            states, support.filePath(expandedFieldsFile), platform::PropertyListFormat::XML, error);
}
