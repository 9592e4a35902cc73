/*
 * Tests compute_tv_gradient, a periodic smoothed total-variation gradient scaled by 0.01, and
 * zero_correct. The gradient is checked bit for bit against a plain per-pixel formula over sizes
 * with coinciding edges, against a central finite difference of TV, on constant and single-pixel
 * images, and for sizes of zero or less. The zero_correct case covers every mode value, including
 * NaN and signed-zero inputs.
 */
#include "tv_gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "test_values.h"
#include "zero_correct.h"

namespace {

// The gradient as the plain per-pixel formula with remainder-wrapped neighbours,
// for holding the row-wise kernel to it bit for bit.
void plain_tv_gradient(double* out, const double* u, int width, int height) {
    // Neighbours wrap with a remainder, so a width or height of 1 makes a pixel its own neighbour
    // on that axis.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int xm = (x - 1 + width) % width, xp = (x + 1) % width;
            const int ym = (y - 1 + height) % height, yp = (y + 1) % height;
            const double c = u[y * width + x];
            const double prev_row = u[ym * width + x], next_row = u[yp * width + x];
            const double prev_col = u[y * width + xm], next_col = u[y * width + xp];
            const double prev_row_next_col = u[ym * width + xp], next_row_prev_col = u[yp * width + xm];
            // The operand order inside each sum is part of the contract, because a different
            // rounding order would break the bit-for-bit test.
            double a = c - prev_row, b = prev_row_next_col - prev_row;
            const double t1 = a / std::sqrt((a * a + b * b) + 1e-8);
            a = c - prev_col, b = next_row_prev_col - prev_col;
            const double t2 = a / std::sqrt((b * b + a * a) + 1e-8);
            const double n = (next_col + next_row) - c * 2.0;
            const double t3 = n / std::sqrt(((next_row - c) * (next_row - c) + (next_col - c) * (next_col - c)) + 1e-8);
            // Adds the two backward terms, subtracts the forward term and scales by 0.01; the 1e-8
            // keeps each root above zero on flat regions.
            out[y * width + x] = ((t1 + t2) - t3) * 0.01;
        }
    }
}

// TV(u) itself, for the finite-difference check.
double total_variation(const std::vector<double>& u, int width, int height) {
    double s = 0.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double c = u[y * width + x];
            const double dx = u[y * width + (x + 1) % width] - c;
            const double dy = u[((y + 1) % height) * width + x] - c;
            s += std::sqrt(dx * dx + dy * dy + 1e-8);
        }
    return s;
}

std::vector<double> gradient_of(const std::vector<double>& u, int width, int height) {
    // NaN fill shows any element the kernel fails to write.
    std::vector<double> out(u.size(), std::numeric_limits<double>::quiet_NaN());
    compute_tv_gradient(out.data(), u.data(), width, height);
    return out;
}

TEST(TvGradient, ConstantImageGivesZero) {
    for (double value : {0.0, 1.0, -3.25, 1e6}) {
        const std::vector<double> out = gradient_of(std::vector<double>(6 * 4, value), 6, 4);
        // All differences are zero, so every term must be +0.0 bit for bit and never -0.0.
        for (double g : out) EXPECT_TRUE(same_bits(g, 0.0)) << value << " gives " << g;
    }
}

TEST(TvGradient, OutputsSumToZero) {
    const std::vector<double> u = random_values(16 * 8, 7, 1.0);
    double sum = 0.0, magnitude = 0.0;
    for (double g : gradient_of(u, 16, 8)) sum += g, magnitude += std::fabs(g);
    EXPECT_GT(magnitude, 0.1);
    // The terms cancel over the torus; the tolerance grows with the pixel count.
    EXPECT_NEAR(sum, 0.0, 1e-15 * 16 * 8);
}

// A single 1.0 in an 8 × 8 image of zeros touches five outputs, wrapped at the edges.
TEST(TvGradient, SinglePixelValuesWrapAroundTheEdges) {
    struct placement {
        int x, y;
    };
    for (const placement p : {placement{4, 3}, placement{0, 0}, placement{7, 7}}) {
        std::vector<double> u(64, 0.0);
        u[p.y * 8 + p.x] = 1.0;
        std::vector<double> expected(64, 0.0);
        auto at = [&](int dx, int dy) -> double& { return expected[((p.y + dy + 8) % 8) * 8 + (p.x + dx + 8) % 8]; };
        // At the pixel, t1 ≈ t2 ≈ 1 and t3 = −2/√2, so (2 + √2) × 0.01 ≈ 0.03414. The right and
        // lower neighbours get −(1/√2) × 0.01, and the left and upper ones get −1 × 0.01.
        at(0, 0) = 0.034142135488375615;
        at(1, 0) = at(0, 1) = -0.007071067794187805;
        at(-1, 0) = at(0, -1) = -0.009999999950000001;
        const std::vector<double> out = gradient_of(u, 8, 8);
        for (int i = 0; i < 64; ++i)
            EXPECT_TRUE(same_bits(out[i], expected[i]))
                << "pixel (" << i % 8 << ", " << i / 8 << ") of the 1.0 at (" << p.x << ", " << p.y << "): " << out[i];
    }
}

TEST(TvGradient, SingleColumnHasNoHorizontalDifferences) {
    // With width 1 the left and right neighbours are the pixel itself, so only vertical
    // differences contribute.
    const std::vector<double> out = gradient_of({1.0, 2.0, 4.0}, 1, 3);
    EXPECT_EQ(out, (std::vector<double>{-0.019999999944444444, -3.750000088231786e-11, 0.019999999981944447}));
}

TEST(TvGradient, AgreesWithFiniteDifferenceOfTotalVariation) {
    const int width = 8, height = 6;
    std::vector<double> u = random_values(width * height, 11, 1.0);
    const std::vector<double> out = gradient_of(u, width, height);
    const double h = 1e-5;
    for (std::size_t i = 0; i < u.size(); ++i) {
        const double saved = u[i];
        u[i] = saved + h;
        const double up = total_variation(u, width, height);
        u[i] = saved - h;
        const double down = total_variation(u, width, height);
        u[i] = saved;
        // Central difference with h = 1e-5, checked to a relative 1e-8 plus a small absolute
        // floor.
        const double derivative = 0.01 * ((up - down) / (2 * h));
        EXPECT_NEAR(out[i], derivative, 1e-8 * std::fabs(derivative) + 1e-12) << "pixel " << i;
    }
}

// The row-wise kernel with its separate edge columns against the plain formula,
// at sizes where the edges coincide or the interior is short.
TEST(TvGradient, BitIdenticalToPlainFormula) {
    struct size {
        int width, height;
    };
    // Widths and heights of 1 and 2 make the edge columns and rows coincide or leave no interior.
    const size sizes[] = {{1, 1}, {1, 3}, {2, 2}, {3, 1}, {2, 5}, {3, 3}, {5, 7}, {8, 8}, {17, 4}, {64, 32}};
    unsigned seed = 1;
    for (const size s : sizes) {
        const std::vector<double> u = random_values(static_cast<std::size_t>(s.width) * s.height, seed++, 1.0);
        std::vector<double> expected(u.size());
        plain_tv_gradient(expected.data(), u.data(), s.width, s.height);
        const std::vector<double> out = gradient_of(u, s.width, s.height);
        for (std::size_t i = 0; i < u.size(); ++i)
            ASSERT_TRUE(same_bits(out[i], expected[i])) << s.width << " x " << s.height << ", element " << i;
    }
}

TEST(TvGradient, EmptyOrNegativeSizesWriteNothing) {
    struct size {
        int width, height;
    };
    // Zero or negative width or height must leave the output untouched.
    for (const size s : {size{0, 4}, size{4, 0}, size{-1, 4}, size{4, -2}, size{-3, -3}}) {
        std::vector<double> u(16, 1.0), out(16, 42.0);
        compute_tv_gradient(out.data(), u.data(), s.width, s.height);
        EXPECT_EQ(out, std::vector<double>(16, 42.0)) << s.width << " x " << s.height;
    }
}

TEST(ZeroCorrect, ModesClearTheImaginaryPartAndNegativeRealValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> re = {-2.0, -0.0, nan, 0.0, 3.5, -1e-300};
    const std::vector<double> im = {-1.0, 2.0, -0.0, nan, 0.0, 7.0};
    const std::vector<double> zeros(6, 0.0);
    const std::vector<double> re_clipped = {0.0, -0.0, nan, 0.0, 3.5, 0.0};
    struct mode_case {
        int mode;
        std::vector<double> re, im;
    };
    const mode_case cases[] = {
        {0, re, im}, {1, re, zeros}, {2, re_clipped, im}, {3, re_clipped, zeros}, {4, re, im}, {-1, re, im},
    };
    for (const mode_case& c : cases) {
        std::vector<double> est_re = re, est_im = im;
        zero_correct(est_re.data(), est_im.data(), est_re.size(), c.mode);
        for (std::size_t i = 0; i < re.size(); ++i) {
            EXPECT_TRUE(same_bits(est_re[i], c.re[i])) << "mode " << c.mode << ", re[" << i << "] = " << est_re[i];
            EXPECT_TRUE(same_bits(est_im[i], c.im[i])) << "mode " << c.mode << ", im[" << i << "] = " << est_im[i];
        }
    }
}

}  // namespace
