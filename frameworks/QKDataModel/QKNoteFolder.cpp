// Note folders.
#include "frameworks/QKDataModel/QKNoteFolder.h"

#include "frameworks/QKDataModel/QKNote.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/foundation/GeometryStrings.h"

// Stores folder settings as record properties and keeps both the folder tree and note membership
// on the child's side: a subfolder holds its parent's identifier, a note its owner's. Adding a
// child therefore replaces its earlier parent or owner, and finding subfolders means searching the
// library. Identifiers are compared without regard to case.
void QKNoteFolder::setDefaultHotKey(qint16 key, qint32 modifiers, int action, bool includeInDock)
{
    setValue(int(key), QStringLiteral("defaultHotKey"));
    setValue(modifiers, QStringLiteral("defaultHotKeyModifiers"));
    setValue(action, QStringLiteral("defaultHotKeyAction"));
    setValue(includeInDock, QStringLiteral("defaultIncludeInDock"));
}

QSizeF QKNoteFolder::defaultNoteSize() const
{
    return platform::sizeFromString(valueForProperty(QStringLiteral("defaultNoteSize")).toString());
}

void QKNoteFolder::setDefaultNoteSize(const QSizeF& size)
{
    setValue(platform::stringFromSize(size), QStringLiteral("defaultNoteSize"));
}

void QKNoteFolder::addSubfolder(const QKRecordRef& folder)
{
    // A folder is not made its own parent; null is ignored.
    if (folder && folder.get() != this)
        folder->setValue(uniqueId(), QStringLiteral("parentFolder"));
}

void QKNoteFolder::removeSubfolder(const QKRecordRef& folder)
{
    // Clears the parent only if it is this folder, so a subfolder that has since moved elsewhere
    // keeps its new parent.
    if (folder
        && folder->valueForProperty(QStringLiteral("parentFolder"))
                .toString()
                .compare(uniqueId(), Qt::CaseInsensitive)
            == 0)
        folder->setValue(QVariant(), QStringLiteral("parentFolder"));
}

QKRecordList QKNoteFolder::subfolders() const
{
    QKRecordList result;
    // Without a library there is nothing to search, so the list is empty.
    if (!library())
        return result;
    for (const QKRecordRef& folder : library()->folders()) {
        if (folder->valueForProperty(QStringLiteral("parentFolder"))
                .toString()
                .compare(uniqueId(), Qt::CaseInsensitive)
            == 0)
            result.append(folder);
    }
    return result;
}

void QKNoteFolder::applyDefaultsToNote(QKNote& note) const
{
    note.setWindowType(defaultWindowType());
    note.setPrivate(defaultPrivate());
    note.setFloating(defaultFloating());
    // An opacity of 0 counts as no default and leaves the note's own value alone.
    if (defaultOpacity() > 0)
        note.setOpacity(defaultOpacity());
}

void QKNoteFolder::addNote(const QKRecordRef& note)
{
    if (note)
        note->setOwnerId(uniqueId());
}

void QKNoteFolder::removeNote(const QKRecordRef& note)
{
    // A note owned by another folder is left as it is.
    if (note && note->ownerId().compare(uniqueId(), Qt::CaseInsensitive) == 0)
        note->setOwnerId(QString());
}

QKRecordRef QKNoteFolder::referenced(const QString& property) const
{
    const QString id = valueForProperty(property).toString();
    // An empty identifier or a folder outside a library answers null.
    return id.isEmpty() || !library() ? nullptr : library()->recordWithUniqueId(id);
}
