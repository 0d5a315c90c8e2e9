// The document window's zoom: the slider value s gives the zoom factor
// 252 / ((12 - s)^2 + (12 - s)^3), with fifteen preset steps from 2 to 10
// for zooming in and out and a search for the zoom that fits a page.
#pragma once

#include <QSizeF>
#include <QtGlobal>

namespace RBZoomSteps {

constexpr qint64 stepCount = 15;
constexpr double actualSizeValue = 6;

double zoomFactorForSliderValue(double sliderValue);
// The slider value of a step; 0 for any other index.
double sliderValueForStep(qint64 index);
// The next step above s, or s when it lies below the first step or at the last.
double zoomInValue(double sliderValue);
// The next step below s, or s when none lies below it.
double zoomOutValue(double sliderValue);
// A slider value strictly between 5.7 and 6.3 snaps to 6.
double snappedSliderValue(double sliderValue);
// The slider value that shows a page of that size (at zoom 1) whole in a
// scroll view of that size, in steps of 0.1 down from 10; 0 when the page
// does not fit at actual size, since the zoom never goes below it here.
double sliderValueToFit(const QSizeF& pageSize, const QSizeF& viewSize, double scrollerWidth);

} // namespace RBZoomSteps
