// Reads arbitrary bytes as merge-field pasteboard data for a text of 64
// characters: every run read must lie in the text, be non-empty and overlap
// no other, and applying them must leave the text's length alone.
#include "labelora/canvas/RBFieldPasteboardData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr qint64 textLength = 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<RBFieldRun> runs = fieldRunsFromPasteboardData(bytes, textLength);
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const platform::Range range = runs[i].range;
        if (range.length <= 0 || range.location < 0 || range.location + range.length > textLength)
            __builtin_trap();
        for (qsizetype j = 0; j < i; ++j) {
            if (platform::intersectionRange(runs[j].range, range).length > 0)
                __builtin_trap();
        }
    }
    platform::AttributedString text(QString(textLength, QLatin1Char('x')));
    applyFieldRuns(text, runs);
    if (text.length() != textLength)
        __builtin_trap();
    return 0;
}
