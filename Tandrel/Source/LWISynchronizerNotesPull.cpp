// The notes engine's pull: pulled changes are merged into new or cached
// records, written back in one pass at the end. An entry whose value is of
// the wrong kind (a frame, range or size text that does not read, a
// relationship that is no list of identifiers) is ignored with a warning.
#include "Tandrel/Source/LWDebugLogging.h"
#include "Tandrel/Source/LWISynchronizerNotes.h"
#include "Tandrel/Source/LWNotesSyncMapping.h"
#include "frameworks/QKDataModel/QKCalendarSearchSession.h"
#include "frameworks/QKDataModel/QKContactSearchSession.h"
#include "frameworks/QKDataModel/QKFormDefinition.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteAlarm.h"
#include "frameworks/QKDataModel/QKNoteColor.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKNoteIcon.h"
#include "frameworks/QKDataModel/QKNoteLabel.h"
#include "frameworks/QKDataModel/QKNoteSmartFolder.h"
#include "frameworks/QKDataModel/QKNoteSmartFolderRule.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/ColorExtensions.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/GeometryStrings.h"

#include <QDateTime>

using platform::SyncChange;

namespace {

// One pulled property change in readable form. When clear is true, the merge methods go by the
// flag and mostly leave the value unread.
struct NotesEntry {
    QString name;
    bool clear;
    QVariant value;
};

// Any action other than the set action counts as a clear, an absent one included. An item that is
// no map yields an empty name, which matches no property in the merge methods and so changes
// nothing.
NotesEntry notesEntry(const QVariant& entry)
{
    const QVariantMap map = entry.toMap();
    return { map.value(platform::ISyncChangePropertyNameKey).toString(),
        map.value(platform::ISyncChangePropertyActionKey) != platform::ISyncChangePropertySet,
        map.value(platform::ISyncChangePropertyValueKey) };
}

void notesIgnore(const NotesEntry& entry, const char* why)
{
    logUnconditionally(QStringLiteral("Warning: The pulled entry %1 is ignored: %2")
                           .arg(entry.name, QString::fromLatin1(why)));
}

bool notesIsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// An empty result means that the value was refused and the warning already logged; callers then
// leave the field as it was. An empty text is still a text and is passed on.
std::optional<QString> notesText(const NotesEntry& entry)
{
    if (entry.value.typeId() == QMetaType::QString)
        return entry.value.toString();
    notesIgnore(entry, "the value is not a text");
    return std::nullopt;
}

std::optional<double> notesNumber(const NotesEntry& entry)
{
    if (notesIsNumber(entry.value))
        return entry.value.toDouble();
    notesIgnore(entry, "the value is not a number");
    return std::nullopt;
}

std::optional<QByteArray> notesData(const NotesEntry& entry)
{
    if (entry.value.typeId() == QMetaType::QByteArray)
        return entry.value.toByteArray();
    notesIgnore(entry, "the value is not data");
    return std::nullopt;
}

// The type alone is not enough here: a QDateTime can be invalid, and such a value is refused like
// one of a wrong type.
std::optional<QDateTime> notesDate(const NotesEntry& entry)
{
    if (entry.value.typeId() == QMetaType::QDateTime && entry.value.toDateTime().isValid())
        return entry.value.toDateTime();
    notesIgnore(entry, "the value is not a date");
    return std::nullopt;
}

// A relationship: a list of record identifiers.
std::optional<QStringList> notesIdentifiers(const NotesEntry& entry)
{
    QStringList ids;
    if (entry.value.typeId() == QMetaType::QStringList) {
        ids = entry.value.toStringList();
    } else if (entry.value.typeId() == QMetaType::QVariantList) {
        // A single item that isn't a text refuses the whole list, so a relationship is not applied
        // in part because of a wrong type.
        for (const QVariant& item : entry.value.toList()) {
            if (item.typeId() != QMetaType::QString) {
                notesIgnore(entry, "the relationship is not a list of record identifiers");
                return std::nullopt;
            }
            ids.append(item.toString());
        }
    } else {
        notesIgnore(entry, "the relationship is not a list of record identifiers");
        return std::nullopt;
    }
    // Empty identifiers are dropped, so "a", "", "b" becomes "a", "b". The result can therefore be
    // an empty list, and callers that take the first identifier have to test for that.
    ids.removeAll(QString());
    return ids;
}

// A colour arrives as a keyed archive and is kept as a string. Data that doesn't unarchive, or a
// colour that yields no string, is refused with its own warning; a value that isn't data was
// already reported by notesData.
std::optional<QString> notesColorString(const NotesEntry& entry)
{
    const std::optional<QByteArray> data = notesData(entry);
    if (!data)
        return std::nullopt;
    const platform::ColorRef color = platform::unarchiveColor(*data, platform::ArchiveKind::Keyed);
    const QString string = color ? varimelStringRepresentation(color) : QString();
    if (string.isEmpty()) {
        notesIgnore(entry, "the value is not a colour");
        return std::nullopt;
    }
    return string;
}

// An unchecked cast, so each merge method relies on its caller for the right class: the add
// handlers pass a record they have just made, and the modify handlers compare the class or cast
// with a check first.
template <typename T> T& notesAs(QKRecord& record)
{
    return static_cast<T&>(record);
}

} // namespace

// The common handlers.

QString LWISynchronizerNotes::addRecordPulledFromTruth(const SyncChange& change, const QKRecordRef& record,
    void (LWISynchronizerNotes::*merge)(const QVariantList&, QKRecord&))
{
    (this->*merge)(change.changes(), *record);
    // The merge comes first, so the record enters the cache with its fields already filled from
    // the change.
    addRecordToLocalCache(record);
    // This is the identifier of the new local record. Nothing here copies the change's own
    // recordIdentifier into it, so callers must use the returned one to find the record.
    return record->uniqueId();
}

// Merges the change in place into the record that the lookup returns. False means that no record
// of that identifier and class was found, and then nothing has been merged.
bool LWISynchronizerNotes::modifyRecordPulledFromTruth(const SyncChange& change, const QString& className,
    void (LWISynchronizerNotes::*merge)(const QVariantList&, QKRecord&))
{
    const QKRecordRef record = getRecordWithUniqueID(change.recordIdentifier());
    // The class name must match before the merge, because the merge method casts the record
    // without a check. The names are compared for equality, so a record of a derived class with
    // its own name is refused.
    if (!record || record->className() != className)
        return false;
    (this->*merge)(change.changes(), *record);
    return true;
}

// The record is just marked here; it leaves the store in the last phase of the write-back. The
// class test keeps a change for one kind of record from deleting another kind that has the same
// identifier.
bool LWISynchronizerNotes::deleteRecordPulledFromTruth(const SyncChange& change, const QString& className)
{
    const QKRecordRef record = getRecordWithUniqueID(change.recordIdentifier());
    if (!record || record->className() != className)
        return false;
    markRecordToDelete(record);
    return true;
}

// Colours.

QString LWISynchronizerNotes::addColorChangePulledFromTruth(const SyncChange& change)
{
    return addRecordPulledFromTruth(
        change, std::make_shared<QKNoteColor>(), &LWISynchronizerNotes::mergeChangesIntoColor);
}

bool LWISynchronizerNotes::modifyColorChangePulledFromTruth(const SyncChange& change)
{
    return modifyRecordPulledFromTruth(
        change, QStringLiteral("QKNoteColor"), &LWISynchronizerNotes::mergeChangesIntoColor);
}

bool LWISynchronizerNotes::deleteColorChangePulledFromTruth(const SyncChange& change)
{
    return deleteRecordPulledFromTruth(change, QStringLiteral("QKNoteColor"));
}

// Entries are applied in the order they arrive, so a later entry for the same property wins. Names
// other than the two below are passed over without a warning.
void LWISynchronizerNotes::mergeChangesIntoColor(const QVariantList& changes, QKRecord& record)
{
    auto& color = notesAs<QKNoteColor>(record);
    for (const QVariant& item : changes) {
        const NotesEntry entry = notesEntry(item);
        if (entry.name == QLatin1String("name")) {
            if (entry.clear)
                color.setValue(QVariant(), QStringLiteral("name"));
            else if (const auto text = notesText(entry))
                color.setName(*text);
        } else if (entry.name == QLatin1String("color")) {
            // A cleared colour becomes white instead of an unset value, so the record keeps a
            // usable colour string.
            if (entry.clear)
                color.setColorString(varimelStringRepresentation(platform::Color::whiteColor()));
            else if (const auto string = notesColorString(entry))
                color.setColorString(*string);
        }
    }
}

// Icons.

QString LWISynchronizerNotes::addIconChangePulledFromTruth(const SyncChange& change)
{
    return addRecordPulledFromTruth(
        change, std::make_shared<QKNoteIcon>(), &LWISynchronizerNotes::mergeChangesIntoIcon);
}

bool LWISynchronizerNotes::modifyIconChangePulledFromTruth(const SyncChange& change)
{
    return modifyRecordPulledFromTruth(
        change, QStringLiteral("QKNoteIcon"), &LWISynchronizerNotes::mergeChangesIntoIcon);
}

bool LWISynchronizerNotes::deleteIconChangePulledFromTruth(const SyncChange& change)
{
    return deleteRecordPulledFromTruth(change, QStringLiteral("QKNoteIcon"));
}

// Unlike the other merge methods, this one falls back to a fixed result for a value of the wrong
// kind instead of keeping the old one.
void LWISynchronizerNotes::mergeChangesIntoIcon(const QVariantList& changes, QKRecord& record)
{
    auto& icon = notesAs<QKNoteIcon>(record);
    for (const QVariant& item : changes) {
        const NotesEntry entry = notesEntry(item);
        if (entry.name == QLatin1String("image") || entry.name == QLatin1String("small image")) {
            // The action is not looked at: no data is no image.
            const QByteArray data
                = entry.value.typeId() == QMetaType::QByteArray ? entry.value.toByteArray() : QByteArray();
            if (entry.name == QLatin1String("image"))
                icon.setValue(data.isEmpty() ? QVariant() : QVariant(data), QStringLiteral("imageData"));
            else
                icon.setValue(data.isEmpty() ? QVariant() : QVariant(data), QStringLiteral("smallImageData"));
        } else if (entry.name == QLatin1String("type")) {
            // The word is looked up only for a set entry that holds a text; in the other cases
            // there is no code.
            const std::optional<int> code = entry.clear || entry.value.typeId() != QMetaType::QString
                ? std::nullopt
                : lwIconTypeWordsInPullOrder().code(entry.value.toString());
            // A cleared type, a value that is no text and an unknown word all end as type 1. An
            // icon's earlier type therefore doesn't survive a type entry that can't be read.
            icon.setIconType(code.value_or(1));
        }
    }
}

// Folders.

QString LWISynchronizerNotes::addFolderChangePulledFromTruth(const SyncChange& change)
{
    // The class of the record has to be chosen before it is made, but the type entry may stand
    // anywhere in the change. This first pass looks for the word "smart", and the merge afterwards
    // goes over the same entries again.
    bool smart = false;
    for (const QVariant& item : change.changes()) {
        const NotesEntry entry = notesEntry(item);
        smart = smart
            || (entry.name == QLatin1String("type") && !entry.clear
                && entry.value.toString() == QLatin1String("smart"));
    }
    QKRecordRef folder = smart ? QKRecordRef(std::make_shared<QKNoteSmartFolder>())
                               : QKRecordRef(std::make_shared<QKNoteFolder>());
    // The merge has to run before the type is read, since it is what turns the type entry into a
    // folder type code.
    mergeChangesIntoFolder(change.changes(), *folder);
    const int type = qkRecordCast<QKNoteFolder>(folder)->folderType();
    if (type == 5)
        return {}; // the library folder is the organizer's own
    // The unfiled folder of the truth is the library's own unfiled folder.
    const QKRecordRef unfiled = _library && type == 9 ? QKRecordRef(_library->unfiledFolder()) : nullptr;
    // Just the first unfiled folder is mapped to the library's own, and the flag remembers that. A
    // later folder of type 9, or one pulled when there is no library, is cached as a new record.
    if (unfiled && !_unfiledFolderPulled) {
        _unfiledFolderPulled = true;
        folder = getRecordWithUniqueID(unfiled->uniqueId());
        // The changes are merged a second time, now into the library's own folder; the record
        // filled above served to find out the type and is let go.
        mergeChangesIntoFolder(change.changes(), *folder);
    } else {
        addRecordToLocalCache(folder);
    }
    // Children pulled before their parent wait here under the identifier the truth uses for the
    // parent, not the local one. If B names parent P before P is known, B is stored under P, and
    // the add of P finds it here and takes it in.
    for (const QKRecordRef& child : _pendingSubfolders.values(change.recordIdentifier()))
        qkRecordCast<QKNoteFolder>(folder)->addSubfolder(child);
    // The waiting children have been handed over, so the whole group goes; otherwise a further add
    // with this identifier would attach them again.
    _pendingSubfolders.remove(change.recordIdentifier());
    return folder->uniqueId();
}

// Uses a cast instead of comparing the class name, because a smart folder also has to be accepted
// as a folder. Deletion works the same way.
bool LWISynchronizerNotes::modifyFolderChangePulledFromTruth(const SyncChange& change)
{
    const auto folder = qkRecordCast<QKNoteFolder>(getRecordWithUniqueID(change.recordIdentifier()));
    if (!folder)
        return false;
    mergeChangesIntoFolder(change.changes(), *folder);
    return true;
}

bool LWISynchronizerNotes::deleteFolderChangePulledFromTruth(const SyncChange& change)
{
    const auto folder = qkRecordCast<QKNoteFolder>(getRecordWithUniqueID(change.recordIdentifier()));
    if (!folder)
        return false;
    // Marks the folder alone; this handler does nothing about its subfolders or notes.
    markRecordToDelete(folder);
    return true;
}

// Clearing means different things by property: some fall back to a default, some become unset, and
// type, icon, default note colour and child folders ignore it. Entries are applied in order, and
// parent and child links are made on the folders at once.
void LWISynchronizerNotes::mergeChangesIntoFolder(const QVariantList& changes, QKRecord& record)
{
    auto& folder = notesAs<QKNoteFolder>(record);
    // Parents and the pending list hold folders by shared pointer, so the record must already be
    // owned by one when the merge runs.
    const QKRecordRef self = folder.shared_from_this();
    for (const QVariant& item : changes) {
        const NotesEntry entry = notesEntry(item);
        const QString& name = entry.name;
        if (name == QLatin1String("default note opacity")) {
            // The number goes through float on its way in, so 0.1 is stored as about 0.1000000015.
            // A comparison with the pulled double may then fail.
            if (entry.clear)
                folder.setDefaultOpacity(1.0);
            else if (const auto number = notesNumber(entry))
                folder.setDefaultOpacity(double(float(*number)));
        } else if (name == QLatin1String("default notes float")) {
            // Cleared and false have the same effect. The value's type isn't checked, so toBool
            // decides and no warning is logged.
            folder.setDefaultFloating(!entry.clear && entry.value.toBool());
        } else if (name == QLatin1String("default hot key action")) {
            // The setter takes key, modifiers, action and dock flag together, so each of the four
            // entries passes the other three current values back in. Dropping one would reset what
            // an earlier entry had set. An unknown action word gives 0, as a clear does.
            const int action
                = entry.clear ? 0 : lwHotKeyActionWords().code(entry.value.toString()).value_or(0);
            folder.setDefaultHotKey(folder.defaultHotKey(), folder.defaultHotKeyModifiers(), action,
                folder.defaultIncludeInDock());
        } else if (name == QLatin1String("default hot key modifiers")) {
            // A clear is turned into -1, the value used here for no modifiers. An empty optional
            // is left for a value that is no number, and then the hot key isn't touched.
            std::optional<double> modifiers = entry.clear ? std::optional<double>(-1) : notesNumber(entry);
            if (modifiers)
                folder.setDefaultHotKey(folder.defaultHotKey(), qint32(*modifiers),
                    folder.defaultHotKeyAction(), folder.defaultIncludeInDock());
        } else if (name == QLatin1String("default hot key")) {
            // Works like the modifiers, but the key is narrowed to 16 bits, so the number has to
            // fit that range.
            std::optional<double> key = entry.clear ? std::optional<double>(-1) : notesNumber(entry);
            if (key)
                folder.setDefaultHotKey(qint16(*key), folder.defaultHotKeyModifiers(),
                    folder.defaultHotKeyAction(), folder.defaultIncludeInDock());
        } else if (name == QLatin1String("default notes are private")) {
            folder.setDefaultPrivate(!entry.clear && entry.value.toBool());
        } else if (name == QLatin1String("default picture") || name == QLatin1String("default texture")
            || name == QLatin1String("name")) {
            // Three text properties share one branch and differ only in the local property name. A
            // clear leaves the property unset instead of storing a default.
            const QString local = name == QLatin1String("name") ? QStringLiteral("name")
                : name == QLatin1String("default picture")      ? QStringLiteral("defaultPicture")
                                                                : QStringLiteral("defaultTexture");
            if (entry.clear)
                folder.setValue(QVariant(), local);
            else if (const auto text = notesText(entry))
                folder.setValue(*text, local);
        } else if (name == QLatin1String("default note size")) {
            // A cleared size falls back to 475 by 475, the same measures a note's frame gets when
            // it is cleared.
            if (entry.clear) {
                folder.setDefaultNoteSize(QSizeF(475, 475));
            } else if (const auto text = notesText(entry)) {
                // notesText has already warned about a value that isn't a text, so the warning
                // below is for a text that doesn't read as a size. In both cases the old size
                // stays.
                if (const auto size = lwSizeFromText(*text))
                    folder.setDefaultNoteSize(*size);
                else
                    notesIgnore(entry, "the value is not a size text");
            }
        } else if (name == QLatin1String("default note font size")) {
            if (entry.clear)
                folder.setDefaultNoteFontSize(12);
            else if (const auto number = notesNumber(entry))
                folder.setDefaultNoteFontSize(*number);
        } else if (name == QLatin1String("default note font name")) {
            if (entry.clear)
                folder.setDefaultNoteFontName(QStringLiteral("Helvetica"));
            else if (const auto text = notesText(entry))
                folder.setDefaultNoteFontName(*text);
        } else if (name == QLatin1String("default window type")) {
            // A clear gives type 0. Codes above 9 are passed over, so a folder can't take 10 as
            // its default, the type that a note needs before it accepts a form definition. Unknown
            // words leave the old type, without a warning.
            if (entry.clear) {
                folder.setDefaultWindowType(0);
            } else if (const auto code = lwWindowTypeWords().code(entry.value.toString());
                       code && *code <= 9) {
                folder.setDefaultWindowType(*code);
            }
        } else if (name == QLatin1String("type")) {
            // A folder can't lose its type: a clear is ignored, and so is a word that the table
            // doesn't know.
            if (!entry.clear) {
                if (const auto code = lwFolderTypeWords().code(entry.value.toString()))
                    folder.setFolderType(*code);
            }
        } else if (name == QLatin1String("default note color") || name == QLatin1String("icon")) {
            // A cleared reference is ignored, so the folder keeps the icon or default colour it
            // has.
            if (entry.clear)
                continue;
            const auto ids = notesIdentifiers(entry);
            if (!ids || ids->isEmpty())
                continue;
            // One target is wanted, so just the first identifier counts. The cast below then
            // checks the class: an icon entry that names a colour record changes nothing, and
            // neither does an identifier that isn't found.
            const QKRecordRef target = getRecordWithUniqueID(ids->first(), false);
            if (name == QLatin1String("icon") && qkRecordCast<QKNoteIcon>(target))
                folder.setIcon(target);
            else if (name == QLatin1String("default note color") && qkRecordCast<QKNoteColor>(target))
                folder.setDefaultNoteColor(target);
        } else if (name == QLatin1String("child folders")) {
            // This entry can add subfolders but not take them away: a clear is ignored, and a
            // present child that isn't in the list stays.
            if (entry.clear)
                continue;
            if (const auto ids = notesIdentifiers(entry)) {
                for (const QString& id : *ids) {
                    // A child that isn't known yet is skipped and not remembered here. It can
                    // still be attached from its own side, through its parent folder entry.
                    if (const auto child = qkRecordCast<QKNoteFolder>(getRecordWithUniqueID(id)))
                        folder.addSubfolder(child);
                }
            }
        } else if (name == QLatin1String("parent folder")) {
            // When the parent can be found, the removal goes through it, so that both sides of the
            // link are dealt with. Without one, just this folder's own property is emptied.
            if (entry.clear) {
                if (const auto parent
                    = qkRecordCast<QKNoteFolder>(getRecordWithUniqueID(folder.parentFolderId())))
                    parent->removeSubfolder(self);
                else
                    folder.setValue(QVariant(), QStringLiteral("parentFolder"));
                continue;
            }
            const auto ids = notesIdentifiers(entry);
            if (!ids || ids->isEmpty())
                continue;
            // The parent takes the folder in, and the folder doesn't set its own parent. If the
            // lookup fails, the folder waits under the pulled identifier until
            // addFolderChangePulledFromTruth handles that parent.
            if (const auto parent = qkRecordCast<QKNoteFolder>(getRecordWithUniqueID(ids->first())))
                parent->addSubfolder(self);
            else
                _pendingSubfolders.insert(ids->first(), self); // its add may come later in this pull
        } else if (name == QLatin1String("default include in dock")) {
            // The dock flag is part of the hot key setting, so the key, modifiers and action are
            // passed through unchanged. A clear switches the flag off.
            folder.setDefaultHotKey(folder.defaultHotKey(), folder.defaultHotKeyModifiers(),
                folder.defaultHotKeyAction(), !entry.clear && entry.value.toBool());
        }
    }
}

// Labels.

QString LWISynchronizerNotes::addLabelChangePulledFromTruth(const SyncChange& change)
{
    return addRecordPulledFromTruth(
        change, std::make_shared<QKNoteLabel>(), &LWISynchronizerNotes::mergeChangesIntoLabel);
}

bool LWISynchronizerNotes::modifyLabelChangePulledFromTruth(const SyncChange& change)
{
    return modifyRecordPulledFromTruth(
        change, QStringLiteral("QKNoteLabel"), &LWISynchronizerNotes::mergeChangesIntoLabel);
}

bool LWISynchronizerNotes::deleteLabelChangePulledFromTruth(const SyncChange& change)
{
    return deleteRecordPulledFromTruth(change, QStringLiteral("QKNoteLabel"));
}

// A label's pulled name is stored in the local property called label.
void LWISynchronizerNotes::mergeChangesIntoLabel(const QVariantList& changes, QKRecord& record)
{
    auto& label = notesAs<QKNoteLabel>(record);
    for (const QVariant& item : changes) {
        const NotesEntry entry = notesEntry(item);
        if (entry.name == QLatin1String("name")) {
            if (entry.clear)
                label.setValue(QVariant(), QStringLiteral("label"));
            else if (const auto text = notesText(entry))
                label.setLabel(*text);
        } else if (entry.name == QLatin1String("color")) {
            // A cleared label colour leaves the property unset, whereas a cleared QKNoteColor
            // becomes white.
            if (entry.clear)
                label.setValue(QVariant(), QStringLiteral("colorString"));
            else if (const auto string = notesColorString(entry))
                label.setColorString(*string);
        }
    }
}

// Form definitions.

QString LWISynchronizerNotes::addFormDefinitionChangePulledFromTruth(const SyncChange& change)
{
    return addRecordPulledFromTruth(
        change, std::make_shared<QKFormDefinition>(), &LWISynchronizerNotes::mergeChangesIntoFormDefinition);
}

bool LWISynchronizerNotes::modifyFormDefinitionChangePulledFromTruth(const SyncChange& change)
{
    return modifyRecordPulledFromTruth(
        change, QStringLiteral("QKFormDefinition"), &LWISynchronizerNotes::mergeChangesIntoFormDefinition);
}

bool LWISynchronizerNotes::deleteFormDefinitionChangePulledFromTruth(const SyncChange& change)
{
    return deleteRecordPulledFromTruth(change, QStringLiteral("QKFormDefinition"));
}

// The fields arrive as one text, and a clear of that text removes the fields one and all. A value
// of the wrong kind leaves the form as it was.
void LWISynchronizerNotes::mergeChangesIntoFormDefinition(const QVariantList& changes, QKRecord& record)
{
    auto& form = notesAs<QKFormDefinition>(record);
    for (const QVariant& item : changes) {
        const NotesEntry entry = notesEntry(item);
        if (entry.name == QLatin1String("name")) {
            if (entry.clear)
                form.setName(QString(""));
            else if (const auto text = notesText(entry))
                form.setName(*text);
        } else if (entry.name == QLatin1String("data")) {
            if (entry.clear)
                form.removeAllFields();
            else if (const auto text = notesText(entry))
                form.setFieldsXML(*text);
        }
    }
}

// Notes.

QString LWISynchronizerNotes::addNoteChangePulledFromTruth(const SyncChange& change)
{
    // An add runs in a fixed order: window type, merge, old contents for large notes, cache,
    // links, then a folder for a note without one. Several of these steps read what an earlier one
    // has set.
    const auto note = std::make_shared<QKNote>();
    // The window type is read ahead of the rest because the merge asks for it: collapsed applies
    // to type 2 and a form definition to type 10. Those entries may stand before the type in the
    // change. The merge itself doesn't handle this entry, so a modify leaves the type alone.
    for (const QVariant& item : change.changes()) {
        const NotesEntry entry = notesEntry(item);
        if (entry.name != QLatin1String("window type"))
            continue;
        if (entry.clear)
            note->setWindowType(0);
        else if (const auto code = lwWindowTypeWords().code(entry.value.toString()))
            note->setWindowType(*code);
        // The first window type entry decides, even when its word is unknown and the type stays as
        // it was.
        break;
    }
    mergeChangesIntoNote(change.changes(), *note);

    // The contents can be a fixed marker standing for data that was too large. The marker isn't
    // worth keeping when the old notes can be asked for, so the real contents are looked up there.
    if (note->contents() == lwNoteDataTooLargeData() && _driver.oldNotesWhenPullingTruth) {
        for (const QKRecordRef& record : _driver.oldNotesWhenPullingTruth()) {
            const auto old = qkRecordCast<QKNote>(record);
            // The new record has its own identifier, so the old note is recognised by an equal
            // creation date. The first match is used; without a match the marker stays as the
            // contents.
            if (!old || old->creationDate() != note->creationDate())
                continue;
            note->setContents(old->contents());
            note->setSearchableContents(old->searchableContents());
            // Remembers under the old note's identifier that its contents have been taken over.
            _largeNotesTakenBack.insert(old->uniqueId());
            break;
        }
    }
    // The note is cached before any links are made, so the links below attach a record that is
    // already part of this pull.
    addRecordToLocalCache(note);
    applyNoteLinks(*note);
    // Notes pulled earlier may have named this one before it was known. They wait under the
    // change's identifier, and each now links to the new record. The group is removed afterwards
    // so that the links aren't made twice.
    for (const QKRecordRef& linking : _pendingNoteLinks.values(change.recordIdentifier()))
        qkRecordCast<QKNote>(linking)->linkToNote(note);
    _pendingNoteLinks.remove(change.recordIdentifier());
    // No folder has taken the note during the merge, so it goes to the library's unfiled folder.
    // That folder is updated in the library directly and doesn't wait for the cached write-back.
    if (note->ownerId().isEmpty() && _library) {
        if (const auto unfiled = _library->unfiledFolder()) {
            unfiled->addNote(note);
            _library->updateRecord(unfiled);
        }
    }
    // Runs after the merge, so a title that was pulled is kept and only an unset one is filled in.
    if (!note->valueForProperty(QStringLiteral("title")).isValid())
        note->setTitle(QString(""));
    return note->uniqueId();
}

// The links are applied right after the merge, because the merge only gathers them. A false result
// means that no note was found and nothing was gathered.
bool LWISynchronizerNotes::modifyNoteChangePulledFromTruth(const SyncChange& change)
{
    const auto note = qkRecordCast<QKNote>(getRecordWithUniqueID(change.recordIdentifier()));
    if (!note)
        return false;
    mergeChangesIntoNote(change.changes(), *note);
    applyNoteLinks(*note);
    return true;
}

bool LWISynchronizerNotes::deleteNoteChangePulledFromTruth(const SyncChange& change)
{
    const auto note = qkRecordCast<QKNote>(getRecordWithUniqueID(change.recordIdentifier()));
    if (!note)
        return false;
    markRecordToDelete(note);
    return true;
}

// Carries out the link changes that mergeChangesIntoNote gathered in the two member lists. It has
// to run after each merge and before the next one, or one note's links would be applied to
// another.
void LWISynchronizerNotes::applyNoteLinks(QKNote& note)
{
    for (const QKRecordRef& other : _notesToLink)
        note.linkToNote(other);
    for (const QKRecordRef& other : _notesToUnlink)
        note.unlinkFromNote(other);
    // Both lists are shared by all notes of the pull. A note without a linked notes entry doesn't
    // reset them in its merge, so leftovers here would reach it.
    _notesToLink.clear();
    _notesToUnlink.clear();
}

// Simple properties are handled through three tables, the others in the chain below. Links to
// other notes are gathered for applyNoteLinks and not made here, while folders take the note at
// once.
void LWISynchronizerNotes::mergeChangesIntoNote(const QVariantList& changes, QKRecord& record)
{
    auto& note = notesAs<QKNote>(record);
    // Held until all entries are through, so the result doesn't depend on where the entry stands
    // in the change. Empty means that the entry didn't come, which is different from false.
    std::optional<bool> encrypted;
    // The four hot key values are set together, so each entry that changes one must pass the other
    // three as they are at that moment.
    const auto hotKey = [&](qint16 key, qint32 modifiers, int action, bool dock) {
        note.setHotKey(key, modifiers, action, dock);
    };
    const auto communicationCopy = [&] { return note.communication(); };
    // Each pair holds the pulled name and the local property it is written to. The two can differ,
    // as with metadata and metaDataString, so a new text property needs both spellings.
    static const QList<std::pair<QString, QString>> texts { { "title", "title" },
        { "searchable contents", "searchableContents" }, { "url", "URL" }, { "picture name", "pictureName" },
        { "texture name", "textureName" }, { "metadata", "metaDataString" },
        { "encrypted searchable contents", "encryptedSearchableContents" }, { "comments", "comments" } };
    static const QList<std::pair<QString, QString>> flags { { "dynamic title", "dynamicTitle" },
        { "floating", "floating" }, { "private", "private" }, { "flagged", "flagged" } };
    static const QList<std::pair<QString, QString>> margins { { "left margin", "leftMargin" },
        { "right margin", "rightMargin" }, { "top margin", "topMargin" },
        { "bottom margin", "bottomMargin" } };

    for (const QVariant& item : changes) {
        const NotesEntry entry = notesEntry(item);
        const QString& name = entry.name;
        // Set as soon as a table knows the name, even if the value was refused, so a refused entry
        // doesn't go on into the chain below.
        bool handled = false;
        for (const auto& [sync, local] : texts) {
            if (name != sync)
                continue;
            handled = true;
            if (entry.clear)
                note.setValue(QVariant(), local);
            else if (const auto text = notesText(entry))
                note.setValue(*text, local);
        }
        for (const auto& [sync, local] : flags) {
            if (name == sync) {
                handled = true;
                // Flags have no type check. By the rules of toBool, the texts "false" and "0"
                // count as false, but a text such as "no" counts as true.
                note.setValue(!entry.clear && entry.value.toBool(), local);
            }
        }
        for (const auto& [sync, local] : margins) {
            if (name != sync)
                continue;
            handled = true;
            // A cleared margin is stored as -1.0 and not as 0, which keeps it apart from a margin
            // that was pulled as zero.
            if (entry.clear)
                note.setValue(-1.0, local);
            else if (const auto number = notesNumber(entry))
                note.setValue(*number, local);
        }
        if (handled)
            continue;

        if (name == QLatin1String("contents")) {
            // Clearing empties two properties, since a size left behind would no longer fit the
            // absent contents. A set goes through setContents.
            if (entry.clear) {
                note.setValue(QVariant(), QKNoteContentsProperty);
                note.setValue(QVariant(), QKNoteContentsSizeProperty);
            } else if (const auto data = notesData(entry)) {
                note.setContents(*data);
            }
        } else if (name == QLatin1String("contents are encrypted")) {
            encrypted = !entry.clear && entry.value.toBool();
        } else if (name == QLatin1String("hotkey") || name == QLatin1String("hotkey modifiers")) {
            // A clear becomes -1 for both the key and the modifiers. A value that is no number
            // leaves the optional empty and the hot key as it is.
            const std::optional<double> value = entry.clear ? std::optional<double>(-1) : notesNumber(entry);
            if (!value)
                continue;
            if (name == QLatin1String("hotkey"))
                hotKey(qint16(*value), note.hotKeyModifiers(), note.hotKeyAction(), note.includeInDock());
            else
                hotKey(note.hotKey(), qint32(*value), note.hotKeyAction(), note.includeInDock());
        } else if (name == QLatin1String("hotkey action")) {
            // A cleared action keeps the present one, unlike the folder's default action, which
            // goes to 0. An unknown word does give 0.
            if (!entry.clear)
                hotKey(note.hotKey(), note.hotKeyModifiers(),
                    lwHotKeyActionWords().code(entry.value.toString()).value_or(0), note.includeInDock());
        } else if (name == QLatin1String("include in dock")) {
            hotKey(note.hotKey(), note.hotKeyModifiers(), note.hotKeyAction(),
                !entry.clear && entry.value.toBool());
        } else if (name == QLatin1String("opacity")) {
            // As with a folder's default opacity, the number is narrowed to float before it is
            // stored; a clear means fully opaque.
            if (entry.clear)
                note.setOpacity(1.0);
            else if (const auto number = notesNumber(entry))
                note.setOpacity(double(float(*number)));
        } else if (name == QLatin1String("collapsed")) {
            // For other window types the entry is passed over without a warning. On an add this
            // works because the window type was set before the merge.
            if (note.windowType() == 2)
                note.setCollapsed(!entry.clear && entry.value.toBool());
        } else if (name == QLatin1String("expanded frame") || name == QLatin1String("window frame")) {
            // The starting value doubles as the result of a clear: a square of 475 at the origin,
            // for either frame.
            QRectF frame(0, 0, 475, 475);
            if (!entry.clear) {
                const auto text = notesText(entry);
                const auto rect = text ? lwRectFromText(*text) : std::nullopt;
                if (!rect) {
                    // Warns here only if there was a text that didn't read as a rectangle;
                    // notesText has already reported a value of another type. Either way the note
                    // keeps its frame.
                    if (text)
                        notesIgnore(entry, "the value is not a rectangle text");
                    continue;
                }
                frame = *rect;
            }
            if (name == QLatin1String("window frame"))
                note.setWindowFrame(frame);
            else
                note.setExpandedFrame(frame);
        } else if (name == QLatin1String("selection")) {
            // A value-initialised range stands for a cleared selection. An unreadable text doesn't
            // get this far, so it leaves the old selection in place.
            platform::Range range {};
            if (!entry.clear) {
                const auto text = notesText(entry);
                const auto read = text ? lwRangeFromText(*text) : std::nullopt;
                if (!read) {
                    if (text)
                        notesIgnore(entry, "the value is not a range text");
                    continue;
                }
                range = *read;
            }
            note.setSelectionRange(range);
        } else if (name == QLatin1String("communication type")) {
            // Clearing the type, or setting the word for no communication, drops the whole
            // dictionary, so dates, billable time and phone number go with it. Entries for those
            // that follow in the same change start a new dictionary.
            if (entry.clear || entry.value.toString() == LWNoCommunicationWord) {
                note.setValue(QVariant(), QKNoteCommunicationProperty);
                continue;
            }
            // The dictionary is one property, so it is copied, changed and stored back whole. An
            // unknown word leaves the copy as it was.
            QVariantMap communication = communicationCopy();
            if (const auto code = lwCommunicationWords().code(entry.value.toString()))
                communication.insert(QKNoteCommunicationTypeKey, *code);
            // An empty dictionary is stored as an unset value, so the property is either unset or
            // holds something.
            note.setValue(
                communication.isEmpty() ? QVariant() : QVariant(communication), QKNoteCommunicationProperty);
        } else if (name.startsWith(QLatin1String("communication "))) {
            // This prefix also fits communication type, which is why the type branch has to come
            // first. Other names with the prefix get an empty key and are ignored.
            const QString key = name == QLatin1String("communication start date")
                ? QKNoteCommunicationStartDateKey
                : name == QLatin1String("communication end date")      ? QKNoteCommunicationEndDateKey
                : name == QLatin1String("communication billable time") ? QKNoteCommunicationBillingTimeKey
                : name == QLatin1String("communication phone number")  ? QKNoteCommunicationPhoneNumberKey
                                                                       : QString();
            if (key.isEmpty())
                continue;
            QVariantMap communication = communicationCopy();
            // An invalid value removes the key just as a clear does. Any other value goes in as it
            // came, without the type checks that the text and number properties have.
            if (entry.clear || !entry.value.isValid())
                communication.remove(key);
            else
                communication.insert(key, entry.value);
            // Kept as a dictionary while the type arrives later in the change.
            note.setValue(
                communication.isEmpty() ? QVariant() : QVariant(communication), QKNoteCommunicationProperty);
        } else if (name == QLatin1String("creation date") || name == QLatin1String("modification date")) {
            const QString local = name == QLatin1String("creation date") ? QStringLiteral("creationDate")
                                                                         : QStringLiteral("modificationDate");
            // A cleared date becomes unset. A value that isn't a valid date keeps the old one,
            // with the warning from notesDate.
            if (entry.clear)
                note.setValue(QVariant(), local);
            else if (const auto date = notesDate(entry))
                note.setValue(*date, local);
        } else if (name == QLatin1String("keywords")) {
            // The keywords come as a single text and are split before they are stored; the
            // library's own keyword list isn't touched here.
            if (entry.clear)
                note.setValue(QVariant(), QStringLiteral("keywords"));
            else if (const auto text = notesText(entry))
                note.setKeywords(lwSplitKeywords(*text));
        } else if (name == QLatin1String("color") || name == QLatin1String("label")
            || name == QLatin1String("form definition")) {
            // A clear keeps the present colour, label or form. A form definition is taken only by
            // a note of window type 10, and addNoteChangePulledFromTruth sets the type early for
            // this reason.
            if (entry.clear || (name == QLatin1String("form definition") && note.windowType() != 10))
                continue;
            const auto ids = notesIdentifiers(entry);
            if (!ids || ids->isEmpty())
                continue;
            // As with folders, the first identifier counts and the cast checks the class, so a
            // label entry that names a colour has no effect.
            const QKRecordRef target = getRecordWithUniqueID(ids->first(), false);
            if (name == QLatin1String("color") && qkRecordCast<QKNoteColor>(target))
                note.setColor(target);
            else if (name == QLatin1String("label") && qkRecordCast<QKNoteLabel>(target))
                note.setLabel(target);
            else if (name == QLatin1String("form definition") && qkRecordCast<QKFormDefinition>(target))
                note.setFormDefinition(target);
        } else if (name == QLatin1String("linked notes")) {
            // The pulled list is the full set of links, so the work is a comparison with the links
            // the library has now. With A and B linked and B and C pulled, C is to be linked and A
            // unlinked. A clear leaves the list empty and so unlinks everything.
            QStringList ids;
            if (!entry.clear) {
                const auto list = notesIdentifiers(entry);
                // A list that can't be read must not pass for an empty one, or the present links
                // would all be gathered for removal.
                if (!list)
                    continue;
                ids = *list;
            }
            // Without a library there are no present links to compare with, so known notes are
            // gathered for linking and none for unlinking.
            const QKRecordList current
                = _library ? _library->notesLinkedToNote(note.shared_from_this()) : QKRecordList();
            QSet<QString> currentIds;
            for (const QKRecordRef& linked : current)
                currentIds.insert(linked->uniqueId());
            QSet<QString> pulledIds;
            // Emptied here as well, so if the change has several readable entries of this name,
            // the last one decides.
            _notesToLink.clear();
            _notesToUnlink.clear();
            for (const QString& id : ids) {
                // Notes pulled earlier in this session count as well.
                const auto linked = qkRecordCast<QKNote>(getRecordWithUniqueID(id, false));
                if (!linked) {
                    // A note whose add comes later in this pull takes the link then.
                    if (!_library || !_library->recordWithUniqueId(id))
                        _pendingNoteLinks.insert(id, note.shared_from_this());
                    continue;
                }
                // The record's own identifier goes in, because the loop below compares with the
                // identifiers of the records that the library returned.
                pulledIds.insert(linked->uniqueId());
                if (!currentIds.contains(linked->uniqueId()))
                    _notesToLink.append(linked);
            }
            // Whatever is linked now but wasn't pulled is to be unlinked. An identifier whose note
            // wasn't found isn't in pulledIds and so doesn't protect a link.
            for (const QKRecordRef& linked : current) {
                if (!pulledIds.contains(linked->uniqueId()))
                    _notesToUnlink.append(linked);
            }
        } else if (name == QLatin1String("folders")) {
            // A clear leaves the note in its folder.
            if (entry.clear)
                continue;
            const auto ids = notesIdentifiers(entry);
            if (!ids)
                continue;
            // The folders that are found take the note in turn, so for F1 and then F2 it is moved
            // to F1 and on to F2, where it ends. Identifiers of unknown folders are skipped and
            // not remembered.
            for (const QString& id : *ids) {
                const auto target = qkRecordCast<QKNoteFolder>(getRecordWithUniqueID(id, false));
                if (!target)
                    continue;
                // The present owner lets go of the note before the new folder takes it; without
                // this step two folders would list it. If the owner can't be found, the note is
                // just added to the target.
                if (!note.ownerId().isEmpty()) {
                    if (const auto current
                        = qkRecordCast<QKNoteFolder>(getRecordWithUniqueID(note.ownerId())))
                        current->removeNote(note.shared_from_this());
                }
                target->addNote(note.shared_from_this());
            }
        } else if (name == QLatin1String("encrypted rich text preview")) {
            if (entry.clear)
                note.setValue(QVariant(), QStringLiteral("encryptedRichTextPreview"));
            else if (const auto data = notesData(entry))
                note.setEncryptedRichTextPreview(*data);
        } else if (name == QLatin1String("latitude") || name == QLatin1String("longitude")) {
            // Pulled and local names are the same here, so the name is used directly as the
            // property. A cleared coordinate becomes 0.0 and can't be told from a real zero.
            if (entry.clear)
                note.setValue(0.0, name);
            else if (const auto number = notesNumber(entry))
                note.setValue(*number, name);
        }
    }
    // Tests whether the entry came at all, not whether it was true: a pulled false is applied too,
    // and without an entry the note is left alone.
    if (encrypted)
        note.setPrivateForConverter(*encrypted);
}

// Alarms.

QString LWISynchronizerNotes::addAlarmChangePulledFromTruth(const SyncChange& change)
{
    return addRecordPulledFromTruth(
        change, std::make_shared<QKNoteAlarm>(), &LWISynchronizerNotes::mergeChangesIntoAlarm);
}

bool LWISynchronizerNotes::modifyAlarmChangePulledFromTruth(const SyncChange& change)
{
    return modifyRecordPulledFromTruth(
        change, QStringLiteral("QKNoteAlarm"), &LWISynchronizerNotes::mergeChangesIntoAlarm);
}

bool LWISynchronizerNotes::deleteAlarmChangePulledFromTruth(const SyncChange& change)
{
    return deleteRecordPulledFromTruth(change, QStringLiteral("QKNoteAlarm"));
}

// Fills the alarm's own fields and hands the alarm to its note. The three flags read a clear as
// false, while a cleared date leaves the property unset.
void LWISynchronizerNotes::mergeChangesIntoAlarm(const QVariantList& changes, QKRecord& record)
{
    auto& alarm = notesAs<QKNoteAlarm>(record);
    for (const QVariant& item : changes) {
        const NotesEntry entry = notesEntry(item);
        if (entry.name == QLatin1String("date")) {
            if (entry.clear)
                alarm.setValue(QVariant(), QStringLiteral("dateTime"));
            else if (const auto date = notesDate(entry))
                alarm.setDateTime(*date);
        } else if (entry.name == QLatin1String("should play")) {
            alarm.setShouldPlay(!entry.clear && entry.value.toBool());
        } else if (entry.name == QLatin1String("should launch")) {
            alarm.setShouldLaunch(!entry.clear && entry.value.toBool());
        } else if (entry.name == QLatin1String("is critical")) {
            alarm.setCritical(!entry.clear && entry.value.toBool());
        } else if (entry.name == QLatin1String("note") && !entry.clear) {
            // A clear of the note doesn't reach this branch, so an alarm isn't taken off its note
            // that way.
            const auto ids = notesIdentifiers(entry);
            if (!ids || ids->isEmpty())
                continue;
            // The note takes the alarm, so the alarm must already be held by a shared pointer. If
            // the note isn't found, the alarm stays unattached, without a warning, and nothing is
            // remembered for later.
            if (const auto note = qkRecordCast<QKNote>(getRecordWithUniqueID(ids->first())))
                note->addAlarm(alarm.shared_from_this());
        }
    }
}

// Links to contacts and tasks.

QString LWISynchronizerNotes::addLinkedContactChangePulledFromTruth(const SyncChange& change)
{
    return addLinkPulledFromTruth(change, false);
}

QString LWISynchronizerNotes::addLinkedTaskChangePulledFromTruth(const SyncChange& change)
{
    return addLinkPulledFromTruth(change, true);
}

bool LWISynchronizerNotes::deleteLinkedContactChangePulledFromTruth(const SyncChange&)
{
    return true; // the local link stays
}

// Reports success without changing anything, as for contacts, so a pulled deletion doesn't unlink
// the task.
bool LWISynchronizerNotes::deleteLinkedTaskChangePulledFromTruth(const SyncChange&)
{
    return true;
}

// A pulled link doesn't name the local person or task, only some of its properties, so the other
// side is found by searching the library. An empty result means that no link was made, be it for
// want of a library, a note or a clear match.
QString LWISynchronizerNotes::addLinkPulledFromTruth(const SyncChange& change, bool tasks)
{
    if (!_library)
        return {};
    // Each pair gives a pulled property and the criterion number that the search session expects
    // for it. Properties that aren't in the list in use are passed over.
    static const QList<std::pair<QString, int>> contactCriteria { { "common name", 1 }, { "company name", 4 },
        { "phone number", 10 }, { "email address", 11 } };
    static const QList<std::pair<QString, int>> taskCriteria { { "summary", 1 }, { "start date", 5 } };
    QKRecordRef other;
    std::shared_ptr<QKNote> note;
    for (const QVariant& item : change.changes()) {
        const NotesEntry entry = notesEntry(item);
        if (entry.name == QLatin1String("note")) {
            // The first note that is found counts. If a lookup fails, note is still null and a
            // later note entry gets its turn.
            if (note || entry.clear)
                continue;
            const auto ids = notesIdentifiers(entry);
            if (ids && !ids->isEmpty())
                note = qkRecordCast<QKNote>(getRecordWithUniqueID(ids->first()));
            continue;
        }
        // Once a search has settled on a record, the remaining properties are not searched. The
        // order of the entries in the change, not that of the table, decides which property is
        // tried first.
        if (other || entry.clear)
            continue;
        for (const auto& [property, criterion] : tasks ? taskCriteria : contactCriteria) {
            if (entry.name != property)
                continue;
            // A date is searched for as an ISO day without its time, so tasks starting at 09:30
            // and at 17:00 on one day give the same search text.
            const QString text = entry.value.typeId() == QMetaType::QDateTime
                ? entry.value.toDateTime().date().toString(Qt::ISODate)
                : entry.value.toString();
            // An empty text is not searched for, since it says nothing about the record; the next
            // entry may still find it.
            if (text.isEmpty())
                break;
            // The searches finish inside their start call.
            QKRecordList results;
            if (tasks) {
                // The session may come back null, and then the results stay empty and count as no
                // match. The library has to be set before the query starts.
                if (const auto search
                    = QKCalendarSearchSession::searchSessionWithLogic(2, criterion, 4, text)) {
                    search->setLibrariesForInternalSearch({ _library });
                    search->startInternalTaskQuery();
                    results = search->taskResults();
                }
            } else if (const auto search
                = QKContactSearchSession::searchSessionWithLogic(2, criterion, 4, text)) {
                search->setLibraryForCoreData(_library);
                search->startCoreDataQuery();
                results = search->results();
            }
            // Just a single hit is accepted. If a common name finds two people, neither is taken,
            // and a phone number that follows and finds one person settles it.
            if (results.size() == 1)
                other = results.first();
            break;
        }
    }
    // Checked after the loop because the note and the other side may come in either order. With
    // one of them absent, nothing is linked.
    if (!other || !note)
        return {};
    if (tasks)
        note->linkToTask(other);
    else
        note->linkToPerson(other);
    // The link has no record here, so its identifier is made from those of the two ends, the
    // note's first.
    return lwLinkRecordIdentifier(note->uniqueId(), other->uniqueId());
}

// Smart-folder rules.

QString LWISynchronizerNotes::addSmartFolderRuleChangePulledFromTruth(const SyncChange& change)
{
    return addRecordPulledFromTruth(change, std::make_shared<QKNoteSmartFolderRule>(),
        &LWISynchronizerNotes::mergeChangesIntoSmartFolderRule);
}

bool LWISynchronizerNotes::modifySmartFolderRuleChangePulledFromTruth(const SyncChange& change)
{
    return modifyRecordPulledFromTruth(change, QStringLiteral("QKNoteSmartFolderRule"),
        &LWISynchronizerNotes::mergeChangesIntoSmartFolderRule);
}

bool LWISynchronizerNotes::deleteSmartFolderRuleChangePulledFromTruth(const SyncChange& change)
{
    return deleteRecordPulledFromTruth(change, QStringLiteral("QKNoteSmartFolderRule"));
}

void LWISynchronizerNotes::mergeChangesIntoSmartFolderRule(const QVariantList& changes, QKRecord& record)
{
    auto& rule = notesAs<QKNoteSmartFolderRule>(record);
    for (const QVariant& item : changes) {
        const NotesEntry entry = notesEntry(item);
        const QString& name = entry.name;
        // Shared handling for the properties given as words: a clear stores the given default, a
        // known word its code, and an unknown word changes nothing and isn't reported.
        const auto coded
            = [&](const LWWordTable& table, int cleared, void (QKNoteSmartFolderRule::*set)(int)) {
                  if (entry.clear)
                      (rule.*set)(cleared);
                  else if (const auto code = table.code(entry.value.toString()))
                      (rule.*set)(*code);
              };
        if (name == QLatin1String("logic")) {
            // Logic goes back to 1 when cleared, while attribute, operator and date unit go back
            // to 0.
            coded(lwRuleLogicWords(), 1, &QKNoteSmartFolderRule::setLogic);
        } else if (name == QLatin1String("attribute")) {
            coded(lwRuleAttributeWords(), 0, &QKNoteSmartFolderRule::setAttribute);
        } else if (name == QLatin1String("operator")) {
            coded(lwRuleOperatorWords(), 0, &QKNoteSmartFolderRule::setRuleOperator);
        } else if (name == QLatin1String("date unit")) {
            coded(lwDateUnitWords(), 0, &QKNoteSmartFolderRule::setDateUnit);
        } else if (name == QLatin1String("value1") || name == QLatin1String("value2")) {
            // A clear keeps the old value. For a set, the pulled name is also the local property
            // name, so value1 and value2 need no table.
            if (entry.clear)
                continue;
            if (const auto text = notesText(entry))
                rule.setValue(*text, name);
        } else if (name == QLatin1String("smart folder") || name == QLatin1String("folder in question")
            || name == QLatin1String("label in question")) {
            if (entry.clear)
                continue;
            const auto ids = notesIdentifiers(entry);
            if (!ids || ids->isEmpty())
                continue;
            // The first identifier names the target for all three properties; what is done with it
            // depends on the name.
            const QKRecordRef target = getRecordWithUniqueID(ids->first());
            if (name == QLatin1String("smart folder")) {
                // The smart folder takes the rule in, and the cast makes sure that it is one; an
                // ordinary folder is passed over.
                if (const auto folder = qkRecordCast<QKNoteSmartFolder>(target))
                    folder->addRule(rule.shared_from_this());
            } else if (target) {
                // A folder in question and a label in question go into the same slot, value1, so
                // the later of two such entries wins. The class of the target isn't checked.
                rule.setValue1(target);
            }
        }
    }
}

// Keywords: the library's list changes at once.

QString LWISynchronizerNotes::addKeywordChangePulledFromTruth(const SyncChange& change)
{
    if (!_library)
        return {};
    // The keyword is read from the change's record and not from its list of changes, so the set
    // and clear handling of the other kinds doesn't apply.
    const QString text = change.record().value(QStringLiteral("keyword")).toString();
    // The library is edited directly here, so posting is switched off around the call, as
    // writeBack does for the cached records. Otherwise the pulled edit could be posted as a change
    // made locally. It is switched on again before the result is looked at.
    _library->disablePostingISyncChangeRecords();
    const QString id = _library->addKeyword(text);
    _library->enablePostingISyncChangeRecords();
    // An empty identifier is how a failed add shows. It is logged and also returned, so the caller
    // sees the failure too.
    if (id.isEmpty())
        logUnconditionally(
            QStringLiteral("Warning: Couldn't add keyword to database. Keyword: %1").arg(text));
    return id;
}

bool LWISynchronizerNotes::modifyKeywordChangePulledFromTruth(const SyncChange& change)
{
    if (!_library)
        return false;
    const QKRecordRef keyword = _library->keywordWithUniqueID(change.recordIdentifier());
    if (!keyword)
        return false;
    // The library replaces keywords by position, so the old text is looked up in its list to get
    // from the identifier to an index. If the text isn't there, the index is -1.
    const int index
        = int(_library->keywords().indexOf(keyword->valueForProperty(QStringLiteral("keyword")).toString()));
    const QString text = change.record().value(QStringLiteral("keyword")).toString();
    _library->disablePostingISyncChangeRecords();
    // The index is tested first, so a keyword that isn't in the list is not replaced and the
    // result is false.
    const bool replaced = index >= 0 && _library->replaceKeywordAtIndex(index, text);
    _library->enablePostingISyncChangeRecords();
    return replaced;
}

// The change gives an identifier, but the library removes keywords by text, so the record is
// looked up first to get its text. An unknown identifier returns false and leaves the list alone.
bool LWISynchronizerNotes::deleteKeywordChangePulledFromTruth(const SyncChange& change)
{
    if (!_library)
        return false;
    const QKRecordRef keyword = _library->keywordWithUniqueID(change.recordIdentifier());
    if (!keyword)
        return false;
    _library->disablePostingISyncChangeRecords();
    const bool removed
        = _library->removeKeywords({ keyword->valueForProperty(QStringLiteral("keyword")).toString() });
    _library->enablePostingISyncChangeRecords();
    return removed;
}
