// Separable Gaussian blur of a grid of coverage values. Deviations up to 16
// pixels use the sampled Gaussian kernel; larger ones three box passes per
// axis whose widths make their variances add up to sigma squared (an edge
// then stays within 1% of full value of a true Gaussian's; a single point's
// peak comes out about 10% low).
#pragma once

#include <vector>

namespace platform {

// Blurs width x height values (row by row) in place; values outside the grid count as 0.
void gaussianBlur(std::vector<float>& values, int width, int height, double sigma);

// How many pixels beyond its source the blur can carry a visible value.
int gaussianBlurReach(double sigma);

}  // namespace platform
