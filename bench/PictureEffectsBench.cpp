// A 3000 x 2000 photo through an image graphic's effect pipeline: the six
// colour adjustments and eight effects together at screen size (300 x 200
// points at 150 dpi, scaled first) and at print resolution (the photo's own
// pixels), then each adjustment and each effect kind alone at print
// resolution. Peak memory is the process's maximum resident size, so run one
// case per process to read it.
#include "bench/BenchmarkMain.h"
#include "bench/PeakMemory.h"
#include "bench/SyntheticPhoto.h"
#include "labelora/model/RBEffectKinds.h"
#include "labelora/model/RBImage.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr qint64 D = RBDefaultEffectModifier;
const QPointF DL(RBDefaultEffectLocationX, 0);

using bench::photo;

void addEffect(RBGraphic& g, qint64 kind)
{
    const QPointF top(0.2, 0.9);
    if (kind == rbeffects::Perspective)
        g.addEffect(
            kind, D, D, D, D, D, D, top, QPointF(0.8, 0.9), QPointF(0, 0), QPointF(1, 0), nullptr, false);
    else
        g.addEffect(kind, D, D, D, D, D, D, DL, DL, DL, DL, nullptr, false);
}

void setAdjustments(RBGraphic& g)
{
    g.setBrightness(10);
    g.setContrast(20);
    g.setHue(15);
    g.setSaturation(-30);
    g.setSharpness(40);
    g.setExposure(10);
}

const qint64 stackKinds[] = { rbeffects::Sepia, rbeffects::Posterize, rbeffects::Bump, rbeffects::Twirl,
    rbeffects::Blur, rbeffects::Bloom, rbeffects::Perspective, rbeffects::BlackMask };

// The photo shown at 300 x 200 points; zoom 150 / 72 gives the 150-dpi screen size.
std::unique_ptr<RBImage> graphic(bool screen)
{
    auto g = std::make_unique<RBImage>();
    g->setImage(photo(), 0);
    g->setBounds(QRectF(0, 0, 300, 200));
    g->setZoomFactor(screen ? 150.0 / 72.0 : 1);
    return g;
}

// The processed picture's pixels, as drawing or printing asks for them.
void render(RBImage& g, bool screen)
{
    g.clearCachedImage();
    if (screen) {
        g.transformedCImage(false);
        benchmark::DoNotOptimize(g.cachedCIBitmap().constBits());
    } else {
        benchmark::DoNotOptimize(g.transformedImage(true).constBits());
    }
}

void BM_AdjustmentsAndEightEffects(benchmark::State& state)
{
    const bool screen = state.range(0) == 0;
    state.SetLabel(screen ? "screen 625 x 417" : "print 3000 x 2000");
    const std::unique_ptr<RBImage> g = graphic(screen);
    setAdjustments(*g);
    for (const qint64 kind : stackKinds)
        addEffect(*g, kind);
    for (auto _ : state)
        render(*g, screen);
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_AdjustmentsAndEightEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Adjustments 0 to 5 alone.
void BM_AdjustmentAlone(benchmark::State& state)
{
    static const std::pair<const char*, std::function<void(RBGraphic&)>> adjustments[] = {
        { "brightness", [](RBGraphic& g) { g.setBrightness(10); } },
        { "contrast", [](RBGraphic& g) { g.setContrast(20); } },
        { "hue", [](RBGraphic& g) { g.setHue(15); } },
        { "saturation", [](RBGraphic& g) { g.setSaturation(-30); } },
        { "sharpness", [](RBGraphic& g) { g.setSharpness(40); } },
        { "exposure", [](RBGraphic& g) { g.setExposure(10); } },
    };
    const auto& [name, set] = adjustments[state.range(0)];
    state.SetLabel(name);
    const std::unique_ptr<RBImage> g = graphic(false);
    set(*g);
    for (auto _ : state)
        render(*g, false);
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_AdjustmentAlone)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Every effect kind alone.
void BM_EffectAlone(benchmark::State& state)
{
    const qint64 kind = state.range(0);
    state.SetLabel(rbeffects::effectKind(kind)->filterName.isEmpty()
            ? "tint"
            : rbeffects::effectKind(kind)->filterName.toStdString());
    const std::unique_ptr<RBImage> g = graphic(false);
    addEffect(*g, kind);
    for (auto _ : state)
        render(*g, false);
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_EffectAlone)->DenseRange(1, 22)->DenseRange(24, 35)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
