// A 3000 x 2000 photo through the six colour adjustments and eight effects as
// the effect pipeline builds them: at screen size (300 x 200 points at 150 dpi,
// scaled first), at 300 dpi, and at the photo's own resolution as printing
// does; then each filter alone at the photo's resolution. Peak memory is the
// process's maximum resident size, so run one case per process to read it.
#include "bench/BenchmarkMain.h"
#include "bench/PeakMemory.h"
#include "bench/SyntheticPhoto.h"
#include "platform/imaging/Filter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

using bench::photo;

FilterImage run(const QString& name, const FilterImage& input, const QVariantMap& values)
{
    Filter filter(name);
    if (!input.isNull())
        filter.setValue("inputImage", QVariant::fromValue(input));
    for (auto it = values.begin(); it != values.end(); ++it)
        filter.setValue(it.key(), it.value());
    return filter.outputImage();
}

struct Step {
    QString filter;
    std::function<QVariantMap(int pw, int ph)> inputs;
};

QPointF middle(int pw, int ph)
{
    return { pw / 2.0, ph / 2.0 };
}

// The grey oval of a shaped mask (kind 33, size 65, blur 50), drawn at most 300 pixels
// across, blurred, enlarged and laid over black.
FilterImage ovalMask(int pw, int ph)
{
    const double s = (10 + 0.9 * 65) / 100;
    double w = pw * 4.0 / 3 * s, h = ph * 4.0 / 3 * s;
    double x = pw / 2.0 - w / 2, y = ph / 2.0 - h / 2;
    const double f = 300 / std::max(w, h);
    w *= f, h *= f, x *= f, y *= f;
    QImage shape(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)),
        QImage::Format_RGBA8888_Premultiplied);
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0, 0, w, h));
    painter.end();
    FilterImage mask = run("CIGaussianBlur", FilterImage::imageWithImage(shape),
        { { "inputRadius", std::max(w, h) * 50 / 800 } });
    mask = run("CIAffineTransform", mask,
        { { "inputTransform", QVariant::fromValue(AffineTransform({ 1, 0, 0, 1, x, y })) } });
    mask = mask.imageByCompositingOverImage(FilterImage::imageWithColor({ 0, 0, 0, 1 }));
    return run("CILanczosScaleTransform", mask, { { "inputScale", 1 / f }, { "inputAspectRatio", 1 } });
}

const std::vector<Step>& steps()
{
    static const std::vector<Step> all = {
        { "CIColorControls",
            [](int, int) {
                return QVariantMap { { "inputBrightness", 0.1 }, { "inputContrast", 1.6 },
                    { "inputSaturation", 1.4 } };
            } },
        { "CIHueAdjust",
            [](int, int) {
                return QVariantMap { { "inputAngle", 0.2 * M_PI } };
            } },
        { "CIUnsharpMask",
            [](int pw, int ph) {
                return QVariantMap { { "inputRadius", 50.0 / 5000 * std::max(pw, ph) } };
            } },
        { "CIExposureAdjust",
            [](int, int) {
                return QVariantMap { { "inputEV", 0.5 } };
            } },
        { "CISepiaTone",
            [](int, int) {
                return QVariantMap { { "inputIntensity", 1.0 } };
            } },
        { "CIColorPosterize",
            [](int, int) {
                return QVariantMap { { "inputLevels", 24 } };
            } },
        { "CIBumpDistortion",
            [](int pw, int ph) {
                return QVariantMap { { "inputRadius", 0.5 * std::max(pw, ph) * 0.5 }, { "inputScale", 2 },
                    { "inputCenter", middle(pw, ph) } };
            } },
        { "CITwirlDistortion",
            [](int pw, int ph) {
                return QVariantMap { { "inputRadius", 0.5 * std::max(pw, ph) * 0.5 },
                    { "inputAngle", 0.63 * 25.14 - 12.57 }, { "inputCenter", middle(pw, ph) } };
            } },
        { "CIGaussianBlur",
            [](int pw, int ph) {
                return QVariantMap { { "inputRadius", std::min(100.0, 20.0 / 5000 * std::max(pw, ph)) } };
            } },
        { "CIPixellate",
            [](int pw, int ph) {
                return QVariantMap { { "inputScale", std::floor(0.2 * std::max(pw, ph) / 10 + 1) },
                    { "inputCenter", QPointF(pw / 2, ph / 2) } };
            } },
        { "CIBloom",
            [](int pw, int ph) {
                return QVariantMap { { "inputRadius", 10.0 / 700 * std::max(pw, ph) },
                    { "inputIntensity", 0.6 } };
            } },
        { "CIBlendWithMask", [](int, int) { return QVariantMap {}; } },
        { "CIEdges",
            [](int, int) {
                return QVariantMap { { "inputIntensity", 100 } };
            } },
        { "CICrystallize",
            [](int pw, int ph) {
                return QVariantMap { { "inputRadius", std::floor(0.2 * std::max(pw, ph) / 10 + 1) },
                    { "inputCenter", QPointF(pw / 2, ph / 2) } };
            } },
    };
    return all;
}

// The four adjustment filters (six adjustments) and the eight effects; the last two
// steps run only alone.
constexpr size_t pipelineSteps = 12;

FilterImage applyStep(const Step& step, const FilterImage& input, int pw, int ph)
{
    if (step.filter != "CIBlendWithMask")
        return run(step.filter, input, step.inputs(pw, ph));
    const FilterImage transparent
        = FilterImage::imageWithColor({ 0, 0, 0, 0 }).imageByCroppingToRect(QRectF(0, 0, pw, ph));
    const FilterImage masked = run("CIBlendWithMask", input,
        { { "inputBackgroundImage", QVariant::fromValue(transparent) },
            { "inputMaskImage", QVariant::fromValue(ovalMask(pw, ph)) } });
    return masked.imageByCompositingOverImage(FilterImage::imageWithColor({ 0, 0, 0, 1 }));
}

// The whole stack at a working size of pw x ph pixels (the photo scaled to it first when smaller).
void BM_Pipeline(benchmark::State& state)
{
    const int pw = static_cast<int>(state.range(0)), ph = static_cast<int>(state.range(1));
    for (auto _ : state) {
        FilterImage c = FilterImage::imageWithImage(photo());
        if (pw != 3000)
            c = run("CILanczosScaleTransform", c,
                { { "inputScale", ph / 2000.0 }, { "inputAspectRatio", (pw / 3000.0) / (ph / 2000.0) } });
        for (size_t i = 0; i < pipelineSteps; ++i)
            c = applyStep(steps()[i], c, pw, ph);
        const QImage result = c.imageByCroppingToRect(QRectF(0, 0, pw, ph)).render(QRect(0, 0, pw, ph));
        benchmark::DoNotOptimize(result.constBits());
    }
    state.counters["peak_MB"] = peakResidentMegabytes();
}
// 300 x 200 points at 150 dpi, at 300 dpi, and the photo's own pixels.
BENCHMARK(BM_Pipeline)
    ->Args({ 625, 417 })
    ->Args({ 1250, 833 })
    ->Args({ 3000, 2000 })
    ->Unit(benchmark::kMillisecond);

// Each step alone on the photo at its own resolution.
void BM_FilterAlone(benchmark::State& state)
{
    const Step& step = steps()[static_cast<size_t>(state.range(0))];
    state.SetLabel(step.filter.toStdString());
    for (auto _ : state) {
        const FilterImage c = applyStep(step, FilterImage::imageWithImage(photo()), 3000, 2000);
        const QImage result = c.render(QRect(0, 0, 3000, 2000));
        benchmark::DoNotOptimize(result.constBits());
    }
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_FilterAlone)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
