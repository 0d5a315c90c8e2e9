// Graphics of a design page: hit testing a page of graphics, and drawing
// shadowed, gradient-filled graphics into a 300-dpi Letter page image.
#include "bench/BenchmarkMain.h"
#include "labelora/model/RBGraphic.h"

#include "platform/foundation/Color.h"
#include "platform/graphics/GraphicsContext.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kDotsPerPoint = 300.0 / 72.0;
const QSizeF kLetterPoints(612, 792);

// A shape outlined by its bounds' rectangle or oval, as the plain shapes are.
class BenchShape : public RBGraphic {
public:
    explicit BenchShape(bool oval)
        : _oval(oval)
    {
    }
    std::optional<platform::BezierPath> bezierPath() const override
    {
        return bezierPathForStrokeWidth(drawsStroke() ? strokeLineWidth() : 0);
    }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override
    {
        const QRectF r = bounds().adjusted(width / 2, width / 2, -width / 2, -width / 2);
        platform::BezierPath path = _oval ? platform::BezierPath::bezierPathWithOvalInRect(r)
                                          : platform::BezierPath::bezierPathWithRect(r);
        path.setLineWidth(width);
        return path;
    }
    std::optional<platform::BezierPath> shapeBezierPath() const override { return bezierPath(); }

private:
    bool _oval;
};

// Graphics scattered over a Letter page; a third unturned, the rest turned
// by any angle, half of them ovals.
std::vector<std::shared_ptr<RBGraphic>> scatteredGraphics(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(0, kLetterPoints.width() - 80);
    std::uniform_real_distribution<double> y(0, kLetterPoints.height() - 60);
    std::uniform_real_distribution<double> size(20, 80);
    std::uniform_real_distribution<double> angle(0, 360);
    std::vector<std::shared_ptr<RBGraphic>> graphics;
    for (int i = 0; i < count; ++i) {
        auto g = std::make_shared<BenchShape>(i % 2 == 0);
        g->setBounds(QRectF(x(random), y(random), size(random), size(random) * 0.75));
        if (i % 3 != 0)
            g->setRotation(angle(random));
        graphics.push_back(std::move(g));
    }
    return graphics;
}

// A click on the page: the frontmost graphic under the point, as the canvas finds it.
void BM_HitTestPageOf10000Graphics(benchmark::State& state)
{
    const auto graphics = scatteredGraphics(10000, 11);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> px(0, kLetterPoints.width());
    std::uniform_real_distribution<double> py(0, kLetterPoints.height());
    std::vector<QPointF> clicks;
    for (int i = 0; i < 64; ++i)
        clicks.emplace_back(px(random), py(random));
    size_t next = 0;
    for (auto _ : state) {
        const QPointF click = clicks[next++ % clicks.size()];
        const RBGraphic* hit = nullptr;
        for (const auto& g : graphics) {
            if (g->hitTest(click, false)) {
                hit = g.get();
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_HitTestPageOf10000Graphics)->Unit(benchmark::kMicrosecond);

// Every graphic of the page tested, hit or not: the worst case of a click.
void BM_HitTestEveryGraphicOnce(benchmark::State& state)
{
    const auto graphics = scatteredGraphics(10000, 11);
    for (auto _ : state) {
        int hits = 0;
        for (const auto& g : graphics)
            hits += g->hitTest(g->bounds().center(), false) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(graphics.size()));
}
BENCHMARK(BM_HitTestEveryGraphicOnce)->Unit(benchmark::kMillisecond);

// The graphics of a printed page: drop shadow, gradient fill and, with
// argument 1, a stroke (which casts its own shadow before the fill does).
void BM_Draw1000ShadowedGradientGraphicsAt300Dpi(benchmark::State& state)
{
    const auto graphics = scatteredGraphics(1000, 7);
    int i = 0;
    for (const auto& g : graphics) {
        g->setDrawsStroke(state.range(0) != 0);
        g->setFillType(i++ % 2 ? RBGraphic::LinearGradientFill : RBGraphic::RadialGradientFill);
        g->setFillColor(platform::Color::colorWithCalibratedRed(0.15, 0.35, 0.8, 1));
        g->setFillColor1(platform::Color::whiteColor());
        g->setGradientAngle(45);
        g->setShadowInfo(1, 3, 3, 90, 0.25, nullptr);
    }
    QImage page(qRound(kLetterPoints.width() * kDotsPerPoint), qRound(kLetterPoints.height() * kDotsPerPoint),
        QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kDotsPerPoint, kDotsPerPoint);
        {
            platform::GraphicsContext context(
                painter, platform::GraphicsContext::Destination::Output, kDotsPerPoint);
            for (const auto& g : graphics)
                g->drawInView(nullptr, false);
        }
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(graphics.size()));
}
BENCHMARK(BM_Draw1000ShadowedGradientGraphicsAt300Dpi)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
