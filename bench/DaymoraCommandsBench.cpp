// Daymora's commands: a label work order of 2,000 contacts with 20 KB
// pictures written for Labelora, a month's activity report, and one
// validation pass of the menu commands and toolbar items with 10,000 people
// selected.
#include "BenchmarkMain.h"

#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/LWWorkOrder.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/appkit/Responder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Builds the contacts in memory only, without a library. Each has names, a company, two e-mail
// addresses and a picture.
QKRecordList labelPeople()
{
    QKRecordList people;
    // Each picture is the same 20,480 bytes, so an order holds 40,960,000 bytes of picture data
    // before any encoding.
    const QByteArray picture(20 * 1024, '\x5a');
    for (int i = 0; i < 2000; ++i) {
        auto person = std::make_shared<QKPerson>();
        person->setValue(QStringLiteral("Given%1").arg(i), QKFirstNameProperty);
        person->setValue(QStringLiteral("Family%1").arg(i), QKLastNameProperty);
        // Companies repeat after 97 people: contact 97 is at "Company 0" again.
        person->setValue(QStringLiteral("Company %1").arg(i % 97), QKOrganizationProperty);
        QKMultiValue emails;
        emails.addValue(QStringLiteral("home%1@example.org").arg(i), QStringLiteral("_$!<Home>!$_"));
        // addValue returns the identifier of the new entry, which goes straight on as the primary
        // one. The primary address is thus the second entry and not the first, so code that simply
        // takes the first value gives a different result.
        emails.setPrimaryIdentifier(
            emails.addValue(QStringLiteral("work%1@example.org").arg(i), QStringLiteral("_$!<Work>!$_")));
        person->setValue(QVariant::fromValue(emails), QKEmailAddressesProperty);
        person->setImageData(picture);
        people.append(person);
    }
    return people;
}

void BM_LabelOrderOf2000ContactsWithPictures(benchmark::State& state)
{
    // The people are made once, outside the timing. Both building the order and writing it count.
    const QKRecordList people = labelPeople();
    QTemporaryDir folder;
    // Each iteration writes to the same path, so all but the first find a file already there.
    const QString path = folder.filePath(LWWorkOrderFileName);
    for (auto _ : state) {
        const QVariantMap order = LWWorkOrder::contactOrder(LWWorkOrder::LabelsOrderType, people);
        platform::Error error;
        // On failure the error's description is recorded as the reason, and the loop is left at
        // once because further writes would measure nothing useful.
        if (!LWWorkOrder::writeToPath(order, path, &error)) {
            state.SkipWithError(error.localizedDescription().toUtf8().constData());
            break;
        }
    }
}
BENCHMARK(BM_LabelOrderOf2000ContactsWithPictures)->Unit(benchmark::kMillisecond);

void BM_MonthActivityReport(benchmark::State& state)
{
    const QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    // One second before 1 April, so the report's range ends on 31 March at 23:59:59.
    const QDateTime end = start.addDays(31).addSecs(-1);
    QKRecordList records;
    for (int i = 0; i < 620; ++i) {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(QStringLiteral("Meeting %1").arg(i));
        // Starts are 4,321 seconds apart. The last one, 619 steps on, is on 31 March at 22:58:19,
        // and its hour ends before the range does. All 620 events therefore lie within the month,
        // at varying times of day.
        event->setStartDate(start.addSecs(qint64(i) * 4321));
        event->setEndDate(event->startDate().addSecs(3600));
        auto alarm = std::make_shared<QKCalendarDisplayAlarm>();
        alarm->setTriggerInterval(-900);
        event->addAlarm(alarm);
        records.append(event);
    }
    for (int i = 0; i < 120; ++i) {
        auto task = std::make_shared<QKDMCalendarTask>();
        task->setSummary(QStringLiteral("Task %1").arg(i));
        // Start days run from 1 to 28 March. With three days until they are due, the latest tasks
        // are due on 31 March, still inside the range.
        task->setStartDate(start.addDays(i % 28));
        task->setDueDate(task->startDate().addDays(3));
        records.append(task);
    }
    // A fixed current time of 11 March puts activities on both sides of it and keeps the report
    // independent of the day the benchmark runs.
    const QDateTime now = start.addDays(10);
    for (auto _ : state) {
        const QVariantMap order
            = LWWorkOrder::calendarOrder(LWWorkOrder::AllActivitiesOrderType, records, start, end, now);
        benchmark::DoNotOptimize(order);
    }
}
BENCHMARK(BM_MonthActivityReport)->Unit(benchmark::kMillisecond);

void BM_ValidationPassWith10000PeopleSelected(benchmark::State& state)
{
    // The defaults are set up before the window is made, so the window finds them when it is
    // built.
    LWPreferences::sharedPreferences().setupDefaultDefaults();
    LWOrganizerWinController window;
    window.newTabAction();
    QStringList selected;
    // The selection is made of id strings such as "0:QKPerson". This benchmark adds no such people
    // to a library itself.
    for (int i = 0; i < 10000; ++i)
        selected.append(QStringLiteral("%1:QKPerson").arg(i));
    // Relies on the new tab being a contacts tab, since the result of the cast is used directly.
    qobject_cast<LWContactViewController*>(window.selectedViewController())
        ->selectPeopleWithUniqueIDs(selected);
    const char* const actions[] = { "addNewContact:", "addNewGroup:", "closeTabAction:",
        "activateContactViewType:", "activateContactListViewType:", "showCalendarListViewColumnClicked:",
        "showContactListViewColumnClicked:", "searchCriteriaChanged:", "calendarSearchCriteriaChanged:",
        "duplicate:", "delete:", "clearAdvancedSearchPanelAction:", "createLabelsForSelectedContacts:",
        "createEnvelopesForSelectedContacts:", "createLettersForSelectedContacts:",
        "createFAXCoversForSelectedContacts:", "createInvoicesForSelectedContacts:",
        "createContactListsForSelectedContacts:", "createActivityWorkOrderForAllOrSelectedEventsAndTasks:",
        "disconnectFromDatabase:", "saveDocument:", "insertDate:", "insertTime:",
        "activateCalendarDayViewType:", "goToDate:", "goToToday:", "exportVData:", "showOrHideAuxiliaryView:",
        "performFindPanelAction:", "selectNextTabViewItem:" };
    // The actions are owned here and outlive the loop, because the validated items are built from
    // plain pointers to them.
    std::vector<std::unique_ptr<QAction>> items;
    for (const char* action : actions) {
        items.push_back(std::make_unique<QAction>());
        platform::ValidatedItem::setAction(items.back().get(), QString::fromUtf8(action));
    }
    for (auto _ : state) {
        for (const auto& item : items) {
            // The wrapper is made anew for each item and its creation is timed with the
            // validation. The selection stays the same, so each pass asks the same questions.
            platform::ValidatedItem validated(item.get());
            benchmark::DoNotOptimize(window.validateMenuItem(validated));
        }
        window.forceToolbarToValidate();
    }
}
BENCHMARK(BM_ValidationPassWith10000PeopleSelected)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // A local of main, so the folder outlasts all the benchmarks and is removed when main returns.
    QTemporaryDir home;
    for (const char* folder : { "config", "data", "cache", "state", "run" })
        QDir().mkpath(home.filePath(QString::fromLatin1(folder)));
    // The XDG rules require the runtime folder to be accessible to its owner alone, and Qt checks
    // this, so the permissions are narrowed before the variable points there.
    QFile::setPermissions(
        home.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The variables are set before runBenchmarks is called, so that code reading them later finds
    // the temporary folders.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath("run").toUtf8());
    return runBenchmarks<QApplication>(argc, argv);
}
