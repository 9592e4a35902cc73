#include "pocs_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "test_values.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(SoftThreshold, ZeroesBelowShrinksAboveAndKeepsTheSignAtEqualMagnitude) {
    const struct {
        double x, t, expected;
    } cases[] = {
        {0.5, 1.0, 0.0},
        {-0.5, 1.0, 0.0},  // below: +0.0 whatever the sign
        {1.0, 1.0, 0.0},
        {-1.0, 1.0, -0.0},  // equal magnitude: a zero with the element's sign
        {3.0, 1.0, (2.0 / 3.0) * 3.0},
        {-0.3, 0.1, ((0.3 - 0.1) / 0.3) * -0.3},  // quotient first
        {0.0, 1.0, 0.0},
        {-0.0, 1.0, 0.0},
        {2.5, 0.0, 2.5},
        {0.0, 0.0, 0.0},
        {-0.0, 0.0, -0.0},  // ratio 0 keeps every element
        {-2.0, -0.5, -2.5},
        {0.0, -0.5, 0.0},  // negative threshold: magnitudes grow, exact zeros stay
        {NaN, 1.0, NaN},
        {1.0, NaN, NaN},
        {0.0, NaN, NaN},  // NaN spreads, zeros included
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

// The threshold is the ratio times the real part's signed maximum, found before
// either part is shrunk: a threshold from the magnitudes, from the imaginary
// part or from the shrunk real part would move every non-zero value here.
TEST(PocsOps, ThresholdTakenFromTheLargestRealValueForBothParts) {
    const struct {
        std::vector<double> re, im;
        double ratio;
        std::vector<double> re_expected, im_expected;
    } cases[] = {
        // m = 2.0, tau = 0.02; |−3.0| and 2.5 are larger but play no part.
        {{2.0, 0.015, 1.0, -3.0}, {-0.5, 0.0, 2.5, 0.01}, 0.01, {1.98, 0.0, 0.98, -2.98}, {-0.48, 0.0, 2.48, 0.0}},
        // The maximum later in the array: m = 4.0, tau = 0.4.
        {{0.5, 4.0, -1.0}, {0.1, -0.2, 3.0}, 0.1, {0.1, 3.6, -0.6}, {0.0, 0.0, 2.6}},
        // A negative maximum, m = −1.0, tau = −0.5: every magnitude grows, exact zeros stay.
        {{-4.0, -1.0, -2.0}, {0.5, 0.0, -1.0}, 0.5, {-4.5, -1.5, -2.5}, {1.0, 0.0, -1.5}},
    };
    for (const auto& c : cases) {
        std::vector<double> re = c.re, im = c.im;
        soft_threshold_by_max(re.data(), im.data(), re.size(), c.ratio);
        for (std::size_t i = 0; i < re.size(); ++i) {
            EXPECT_DOUBLE_EQ(re[i], c.re_expected[i]) << "ratio " << c.ratio << ", re[" << i << "]";
            EXPECT_DOUBLE_EQ(im[i], c.im_expected[i]) << "ratio " << c.ratio << ", im[" << i << "]";
        }
    }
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

namespace {

std::vector<double> awkward_values() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  -0.5,
                                  3.0,
                                  -3.0,
                                  1e-310,
                                  -1e-310,
                                  1e300,
                                  -1e300,
                                  NaN,
                                  -NaN,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    std::int32_t seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        seed = static_cast<std::int32_t>((static_cast<std::int64_t>(seed) * 16807) % 2147483647);
        values.push_back((seed % 2 == 0 ? 1.0 : -1.0) * static_cast<double>(seed % 10007) / 1000.0);
    }
    return values;
}

TEST(PocsOpsVectorised, SoftThresholdGivesThePlainFormulaBitForBit) {
    const std::vector<double> values = awkward_values();
    for (double t : {1.0, 0.5, 3.0, 0.0, -0.0, -0.5, 1e-310, NaN, std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), 5.003}) {
        std::vector<double> fast = values;
        soft_threshold(fast.data(), fast.size(), t);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double plain = soft_threshold_value(values[i], t);
            // A NaN stays a NaN; which operand's sign it carries is the compiler's choice in both forms.
            ASSERT_TRUE(same_bits(fast[i], plain) || (std::isnan(fast[i]) && std::isnan(plain)))
                << values[i] << " at " << t << ": " << fast[i] << " vs " << plain;
        }
    }
}

TEST(PocsOpsVectorised, RestoreMeasuredGivesThePlainLoopBitForBit) {
    const std::vector<double> values = awkward_values();
    std::vector<double> re = values, im(values.size()), est_re(values.size()), est_im(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i % 3 == 0) re[i] = i % 2 == 0 ? 0.0 : -0.0;
        im[i] = static_cast<double>(i) * 0.25;
        est_re[i] = -static_cast<double>(i);
        est_im[i] = static_cast<double>(i) + 0.5;
    }
    std::vector<double> plain_re = est_re, plain_im = est_im;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (re[i] != 0.0) {
            plain_re[i] = re[i];
            plain_im[i] = im[i];
        }
    }
    restore_measured(est_re.data(), est_im.data(), re.data(), im.data(), values.size());
    EXPECT_EQ(std::memcmp(est_re.data(), plain_re.data(), values.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(est_im.data(), plain_im.data(), values.size() * sizeof(double)), 0);
}

}  // namespace

namespace {

TEST(PocsOpsVectorised, FindMaxGivesThePlainScanBitForBit) {
    const std::vector<double> pool = awkward_values();
    const double specials[] = {0.0, -0.0, NaN, -1.0, 2.0, std::numeric_limits<double>::infinity()};
    std::int32_t seed = 99;
    auto next = [&seed](int bound) {
        seed = static_cast<std::int32_t>((static_cast<std::int64_t>(seed) * 16807) % 2147483647);
        return static_cast<std::size_t>(seed % bound);
    };
    for (int trial = 0; trial < 3000; ++trial) {
        const std::size_t n = 1 + next(40);
        std::vector<double> values(n);
        const bool zeros_only = trial % 3 == 0;  // ties of +0.0 and -0.0 in every lane
        for (double& v : values) {
            if (zeros_only)
                v = next(2) == 0 ? 0.0 : (next(4) == 0 ? -1.0 : -0.0);
            else
                v = next(5) == 0 ? specials[next(6)] : pool[next(static_cast<int>(pool.size()))];
        }
        const double plain = find_max_plain(values.data(), n);
        const double fast = find_max(values.data(), n);
        ASSERT_TRUE(same_bits(fast, plain)) << "trial " << trial << ": " << fast << " vs " << plain;
    }
}

}  // namespace
