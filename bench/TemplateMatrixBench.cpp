// The wizard's template step over a designs folder of 600 templates for one
// sheet: reaching the step (folder list, template list and the first
// thumbnails), against reading every thumbnail at once.
#include "BenchmarkMain.h"

#include "labelora/shell/RBCardStockCatalog.h"
#include "labelora/shell/RBLayoutSheetController.h"
#include "labelora/shell/RBSettings.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

constexpr int templateCount = 600;

// Fills a temporary folder and points the global designs path at it. The folder is deleted with
// the object, so it is declared before the wizard and outlives it.
class Designs {
public:
    Designs()
    {
        QImage preview(120, 46, QImage::Format_RGB32);
        preview.fill(Qt::darkCyan);
        for (int i = 0; i < templateCount; ++i) {
            // Each template is a folder holding a preview image. Fifty share a set, so 600 make
            // Set 0 to Set 11; template 599 is Card 599 in Set 11.
            const QString package = _dir.filePath(
                QStringLiteral("Group/Address Labels/2.625x1 in/Set %1/Card %2.quomlb").arg(i / 50).arg(i));
            QDir().mkpath(package);
            preview.save(package + QStringLiteral("/Preview120.jpg"));
        }
        RBDesignsFolderPath = _dir.path() + u'/';
    }

private:
    QTemporaryDir _dir;
};

// A wizard on the paper step with Avery's 5160 chosen.
std::unique_ptr<RBLayoutSheetController> wizardOn5160()
{
    // The steps build on each other: project type, then the paper step, then the maker, then the
    // paper code. The card-stock path set in main() must already be in place.
    auto wizard = std::make_unique<RBLayoutSheetController>(true, 500);
    wizard->sheet()->resize(704, 432);
    wizard->sheet()->show();
    wizard->projectTypeAction(500);
    wizard->continueAction();
    wizard->manufacturerPopup()->setCurrentIndex(
        wizard->manufacturerPopup()->findText(QStringLiteral("Avery (US)")));
    // Called by hand because QComboBox sends activated() only for a user's choice, not for an
    // index set in code.
    wizard->manufacturerAction();
    wizard->selectPaperCode(QStringLiteral("5160"));
    return wizard;
}

void BM_ReachTemplateStep(benchmark::State& state)
{
    Designs designs;
    const auto wizard = wizardOn5160();
    for (auto _ : state) {
        wizard->continueAction();
        benchmark::DoNotOptimize(wizard->maxLoadedThumbnailIndex());
        // Going back returns the wizard to the paper step, where the next iteration must start. It
        // is part of the measured time.
        wizard->goBackAction();
    }
    state.counters["templates"] = double(templateCount);
}
BENCHMARK(BM_ReachTemplateStep)->Unit(benchmark::kMillisecond);

void BM_LoadEveryThumbnail(benchmark::State& state)
{
    Designs designs;
    const auto wizard = wizardOn5160();
    // The template step is entered once, untimed; the loop then repeats only the filling of the
    // list and the loading of the images.
    wizard->continueAction();
    for (auto _ : state) {
        wizard->populateTemplateMatrix();
        // The index is inclusive, hence the size less one: 599 when all 600 templates are listed.
        wizard->loadTemplateThumbnailsUpToIndex(wizard->templateArray().size() - 1);
    }
    state.counters["templates"] = double(templateCount);
}
BENCHMARK(BM_LoadEveryThumbnail)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        rbcardstock::setCardStockPath(QStringLiteral(LABELORA_CARD_STOCKS));
        // An empty handler keeps the wizard from sounding beeps during the runs.
        platform::setBeepHandler([] {});
    });
}
