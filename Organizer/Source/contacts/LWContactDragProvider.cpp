/*
 * Makes the data of a people drag on request: the drag declares the types, and
 * pasteboardProvideDataForType builds the bytes for the one a reader asks for. Both file types go
 * through vCardFilePath, which writes the file on the first request and keeps its path in
 * _filePath, so the file name and the file address lead to the same file.
 */
#include "Organizer/Source/contacts/LWContactDragProvider.h"

#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "frameworks/QKDataModel/QKVCardConverter.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/foundation/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

LWContactDragProvider::LWContactDragProvider(QList<QKPersonRef> people)
    : _people(std::move(people))
{
}

QStringList LWContactDragProvider::draggedTypes()
{
    return { QKPersonPboardType, platform::VCardPboardType, platform::FilenamesPboardType,
        platform::FileURLPboardType };
}

void LWContactDragProvider::pasteboardProvideDataForType(
    platform::Pasteboard& pasteboard, const QString& type)
{
    if (type == QKPersonPboardType) {
        pasteboard.setData(qkPasteboardDataWithRecords(QKRecordList(_people.begin(), _people.end())), type);
    } else if (type == platform::VCardPboardType) {
        pasteboard.setData(qkVCardRepresentation(_people), type);
    } else if (type == platform::FilenamesPboardType) {
        // When the file cannot be written the path is empty and nothing is set for the type.
        if (const QString path = vCardFilePath(); !path.isEmpty())
            pasteboard.setPropertyList(QVariantList { path }, type);
    } else if (type == platform::FileURLPboardType) {
        if (const QString path = vCardFilePath(); !path.isEmpty())
            pasteboard.setString(QUrl::fromLocalFile(path).toString(), type);
    }
}

QString LWContactDragProvider::vCardFilePath(platform::Error* error)
{
    // The path is stored after a complete write, so a failed attempt is tried again on the next
    // request.
    if (!_filePath.isEmpty())
        return _filePath;
    const QString temporary = platform::temporaryFolder(error);
    if (temporary.isEmpty())
        return {};
    // Until setAutoRemove(false) the folder deletes itself when it leaves scope, which cleans up
    // on the early returns.
    QTemporaryDir folder(QDir(temporary).filePath(QStringLiteral("vcards-XXXXXX")));
    if (!folder.isValid()) {
        if (error)
            *error = platform::Error::withDescription(QStringLiteral("LWContactDragErrorDomain"), 1,
                QStringLiteral("The folder for the vCard file could not be made: %1")
                    .arg(folder.errorString()));
        return {};
    }
    QFile file(folder.filePath(qkVCardSuggestedFileName(_people)));
    const QByteArray data = qkVCardRepresentation(_people);
    // The size comparison catches a short write, and flush() brings out errors that buffering
    // would otherwise hide until the file is closed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(data) != data.size()
        || !file.flush()) {
        if (error)
            *error = platform::Error::withDescription(QStringLiteral("LWContactDragErrorDomain"), 2,
                QStringLiteral("The vCard file could not be written: %1").arg(file.errorString()));
        file.remove();
        return {};
    }
    file.close();
    // The reader opens the file by its path after this function has returned, so the folder must
    // outlive it.
    folder.setAutoRemove(false);
    _filePath = file.fileName();
    return _filePath;
}
