// Labelora's document window with a design of 20 pages of 50 graphics each:
// opening the saved design into its window (load sequence and preview), and
// switching it to design mode and back to preview.
#include "bench/BenchmarkMain.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBPlainShapes.h"
#include "labelora/shell/RBAppController.h"
#include "labelora/shell/RBWindowController.h"
#include "platform/appkit/DocumentController.h"
#include "platform/foundation/RunLoop.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

// Saves one generated design to a temporary folder, then times what a window does with it. Both
// benchmarks go through openDesign, which loads the file, makes its window controllers, registers
// the document with the shared document controller and shows it. Each call needs a matching
// closeDesign, because the shared controller is state that outlasts a benchmark. The setup in main
// installs the window controller factory that these opens depend on.
constexpr int kPages = 20;
constexpr int kGraphicsPerPage = 50;

const QString& designPath()
{
    // Static, so the saved file stays on disk for every later open and goes with the folder at
    // exit.
    static QTemporaryDir folder;
    static const QString path = [] {
        RBDocument document;
        // The fixed seed gives the same layout on each run, which keeps timings comparable.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> position(0, 200);
        for (int page = 0; page < kPages; ++page) {
            // The loop relies on a new document already having page 0, so it adds 19 pages to
            // reach 20.
            if (page > 0)
                document.addPageWithGraphics({ RBLayer(), RBLayer() });
            for (int i = 0; i < kGraphicsPerPage; ++i) {
                auto shape = std::make_shared<RBRectangle>();
                shape->setBounds(QRectF(position(random), position(random) / 2, 20, 12));
                document.insertGraphic(shape, 0, 1, page);
            }
        }
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Twenty.quompg"));
        platform::Error error;
        document.saveDocumentAs(file, {}, &error);
        return file;
    }();
    return path;
}

std::shared_ptr<RBDocument> openDesign()
{
    auto design = std::make_shared<RBDocument>();
    platform::Error error;
    design->initWithContentsOfFile(designPath(), {}, &error);
    design->makeWindowControllers();
    platform::DocumentController::sharedDocumentController().addDocument(design);
    design->showWindows();
    return design;
}

void closeDesign(const std::shared_ptr<RBDocument>& design)
{
    platform::DocumentController::sharedDocumentController().removeDocument(design.get());
    design->close();
}

void BM_OpenTwentyPageDesign(benchmark::State& state)
{
    // Builds the file before the loop, so the first iteration does not pay for it.
    designPath();
    for (auto _ : state) {
        const std::shared_ptr<RBDocument> design = openDesign();
        // Events posted while showing the window are handled here, inside the timed part.
        QCoreApplication::processEvents();
        state.PauseTiming();
        closeDesign(design);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTwentyPageDesign)->Unit(benchmark::kMillisecond);

void BM_SwitchToDesignAndBack(benchmark::State& state)
{
    const std::shared_ptr<RBDocument> design = openDesign();
    // The cast holds only while the factory set in main makes RBWindowController objects.
    auto* controller = static_cast<RBWindowController*>(design->windowController());
    for (auto _ : state) {
        controller->switchToDesignMode();
        // Draining events after each switch charges its posted work to that switch, not to the
        // next one.
        QCoreApplication::processEvents();
        controller->switchToViewMode();
        QCoreApplication::processEvents();
    }
    closeDesign(design);
}
BENCHMARK(BM_SwitchToDesignAndBack)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        RBAppController::initialize();
        RBDocument::setWindowControllerFactory([] { return std::make_unique<RBWindowController>(); });
    });
}
