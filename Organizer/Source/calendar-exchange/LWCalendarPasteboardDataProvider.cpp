/*
 * Produces pasteboard data on request from the records collected with addCalendarRecord.
 * provideDataForType picks the form by type: archives of the records for the program's own types,
 * calendar text for events and tasks, or a file for the two file types. writeCalendarFile makes
 * that file in a temporary folder which is created at the first need and kept until the provider
 * goes.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarPasteboardDataProvider.h"

#include "Organizer/Source/calendar-exchange/LWCalendarFileName.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarExporter.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StandardFolders.h"

#include <QDir>

#include <QUrl>
#include <algorithm>

const QString LWFileURLPboardType = QStringLiteral("CorePasteboardFlavorType 0x6675726C");

LWCalendarPasteboardDataProvider::~LWCalendarPasteboardDataProvider() = default;

std::unique_ptr<LWCalendarPasteboardDataProvider> LWCalendarPasteboardDataProvider::providerWithRecord(
    const QKRecordRef& record)
{
    auto provider = std::make_unique<LWCalendarPasteboardDataProvider>();
    provider->addCalendarRecord(record);
    return provider;
}

// A null record is ignored. Both lists grow together, so a record and its occurrence start share
// an index; the start is an invalid QDateTime when none was given.
void LWCalendarPasteboardDataProvider::addCalendarRecord(
    const QKRecordRef& record, const QDateTime& occurrenceStart)
{
    if (!record)
        return;
    _calendarRecords.append(record);
    _occurrenceStarts.append(occurrenceStart);
}

QString LWCalendarPasteboardDataProvider::writeCalendarFile()
{
    // Takes the record added last. With no records the index is -1, for which value() returns
    // null, and a record that is not a calendar casts to null; both end in an empty path.
    const auto calendar
        = std::dynamic_pointer_cast<QKDMCalendar>(_calendarRecords.value(_calendarRecords.size() - 1));
    if (!calendar)
        return {};
    if (!_folder) {
        platform::Error error;
        const QString temporary = platform::temporaryFolder(&error);
        if (temporary.isEmpty())
            return {};
        _folder
            = std::make_unique<QTemporaryDir>(QDir(temporary).filePath(QStringLiteral("calendars-XXXXXX")));
        if (!_folder->isValid()) {
            // Dropped so that the next request tries again; a kept invalid folder would be taken
            // as ready.
            _folder.reset();
            return {};
        }
    }
    const QString path = _folder->filePath(LWCalendarFileName::fileNameForTitle(calendar->title()));
    // A new file every time: what another program still holds open is never changed under it.
    platform::removeItemAtPath(path);
    platform::Error error;
    if (!platform::writeNewFile(path, qkVCalRepresentation(*calendar), &error)) {
        platform::logWarning(QStringLiteral("Warning: the calendar file “%1” could not be written: %2")
                                 .arg(path, error.localizedDescription()));
        return {};
    }
    _filePaths.append(path);
    return path;
}

void LWCalendarPasteboardDataProvider::provideDataForType(
    platform::Pasteboard& pasteboard, const QString& type)
{
    if (type == QKDMCalendarPboardType) {
        QVariantList archives;
        // Each calendar or group gets an archive of its own in the list, whereas the event and
        // task types below put the records into one.
        for (const QKRecordRef& record : std::as_const(_calendarRecords)) {
            if (record->className() == QLatin1String("QKDMCalendar")
                || record->className() == QLatin1String("QKDMCalendarGroup"))
                archives.append(qkPasteboardDataWithRecords({ record }));
        }
        if (!archives.isEmpty())
            pasteboard.setPropertyList(archives, type);
    } else if (type == QKDMCalendarEventPboardType || type == QKDMCalendarTaskPboardType
        || type == QKDMCalendarEventAndTaskPboardType) {
        pasteboard.setData(qkPasteboardDataWithRecords(_calendarRecords), type);
    } else if (type == platform::ICalendarPboardType) {
        // Calendars go as files; the text holds the events and tasks.
        if (std::any_of(_calendarRecords.cbegin(), _calendarRecords.cend(), [](const QKRecordRef& record) {
                return qkRecordCast<QKCalendarActivity>(record) != nullptr;
            }))
            pasteboard.setData(qkVCalRepresentationOfActivities(_calendarRecords), type);
    } else if (type == platform::FilenamesPboardType) {
        const QString path = writeCalendarFile();
        if (!path.isEmpty())
            pasteboard.setPropertyList(QStringList { path }, type);
    } else if (type == LWFileURLPboardType) {
        // Asking for both file types writes the file again, so filePaths() can list a path twice.
        const QString path = writeCalendarFile();
        if (!path.isEmpty())
            pasteboard.setString(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), type);
    }
}
