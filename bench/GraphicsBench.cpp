// Shadowed, gradient-filled shapes on a 300-dpi Letter page, and hit testing.
#include "bench/BenchmarkMain.h"
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Shading.h"
#include "platform/graphics/Shadow.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

// Times the drawing layer itself, below the document's graphics: shadows, gradients, clipping and
// path hit tests. scatteredRects() supplies shapes in points from a fixed seed, and the painter's
// scale turns them into pixels of the page image. The same kDotsPerPoint goes to the painter and
// to the GraphicsContext, and the two have to agree. Shapes, images and test points are made
// before the loops, so only drawing or testing is timed.
constexpr double kDotsPerPoint = 300.0 / 72.0;
// At 300 dpi this is the 2550 × 3300 pixels of the images below.
const QSizeF kLetterPoints(612, 792);

std::vector<QRectF> scatteredRects(int count, unsigned seed)
{
    std::mt19937 random(seed);
    // The margins keep the shapes on the page: x stays below 532 with widths under 80, and y below
    // 732 with heights under 80 * 0.75 = 60.
    std::uniform_real_distribution<double> x(0, kLetterPoints.width() - 80);
    std::uniform_real_distribution<double> y(0, kLetterPoints.height() - 60);
    std::uniform_real_distribution<double> size(20, 80);
    std::vector<QRectF> rects;
    for (int i = 0; i < count; ++i)
        rects.emplace_back(x(random), y(random), size(random), size(random) * 0.75);
    return rects;
}

platform::ShadingComponents blueToWhite(double t)
{
    // Runs from (0, 0.4, 1) at t = 0 to white at t = 1, and is opaque throughout.
    return { t, 0.4 + 0.6 * t, 1.0, 1.0 };
}

// As a graphic with a drop shadow and a linear gradient draws itself: the
// outline filled with the shadow, then the gradient clipped to the outline.
void BM_ShadowedGradientRoundedRects(benchmark::State& state)
{
    const auto rects = scatteredRects(1000, 7);
    QImage page(2550, 3300, QImage::Format_ARGB32_Premultiplied);
    // An alpha of 191 out of 255 is about 75 percent black.
    const platform::Shadow shadow(QSizeF(0, -3), 3, QColor(0, 0, 0, 191));
    for (auto _ : state) {
        // Clears the previous pass, so each one draws on the same white page.
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kDotsPerPoint, kDotsPerPoint);
        platform::GraphicsContext context(
            painter, platform::GraphicsContext::Destination::Output, kDotsPerPoint);
        for (const QRectF& rect : rects) {
            const platform::BezierPath outline = platform::BezierPath::bezierPathWithRoundedRect(rect, 8, 8);
            // This state holds the shadow for the solid fill alone. Without the restore, the
            // gradient would be drawn with a shadow as well.
            context.saveGraphicsState();
            shadow.set(rect.adjusted(-1, -1, 1, 1));
            outline.fill(*context.painter(), QColor(40, 90, 200));
            context.restoreGraphicsState();

            // The second state holds the clip. If it stayed, the next shape would be cut to this
            // outline.
            context.saveGraphicsState();
            context.clipToPath(outline);
            platform::Shading::axial(rect.topLeft(), rect.bottomLeft(), blueToWhite).draw(*context.painter());
            context.restoreGraphicsState();
        }
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rects.size()));
}
BENCHMARK(BM_ShadowedGradientRoundedRects)->Unit(benchmark::kMillisecond);

// One shadowed shape, by the size of its blur in points on the 300-dpi page.
void BM_ShadowBlur(benchmark::State& state)
{
    // Image, painter and context are set up once, so the loop measures only the shadow, the fill
    // and the saving and restoring of state. The page is not cleared between passes.
    QImage page(2550, 3300, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(kDotsPerPoint, kDotsPerPoint);
    platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Output, kDotsPerPoint);
    const QRectF rect(100, 100, 60, 45);
    // The blur is given in points. On this page 3 points are 12.5 pixels and 30 points are 125.
    const platform::Shadow shadow(QSizeF(0, -3), static_cast<double>(state.range(0)), Qt::black);
    for (auto _ : state) {
        context.saveGraphicsState();
        shadow.set(rect);
        context.painter()->fillRect(rect, Qt::blue);
        context.restoreGraphicsState();
    }
}
BENCHMARK(BM_ShadowBlur)->Arg(1)->Arg(3)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_FullPageAxialShading(benchmark::State& state)
{
    QImage page(2550, 3300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&page);
        // There is no scaling here, so the coordinates are pixels and the gradient runs from
        // corner to corner. It is opaque and covers the whole image, which therefore needs no
        // clearing.
        platform::Shading::axial({ 0, 0 }, { 2550, 3300 }, blueToWhite, true, true).draw(painter);
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_FullPageAxialShading)->Unit(benchmark::kMillisecond);

std::vector<platform::BezierPath> hitTestPaths()
{
    std::vector<platform::BezierPath> paths;
    int i = 0;
    for (const QRectF& rect : scatteredRects(10000, 11)) {
        // Takes the three outlines in turn: 3,334 rounded rectangles, 3,333 ovals and 3,333 stars.
        switch (i++ % 3) {
        case 0:
            paths.push_back(platform::BezierPath::bezierPathWithRoundedRect(rect, 6, 6));
            break;
        case 1:
            paths.push_back(platform::BezierPath::bezierPathWithOvalInRect(rect));
            break;
        default: {
            platform::BezierPath star;
            const QPointF c = rect.center();
            for (int k = 0; k < 10; ++k) {
                // Ten points 36 degrees apart alternate between the outer radius and 0.4 of it. A
                // rectangle 40 points high gives radii of 20 and 8. Only the height counts, so a
                // star can be wider than its rectangle.
                const double r = (k % 2 ? 0.4 : 1.0) * rect.height() / 2;
                const double a = k * 3.14159265358979 / 5;
                const QPointF p = c + QPointF(r * std::cos(a), r * std::sin(a));
                k == 0 ? star.moveToPoint(p) : star.lineToPoint(p);
            }
            star.closePath();
            // The star's outline does not cross itself, so both winding rules would cover the same
            // area.
            star.setWindingRule(platform::WindingRule::EvenOdd);
            paths.push_back(star);
        }
        }
    }
    return paths;
}

// Every path against a point inside its bounds, as a click tests the graphics of a page.
void BM_HitTest10000Paths(benchmark::State& state)
{
    const auto paths = hitTestPaths();
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<QPointF> points;
    for (const auto& path : paths) {
        // Uses the path's own bounds, because a star does not fill its rectangle. A point inside
        // the bounds can still miss the shape, as near the corner of an oval, so the test sees
        // hits and misses.
        const QRectF box = path.controlPointBounds();
        points.emplace_back(box.left() + unit(random) * box.width(), box.top() + unit(random) * box.height());
    }
    for (auto _ : state) {
        int hits = 0;
        for (size_t i = 0; i < paths.size(); ++i)
            hits += paths[i].containsPoint(points[i]) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    // Reports single path tests per second, 10,000 to a pass.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
}
BENCHMARK(BM_HitTest10000Paths)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
