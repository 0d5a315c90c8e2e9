// The contact card: stepping through people of 20 fields, and zooming a card of 60 fields.
#include "bench/BenchmarkMain.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderViewController.h"

#include <QApplication>

#include <memory>

namespace {

// Builds an unsaved person in memory. Five single-valued fields and one address are fixed, so the
// arguments decide the size: 5, 5 and 4 give 5 + 5 + 5 + 4 + 1 = 20 fields, and 20, 20 and 14 give
// 60. Changing the fixed fields here breaks the counts that both benchmarks state.
std::shared_ptr<QKPerson> benchPerson(int index, int phones, int emails, int urls)
{
    auto person = std::make_shared<QKPerson>();
    person->setValue(QStringLiteral("First%1").arg(index), QKFirstNameProperty);
    person->setValue(QStringLiteral("Last%1").arg(index), QKLastNameProperty);
    // The remainder makes people share 50 organizations: persons 3 and 53 both get "Organization
    // 3".
    person->setValue(QStringLiteral("Organization %1").arg(index % 50), QKOrganizationProperty);
    person->setValue(QStringLiteral("Engineer"), QKJobTitleProperty);
    person->setValue(QStringLiteral("Notes of %1").arg(index), QKNotesProperty);
    auto fill = [&](const QString& property, int count, const QString& pattern) {
        QKMultiValue values;
        // Labels alternate from work, so five entries become three work and two home values.
        for (int entry = 0; entry < count; ++entry)
            values.addValue(pattern.arg(index).arg(entry), entry % 2 ? QKLabelHome : QKLabelWork);
        person->setValue(QVariant::fromValue(values), property);
    };
    // The first arg call fills %1 with the person and the second fills %2 with the entry: person
    // 12, entry 3 gives "555123".
    fill(QKPhoneNumbersProperty, phones, QStringLiteral("555%1%2"));
    fill(QKEmailAddressesProperty, emails, QStringLiteral("p%1.%2@example.com"));
    fill(QKURLsProperty, urls, QStringLiteral("http://example.com/%1/%2"));
    QKMultiValue addresses;
    addresses.addValue(QVariantMap { { QKAddressStreetKey, QStringLiteral("%1 Main St").arg(index) },
                           { QKAddressCityKey, QStringLiteral("Springfield") }, { QKAddressStateKey, "IL" },
                           { QKAddressPostalCodeKey, "62701" }, { QKAddressCountryCodeKey, "us" } },
        QKLabelWork);
    person->setValue(QVariant::fromValue(addresses), QKAddressesProperty);
    return person;
}

void BM_StepThroughPeopleOfTwentyFields(benchmark::State& state)
{
    // 5 name and note fields, 5 phones, 5 e-mail addresses, 4 URLs, 1 address.
    QList<std::shared_ptr<QKPerson>> people;
    for (int index = 0; index < 1000; ++index)
        people.append(benchPerson(index, 5, 5, 4));
    LWBlockHolderView card(nullptr, true);
    card.resize(900, 700);
    auto* controller = new LWBlockHolderViewController(&card);
    // The blocks are set up once, before the loop, so that cost stays out of the measured steps.
    controller->setupBlockViews();
    for (auto _ : state) {
        for (const auto& person : people) {
            // The record goes in first, because which blocks are empty depends on the person
            // shown.
            card.setRecord(person);
            controller->setupBlockViewsVisibilityHidingEmptyBlocks(true);
        }
    }
    // One iteration steps through all 1,000 people, so the item count turns the result into a rate
    // per person.
    state.SetItemsProcessed(state.iterations() * people.size());
}
BENCHMARK(BM_StepThroughPeopleOfTwentyFields)->Unit(benchmark::kMillisecond);

void BM_ZoomCardOfSixtyFields(benchmark::State& state)
{
    // 5 name and note fields, 20 phones, 20 e-mail addresses, 14 URLs, 1 address.
    auto person = benchPerson(1, 20, 20, 14);
    LWBlockHolderView card(nullptr, true);
    card.resize(900, 700);
    auto* controller = new LWBlockHolderViewController(&card);
    controller->setupBlockViews();
    card.setRecord(person);
    bool larger = false;
    for (auto _ : state) {
        // The flag flips before use, giving 1.25, 0.8, 1.25 and so on. No iteration asks for the
        // factor that is already set.
        larger = !larger;
        card.setZoomFactor(larger ? 1.25 : 0.8);
    }
}
BENCHMARK(BM_ZoomCardOfSixtyFields)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The benchmarks create widgets, which need a QApplication rather than a QCoreApplication.
    return runBenchmarks<QApplication>(argc, argv);
}
