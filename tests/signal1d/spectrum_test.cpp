/*
 * These tests cover the centred 1-D transform and the random choice of spectrum samples.
 * fft_1d_centred is checked against known transforms, and bit for bit against plain_centred_1d,
 * which exchanges the halves around fft_1d. The selection tests call fresh_seed before each call
 * to reset the shared rng state and the seed. That matters because the kept indices and the
 * deviate drawn next both depend on the whole draw history. gauss_after then tells how many draws
 * a selection used: the next deviate must equal the one that follows that many draws from a fresh
 * start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "signal1d.h"

namespace {

// The centred transform written out: halves exchanged, fft_1d, exchanged back.
void plain_centred_1d(int dir, double* re, double* im, int n) {
    // The exchange moves the origin at index half to index 0 for fft_1d, then moves it back. For n
    // = 1, half is 0, so both loops are skipped and only fft_1d runs.
    const int half = n / 2;
    std::vector<double> wr(n), wi(n);
    for (int i = 0; i < half; ++i) {
        wr[i] = re[half + i], wr[half + i] = re[i];
        wi[i] = im[half + i], wi[half + i] = im[i];
    }
    fft_1d(dir, n, wr.data(), wi.data(), make_fft_tables(n));
    for (int i = 0; i < half; ++i) {
        re[half + i] = wr[i], re[i] = wr[half + i];
        im[half + i] = wi[i], im[i] = wi[half + i];
    }
}

std::set<int> kept_indices(const std::vector<double>& a) {
    std::set<int> kept;
    for (std::size_t j = 0; j < a.size(); ++j)
        if (a[j] != 0.0) kept.insert(static_cast<int>(j));
    return kept;
}

// A fresh generator, as at program start.
std::int32_t fresh_seed() {
    // Both the global generator state and the returned seed start over. Resetting only one would
    // leave the next selection depending on earlier tests.
    rng = rng_state{};
    return RNG_SEED;
}

// The deviate that follows `draws` draws of a fresh generator.
double gauss_after(int draws) {
    std::int32_t seed = fresh_seed();
    for (int i = 0; i < draws; ++i) draw_gauss(&seed);
    return draw_gauss(&seed);
}

const std::vector<int> KEPT_ORDER = {64, 36, 58, 70, 116, 85, 46, 94, 103, 113, 19, 65, 97, 24,  87, 92,
                                     38, 74, 53, 54, 81,  72, 61, 10, 73,  100, 88, 44, 62, 101, 29, 90};

}  // namespace

TEST(Fft1dCentred, ImpulseConstantAndInverse) {
    const int n = 16;
    std::vector<double> re(n, 0.0), im(n, 0.0);
    // Index n/2 is the origin, so a unit impulse there transforms to exactly 1 at every index.
    re[n / 2] = 1.0;
    fft_1d_centred(+1, re.data(), im.data(), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(re[i], 1.0) << i;
        EXPECT_EQ(im[i], 0.0) << i;
    }
    std::fill(re.begin(), re.end(), 1.0);
    std::fill(im.begin(), im.end(), 0.0);
    fft_1d_centred(+1, re.data(), im.data(), n);
    // A constant of 1 sums to 16 at the centre and cancels only approximately elsewhere, hence the
    // 1e-13 tolerance.
    EXPECT_EQ(re[n / 2], 16.0);
    for (int i = 0; i < n; ++i)
        if (i != n / 2) {
            EXPECT_NEAR(re[i], 0.0, 1e-13) << i;
        }
    std::fill(re.begin(), re.end(), 0.0);
    std::fill(im.begin(), im.end(), 0.0);
    re[n / 2] = 1.0;
    // The inverse direction divides by n, so the impulse gives 1/16 everywhere.
    fft_1d_centred(-1, re.data(), im.data(), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(re[i], 1.0 / 16.0) << i;

    double re2[] = {2.0, 5.0}, im2[] = {0.0, 0.0};  // index 1 is the origin
    fft_1d_centred(+1, re2, im2, 2);
    EXPECT_EQ(re2[0], 3.0);  // x(0) − x(−1)
    // At the origin index 1, the value is x(0) + x(−1) = 5 + 2 = 7.
    EXPECT_EQ(re2[1], 7.0);
}

TEST(Fft1dCentred, MatchesThePlainHalfExchangeBitForBit) {
    for (int n : {1, 2, 8, 128, 1024}) {
        std::vector<double> re(n), im(n);
        for (int i = 0; i < n; ++i) {
            re[i] = std::sin(0.37 * i) + 0.01 * (i % 5);
            im[i] = std::cos(0.11 * i) * 0.5;
        }
        for (int dir : {+1, -1}) {
            std::vector<double> pr = re, pi = im, cr = re, ci = im;
            plain_centred_1d(dir, pr.data(), pi.data(), n);
            fft_1d_centred(dir, cr.data(), ci.data(), n);
            // Vector equality compares every double exactly, so the two paths must do identical
            // arithmetic.
            EXPECT_EQ(cr, pr) << "n " << n << " dir " << dir;
            EXPECT_EQ(ci, pi) << "n " << n << " dir " << dir;
        }
    }
}

TEST(Fft1dCentredDeath, LengthNotAPowerOfTwoEndsTheProgram) {
    std::vector<double> re(12), im(12);
    EXPECT_EXIT(fft_1d_centred(+1, re.data(), im.data(), 12), testing::ExitedWithCode(1), "not a power of two");
    // N = 0 is rejected too, and the message echoes the length.
    EXPECT_EXIT(spectrum_length(0), testing::ExitedWithCode(1), "not a power of two \\[N 0\\]");
}

TEST(SpectrumSelection, KeepsIndicesInTheDrawOrderAndSmallerCountsArePrefixes) {
    const int n = 128;
    std::set<int> before;
    for (int count = 1; count <= 32; ++count) {
        std::vector<double> re(n, 1.0), im(n, 2.0);
        std::int32_t seed = fresh_seed();
        // A rate of count/128 asks for exactly count samples; for example, 32/128 = 0.25 gives 32.
        select_spectrum_samples(n, count / 128.0, &seed, {re.data(), im.data()});
        const std::set<int> kept = kept_indices(re);
        // The real and imaginary parts are zeroed at the same indices. Since their values are 1
        // and 2, a kept index is never 0 in either.
        ASSERT_EQ(kept, kept_indices(im)) << "count " << count;
        ASSERT_EQ(kept.size(), static_cast<std::size_t>(count));
        std::vector<int> added;
        std::set_difference(kept.begin(), kept.end(), before.begin(), before.end(), std::back_inserter(added));
        // Each larger count adds exactly one index to the previous set, so every smaller selection
        // is a prefix of the draw order.
        ASSERT_EQ(added, std::vector<int>{KEPT_ORDER[count - 1]}) << "count " << count;
        for (int k : kept) EXPECT_EQ(im[k], 2.0);
        if (count == 32) {
            const double next = draw_gauss(&seed);
            EXPECT_EQ(next, gauss_after(39));  // 39 draws, 8 of them discarded
        }
        before = kept;
    }
    std::vector<double> re(n, 1.0), im(n, 0.0);
    std::int32_t seed = fresh_seed();
    select_spectrum_samples(n, 0.5, &seed, {re.data(), im.data()});
    const std::set<int> kept = kept_indices(re);
    EXPECT_EQ(kept.size(), 64u);
    // Rate 0.5 keeps 64 indices, including all 32 kept at rate 0.25.
    EXPECT_TRUE(std::includes(kept.begin(), kept.end(), before.begin(), before.end()));
    const double next = draw_gauss(&seed);
    EXPECT_EQ(next, gauss_after(93));
}

TEST(SpectrumSelection, CountsBelowTwoKeepTheCentreAloneWithoutDrawing) {
    // These rates ask for 1, 0, a negative count and 0.9984 samples. Each keeps only the centre
    // and leaves the next deviate equal to a fresh generator's first, so no draw is made.
    for (double rate : {1.0 / 128.0, 0.0, -1.0, 0.0078}) {
        std::vector<double> re(128, 3.0), im(128, 4.0);
        std::int32_t seed = fresh_seed();
        select_spectrum_samples(128, rate, &seed, {re.data(), im.data()});
        EXPECT_EQ(kept_indices(re), std::set<int>{64}) << rate;
        EXPECT_EQ(kept_indices(im), std::set<int>{64}) << rate;
        const double next = draw_gauss(&seed);
        EXPECT_EQ(next, gauss_after(0)) << rate;
    }
}

TEST(SpectrumSelection, AFullCountEndsWithEveryIndexKept) {
    std::vector<double> re(16, 1.0), im(16, 0.0);
    std::int32_t seed = fresh_seed();
    select_spectrum_samples(16, 1.0, &seed, {re.data(), im.data()});
    // With rate 1.0, all 16 indices end up kept.
    EXPECT_EQ(kept_indices(re).size(), 16u);
}

TEST(SpectrumSelection, AZeroDecidingValueLeavesItsIndexFreeToBeDrawnAgain) {
    // Nothing decides: every draw inside the spectrum counts, repeats included, so
    // fewer distinct indices are held than the count, all among the ones drawn.
    std::vector<double> re(128, 0.0), im(128, 1.0);
    std::int32_t seed = fresh_seed();
    select_spectrum_samples(128, 0.25, &seed, {re.data(), im.data()});
    const std::set<int> held = kept_indices(im);
    // A rate of 0.25 asks for 32 of 128, so holding fewer than 32 distinct indices shows that
    // repeats were counted.
    EXPECT_LT(held.size(), 32u);
    const std::set<int> drawn(KEPT_ORDER.begin(), KEPT_ORDER.end());
    EXPECT_TRUE(std::includes(drawn.begin(), drawn.end(), held.begin(), held.end()));
}

TEST(SpectrumSelectionDeath, ACountAboveNIsRefused) {
    std::vector<double> re(128, 1.0), im(128, 0.0);
    std::int32_t seed = RNG_SEED;
    EXPECT_EXIT(select_spectrum_samples(128, 1.01, &seed, {re.data(), im.data()}), testing::ExitedWithCode(1),
                "^ Error : sampling rate asks for more samples than N \\[N 128, rate 1.010000\\]\\.\n$");
    EXPECT_EXIT(spectrum_sample_count(128, std::nan("")), testing::ExitedWithCode(1),
                "^ Error : sampling rate not a number \\[nan\\]\\.\n$");
    // 1 + 0.5/128 asks for 128.5 samples and yields 128, so a fraction under one sample above N is
    // accepted.
    EXPECT_EQ(spectrum_sample_count(128, 1.0 + 0.5 / 128.0), 128);
}
