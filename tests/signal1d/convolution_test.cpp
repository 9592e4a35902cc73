// The convolution of sig_intuitive against the plain sum it stands for, bit for
// bit, at sizes that take every edge of the index's wrap, of the vector blocks
// and of the chunks of o.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "signal1d.h"
#include "test_values.h"

namespace {

// The sum as sig_intuitive states it: for every h, from 0.0, o ascending.
std::vector<double> convolve_plain(const std::vector<double>& psf, const std::vector<double>& th) {
    const std::size_t n = psf.size();
    std::vector<double> conv(n);
    for (std::size_t h = 0; h < n; ++h) {
        conv[h] = 0.0;
        for (std::size_t o = 0; o < n; ++o) conv[h] = psf[(h + (3 * n) / 2 - o) % n] * th[o] + conv[h];
    }
    return conv;
}

// Values of both signs from 1e-8 to 1e8, so that any other order of a sum
// shows in its last bits.
std::vector<double> spread_values(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> exponent(-8.0, 8.0);
    std::vector<double> v(n);
    for (double& x : v) x = std::pow(10.0, exponent(gen)) * (gen() % 2 == 0 ? 1.0 : -1.0);
    return v;
}

struct convolution_case {
    const char* what;
    std::vector<double> psf, th;
};

constexpr double INF = std::numeric_limits<double>::infinity();

// Products that are signed zeros (some sums only of −0.0, which from +0.0 stay
// +0.0), infinities of both signs meeting in one sum, and NaNs.
std::vector<convolution_case> cases_of(std::size_t n) {
    std::vector<convolution_case> cases;
    cases.push_back({"spread values", spread_values(n, 1), spread_values(n, 2)});

    // Every product −0.0: every sum is +0.0, as it starts.
    convolution_case negative_zeros{"products all -0.0", spread_values(n, 3), std::vector<double>(n, -0.0)};
    for (double& x : negative_zeros.psf) x = std::fabs(x);
    cases.push_back(negative_zeros);

    convolution_case zeros{"signed zeros", spread_values(n, 3), std::vector<double>(n, -0.0)};
    for (std::size_t i = 0; i < n; i += 2) zeros.psf[i] = (i / 2) % 2 == 0 ? -0.0 : 0.0;
    for (std::size_t i = 0; i < n; i += 5) zeros.th[i] = 0.0;
    zeros.th[n / 3] = 2.5;
    cases.push_back(zeros);

    convolution_case infinities{"infinities", spread_values(n, 4), spread_values(n, 5)};
    infinities.psf[n - 1] = INF;
    infinities.psf[n / 2] = -INF;
    cases.push_back(infinities);

    convolution_case nan{"a NaN and an infinity times zero", spread_values(n, 6), spread_values(n, 7)};
    nan.th[n / 4] = std::numeric_limits<double>::quiet_NaN();
    nan.psf[0] = INF;
    nan.th[n - 1] = -0.0;
    cases.push_back(nan);
    return cases;
}

}  // namespace

// Which NaN a sum ends with may depend on the operand order that the compiler
// chose for a product or a sum, so a NaN matches any NaN; every other value
// must have the plain form's bits, the sign of a zero included.
TEST(Convolution, GivesThePlainSumsBitForBit) {
    for (std::size_t n : {1, 2, 3, 4, 7, 8, 31, 32, 33, 36, 100, 1024, 1061, 2085}) {
        for (const convolution_case& c : cases_of(n)) {
            const std::vector<double> expected = convolve_plain(c.psf, c.th);
            std::vector<double> conv(n, 7.0);
            convolve_with_psf(c.psf.data(), c.th.data(), conv.data(), n);
            std::size_t differing = 0;
            for (std::size_t h = 0; h < n; ++h) {
                const bool same = std::isnan(expected[h]) ? std::isnan(conv[h]) : same_bits(conv[h], expected[h]);
                if (!same && differing++ < 3)
                    ADD_FAILURE() << c.what << ", n " << n << ", h " << h << ": " << conv[h] << " against "
                                  << expected[h];
            }
            EXPECT_EQ(differing, 0u) << c.what << ", n " << n;
        }
    }
}

// The fixtures reach what they are for: sums of −0.0 products alone,
// infinities of both signs, and NaNs among the plain results.
TEST(Convolution, FixturesMeetTheirSpecialValues) {
    const std::size_t n = 100;
    const std::vector<convolution_case> cases = cases_of(n);
    const auto count = [](const std::vector<double>& v, auto pick) {
        std::size_t k = 0;
        for (double x : v) k += pick(x) ? 1 : 0;
        return k;
    };
    const std::vector<double> zeros = convolve_plain(cases[1].psf, cases[1].th);
    EXPECT_EQ(count(zeros, [](double x) { return same_bits(x, 0.0); }), n);
    const std::vector<double> infinities = convolve_plain(cases[3].psf, cases[3].th);
    EXPECT_GT(count(infinities, [](double x) { return x == INF; }), 0u);
    EXPECT_GT(count(infinities, [](double x) { return x == -INF; }), 0u);
    EXPECT_GT(count(infinities, [](double x) { return std::isnan(x); }), 0u);
    const std::vector<double> nans = convolve_plain(cases[4].psf, cases[4].th);
    EXPECT_EQ(count(nans, [](double x) { return std::isnan(x); }), n);
}
