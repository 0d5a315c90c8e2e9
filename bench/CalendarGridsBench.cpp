// The calendar grids at scale: a week of 5,000 visible events (reload and
// layout, a full repaint, a repaint after one modification), ten years of
// weeks scrolled a screen at a time, and 120 months paged.
#include "BenchmarkMain.h"

#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimeZone>

namespace {

// Answers the occurrences of its events that meet each range asked for.
class BenchGridSource : public QKMultidayViewDataSource, public QKMonthViewDataSource {
public:
    // Has to be filled before a view asks for a range, because the answers are worked out from
    // this list on every call.
    QList<QKCalendarActivityRef> events;

    // Asks every event in turn and keeps nothing between calls, so the cost grows with the number
    // of events. A recurring event can add several occurrences, and the result is grouped by
    // event, not sorted by time.
    QKRecordList occurrences(const QDateTime& a, const QDateTime& b) const
    {
        QKRecordList result;
        for (const auto& event : events)
            result += event->occurrencesBetween(a, b);
        return result;
    }
    QKRecordList multidayViewEventsInRange(QKMultidayView*, const QDateTime& a, const QDateTime& b) override
    {
        return occurrences(a, b);
    }
    QKRecordList monthViewEventsInRange(QKMonthView*, const QDateTime& a, const QDateTime& b) override
    {
        return occurrences(a, b);
    }
};

// The number goes into both the id and the title, so it has to be unique within one source. The
// length is in minutes: 45 puts the end 2,700 seconds after the start.
QKDMCalendarEventRef benchEvent(int i, const QDateTime& start, int minutes)
{
    auto event = std::make_shared<QKDMCalendarEvent>(QStringLiteral("bench-%1").arg(i));
    event->setSummary(QStringLiteral("Event %1").arg(i));
    event->setStartDate(start);
    event->setEndDate(start.addSecs(minutes * 60));
    return event;
}

// 5,000 events over the week of 6 May 2024, spread over the working hours.
QList<QKCalendarActivityRef> weekOfEvents()
{
    QList<QKCalendarActivityRef> events;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (int i = 0; i < 5000; ++i) {
        // The day, hour and minute come from different parts of i. For i = 100 the day is 100 % 7
        // = 2, so 8 May, the hour is 8 + 14 % 10 = 12 and the minute is 700 % 60 = 40: the event
        // starts at 12:40.
        const QDateTime start(QDate(2024, 5, 6).addDays(i % 7), QTime(8 + (i / 7) % 10, (i * 7) % 60), zone);
        // Lengths go round 30, 45, 60 and 75 minutes. The latest possible start is 17:59, so no
        // event runs past midnight.
        events.append(benchEvent(i, start, 30 + (i % 4) * 15));
    }
    return events;
}

struct BenchWeek {
    // Declared before the view, which is given a pointer to it, so the source outlives the view.
    BenchGridSource source;
    QKMultidayView view;
    QImage image { 1244, 900, QImage::Format_ARGB32_Premultiplied };

    BenchWeek()
    {
        source.events = weekOfEvents();
        // The view gets the size of the image, so a repaint fills it exactly.
        view.resize(image.size());
        view.setDataSource(&source);
        // The same Monday and time zone as in weekOfEvents. With another date or zone, some events
        // would fall outside the week shown.
        view.setStartDate(QDate(2024, 5, 6).startOfDay(QTimeZone::systemTimeZone()));
    }
    void paint()
    {
        // The painter is local, so it lets go of the image on return and the next call can paint
        // on it again.
        QPainter painter(&image);
        view.render(&painter);
    }
};

void BM_WeekReloadAndLayout(benchmark::State& state)
{
    BenchWeek week;
    for (auto _ : state) {
        week.view.reloadData();
        benchmark::DoNotOptimize(week.view.numberOfEvents());
    }
    state.counters["events"] = double(week.view.numberOfEvents());
}
BENCHMARK(BM_WeekReloadAndLayout)->Unit(benchmark::kMillisecond);

void BM_WeekFullRepaint(benchmark::State& state)
{
    BenchWeek week;
    // Loaded once before the loop, so the rounds measure painting without the reload.
    week.view.reloadData();
    for (auto _ : state)
        week.paint();
}
BENCHMARK(BM_WeekFullRepaint)->Unit(benchmark::kMillisecond);

void BM_WeekRepaintAfterOneModification(benchmark::State& state)
{
    BenchWeek week;
    week.view.reloadData();
    // The change is made on a copy, so the event in the source keeps its times. The cast holds
    // because benchEvent makes every event of the week.
    auto changed = std::static_pointer_cast<QKDMCalendarEvent>(week.source.events[2500]->copy());
    int step = 0;
    for (auto _ : state) {
        // Even steps move the start 15 minutes later and odd steps move it back, so it never
        // drifts. Event 2500 starts at 15:40 on 7 May and goes back and forth between that and
        // 15:55.
        changed->setStartDate(changed->startDate().addSecs((step++ % 2) ? -900 : 900));
        week.view.loadModificationOfEvents({ changed });
        week.paint();
    }
}
BENCHMARK(BM_WeekRepaintAfterOneModification)->Unit(benchmark::kMillisecond);

// Ten daily events over ten years; each iteration scrolls all 520 weeks, a screen at a time.
void BM_TenYearsOfWeeksScrolled(benchmark::State& state)
{
    BenchGridSource source;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (int i = 0; i < 10; ++i) {
        auto event = benchEvent(i, QDateTime(QDate(2020, 1, 1), QTime(8 + i, 0), zone), 45);
        // The rule has no count and no end date, so each event recurs on every day the view shows:
        // 70 occurrences a week for the ten events.
        event->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(QStringLiteral("FREQ=DAILY")));
        source.events.append(event);
    }
    QKMonthView view;
    view.resize(1000, 700);
    view.setDataSource(&source);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    qint64 screens = 0;
    for (auto _ : state) {
        // Set anew in every round, so the time includes preparing the 520 weeks as well as
        // scrolling them.
        view.setEra(1, 2020, 1, 520);
        // The height left for the weeks below the two header regions. Stepping by it puts each
        // screen directly after the one before, without overlap.
        const double screen = view.height() - view.titleRegionHeight() - view.weekdayRegionHeight();
        for (double offset = 0; offset < 520 * view.rowHeight(); offset += screen) {
            view.setScrollOffset(offset);
            // Created for each screen, because an image can have only one active painter at a
            // time.
            QPainter painter(&image);
            view.render(&painter);
            ++screens;
        }
    }
    // The total runs over all rounds; kAvgIterations divides it by their number, so the counter
    // shows the screens of a single pass.
    state.counters["screens"] = benchmark::Counter(double(screens), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TenYearsOfWeeksScrolled)->Unit(benchmark::kMillisecond);

// 120 months paged one after another, each laid out and painted.
void BM_HundredTwentyMonthsPaged(benchmark::State& state)
{
    BenchGridSource source;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (int i = 0; i < 10; ++i) {
        auto event = benchEvent(i, QDateTime(QDate(2020, 1, 1), QTime(8 + i, 0), zone), 45);
        event->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(QStringLiteral("FREQ=DAILY")));
        source.events.append(event);
    }
    QKMonthView view;
    view.resize(1000, 700);
    view.setDataSource(&source);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int m = 0; m < 120; ++m) {
            // Turns the running number into a year and a month from 1 to 12: m = 0 is January
            // 2020, m = 13 is February 2021 and m = 119 is December 2029.
            view.setEra(1, 2020 + m / 12, m % 12 + 1);
            QPainter painter(&image);
            view.render(&painter);
        }
    }
}
BENCHMARK(BM_HundredTwentyMonthsPaged)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
