// The merge-data import of a 100,000-row comma-separated file (read,
// decoded, split into records and flattened), and the bitmap export of a
// Letter page as LZW TIFF at 1,200 and 2,400 dpi (rendered in bands). The
// counter "peakMB" is the process's maximum resident set size afterwards, so
// the 2,400 dpi case, run last, shows what a page of 20,400 × 26,400 pixels
// costs.
#include "bench/BenchmarkMain.h"
#include "bench/PeakMemory.h"
#include "labelora/output/RBTextImport.h"

#include "platform/graphics/PDFRasterizer.h"

#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString csvFile()
{
    const QString path = folder().filePath("rows.csv");
    if (QFile::exists(path))
        return path;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray rows;
    for (int row = 0; row < 100000; ++row) {
        rows += "Person " + QByteArray::number(row) + ",\"" + QByteArray::number(row % 997)
            + " Main Street, Apt " + QByteArray::number(row % 31) + "\",Springfield,IL,"
            + QByteArray::number(60000 + row % 999) + "\r\n";
        if (rows.size() > (1 << 20)) {
            file.write(rows);
            rows.clear();
        }
    }
    file.write(rows);
    return path;
}

QString letterPDF()
{
    const QString path = folder().filePath("letter.pdf");
    if (QFile::exists(path))
        return path;
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF());
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int label = 0; label < 30; ++label) {
        const QRectF cell(13 + (label % 3) * 198, 36 + (label / 3) * 72, 189, 72);
        painter.drawRect(cell);
        painter.drawText(cell.adjusted(8, 8, -8, -8), QStringLiteral("Person %1\n1 Main Street\nSpringfield").arg(label));
    }
    return path;
}

void BM_ImportCSV(benchmark::State& state)
{
    const QString path = csvFile();
    for (auto _ : state) {
        const auto import = RBTextImport::fromFile(path, QLatin1Char(','));
        benchmark::DoNotOptimize(import->importTextArray().size());
    }
    state.counters["peakMB"] = peakResidentMegabytes();
}
BENCHMARK(BM_ImportCSV)->Unit(benchmark::kMillisecond);

void BM_ExportLetterAsTIFF(benchmark::State& state)
{
    const QString pdf = letterPDF();
    const QString out = folder().filePath("letter.tif");
    for (auto _ : state) {
        const auto files = platform::PDFRasterizer::writePages(
            pdf, double(state.range(0)), { platform::BandedImageFormat::TIFF }, out);
        benchmark::DoNotOptimize(files.has_value());
    }
    state.counters["peakMB"] = peakResidentMegabytes();
    state.counters["fileMB"] = double(QFile(out).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ExportLetterAsTIFF)->Arg(1200)->Arg(2400)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
