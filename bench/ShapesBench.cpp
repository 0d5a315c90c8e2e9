// Lines, curves and parametric shapes: building the outlines and hit testing
// 10,000 of them, and 10,000 barcode pictures made from changing data, the
// per-record work of a merge, in the framework and through the barcode graphic.
#include "bench/BenchmarkMain.h"
#include "frameworks/QKBarcode/QKBarcode.h"
#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBLine.h"
#include "labelora/model/RBParametricShapes.h"
#include "labelora/model/RBRoundedRects.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// Measures outline building, hit testing and barcode generation on inputs made before the timed
// loops. The count sets the number of shapes and records as well as the items reported per
// iteration, so the rates read as shapes or records per second. The random engines have fixed
// seeds, so repeated runs of one build work on the same shapes. The two barcode benchmarks take
// the same symbology numbers and data, which makes their times comparable.
constexpr int kCount = 10000;

template <typename T> std::shared_ptr<RBGraphic> modified(double m1, double m2)
{
    auto s = std::make_shared<T>();
    s->setModifier1(m1);
    s->setModifier2(m2);
    return s;
}

std::shared_ptr<RBGraphic> line(std::mt19937& random)
{
    auto l = std::make_shared<RBLine>();
    // The remainder is 0 to 3, so the angle is 0, 45, 90 or 135 degrees.
    l->setAngle(45 * (random() % 4));
    // The first arrow type runs from 1 to 11 and is never 0, while the second runs from 0 to 11.
    l->setArrow1Type(1 + random() % 11);
    l->setArrow2Type(random() % 12);
    return l;
}

std::shared_ptr<RBGraphic> curve(std::mt19937& random)
{
    auto c = std::make_shared<RBCurvedLine>();
    std::uniform_real_distribution<double> unit(0, 1);
    QStringList points, rects;
    for (int i = 0; i < 6; ++i) {
        const double x = unit(random), y = unit(random);
        points << QStringLiteral("{%1, %2}").arg(x).arg(y);
        // Each entry holds x - 0.1 and x + 0.1 with the same y. A point at 0.5, 0.2 gives "{{0.4,
        // 0.2}, {0.6, 0.2}}". The values may leave the unit square by up to 0.1.
        rects << QStringLiteral("{{%1, %2}, {%3, %4}}").arg(x - 0.1).arg(y).arg(x + 0.1).arg(y);
    }
    c->setControlPoints(points);
    c->setModifierRects(rects);
    c->setArrow1Type(3);
    return c;
}

// Every parametric class, lines and curves in turn, spread over a page.
std::vector<std::shared_ptr<RBGraphic>> mixedShapes()
{
    std::mt19937 random(7);
    // The line and curve makers hold the engine by reference, so each call continues one random
    // sequence and the shapes differ. With a copy in each lambda, they would draw from separate
    // sequences.
    const std::vector<std::function<std::shared_ptr<RBGraphic>()>> makers {
        [] { return modified<RBPolygon>(7, 0); },
        [] { return modified<RBStarPolygon>(12, 0.3); },
        [] { return modified<RBGear>(16, 0.6); },
        [] { return modified<RBWedge>(120, 200); },
        [] { return modified<RBCross>(0.4, 0); },
        [] { return modified<RBIsocelesTrapezoid>(0.2, 0); },
        [] { return modified<RBArcEndRect>(0.3, 0); },
        [] { return modified<RBArrowHead>(0.3, 0); },
        [] { return modified<RBArrow>(0.6, 0.3); },
        [] { return modified<RBRoundedRect>(0.25, 0); },
        [] { return modified<RBReverseRoundedRect>(0.25, 0); },
        [] { return modified<RBThreeRoundCorner>(0.25, 0); },
        [&random] { return line(random); },
        [&random] { return curve(random); },
    };
    std::uniform_real_distribution<double> x(0, 500), y(0, 700), side(10, 120);
    std::vector<std::shared_ptr<RBGraphic>> shapes;
    for (int i = 0; i < kCount; ++i) {
        // There are 14 makers, so 10,000 shapes make 714 full turns and 4 more: the first four
        // classes get 715 shapes, the others 714.
        auto g = makers[i % makers.size()]();
        g->setBounds(QRectF(x(random), y(random), side(random), side(random)));
        g->setStrokeLineWidth(2);
        g->setDrawsStroke(true);
        shapes.push_back(g);
    }
    return shapes;
}

void BM_Outlines(benchmark::State& state)
{
    const auto shapes = mixedShapes();
    for (auto _ : state) {
        for (const auto& g : shapes)
            benchmark::DoNotOptimize(g->shapeBezierPath());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Outlines)->Unit(benchmark::kMillisecond);

void BM_HitTests(benchmark::State& state)
{
    const auto shapes = mixedShapes();
    // A separate engine keeps the test points independent of how many numbers mixedShapes() draws.
    // It isn't reset between iterations, so each pass tests new points, one per shape.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(0, 612), y(0, 792);
    for (auto _ : state) {
        int hits = 0;
        for (const auto& g : shapes)
            hits += g->hitTest({ x(random), y(random) }, false) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HitTests)->Unit(benchmark::kMillisecond);

// Data of one record after the other for the symbology.
std::vector<QString> recordData(int id)
{
    std::vector<QString> data;
    // Symbology 5 gets 11 digits, the length of UPC-A data without its check digit; the last value
    // is 10079182081. The others get the five digits 10000 to 19999. The LL suffix keeps the
    // arithmetic in 64 bits, as the numbers don't fit in 32.
    for (int i = 0; i < kCount; ++i)
        data.push_back(id == 5 ? QString::number(10000000000LL + i * 7919LL) : QString::number(10000 + i));
    return data;
}

// The symbology of the argument, its data changing per record as in a merge.
void BM_BarcodePicturesFromData(benchmark::State& state)
{
    const int id = static_cast<int>(state.range(0));
    // One barcode object serves all records, and its starting data is replaced before the first
    // picture is requested.
    const std::unique_ptr<QKBarcode> barcode = QKBarcode::barcodeWithBarcodeID(id, QStringLiteral("12345"));
    const std::vector<QString> data = recordData(id);
    for (auto _ : state) {
        for (const QString& d : data) {
            barcode->setDataString(d);
            // The picture is requested after each change of data, inside the timing; its size is
            // kept so that the call has a used result.
            benchmark::DoNotOptimize(barcode->barcodeImage().size());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
// Code 128, UPC-A, POSTNET.
BENCHMARK(BM_BarcodePicturesFromData)->Arg(1)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);

// The same through the graphic: the barcode, its picture and the raster kept beside it.
void BM_BarcodeGraphicDataChanges(benchmark::State& state)
{
    const int id = static_cast<int>(state.range(0));
    RBBarcodeImage barcode(id);
    const std::vector<QString> data = recordData(id);
    for (auto _ : state) {
        for (const QString& d : data)
            benchmark::DoNotOptimize(barcode.setBarcodeDataString(d));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BarcodeGraphicDataChanges)->Arg(1)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
