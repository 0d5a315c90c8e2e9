// Person file attachments.
#include "frameworks/QKDataModel/QKPersonFileAttachment.h"

#include <QFileInfo>
#include <QUrl>

// The address must parse as a file URL: a bare path such as "/tmp/a" has no scheme and gives an
// empty path.
QString QKPersonFileAttachment::path() const
{
    const QUrl url(URL());
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool QKPersonFileAttachment::fileExists() const
{
    return !path().isEmpty() && QFileInfo::exists(path());
}

QDateTime QKPersonFileAttachment::fileModificationDate() const
{
    return fileExists() ? QFileInfo(path()).lastModified() : QDateTime();
}

QDateTime QKPersonFileAttachment::fileCreationDate() const
{
    if (!fileExists())
        return {};
    const QFileInfo info(path());
    // Not every file system records a birth time; the time of the last metadata change then stands
    // in.
    return info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
}

QKRecordList qkFileAttachmentsOfPerson(const QKRecord& person)
{
    // Unsaved attachments are included, as children() returns both kinds.
    QKRecordList attachments = person.children();
    attachments.removeIf([](const QKRecordRef& record) {
        return !record || record->className() != QLatin1String("QKPersonFileAttachment");
    });
    return attachments;
}
