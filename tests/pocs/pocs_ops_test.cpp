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

// NaNs of both signs and two payloads, for the bits a NaN result carries.
const double NEGATIVE_NAN = double_with_bits(0xfff8000000000123ULL);
const double PAYLOAD_NAN = double_with_bits(0x7ff8000000000456ULL);

TEST(PocsOpsVectorised, SoftThresholdGivesThePlainFormulaBitForBit) {
    std::vector<double> values = awkward_values();
    values.insert(values.begin() + 5, {NEGATIVE_NAN, PAYLOAD_NAN, -1e-310, NEGATIVE_NAN});
    for (double t : {1.0, 0.5, 3.0, 0.0, -0.0, -0.5, 1e-310, NaN, NEGATIVE_NAN, PAYLOAD_NAN,
                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 5.003}) {
        // Every start and a length of every remainder, so that each element is
        // met in every lane and in the tail after the last whole vector.
        for (std::size_t start = 0; start < 5; ++start)
            for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, std::size_t{11},
                                  values.size() - start}) {
                std::vector<double> fast(values.begin() + static_cast<std::ptrdiff_t>(start),
                                         values.begin() + static_cast<std::ptrdiff_t>(start + n));
                soft_threshold(fast.data(), n, t);
                for (std::size_t i = 0; i < n; ++i) {
                    const double plain = soft_threshold_value(values[start + i], t);
                    ASSERT_TRUE(same_bits(fast[i], plain)) << values[start + i] << " at " << t << " (element " << i
                                                           << " of " << n << "): " << fast[i] << " vs " << plain;
                }
            }
    }
}

// A NaN result is the NaN of (|x| − t) / |x|, not whichever factor of the
// product the compiler put first: the NaN of |x| (sign cleared), else that of t.
TEST(PocsOpsVectorised, SoftThresholdGivesTheQuotientsNaN) {
    const struct {
        double x, t, expected;
    } cases[] = {
        {NEGATIVE_NAN, 1.0, double_with_bits(0x7ff8000000000123ULL)},
        {NEGATIVE_NAN, -1.0, double_with_bits(0x7ff8000000000123ULL)},
        {PAYLOAD_NAN, 0.5, PAYLOAD_NAN},
        {-2.0, NEGATIVE_NAN, NEGATIVE_NAN},
        {3.0, PAYLOAD_NAN, PAYLOAD_NAN},
        {NEGATIVE_NAN, PAYLOAD_NAN, double_with_bits(0x7ff8000000000123ULL)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(same_bits(soft_threshold_value(c.x, c.t), c.expected)) << c.x << " at " << c.t;
        std::vector<double> row(9, c.x);  // two whole vectors and a tail
        soft_threshold(row.data(), row.size(), c.t);
        for (double v : row) ASSERT_TRUE(same_bits(v, c.expected)) << c.x << " at " << c.t << " gave " << v;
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
    // Lengths of every remainder, so that the tail after the last whole vector is met too.
    for (std::size_t n :
         {std::size_t{1}, std::size_t{3}, std::size_t{6}, std::size_t{7}, values.size() - 1, values.size()}) {
        std::vector<double> fast_re = est_re, fast_im = est_im;
        restore_measured(fast_re.data(), fast_im.data(), re.data(), im.data(), n);
        EXPECT_EQ(std::memcmp(fast_re.data(), plain_re.data(), n * sizeof(double)), 0) << n;
        EXPECT_EQ(std::memcmp(fast_im.data(), plain_im.data(), n * sizeof(double)), 0) << n;
        // Nothing past n is touched.
        EXPECT_EQ(std::memcmp(fast_re.data() + n, est_re.data() + n, (values.size() - n) * sizeof(double)), 0) << n;
        EXPECT_EQ(std::memcmp(fast_im.data() + n, est_im.data() + n, (values.size() - n) * sizeof(double)), 0) << n;
    }
}

}  // namespace

namespace {

// Long enough for the interleaved scans, each built so that a slip in them shows.
TEST(PocsOpsVectorised, FindMaxKeepsTheFirstLargestElement) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::vector<double> values;
        double expected;
    } cases[] = {
        {"-0.0 first, nothing greater", {-0.0, -1.0, -2.0, -0.0, -3.0, -1.0, -2.0, -0.0, -3.0, -4.0}, -0.0},
        {"-0.0 first, +0.0 later is not greater", {-0.0, 0.0, -2.0, -1.0, -3.0, 0.0, -2.0, -0.0, 0.0}, -0.0},
        {"+0.0 in one lane, -0.0 in another", {-1.0, -0.0, 0.0, -2.0, -3.0, -1.0, -2.0, -3.0, -4.0}, -0.0},
        {"-0.0 in one lane, +0.0 in another", {-1.0, 0.0, -0.0, -2.0, -3.0, -1.0, -2.0, -3.0, -4.0}, 0.0},
        {"NaNs never replace", {1.0, NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN}, 1.0},
        {"NaN first stays", {NaN, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0}, NaN},
        {"largest in the tail", {0.0, 1.0, 2.0, 3.0, 4.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, 6.0},
        {"largest in the last lane", {0.0, 1.0, 2.0, 3.0, 9.0, 1.0, 2.0, 3.0, 4.0}, 9.0},
        {"-inf throughout", {-inf, -inf, -inf, -inf, -inf, -inf, -inf, -inf, -inf}, -inf},
    };
    for (const auto& c : cases) {
        const double got = find_max(c.values.data(), c.values.size());
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.what;
        else
            EXPECT_TRUE(same_bits(got, c.expected)) << c.what << ": " << got;
        EXPECT_TRUE(same_bits(got, find_max_plain(c.values.data(), c.values.size()))) << c.what;
    }
}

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
