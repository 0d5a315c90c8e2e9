// A linked text of about 300 KB through 100 containers: the full layout, a
// relayout after an edit at the start, a relayout without an edit, and the
// redraw of one container into an image; the layout and the redraw also at a
// fractional font size, which is shaped at a finer scale.
#include "bench/BenchmarkMain.h"
#include "platform/foundation/Color.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kContainers = 100;
const QSizeF kContainerSize(360, 700);
constexpr qint64 kTextLength = 300 * 1024;

// Paragraphs of words in Helvetica of the size (11 points unless told), with
// a bold word and a red phrase in each (when they are long enough).
std::shared_ptr<platform::TextStorage> makeText(int paragraphLength = 600, double size = 11)
{
    using namespace platform;
    static const QStringList words { "lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing",
        "elit", "sed", "do", "eiusmod", "tempor", "incididunt", "ut", "labore", "et", "dolore", "magna",
        "aliqua" };
    const QVariantMap plain { { FontAttributeName, Font::fontWithName("Helvetica", size).attributeValue() } };
    QVariantMap bold { { FontAttributeName, Font::fontWithName("Helvetica-Bold", size).attributeValue() } };
    QVariantMap red = plain;
    red.insert(ForegroundColorAttributeName, QVariant::fromValue(Color::redColor()));
    std::mt19937 random(7);
    auto storage = std::make_shared<TextStorage>();
    storage->beginEditing();
    while (storage->length() < kTextLength) {
        QString paragraph;
        while (paragraph.size() < paragraphLength)
            paragraph += words[random() % words.size()] + QLatin1Char(' ');
        paragraph.chop(1);
        const qint64 start = storage->length();
        storage->appendAttributedString(AttributedString(paragraph + QLatin1Char('\n'), plain));
        if (paragraph.size() > 230) {
            storage->setAttributes(bold, { start + 40, 6 });
            storage->addAttributes(red, { start + 200, 30 });
        }
    }
    storage->endEditing();
    return storage;
}

struct LinkedText {
    explicit LinkedText(int paragraphLength = 600, double size = 11)
        : storage(makeText(paragraphLength, size))
    {
        manager = std::make_shared<platform::LayoutManager>();
        manager->setBackgroundLayoutEnabled(false);
        for (int i = 0; i < kContainers; ++i)
            manager->addTextContainer(std::make_shared<platform::TextContainer>(kContainerSize));
        storage->addLayoutManager(manager);
    }
    std::shared_ptr<platform::TextStorage> storage;
    std::shared_ptr<platform::LayoutManager> manager;
};

// Every paragraph shaped and every line placed; paragraphs of about the
// given number of characters, in the font size given in tenths of a point.
void BM_LayOutLinkedText(benchmark::State& state)
{
    LinkedText text(static_cast<int>(state.range(0)), double(state.range(1)) / 10);
    qint64 laidOut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_shared<platform::LayoutManager>();
        manager->setBackgroundLayoutEnabled(false);
        for (int i = 0; i < kContainers; ++i)
            manager->addTextContainer(std::make_shared<platform::TextContainer>(kContainerSize));
        text.storage->addLayoutManager(manager);
        state.ResumeTiming();
        manager->ensureLayoutForAllText();
        laidOut = manager->firstUnlaidCharacterIndex();
        const platform::Range last
            = manager->glyphRangeForTextContainer(manager->textContainers().back().get());
        state.counters["last container"] = static_cast<double>(last.length);
    }
    state.counters["characters"] = static_cast<double>(text.storage->length());
    state.counters["laid out"] = static_cast<double>(laidOut);
}
BENCHMARK(BM_LayOutLinkedText)
    ->Args({ 600, 110 })
    ->Args({ 40, 110 })
    ->Args({ 600, 105 })
    ->Unit(benchmark::kMillisecond);

// A character typed at the start moves every line after it.
void BM_RelayoutAfterEditAtStart(benchmark::State& state)
{
    LinkedText text;
    text.manager->ensureLayoutForAllText();
    for (auto _ : state) {
        text.storage->replaceCharactersInRange({ 0, 0 }, QStringLiteral("x"));
        text.manager->ensureLayoutForAllText();
        text.storage->deleteCharactersInRange({ 0, 1 });
        text.manager->ensureLayoutForAllText();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RelayoutAfterEditAtStart)->Unit(benchmark::kMillisecond);

// What drawing a box does first: invalidating the whole layout without an edit.
void BM_RelayoutWithoutEdit(benchmark::State& state)
{
    LinkedText text;
    text.manager->ensureLayoutForAllText();
    for (auto _ : state) {
        text.manager->invalidateLayoutForCharacterRange({ 0, text.storage->length() });
        text.manager->ensureLayoutForAllText();
    }
}
BENCHMARK(BM_RelayoutWithoutEdit)->Unit(benchmark::kMillisecond);

// One container's glyphs and backgrounds at 2 pixels per point, in the font
// size given in tenths of a point.
void BM_RedrawOneContainer(benchmark::State& state)
{
    LinkedText text(600, double(state.range(0)) / 10);
    text.manager->ensureLayoutForAllText();
    platform::TextContainer* container = text.manager->textContainers()[kContainers / 2].get();
    const platform::Range glyphs = text.manager->glyphRangeForTextContainer(container);
    QImage image((kContainerSize * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(2, 2);
        text.manager->drawBackgroundForGlyphRange(glyphs, QPointF(), painter);
        text.manager->drawGlyphsForGlyphRange(glyphs, QPointF(), painter);
    }
    state.counters["glyphs"] = static_cast<double>(glyphs.length);
}
BENCHMARK(BM_RedrawOneContainer)->Arg(110)->Arg(105)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
