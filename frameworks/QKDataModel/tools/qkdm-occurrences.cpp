// qkdm-occurrences FILE [--after T | --before T] [--count N] [--between A B] [--export]
// Saves an iCalendar file into a fresh library, reopens it and prints the
// occurrence starts of its events and tasks, one per line, or the
// library's calendars as iCalendar text again.
#include "frameworks/QKDataModel/QKCalendarExporter.h"
#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "platform/calendarstore/CalCalendarStore.h"
#include "platform/foundation/FileOperations.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cstdio>

namespace {

// Turns a calendar file into a sorted list of occurrence starts, or back into calendar text, after
// a round trip through a library on disk. The command line is parsed into an Options value that
// every later step reads. The imported calendars are saved to a library in a temporary folder, and
// a second library object opened on the same path supplies the records. Each activity then
// contributes its own lines, which main merges, sorts and cuts to the requested count.
constexpr int defaultCount = 500;

int usage()
{
    std::fprintf(stderr,
        "usage: qkdm-occurrences FILE [--after T | --before T] [--count N] [--between A B] [--export]\n");
    return 2;
}

// T is yyyy-MM-ddTHH:mm:ssZ (UTC), without Z (local), or yyyy-MM-dd (local midnight).
QDateTime parseTime(const QString& text)
{
    // Ten characters can only be the date form, for example 2024-03-01, which becomes local
    // midnight.
    if (text.size() == 10)
        return QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0), Qt::LocalTime);
    const bool utc = text.endsWith(QLatin1Char('Z'));
    // The Z is cut off first because the pattern has no place for it. 2024-03-01T09:00:00Z is read
    // as the bare clock time 09:00:00, and the last line attaches the zone without converting the
    // digits.
    const QDateTime wall
        = QDateTime::fromString(utc ? text.chopped(1) : text, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    if (!wall.isValid())
        return {};
    return QDateTime(wall.date(), wall.time(), utc ? QTimeZone::utc() : QTimeZone::systemTimeZone());
}

QString format(const QDateTime& start, const QKCalendarActivity& activity)
{
    // An all-day start has no meaningful clock time, so only its date is printed.
    if (activity.isAllDay())
        return start.date().toString(Qt::ISODate);
    // A start in plain local time is printed without a Z, the same form parseTime reads as local.
    // Any other start is converted, so 10:00 at UTC+2 prints as 08:00:00Z.
    if (start.timeSpec() == Qt::LocalTime)
        return start.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    return start.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

struct Options {
    QString file;
    QDateTime after, before, from, to;
    int count = defaultCount;
    bool exportText = false;
};

bool parse(const QStringList& arguments, Options* options)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Moves the loop's own index, so an option's value is not examined again as an argument.
        // When the value is missing it yields a null string and the loop ends.
        auto next = [&]() { return ++i < arguments.size() ? arguments[i] : QString(); };
        if (argument == QLatin1String("--after"))
            options->after = parseTime(next());
        else if (argument == QLatin1String("--before"))
            options->before = parseTime(next());
        else if (argument == QLatin1String("--count"))
            options->count = next().toInt();
        else if (argument == QLatin1String("--between")) {
            options->from = parseTime(next());
            options->to = parseTime(next());
            if (!options->from.isValid() || !options->to.isValid())
                return false;
        } else if (argument == QLatin1String("--export"))
            options->exportText = true;
        else if (options->file.isEmpty() && !argument.startsWith(QLatin1String("--")))
            options->file = argument;
        else
            return false;
    }
    // toInt gives 0 for text that is not a number, so "--count abc" is refused here along with
    // zero and negative counts.
    return !options->file.isEmpty() && options->count > 0;
}

// Picks one mode by the first valid time in the order after, before, between, and otherwise lists
// from the beginning. Only the between mode may return more than count lines; main cuts those.
QList<std::pair<QDateTime, QString>> occurrences(const QKCalendarActivity& activity, const Options& options)
{
    QList<std::pair<QDateTime, QString>> lines;
    auto add = [&](const QDateTime& start) { lines.append({ start, format(start, activity) }); };
    if (options.after.isValid()) {
        QDateTime cursor = options.after;
        while (lines.size() < options.count) {
            const std::optional<QDateTime> next = qkNextOccurrenceOfRecordAfterDate(activity, cursor);
            if (!next)
                break;
            add(*next);
            // The search resumes from the start just found, so it advances only if the query
            // excludes the cursor itself. The count bounds the loop for a series without an end.
            cursor = *next;
        }
    } else if (options.before.isValid()) {
        QDateTime cursor = options.before;
        while (lines.size() < options.count) {
            const std::optional<QDateTime> previous
                = qkPreviousOccurrenceOfRecordBeforeDate(activity, cursor);
            if (!previous)
                break;
            add(*previous);
            cursor = *previous;
        }
    } else if (options.from.isValid()) {
        for (const QDateTime& start : activity.occurrenceStartsBetween(options.from, options.to))
            add(start);
    } else {
        // Detached occurrences may fall anywhere among the regular ones, so they are added before
        // sorting and the list is cut afterwards. With a count of 3, regular starts on days 1, 2
        // and 3 and a detached one late on day 2, day 3 drops out.
        QList<QDateTime> starts = platform::RecurrenceExpander(activity.series()).first(options.count);
        for (const auto& detached : activity.detachedOccurrences())
            starts.append(detached->spanStart());
        std::sort(starts.begin(), starts.end());
        for (const QDateTime& start : starts.mid(0, options.count))
            add(start);
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), &options))
        return usage();
    platform::Error error;
    const std::optional<QByteArray> text
        = platform::readRegularFile(options.file, platform::maximumCalendarFileSize, &error);
    if (!text) {
        std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    QStringList warnings;
    const QList<QKDMCalendarRef> calendars
        = qkCalendarsWithVCalString(*text, 0, &warnings, &error, options.file);
    // Warnings are printed before the error check, so they also appear when the import fails.
    for (const QString& warning : warnings)
        std::fprintf(stderr, "Warning: %s\n", qPrintable(warning));
    if (!error.isNull()) {
        std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    // Declared before both libraries so that it is destroyed after them; its destructor deletes
    // the folder holding the database.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Library.qkdb"));
    {
        // The enclosing block ends this library's life before the path is opened again, so the
        // output comes from what was stored and not from the records in memory.
        QKLibrary library(path, QStringLiteral("Occurrences"), QKCalendarsModelMask);
        if (!library.connectWithError(&error))
            return std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription())), 1;
        for (const QKDMCalendarRef& calendar : calendars)
            library.addRecordAndChildren(calendar);
        if (!library.save(&error))
            return std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription())), 1;
    }
    QKLibrary library(path, QStringLiteral("Occurrences"), QKCalendarsModelMask);
    if (!library.connectWithError(&error))
        return std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription())), 1;
    if (options.exportText) {
        for (const QKRecordRef& calendar : library.calendars())
            std::fputs(qkVCalRepresentation(*qkRecordCast<QKDMCalendar>(calendar)).constData(), stdout);
        return 0;
    }
    QList<std::pair<QDateTime, QString>> lines;
    QKRecordList activities = library.calendarEvents();
    activities.append(library.calendarTasks());
    for (const QKRecordRef& record : activities) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        // A detached occurrence is reached through the activity it belongs to; listing it here too
        // would print it twice in the default mode.
        if (!activity->isDetachedOccurrence())
            lines.append(occurrences(*activity, options));
    }
    // With --before the latest starts come first, so the cut below keeps those nearest to the
    // given time. Equal starts keep their order, events ahead of tasks.
    std::stable_sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) {
        return options.before.isValid() ? a.first > b.first : a.first < b.first;
    });
    for (const auto& line : lines.mid(0, options.count))
        std::printf("%s\n", qPrintable(line.second));
    return 0;
}
