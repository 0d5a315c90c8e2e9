// The inspector's font panel refreshing over a large text selection: 200
// selected text boxes of 50 font runs each, one family and face throughout
// but two sizes, so the reading never stops early.
#include "bench/BenchmarkMain.h"
#include "bench/CanvasBenchPage.h"

#include "labelora/inspector/HUDComboBox.h"
#include "labelora/inspector/HUDFontPanel.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/model/RBTextArea.h"

#include "platform/graphics/ImageResources.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QApplication>

namespace {

// Times HUDWindowController::updateFontTools() on a selection that is costly to read. TextPage
// fills a canvas page with boxes of identical text and selects each, and the inspector is attached
// to that view once, before the loop. The counters afterwards show whether the inspector really
// saw the selection and the font.
constexpr int textBoxes = 200;
constexpr int runsPerBox = 50;

platform::AttributedString textOfRuns()
{
    const QVariant small = platform::Font::fontWithName(QStringLiteral("DejaVuSans"), 12).attributeValue();
    const QVariant large = platform::Font::fontWithName(QStringLiteral("DejaVuSans"), 13).attributeValue();
    platform::AttributedString text;
    // Sizes 12 and 13 alternate, so neighbouring runs never share attributes and cannot merge into
    // fewer than 50.
    for (int run = 0; run < runsPerBox; ++run)
        text.appendAttributedString(platform::AttributedString(QStringLiteral("word%1 ").arg(run),
            { { platform::FontAttributeName, run % 2 ? large : small } }));
    return text;
}

struct TextPage : canvas_bench::CanvasPage {
    TextPage()
        : CanvasPage(0)
    {
        const platform::AttributedString text = textOfRuns();
        for (int i = 0; i < textBoxes; ++i) {
            auto box = std::make_shared<RBTextArea>();
            // Ten boxes across and twenty down. The last ends at x = 588 and y = 768, inside a
            // Letter page.
            box->setBounds(QRectF(10 + (i % 10) * 58, 10 + (i / 10) * 38, 56, 36));
            box->setContents(text);
            document.insertGraphic(box, 0, 0, 0);
            view.selectGraphic(box);
        }
    }
};

void BM_FontPanelRefresh(benchmark::State& state)
{
    TextPage page;
    HUDWindowController inspector(HUDWindowController::StandaloneMode);
    inspector.setStandaloneToolTag(HUDWindowController::FontToolTag, QPointF(100, 100));
    inspector.updateFromGraphicView(&page.view);
    for (auto _ : state)
        inspector.updateFontTools();
    // The number of graphics the inspector holds as selected, to compare with the 200 boxes.
    state.counters["boxes"] = double(inspector.selectedGraphics().size());
    // Becomes 1 if the panel names the family and 0 if not, for example when the font is not
    // installed.
    state.counters["family shown"]
        = inspector.fontPanel()->textFontBox()->currentText() == QStringLiteral("DejaVu Sans");
}
BENCHMARK(BM_FontPanelRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        platform::ImageResources::sharedResources().setResourceFolder(QStringLiteral(LABELORA_RESOURCES));
    });
}
