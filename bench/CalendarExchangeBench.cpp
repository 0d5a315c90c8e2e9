// Reading a large calendar feed (beside libical's own parser on the same text)
// and refreshing a subscribed calendar of about 5 MB where a tenth changed.
#include "Organizer/Source/calendar-exchange/LWCalendarFeedReader.h"
#include "Organizer/Source/calendar-exchange/LWCalendarSubscribedCalendarMerge.h"
#include "bench/BenchmarkMain.h"
#include "frameworks/QKDataModel/QKLibrary.h"

#include <QApplication>
#include <QTemporaryDir>

#include <libical/ical.h>

namespace {

// Events of about 500 bytes each; every tenth one (from the offset) a version later.
QByteArray exchangeFeedText(int events, int changedOffset = -1)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nX-WR-CALNAME:Feed\r\n";
    // Pads the description so that each event comes to about 500 bytes.
    const QByteArray filler(300, 'x');
    for (int i = 0; i < events; ++i) {
        // Days run from 1 to 28 and start over, so every date is valid: i = 27 gives 28 and i = 28
        // gives 1 again. The padding below keeps the two digits the date format needs.
        const int day = 1 + i % 28;
        // With an offset of 3, events 3, 13, 23 and so on get sequence 2, which is 1,000 of
        // 10,000. The default of -1 changes none. The UIDs are the same either way, so two
        // versions of the feed describe the same events.
        const bool changed = changedOffset >= 0 && i % 10 == changedOffset;
        text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i)
            + "@bench\r\nSEQUENCE:" + QByteArray::number(changed ? 2 : 1) + "\r\nSUMMARY:Event "
            + QByteArray::number(i) + "\r\nDTSTART:202601" + QByteArray::number(day).rightJustified(2, '0')
            + "T100000Z\r\nDTEND:202601" + QByteArray::number(day).rightJustified(2, '0')
            + "T110000Z\r\nLOCATION:Room " + QByteArray::number(i % 50) + "\r\nDESCRIPTION:" + filler
            + "\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

void BM_ReadFeed(benchmark::State& state)
{
    // Converted to a QString before the loop, so the decoding is not timed.
    const QString text = QString::fromUtf8(exchangeFeedText(int(state.range(0))));
    qsizetype events = 0;
    for (auto _ : state) {
        const QList<QKDMCalendarRef> calendars = LWCalendarFeedReader::calendarsFromText(text, 0);
        // first() must not be called on an empty list, so a feed that yields no calendar counts as
        // 0 events.
        events = calendars.isEmpty() ? 0 : calendars.first()->events().size();
        benchmark::DoNotOptimize(events);
    }
    state.counters["events"] = double(events);
}
BENCHMARK(BM_ReadFeed)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LibicalParseString(benchmark::State& state)
{
    const QByteArray text = exchangeFeedText(int(state.range(0)));
    for (auto _ : state) {
        icalcomponent* root = icalparser_parse_string(text.constData());
        benchmark::DoNotOptimize(root);
        // The caller owns the tree the parser returns. It is freed in every round, so the freeing
        // is part of the measured time.
        icalcomponent_free(root);
    }
}
BENCHMARK(BM_LibicalParseString)->Arg(10000)->Unit(benchmark::kMillisecond);

// Each round merges the other of two versions of the feed and saves: a tenth
// of the events is replaced every time.
void BM_RefreshFeedWithATenthChanged(benchmark::State& state)
{
    const int events = int(state.range(0));
    // Declared before the library, so the folder is removed only after the library object is gone.
    QTemporaryDir folder;
    QKLibrary library(folder.filePath(QStringLiteral("Library.qkdb")), QStringLiteral("Bench"), 7);
    library.connectWithError(nullptr);
    const QString first = QString::fromUtf8(exchangeFeedText(events));
    const QString second = QString::fromUtf8(exchangeFeedText(events, 3));
    QKDMCalendarRef stored = LWCalendarFeedReader::calendarsFromText(first, 0).first();
    stored->setPublishSubscribeStatus(QKDMCalendar::Subscribed);
    library.addRecordAndChildren(stored);
    library.save();
    // The library starts with the first version, so the first round has to bring the second.
    // Merging the version already stored would find nothing changed.
    bool useSecond = true;
    for (auto _ : state) {
        const QList<QKDMCalendarRef> downloaded
            = LWCalendarFeedReader::calendarsFromText(useSecond ? second : first, 0);
        // The calendar is looked up by its id in every round, so the merge works on the record the
        // library holds at that moment. Parsing, lookup, merge and save all fall within the
        // timing.
        const auto fresh
            = std::dynamic_pointer_cast<QKDMCalendar>(library.recordWithUniqueId(stored->uniqueId()));
        const auto counts = LWCalendarSubscribedCalendarMerge::merge(
            library, *fresh, *downloaded.first(), QStringLiteral("feed"));
        library.save();
        benchmark::DoNotOptimize(counts.replaced);
        useSecond = !useSecond;
    }
    // The length of the first version's text; the other differs only in single sequence digits, so
    // it is equally long.
    state.counters["bytes"] = double(first.toUtf8().size());
}
// The count is fixed at four rounds, which merge the second, first, second and first version in
// turn.
BENCHMARK(BM_RefreshFeedWithATenthChanged)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
