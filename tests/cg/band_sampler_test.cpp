/*
 * Tests sample_kspace_rows_band, which holds whole rows of a centred 2-D spectrum: a central band
 * of rows forced in with density 1.0, then Gaussian-drawn rows until (int)(height·rate) are held,
 * with the Gaussian density stored for every row outside the band. run_band builds the full
 * spectrum of disc_image, restarts the shared generator, runs the sampler and reads the held rows
 * from the centre column of the mask and the band rows from density 1.0. The results are compared
 * with plain_band_sampling and with sample_kspace_rows when the band is one row, and refused rate,
 * width and band values are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "cg_fixture.h"

namespace {

// One sampler run, plus the row sets the tests derive from it; rows and band_rows are read back
// from the mask and pdf, not filled in by the sampler.
struct band_run {
    int width, height;
    std::vector<double> spectrum_re, spectrum_im;  // the full centred k-space
    kspace_sampling k;
    std::set<int> rows, band_rows;  // rows held; rows with density exactly 1.0
};

// spectrum_re starts as disc_image and spectrum_im as zeros, and the transform turns them into the
// full spectrum that held rows must match; the sampler gets a fresh disc_image in k.re and
// transforms its own copy.
band_run run_band(int width, int height, double rate, double fwhm, double band) {
    const std::size_t n = static_cast<std::size_t>(width) * height;
    band_run r{width, height, disc_image(width, height), std::vector<double>(n), {}, {}, {}};
    fft_2d_centred(+1, r.spectrum_re.data(), r.spectrum_im.data(), width, height);
    r.k = {disc_image(width, height), doubles(n), doubles(n), doubles(n)};
    // Restarting the shared generator makes every run draw the same rows, so runs can be compared
    // with each other and with plain_band_sampling.
    rng = rng_state{};
    sample_kspace_rows_band(r.k.re.data(), r.k.im.data(), r.k.pdf.data(), r.k.mask.data(), width, height, rate, fwhm,
                            band);
    for (int y = 0; y < height; ++y) {
        // A row counts as held when its centre-column mask is set; expect_consistent_rows then
        // checks that the whole row agrees.
        if (r.k.mask[static_cast<std::size_t>(y) * width + width / 2] != 0.0) r.rows.insert(y);
        // Density exactly 1.0 in column 0 marks a band row; with no band, the Gaussian's own peak
        // at row height/2 also reads 1.0.
        if (r.k.pdf[static_cast<std::size_t>(y) * width] == 1.0) r.band_rows.insert(y);
    }
    return r;
}

// s is the standard deviation for a full width at half maximum of fwhm, because FWHM = 2·sqrt(2 ln
// 2)·s. The value is exp(−d²/(2·height²·s²)), where d is the integer distance from height/2, so
// fwhm is a share of the height; at y = height/2 the value is exactly 1.0.
double gaussian_row_value(int y, int height, double fwhm) {
    const double s = fwhm / (2.0 * std::sqrt(std::log(2.0) * 2.0));
    const double q = static_cast<double>(2 * height * height) * s * s;
    const double d = height / 2 - y;
    return std::exp(-(d * d) / q);
}

// The rows first to first + count − 1; the set is empty when count ≤ 0.
std::set<int> row_range(int first, int count) {
    std::set<int> rows;
    for (int y = first; y < first + count; ++y) rows.insert(y);
    return rows;
}

// Every row is wholly held (the spectrum's values, mask 1.0) or wholly empty,
// and every row outside the band carries its Gaussian density.
void expect_consistent_rows(const band_run& r, double fwhm) {
    for (int y = 0; y < r.height; ++y) {
        const bool held = r.rows.count(y) != 0;
        const bool in_band = r.band_rows.count(y) != 0;
        for (int x = 0; x < r.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * r.width + x;
            ASSERT_EQ(r.k.mask[i], held ? 1.0 : 0.0) << "row " << y;
            ASSERT_EQ(r.k.re[i], held ? r.spectrum_re[i] : 0.0) << "row " << y;
            ASSERT_EQ(r.k.im[i], held ? r.spectrum_im[i] : 0.0) << "row " << y;
            // The density is compared exactly, so the sampler must compute it with the same
            // operations, in the same order, as gaussian_row_value.
            ASSERT_EQ(r.k.pdf[i], in_band ? 1.0 : gaussian_row_value(y, r.height, fwhm)) << "row " << y;
        }
    }
}

// nc = (int)(256·0.07) = (int)17.92 = 17, and the first band row is 128 − 8 = 120, giving rows 120
// to 136. The target is (int)(256·0.5) = 128, so 128 − 17 = 111 rows are drawn.
TEST(BandSampler, ProgramDefaultsHoldRows120To136AndDraw111More) {
    const band_run r = run_band(16, 256, 0.5, 0.7, 0.07);
    EXPECT_EQ(r.band_rows, row_range(120, 17));
    EXPECT_EQ(r.rows.size(), 128u);
    for (int y : r.band_rows) EXPECT_EQ(r.rows.count(y), 1u) << y;
    expect_consistent_rows(r, 0.7);
}

TEST(BandSampler, BandPlacementAroundTheCentreRow) {
    struct band_case {
        double band;
        int first, count;
    };
    // height 256: nc = (int)(256 · band); first = 128 − nc/2.
    const band_case cases[] = {
        {16.0 / 256, 120, 16}, {0.07, 120, 17}, {2.0 / 256, 127, 2}, {1.5 / 256, 128, 1}, {1.0, 0, 256}};
    for (const band_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "band " << c.band);
        // A rate of 0.0 gives a target of 0, so no row is drawn and only the band is held; for
        // example, band 1.5/256 gives nc = 1 and the single row 128.
        const band_run r = run_band(8, 256, 0.0, 0.5, c.band);
        EXPECT_EQ(r.rows, row_range(c.first, c.count));
        EXPECT_EQ(r.band_rows, row_range(c.first, c.count));
        expect_consistent_rows(r, 0.5);
    }
}

TEST(BandSampler, BandZeroForcesNoRowAndDrawsTheWholeTarget) {
    // Target (int)(64·0.25) = 16, and with nc = 0 all 16 rows are drawn.
    const band_run r = run_band(8, 64, 0.25, 0.5, 0.0);
    EXPECT_EQ(r.rows.size(), 16u);
    EXPECT_EQ(r.band_rows, std::set<int>{32});  // the density's own 1.0 at the centre, no forced row
    expect_consistent_rows(r, 0.5);
    // Here the centre row is drawn at rate 0.25 but not at 0.1: it is not forced.
    EXPECT_EQ(r.rows.count(32), 1u);
    // At rate 0.1 the target is (int)6.4 = 6, and none of the six draws lands on row 32.
    const band_run fewer = run_band(8, 64, 0.1, 0.5, 0.0);
    EXPECT_EQ(fewer.rows.size(), 6u);
    EXPECT_EQ(fewer.rows.count(32), 0u);
    expect_consistent_rows(fewer, 0.5);
}

// The sampler written out from its definition: the band rows with density 1.0,
// then rows drawn one Gaussian deviate each until the target is held, then the
// Gaussian density on every row without one.
kspace_sampling plain_band_sampling(int width, int height, double rate, double fwhm, double band) {
    const std::size_t w = static_cast<std::size_t>(width), n = w * height;
    kspace_sampling k{disc_image(width, height), doubles(n), doubles(n), doubles(n)};
    rng = rng_state{};
    // The spectrum is transformed in place, saved whole in full_re and full_im, then zeroed, so
    // only acquired rows get their values back.
    fft_2d_centred(+1, k.re.data(), k.im.data(), width, height);
    const std::vector<double> full_re = k.re, full_im = k.im;
    std::fill(k.re.begin(), k.re.end(), 0.0);
    std::fill(k.im.begin(), k.im.end(), 0.0);
    // Copies one full row from the saved spectrum and sets the row's mask to 1.0.
    auto acquire_row = [&](int y) {
        for (std::size_t i = y * w; i < (y + 1) * w; ++i) k.re[i] = full_re[i], k.im[i] = full_im[i], k.mask[i] = 1.0;
    };
    const int nc = static_cast<int>(static_cast<double>(height) * band);
    // The band starts at height/2 − nc/2 with integer halving: an even nc puts one more row before
    // the centre than after it, so nc = 2 at height 256 gives rows 127 and 128.
    for (int y = height / 2 - nc / 2; y < height / 2 - nc / 2 + nc; ++y) {
        acquire_row(y);
        for (std::size_t i = y * w; i < (y + 1) * w; ++i) k.pdf[i] = 1.0;
    }
    const double s = fwhm / (2.0 * std::sqrt(std::log(2.0) * 2.0));
    const int target = static_cast<int>(static_cast<double>(height) * rate);
    // spread turns the share-of-height deviation into rows; each standard deviate is scaled by it
    // around row height/2.
    const double spread = height * s;
    // The draws start from a local seed set to RNG_SEED, so every call of this function gives the
    // same rows.
    std::int32_t seed = RNG_SEED;
    // held starts at nc, so a band at or above the target leaves the loop without a draw.
    for (int held = nc; held < target;) {
        const double v = draw_gauss(&seed) * spread + static_cast<double>(height / 2);
        // Positions outside (−1, height) are redrawn; truncation toward zero sends all of (−1, 1)
        // to row 0.
        if (v <= -1.0 || v >= height) continue;
        const int ky = static_cast<int>(v);
        // A row already held, band rows included, is redrawn instead of counted.
        if (k.mask[ky * w + w / 2] != 0.0) continue;
        acquire_row(ky);
        ++held;
    }
    // Only rows whose pdf is still 0.0, that is, rows outside the band, get the Gaussian density;
    // drawn rows get it too.
    for (int y = 0; y < height; ++y)
        if (k.pdf[y * w] == 0.0)
            for (std::size_t i = y * w; i < (y + 1) * w; ++i) k.pdf[i] = gaussian_row_value(y, height, fwhm);
    return k;
}

TEST(BandSampler, GivesTheBitsOfItsWrittenOutForm) {
    struct band_case {
        int width, height;
        double rate, fwhm, band;
    };
    // Cases: the program defaults; no band; a high rate; rate 1.0 at height 64, which must hold
    // all 64 rows; and a band of 1.9/32 that truncates to nc = 1.
    const band_case cases[] = {{16, 256, 0.5, 0.7, 0.07},
                               {8, 64, 0.25, 0.5, 0.0},
                               {32, 128, 0.9, 0.5, 0.1},
                               {8, 64, 1.0, 2.0, 0.3},
                               {16, 32, 0.6, 0.3, 1.9 / 32}};
    for (const band_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", rate " << c.rate << ", fwhm " << c.fwhm
                                        << ", band " << c.band);
        const kspace_sampling expected = plain_band_sampling(c.width, c.height, c.rate, c.fwhm, c.band);
        const band_run r = run_band(c.width, c.height, c.rate, c.fwhm, c.band);
        // All four arrays are compared exactly, so any change in draw order, truncation or density
        // arithmetic shows up here.
        EXPECT_EQ(r.k.re, expected.re);
        EXPECT_EQ(r.k.im, expected.im);
        EXPECT_EQ(r.k.pdf, expected.pdf);
        EXPECT_EQ(r.k.mask, expected.mask);
    }
}

TEST(BandSampler, OneBandRowIsTheRowSampler) {
    const int width = 16, height = 128;
    for (const double rate : {0.3, 0.9}) {
        SCOPED_TRACE(testing::Message() << "rate " << rate);
        // band 1.9/height truncates to nc = 1, the centre row alone, and the result must then
        // match sample_kspace_rows bit for bit at the same width 0.5.
        const band_run r = run_band(width, height, rate, 0.5, 1.9 / height);
        kspace_sampling rows{disc_image(width, height), doubles(r.k.re.size()), doubles(r.k.re.size()),
                             doubles(r.k.re.size())};
        // The generator is restarted again so that the row sampler sees the same draws as the band
        // run.
        rng = rng_state{};
        sample_kspace_rows(rows.re.data(), rows.im.data(), rows.pdf.data(), rows.mask.data(), width, height, rate, 0.5);
        EXPECT_EQ(r.k.re, rows.re);
        EXPECT_EQ(r.k.im, rows.im);
        EXPECT_EQ(r.k.pdf, rows.pdf);
        EXPECT_EQ(r.k.mask, rows.mask);
    }
}

TEST(BandSampler, BandAtOrAboveTheTargetDrawsNothing) {
    // 0.4 · 64 = 25.6 gives 25 band rows; the target 0.3 · 64 = 19 is below it.
    rng = rng_state{};
    const band_run r = run_band(8, 64, 0.3, 0.5, 0.4);
    EXPECT_EQ(rng.last, 0);  // the generator was never started
    EXPECT_EQ(rng.has_spare, 0);
    // nc = 25, so the band starts at 32 − 12 = 20 and covers rows 20 to 44.
    EXPECT_EQ(r.rows, row_range(32 - 12, 25));
    expect_consistent_rows(r, 0.5);
}

// Each refusal exits with code 1 and a message that starts with " Error : ". A zero width is
// refused at rate 0.5 with no band, where 32 rows must be drawn; ZeroWidthIsTaken shows that the
// same width is accepted where no draw beyond the centre is needed.
TEST(BandSamplerDeath, RefusesValuesItCannotTakeBeforeTransforming) {
    struct refused {
        double rate, fwhm, band;
        const char* message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const refused cases[] = {
        {0.5, 0.7, -0.01, "central band share outside 0 to 1"},
        {0.5, 0.7, 1.01, "central band share outside 0 to 1"},
        {0.5, 0.7, nan, "central band share outside 0 to 1"},
        {1.5, 0.7, 0.07, "sampling rate above 1"},
        {0.5, 0.0, 0.07, "PDF half width must be finite and non-zero"},
        {0.5, nan, 0.07, "PDF half width must be finite and non-zero"},
        {0.5, 0.0, 0.0, "PDF half width must be finite and non-zero"},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << ", " << c.fwhm << ", " << c.band);
        EXPECT_EXIT(run_band(8, 64, c.rate, c.fwhm, c.band), testing::ExitedWithCode(1),
                    std::string("^ Error : ") + c.message);
    }
}

// At band 0.2 and height 64, nc = (int)12.8 = 12, covering rows 26 to 37, while the target
// (int)6.4 = 6 is already met. At rate 1/64 the target is 1 row, and a draw at spread 0 gives v =
// 32 exactly.
TEST(BandSampler, ZeroWidthIsTakenWhereNoDrawBeyondTheCentreIsNeeded) {
    // The band already meets the target; and with no band one draw lands on the centre.
    EXPECT_EQ(run_band(8, 64, 0.1, 0.0, 0.2).rows, row_range(32 - 6, 12));
    EXPECT_EQ(run_band(8, 64, 1.0 / 64, 0.0, 0.0).rows, std::set<int>{32});
}

}  // namespace
