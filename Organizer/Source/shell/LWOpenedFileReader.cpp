// Reading the files opened with Daymora.
#include "Organizer/Source/shell/LWOpenedFileReader.h"

#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKVCardConverter.h"
#include "frameworks/RUDazizodazi/LWTextEncodingWindowController.h"
#include "frameworks/RUDazizodazi/StringEncoding.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringTable.h"

#include <QFileInfo>

namespace {

// Opened contact and calendar files are read whole; none is larger than this.
constexpr qint64 maximumOpenedFileSize = 64 * 1024 * 1024;

QString openedFileText(const QString& key)
{
    return platform::localizedString(key, {});
}

// Supplies the first placeholder of the alert titles, with a fixed name when the bundle
// information has none.
QString daymoraBundleName()
{
    const QString name = platform::Bundle::mainBundle()
                             .objectForInfoDictionaryKey(QStringLiteral("CFBundleName"))
                             .toString();
    return name.isEmpty() ? QStringLiteral("Daymora") : name;
}

// The format is looked up while it still holds its placeholders, since that text is the key, and
// is filled afterwards. The application name goes in first and the bare file name second, so a
// format has to name them in that order.
void tellNothingImported(const QString& titleFormat, const QString& path, const QString& message)
{
    platform::Alert alert;
    alert.setMessageText(platform::fillPlaceholders(
        openedFileText(titleFormat), { daymoraBundleName(), QFileInfo(path).fileName() }));
    alert.setInformativeText(message);
    alert.runModal();
}

} // namespace

// Only the part after the last dot counts, so "team.old.ics" is a calendar file. Contact, calendar
// and metadata extensions match in any case, but "X.DBBACKUP2" ends up as Other, which readFiles
// passes over without an alert.
LWOpenedFileReader::Kind LWOpenedFileReader::kindOfPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    const QString lower = suffix.toLower();
    if (lower == QLatin1String("vcf"))
        return Kind::VCard;
    if (lower == QLatin1String("ics"))
        return Kind::ICalendar;
    // Backups are told by their exact extension.
    if (suffix == QLatin1String("dbbackup2") || suffix == QLatin1String("dbbackup2u"))
        return Kind::Backup;
    if (suffix == QLatin1String("dbbackup"))
        return Kind::OldBackup;
    if (lower == QLatin1String("qkcx") || lower == QLatin1String("qkex") || lower == QLatin1String("qktx"))
        return Kind::Metadata;
    return Kind::Other;
}

QString LWOpenedFileReader::decodeVCardData(const QByteArray& bytes)
{
    const bool bigEndianMark = bytes.startsWith("\xFE\xFF");
    const bool littleEndianMark = bytes.startsWith("\xFF\xFE");
    // A file holding nothing but the two-byte mark does not count as UTF-16. If the UTF-16
    // decoding fails, control falls through to the encoding chooser below.
    if (bytes.size() > 2 && (bigEndianMark || littleEndianMark)) {
        const std::optional<QString> text = stringWithData(bytes, UnicodeStringEncoding);
        if (text)
            return *text;
    }
    return LWTextEncodingWindowController::decodeChoosingEncoding(
        bytes, LWTextEncodingWindowController::DataKind::Card);
}

LWOpenedFileReader::Result LWOpenedFileReader::readFiles(const QStringList& paths)
{
    // One result is handed to each reader in turn and only appended to, so a file that fails
    // leaves what earlier files gave. Within each list the entries keep the order of the paths.
    Result result;
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        switch (kindOfPath(path)) {
        case Kind::VCard:
            readVCardFile(path, result);
            break;
        case Kind::ICalendar:
            readICalendarFile(path, result);
            break;
        case Kind::Backup:
            // Backups and metadata files are only listed here; opening them is left to the caller.
            result.backupsToRestore.append(path);
            break;
        case Kind::OldBackup:
            tellOldBackupsAreUnsupported();
            break;
        case Kind::Metadata:
            result.metadataFiles.append(path);
            break;
        case Kind::Other:
            break;
        }
    }
    return result;
}

void LWOpenedFileReader::readVCardFile(const QString& path, Result& result)
{
    const QString title
        = QStringLiteral("%@ could not import any contacts from the vCard file \u201C%@\u201D.");
    // The same error object serves reading and parsing. It can still be null when the parser finds
    // nobody, and the alert then has no detail text.
    platform::Error error;
    const std::optional<QByteArray> bytes = platform::readRegularFile(path, maximumOpenedFileSize, &error);
    if (!bytes) {
        tellNothingImported(title, path, error.localizedDescription());
        return;
    }
    const QString text = decodeVCardData(*bytes);
    // The decoded text is turned back into bytes as UTF-8, so the parser gets one encoding
    // whatever the file used.
    const QList<QKPersonRef> people
        = qkPeopleWithVCardRepresentation(text.toUtf8(), nullptr, &error, QFileInfo(path).fileName());
    // The empty list decides failure, not the error. If some people were read, they are kept even
    // when the parser also set an error.
    if (people.isEmpty()) {
        tellNothingImported(title, path, error.isNull() ? QString() : error.localizedDescription());
        return;
    }
    result.contacts.append(people);
}

void LWOpenedFileReader::readICalendarFile(const QString& path, Result& result)
{
    platform::Error error;
    const std::optional<QByteArray> bytes = platform::readRegularFile(path, maximumOpenedFileSize, &error);
    // The decoding is only a test and its text is dropped; the parser below gets the original
    // bytes. The test for missing bytes comes first because the second operand dereferences them.
    if (!bytes || !stringWithData(*bytes, UTF8StringEncoding)) {
        // A read error is kept as it is. A null error here normally means that the bytes were read
        // but are not UTF-8, so an illegal-sequence error is made to have something to present.
        if (error.isNull())
            error = platform::posixError(EILSEQ, QStringLiteral("The file %2 is not UTF-8 text."), path);
        platform::Alert::presentError(error);
        return;
    }
    const QList<QKDMCalendarRef> calendars
        = qkCalendarsWithVCalString(*bytes, 0, nullptr, nullptr, QFileInfo(path).fileName());
    // No error object was passed to the parser, so this alert has only a title.
    if (calendars.isEmpty()) {
        tellNothingImported(
            QStringLiteral("%@ could not import any calendars from the vCal file \u201C%@\u201D."), path,
            QString());
        return;
    }
    result.calendars.append(calendars);
}

void LWOpenedFileReader::tellOldBackupsAreUnsupported()
{
    platform::Alert alert;
    alert.setMessageText(openedFileText(
        QStringLiteral("We're sorry, but we no longer support opening Daymora 5.x-7.x backup files.")));
    alert.setInformativeText(openedFileText(
        QStringLiteral("Please open the file in an older version of Daymora, available from "
                       "https://www.varimel.com/downloads/, and bring its data forward by synchronization "
                       "or with the converter found there.")));
    alert.runModal();
}
