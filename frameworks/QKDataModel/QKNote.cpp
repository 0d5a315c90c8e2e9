// Notes.
#include "frameworks/QKDataModel/QKNote.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordStore.h"
#include "platform/foundation/GeometryStrings.h"

// Gives typed access to the properties of a note record. Setters write through setValue, with
// frames and ranges stored as strings, and several getters replace missing or out-of-range values
// by a default. The contents can be absent from the record in memory, in which case they are read
// from the library's database on demand.
QByteArray QKNote::contents() const
{
    const QVariant loaded = valueForProperty(QKNoteContentsProperty);
    // Contents changed in memory count even when they are now invalid; otherwise cleared contents
    // would come back from the database.
    if (loaded.isValid() || changedProperties().contains(QKNoteContentsProperty) || !library()
        || !library()->isConnected())
        return loaded.toByteArray();
    // The result is not kept in the record here, so each call on unloaded contents queries the
    // store again.
    return QKRecordStore(library()->database()).storedValue(uniqueId(), QKNoteContentsProperty).toByteArray();
}

void QKNote::setContents(const QByteArray& contents)
{
    setValue(contents, QKNoteContentsProperty);
    // The byte count is set along with the contents, so contentsSize can answer without loading
    // them.
    setValue(qint64(contents.size()), QKNoteContentsSizeProperty);
}

qint64 QKNote::contentsSize() const
{
    return valueForProperty(QKNoteContentsSizeProperty).toLongLong();
}

const QByteArray& QKNote::tooLargeMarker()
{
    // Built once at the first call, so the returned reference stays valid afterwards.
    static const QByteArray marker("^*$data too large$*^");
    return marker;
}

double QKNote::scale() const
{
    const QVariant scale = valueForProperty(QStringLiteral("scale"));
    // Missing, zero and negative scales all become 1.0, while 0.5 stays as it is.
    return scale.isValid() && scale.toDouble() > 0 ? scale.toDouble() : 1.0;
}

int QKNote::windowType() const
{
    const int type = valueForProperty(QKNoteWindowTypeProperty).toInt();
    // Types 0 to 10 pass; 11 or -1 becomes 0.
    return type >= 0 && type <= 10 ? type : 0;
}

QVariantMap QKNote::communication() const
{
    return valueForProperty(QKNoteCommunicationProperty).toMap();
}

void QKNote::setCommunication(const QVariantMap& communication)
{
    const int type = communication.value(QKNoteCommunicationTypeKey).toInt();
    // A map without a type reads as 0 and so clears the property, as does any type outside 1 to 4.
    setValue(type >= 1 && type <= 4 ? QVariant(communication) : QVariant(), QKNoteCommunicationProperty);
}

void QKNote::setHotKey(qint16 key, qint32 modifiers, int action, bool includeInDock)
{
    setValue(int(key), QStringLiteral("hotKey"));
    setValue(modifiers, QStringLiteral("hotKeyModifiers"));
    setValue(action, QStringLiteral("hotKeyAction"));
    setValue(includeInDock, QStringLiteral("includeInDock"));
}

QRectF QKNote::expandedFrame() const
{
    return platform::rectFromString(valueForProperty(QStringLiteral("expandedFrame")).toString());
}

void QKNote::setExpandedFrame(const QRectF& frame)
{
    setValue(platform::stringFromRect(frame), QStringLiteral("expandedFrame"));
}

QRectF QKNote::windowFrame() const
{
    return platform::rectFromString(valueForProperty(QStringLiteral("windowFrame")).toString());
}

void QKNote::setWindowFrame(const QRectF& frame)
{
    setValue(platform::stringFromRect(frame), QStringLiteral("windowFrame"));
}

platform::Range QKNote::selectionRange() const
{
    return platform::rangeFromString(valueForProperty(QStringLiteral("selectionRange")).toString());
}

void QKNote::setSelectionRange(platform::Range range)
{
    setValue(platform::stringFromRange(range), QStringLiteral("selectionRange"));
}

// Gives null if the property is empty or the note belongs to no library.
QKRecordRef QKNote::referenced(const QString& property) const
{
    const QString id = valueForProperty(property).toString();
    return id.isEmpty() || !library() ? nullptr : library()->recordWithUniqueId(id);
}
