// Separable Lanczos resampling over the input region a rectangle needs.
#include "platform/imaging/LanczosScaleNode.h"

#include "platform/imaging/KernelNode.h"
#include "platform/imaging/Parallel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

namespace {

constexpr double lobes = 3;
constexpr double maximumWidening = 256;

double lanczos(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1;
    if (x >= lobes)
        return 0;
    const double px = std::numbers::pi * x;
    return lobes * std::sin(px) * std::sin(px / lobes) / (px * px);
}

// The taps of one output position: the first input index and its weights.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// Taps for output pixels first .. first + count - 1 along an axis scaled by scale, over the
// input indexes low .. high. Beyond them the input is transparent, or, when it repeats its edge,
// the same as at the edge: a centre farther out reads as one a kernel's width out.
std::vector<Taps> taps(int first, int count, double scale, int low, int high, bool edgeRepeats)
{
    // The kernel widens with the reduction, up to a bound on the taps a pixel costs.
    const double widen = std::clamp(1 / scale, 1.0, maximumWidening);
    const double support = lobes * widen;
    std::vector<Taps> result(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        double centre = (first + i + 0.5) / scale;
        int from, to;
        if (edgeRepeats) {
            centre = std::clamp(centre, low - support - 1, high + support + 1);
            from = static_cast<int>(std::floor(centre - support));
            to = static_cast<int>(std::ceil(centre + support));
        } else {
            from = static_cast<int>(std::clamp(std::floor(centre - support), double(low), double(high) + 1));
            to = static_cast<int>(std::clamp(std::ceil(centre + support), double(low) - 1, double(high)));
        }
        Taps& t = result[static_cast<size_t>(i)];
        t.first = from;
        for (int k = from; k <= to; ++k) {
            const double w = lanczos((k + 0.5 - centre) / widen);
            t.weights.push_back(static_cast<float>(w));
        }
        // Normalised over the whole kernel, so that the edge of a finite picture fades as it should.
        double full = 0;
        for (double k = std::floor(centre - support); k <= std::ceil(centre + support); ++k)
            full += lanczos((k + 0.5 - centre) / widen);
        if (full != 0)
            for (float& w : t.weights)
                w = static_cast<float>(w / full);
    }
    return result;
}

} // namespace

LanczosScaleNode::LanczosScaleNode(FilterImage input, double scaleX, double scaleY)
    : _input(std::move(input))
    , _scaleX(scaleX)
    , _scaleY(scaleY)
{
}

QRectF LanczosScaleNode::extent() const
{
    if (_input.isInfinite())
        return _input.extent();
    const QRectF e = _input.extent();
    return QRectF(e.x() * _scaleX, e.y() * _scaleY, e.width() * _scaleX, e.height() * _scaleY);
}

void LanczosScaleNode::render(PixelBuffer& out) const
{
    const QRect rect = out.rect() & alignedRect(extent());
    if (rect.isEmpty() || !(_scaleX > 0) || !(_scaleY > 0))
        return;
    const double supportX = lobes * std::clamp(1 / _scaleX, 1.0, maximumWidening) + 1;
    const double supportY = lobes * std::clamp(1 / _scaleY, 1.0, maximumWidening) + 1;
    const QRectF needed(rect.x() / _scaleX - supportX, rect.y() / _scaleY - supportY,
        rect.width() / _scaleX + 2 * supportX, rect.height() / _scaleY + 2 * supportY);
    const PixelBuffer input = renderInput(_input, needed);
    if (input.isEmpty())
        return;
    const QRect in = input.rect();
    const bool clamp = input.outsideMode() == OutsideMode::ClampToEdge;
    const std::vector<Taps> across
        = taps(rect.x(), rect.width(), _scaleX, in.x(), in.x() + in.width() - 1, clamp);
    const std::vector<Taps> down
        = taps(rect.y(), rect.height(), _scaleY, in.y(), in.y() + in.height() - 1, clamp);

    PixelBuffer rows(QRect(rect.x(), in.y(), rect.width(), in.height()), input.outsideMode());
    parallelRows(in.y(), in.height(), [&](int y) {
        Pixel* target = rows.row(y);
        for (int i = 0; i < rect.width(); ++i) {
            const Taps& t = across[static_cast<size_t>(i)];
            Pixel sum;
            for (size_t k = 0; k < t.weights.size(); ++k)
                sum += input.pixel(t.first + static_cast<int>(k), y) * t.weights[k];
            target[i] = sum;
        }
    });
    // A row at a time, adding whole input rows, so that they are read in order; a clamped
    // input's taps beyond it read its edge row.
    const int inTop = in.y() + in.height() - 1;
    parallelRows(rect.y(), rect.height(), [&](int y) {
        const Taps& t = down[static_cast<size_t>(y - rect.y())];
        Pixel* target = out.row(y) + (rect.x() - out.rect().x());
        for (size_t k = 0; k < t.weights.size(); ++k) {
            const Pixel* source = rows.row(std::clamp(t.first + static_cast<int>(k), in.y(), inTop));
            const float w = t.weights[k];
            for (int i = 0; i < rect.width(); ++i)
                target[i] += source[i] * w;
        }
    });
}

} // namespace platform
