/*
 * Tests the k-space samplers in process: points, whole rows and 3-D lines along x. It checks how
 * many units are held, that each unit is held whole, that the centre is held with density 1.0,
 * exact patterns for small sizes, the density formula, and refusals for parameters under which
 * drawing could not end. The sample helper resets the shared generator rng before each call, so
 * every result repeats that of a fresh program. Sampling fills re, im, pdf and mask of a
 * kspace_sampling, and unheld positions must end with re and im at zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "phantom.h"
#include "sampling.h"

namespace {

// depth 1 gives a 2-D image; count multiplies in size_t, so large volumes do not overflow int.
struct volume_size {
    int width, height, depth;
    std::size_t count() const { return static_cast<std::size_t>(width) * height * depth; }
};

// One sampler call as a program makes it: fresh generator, re = image, im and mask 0.0.
kspace_sampling sample(kspace_sampler sampler, volume_size size, double rate, double fwhm,
                       const std::vector<double>& image) {
    // The image goes into re, and sample_kspace leaves the spectrum only at held points, as the
    // tests below check.
    rng = rng_state{};
    kspace_sampling k{image, doubles(size.count()), doubles(size.count()), doubles(size.count())};
    sample_kspace(sampler, k, size.width, size.height, size.depth, rate, fwhm);
    return k;
}

kspace_sampling sample(kspace_sampler sampler, volume_size size, double rate, double fwhm) {
    return sample(sampler, size, rate, fwhm, make_phantom_3d(size.width, size.height, size.depth));
}

// Counts mask entries exactly equal to 1.0.
std::size_t held_points(const kspace_sampling& k) {
    std::size_t held = 0;
    for (double m : k.mask) held += m == 1.0 ? 1 : 0;
    return held;
}

// Number of units held, after checking that every unit is held whole or not at all.
std::size_t held_units(kspace_sampler sampler, volume_size size, const kspace_sampling& k) {
    // A unit is one point for the points sampler, otherwise width consecutive values along x, as
    // rows and 3-D lines both span the full width; every entry must equal the unit's first, which
    // decides whether the unit is held.
    const std::size_t length = sampler == kspace_sampler::points ? 1 : static_cast<std::size_t>(size.width);
    std::size_t units = 0;
    for (std::size_t base = 0; base < size.count(); base += length) {
        for (std::size_t x = 1; x < length; ++x) EXPECT_EQ(k.mask[base + x], k.mask[base]) << "unit at " << base;
        units += k.mask[base] == 1.0 ? 1 : 0;
    }
    return units;
}

// Row-major index of (W/2, H/2, D/2); for 16 x 16 x 1 that is 8 · 16 + 8 = 136.
std::size_t centre_index(volume_size s) {
    return (static_cast<std::size_t>(s.depth / 2) * s.height + s.height / 2) * s.width + s.width / 2;
}

// The units held as text, '1' for held and '0' for not: rows as one line over y,
// points as a line over x for each y, 3-D lines as a line over y for each z.
std::vector<std::string> held_pattern(kspace_sampler sampler, volume_size size, const kspace_sampling& k) {
    // per_line is the width for points and the height otherwise; for rows over 4 x 16 the single
    // line has 16 characters, one per y. exchange pushes a full line and empties it, and a partial
    // last line would be dropped.
    const std::size_t length = sampler == kspace_sampler::points ? 1 : static_cast<std::size_t>(size.width);
    const std::size_t per_line = static_cast<std::size_t>(sampler == kspace_sampler::points ? size.width : size.height);
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t base = 0; base < size.count(); base += length) {
        line += k.mask[base] == 1.0 ? '1' : '0';
        if (line.size() == per_line) lines.push_back(std::exchange(line, {}));
    }
    return lines;
}

// pattern is compared only when nonempty; otherwise only expected_units is pinned.
struct sampler_case {
    const char* name;
    kspace_sampler sampler;
    volume_size size;  // the line sampler's count does not depend on the readout width
    double rate;
    std::size_t expected_units;
    std::vector<std::string> pattern;  // as held_pattern gives it; empty where only the count is pinned
};

void PrintTo(const sampler_case& c, std::ostream* os) { *os << c.name; }

class SamplerCounts : public testing::TestWithParam<sampler_case> {};

// held_points must be units times unit length, e.g. 128 rows of 256 points for rows_half_of_256.
TEST_P(SamplerCounts, HoldTheTargetOfWholeUnitsWithTheCentreAcquired) {
    const sampler_case& c = GetParam();
    const kspace_sampling k = sample(c.sampler, c.size, c.rate, 0.5);
    EXPECT_EQ(held_units(c.sampler, c.size, k), c.expected_units);
    const std::size_t per_unit = c.sampler == kspace_sampler::points ? 1 : static_cast<std::size_t>(c.size.width);
    EXPECT_EQ(held_points(k), c.expected_units * per_unit);
    EXPECT_EQ(k.mask[centre_index(c.size)], 1.0);
    EXPECT_EQ(k.pdf[centre_index(c.size)], 1.0);
    if (!c.pattern.empty()) {
        EXPECT_EQ(held_pattern(c.sampler, c.size, k), c.pattern);
    }
    // Nothing is left where nothing was acquired, and the mask holds only 0.0 and 1.0.
    for (std::size_t i = 0; i < c.size.count(); ++i) {
        ASSERT_TRUE(k.mask[i] == 0.0 || k.mask[i] == 1.0);
        if (k.mask[i] == 0.0) {
            ASSERT_TRUE(k.re[i] == 0.0 && k.im[i] == 0.0) << i;
        }
    }
}

// Targets truncate: 256 · 0.5 = 128 rows, 65536 · 0.25 = 16384 points, 256 · 256 · 0.25 = 16384
// lines, 256 · 0.1 = 25.6 gives 25 points, and 32 · 0.4 = 12.8 gives 12 lines; each pattern pins
// the exact sequence of draws.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SamplerCounts,
    testing::Values(sampler_case{"rows_half_of_256", kspace_sampler::rows, {256, 256, 1}, 0.5, 128, {}},
                    sampler_case{"points_quarter_of_65536", kspace_sampler::points, {256, 256, 1}, 0.25, 16384, {}},
                    sampler_case{"lines_quarter_of_65536", kspace_sampler::lines_3d, {2, 256, 256}, 0.25, 16384, {}},
                    sampler_case{"rows_rate_one", kspace_sampler::rows, {8, 32, 1}, 1.0, 32, {}},
                    sampler_case{"points_rate_one", kspace_sampler::points, {16, 16, 1}, 1.0, 256, {}},
                    sampler_case{"lines_rate_one", kspace_sampler::lines_3d, {4, 8, 8}, 1.0, 64, {}},
                    sampler_case{"points_truncated_target", kspace_sampler::points, {16, 16, 1}, 0.1, 25, {}},
                    sampler_case{"rows_pattern", kspace_sampler::rows, {4, 16, 1}, 0.5, 8, {"0000011110111100"}},
                    // Acquired units as text; the axes differ in length, so drawing the
                    // two coordinates in the other order gives another pattern.
                    sampler_case{"points_pattern",
                                 kspace_sampler::points,
                                 {16, 8, 1},
                                 0.25,
                                 32,
                                 {"0000100000000010", "0000000100100100", "0010000111110100", "0000010101110000",
                                  "1000101011000000", "0001010110010100", "0000000010010100", "0000000010000000"}},
                    sampler_case{"lines_pattern",
                                 kspace_sampler::lines_3d,
                                 {2, 8, 4},
                                 0.4,
                                 12,
                                 {"00010010", "00110100", "11011100", "00001100"}}),
    [](const testing::TestParamInfo<sampler_case>& param) { return std::string(param.param.name); });

// Each target is below two, e.g. 16 · 1.99/16 = 1.99 rows, 256 · 1.9/256 = 1.9 points and 64 ·
// 0.03 = 1.92 lines, so only the centre is held; rng.last and rng.has_spare still zero after the
// reset show no number was drawn.
TEST(Samplers, TargetOfOneOrLessHoldsOnlyTheCentreAndDrawsNothing) {
    const volume_size image{16, 16, 1};
    const volume_size volume{4, 8, 8};
    const struct {
        kspace_sampler sampler;
        volume_size size;
        double rate;
    } cases[] = {
        {kspace_sampler::rows, image, 0.0},         {kspace_sampler::rows, image, 1.99 / 16},
        {kspace_sampler::points, image, 1.9 / 256}, {kspace_sampler::points, image, -0.5},
        {kspace_sampler::lines_3d, volume, 0.03},
    };
    for (const auto& c : cases) {
        const kspace_sampling k = sample(c.sampler, c.size, c.rate, 0.5);
        EXPECT_EQ(held_units(c.sampler, c.size, k), 1u) << c.rate;
        EXPECT_EQ(k.mask[centre_index(c.size)], 1.0);
        EXPECT_EQ(rng.last, 0) << "a random number was drawn at rate " << c.rate;
        EXPECT_EQ(rng.has_spare, 0);
    }
}

TEST(Samplers, WidthFactorIsTheFullWidthAtHalfMaximumConversion) {
    // 0.5 / 2.35482… = 0.21233…: the half width divided by the factor between full width at half
    // maximum and standard deviation.
    EXPECT_EQ(sampling_width_factor(0.5), 0.21233045007200477);
    EXPECT_EQ(sampling_width_factor(1.0), 1.0 / 2.3548200450309493);
}

TEST(Samplers, DensityFormulasPeakAtOneAndUnderflowFarOut) {
    const double s = sampling_width_factor(0.5);
    {
        // Row density is exp(−d²/q), d being the distance from the centre row 32 and q = 2 · H² ·
        // s², the same for every x in the row.
        const kspace_sampling k = sample(kspace_sampler::rows, {8, 64, 1}, 0.25, 0.5);
        EXPECT_EQ(k.pdf[32 * 8 + 3], 1.0);
        const double q = static_cast<double>(2 * 64 * 64) * s * s;
        for (int y : {0, 10, 31, 33, 63}) {
            const int d = 32 - y;
            for (int x = 0; x < 8; ++x) EXPECT_EQ(k.pdf[y * 8 + x], std::exp(-(d * d) / q)) << y;
        }
    }
    {
        // Isotropic in points, from sqrt(W·H)·s, although the draws spread W·s and H·s.
        const kspace_sampling k = sample(kspace_sampler::points, {64, 16, 1}, 0.25, 0.5);
        // For points q uses W · H, not either axis alone; (3, 4) from the centre has r² = 25.
        const double q = static_cast<double>(2 * 64 * 16) * s * s;
        const double r = std::sqrt(static_cast<double>(3 * 3 + 4 * 4));
        EXPECT_EQ(k.pdf[(8 - 4) * 64 + 32 + 3], std::exp(-(r * r) / q));
        // 5 to the right and 5 up give equal density, so the density is isotropic although the
        // axes differ.
        EXPECT_EQ(k.pdf[8 * 64 + 32 + 5], k.pdf[(8 - 5) * 64 + 32]);
        EXPECT_EQ(k.pdf[8 * 64 + 32], 1.0);
    }
    {
        const kspace_sampling k = sample(kspace_sampler::lines_3d, {4, 16, 8}, 0.25, 0.5);
        // For 3-D lines the distance is taken over y and z with q = 2 · H · D · s², equal along x.
        const double q = static_cast<double>(2 * 16 * 8) * s * s;
        const double r = std::sqrt(static_cast<double>(2 * 2 + 3 * 3));
        for (int x = 0; x < 4; ++x) EXPECT_EQ(k.pdf[((4 - 3) * 16 + 8 + 2) * 4 + x], std::exp(-(r * r) / q));
        EXPECT_EQ(k.pdf[centre_index({4, 16, 8})], 1.0);
    }
    {
        // s ≈ 0.01 / 2.3548 gives q ≈ 2.36; the corner has r² = 2 · 128² = 32768, so exp(−13880)
        // underflows to 0.0 while the centre's neighbour stays positive. Rate 0 needs no draws, so
        // the narrow width is accepted.
        const kspace_sampling k = sample(kspace_sampler::points, {256, 256, 1}, 0.0, 0.01);
        EXPECT_EQ(k.pdf[0], 0.0);
        EXPECT_GT(k.pdf[128 * 256 + 129], 0.0);
    }
}

// Noise comes from draw_uniform on its own seed −7, shifted by −0.5; equal mask and pdf for
// phantom and noise show the image never affects the draws.
TEST(Samplers, PatternDependsOnlyOnSizesRateAndWidthAndKeepsTheSpectrum) {
    const volume_size size{32, 32, 1};
    std::vector<double> noise(size.count());
    std::int32_t seed = -7;
    for (double& v : noise) v = draw_uniform(&seed) - 0.5;
    const kspace_sampling a = sample(kspace_sampler::points, size, 0.3, 0.4, make_phantom_2d(32, 32));
    const kspace_sampling b = sample(kspace_sampler::points, size, 0.3, 0.4, noise);
    EXPECT_EQ(a.mask, b.mask);
    EXPECT_EQ(a.pdf, b.pdf);
    doubles re = noise, im(size.count());
    // Held samples must equal the forward centred FFT (+1) of the image bit for bit.
    fft_2d_centred(+1, re.data(), im.data(), 32, 32);
    for (std::size_t i = 0; i < size.count(); ++i) {
        if (b.mask[i] == 1.0) {
            ASSERT_EQ(b.re[i], re[i]) << i;
            ASSERT_EQ(b.im[i], im[i]) << i;
        }
    }
}

// A centred impulse transforms to 1 + 0i at every point, so re must equal the mask and im stay
// zero everywhere.
TEST(Samplers, ImpulseAtTheCentreGivesOneAtEveryAcquiredPoint) {
    const struct {
        kspace_sampler sampler;
        volume_size size;
    } cases[] = {{kspace_sampler::rows, {16, 32, 1}},
                 {kspace_sampler::points, {32, 16, 1}},
                 {kspace_sampler::lines_3d, {8, 16, 8}}};
    for (const auto& c : cases) {
        std::vector<double> impulse(c.size.count(), 0.0);
        impulse[centre_index(c.size)] = 1.0;
        const kspace_sampling k = sample(c.sampler, c.size, 0.4, 0.5, impulse);
        for (std::size_t i = 0; i < c.size.count(); ++i) {
            ASSERT_EQ(k.re[i], k.mask[i]) << i;
            ASSERT_EQ(k.im[i], 0.0) << i;
        }
    }
}

// 131072 · 0.02 = 2621 points are drawn; mean distances along x over along y should near 512 / 256
// = 2, with 0.15 for random scatter.
TEST(Samplers, PointDrawsSpreadTwiceAsFarAlongTheWiderAxis) {
    // W = 512, H = 256: draws spread 512·s along x and 256·s along y.
    const kspace_sampling k = sample(kspace_sampler::points, {512, 256, 1}, 0.02, 0.5);
    double sum_x = 0.0, sum_y = 0.0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 512; ++x) {
            if (k.mask[static_cast<std::size_t>(y) * 512 + x] == 0.0) continue;
            sum_x += std::abs(x - 256);
            sum_y += std::abs(y - 128);
        }
    }
    EXPECT_NEAR(sum_x / sum_y, 2.0, 0.15);
    // The density spreads sqrt(512·256)·s along both axes.
    EXPECT_EQ(k.pdf[128 * 512 + 256 + 100], k.pdf[(128 - 100) * 512 + 256]);
}

// Each call must exit with status 1 and print the message on standard error; anchored regexes
// check the whole text. 16 · 1.07 = 17.12 truncates to 17 rows, more than exist, while 16 · 1.05 =
// 16.8 is accepted further down.
TEST(SamplersDeath, ParametersForWhichDrawingCannotEndAreRefused) {
    volume_size size{16, 16, 1};
    kspace_sampling k{doubles(256), doubles(256), doubles(256), doubles(256)};
    auto run = [&](kspace_sampler sampler, double rate, double fwhm) {
        sample_kspace(sampler, k, size.width, size.height, 1, rate, fwhm);
    };
    EXPECT_EXIT(run(kspace_sampler::points, 1.5, 0.5), testing::ExitedWithCode(1),
                "^ Error : sampling rate above 1 \\[1\\.500000\\]\\.\n$");
    EXPECT_EXIT(run(kspace_sampler::rows, 1.07, 0.5), testing::ExitedWithCode(1), "sampling rate above 1");
    EXPECT_EXIT(run(kspace_sampler::rows, std::nan(""), 0.5), testing::ExitedWithCode(1),
                "^ Error : sampling rate not a number \\[nan\\]\\.\n$");
    EXPECT_EXIT(run(kspace_sampler::points, 0.5, 0.0), testing::ExitedWithCode(1),
                "^ Error : PDF half width must be finite and non-zero \\[0\\.000000\\]\\.\n$");
    EXPECT_EXIT(run(kspace_sampler::rows, 0.5, std::nan("")), testing::ExitedWithCode(1), "PDF half width");
    // A density so narrow that the corners would take practically forever is
    // refused at once, before the transform, instead of after endless draws.
    EXPECT_EXIT(run(kspace_sampler::points, 1.0, 0.05), testing::ExitedWithCode(1),
                "^ Error : PDF half width too narrow for the rate \\[about [0-9.e+]+ draws expected\\]\\.\n$");
    EXPECT_EXIT(run(kspace_sampler::lines_3d, 1.0, 0.05), testing::ExitedWithCode(1), "too narrow for the rate");
}

TEST(SamplingBound, LimitsFollowTheHitProbabilitiesOfTheMissingUnits) {
    // One unit hit with p = 1e-3: typically ~700 attempts; the limit leaves room
    // for the run that needs ln(1e9)/p ≈ 20700 of them.
    const long long one = sampling_attempt_limit({1e-3}, 1);
    EXPECT_GT(one, 2 * 20000);
    EXPECT_LT(one, 2 * 22000 + 1000000);
    // The rarest unit need not be drawn when the slack allows leaving it out.
    EXPECT_LT(sampling_attempt_limit({0.5, 0.5, 1e-20}, 2), 1001000);
    EXPECT_EQ(sampling_attempt_limit({1e-3}, 0), 0);
    // The probabilities of an axis sum to the share of draws that land on it.
    const std::vector<double> axis = axis_hit_probabilities(8, 1.0);
    double total = 0.0;
    for (double p : axis) total += p;
    EXPECT_NEAR(total, 1.0 - 0.5 * std::erfc(4.0 / std::sqrt(2.0)) - 0.5 * std::erfc(5.0 / std::sqrt(2.0)), 1e-12);
    EXPECT_EQ(axis_hit_probabilities(8, 0.0), (std::vector<double>{0, 0, 0, 0, 1, 0, 0, 0}));
}

// A hit probability of 1e-12 is refused for its expected count; two needed units when only one can
// ever be hit is refused as unreachable.
TEST(SamplingBoundDeath, UnitsThatNoDrawReachesOrThatTakeForeverAreRefused) {
    EXPECT_EXIT(sampling_attempt_limit({1e-12}, 1), testing::ExitedWithCode(1),
                "PDF half width too narrow for the rate \\[about");
    EXPECT_EXIT(sampling_attempt_limit({0.5, 0.0, 0.0}, 2), testing::ExitedWithCode(1),
                "^ Error : PDF half width too narrow for the rate \\[some units can never be drawn\\]\\.\n$");
}

TEST(Samplers, RateJustAboveOneStillReachesEveryUnit) {
    // 16 · 1.05 truncates to 16: every row, which can be reached.
    const kspace_sampling k = sample(kspace_sampler::rows, {4, 16, 1}, 1.05, 0.5);
    EXPECT_EQ(held_units(kspace_sampler::rows, {4, 16, 1}, k), 16u);
    // fwhm 0 is harmless while nothing has to be drawn.
    const kspace_sampling centre = sample(kspace_sampler::points, {16, 16, 1}, 0.0, 0.0);
    EXPECT_EQ(held_points(centre), 1u);
}

}  // namespace
