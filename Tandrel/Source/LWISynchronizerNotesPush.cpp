// The notes engine's push: every local record becomes one change carrying
// all its properties; a note's links to contacts and tasks become link
// records of their own, queued with the driver.
#include "Tandrel/Source/LWDebugLogging.h"
#include "Tandrel/Source/LWISynchronizerNotes.h"
#include "Tandrel/Source/LWNotesSyncMapping.h"
#include "frameworks/QKDataModel/QKFormDefinition.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteAlarm.h"
#include "frameworks/QKDataModel/QKNoteColor.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKNoteIcon.h"
#include "frameworks/QKDataModel/QKNoteKeyword.h"
#include "frameworks/QKDataModel/QKNoteLabel.h"
#include "frameworks/QKDataModel/QKNoteSmartFolderRule.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/ColorExtensions.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/sync/SyncException.h"

#include <exception>

using platform::SyncChange;

namespace {

// The per-property builders below have three outcomes that must be kept apart: a Set entry made
// here, a Clear entry from notesClear, or std::nullopt, which leaves the property out of the
// change so that nothing is said about it.
QVariantMap notesSet(const QString& name, const QVariant& value)
{
    return SyncChange::setEntry(name, value);
}

QVariantMap notesClear(const QString& name)
{
    return SyncChange::clearEntry(name);
}

// Absent values give a Clear entry, every other value (an empty text too) a Set entry.
QVariantMap notesValueEntry(const QString& name, const QVariant& value)
{
    return value.isValid() && !value.isNull() ? notesSet(name, value) : notesClear(name);
}

// The same, with empty texts cleared as well.
QVariantMap notesTextEntry(const QString& name, const QVariant& value)
{
    // The type is tested first because toString() also gives an empty text for variants that are
    // not texts, such as a list; those must fall through and be sent as they are. An invalid
    // variant falls through as well and is cleared by notesValueEntry.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return notesClear(name);
    return notesValueEntry(name, value);
}

// References travel as a list of IDs even when there can be just one target, the same shape that
// "linked notes" uses for many. An ID of "A" becomes the list ["A"], and an empty ID becomes a
// Clear entry rather than a list holding an empty text.
QVariantMap notesReferenceEntry(const QString& name, const QString& uniqueId)
{
    return uniqueId.isEmpty() ? notesClear(name) : notesSet(name, QStringList { uniqueId });
}

// A colour string as the truth holds colours: the colour archived; nothing
// for a string that reads as no colour.
QVariant notesColorValue(const QString& colorString)
{
    // Each failure in this function returns an invalid QVariant, which callers hand to
    // notesValueEntry, so a missing or unreadable colour clears the property instead of stopping
    // the record's change.
    if (colorString.isEmpty())
        return {};
    const platform::ColorRef color = colorWithVarimelStringRepresentation(colorString);
    if (!color)
        return {};
    const QByteArray data
        = platform::archivedDataWithRootObject(QVariant::fromValue(color), platform::ArchiveKind::Keyed);
    // An empty archive counts as no colour too; without this test the empty bytes would be sent as
    // a Set entry.
    return data.isEmpty() ? QVariant() : QVariant(data);
}

// Gives the text for the log warnings. The pointer form of dynamic_cast yields null for other
// exception types instead of throwing, so those fall back to what().
QString notesReason(const std::exception& exception)
{
    if (const auto* sync = dynamic_cast<const platform::SyncException*>(&exception))
        return sync->reason();
    return QString::fromUtf8(exception.what());
}

} // namespace

// Picks one Kind by the record's class, then runs one shared loop that asks the matching
// changeDictionaryFor method about each property of that class. Returns nullopt, after logging,
// when building the change throws. A record of an unknown class is different: that exception is
// raised outside the try block and reaches the caller.
std::optional<SyncChange> LWISynchronizerNotes::changeForRecord(const QKRecordRef& record, int type)
{
    // What the shared loop needs to know about one record class. The entity name and property list
    // are held by address, so they must outlive this call. In the warning, %1 is the record's ID
    // and %2 the reason.
    struct Kind {
        const QString* entity;
        const QStringList* properties;
        const char* warning;
        // A nullopt result means the property is left out of the change, which is not the same as
        // clearing it.
        std::function<std::optional<QVariantMap>(const QString&)> entry;
    };
    std::optional<Kind> kind;
    // Notes and folders need their typed accessors, so the cast pointer is captured. The simpler
    // classes below use the cast just as a test and capture the record by reference, which holds
    // because the lambda does not outlive this call.
    if (const auto note = qkRecordCast<QKNote>(record)) {
        kind = Kind { &LWNotesNoteEntityName, &lwPropertiesForNotes(),
            "Warning: Change for note %1 not processed because an exception was raised: %2",
            [this, note](const QString& p) { return changeDictionaryForNote(*note, p); } };
    } else if (const auto folder = qkRecordCast<QKNoteFolder>(record)) {
        kind = Kind { &LWNotesFolderEntityName, &lwPropertiesForFolders(),
            "Warning: Change for folder %1 not processed because an exception was raised: %2",
            [this, folder](const QString& p) { return changeDictionaryForFolder(*folder, p); } };
    } else if (qkRecordCast<QKNoteColor>(record)) {
        kind = Kind { &LWNotesColorEntityName, &lwPropertiesForColors(),
            "Warning: Change for note color %1 not processed because an exception was raised: %2",
            [this, &record](const QString& p) { return changeDictionaryForColor(*record, p); } };
    } else if (qkRecordCast<QKNoteAlarm>(record)) {
        kind = Kind { &LWNotesAlarmEntityName, &lwPropertiesForAlarms(),
            "Warning: Change for note alarm %1 not processed because an exception was raised: %2",
            [this, &record](const QString& p) { return changeDictionaryForAlarm(*record, p); } };
    } else if (qkRecordCast<QKNoteIcon>(record)) {
        kind = Kind { &LWNotesIconEntityName, &lwPropertiesForIcons(),
            "Warning: Change for note icon %1 not processed because an exception was raised: %2",
            [this, &record](const QString& p) { return changeDictionaryForIcon(*record, p); } };
    } else if (qkRecordCast<QKNoteLabel>(record)) {
        kind = Kind { &LWNotesLabelEntityName, &lwPropertiesForLabels(),
            "Warning: Change for note label %1 not processed because an exception was raised: %2",
            [this, &record](const QString& p) { return changeDictionaryForLabel(*record, p); } };
    } else if (qkRecordCast<QKNoteSmartFolderRule>(record)) {
        kind = Kind { &LWNotesSmartFolderRuleEntityName, &lwPropertiesForSmartFolderRules(),
            "Warning: Change for smart folder rule %1 not processed because an exception was raised: %2",
            [this, &record](const QString& p) { return changeDictionaryForSmartFolderRule(*record, p); } };
    } else if (qkRecordCast<QKFormDefinition>(record)) {
        kind = Kind { &LWNotesFormDefinitionEntityName, &lwPropertiesForFormDefinitions(),
            "Warning: Change for form definition %1 not processed because an exception was raised: %2",
            [this, &record](const QString& p) { return changeDictionaryForFormDefinition(*record, p); } };
    } else if (qkRecordCast<QKNoteKeyword>(record)
        && record->valueForProperty(QStringLiteral("keyword")).isValid()) {
        // Keywords have a single property and their own method with its own error handling, so
        // they skip the shared loop. A keyword record without a valid "keyword" value does not get
        // here; it ends in the exception below.
        return changeForKeyword(record, type);
    } else {
        // The text depends on the change type: Add gives the first message, and any other type
        // gives the second. A null record is reported as "nil" so that building the message does
        // not dereference it.
        throw platform::SyncException(platform::NSObjectInaccessibleException,
            QString::fromLatin1(type == platform::ISyncChangeTypeAdd
                    ? "Unknown class (%1) in -pushAddChangeForNoteRecord:syncSession:"
                    : "Unknown class (%1) in -pushModifyChangeForNoteRecord:syncSession:")
                .arg(record ? record->className() : QStringLiteral("nil")));
    }

    // The try block covers the whole record, so an exception from one property drops the complete
    // change rather than sending it with some properties missing. The caller can go on with other
    // records.
    try {
        // The entity name goes in as an entry of its own, ahead of the properties, to tell which
        // kind of record this is.
        QVariantList changes { notesSet(platform::ISyncRecordEntityNameKey, *kind->entity) };
        for (const QString& property : *kind->properties) {
            // Properties without an entry are skipped here. A note whose window type is 3, for
            // example, gives nothing for "form definition", so its change does not mention that
            // property.
            if (const std::optional<QVariantMap> entry = kind->entry(property))
                changes.append(*entry);
        }
        return SyncChange::changeWithType(type, record->uniqueId(), changes);
    } catch (const std::exception& exception) {
        // The two-argument arg() fills both places in one pass, so a reason that itself contains
        // "%1" is logged unchanged.
        logUnconditionally(
            QString::fromLatin1(kind->warning).arg(record->uniqueId(), notesReason(exception)));
        return std::nullopt;
    }
}

// Builds a change of two entries, the entity name and the keyword text. The text goes out as a Set
// entry even when empty, since changeForRecord has already checked that the value is valid.
std::optional<SyncChange> LWISynchronizerNotes::changeForKeyword(const QKRecordRef& keyword, int type)
{
    try {
        const QVariantList changes { notesSet(
                                         platform::ISyncRecordEntityNameKey, LWKeywordsRepositoryEntityName),
            notesSet(
                QStringLiteral("keyword"), keyword->valueForProperty(QStringLiteral("keyword")).toString()) };
        return SyncChange::changeWithType(type, keyword->uniqueId(), changes);
    } catch (const std::exception& exception) {
        logUnconditionally(
            QStringLiteral("Warning: Change for keyword %1 not processed because an exception was raised: %2")
                .arg(keyword->uniqueId(), notesReason(exception)));
        return std::nullopt;
    }
}

// Translates one sync property name into an entry read from the folder. Most names map straight to
// a local property; those with number codes are turned into words, and links to other records into
// ID lists.
std::optional<QVariantMap> LWISynchronizerNotes::changeDictionaryForFolder(
    const QKNoteFolder& folder, const QString& property)
{
    // Reads the stored variant instead of a typed accessor, so that an absent value can be cleared
    // while a stored 0 or false is still sent.
    const auto value = [&](const char* local) { return folder.valueForProperty(QString::fromLatin1(local)); };
    if (property == QLatin1String("default note opacity"))
        return notesValueEntry(property, value("defaultOpacity"));
    if (property == QLatin1String("default notes float"))
        return notesValueEntry(property, value("defaultFloating"));
    if (property == QLatin1String("default hot key action")) {
        // A code without a word falls back to the word for code 0, so a folder sends a Set entry
        // here in each case. The note's own "hotkey action" clears the property instead.
        const QString word = lwHotKeyActionWords().word(folder.defaultHotKeyAction());
        return notesSet(property, word.isEmpty() ? lwHotKeyActionWords().word(0) : word);
    }
    if (property == QLatin1String("default hot key modifiers"))
        return notesValueEntry(property, value("defaultHotKeyModifiers"));
    if (property == QLatin1String("default hot key"))
        return notesValueEntry(property, value("defaultHotKey"));
    if (property == QLatin1String("default notes are private"))
        return notesValueEntry(property, value("defaultPrivate"));
    if (property == QLatin1String("default picture"))
        return notesValueEntry(property, value("defaultPicture"));
    if (property == QLatin1String("default texture"))
        return notesValueEntry(property, value("defaultTexture"));
    if (property == QLatin1String("default note size")) {
        // Pushed in the size text that the pull reads.
        const QVariant size = value("defaultNoteSize");
        // The stored variant is used just to see whether a size exists; the text itself comes from
        // the typed accessor.
        return size.isValid() ? notesSet(property, platform::stringFromSize(folder.defaultNoteSize()))
                              : notesClear(property);
    }
    if (property == QLatin1String("default note font size"))
        return notesValueEntry(property, value("defaultNoteFontSize"));
    if (property == QLatin1String("default note font name"))
        return notesValueEntry(property, value("defaultNoteFontName"));
    if (property == QLatin1String("default window type")) {
        // Only codes 1 to 9 keep their own word for a folder default. A stored 10, which a note
        // may have as its window type, is sent here as the word for 0.
        const int type = folder.defaultWindowType();
        return notesSet(property, lwWindowTypeWords().word(type >= 1 && type <= 9 ? type : 0));
    }
    if (property == QLatin1String("type")) {
        // The library's own unfiled folder is made without a type.
        const bool unfiled = _library && !folder.valueForProperty(QStringLiteral("folderType")).isValid()
            && _library->unfiledFolder() && folder.uniqueId() == _library->unfiledFolder()->uniqueId();
        // The unfiled folder is sent with the word for code 9. Other folders keep codes 1 to 11,
        // and anything outside that range, such as 12, becomes the word for 0.
        const int type = unfiled ? 9 : folder.folderType();
        return notesSet(property, lwFolderTypeWords().word(type >= 1 && type <= 11 ? type : 0));
    }
    if (property == QLatin1String("name"))
        return notesValueEntry(property, value("name"));
    if (property == QLatin1String("default note color"))
        return notesReferenceEntry(property, value("defaultNoteColor").toString());
    if (property == QLatin1String("parent folder")) {
        // A folder without a parent gives an empty ID, so the relationship is cleared and not left
        // unmentioned.
        const QKRecordRef parent = folder.parentFolder();
        return notesReferenceEntry(property, parent ? parent->uniqueId() : QString());
    }
    if (property == QLatin1String("icon"))
        return notesReferenceEntry(property, value("icon").toString());
    if (property == QLatin1String("default include in dock"))
        return notesValueEntry(property, value("defaultIncludeInDock"));
    // A name that no branch handles is left out of the change. A property added to
    // lwPropertiesForFolders() therefore needs a branch here before it is sent.
    return std::nullopt;
}

// Builds the entry for one note property. Special cases come first, and the table near the end
// handles names that need just a lookup. Asking for linked contacts or tasks also queues link
// records with the driver, so this is not a pure read.
std::optional<QVariantMap> LWISynchronizerNotes::changeDictionaryForNote(
    const QKNote& note, const QString& property)
{
    // The limit itself is still allowed: with a threshold of 1000 bytes, a note of 1000 goes out
    // whole and one of 1001 is replaced by the placeholder. Both contents properties use this one
    // result, so they switch together.
    const bool tooLarge
        = _noteSizeThresholdEnabled && quint64(note.contentsSize()) > _noteSizeThresholdInBytes;
    if (property == QLatin1String("contents")) {
        if (tooLarge)
            return notesSet(property, lwNoteDataTooLargeData());
        const QByteArray contents = note.contents();
        // The note may itself hold the placeholder instead of real contents. Leaving the property
        // out avoids presenting the placeholder as this note's contents, and avoids clearing what
        // the other side holds.
        if (contents == lwNoteDataTooLargeData())
            return std::nullopt;
        // Separates a note that is empty from one without contents. A recorded size, even 0, means
        // the empty bytes are sent as a Set entry; no size and no bytes gives a Clear entry.
        return note.valueForProperty(QKNoteContentsSizeProperty).isValid() || !contents.isEmpty()
            ? notesSet(property, contents)
            : notesClear(property);
    }
    if (property == QLatin1String("searchable contents")) {
        if (tooLarge)
            return notesSet(property, LWNoteDataTooLargeString);
        const QVariant text = note.valueForProperty(QStringLiteral("searchableContents"));
        // The same rule as for the contents: a stored placeholder text is left out, neither sent
        // nor cleared.
        if (text.toString() == LWNoteDataTooLargeString)
            return std::nullopt;
        return notesTextEntry(property, text);
    }
    if (property == QLatin1String("window type")) {
        // An absent window type counts as code 0. Unlike the folder default there is no range
        // check here, so a code without a word clears the property.
        const QVariant stored = note.valueForProperty(QKNoteWindowTypeProperty);
        const QString word = lwWindowTypeWords().word(stored.isValid() ? stored.toInt() : 0);
        return word.isEmpty() ? notesClear(property) : notesSet(property, word);
    }
    if (property == QLatin1String("hotkey action")) {
        const QString word = lwHotKeyActionWords().word(note.hotKeyAction());
        return word.isEmpty() ? notesClear(property) : notesSet(property, word);
    }
    if (property.startsWith(QLatin1String("communication"))) {
        // All the communication properties read from this one map, so an empty map clears each of
        // them.
        const QVariantMap communication = note.communication();
        if (communication.isEmpty())
            return notesClear(property);
        if (property == QLatin1String("communication type")) {
            // Types outside 1 to 4 record no call or message.
            const QString word
                = lwCommunicationWords().word(communication.value(QKNoteCommunicationTypeKey).toInt());
            return notesSet(property, word.isEmpty() ? LWNoCommunicationWord : word);
        }
        // The phone number is the fallback of this chain: any other name that starts with
        // "communication" would also read the phone number key.
        const QString key = property == QLatin1String("communication start date")
            ? QKNoteCommunicationStartDateKey
            : property == QLatin1String("communication end date")      ? QKNoteCommunicationEndDateKey
            : property == QLatin1String("communication billable time") ? QKNoteCommunicationBillingTimeKey
                                                                       : QKNoteCommunicationPhoneNumberKey;
        return notesTextEntry(property, communication.value(key));
    }
    if (property == QLatin1String("linked notes")) {
        QStringList ids;
        // Linked notes are records of the same sync, so their own IDs are enough. Contacts and
        // tasks, below, need link records instead.
        for (const QKRecordRef& linked : note.linkedNotes())
            ids.append(linked->uniqueId());
        return ids.isEmpty() ? notesClear(property) : notesSet(property, ids);
    }
    if (property == QLatin1String("linked contacts") || property == QLatin1String("linked tasks")) {
        // This call hands the link records to the driver while the note's change is still being
        // built, so they are queued before that change is returned. The IDs that come back belong
        // to the link records, not to the contacts or tasks.
        const QVariantList ids = linkChangesForNote(note, property == QLatin1String("linked tasks"));
        return ids.isEmpty() ? notesClear(property) : notesSet(property, QVariant(ids).toStringList());
    }
    if (property == QLatin1String("form definition")) {
        // A form definition applies to window type 10. For other notes the property is left out,
        // not cleared.
        if (note.windowType() != 10)
            return std::nullopt;
        return notesReferenceEntry(
            property, note.valueForProperty(QStringLiteral("formDefinition")).toString());
    }
    // These two have the same name on both sides, and the stored value is the ID of the colour or
    // label record.
    if (property == QLatin1String("color") || property == QLatin1String("label"))
        return notesReferenceEntry(property, note.valueForProperty(property).toString());
    // The plural name still carries one ID, that of the note's owner.
    if (property == QLatin1String("folders"))
        return notesReferenceEntry(property, note.ownerId());
    if (property == QLatin1String("keywords")) {
        const QStringList keywords = note.keywords();
        return keywords.isEmpty() ? notesClear(property) : notesSet(property, lwJoinKeywords(keywords));
    }
    if (property == QLatin1String("expanded frame") || property == QLatin1String("window frame")
        || property == QLatin1String("selection")) {
        // The expanded frame is the fallback of this chain, which is sound because the test above
        // admits just these three names.
        const QString local = property == QLatin1String("selection") ? QStringLiteral("selectionRange")
            : property == QLatin1String("window frame")              ? QStringLiteral("windowFrame")
                                                                     : QStringLiteral("expandedFrame");
        return notesTextEntry(property, note.valueForProperty(local));
    }

    // Pairs of sync name and local property name, built once on first use. The match is exact, so
    // a property that is in neither this table nor a branch above is not sent.
    static const QList<std::pair<QString, QString>> plain { { "title", "title" },
        { "dynamic title", "dynamicTitle" }, { "contents are encrypted", "encrypted" },
        { "hotkey", "hotKey" }, { "hotkey modifiers", "hotKeyModifiers" }, { "url", "URL" },
        { "picture name", "pictureName" }, { "texture name", "textureName" }, { "floating", "floating" },
        { "opacity", "opacity" }, { "collapsed", "collapsed" }, { "metadata", "metaDataString" },
        { "private", "private" }, { "left margin", "leftMargin" }, { "right margin", "rightMargin" },
        { "top margin", "topMargin" }, { "bottom margin", "bottomMargin" },
        { "creation date", "creationDate" }, { "modification date", "modificationDate" },
        { "flagged", "flagged" }, { "include in dock", "includeInDock" },
        { "encrypted searchable contents", "encryptedSearchableContents" },
        { "encrypted rich text preview", "encryptedRichTextPreview" }, { "comments", "comments" },
        { "latitude", "latitude" }, { "longitude", "longitude" } };
    for (const auto& [sync, local] : plain) {
        if (property != sync)
            continue;
        const QVariant value = note.valueForProperty(local);
        // An empty title is a title; other empty texts are cleared.
        if (property == QLatin1String("title"))
            return notesValueEntry(property, value);
        return notesTextEntry(property, value);
    }
    return std::nullopt;
}

// Builds a link record for each linked contact or task, queues it, and returns the IDs for the
// note's own relationship.
QVariantList LWISynchronizerNotes::linkChangesForNote(const QKNote& note, bool tasks)
{
    QVariantList ids;
    for (const QKRecordRef& other : tasks ? note.linkedTasks() : note.linkedPeople()) {
        const std::optional<SyncChange> change
            = tasks ? changeForLinkedTask(other, note) : changeForLinkedContact(other, note);
        // A link that could not be built has already been logged. Skipping its ID keeps the note
        // from pointing to a link record that was not queued.
        if (!change)
            continue;
        // The callback may be unset. The ID is still collected in that case, so the note's entry
        // does not depend on whether a driver is listening.
        if (_driver.addNoteChange)
            _driver.addNoteChange(*change);
        ids.append(change->recordIdentifier());
    }
    return ids;
}

// Copies a few of the contact's details into a link record. The change type is Add even when the
// note itself is being modified, and the identifier is made from the note's ID and the contact's
// ID together, so it stands for the pair.
std::optional<SyncChange> LWISynchronizerNotes::changeForLinkedContact(
    const QKRecordRef& contact, const QKNote& note)
{
    try {
        const auto person = qkRecordCast<QKPerson>(contact);
        // Thrown to reach the catch block below: a record of the wrong class is logged and skipped
        // like any other failure, and the note's other links go on.
        if (!person)
            throw std::runtime_error("the linked record is not a contact");
        QVariantList changes { notesSet(platform::ISyncRecordEntityNameKey, LWNotesContactEntityName) };
        for (const QString& property : lwPropertiesForLinkedContacts()) {
            // Stays invalid when no branch matches, which gives a Clear entry rather than leaving
            // the property out. Phone number and email address take the primary entry of a
            // multi-value; a contact without one yields a default, empty multi-value to ask.
            QVariant value;
            if (property == QLatin1String("common name"))
                value = person->fullNameRegardlessOfCompany(false);
            else if (property == QLatin1String("company name"))
                value = person->valueForProperty(QKOrganizationProperty);
            else if (property == QLatin1String("phone number"))
                value = person->valueForProperty(QKPhoneNumbersProperty)
                            .value<QKMultiValue>()
                            .valueForPrimaryIdentifier();
            else if (property == QLatin1String("email address"))
                value = person->valueForProperty(QKEmailAddressesProperty)
                            .value<QKMultiValue>()
                            .valueForPrimaryIdentifier();
            changes.append(notesTextEntry(property, value));
        }
        // The service keeps no inverse relationships: the link names its note itself.
        changes.append(notesReferenceEntry(QStringLiteral("note"), note.uniqueId()));
        return SyncChange::changeWithType(platform::ISyncChangeTypeAdd,
            lwLinkRecordIdentifier(note.uniqueId(), contact->uniqueId()), changes);
    } catch (const std::exception& exception) {
        logUnconditionally(QStringLiteral(
            "Warning: Change for note link %1 not processed because an exception was raised: %2")
                               .arg(contact->uniqueId(), notesReason(exception)));
        return std::nullopt;
    }
}

// The counterpart for tasks. Its properties are read through the generic record interface, so no
// cast is needed, and the fixed entries are listed directly instead of coming from a property
// list. Type and identifier follow the same scheme as for contacts.
std::optional<SyncChange> LWISynchronizerNotes::changeForLinkedTask(
    const QKRecordRef& task, const QKNote& note)
{
    try {
        QVariantList changes { notesSet(platform::ISyncRecordEntityNameKey, LWNotesTaskEntityName),
            notesTextEntry(QStringLiteral("summary"), task->valueForProperty(QKCalendarSummaryProperty)),
            notesTextEntry(QStringLiteral("start date"), task->valueForProperty(QKCalendarStartDateProperty)),
            notesReferenceEntry(QStringLiteral("note"), note.uniqueId()) };
        return SyncChange::changeWithType(
            platform::ISyncChangeTypeAdd, lwLinkRecordIdentifier(note.uniqueId(), task->uniqueId()), changes);
    } catch (const std::exception& exception) {
        logUnconditionally(QStringLiteral(
            "Warning: Change for note link %1 not processed because an exception was raised: %2")
                               .arg(task->uniqueId(), notesReason(exception)));
        return std::nullopt;
    }
}

// An empty name is sent as it stands, since notesValueEntry clears absent values alone. The colour
// is converted from its stored text to an archive, and cleared when that text cannot be read.
std::optional<QVariantMap> LWISynchronizerNotes::changeDictionaryForColor(
    const QKRecord& color, const QString& property)
{
    if (property == QLatin1String("name"))
        return notesValueEntry(property, color.valueForProperty(QStringLiteral("name")));
    if (property == QLatin1String("color"))
        return notesValueEntry(
            property, notesColorValue(color.valueForProperty(QStringLiteral("colorString")).toString()));
    return std::nullopt;
}

std::optional<QVariantMap> LWISynchronizerNotes::changeDictionaryForLabel(
    const QKRecord& label, const QString& property)
{
    // The label's name is stored locally under "label", not "name".
    if (property == QLatin1String("name"))
        return notesValueEntry(property, label.valueForProperty(QStringLiteral("label")));
    if (property == QLatin1String("color"))
        return notesValueEntry(
            property, notesColorValue(label.valueForProperty(QStringLiteral("colorString")).toString()));
    return std::nullopt;
}

// A stored false for one of the flags is a value and is sent as such; just an absent flag is
// cleared. The alarm refers to its note through its owner ID.
std::optional<QVariantMap> LWISynchronizerNotes::changeDictionaryForAlarm(
    const QKRecord& alarm, const QString& property)
{
    if (property == QLatin1String("date"))
        return notesValueEntry(property, alarm.valueForProperty(QStringLiteral("dateTime")));
    if (property == QLatin1String("should play"))
        return notesValueEntry(property, alarm.valueForProperty(QStringLiteral("shouldPlay")));
    if (property == QLatin1String("should launch"))
        return notesValueEntry(property, alarm.valueForProperty(QStringLiteral("shouldLaunch")));
    if (property == QLatin1String("is critical"))
        return notesValueEntry(property, alarm.valueForProperty(QStringLiteral("critical")));
    if (property == QLatin1String("note"))
        return notesReferenceEntry(property, alarm.ownerId());
    return std::nullopt;
}

std::optional<QVariantMap> LWISynchronizerNotes::changeDictionaryForIcon(
    const QKRecord& icon, const QString& property)
{
    if (property == QLatin1String("image"))
        return notesValueEntry(property, icon.valueForProperty(QStringLiteral("imageData")));
    if (property == QLatin1String("small image"))
        return notesValueEntry(property, icon.valueForProperty(QStringLiteral("smallImageData")));
    if (property == QLatin1String("type")) {
        const int type = icon.valueForProperty(QStringLiteral("iconType")).toInt();
        const QString word = lwIconTypeWords().word(type);
        // An unknown type does not drop the icon: the warning is logged, the type is cleared, and
        // the images still go out. A missing type reads as 0 and is looked up like any other code.
        if (word.isEmpty()) {
            logUnconditionally(QStringLiteral(
                "Warning: Unknown icon type %1 in notes icon with ID %2. Syncing will probably fail.")
                                   .arg(type)
                                   .arg(icon.uniqueId()));
            return notesClear(property);
        }
        return notesSet(property, word);
    }
    return std::nullopt;
}

// The local value1 has several meanings, chosen by the rule's attribute. With attribute 6 it is a
// label ID, with 12 or 13 a folder ID, and otherwise a plain value. For attribute 6 and value1
// "L1", "value1" is cleared, "label in question" becomes ["L1"], and "folder in question" is
// cleared.
std::optional<QVariantMap> LWISynchronizerNotes::changeDictionaryForSmartFolderRule(
    const QKRecord& record, const QString& property)
{
    // The unchecked cast relies on changeForRecord, which calls this method after qkRecordCast has
    // confirmed the class. Another caller would have to make the same check.
    const auto& rule = static_cast<const QKNoteSmartFolderRule&>(record);
    const int attribute = rule.attribute();
    // Codes without a word clear the property; there is no fallback word as there is for folders.
    const auto word = [&](const LWWordTable& table, int code) {
        const QString text = table.word(code);
        return text.isEmpty() ? notesClear(property) : notesSet(property, text);
    };
    if (property == QLatin1String("logic"))
        return word(lwRuleLogicWords(), rule.logic());
    if (property == QLatin1String("attribute"))
        return word(lwRuleAttributeWords(), attribute);
    if (property == QLatin1String("operator"))
        return word(lwRuleOperatorWords(), rule.ruleOperator());
    if (property == QLatin1String("value1")) {
        // These attributes hold a record ID in value1, which is sent as a reference by the two "in
        // question" properties further down. The three tests on the attribute must be changed
        // together, or an ID would go out twice or not at all.
        if (attribute == 6 || attribute == 12 || attribute == 13)
            return notesClear(property);
        return notesTextEntry(property, rule.valueForProperty(QStringLiteral("value1")));
    }
    if (property == QLatin1String("value2"))
        return notesTextEntry(property, rule.valueForProperty(QStringLiteral("value2")));
    if (property == QLatin1String("date unit"))
        return word(lwDateUnitWords(), rule.dateUnit());
    if (property == QLatin1String("smart folder"))
        return notesReferenceEntry(property, rule.ownerId());
    // For other attributes the empty ID gives a Clear entry, so a rule that used to name a folder
    // does not keep the old reference after its attribute changes.
    if (property == QLatin1String("folder in question"))
        return notesReferenceEntry(
            property, attribute == 12 || attribute == 13 ? rule.value1AsString() : QString());
    if (property == QLatin1String("label in question"))
        return notesReferenceEntry(property, attribute == 6 ? rule.value1AsString() : QString());
    return std::nullopt;
}

// Both properties are cleared when their text is empty, unlike the names of colours and labels,
// which are sent even when empty.
std::optional<QVariantMap> LWISynchronizerNotes::changeDictionaryForFormDefinition(
    const QKRecord& form, const QString& property)
{
    if (property == QLatin1String("name"))
        return notesTextEntry(property, form.valueForProperty(QStringLiteral("name")));
    if (property == QLatin1String("data"))
        return notesTextEntry(property, form.valueForProperty(QStringLiteral("fieldsXML")));
    return std::nullopt;
}
