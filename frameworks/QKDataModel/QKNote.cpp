// Notes.
#include "frameworks/QKDataModel/QKNote.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordStore.h"

QByteArray QKNote::contents() const
{
    const QVariant loaded = valueForProperty(QKNoteContentsProperty);
    if (loaded.isValid() || changedProperties().contains(QKNoteContentsProperty) || !library()
        || !library()->isConnected())
        return loaded.toByteArray();
    return QKRecordStore(library()->database()).storedValue(uniqueId(), QKNoteContentsProperty).toByteArray();
}

void QKNote::setContents(const QByteArray& contents)
{
    setValue(contents, QKNoteContentsProperty);
    setValue(qint64(contents.size()), QKNoteContentsSizeProperty);
}

qint64 QKNote::contentsSize() const
{
    return valueForProperty(QKNoteContentsSizeProperty).toLongLong();
}

int QKNote::windowType() const
{
    const int type = valueForProperty(QKNoteWindowTypeProperty).toInt();
    return type >= 0 && type <= 10 ? type : 0;
}

QVariantMap QKNote::communication() const
{
    return valueForProperty(QKNoteCommunicationProperty).toMap();
}

void QKNote::setCommunication(const QVariantMap& communication)
{
    const int type = communication.value(QKNoteCommunicationTypeKey).toInt();
    setValue(type >= 1 && type <= 4 ? QVariant(communication) : QVariant(), QKNoteCommunicationProperty);
}
