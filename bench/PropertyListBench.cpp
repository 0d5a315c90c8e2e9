// Reading and writing a property list of about 10 MB (dictionaries of arrays of
// strings, data and nested dictionaries) in the old-style text and XML forms,
// against libplist's XML reader and writer on the same XML text; binary reads
// at growing sizes.
#include "platform/foundation/PropertyList.h"

#include <plist/plist.h>

#include <benchmark/benchmark.h>

namespace {

using platform::PropertyListFormat;

// Generates a repeatable tree of records, encodes it in three formats, and times reading and
// writing each one. The read and write helpers hold the timed loops, and the small benchmarks only
// choose a format. The libplist pair works on the same XML bytes, so its figures can be set beside
// the platform's. The shared tree and its encodings are built on first use and fetched before a
// loop starts, so making them is not timed.
QVariantMap record(int n)
{
    QVariantList tags;
    for (int i = 0; i < 40; ++i)
        tags.append(QStringLiteral("tag-%1-%2 with words").arg(n).arg(i));
    QByteArray blob(512, '\0');
    // Consecutive values wrap at 256, so the 512 bytes hold each byte value twice. Record 10
    // starts at 310 & 255 = 54 and reaches 0 at index 202.
    for (qsizetype i = 0; i < blob.size(); ++i)
        blob[i] = char((n * 31 + i) & 0xFF);
    return {
        { QStringLiteral("Name"), QStringLiteral("Record %1").arg(n) },
        { QStringLiteral("Note"), QStringLiteral("A \"quoted\" note\nover two lines, caf\u00e9 %1").arg(n) },
        { QStringLiteral("Tags"), tags },
        { QStringLiteral("Blob"), blob },
        { QStringLiteral("Nested"),
            QVariantMap { { QStringLiteral("Level"),
                QVariantMap { { QStringLiteral("Values"), QVariantList { "a", "b c", QString::number(n) } },
                    { QStringLiteral("Empty"), QVariantList() } } } } },
    };
}

// About 10 MB in the old-style text form.
const QVariant& largePropertyList()
{
    static const QVariant plist = [] {
        QVariantMap root;
        for (int n = 0; n < 4500; ++n)
            root.insert(QStringLiteral("record-%1").arg(n, 5, 10, QLatin1Char('0')), record(n));
        return QVariant(root);
    }();
    return plist;
}

const QByteArray& encoded(PropertyListFormat format)
{
    // The first call encodes all three forms, whichever one is asked for, and later calls return
    // references to the same bytes.
    static const QByteArray openStep
        = platform::dataFromPropertyList(largePropertyList(), PropertyListFormat::OpenStep);
    static const QByteArray xml
        = platform::dataFromPropertyList(largePropertyList(), PropertyListFormat::XML);
    static const QByteArray binary
        = platform::dataFromPropertyList(largePropertyList(), PropertyListFormat::Binary);
    switch (format) {
    case PropertyListFormat::OpenStep:
        return openStep;
    case PropertyListFormat::XML:
        return xml;
    case PropertyListFormat::Binary:
        // Binary leaves the switch for the return below, so the function ends in a return without
        // a default that would hide an unhandled format.
        break;
    }
    return binary;
}

void read(benchmark::State& state, const QByteArray& data)
{
    for (auto _ : state) {
        platform::Error error;
        QVariant value = platform::propertyListFromData(data, nullptr, &error);
        // Marks the run as an error, so that a quick failure is not taken for a quick read.
        if (!value.isValid())
            state.SkipWithError("the property list does not read");
        benchmark::DoNotOptimize(value);
    }
    // The product is taken in 64 bits, as 300 reads of 10 MB already come to 3,000,000,000 bytes,
    // too many for a 32-bit int.
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}

void write(benchmark::State& state, PropertyListFormat format)
{
    const QVariant& plist = largePropertyList();
    // Kept outside the loop because the data is gone after each pass. Every pass writes the same
    // tree, so the last size stands for all of them.
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray data = platform::dataFromPropertyList(plist, format);
        size = data.size();
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

void BM_OpenStepRead(benchmark::State& state)
{
    read(state, encoded(PropertyListFormat::OpenStep));
}

void BM_OpenStepWrite(benchmark::State& state)
{
    write(state, PropertyListFormat::OpenStep);
}

void BM_XMLRead(benchmark::State& state)
{
    read(state, encoded(PropertyListFormat::XML));
}

void BM_XMLWrite(benchmark::State& state)
{
    write(state, PropertyListFormat::XML);
}

void BM_BinaryRead(benchmark::State& state)
{
    read(state, encoded(PropertyListFormat::Binary));
}

void BM_BinaryWrite(benchmark::State& state)
{
    write(state, PropertyListFormat::Binary);
}

// Binary reads of n records (about 1.4 KB each): the time per byte should not
// grow with the size.
void BM_BinaryReadScaling(benchmark::State& state)
{
    QVariantMap root;
    // Six digits give keys of equal length at all three sizes, so the bytes per record stay
    // comparable.
    for (int n = 0; n < state.range(0); ++n)
        root.insert(QStringLiteral("record-%1").arg(n, 6, 10, QLatin1Char('0')), record(n));
    // The encoded temporary lives until read returns, and it is made before the timed loop begins.
    read(state, platform::dataFromPropertyList(root, PropertyListFormat::Binary));
}

void BM_LibplistXMLRead(benchmark::State& state)
{
    const QByteArray& data = encoded(PropertyListFormat::XML);
    for (auto _ : state) {
        plist_t node = nullptr;
        // Each pass allocates a new tree, so it is freed within the loop. The platform's reader
        // also destroys its value in each pass, so both timings include the teardown.
        plist_from_xml(data.constData(), uint32_t(data.size()), &node);
        if (!node)
            state.SkipWithError("libplist does not read the XML");
        plist_free(node);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}

// libplist's XML writer on the tree it reads from the same XML text.
void BM_LibplistXMLWrite(benchmark::State& state)
{
    const QByteArray& data = encoded(PropertyListFormat::XML);
    plist_t node = nullptr;
    // Parsed once before the loop, so that only writing is timed. Without a tree there is nothing
    // to write, and the function returns early.
    plist_from_xml(data.constData(), uint32_t(data.size()), &node);
    if (!node) {
        state.SkipWithError("libplist does not read the XML");
        return;
    }
    uint32_t size = 0;
    for (auto _ : state) {
        char* xml = nullptr;
        plist_to_xml(node, &xml, &size);
        benchmark::DoNotOptimize(xml);
        // The buffer comes from libplist and has to go back through its own release function on
        // each pass, or memory would grow with the iterations.
        plist_to_xml_free(xml);
    }
    plist_free(node);
    // Counts the text libplist wrote, which need not be as long as the XML it was given.
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

} // namespace

BENCHMARK(BM_OpenStepRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStepWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XMLRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XMLWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryWrite)->Unit(benchmark::kMillisecond);
// At about 1.4 KB a record, the sizes run from roughly 1.4 MB to 56 MB.
BENCHMARK(BM_BinaryReadScaling)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibplistXMLRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibplistXMLWrite)->Unit(benchmark::kMillisecond);

// The benchmark library's own main is enough, as nothing here needs an application object or prior
// setup.
BENCHMARK_MAIN();
