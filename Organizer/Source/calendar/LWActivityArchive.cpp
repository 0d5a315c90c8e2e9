// The archiver's work.
#include "Organizer/Source/calendar/LWActivityArchive.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarExporter.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Copies finished events and tasks into .ics files in a new folder and, if asked, deletes the
// originals from the library. candidates selects the records of one calendar that lie before a
// cutoff; archiveToNewFolder takes such records grouped by calendar, makes the folder with
// createUniqueFolder and writes a file per calendar with writeUniqueFile. Deletion starts only
// after every file has been written, so a failed write leaves the library's records in place. Both
// naming helpers shorten names through safeFileStem and number them until one is free.
QString archiveText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

// An activity without a valid end never counts as ended, and one that ends exactly at the cutoff
// does not either.
bool archiveEndsBefore(const QKCalendarActivity& activity, const QDateTime& cutoff)
{
    const QDateTime end = activity.absoluteEndDate();
    return end.isValid() && end < cutoff;
}

QString archiveKindFormat(
    bool events, bool tasks, const char* both, const char* eventsOnly, const char* tasksOnly)
{
    return archiveText(events && tasks ? both : (events ? eventsOnly : tasksOnly));
}

} // namespace

// Needs a real calendar record that is not read-only, plus the write bit in the user's access
// level for it.
bool LWActivityArchive::calendarIsWritable(QKLibrary& library, const QKRecordRef& calendar)
{
    const auto cal = qkRecordCast<QKDMCalendar>(calendar);
    return cal && !cal->isReadOnly() && (library.userAccessLevelForCalendar(calendar) & QKAccessMayWrite);
}

LWArchiveCandidates LWActivityArchive::candidates(const QKDMCalendarRef& calendar, bool writable,
    bool includeEvents, bool includeTasks, const QDateTime& cutoff)
{
    LWArchiveCandidates result;
    if (!calendar || !writable || (!includeEvents && !includeTasks))
        return result;
    // The calendar's children are read once for both kinds.
    for (const QKRecordRef& record : calendar->children()) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        if (!activity)
            continue;
        if (activity->className() == QLatin1String("QKDMCalendarEvent")) {
            // Start and end must both lie before the cutoff. With a cutoff of 1 March, an event
            // from 28 February to 2 March stays in the calendar.
            if (includeEvents && activity->startDate().isValid() && activity->startDate() < cutoff
                && archiveEndsBefore(*activity, cutoff))
                result.events.append(record);
        } else if (activity->className() == QLatin1String("QKDMCalendarTask") && includeTasks) {
            // A repeating task is judged by its end, any other task by its completion date. A
            // single task that was never completed is therefore not selected, however old it is.
            const bool qualifies = activity->recurrenceRule().isValid()
                ? archiveEndsBefore(*activity, cutoff)
                : activity->completionDate().isValid() && activity->completionDate() < cutoff;
            if (qualifies)
                result.tasks.append(record);
        }
    }
    return result;
}

// Turns a title into a file name without its suffix; the suffix is passed only to reserve room for
// it.
QString LWActivityArchive::safeFileStem(const QString& title, const QString& suffix)
{
    QString stem = title;
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    stem.replace(QChar(u'\0'), QLatin1Char('-'));
    // A leading dot would hide the file on Unix, and "." and ".." are not usable names. A title of
    // ".." becomes empty here and then "Untitled".
    while (stem.startsWith(QLatin1Char('.')))
        stem.remove(0, 1);
    if (stem.trimmed().isEmpty())
        stem = archiveText("Untitled");
    // The limit of 255 counts UTF-8 bytes, not characters, as common Linux file systems do. The
    // suffix " 99999.ics" takes 10 bytes and leaves 245 for the stem.
    const qsizetype room = 255 - suffix.toUtf8().size();
    while (stem.toUtf8().size() > room) {
        stem.chop(1);
        // A character outside the basic plane takes two UTF-16 units. When chop has removed the
        // second, the first must go too, or half a character would remain.
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem;
}

// Tries "Archive", "Archive 1", "Archive 2" and so on, and returns the path it created, or an
// empty string with the error set. Missing parent folders are created first.
QString LWActivityArchive::createUniqueFolder(const QString& path, platform::Error* error)
{
    const QFileInfo chosen(path);
    const QString parent = chosen.absolutePath();
    const QString base = safeFileStem(chosen.fileName(), QStringLiteral(" 99999"));
    if (!QDir().mkpath(parent)) {
        platform::setError(error,
            platform::Error::withDescription(
                QStringLiteral("NSCocoaErrorDomain"), 513, archiveText("The folder could not be created.")));
        return {};
    }
    for (qint64 number = 0;; ++number) {
        const QString name = number == 0 ? base : QStringLiteral("%1 %2").arg(base).arg(number);
        const QString candidate = parent + QLatin1Char('/') + name;
        // mkdir checks and creates in one step, so an existing folder is never taken over, even if
        // another process makes it at the same moment. Mode 0700 limits access to the owner.
        if (::mkdir(QFile::encodeName(candidate).constData(), 0700) == 0)
            return candidate;
        if (errno != EEXIST) {
            platform::setError(error,
                platform::Error::withDescription(QStringLiteral("NSPOSIXErrorDomain"), errno,
                    QString::fromLocal8Bit(std::strerror(errno))));
            return {};
        }
    }
}

// Returns the path written, or an empty string on failure. The stem always reserves room for a
// number, so it is the same for "Work.ics" and "Work 1.ics".
QString LWActivityArchive::writeUniqueFile(
    const QString& folder, const QString& title, const QByteArray& data, platform::Error* error)
{
    for (qint64 number = 0;; ++number) {
        const QString suffix = number == 0 ? QStringLiteral(".ics") : QStringLiteral(" %1.ics").arg(number);
        const QString path
            = folder + QLatin1Char('/') + safeFileStem(title, QStringLiteral(" 99999.ics")) + suffix;
        // Kept apart from the caller's error, so that a name already taken leaves no error behind
        // when a later number succeeds.
        platform::Error failure;
        if (platform::writeNewFile(path, data, &failure, platform::FileAccess::Shared))
            return path;
        // If something now stands at the path, the name is taken and the next number is tried;
        // otherwise the failure is real. exists() follows links and is false for a dangling one,
        // hence the separate link test.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            platform::setError(error, failure);
            return {};
        }
    }
}

// With neither kind included it succeeds without making a folder. After a later failure the folder
// and the files already written stay, and the folder argument already tells the caller where they
// are.
bool LWActivityArchive::archiveToNewFolder(QKLibrary& library, const QString& path,
    const QList<LWArchiveEntry>& entries, bool includeEvents, bool includeTasks, bool deleteRecords,
    const Progress& progress, QString* folder, platform::Error* error)
{
    if (!includeEvents && !includeTasks)
        return true;
    const auto report = [&](const QString& message, double value, bool indeterminate) {
        if (progress)
            progress(message, value, indeterminate);
    };
    report(QString(), 0.0, true);
    const QString made = createUniqueFolder(path, error);
    if (made.isEmpty())
        return false;
    if (folder)
        *folder = made;

    QKRecordList toDelete;
    for (const LWArchiveEntry& entry : entries) {
        if (!entry.calendar || entry.records.isEmpty())
            continue;
        // This calendar is never added to the library; it only gathers the copies for the export.
        const auto archived = std::make_shared<QKDMCalendar>();
        archived->setTitle(entry.calendar->title());
        // The count is put in before the title, so a title that happens to contain "%lu" is not
        // changed.
        report(platform::fillPlaceholders(
                   archiveKindFormat(includeEvents, includeTasks,
                       "Archiving %lu event(s) & task(s) in the \u201C%@\u201D calendar\u2026",
                       "Archiving %lu event(s) in the \u201C%@\u201D calendar\u2026",
                       "Archiving %lu task(s) in the \u201C%@\u201D calendar\u2026")
                       .replace(QStringLiteral("%lu"), QString::number(entry.records.size())),
                   { entry.calendar->title() }),
            0.0, false);
        for (qsizetype i = 0; i < entry.records.size(); ++i) {
            // Fetched again by its identifier, so a record that has left the library since the
            // selection is skipped.
            const QKRecordRef record = library.recordWithUniqueId(entry.records[i]->uniqueId());
            if (!record)
                continue;
            // The export calendar receives a copy, while the original stays with its own calendar
            // until the deletion step.
            const QKRecordRef duplicate = record->newDuplicate();
            if (record->className() == QLatin1String("QKDMCalendarEvent"))
                archived->addEvent(duplicate);
            else
                archived->addTask(duplicate);
            if (deleteRecords)
                toDelete.append(record);
            // With four records this reports 0, 0.25, 0.5 and 0.75; the call after the loop adds
            // the final 1.0.
            report(QString(), double(i) / double(entry.records.size()), false);
        }
        report(QString(), 1.0, false);
        if (writeUniqueFile(made, archived->title(), qkVCalRepresentation(*archived), error).isEmpty())
            return false;
    }
    if (toDelete.isEmpty())
        return true;

    report(archiveKindFormat(includeEvents, includeTasks, "Deleting %lu event(s) & task(s)\u2026",
               "Deleting %lu event(s)\u2026", "Deleting %lu task(s)\u2026")
               .replace(QStringLiteral("%lu"), QString::number(toDelete.size())),
        0.0, false);
    for (qsizetype i = 0; i < toDelete.size(); ++i) {
        const QKRecordRef& record = toDelete[i];
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        // Fetched before the record is detached, because the calendar is still needed afterwards
        // to be marked as updated.
        const QKDMCalendarRef calendar = activity ? activity->calendar() : nullptr;
        if (calendar) {
            if (record->className() == QLatin1String("QKDMCalendarEvent"))
                calendar->removeEvent(record);
            else
                calendar->removeTask(record);
        }
        library.removeRecord(record);
        if (calendar)
            library.updateRecord(calendar);
        report(QString(), double(i) / double(toDelete.size()), false);
    }
    report(QString(), 1.0, true);
    // All removals are saved together. If this fails, the archive files remain on disk.
    if (!library.save(error))
        return false;
    // Sync is requested only for the shared local library, and only once the deletions are saved.
    if (&library == QKLibraryManager::sharedManager().localLibrary())
        QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
    return true;
}
