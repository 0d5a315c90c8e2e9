// The record classes of the data model.
#include "frameworks/QKDataModel/QKRecordClasses.h"

#include "frameworks/QKDataModel/QKCalendarAttachment.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarAudioAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKCalendarExecuteAlarm.h"
#include "frameworks/QKDataModel/QKCalendarMailAlarm.h"
#include "frameworks/QKDataModel/QKCalendarOrganizer.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarGroup.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKFormDefinition.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteAlarm.h"
#include "frameworks/QKDataModel/QKNoteColor.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKNoteIcon.h"
#include "frameworks/QKDataModel/QKNoteKeyword.h"
#include "frameworks/QKDataModel/QKNoteLabel.h"
#include "frameworks/QKDataModel/QKNoteSmartFolder.h"
#include "frameworks/QKDataModel/QKNoteSmartFolderRule.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKPersonFileAttachment.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSmartGroup.h"

#include <QHash>

namespace {

// The table keeps one instance of this function for each class, so a record can be made from a
// class name alone. An empty id makes the QKRecord constructor create a fresh one, which
// newDuplicate relies on; copy passes the existing id. The record has to be held by a shared_ptr
// from the start, as QKRecord derives from enable_shared_from_this.
template <typename T> QKRecordRef make(const QString& uniqueId)
{
    return std::make_shared<T>(uniqueId);
}

// Used twice: as part of the saved properties of a person and as the list that
// isMultiValueProperty asks. A property named here has to hold a QKMultiValue, because merging
// reads it as one and adds to its entries instead of replacing it.
QStringList personMultiValues()
{
    return { QKAddressesProperty, QKPhoneNumbersProperty, QKEmailAddressesProperty, QKURLsProperty,
        QKIMAIMProperty, QKIMICQProperty, QKIMJabberProperty, QKIMMSNProperty, QKIMYahooProperty,
        QKOtherDatesProperty, QKRelatedNamesProperty, QKCustomFieldProperty };
}

// Notes and folders keep their values by these names.
QStringList noteProperties()
{
    // These names are compared exactly. A value set under a name missing here, or spelled with
    // another case, is accepted by setValue but left out of changedProperties().
    return { "title", "dynamicTitle", "contents", "contentsSize", "searchableContents", "encrypted",
        "windowType", "hotKey", "hotKeyModifiers", "hotKeyAction", "includeInDock", "URL", "pictureName",
        "textureName", "floating", "opacity", "collapsed", "expandedFrame", "windowFrame", "metaDataString",
        "selectionRange", "private", "communication", "leftMargin", "rightMargin", "topMargin",
        "bottomMargin", "creationDate", "modificationDate", "flagged", "keywords", "color", "label",
        "formDefinition", "encryptedSearchableContents", "encryptedRichTextPreview", "comments", "latitude",
        "longitude", "scale", "page", "displayMode" };
}

// Shared by ordinary and smart folders, so a name added here becomes a saved property of both.
QStringList folderProperties()
{
    return { "defaultOpacity", "defaultFloating", "defaultHotKeyAction", "defaultHotKeyModifiers",
        "defaultHotKey", "defaultPrivate", "defaultPicture", "defaultTexture", "defaultNoteSize",
        "defaultNoteFontSize", "defaultNoteFontName", "defaultWindowType", "folderType", "name",
        "defaultNoteColor", "parentFolder", "icon", "defaultIncludeInDock" };
}

QStringList personProperties()
{
    QStringList properties { QKFirstNameProperty, QKFirstNamePhoneticProperty, QKMiddleNameProperty,
        QKMiddleNamePhoneticProperty, QKLastNameProperty, QKLastNamePhoneticProperty, QKNameOrderingProperty,
        QKJobTitleProperty, QKDepartmentProperty, QKOrganizationProperty, QKOrganizationPhoneticProperty,
        QKIsCompanyProperty, QKTickerSymbolProperty, QKHobbyProperty, QKTitleProperty, QKSuffixProperty,
        QKNicknameProperty, QKMaidenNameProperty, QKShortNameProperty, QKNotesProperty,
        QKPreferredNamePaneProperty, QKBirthdayProperty, QKImageDataProperty, QKCreationDateProperty,
        QKModificationDateProperty, QKVCardExtrasProperty };
    // The multi-values have to be among the saved properties too, or their changes would not be
    // reported for saving. With the 26 single values above this makes 38 names, which
    // qkMergeWithOverridingRecord visits in this order, apart from the two dates it skips.
    properties.append(personMultiValues());
    return properties;
}

// Events and tasks share this list and differ only in the property that holds their description,
// which the caller passes in. So an event can also save a due date or a completion date, and a
// task an end date; a name added here reaches both classes.
QStringList activityProperties(const QString& description)
{
    return { QKCalendarSummaryProperty, QKCalendarURLProperty, description, QKCalendarStartDateProperty,
        QKCalendarEndDateProperty, QKCalendarDueDateProperty, QKCalendarIsAllDayProperty,
        QKCalendarLocationProperty, QKCalendarPriorityProperty, QKCalendarStatusProperty,
        QKCalendarCompletionDateProperty, QKCalendarRecurrenceRuleProperty, QKCalendarExceptionDatesProperty,
        QKCalendarExceptionDaysProperty, QKCalendarRecurrenceIDProperty, QKCalendarTimeZoneProperty,
        QKCalendarTimeZoneDefinitionProperty, QKCalendarStartWallClockProperty, QKCalendarCategoriesProperty,
        QKCalendarTransparencyProperty, QKCalendarClassificationProperty, QKCalendarSequenceProperty,
        QKDMCalendarVCalUIDProperty, QKCreationDateProperty, QKModificationDateProperty,
        QKCalendarDueDateIsDateOnlyProperty };
}

// One list for the display, audio, mail and execute alarms: it is the union of what they need, so
// each class can save all of these properties, such as a sound on a mail alarm.
QStringList alarmProperties()
{
    return { QKCalendarAlarmTriggerIntervalProperty, QKCalendarAlarmTriggerDateProperty,
        QKCalendarAlarmRelatedToEndProperty, QKCalendarAlarmSoundProperty,
        QKCalendarAlarmEmailAddressProperty, QKCalendarAlarmProcedureProperty, QKCalendarAlarmMessageProperty,
        QKCalendarAlarmSubjectProperty, QKCalendarAlarmOtherEmailAddressesProperty,
        QKCalendarAlarmAttachmentFormatProperty, QKCalendarAlarmShouldDisplayMessageProperty,
        QKCalendarAlarmProcedureIsScriptProperty, QKCalendarAlarmRepeatCountProperty,
        QKCalendarAlarmRepeatIntervalProperty };
}

// Attendees and organizers save the same properties; only their class names and the fourth text of
// their table rows tell them apart.
QStringList attendeeProperties()
{
    return { QKCalendarAttendeeCommonNameProperty, QKCalendarAttendeeEmailProperty,
        QKCalendarAttendeeRoleProperty, QKCalendarAttendeeStatusProperty,
        QKCalendarAttendeeLocalRecordProperty, QKCalendarAttendeeRSVPProperty,
        QKCalendarAttendeeUserTypeProperty, QKCalendarAttendeeURLProperty,
        QKCalendarAttendeeDelegatedFromProperty, QKCalendarAttendeeDelegatedToProperty };
}

// Built at the first call and never changed afterwards. That matters because qkRecordClass hands
// out pointers to the elements: were the list to grow or be copied on write, those pointers would
// dangle.
const QList<QKRecordClass>& classes()
{
    // Each row gives the class name, its saved properties, those of them that are multi-values, a
    // further text and the function that makes a record. The name has to equal the one that the
    // class passes to the QKRecord constructor, or its records find no row and have no saved
    // properties. The further text does not identify a class: QKGroup and QKSmartGroup share
    // "Group", and the four calendar alarms share "CalendarAlarm". Only QKPerson has multi-values
    // here. A new record class needs its own row and its header included above.
    static const QList<QKRecordClass> list {
        { "QKPerson", personProperties(), personMultiValues(), "Contact", make<QKPerson> },
        { "QKGroup", { QKGroupNameProperty, QKGroupTypeProperty }, {}, "Group", make<QKGroup> },
        { "QKSmartGroup", { QKGroupNameProperty, QKSmartGroupPredicateProperty }, {}, "Group",
            make<QKSmartGroup> },
        { "QKDMCalendar",
            { QKDMCalendarTitleProperty, QKDMCalendarColorProperty, QKDMCalendarDescriptionProperty,
                QKDMCalendarIsReadOnlyProperty, QKDMCalendarSupportsEventsProperty,
                QKDMCalendarSupportsTasksProperty, QKDMCalendarPublishSubscribeStatusProperty,
                QKDMCalendarOrderProperty, QKDMCalendarVCalUIDProperty, QKCalendarTimeZoneProperty,
                QKDMCalendarAlarmsEnabledProperty, QKDMCalendarCalendarIdentifierProperty, QKDMCalendarURLProperty,
                QKDMCalendarPublishSubscribeURLProperty, QKDMCalendarPublishSubscribeRefreshIntervalProperty,
                QKDMCalendarPublishSubscribeLastRefreshDateProperty,
                QKDMCalendarPublishSubscribeEncodingProperty, QKDMCalendarPublishSubscribeExcludeMaskProperty,
                QKDMCalendarPublishSubscribeTitleProperty,
                QKDMCalendarLastPublishSubscribeOperationWorkedProperty,
                QKDMCalendarPublishSubscribeETagProperty, QKDMCalendarPublishSubscribeLastModifiedProperty },
            {}, "Calendar", make<QKDMCalendar> },
        { "QKDMCalendarGroup", { QKDMCalendarTitleProperty, QKDMCalendarOrderProperty }, {}, "Calendar",
            make<QKDMCalendarGroup> },
        { "QKDMCalendarEvent", activityProperties(QKCalendarEventDescriptionProperty), {}, "Event",
            make<QKDMCalendarEvent> },
        { "QKDMCalendarTask", activityProperties(QKCalendarTaskDescriptionProperty), {}, "Task",
            make<QKDMCalendarTask> },
        { "QKCalendarDisplayAlarm", alarmProperties(), {}, "CalendarAlarm", make<QKCalendarDisplayAlarm> },
        { "QKCalendarAudioAlarm", alarmProperties(), {}, "CalendarAlarm", make<QKCalendarAudioAlarm> },
        { "QKCalendarMailAlarm", alarmProperties(), {}, "CalendarAlarm", make<QKCalendarMailAlarm> },
        { "QKCalendarExecuteAlarm", alarmProperties(), {}, "CalendarAlarm", make<QKCalendarExecuteAlarm> },
        { "QKCalendarAttendee", attendeeProperties(), {}, "Attendee", make<QKCalendarAttendee> },
        { "QKCalendarOrganizer", attendeeProperties(), {}, "Organizer", make<QKCalendarOrganizer> },
        { "QKCalendarAttachment",
            { QKCalendarAttachmentURLProperty, QKCalendarAttachmentDataProperty,
                QKCalendarAttachmentFormatProperty },
            {}, "Event", make<QKCalendarAttachment> },
        { "QKNote", noteProperties(), {}, "Note", make<QKNote> },
        { "QKPersonFileAttachment", { "URL" }, {}, "FileAttachment", make<QKPersonFileAttachment> },
        { "QKNoteFolder", folderProperties(), {}, "Folder", make<QKNoteFolder> },
        { "QKNoteSmartFolder", folderProperties(), {}, "Folder", make<QKNoteSmartFolder> },
        { "QKNoteSmartFolderRule", { "logic", "attribute", "ruleOperator", "value1", "value2", "dateUnit" },
            {}, "SmartFolderRule", make<QKNoteSmartFolderRule> },
        { "QKNoteColor", { "name", "colorString" }, {}, "Color", make<QKNoteColor> },
        { "QKNoteAlarm", { "dateTime", "shouldPlay", "shouldLaunch", "critical" }, {}, "NoteAlarm",
            make<QKNoteAlarm> },
        { "QKNoteIcon", { "imageData", "smallImageData", "iconType" }, {}, "Icon", make<QKNoteIcon> },
        { "QKNoteLabel", { "label", "colorString" }, {}, "Label", make<QKNoteLabel> },
        { "QKFormDefinition", { "name", "fieldsXML" }, {}, "Form", make<QKFormDefinition> },
        { "QKNoteKeyword", { "keyword", "position" }, {}, "KeywordsRepository", make<QKNoteKeyword> },
    };
    return list;
}

} // namespace

// Returns null for an unknown name. The property queries of QKRecord check for that, while copy()
// and newDuplicate() use the result directly, so the class of a record that is copied must have a
// row.
const QKRecordClass* qkRecordClass(const QString& name)
{
    // Asked for every record made, occurrence copies included.
    static const QHash<QString, const QKRecordClass*> byName = [] {
        // The map holds pointers into the table instead of copies, so a lookup copies no property
        // lists.
        QHash<QString, const QKRecordClass*> made;
        for (const QKRecordClass& recordClass : classes()) {
            // Should two rows have the same name, the first one counts, as it would in a search
            // from the top.
            if (!made.contains(recordClass.name))
                made.insert(recordClass.name, &recordClass);
        }
        return made;
    }();
    // The value for a missing key is a default-constructed pointer, which is null.
    return byName.value(name);
}

const QKRecordClass* qkRecordClassOfUniqueId(const QString& uniqueId)
{
    // The UUID contains dashes itself, so the class name is what follows the last one: an id
    // ending in "-QKNote" leads to the row of QKNote. An id without a dash has no class.
    const qsizetype dash = uniqueId.lastIndexOf(QLatin1Char('-'));
    // The lookup respects case, so it needs the id as it was made. A key from qkRecordKey ends in
    // "QKNOTE", which matches no row and gives null.
    return dash < 0 ? nullptr : qkRecordClass(uniqueId.mid(dash + 1));
}

QStringList qkRecordClassNames()
{
    // The names come in the order of the table, which the hash in qkRecordClass would not keep.
    QStringList names;
    for (const QKRecordClass& recordClass : classes())
        names.append(recordClass.name);
    return names;
}
