/*
 * Works in slider values throughout and turns them into zoom factors in one place,
 * zoomFactorForSliderValue, which sliderValueToFit calls repeatedly to run the curve backwards.
 * The stepping functions compare neighbours in the table, so it must stay in ascending order.
 */
#include "labelora/shell/RBZoomSteps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace RBZoomSteps {

namespace {

constexpr std::array<double, stepCount> steps { 2, 2.3, 3.22, 4.37, 5.09, 6, 6.8, 7.3, 7.93, 8.328, 8.828,
    9.143, 9.538, 9.7865, 10 };
constexpr double pageGapMargin = 20;
constexpr int fitSearchValues = 81;

} // namespace

double zoomFactorForSliderValue(double sliderValue)
{
    // The slider runs from the first step to the last; 12 and beyond would divide by zero.
    const double value = std::isfinite(sliderValue) ? std::clamp(sliderValue, steps.front(), steps.back()) : 6.0;
    // After the clamp d lies between 2 and 10. At 6 the result is 252 / (36 + 216) = 1, and at 10
    // it is 252 / (4 + 8) = 21.
    const double d = 12 - value;
    return 252 / (d * d + d * d * d);
}

double sliderValueForStep(qint64 index)
{
    return index >= 0 && index < stepCount ? steps[size_t(index)] : 0;
}

double zoomInValue(double sliderValue)
{
    // A value between steps moves to the nearer end above: 6.1 gives 6.8, as does 6 itself.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i] <= sliderValue && sliderValue < steps[i + 1])
            return steps[i + 1];
    }
    return sliderValue;
}

double zoomOutValue(double sliderValue)
{
    for (size_t n = steps.size() - 1; n >= 1; --n) {
        if (sliderValue <= steps[n] && sliderValue > steps[n - 1])
            return steps[n - 1];
    }
    return sliderValue;
}

double snappedSliderValue(double sliderValue)
{
    return sliderValue > 5.7 && sliderValue < 6.3 ? actualSizeValue : sliderValue;
}

double sliderValueToFit(const QSizeF& pageSize, const QSizeF& viewSize, double scrollerWidth)
{
    const double margin = pageGapMargin + scrollerWidth;
    const double width = pageSize.width() + 2 * margin;
    const double height = pageSize.height() + 2 * margin;
    if (width <= 0 || height <= 0)
        return 0;
    const double ratio = std::min(viewSize.width() / width, viewSize.height() / height);
    if (ratio < 1)
        return 0;
    double value = 10;
    // Rounding to tenths keeps repeated subtraction from drifting. For a ratio of 2, 7.3 still
    // gives about 2.001, so the search ends at 7.2.
    for (int i = 0; i < fitSearchValues - 1 && zoomFactorForSliderValue(value) > ratio; ++i)
        value = std::round((value - 0.1) * 10) / 10;
    return value;
}

} // namespace RBZoomSteps
