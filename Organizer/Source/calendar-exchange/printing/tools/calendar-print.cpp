// calendar-print [--ics FILE]... [--vcf FILE]... COMMAND [OPTIONS]
//   pages --kind day|week|month|year --start YYYY-MM-DD --units N [--super-month]
//         [--paper na-letter|na-legal|iso-a4] [--orientation 0|1] --out F.pdf
//   report --view 2..6 --start YYYY-MM-DD --units N --out F.plist
//   contacts --type 1..6 --out F.plist
// Drives the calendar print window over a library of its own (in a private
// folder that goes when it ends) filled from the files given, and writes the
// pages as PDF or the work order as an XML property list.
#include "Organizer/Source/calendar-exchange/printing/LWCalendarPrintWindowController.h"
#include "Organizer/Source/shell/LWWorkOrder.h"
#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKVCardConverter.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/foundation/PropertyList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The command line taken apart but not yet checked. The two file lists keep every path in the
// order given, while values holds one entry for each option name, the last one winning.
struct CalendarPrintOptions {
    QString command;
    QStringList ics;
    QStringList vcf;
    QHash<QString, QString> values;
    bool superMonth = false;
};

// Returns 2 so that callers can return its result directly; failures during the work itself return
// 1.
int calendarPrintUsage()
{
    std::fprintf(stderr,
        "usage: calendar-print [--ics FILE]... [--vcf FILE]... pages|report|contacts [options]\n"
        "  pages --kind day|week|month|year --start YYYY-MM-DD --units N [--super-month]\n"
        "        [--paper na-letter|na-legal|iso-a4] [--orientation 0|1] --out F.pdf\n"
        "  report --view 2..6 --start YYYY-MM-DD --units N --out F.plist\n"
        "  contacts --type 1..6 --out F.plist\n");
    return 2;
}

// Splits the arguments without judging them: names it does not know are stored like the others,
// and each command checks its own values. "--paper iso-a4" becomes the entry "paper" with the
// value "iso-a4". No result means the usage text is due.
std::optional<CalendarPrintOptions> parseCalendarPrintOptions(const QStringList& arguments)
{
    CalendarPrintOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--super-month")) {
            options.superMonth = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            // Apart from --super-month each option takes a value, so one at the very end of the
            // line is an error.
            if (i + 1 >= arguments.size())
                return std::nullopt;
            // Stepping the index here takes the value out of the loop, so it is never read as a
            // command, even if it starts with two dashes.
            const QString value = arguments[++i];
            if (argument == QLatin1String("--ics"))
                options.ics.append(value);
            else if (argument == QLatin1String("--vcf"))
                options.vcf.append(value);
            else
                options.values.insert(argument.mid(2), value);
        } else if (options.command.isEmpty()) {
            options.command = argument;
        } else {
            // A second bare word is refused, as only one command can run.
            return std::nullopt;
        }
    }
    // The three commands all write a file, so the output path is required here once for all of
    // them.
    if (options.command.isEmpty() || !options.values.contains(QStringLiteral("out")))
        return std::nullopt;
    return options;
}

// Reads the calendar files, then the cards, and saves once at the end. The first file that cannot
// be read or parsed stops the import before that save, and main then ends without running the
// command.
bool importCalendarPrintFiles(const CalendarPrintOptions& options, QKLibrary& library)
{
    for (const QString& path : options.ics) {
        QFile file(path);
        platform::Error error;
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Error: cannot read %s\n", qPrintable(path));
            return false;
        }
        const QList<QKDMCalendarRef> calendars
            = qkCalendarsWithVCalString(file.readAll(), 0, nullptr, &error, path);
        // Failure is told by the error and not by an empty list, so a file that holds no calendars
        // passes.
        if (!error.isNull()) {
            std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
            return false;
        }
        // Calendars are added with their children, as the events and tasks hang below them.
        for (const QKDMCalendarRef& calendar : calendars)
            library.addRecordAndChildren(calendar);
    }
    for (const QString& path : options.vcf) {
        QFile file(path);
        platform::Error error;
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Error: cannot read %s\n", qPrintable(path));
            return false;
        }
        const QList<QKPersonRef> people
            = qkPeopleWithVCardRepresentation(file.readAll(), nullptr, &error, path);
        if (!error.isNull()) {
            std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
            return false;
        }
        for (const QKPersonRef& person : people)
            library.addRecord(person);
    }
    platform::Error error;
    if (!library.save(&error)) {
        std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
        return false;
    }
    return true;
}

bool writeCalendarPrintOrder(const QVariantMap& order, const QString& path)
{
    platform::Error error;
    if (!platform::writePropertyListToFile(order, path, platform::PropertyListFormat::XML, &error)) {
        std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
        return false;
    }
    return true;
}

// Sets the window up as a user would, but never shows it, and then prints the chosen view through
// the window's own print settings.
int printCalendarPages(const CalendarPrintOptions& options)
{
    // The same numbers as the report's --view. The list view, 6, has no kind here and can only be
    // reported.
    static const QHash<QString, qint32> viewTypes { { "day", 2 }, { "week", 3 }, { "month", 4 },
        { "year", 5 } };
    const QString kind = options.values.value(QStringLiteral("kind"));
    // A start that is absent or not in ISO form gives an invalid date, which the check below turns
    // into the usage text.
    const QDate start = QDate::fromString(options.values.value(QStringLiteral("start")), Qt::ISODate);
    bool numeric = false;
    // Without --units one unit is printed; a value that is no number is refused.
    const qint64 units
        = options.values.value(QStringLiteral("units"), QStringLiteral("1")).toLongLong(&numeric);
    if (!viewTypes.contains(kind) || !start.isValid() || !numeric)
        return calendarPrintUsage();

    LWCalendarPrintWindowController window;
    window.setViewToShow(viewTypes.value(kind));
    if (kind == QLatin1String("month") && options.superMonth)
        window.setUseSuperMonthView(true);
    if (options.values.contains(QStringLiteral("paper"))) {
        // findData gives -1 for a paper the pop-up does not offer, so the window's own list
        // decides what is valid.
        const int paper = window.paperPopUp()->findData(options.values.value(QStringLiteral("paper")));
        if (paper < 0)
            return calendarPrintUsage();
        window.paperPopUp()->setCurrentIndex(paper);
    }
    if (options.values.contains(QStringLiteral("orientation"))) {
        // The pop-up keeps the orientation number in a role of its own, one above the user role,
        // so the lookup has to name that role.
        const int orientation = window.orientationPopUp()->findData(
            options.values.value(QStringLiteral("orientation")).toInt(), Qt::UserRole + 1);
        if (orientation < 0)
            return calendarPrintUsage();
        window.orientationPopUp()->setCurrentIndex(orientation);
    }
    // Called by hand so that the print settings do not depend on the signals a change from code
    // sends. It also runs when neither option was given.
    window.paperOrOrientationChanged();
    window.setStartDate(start.startOfDay());
    window.setEndUnits(units);

    // Day and week share the week view, which tells them apart by its mode; month and year have
    // their own.
    LWPrintableView* view = window.yearPrintView();
    if (kind == QLatin1String("month"))
        view = window.monthPrintView();
    else if (kind != QLatin1String("year"))
        view = window.weekPrintView();
    // Only views of this kind take a list of calendars; for another view the cast gives null and
    // the step is skipped.
    if (auto* calendarView = dynamic_cast<LWCalendarPrintView*>(view))
        calendarView->setQKDMCalendarsToDisplay(window.calendarsForView());
    platform::Error error;
    const QString out = options.values.value(QStringLiteral("out"));
    if (!platform::PrintOperation::pdfOperation(view->pageRenderer(), out, window.printInfo())
             ->runOperation(&error)) {
        std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    // Reports the pages and title from the view itself, for example: 3 pages, "Daymora Month".
    std::printf("%d pages, \"%s\"\n", view->pageCount(), qPrintable(view->printJobTitle()));
    return 0;
}

// Takes the range and the activities from the window but builds the order here, so the result goes
// to the given file and no other program is started.
int writeCalendarReport(const CalendarPrintOptions& options)
{
    // An absent or unreadable view becomes 0, which lies outside 2 to 6 and is refused together
    // with other wrong numbers.
    const qint32 viewType = options.values.value(QStringLiteral("view")).toInt();
    const QDate start = QDate::fromString(options.values.value(QStringLiteral("start")), Qt::ISODate);
    if (viewType < 2 || viewType > 6 || !start.isValid())
        return calendarPrintUsage();
    LWCalendarPrintWindowController window;
    window.setViewToShow(viewType);
    // The report item is selected first and viewChanged called after it, so the window is in
    // report mode before the dates are set.
    window.toolbar()->setSelectedItemIdentifier(LWCPWCReportIdentifier);
    window.viewChanged();
    window.setStartDate(start.startOfDay());
    window.setEndUnits(options.values.value(QStringLiteral("units"), QStringLiteral("1")).toLongLong());
    // The window may find no valid range for these dates and units; that counts as wrong usage,
    // not as a failure.
    const auto range = window.reportRange();
    if (!range)
        return calendarPrintUsage();
    // The same two ends pick the activities and are written into the order, so its contents and
    // its stated range agree.
    const QVariantMap order = LWWorkOrder::calendarOrder(LWWorkOrder::AllActivitiesOrderType,
        window.reportEventsAndTasks(range->first, range->second), range->first, range->second,
        QDateTime::currentDateTimeUtc());
    if (!writeCalendarPrintOrder(order, options.values.value(QStringLiteral("out"))))
        return 1;
    // The counts are read from the finished order, so they tell what was written, with a task
    // counted once for each entry it has there.
    std::printf("%s to %s: %lld events, %lld tasks\n", qPrintable(range->first.toString(Qt::ISODate)),
        qPrintable(range->second.toString(Qt::ISODate)), qlonglong(order.value("Events").toList().size()),
        qlonglong(order.value("Tasks").toList().size()));
    return 0;
}

// Puts all the people of the library into one order. Since main imports into a fresh library,
// these are the people from the --vcf files. An absent type reads as 0 and is refused.
int writeContactOrder(const CalendarPrintOptions& options, QKLibrary& library)
{
    const qint64 type = options.values.value(QStringLiteral("type")).toLongLong();
    if (type < 1 || type > 6)
        return calendarPrintUsage();
    const QVariantMap order = LWWorkOrder::contactOrder(type, library.people());
    if (!writeCalendarPrintOrder(order, options.values.value(QStringLiteral("out"))))
        return 1;
    std::printf("%lld contacts\n", qlonglong(order.value("Contacts").toList().size()));
    return 0;
}

} // namespace

// The order of steps matters: the folders are redirected before Qt or the library manager can look
// them up, and the files are imported before a command runs. Exit codes are 0 for success, 1 for a
// failure and 2 for wrong usage.
int main(int argc, char** argv)
{
    // Its own folders: nothing of the user's library or settings is touched.
    QTemporaryDir home;
    // Without the private folder the tool stops, as it would otherwise work on the user's own
    // data.
    if (!home.isValid())
        return 1;
    // Each variable points to a folder named after it inside the private one, so data, settings,
    // cache and state stay apart.
    for (const char* variable : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
        qputenv(variable, home.filePath(QString::fromUtf8(variable)).toUtf8());
    // Lets the tool run without a display, but leaves a platform the caller has chosen. It must be
    // set before QApplication is made, which loads the platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Taken from the application, which has already removed the options meant for Qt itself.
    const auto options = parseCalendarPrintOptions(app.arguments());
    if (!options)
        return calendarPrintUsage();
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    platform::Error error;
    if (!library->connectWithError(&error)) {
        std::fprintf(stderr, "Error: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    if (!importCalendarPrintFiles(*options, *library))
        return 1;
    if (options->command == QLatin1String("pages"))
        return printCalendarPages(*options);
    if (options->command == QLatin1String("report"))
        return writeCalendarReport(*options);
    if (options->command == QLatin1String("contacts"))
        return writeContactOrder(*options, *library);
    // An unknown command is noticed only here, after the import, and ends with the usage text.
    return calendarPrintUsage();
}
