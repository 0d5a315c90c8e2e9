// A note: a title and contents kept as bytes, which load only when asked
// for; `contentsSize` answers without loading them. Window types 0 to 10;
// a communication (type 1 to 4, start, end, billing time); the note's
// window, hot key, margins, flags, keywords and place; links to other
// notes, to people and to tasks; its colour, label and form by identifier.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/foundation/Range.h"

#include <QByteArray>
#include <QDateTime>
#include <QRectF>
#include <QVariantMap>

class QKNote : public QKRecord {
public:
    explicit QKNote(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNote"), std::move(uniqueId))
    {
    }

    QString title() const { return text(QStringLiteral("title")); }
    void setTitle(const QString& title) { setValue(title, QStringLiteral("title")); }
    bool dynamicTitle() const { return flag(QStringLiteral("dynamicTitle")); }
    void setDynamicTitle(bool dynamic) { setValue(dynamic, QStringLiteral("dynamicTitle")); }
    QByteArray contents() const;
    // Also sets the size; no contents remove both.
    void setContents(const QByteArray& contents);
    qint64 contentsSize() const;
    QString searchableContents() const { return text(QStringLiteral("searchableContents")); }
    void setSearchableContents(const QString& text) { setValue(text, QStringLiteral("searchableContents")); }
    bool isEncrypted() const { return flag(QStringLiteral("encrypted")); }
    // The converter's switch: the contents are (or are no longer) encrypted.
    void setPrivateForConverter(bool encrypted) { setValue(encrypted, QStringLiteral("encrypted")); }
    // The contents as text (rich-text kinds and forms keep UTF-8 text).
    QString contentsAsString() const { return QString::fromUtf8(contents()); }
    void setContentsAsString(const QString& text) { setContents(text.toUtf8()); }
    QString contentsAsFormXML() const { return contentsAsString(); }
    // The sync tool leaves out contents it cannot carry and stores this
    // marker in their place; nothing shows it or writes over it.
    static const QByteArray& tooLargeMarker();
    bool isTooLargeToSync() const { return contents() == tooLargeMarker(); }
    // How a PDF, image or movie note is shown: magnification (1 when none
    // was stored), the page (from 0) and the PDF view's display mode.
    double scale() const;
    void setScale(double scale) { setValue(scale, QStringLiteral("scale")); }
    int page() const { return valueForProperty(QStringLiteral("page")).toInt(); }
    void setPage(int page) { setValue(page, QStringLiteral("page")); }
    int displayMode() const { return valueForProperty(QStringLiteral("displayMode")).toInt(); }
    void setDisplayMode(int mode) { setValue(mode, QStringLiteral("displayMode")); }
    // 0 to 10; other stored values read as 0. Values above 10 are kept as
    // stored (`storedWindowType`): such notes show and store no contents.
    int windowType() const;
    int storedWindowType() const { return valueForProperty(QStringLiteral("windowType")).toInt(); }
    void setWindowType(int type) { setValue(type, QStringLiteral("windowType")); }

    qint16 hotKey() const { return qint16(valueForProperty(QStringLiteral("hotKey")).toInt()); }
    qint32 hotKeyModifiers() const { return valueForProperty(QStringLiteral("hotKeyModifiers")).toInt(); }
    int hotKeyAction() const { return valueForProperty(QStringLiteral("hotKeyAction")).toInt(); }
    bool includeInDock() const { return flag(QStringLiteral("includeInDock")); }
    void setHotKey(qint16 key, qint32 modifiers, int action, bool includeInDock);

    QString URL() const { return text(QStringLiteral("URL")); }
    void setURL(const QString& url) { setValue(url, QStringLiteral("URL")); }
    QString pictureName() const { return text(QStringLiteral("pictureName")); }
    void setPictureName(const QString& name) { setValue(name, QStringLiteral("pictureName")); }
    QString textureName() const { return text(QStringLiteral("textureName")); }
    void setTextureName(const QString& name) { setValue(name, QStringLiteral("textureName")); }
    bool isFloating() const { return flag(QStringLiteral("floating")); }
    void setFloating(bool floating) { setValue(floating, QStringLiteral("floating")); }
    double opacity() const { return valueForProperty(QStringLiteral("opacity")).toDouble(); }
    void setOpacity(double opacity) { setValue(opacity, QStringLiteral("opacity")); }
    bool isCollapsed() const { return flag(QStringLiteral("collapsed")); }
    void setCollapsed(bool collapsed) { setValue(collapsed, QStringLiteral("collapsed")); }
    // Frames and the selection are kept in their text forms.
    QRectF expandedFrame() const;
    void setExpandedFrame(const QRectF& frame);
    QRectF windowFrame() const;
    void setWindowFrame(const QRectF& frame);
    platform::Range selectionRange() const;
    void setSelectionRange(platform::Range range);
    QString metaDataString() const { return text(QStringLiteral("metaDataString")); }
    void setMetaDataString(const QString& text) { setValue(text, QStringLiteral("metaDataString")); }
    bool isPrivate() const { return flag(QStringLiteral("private")); }
    void setPrivate(bool isPrivate) { setValue(isPrivate, QStringLiteral("private")); }

    QVariantMap communication() const;
    // Only a communication of type 1 to 4 is kept; any other removes it.
    void setCommunication(const QVariantMap& communication);

    double leftMargin() const { return valueForProperty(QStringLiteral("leftMargin")).toDouble(); }
    void setLeftMargin(double margin) { setValue(margin, QStringLiteral("leftMargin")); }
    double rightMargin() const { return valueForProperty(QStringLiteral("rightMargin")).toDouble(); }
    void setRightMargin(double margin) { setValue(margin, QStringLiteral("rightMargin")); }
    double topMargin() const { return valueForProperty(QStringLiteral("topMargin")).toDouble(); }
    void setTopMargin(double margin) { setValue(margin, QStringLiteral("topMargin")); }
    double bottomMargin() const { return valueForProperty(QStringLiteral("bottomMargin")).toDouble(); }
    void setBottomMargin(double margin) { setValue(margin, QStringLiteral("bottomMargin")); }
    QDateTime creationDate() const { return valueForProperty(QStringLiteral("creationDate")).toDateTime(); }
    void setCreationDate(const QDateTime& date) { setValue(date, QStringLiteral("creationDate")); }
    QDateTime modificationDate() const
    {
        return valueForProperty(QStringLiteral("modificationDate")).toDateTime();
    }
    void setModificationDate(const QDateTime& date) { setValue(date, QStringLiteral("modificationDate")); }
    bool isFlagged() const { return flag(QStringLiteral("flagged")); }
    void setFlagged(bool flagged) { setValue(flagged, QStringLiteral("flagged")); }
    QStringList keywords() const { return valueForProperty(QStringLiteral("keywords")).toStringList(); }
    void setKeywords(const QStringList& keywords) { setValue(keywords, QStringLiteral("keywords")); }
    QString encryptedSearchableContents() const
    {
        return text(QStringLiteral("encryptedSearchableContents"));
    }
    void setEncryptedSearchableContents(const QString& text)
    {
        setValue(text, QStringLiteral("encryptedSearchableContents"));
    }
    QByteArray encryptedRichTextPreview() const
    {
        return valueForProperty(QStringLiteral("encryptedRichTextPreview")).toByteArray();
    }
    void setEncryptedRichTextPreview(const QByteArray& data)
    {
        setValue(data, QStringLiteral("encryptedRichTextPreview"));
    }
    QString comments() const { return text(QStringLiteral("comments")); }
    void setComments(const QString& comments) { setValue(comments, QStringLiteral("comments")); }
    double latitude() const { return valueForProperty(QStringLiteral("latitude")).toDouble(); }
    void setLatitude(double latitude) { setValue(latitude, QStringLiteral("latitude")); }
    double longitude() const { return valueForProperty(QStringLiteral("longitude")).toDouble(); }
    void setLongitude(double longitude) { setValue(longitude, QStringLiteral("longitude")); }

    // Records named by identifier, found in the note's library.
    QKRecordRef color() const { return referenced(QStringLiteral("color")); }
    void setColor(const QKRecordRef& color) { setReference(color, QStringLiteral("color")); }
    QKRecordRef label() const { return referenced(QStringLiteral("label")); }
    void setLabel(const QKRecordRef& label) { setReference(label, QStringLiteral("label")); }
    QKRecordRef formDefinition() const { return referenced(QStringLiteral("formDefinition")); }
    void setFormDefinition(const QKRecordRef& form) { setReference(form, QStringLiteral("formDefinition")); }
    // The folder the note is in (its owner).
    QKRecordRef folder() const { return owner(); }

    // Links, kept on this note.
    void linkToNote(const QKRecordRef& note) { addMemberId(linkedNotesRelation(), note->uniqueId()); }
    void unlinkFromNote(const QKRecordRef& note) { removeMemberId(linkedNotesRelation(), note->uniqueId()); }
    QKRecordList linkedNotes() const { return memberRecords(linkedNotesRelation()); }
    void linkToPerson(const QKRecordRef& person) { addMemberId(linkedPeopleRelation(), person->uniqueId()); }
    void unlinkFromPerson(const QKRecordRef& person)
    {
        removeMemberId(linkedPeopleRelation(), person->uniqueId());
    }
    QKRecordList linkedPeople() const { return memberRecords(linkedPeopleRelation()); }
    void linkToTask(const QKRecordRef& task) { addMemberId(linkedTasksRelation(), task->uniqueId()); }
    QKRecordList linkedTasks() const { return memberRecords(linkedTasksRelation()); }
    static QString linkedNotesRelation() { return QStringLiteral("linkedNotes"); }
    static QString linkedPeopleRelation() { return QStringLiteral("linkedPeople"); }
    static QString linkedTasksRelation() { return QStringLiteral("linkedTasks"); }

    // The alarm is this note's (the alarm changes).
    void addAlarm(const QKRecordRef& alarm) { alarm->setOwnerId(uniqueId()); }

private:
    QString text(const QString& property) const { return valueForProperty(property).toString(); }
    bool flag(const QString& property) const { return valueForProperty(property).toBool(); }
    QKRecordRef referenced(const QString& property) const;
    void setReference(const QKRecordRef& record, const QString& property)
    {
        setValue(record ? QVariant(record->uniqueId()) : QVariant(), property);
    }
};
