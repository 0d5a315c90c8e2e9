// Calendar printing at scale: the preview of 12 month pages over a calendar
// of 2,000 events, and of 10 year pages, each written as PDF and read back
// into the preview as the print window does.
#include "BenchmarkMain.h"

#include "Organizer/Source/calendar-exchange/printing/LWDraggablePDFView.h"
#include "Organizer/Source/calendar-exchange/printing/LWMonthPrintView.h"
#include "Organizer/Source/calendar-exchange/printing/LWYearPrintView.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/appkit/PrintOperation.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct BenchCalendarLibrary {
    // First of the members and so the last destroyed: the library is gone before its folder is
    // removed.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
    QKDMCalendarRef calendar;

    BenchCalendarLibrary()
    {
        library = std::make_unique<QKLibrary>(
            folder.filePath(QStringLiteral("Bench.qkdb")), QStringLiteral("Bench"), 7);
        library->connectWithError(nullptr);
        calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Work"));
        calendar->setColor(QStringLiteral("#3366cc"));
        library->addRecord(calendar);
        // 2,000 events over 2025, a few a day in the working hours.
        for (int i = 0; i < 2000; ++i) {
            auto event = std::make_shared<QKDMCalendarEvent>();
            event->setSummary(QStringLiteral("Event %1").arg(i));
            // The day advances with every event, and the hour only after each full pass through
            // the year. For i = 1000 that is day 270, so 28 September, hour 8 + 2 and minute 13000
            // % 60 = 40: 10:40. The first 175 days get six events, the others five.
            const QDateTime start(
                QDate(2025, 1, 1).addDays(i % 365), QTime(8 + (i / 365) % 9, (i * 13) % 60));
            event->setStartDate(start);
            event->setEndDate(start.addSecs(45 * 60));
            calendar->addEvent(event);
            library->addRecordAndChildren(event);
        }
        // Saved once, after the calendar and all events are in.
        library->save();
    }
};

// The same print info sizes the view and drives the print operation, so the pages are drawn for
// the paper they are written to. Without margins, the whole sheet is available.
platform::PrintInfoRef benchA4Landscape()
{
    auto info = std::make_shared<platform::PrintInfo>();
    info->setPaperName(QStringLiteral("A4"));
    info->setOrientation(platform::PaperOrientation::Landscape);
    info->removeMargins();
    return info;
}

// Writes the view's pages and shows them in a preview; the page count.
int benchPreview(LWPrintableView& view, const platform::PrintInfoRef& info, const QString& path,
    LWDraggablePDFView& preview)
{
    // The file is read on the next lines, so the operation has to have written it completely by
    // the time this call returns.
    platform::PrintOperation::pdfOperation(view.pageRenderer(), path, info)->runOperation();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // The preview gets the bytes and not the path, which is why the file can be removed straight
    // afterwards. Each round then writes a new one.
    preview.setDocumentData(file.readAll());
    file.close();
    QFile::remove(path);
    return preview.pageCount();
}

void BM_MonthPreviewOf12PagesWith2000Events(benchmark::State& state)
{
    // Static, so the 2,000 events are stored once even if the framework calls the function again.
    static BenchCalendarLibrary filled;
    const platform::PrintInfoRef info = benchA4Landscape();
    LWMonthPrintView view(QRectF(QPointF(), info->paperSize()));
    view.setQKDMCalendarsToDisplay({ filled.calendar });
    view.setEra(1, 2025, { 1, 12 });
    // One preview serves all rounds; each round replaces its document.
    LWDraggablePDFView preview;
    preview.resize(600, 600);
    const QString path = filled.folder.filePath(QStringLiteral("preview.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(benchPreview(view, info, path, preview));
    // Read after the last round. It shows whether all 12 months really reached the preview.
    state.counters["pages"] = preview.pageCount();
}
BENCHMARK(BM_MonthPreviewOf12PagesWith2000Events)->Unit(benchmark::kMillisecond);

void BM_YearPreviewOf10Pages(benchmark::State& state)
{
    // Only the PDF goes here. This benchmark needs no library, since the year view is given no
    // calendars.
    QTemporaryDir folder;
    const platform::PrintInfoRef info = benchA4Landscape();
    LWYearPrintView view(QRectF(QPointF(), info->paperSize()));
    // Ten years from 2025, so the pages run to 2034, one for each year.
    view.setDateWithStartingYear(QDateTime(QDate(2025, 1, 1), QTime(12, 0)), 10);
    LWDraggablePDFView preview;
    preview.resize(600, 600);
    const QString path = folder.filePath(QStringLiteral("preview.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(benchPreview(view, info, path, preview));
    state.counters["pages"] = preview.pageCount();
}
BENCHMARK(BM_YearPreviewOf10Pages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Settings and caches of its own: nothing of the user's is read or written.
    static QTemporaryDir home;
    // Set before runBenchmarks creates the application, so that Qt finds these paths from the
    // start. Only the variables are set here; the folders themselves are not created.
    for (const char* variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qputenv(variable, home.filePath(QString::fromUtf8(variable)).toUtf8());
    return runBenchmarks<QApplication>(argc, argv);
}
