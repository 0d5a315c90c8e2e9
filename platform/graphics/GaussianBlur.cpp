/*
 * Blurs a grid of floats by running a one-dimensional pass along the rows and then one along the
 * columns, which for a Gaussian equals the two-dimensional blur. Small deviations go through a
 * sampled kernel, large ones through running box averages whose cost per pixel does not grow with
 * the deviation. Passes read one buffer and write another, so the values travel between the
 * caller's vector and a scratch buffer kept per thread. The reach calculation uses the same
 * threshold and box widths as the blur and must change together with it.
 */
#include "platform/graphics/GaussianBlur.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Up to this deviation the sampled kernel is cheap enough; boxes beyond.
constexpr double kLargestKernelSigma = 16.0;

// Widths of three boxes whose variances sum (nearly) to sigma squared.
std::vector<int> boxWidths(double sigma)
{
    // A box of odd width w has variance (w * w - 1) / 12; setting three of them equal to sigma
    // squared gives the ideal width. For sigma 20 that is about 40.01.
    constexpr int n = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    // Widths stay odd so that each box is centred on a pixel and the blur does not shift the
    // picture. For sigma 20, 40 becomes 39, and the wider box is 41.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // Solves for how many boxes take the lower width so that the variances add up. Sigma 20 gives
    // 1.5, rounded to 2: widths 39, 39 and 41, with a total variance of about 393 against 400.
    const double idealCount
        = (12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4.0);
    const int lowerCount = std::clamp(static_cast<int>(std::lround(idealCount)), 0, n);
    std::vector<int> widths;
    for (int i = 0; i < n; ++i)
        widths.push_back(i < lowerCount ? lower : upper);
    return widths;
}

// Samples the Gaussian out to three deviations on each side, so sigma 1 gives 7 weights. Dividing
// by their sum makes them add up to 1, which keeps flat areas at their value despite the cut
// tails.
std::vector<float> kernel(double sigma)
{
    const int radius = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<float> weights(static_cast<size_t>(2 * radius + 1));
    double sum = 0.0;
    for (int k = -radius; k <= radius; ++k)
        sum += std::exp(-(k * k) / (2.0 * sigma * sigma));
    for (int k = -radius; k <= radius; ++k)
        weights[static_cast<size_t>(k + radius)]
            = static_cast<float>(std::exp(-(k * k) / (2.0 * sigma * sigma)) / sum);
    return weights;
}

// dst += sum of weights[k] * sources[k], four taps per pass over dst to save memory traffic.
void accumulateTaps(float* dst, const float* const* sources, const float* weights, size_t taps, int width)
{
    size_t k = 0;
    for (; k + 4 <= taps; k += 4) {
        const float w0 = weights[k], w1 = weights[k + 1], w2 = weights[k + 2], w3 = weights[k + 3];
        const float *s0 = sources[k], *s1 = sources[k + 1], *s2 = sources[k + 2], *s3 = sources[k + 3];
        for (int x = 0; x < width; ++x)
            dst[x] += w0 * s0[x] + w1 * s1[x] + w2 * s2[x] + w3 * s3[x];
    }
    for (; k < taps; ++k) {
        const float w = weights[k];
        const float* s0 = sources[k];
        for (int x = 0; x < width; ++x)
            dst[x] += w * s0[x];
    }
}

void convolveRows(const std::vector<float>& in, std::vector<float>& out, int width, int height,
    const std::vector<float>& weights)
{
    const int radius = static_cast<int>(weights.size() / 2);
    // Each row padded with zeros, so that every tap is one contiguous run.
    std::vector<float> padded(static_cast<size_t>(width + 2 * radius), 0.0f);
    std::vector<const float*> sources(weights.size());
    // Source k is the padded row shifted by k, so dst[x] collects weights[k] * src[x + k -
    // radius]. The pointers stay valid because padded is never resized, and its zero margins are
    // never overwritten.
    for (size_t k = 0; k < weights.size(); ++k)
        sources[k] = padded.data() + k;
    for (int y = 0; y < height; ++y) {
        const float* src = in.data() + static_cast<size_t>(y) * width;
        float* dst = out.data() + static_cast<size_t>(y) * width;
        std::copy(src, src + width, padded.begin() + radius);
        std::fill(dst, dst + width, 0.0f);
        accumulateTaps(dst, sources.data(), weights.data(), weights.size(), width);
    }
}

void convolveColumns(const std::vector<float>& in, std::vector<float>& out, int width, int height,
    const std::vector<float>& weights)
{
    const int radius = static_cast<int>(weights.size() / 2);
    std::vector<const float*> sources;
    std::vector<float> used;
    for (int y = 0; y < height; ++y) {
        float* dst = out.data() + static_cast<size_t>(y) * width;
        std::fill(dst, dst + width, 0.0f);
        sources.clear();
        used.clear();
        // Rows outside the grid are left out, which equals counting them as 0; the remaining
        // weights are not scaled up, so edges fade. At y 0 with radius 3 in a tall grid, k runs
        // from 0 to 3.
        for (int k = std::max(-radius, -y); k <= std::min(radius, height - 1 - y); ++k) {
            sources.push_back(in.data() + static_cast<size_t>(y + k) * width);
            used.push_back(weights[static_cast<size_t>(k + radius)]);
        }
        accumulateTaps(dst, sources.data(), used.data(), used.size(), width);
    }
}

void boxRows(const std::vector<float>& in, std::vector<float>& out, int width, int height, int boxWidth)
{
    const int radius = (boxWidth - 1) / 2;
    std::vector<double> prefix(static_cast<size_t>(width) + 1);
    for (int y = 0; y < height; ++y) {
        const float* src = in.data() + static_cast<size_t>(y) * width;
        float* dst = out.data() + static_cast<size_t>(y) * width;
        // prefix[i] is the sum of the first i values, so any window is one subtraction. Doubles
        // keep the differences accurate on long rows.
        prefix[0] = 0.0;
        for (int x = 0; x < width; ++x)
            prefix[static_cast<size_t>(x) + 1] = prefix[static_cast<size_t>(x)] + src[x];
        for (int x = 0; x < width; ++x) {
            const size_t hi = static_cast<size_t>(std::min(x + radius + 1, width));
            const size_t lo = static_cast<size_t>(std::max(x - radius, 0));
            // Divides by the full width even where the window is cut off, as values outside are 0:
            // with width 3, x 0 gives (v0 + v1) / 3.
            dst[x] = static_cast<float>((prefix[hi] - prefix[lo]) / boxWidth);
        }
    }
}

void boxColumns(const std::vector<float>& in, std::vector<float>& out, int width, int height, int boxWidth)
{
    const int radius = (boxWidth - 1) / 2;
    std::vector<double> sum(static_cast<size_t>(width), 0.0);
    auto row = [&](int y) { return in.data() + static_cast<size_t>(y) * width; };
    // Before row y is written, sum holds for each column the rows from y - radius to y + radius
    // that exist; this fills it for row 0.
    for (int y = 0; y <= std::min(radius, height - 1); ++y)
        for (int x = 0; x < width; ++x)
            sum[static_cast<size_t>(x)] += row(y)[x];
    for (int y = 0; y < height; ++y) {
        float* dst = out.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            dst[x] = static_cast<float>(sum[static_cast<size_t>(x)] / boxWidth);
        if (y + radius + 1 < height)
            for (int x = 0; x < width; ++x)
                sum[static_cast<size_t>(x)] += row(y + radius + 1)[x];
        // The leaving row is read after its own output row was written, so in and out must be
        // different buffers.
        if (y - radius >= 0)
            for (int x = 0; x < width; ++x)
                sum[static_cast<size_t>(x)] -= row(y - radius)[x];
    }
}

// A buffer kept between calls, given back when one unusually large blur grew it.
void releaseIfLarge(std::vector<float>& buffer)
{
    // The bound counts floats, about 16 MB. Swapping with an empty vector frees the memory, where
    // clear would keep the capacity.
    if (buffer.capacity() > 4u * 1024 * 1024)
        std::vector<float>().swap(buffer);
}

} // namespace

void gaussianBlur(std::vector<float>& values, int width, int height, double sigma)
{
    // The negated comparison also catches NaN. Unusable arguments leave the values as they were.
    if (!(sigma > 0.0) || !std::isfinite(sigma) || width <= 0 || height <= 0
        || values.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    // Reused from call to call: shadows blur many buffers of similar sizes.
    thread_local std::vector<float> scratch;
    // Same size as values, because the box passes swap the two vectors. Old contents do no harm:
    // each pass overwrites the grid part it fills.
    scratch.resize(values.size());
    if (sigma <= kLargestKernelSigma) {
        const std::vector<float> weights = kernel(sigma);
        convolveRows(values, scratch, width, height, weights);
        convolveColumns(scratch, values, width, height, weights);
        releaseIfLarge(scratch);
        return;
    }
    const std::vector<int> widths = boxWidths(sigma);
    // Three row and three column passes make six swaps, so the caller's vector ends up with its
    // own storage again and the scratch buffer is the one released below.
    for (int w : widths) {
        boxRows(values, scratch, width, height, w);
        values.swap(scratch);
    }
    for (int w : widths) {
        boxColumns(values, scratch, width, height, w);
        values.swap(scratch);
    }
    releaseIfLarge(scratch);
}

int gaussianBlurReach(double sigma)
{
    if (!(sigma > 0.0) || !std::isfinite(sigma))
        return 0;
    const int gaussian = static_cast<int>(std::ceil(3.0 * sigma));
    if (sigma <= kLargestKernelSigma)
        return gaussian;
    int boxes = 0;
    for (int w : boxWidths(sigma))
        boxes += (w - 1) / 2;
    // For sigma 20 the boxes reach 19 + 19 + 20 = 58 and three deviations 60, so 60 is returned.
    return std::max(gaussian, boxes);
}

} // namespace platform
