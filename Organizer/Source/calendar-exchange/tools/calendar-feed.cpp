// A windowless front of the calendar exchange, for scripts and tests:
//   calendar-feed subscribe URL [--refresh SECONDS] [--encoding NUMBER]
//   calendar-feed refresh TITLE
//   calendar-feed publish TITLE URL [--user USER] [--auto] [--replace]   (password on stdin)
//   calendar-feed touch TITLE
//   calendar-feed import FILE
//   calendar-feed list
// It works on the local library; alerts are written to standard error.
#include "Organizer/Source/calendar-exchange/LWCalendarFeedReader.h"
#include "Organizer/Source/calendar-exchange/LWCalendarFileName.h"
#include "Organizer/Source/calendar-exchange/LWCalendarPublication.h"
#include "Organizer/Source/calendar-exchange/LWCalendarPublishSubscribeUpdater.h"
#include "Organizer/Source/calendar-exchange/LWCalendarSubscription.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/RUDazizodazi/RBTextFileDecoder.h"
#include "frameworks/RUDazizodazi/StringEncoding.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/RunLoop.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Carries out one calendar command per run against the local library and gives the result as exit
// status, 0 for success and 1 for failure. main takes the command word off the arguments, opens
// the library and passes both to a command function. Results go to standard output through out(),
// problems to standard error through fail(). Commands with options strip those from the list
// first, so that the rest can be counted as positional arguments. refresh and touch let a
// LWCalendarPublishSubscribeUpdater work while the run loop turns, then look the calendar up again
// to read the outcome.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The fixed result of 1 lets a command end with "return fail(...)"; main hands that number on as
// the exit status.
int fail(const QString& message)
{
    err() << "calendar-feed: " << message << Qt::endl;
    return 1;
}

// Takes the option and its value out of the caller's list. An option that comes last has no value:
// it yields an empty string and stays in the list, so "subscribe URL --refresh" still holds two
// arguments and fails the count check in subscribe.
QString optionValue(QStringList& arguments, const QString& name)
{
    const qsizetype at = arguments.indexOf(name);
    if (at < 0 || at + 1 >= arguments.size())
        return {};
    // Copied before the removal, which takes this element out of the list.
    const QString value = arguments.at(at + 1);
    arguments.remove(at, 2);
    return value;
}

// Removes every occurrence, so a flag given twice does not upset the later count of positional
// arguments.
bool takeFlag(QStringList& arguments, const QString& name)
{
    return arguments.removeAll(name) > 0;
}

// The match is exact, including case. Titles need not be unique: the first match in the library's
// order wins, and null means that there is none.
QKDMCalendarRef calendarTitled(QKLibrary& library, const QString& title)
{
    for (const QKRecordRef& record : library.calendars()) {
        auto calendar = std::dynamic_pointer_cast<QKDMCalendar>(record);
        if (calendar && calendar->title() == title)
            return calendar;
    }
    return nullptr;
}

// Turns the run loop until no update is in progress, with a limit of 120. An updater that has not
// started yet also counts as finished, so a caller that expects a delayed start must wait for that
// start first, as touch does.
bool waitForUpdater(LWCalendarPublishSubscribeUpdater& updater)
{
    return platform::runUntil([&updater] { return !updater.isUpdating(); }, 120);
}

int subscribe(QKLibrary& library, QStringList arguments)
{
    // Both options must be taken out before the size check, which expects the address alone to
    // remain.
    const QString refresh = optionValue(arguments, QStringLiteral("--refresh"));
    const QString encoding = optionValue(arguments, QStringLiteral("--encoding"));
    if (arguments.size() != 1)
        return fail(QStringLiteral("subscribe needs one address"));
    const QUrl url(LWCalendarSubscription::subscriptionAddress(arguments.first()));
    platform::Error error;
    if (!QKDMCalendar::supportsSubscribingToURL(url, &error))
        return fail(error.localizedDescription());
    platform::HttpRequest request;
    request.url = url;
    const auto response = platform::HttpClient::perform(request, nullptr, &error);
    if (!response)
        return fail(QStringLiteral("Cannot download calendar: %1").arg(error.localizedDescription()));
    int storedEncoding = 0;
    // Without --encoding the text is read as UTF-8. toUInt gives 0 for text that is not a number,
    // and that 0 is then used as the encoding.
    const quint32 wanted = encoding.isEmpty() ? quint32(UTF8StringEncoding) : encoding.toUInt();
    const std::optional<QString> text = LWCalendarSubscription::decodeFirstDownload(
        response->body, response->textEncodingName(),
        [wanted](const QByteArray& data, quint32* chosen) {
            *chosen = wanted;
            return stringWithData(data, wanted);
        },
        &storedEncoding);
    if (!text)
        return fail(
            QStringLiteral("The calendar text cannot be read in encoding %1; try --encoding.").arg(wanted));
    const QList<QKDMCalendarRef> calendars = LWCalendarFeedReader::calendarsFromText(*text, 0);
    if (calendars.isEmpty())
        return fail(QStringLiteral("No calendars could be imported from the URL “%1”.").arg(url.toString()));
    LWCalendarSubscription::Feed feed;
    feed.url = url;
    // The name comes from the last part of the address path, for example "team.ics" in an address
    // that ends in "/cal/team.ics".
    feed.fileBaseName
        = LWCalendarFileName::baseName(LWCalendarFileName::fileNameForTitle(url.fileName(), QString()));
    feed.storedEncoding = storedEncoding;
    // The interval is in seconds: one hour unless --refresh gives another.
    feed.refreshInterval = refresh.isEmpty() ? 3600 : refresh.toDouble();
    // In HTTP these two headers identify the version that was downloaded, which lets a later
    // request ask for the feed only if it has changed.
    feed.entityTag = response->header("ETag");
    feed.lastModified = response->header("Last-Modified");
    if (!LWCalendarSubscription::storeSubscribedCalendars(library, calendars, feed, &error))
        return fail(error.localizedDescription());
    for (const QKDMCalendarRef& calendar : calendars)
        out() << calendar->title() << '\t' << calendar->publishSubscribeURL() << Qt::endl;
    return 0;
}

// Updates one subscribed calendar now and waits for the end. The status follows the outcome
// recorded on the calendar, not merely the fact that the updater stopped.
int refresh(QKLibrary& library, const QStringList& arguments)
{
    if (arguments.size() != 1)
        return fail(QStringLiteral("refresh needs one calendar title"));
    const QKDMCalendarRef calendar = calendarTitled(library, arguments.first());
    if (!calendar)
        return fail(QStringLiteral("No calendar is titled “%1”.").arg(arguments.first()));
    // The lambda holds the library by reference, so the updater must not outlive it; here it ends
    // with the function.
    LWCalendarPublishSubscribeUpdater updater([&library] { return QList<QKLibrary*> { &library }; });
    // Drops requests already queued for this updater, so that the update asked for on the next
    // line is the one being waited for.
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(&updater);
    updater.updateSubscribedCalendar(*calendar);
    if (!waitForUpdater(updater))
        return fail(QStringLiteral("The refresh did not end."));
    // The title is read from the calendar object after the update, and the calendar is fetched
    // anew from the library. If none is found, the refresh counts as failed.
    const QKDMCalendarRef fresh = calendarTitled(library, calendar->title());
    const bool worked = fresh && fresh->lastPublishSubscribeOperationWorked();
    out() << (worked ? "worked" : "failed") << Qt::endl;
    return worked ? 0 : 1;
}

int publish(QKLibrary& library, QStringList arguments)
{
    LWCalendarPublication::Settings settings;
    settings.credential.user = optionValue(arguments, QStringLiteral("--user"));
    settings.autoUpdate = takeFlag(arguments, QStringLiteral("--auto"));
    const bool replace = takeFlag(arguments, QStringLiteral("--replace"));
    if (arguments.size() != 2)
        return fail(QStringLiteral("publish needs a calendar title and an address"));
    const QKDMCalendarRef calendar = calendarTitled(library, arguments.first());
    if (!calendar)
        return fail(QStringLiteral("No calendar is titled “%1”.").arg(arguments.first()));
    // Standard input is read only when a user is named, and then just one line; without --user the
    // command never waits for input.
    if (!settings.credential.user.isEmpty())
        settings.credential.password = QTextStream(stdin).readLine();
    settings.title = calendar->title();
    settings.baseURL = QUrl(arguments.at(1));
    platform::Error error;
    // The callback answers the question about an existing file from the --replace flag, and writes
    // both question and answer to standard error so that a script's log shows the decision.
    const auto outcome = LWCalendarPublication::publish(
        *calendar, settings,
        [replace](const QString& fileName) {
            err() << QStringLiteral("\u201C%1\u201D already exists on the server. Do you want to replace it?")
                         .arg(fileName)
                  << (replace ? " Replace" : " Cancel") << Qt::endl;
            return replace;
        },
        nullptr, &error);
    // A refusal to replace is not an error with a description, so it gets a message of its own,
    // but it still ends with status 1.
    if (outcome == LWCalendarPublication::Outcome::Cancelled)
        return fail(QStringLiteral("Nothing was published."));
    if (outcome == LWCalendarPublication::Outcome::Failed)
        return fail(QStringLiteral("Cannot upload calendar: %1").arg(error.localizedDescription()));
    out() << calendar->publishSubscribeURL() << Qt::endl;
    return 0;
}

// Makes a small change to the calendar's first event and saves it, then waits for the upload.
// Nothing here calls the updater to start one; it has to react to the saved change by itself.
int touch(QKLibrary& library, const QStringList& arguments)
{
    if (arguments.size() != 1)
        return fail(QStringLiteral("touch needs one calendar title"));
    const QKDMCalendarRef calendar = calendarTitled(library, arguments.first());
    if (!calendar)
        return fail(QStringLiteral("No calendar is titled “%1”.").arg(arguments.first()));
    const QKRecordList events = calendar->events();
    if (events.isEmpty())
        return fail(QStringLiteral("The calendar has no event to change."));
    // The updater must exist before the save in order to notice it. The cancel call also has to
    // come before the change, since later it could drop the very upload that is awaited.
    LWCalendarPublishSubscribeUpdater updater([&library] { return QList<QKLibrary*> { &library }; });
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(&updater);
    auto* event = dynamic_cast<QKCalendarActivity*>(events.first().get());
    // Each run adds one more dot, "Lunch", "Lunch.", "Lunch..", so the record really differs every
    // time.
    event->setSummary(event->summary() + QLatin1Char('.'));
    library.updateRecord(events.first());
    platform::Error error;
    if (!library.save(&error))
        return fail(error.localizedDescription());
    // The upload need not begin inside save. Without this wait for its start, waitForUpdater could
    // see an idle updater and return at once.
    platform::runUntil([&updater] { return updater.isUpdating(); }, 5);
    if (!waitForUpdater(updater))
        return fail(QStringLiteral("The upload did not end."));
    const QKDMCalendarRef fresh = calendarTitled(library, calendar->title());
    const bool worked = fresh && fresh->lastPublishSubscribeOperationWorked();
    out() << (worked ? "worked" : "failed") << Qt::endl;
    return worked ? 0 : 1;
}

int import(QKLibrary& library, const QStringList& arguments)
{
    if (arguments.size() != 1)
        return fail(QStringLiteral("import needs one file"));
    platform::Error error;
    // The size limit passed here is 64 MiB, 67,108,864 bytes.
    const std::optional<QByteArray> bytes
        = platform::readRegularFile(arguments.first(), 64 * 1024 * 1024, &error);
    if (!bytes)
        return fail(error.localizedDescription());
    const QList<QKDMCalendarRef> calendars
        = LWCalendarFeedReader::calendarsFromText(RBTextFileDecoder::decode(*bytes), 0);
    if (calendars.isEmpty())
        return fail(QStringLiteral("The file holds no calendar."));
    // Every calendar of the file becomes a calendar of its own.
    const QString baseName = QFileInfo(arguments.first()).completeBaseName();
    for (const QKDMCalendarRef& calendar : calendars) {
        // A calendar marked as untitled is named after the file without its last extension:
        // "team.holidays.ics" gives "team.holidays".
        if (calendar->valueForProperty(QStringLiteral("vCalUntitled")).toBool())
            calendar->setTitle(baseName);
        // Asked for inside the loop, when the calendars before this one are already in the library
        // with their colors.
        calendar->setColor(library.nextAvailableCalendarColorString());
        library.addRecordAndChildren(calendar);
    }
    // One save covers all the calendars, and the titles and counts are printed only after it has
    // succeeded.
    if (!library.save(&error))
        return fail(error.localizedDescription());
    for (const QKDMCalendarRef& calendar : calendars)
        out() << calendar->title() << '\t' << calendar->events().size() << '\t' << calendar->tasks().size()
              << Qt::endl;
    return 0;
}

// Prints one line per calendar with tab-separated fields: title, publish/subscribe status,
// address, number of events, number of tasks, and "worked" or a dash.
int list(QKLibrary& library)
{
    for (const QKRecordRef& record : library.calendars()) {
        const auto calendar = std::dynamic_pointer_cast<QKDMCalendar>(record);
        if (!calendar)
            continue;
        out() << calendar->title() << '\t' << calendar->publishSubscribeStatus() << '\t'
              << calendar->publishSubscribeURL() << '\t' << calendar->events().size() << '\t'
              << calendar->tasks().size() << '\t'
              << (calendar->lastPublishSubscribeOperationWorked() ? "worked" : "-") << Qt::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // QApplication chooses its platform plugin when constructed, so the variable must be set
    // before that. A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt derives application-specific standard paths from this name, so it is set before the
    // library is first requested.
    QApplication::setApplicationName(QStringLiteral("Daymora"));
    // Every alert is answered with its first button, so that no command stops to wait for a click.
    platform::Alert::setResponderForTesting([](platform::Alert& alert) {
        err() << alert.messageText() << ": " << alert.informativeText() << Qt::endl;
        return qint64(platform::AlertFirstButtonReturn);
    });
    // Read from the application object, which has already taken out the options meant for Qt
    // itself; mid(1) drops the program name.
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return fail(QStringLiteral("usage: calendar-feed subscribe|refresh|publish|touch|import|list ..."));
    const QString command = arguments.takeFirst();
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    platform::Error error;
    // A library that is already connected is used as it is; connecting is tried only otherwise.
    if (!library || (!library->isConnected() && !library->connectWithError(&error)))
        return fail(
            QStringLiteral("The local library cannot be opened: %1").arg(error.localizedDescription()));
    if (command == QLatin1String("subscribe"))
        return subscribe(*library, arguments);
    if (command == QLatin1String("refresh"))
        return refresh(*library, arguments);
    if (command == QLatin1String("publish"))
        return publish(*library, arguments);
    if (command == QLatin1String("touch"))
        return touch(*library, arguments);
    if (command == QLatin1String("import"))
        return import(*library, arguments);
    if (command == QLatin1String("list"))
        return list(*library);
    return fail(QStringLiteral("unknown command “%1”").arg(command));
}
