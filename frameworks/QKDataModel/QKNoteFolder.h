// A folder of notes: its default note settings, its type (0 book … 5 the
// library, 9 unfiled, 10 smart), its name, icon and place in the folder tree.
// Notes belong to one folder; a subfolder names its parent.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QSizeF>

// Describes a folder as a set of named record properties, with typed getters and setters over
// them. Settings that start with "default" are templates: they do nothing to notes already in the
// folder, and applyDefaultsToNote copies four of them into a note when called. Links to other
// records are stored as identifiers and looked up in the library on each read, so they can answer
// null. Subfolders and notes point to the folder, not the other way round.
class QKNote;

class QKNoteFolder : public QKRecord {
public:
    explicit QKNoteFolder(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteFolder"), std::move(uniqueId))
    {
    }

    // 0 means that no default is set: applyDefaultsToNote then skips the opacity.
    double defaultOpacity() const { return valueForProperty(QStringLiteral("defaultOpacity")).toDouble(); }
    void setDefaultOpacity(double opacity) { setValue(opacity, QStringLiteral("defaultOpacity")); }
    bool defaultFloating() const { return valueForProperty(QStringLiteral("defaultFloating")).toBool(); }
    void setDefaultFloating(bool floating) { setValue(floating, QStringLiteral("defaultFloating")); }
    int defaultHotKeyAction() const
    {
        return valueForProperty(QStringLiteral("defaultHotKeyAction")).toInt();
    }
    qint32 defaultHotKeyModifiers() const
    {
        return valueForProperty(QStringLiteral("defaultHotKeyModifiers")).toInt();
    }
    // Stored as an int and narrowed on reading, so only values from -32768 to 32767 come back
    // unchanged.
    qint16 defaultHotKey() const { return qint16(valueForProperty(QStringLiteral("defaultHotKey")).toInt()); }
    bool defaultIncludeInDock() const
    {
        return valueForProperty(QStringLiteral("defaultIncludeInDock")).toBool();
    }
    // Writes all four hot key properties together, so a new key does not keep the old modifiers or
    // action.
    void setDefaultHotKey(qint16 key, qint32 modifiers, int action, bool includeInDock);
    bool defaultPrivate() const { return valueForProperty(QStringLiteral("defaultPrivate")).toBool(); }
    void setDefaultPrivate(bool isPrivate) { setValue(isPrivate, QStringLiteral("defaultPrivate")); }
    QString defaultPicture() const { return valueForProperty(QStringLiteral("defaultPicture")).toString(); }
    void setDefaultPicture(const QString& name) { setValue(name, QStringLiteral("defaultPicture")); }
    QString defaultTexture() const { return valueForProperty(QStringLiteral("defaultTexture")).toString(); }
    void setDefaultTexture(const QString& name) { setValue(name, QStringLiteral("defaultTexture")); }
    // Kept as its size text; 0 by 0 while none was given.
    QSizeF defaultNoteSize() const;
    void setDefaultNoteSize(const QSizeF& size);
    double defaultNoteFontSize() const
    {
        return valueForProperty(QStringLiteral("defaultNoteFontSize")).toDouble();
    }
    void setDefaultNoteFontSize(double size) { setValue(size, QStringLiteral("defaultNoteFontSize")); }
    QString defaultNoteFontName() const
    {
        return valueForProperty(QStringLiteral("defaultNoteFontName")).toString();
    }
    void setDefaultNoteFontName(const QString& name)
    {
        setValue(name, QStringLiteral("defaultNoteFontName"));
    }
    // Passed to notes without a range check; QKNote::windowType reads a value outside 0 to 10 as
    // 0.
    int defaultWindowType() const { return valueForProperty(QStringLiteral("defaultWindowType")).toInt(); }
    void setDefaultWindowType(int type) { setValue(type, QStringLiteral("defaultWindowType")); }
    // An empty value converts to 0, the same number as the book type.
    int folderType() const { return valueForProperty(QStringLiteral("folderType")).toInt(); }
    void setFolderType(int type) { setValue(type, QStringLiteral("folderType")); }
    QString name() const { return valueForProperty(QStringLiteral("name")).toString(); }
    void setName(const QString& name) { setValue(name, QStringLiteral("name")); }

    // Records named by unique identifier, found in the folder's library.
    QKRecordRef defaultNoteColor() const { return referenced(QStringLiteral("defaultNoteColor")); }
    void setDefaultNoteColor(const QKRecordRef& color)
    {
        setReference(color, QStringLiteral("defaultNoteColor"));
    }
    QKRecordRef icon() const { return referenced(QStringLiteral("icon")); }
    void setIcon(const QKRecordRef& icon) { setReference(icon, QStringLiteral("icon")); }
    // The stored identifier itself, which can be read even when the folder has no library;
    // `parentFolder` needs one to find the record.
    QString parentFolderId() const { return valueForProperty(QStringLiteral("parentFolder")).toString(); }
    QKRecordRef parentFolder() const { return referenced(QStringLiteral("parentFolder")); }
    // The subfolder names this folder as its parent (the subfolder changes).
    void addSubfolder(const QKRecordRef& folder);
    // Does nothing unless the given folder names this one as its parent.
    void removeSubfolder(const QKRecordRef& folder);
    // Direct subfolders only, collected anew from the library's folders on each call.
    QKRecordList subfolders() const;

    // Gives a new note this folder's defaults: kind, privacy, floating, opacity.
    void applyDefaultsToNote(QKNote& note) const;

    // The note is this folder's (the note changes).
    void addNote(const QKRecordRef& note);
    // Leaves the note without an owner, but only if this folder owns it.
    void removeNote(const QKRecordRef& note);
    QKRecordList notes() const { return children(); }

protected:
    // For subclasses, which pass their own class name to the record in place of "QKNoteFolder".
    QKNoteFolder(QString className, QString uniqueId)
        : QKRecord(std::move(className), std::move(uniqueId))
    {
    }
    QKRecordRef referenced(const QString& property) const;
    // Stores only the identifier; a null record stores an empty value, which `referenced` then
    // reads as null.
    void setReference(const QKRecordRef& record, const QString& property)
    {
        setValue(record ? QVariant(record->uniqueId()) : QVariant(), property);
    }
};
