// Separable Gaussian blur over the input region a rectangle needs.
#include "platform/imaging/GaussianBlurNode.h"

#include "platform/imaging/KernelNode.h"
#include "platform/imaging/Parallel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// The weights of offsets 0 to span, and the mass of the offsets beyond any offset.
class Weights {
public:
    // Dividing by the mass within the reach makes the weights of offsets -reach to reach add up to
    // 1, so cutting off the tails does not darken the image.
    Weights(double sigma, int reach, int span)
        : _sigma(sigma)
        , _reach(reach)
        , _total(cdf(reach + 0.5) - cdf(-reach - 0.5))
    {
        // The table stops at the largest offset that can occur. The reach can be as high as 2^28,
        // and a table of that length would be wasted on a small picture.
        const int count = std::min(reach, span) + 1;
        _weights.resize(static_cast<size_t>(count));
        for (int d = 0; d < count; ++d)
            _weights[static_cast<size_t>(d)] = static_cast<float>((cdf(d + 0.5) - cdf(d - 0.5)) / _total);
    }
    float at(int d) const { return _weights[static_cast<size_t>(std::abs(d))]; }
    // The weights of the offsets from 'from' up to the reach.
    float beyond(int from) const
    {
        // The sum of neighbouring pixel integrals collapses to one difference of cdf values, so
        // any number of repeated edge pixels costs a single weight. A start past the reach has no
        // weight left.
        if (from > _reach)
            return 0;
        return static_cast<float>((cdf(_reach + 0.5) - cdf(from - 0.5)) / _total);
    }

private:
    double cdf(double x) const { return 0.5 * std::erfc(-x / (_sigma * std::sqrt(2.0))); }

    // _sigma has to be declared before _total, because members are initialised in this order and
    // _total calls cdf, which reads _sigma.
    double _sigma;
    int _reach;
    double _total;
    std::vector<float> _weights;
};

// One row of the blur: out[i] from the values line[first .. last], reading beyond them as
// transparent or as the edge value.
void blurLine(const Weights& weights, int reach, bool clamp, const Pixel* line, int first, int last,
    Pixel* out, int outFirst, int outCount)
{
    for (int i = 0; i < outCount; ++i) {
        const int x = outFirst + i;
        // The window is cut to the pixels the line holds. If it misses the line entirely, from
        // exceeds to and the loop adds nothing.
        const int from = std::max(first, x - reach), to = std::min(last, x + reach);
        Pixel sum;
        for (int k = from; k <= to; ++k)
            sum += line[k - first] * weights.at(x - k);
        if (clamp) {
            // The first pixel before the line is x - first + 1 away: for first 0 and x 2, pixel -1
            // is at offset 3. All pixels from there outward equal line[0], so their weights are
            // added as one; the far end works the same way.
            sum += line[0] * weights.beyond(x - first + 1);
            sum += line[last - first] * weights.beyond(last - x + 1);
        }
        out[i] = sum;
    }
}

} // namespace

GaussianBlurNode::GaussianBlurNode(FilterImage input, double sigma)
    : _input(std::move(input))
    , _sigma(sigma)
    , _reach(reach(sigma))
{
}

int GaussianBlurNode::reach(double sigma)
{
    // A deviation of 2.5 reaches 10 pixels and 0.3 reaches 2. The cap keeps the cast within int
    // and leaves room for adding the reach to a coordinate.
    return static_cast<int>(std::min(std::ceil(4 * sigma), double(1 << 28)));
}

QRectF GaussianBlurNode::extent() const
{
    if (_input.isInfinite())
        return _input.extent();
    return grown(_input.extent(), _reach);
}

void GaussianBlurNode::render(PixelBuffer& out) const
{
    const QRect rect = out.rect() & alignedRect(extent());
    if (rect.isEmpty())
        return;
    // Each output pixel depends on inputs up to the reach away on every side, so the region is
    // widened by that much before renderInput trims it to what the input has.
    const PixelBuffer input = renderInput(_input, grown(QRectF(rect), _reach));
    if (rect == out.rect()) {
        blurPixels(input, out, _sigma);
        return;
    }
    // blurPixels works on the whole rectangle of its target, so a smaller rectangle needs its own
    // buffer, which is then copied into place row by row.
    PixelBuffer part(rect);
    blurPixels(input, part, _sigma);
    for (int y = rect.y(); y < rect.y() + rect.height(); ++y)
        std::copy(part.row(y), part.row(y) + rect.width(), &out.at(rect.x(), y));
}

// Blurs rows into an intermediate buffer, then columns into out. The second pass adds to what out
// holds, so out must start with zero pixels. Empty input leaves it untouched.
void blurPixels(const PixelBuffer& input, PixelBuffer& out, double sigma)
{
    const QRect rect = out.rect();
    if (input.isEmpty() || rect.isEmpty())
        return;
    const int reach = GaussianBlurNode::reach(sigma);
    const QRect in = input.rect();
    const bool clamp = input.outsideMode() == OutsideMode::ClampToEdge;
    // The largest offset between a pixel of the rectangle and one of the input.
    const auto farthest = [](int a, int aCount, int b, int bCount) {
        // For output columns 0 to 9 and input columns -5 to 14, the two distances are |9 + 5| and
        // |14 - 0|, so the farthest offset is 14.
        return std::max(std::abs(a + aCount - 1 - b), std::abs(b + bCount - 1 - a));
    };
    // One table serves both passes, so it must cover the larger of the two directions; Weights::at
    // does no bounds check.
    const int span = std::max(farthest(rect.x(), rect.width(), in.x(), in.width()),
        farthest(rect.y(), rect.height(), in.y(), in.height()));
    const Weights weights(sigma, reach, span);

    // Horizontal pass over the input's rows, for the rectangle's columns.
    PixelBuffer across(QRect(rect.x(), in.y(), rect.width(), in.height()), input.outsideMode());
    // Every input row is kept, including those outside the rectangle's own rows, because the
    // vertical pass reads them.
    parallelRows(in.y(), in.height(), [&](int y) {
        blurLine(weights, reach, clamp, input.row(y), in.x(), in.x() + in.width() - 1, across.row(y),
            rect.x(), rect.width());
    });
    // Vertical pass into the rectangle, a row at a time so that the rows are read in order.
    const int inTop = in.y() + in.height() - 1;
    parallelRows(rect.y(), rect.height(), [&](int y) {
        Pixel* target = out.row(y);
        // Each task writes only its own target row and reads the finished horizontal pass, so the
        // order of the rows does not matter.
        const int from = std::max(in.y(), y - reach), to = std::min(inTop, y + reach);
        const auto add = [&](const Pixel* source, float weight) {
            if (weight != 0)
                for (int i = 0; i < rect.width(); ++i)
                    target[i] += source[i] * weight;
        };
        for (int k = from; k <= to; ++k)
            add(across.row(k), weights.at(y - k));
        if (clamp) {
            // As in blurLine, the bottom and top rows stand for all their repeats beyond the
            // input.
            add(across.row(in.y()), weights.beyond(y - in.y() + 1));
            add(across.row(inTop), weights.beyond(inTop - y + 1));
        }
    });
}

namespace {

// Renders the input once, blurs it separately for each deviation and passes the matching pixels to
// the combine function.
class BlurBlendNode : public FilterNode {
public:
    BlurBlendNode(FilterImage input, std::vector<double> sigmas, const QRectF& extent,
        std::function<Pixel(const Pixel*)> combine)
        : _input(std::move(input))
        , _sigmas(std::move(sigmas))
        , _extent(extent)
        , _combine(std::move(combine))
    {
    }
    QRectF extent() const override { return _extent; }
    void render(PixelBuffer& out) const override
    {
        const QRect rect = out.rect() & alignedRect(_extent);
        if (rect.isEmpty())
            return;
        int reach = 0;
        // The largest reach decides how much input is rendered. Smaller deviations read from the
        // same buffer, and blurPixels keeps each within its own reach.
        for (const double sigma : _sigmas)
            reach = std::max(reach, GaussianBlurNode::reach(sigma));
        const PixelBuffer input = renderInput(_input, grown(QRectF(rect), reach));
        std::vector<PixelBuffer> blurred;
        for (const double sigma : _sigmas) {
            blurred.emplace_back(rect);
            blurPixels(input, blurred.back(), sigma);
        }
        parallelRows(rect.y(), rect.height(), [&](int y) {
            // The array belongs to one row so that rows handled at the same time do not share it.
            // The combine function is shared between them and must not depend on their order.
            std::vector<Pixel> pixels(blurred.size() + 1);
            for (int x = rect.x(); x < rect.x() + rect.width(); ++x) {
                pixels[0] = input.pixel(x, y);
                for (size_t i = 0; i < blurred.size(); ++i)
                    pixels[i + 1] = blurred[i].at(x, y);
                out.at(x, y) = _combine(pixels.data());
            }
        });
    }

private:
    FilterImage _input;
    std::vector<double> _sigmas;
    QRectF _extent;
    std::function<Pixel(const Pixel*)> _combine;
};

} // namespace

FilterImage blurBlend(const FilterImage& input, std::vector<double> sigmas, const QRectF& extent,
    std::function<Pixel(const Pixel* pixels)> combine)
{
    if (input.isNull())
        return {};
    // The weights divide by the deviation, so 0 is not allowed. At 0.001 practically all the
    // weight falls on the pixel itself, which gives the input back while keeping a slot for this
    // deviation in the combine array.
    for (double& sigma : sigmas)
        sigma = std::max(sigma, 1e-3);
    return FilterImage(std::make_shared<BlurBlendNode>(input, std::move(sigmas), extent, std::move(combine)));
}

FilterImage gaussianBlur(const FilterImage& input, double sigma)
{
    // Written as a negated comparison so that NaN also returns the input.
    if (input.isNull() || !(sigma > 0))
        return input;
    return FilterImage(std::make_shared<GaussianBlurNode>(input, sigma));
}

} // namespace platform
