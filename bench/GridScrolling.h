// Scrolling an image browser grid offscreen frame by frame, cold (from the top,
// nothing cached) or warm (back over screens already cached): main-thread time
// per frame (median, 99th percentile), thumbnails decoded per second and the
// peak size of the thumbnail cache, as benchmark counters.
#pragma once

#include "platform/appkit/ImageBrowserView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace bench {

inline constexpr int gridScrollStep = 40;

struct Frames {
    std::vector<double> milliseconds;
    double seconds = 0;
};

inline Frames scroll(platform::ImageBrowserView& view, int from, int to)
{
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    Frames frames;
    QElapsedTimer wall;
    wall.start();
    const int step = from <= to ? gridScrollStep : -gridScrollStep;
    for (int value = from; step > 0 ? value <= to : value >= to; value += step) {
        QElapsedTimer frame;
        frame.start();
        view.verticalScrollBar()->setValue(value);
        view.viewport()->render(&target);
        QCoreApplication::processEvents();
        frames.milliseconds.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
    frames.seconds = double(wall.nsecsElapsed()) / 1e9;
    return frames;
}

inline void report(
    benchmark::State& state, Frames frames, qint64 decoded, const platform::ImageBrowserView& view)
{
    std::sort(frames.milliseconds.begin(), frames.milliseconds.end());
    const auto at = [&](double fraction) {
        return frames.milliseconds[size_t(fraction * double(frames.milliseconds.size() - 1))];
    };
    state.counters["frames"] = double(frames.milliseconds.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["decoded_per_s"] = double(decoded) / frames.seconds;
    state.counters["peak_cache_MiB"] = double(view.thumbnailCache().peakByteCount()) / (1024.0 * 1024.0);
}

// Cold: the whole grid from the top. Warm: the last 20 screens are read and
// every read has landed, then scrolled back over and measured.
inline void measureScrolling(benchmark::State& state, platform::ImageBrowserView& view, bool warm)
{
    const int end = view.verticalScrollBar()->maximum();
    const int start = warm ? std::max(0, end - 20 * view.viewport()->height()) : 0;
    if (warm) {
        scroll(view, start, end);
        while (view.thumbnailLoader().pendingCount() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        scroll(view, end, start);
    }
    const qint64 before = view.thumbnailLoader().decodedCount();
    const Frames frames = scroll(view, start, end);
    report(state, frames, view.thumbnailLoader().decodedCount() - before, view);
}

} // namespace bench
