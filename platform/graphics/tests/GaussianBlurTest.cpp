#include "platform/graphics/GaussianBlur.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Blurs a row that is 1 left of its middle and 0 right of it, and returns the
// largest distance from the edge profile of a true Gaussian.
double stepProfileError(double sigma)
{
    const int width = 400;
    std::vector<float> values(width);
    for (int x = 0; x < width; ++x)
        values[x] = x < width / 2 ? 1.0f : 0.0f;
    // A single row would lose what the vertical pass spreads above and below
    // it; blur a stack of identical rows and read the middle one.
    const int rows = 8 * static_cast<int>(std::ceil(sigma)) + 1;
    std::vector<float> grid;
    for (int y = 0; y < rows; ++y)
        grid.insert(grid.end(), values.begin(), values.end());
    platform::gaussianBlur(grid, width, rows, sigma);
    const float* middle = grid.data() + static_cast<size_t>(rows / 2) * width;
    double worst = 0.0;
    for (int x = width / 2 - 60; x < width / 2 + 60; ++x) {
        // Pixel x covers [x, x + 1); the edge lies at width / 2.
        const double distance = x + 0.5 - width / 2.0;
        const double expected = 0.5 * std::erfc(distance / (sigma * std::sqrt(2.0)));
        worst = std::max(worst, std::abs(middle[x] - expected));
    }
    return worst;
}

}  // namespace

TEST(GaussianBlur, EdgeProfileMatchesATrueGaussian)
{
    // Kernel for small deviations, three boxes for large ones.
    for (double sigma : {0.8, 1.5, 2.0, 2.5, 4.0, 6.25, 12.0}) {
        SCOPED_TRACE(sigma);
        EXPECT_LT(stepProfileError(sigma), 0.02);
    }
}

TEST(GaussianBlur, KeepsTheTotalAndSpreadsNoFurtherThanItsReach)
{
    for (double sigma : {1.0, 7.0}) {
        SCOPED_TRACE(sigma);
        const int size = 101;
        std::vector<float> grid(size * size, 0.0f);
        grid[50 * size + 50] = 1.0f;
        platform::gaussianBlur(grid, size, size, sigma);
        double total = 0.0;
        for (float v : grid)
            total += v;
        EXPECT_NEAR(total, 1.0, 1e-4);
        const int reach = platform::gaussianBlurReach(sigma);
        EXPECT_GT(grid[50 * size + 50 + static_cast<int>(2 * sigma)], 0.0f);
        EXPECT_EQ(grid[50 * size + 50 + reach + 1], 0.0f);
        // Symmetric about the source.
        EXPECT_NEAR(grid[50 * size + 47], grid[50 * size + 53], 1e-6);
        EXPECT_NEAR(grid[47 * size + 50], grid[53 * size + 50], 1e-6);
    }
}

TEST(GaussianBlur, IgnoresDegenerateInput)
{
    std::vector<float> grid{1, 0, 0, 0};
    platform::gaussianBlur(grid, 2, 2, 0.0);
    platform::gaussianBlur(grid, 2, 2, std::nan(""));
    platform::gaussianBlur(grid, 4, 4, 1.0);  // fewer values than the grid needs
    EXPECT_EQ(grid, (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(platform::gaussianBlurReach(0.0), 0);
}
