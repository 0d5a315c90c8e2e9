// Contact editing at size, over a library of 10,000 people: the duplicate
// check of 10,000 imported vCards, their whole import (the sheet answered
// with OK: half replace, half are added) and the export of 10,000 people.
#include "BenchmarkMain.h"

#include "Organizer/Source/contacts/LWContactImportPlan.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWOrganizerVExporter.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKVCardConverter.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int contactEditingBenchPeople = 10000;

// The directory is made on the first call and removed when the static object is destroyed at
// program exit. Each caller gets the same one, so the paths put in the environment stay valid for
// the whole run.
QTemporaryDir& contactEditingBenchHome()
{
    static QTemporaryDir dir;
    return dir;
}

// Points the home and XDG folders at the temporary directory, so that settings and data looked up
// through them stay apart from the user's own. It has to run before anything reads those
// variables, which is why main calls it first.
void setUpContactEditingBenchHome()
{
    for (const char* folder : { "config", "data", "cache", "state" })
        QDir().mkpath(contactEditingBenchHome().filePath(QString::fromLatin1(folder)));
    qputenv("HOME", contactEditingBenchHome().path().toUtf8());
    qputenv("XDG_CONFIG_HOME", contactEditingBenchHome().filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", contactEditingBenchHome().filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", contactEditingBenchHome().filePath("cache").toUtf8());
    qputenv("XDG_STATE_HOME", contactEditingBenchHome().filePath("state").toUtf8());
}

// The number alone decides both names and the e-mail address. Two calls with the same number give
// separate objects with equal fields, and that is what lets an imported card match a stored
// person.
QKPersonRef contactEditingBenchPerson(int i)
{
    auto person = std::make_shared<QKPerson>();
    person->setValue(QStringLiteral("First %1").arg(i), QKFirstNameProperty);
    person->setValue(QStringLiteral("Last %1").arg(i), QKLastNameProperty);
    QKMultiValue emails;
    emails.addValue(QStringLiteral("person%1@example.org").arg(i), QKLabelWork);
    person->setValue(QVariant::fromValue(emails), QKEmailAddressesProperty);
    return person;
}

QKLibrary* contactEditingBenchLibrary()
{
    return QKLibraryManager::sharedManager().localLibrary();
}

void fillContactEditingBenchLibrary()
{
    platform::UserDefaults::setApplicationDomain(LWPreferencesDomain);
    QKLibrary* library = contactEditingBenchLibrary();
    library->connectWithError(nullptr);
    for (int i = 0; i < contactEditingBenchPeople; ++i)
        library->addRecord(contactEditingBenchPerson(i));
    // One save after the loop writes the people together, instead of one save for each of them.
    library->save(nullptr);
}

// vCards of 10,000 people, every other one matching a stored person.
const QByteArray& contactEditingBenchCards()
{
    // The static local is built on the first call, and later calls return the same bytes. The
    // first call should therefore fall outside timed code where only the reading is of interest.
    static const QByteArray cards = [] {
        QList<QKPersonRef> people;
        // Odd numbers are kept and even ones move past the stored range of 0 to 9,999: 3 stays 3
        // and matches, while 4 becomes 10,004 and is new. That gives 5,000 of each.
        for (int i = 0; i < contactEditingBenchPeople; ++i)
            people.append(contactEditingBenchPerson(i % 2 ? i : contactEditingBenchPeople + i));
        return qkVCardRepresentation(people);
    }();
    return cards;
}

void BM_DuplicateCheckOfTenThousandImports(benchmark::State& state)
{
    // The cards are parsed before the loop, so only building the plan against the library is
    // timed.
    const QList<QKPersonRef> imported = qkPeopleWithVCardRepresentation(contactEditingBenchCards());
    for (auto _ : state) {
        const LWContactImportPlan plan(*contactEditingBenchLibrary(), imported);
        benchmark::DoNotOptimize(plan.matchedPeople().size());
    }
}
BENCHMARK(BM_DuplicateCheckOfTenThousandImports)->Unit(benchmark::kMillisecond);

void BM_ImportTenThousandVCards(benchmark::State& state)
{
    // Answers each alert with its first button, so the import runs without waiting for a user. The
    // previous responder is kept and put back at the end.
    const auto previous = platform::Alert::setResponderForTesting(
        [](platform::Alert&) { return qint64(platform::AlertFirstButtonReturn); });
    QKLibrary* library = contactEditingBenchLibrary();
    LWContactViewController tab;
    for (auto _ : state) {
        // Parsing is inside the timed part here, and each iteration imports freshly made person
        // objects.
        tab.importContacts(qkPeopleWithVCardRepresentation(contactEditingBenchCards()));
        // The walk over the library and the save that follow do not count toward the import.
        state.PauseTiming();
        for (const QKRecordRef& person : library->people()) {
            if (qkRecordCast<QKPerson>(person)->fullName().section(u' ', 1).toInt()
                >= contactEditingBenchPeople)
                library->removeRecord(person);
        }
        library->save(nullptr);
        state.ResumeTiming();
    }
    tab.disconnectViewDelegates();
    platform::Alert::setResponderForTesting(previous);
}
// The fixed count keeps the benchmark library from repeating this long run until its minimum time
// is reached.
BENCHMARK(BM_ImportTenThousandVCards)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportTenThousandPeople(benchmark::State& state)
{
    // The ids are collected once. Each iteration then pays for making an exporter and writing the
    // same file again.
    QStringList ids;
    for (const QKRecordRef& person : contactEditingBenchLibrary()->people())
        ids.append(person->uniqueId());
    QTemporaryDir folder;
    for (auto _ : state) {
        LWOrganizerVExporter exporter(*contactEditingBenchLibrary(), ids);
        benchmark::DoNotOptimize(exporter.writeVCards(folder.filePath(QStringLiteral("all.vcf"))));
    }
}
BENCHMARK(BM_ExportTenThousandPeople)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setUpContactEditingBenchHome();
    // The fill function is handed over rather than called here, because the environment and the
    // application come first.
    return runBenchmarks<QApplication>(argc, argv, fillContactEditingBenchLibrary);
}
