#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "pocs_ops.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SoftThreshold, ZeroesBelowShrinksAboveAndKeepsTheSignAtEqualMagnitude) {
    const struct {
        double x, t, expected;
    } cases[] = {
        {0.5, 1.0, 0.0},    {-0.5, 1.0, 0.0},     // below: +0.0 whatever the sign
        {1.0, 1.0, 0.0},    {-1.0, 1.0, -0.0},    // equal magnitude: a zero with the element's sign
        {3.0, 1.0, (2.0 / 3.0) * 3.0}, {-0.3, 0.1, ((0.3 - 0.1) / 0.3) * -0.3},  // quotient first
        {0.0, 1.0, 0.0},    {-0.0, 1.0, 0.0},
        {2.5, 0.0, 2.5},    {0.0, 0.0, 0.0},  {-0.0, 0.0, -0.0},  // ratio 0 keeps every element
        {-2.0, -0.5, -2.5}, {0.0, -0.5, 0.0},  // negative threshold: magnitudes grow, exact zeros stay
        {NaN, 1.0, NaN},    {1.0, NaN, NaN},  {0.0, NaN, NaN},  // NaN spreads, zeros included
    };
    for (const auto& c : cases) {
        double v = c.x;
        soft_threshold(&v, 1, c.t);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(v)) << c.x << " " << c.t;
        else
            EXPECT_TRUE(same_bits(v, c.expected)) << c.x << " at " << c.t << " gave " << v;
    }
}

TEST(PocsOps, FindMaxIsTheSignedMaximumAndOnlyAStrictlyGreaterElementReplacesIt) {
    const double negative[] = {-3.0, -1.0, -2.0};
    EXPECT_EQ(find_max(negative, 3), -1.0);
    const double zeros[] = {-0.0, 0.0};
    EXPECT_TRUE(std::signbit(find_max(zeros, 2)));
    const double nan_first[] = {NaN, 5.0};
    EXPECT_TRUE(std::isnan(find_max(nan_first, 2)));
    const double nan_later[] = {1.0, NaN, 0.5};
    EXPECT_EQ(find_max(nan_later, 3), 1.0);
}

TEST(PocsOps, RmseSumsSquaredDifferencesInIndexOrder) {
    const double a[] = {1.0, 2.0, 3.0};
    const double b[] = {1.0, 2.0, 5.0};
    EXPECT_EQ(compute_rmse(a, b, 3), std::sqrt(4.0 / 3.0));
    // In index order each 1.0 is lost against 1e16; summed pairwise they would count.
    const double c[] = {1e8, 1.0, -1.0};
    const double d[] = {0.0, 0.0, 0.0};
    EXPECT_EQ(compute_rmse(c, d, 3), std::sqrt(1e16 / 3.0));
}

TEST(PocsOps, RestoreMeasuredPutsBackOnlySamplesWithANonZeroRealPart) {
    const double re[] = {0.0, -0.0, 1.5, NaN};
    const double im[] = {7.0, 8.0, -2.0, 3.0};
    double est_re[] = {10.0, 11.0, 12.0, 13.0};
    double est_im[] = {20.0, 21.0, 22.0, 23.0};
    restore_measured(est_re, est_im, re, im, 4);
    EXPECT_EQ(est_re[0], 10.0);  // acquired with real part 0.0: never restored
    EXPECT_EQ(est_im[0], 20.0);
    EXPECT_EQ(est_re[1], 11.0);
    EXPECT_EQ(est_im[1], 21.0);
    EXPECT_EQ(est_re[2], 1.5);
    EXPECT_EQ(est_im[2], -2.0);
    EXPECT_TRUE(std::isnan(est_re[3]));  // NaN counts as unequal to 0.0
    EXPECT_EQ(est_im[3], 3.0);
}

}  // namespace
