// The contacts tab over 10,000 people: opening it on all contacts, a
// two-letter quick search until the results show, scrolling the list view
// from top to bottom, and switching between the card and list views.
#include "BenchmarkMain.h"

#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWTableView.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

constexpr int contactBenchPeople = 10000;

// A static local, so the folder exists from the first call until program exit and is shared by all
// the paths below.
QTemporaryDir& contactBenchHome()
{
    static QTemporaryDir dir;
    return dir;
}

// Makes the folders and sends home and XDG lookups to them. The calls must come before the library
// or the settings are first opened, or those would use the user's real folders.
void setUpContactBenchHome()
{
    for (const char* folder : { "config", "data", "cache", "state" })
        QDir().mkpath(contactBenchHome().filePath(QString::fromLatin1(folder)));
    qputenv("HOME", contactBenchHome().path().toUtf8());
    qputenv("XDG_CONFIG_HOME", contactBenchHome().filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", contactBenchHome().filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", contactBenchHome().filePath("cache").toUtf8());
    qputenv("XDG_STATE_HOME", contactBenchHome().filePath("state").toUtf8());
}

void fillContactBenchLibrary()
{
    platform::UserDefaults::setApplicationDomain(LWPreferencesDomain);
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    library->connectWithError(nullptr);
    // Only Anna and Hanna contain the letters "an" in either case. With eight names in turn, that
    // is 2,500 of the 10,000 people for the quick search to find.
    const QStringList firsts { "Anna", "Bo", "Carl", "Dora", "Erik", "Frida", "Gustav", "Hanna" };
    for (int i = 0; i < contactBenchPeople; ++i) {
        auto person = std::make_shared<QKPerson>();
        person->setValue(firsts[i % firsts.size()], QKFirstNameProperty);
        // The letter cycles through A to Z and the number keeps last names distinct: person 1 is
        // "Bson 1" and person 27 is "Bson 27".
        person->setValue(QStringLiteral("%1son %2").arg(QChar(u'A' + i % 26)).arg(i), QKLastNameProperty);
        library->addRecord(person);
    }
    library->save(nullptr);
}

void BM_OpenTheTabOnAllContacts(benchmark::State& state)
{
    for (auto _ : state) {
        // The tab is made inside the loop, so construction, first display and destruction all
        // belong to the measured time.
        LWContactViewController tab;
        QWidget* view = tab.view();
        view->resize(1000, 700);
        view->show();
        // Showing a widget leaves layout and paint events pending. Handling them here makes the
        // iteration include what a user would wait for.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(tab.personTable()->numberOfRows());
    }
}
BENCHMARK(BM_OpenTheTabOnAllContacts)->Unit(benchmark::kMillisecond);

void BM_TwoLetterQuickSearch(benchmark::State& state)
{
    LWContactViewController tab;
    tab.view()->resize(1000, 700);
    tab.view()->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        tab.setSearchCriteria(0, QStringLiteral("an"));
        // Work that the search posts to the event loop is handled before the rows are counted, and
        // so is timed as well.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(tab.personTable()->numberOfRows());
        state.PauseTiming();
        // Clears the search off the clock, so the next iteration starts from all contacts and not
        // from an already narrowed list.
        tab.setSearchCriteria(0, QString());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TwoLetterQuickSearch)->Unit(benchmark::kMillisecond);

void BM_ScrollTheListViewTopToBottom(benchmark::State& state)
{
    LWContactViewController tab;
    // The list view is chosen before the window is shown and its events are handled, so the scroll
    // bar has its range when the loop reads it.
    tab.showListView();
    QWidget* view = tab.view();
    view->resize(1000, 700);
    view->show();
    QCoreApplication::processEvents();
    QScrollBar* scroller = tab.listTable()->verticalScrollBar();
    for (auto _ : state) {
        // Moves one page at a time. The loop depends on a page step above zero to end.
        for (int at = scroller->minimum(); at <= scroller->maximum(); at += scroller->pageStep()) {
            scroller->setValue(at);
            // repaint draws at once. update would only queue a paint, and with no event loop
            // running here the pages would never be drawn.
            tab.listTable()->viewport()->repaint();
        }
        // Returns to the top for the next pass.
        scroller->setValue(scroller->minimum());
    }
}
BENCHMARK(BM_ScrollTheListViewTopToBottom)->Unit(benchmark::kMillisecond);

void BM_SwitchCardAndList(benchmark::State& state)
{
    LWContactViewController tab;
    tab.view()->resize(1000, 700);
    tab.view()->show();
    QCoreApplication::processEvents();
    // One iteration is a round trip, to the list and back to the columns, so the reported time
    // covers two switches and the events of each.
    for (auto _ : state) {
        tab.showListView();
        QCoreApplication::processEvents();
        tab.showColumns();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchCardAndList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The environment is set before runBenchmarks gets control, since the fill function passed to
    // it opens the library.
    setUpContactBenchHome();
    return runBenchmarks<QApplication>(argc, argv, fillContactBenchLibrary);
}
