// Merged output printed to PDF from a folder of 10,000 cards (one card a
// record for 100,000 records), at 1,000, 10,000 and 100,000 records, onto two
// sheets: an 8-up badge sheet (Letter, 2 x 4 labels of 243 x 168 points, three
// text fields and a Code 39 barcode) and a 30-up address sheet (a preformatted
// block that shrinks to fit, a merged text box with a gradient fill, a
// counter). Counters: "pages", "pdfKBPerPage", "peakMB", the process's maximum
// resident set size afterwards, and "printMB", what printing added to it (run
// one record count per process to read them for that count alone). With
// RENDER_BENCH_KEEP set to a folder, each job's PDF is copied there, to
// compare the output of two builds.
#include "bench/BenchmarkMain.h"
#include "bench/CardFolder.h"
#include "bench/MergeWindow.h"
#include "bench/PeakMemory.h"

#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/output/RBContactServer.h"
#include "labelora/output/RBFieldLists.h"
#include "labelora/output/RBRenderingView.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/appkit/PrintInfo.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/calendarstore/CalCalendarStore.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using bench::addressSheet;
using bench::cardFolder;
using bench::Merge;
using bench::workFolder;

void badgeSheet(Merge& merge)
{
    merge.document.dimensionInfo() = QVariantMap { { "documentType", 1 }, { "pageWidth", 612.0 },
        { "pageHeight", 792.0 }, { "labelWidth", 243.0 }, { "labelHeight", 168.0 }, { "topMargin", 60.0 },
        { "leftMargin", 54.0 }, { "hLabelSpace", 18.0 }, { "vLabelSpace", 0.0 }, { "numRows", 4 },
        { "numColumns", 2 }, { "startLabel", 1 } };
    auto barcode = std::make_shared<RBBarcodeImage>(RBBarcodeImage::Code39);
    barcode->setSpecialImageType(RBImage::BarcodeImage);
    barcode->setBarcodeDataSource(RBBarcodeImage::AddressBookFieldDataSource);
    barcode->setAddressBookFieldIndex(0);
    barcode->setBounds(QRectF(20, 110, 200, 40));
    barcode->setDocument(&merge.document);
    merge.setPage({ merge.box(merge.field("First", 24), QRectF(20, 14, 200, 32)),
        merge.box(merge.field("Last", 18), QRectF(20, 46, 200, 26)),
        merge.box(merge.field("Company", 12), QRectF(20, 76, 200, 20)), barcode });
}

void printSheet(benchmark::State& state, void (*sheet)(Merge&), const QString& job)
{
    const qint64 records = state.range(0);
    // A folder of the usual size, or one card a record for more records.
    Merge merge(int(std::max<qint64>(records, bench::cardCount)));
    sheet(merge);
    merge.selectRecords(records);
    const double beforePrinting = peakResidentMegabytes();
    const QString path = QDir(workFolder().path()).filePath(QStringLiteral("sheet.pdf"));
    // As print jobs do: the sheet prints from the paper's edge.
    auto info = std::make_shared<platform::PrintInfo>();
    info->setPaperName(QStringLiteral("Letter"));
    info->removeMargins();
    qint64 pages = 0;
    for (auto _ : state) {
        auto renderer
            = std::make_shared<RBRenderingView>(QRectF(0, 0, 612, 792), merge.document.graphicsArray());
        // Set up as the document sets up its print renderer.
        renderer->setContactServer(&merge.server);
        renderer->updateLabelSettings();
        renderer->setPostnetBarcodeLocation(merge.document.postnetBarcodeLocation());
        renderer->setFIMType(merge.document.FIMType());
        renderer->setDrawAuxiliaryInfo(merge.document.drawAuxiliaryInfo());
        pages = renderer->numberOfPages();
        platform::Error error;
        if (!platform::PrintOperation::pdfOperation(renderer, path, info)->runOperation(&error))
            state.SkipWithError(error.localizedDescription().toUtf8().constData());
    }
    if (const QString keep = qEnvironmentVariable("RENDER_BENCH_KEEP"); !keep.isEmpty()) {
        const QString kept = QDir(keep).filePath(QStringLiteral("%1-%2.pdf").arg(job).arg(records));
        QFile::remove(kept);
        QFile::copy(path, kept);
    }
    state.counters["pages"] = double(pages);
    state.counters["pdfKBPerPage"] = pages > 0 ? double(QFileInfo(path).size()) / 1024.0 / double(pages) : 0;
    state.counters["peakMB"] = peakResidentMegabytes();
    // What printing added to the peak, the cards read before it left out.
    state.counters["printMB"] = peakResidentMegabytes() - beforePrinting;
}

void BM_BadgeSheetToPDF(benchmark::State& state)
{
    printSheet(state, badgeSheet, QStringLiteral("badge"));
}
BENCHMARK(BM_BadgeSheetToPDF)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_AddressSheetToPDF(benchmark::State& state)
{
    printSheet(state, addressSheet, QStringLiteral("address"));
}
BENCHMARK(BM_AddressSheetToPDF)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        cardFolder();
        // The program's own texts, as the application finds them (the barcode's field name among them).
        const platform::Bundle resources = platform::Bundle::withPath(QStringLiteral(LABELORA_RESOURCES_DIR));
        platform::Bundle::setMainBundle(resources);
        RBLoadFieldLists(resources, workFolder().path());
    });
}
