#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "core.h"
#include "fft_blocking.h"
#include "sampling.h"

namespace {

// The transform as written out in the plain loop, for holding optimised passes to it.
void plain_centred_2d(int dir, double* re, double* im, int width, int height) {
    std::vector<double> lr(width), li(width);
    std::vector<double> st(width / 2), ct(width / 2);
    std::vector<int> br(width);
    make_fft_tables(width, st.data(), ct.data(), br.data());
    const int hw = width / 2;
    for (int y = 0; y < height; ++y) {
        double* row_re = re + y * width;
        double* row_im = im + y * width;
        for (int k = 0; k < hw; ++k) {
            lr[k] = row_re[hw + k], lr[hw + k] = row_re[k];
            li[k] = row_im[hw + k], li[hw + k] = row_im[k];
        }
        fft_1d(dir, width, lr.data(), li.data(), st.data(), ct.data(), br.data());
        for (int k = 0; k < hw; ++k) {
            row_re[hw + k] = lr[k], row_re[k] = lr[hw + k];
            row_im[hw + k] = li[k], row_im[k] = li[hw + k];
        }
    }
    std::vector<double> cr(height), ci(height);
    std::vector<double> cst(height / 2), cct(height / 2);
    std::vector<int> cbr(height);
    make_fft_tables(height, cst.data(), cct.data(), cbr.data());
    const int hh = height / 2;
    for (int x = 0; x < width; ++x) {
        for (int k = 0; k < hh; ++k) {
            cr[k] = re[(hh + k) * width + x], cr[hh + k] = re[k * width + x];
            ci[k] = im[(hh + k) * width + x], ci[hh + k] = im[k * width + x];
        }
        fft_1d(dir, height, cr.data(), ci.data(), cst.data(), cct.data(), cbr.data());
        for (int k = 0; k < hh; ++k) {
            re[(hh + k) * width + x] = cr[k], re[k * width + x] = cr[hh + k];
            im[(hh + k) * width + x] = ci[k], im[k * width + x] = ci[hh + k];
        }
    }
}

// One centred pass line by line with the scalar fft_1d: the form every grouping must reproduce.
void plain_centred_pass(int dir, double* re, double* im, int length, std::size_t stride, const centred_lines& lines) {
    std::vector<double> st(length / 2), ct(length / 2), lr(length), li(length);
    std::vector<int> br(length);
    make_fft_tables(length, st.data(), ct.data(), br.data());
    const int half = length / 2;
    for (std::size_t o = 0; o < lines.outer_count; ++o)
        for (std::size_t i = 0; i < lines.inner_count; ++i) {
            const std::size_t start = o * lines.outer_step + i * lines.inner_step;
            for (int k = 0; k < length; ++k) {
                const std::size_t at = start + static_cast<std::size_t>((k + half) % length) * stride;
                lr[k] = re[at];
                li[k] = im[at];
            }
            fft_1d(dir, length, lr.data(), li.data(), st.data(), ct.data(), br.data());
            for (int k = 0; k < length; ++k) {
                const std::size_t at = start + static_cast<std::size_t>((k + half) % length) * stride;
                re[at] = lr[k];
                im[at] = li[k];
            }
        }
}

// The volume transform line by line with the scalar fft_1d, passes x, y, z.
void plain_centred_3d(int dir, double* re, double* im, int w, int h, int d) {
    const std::size_t W = w, H = h;
    plain_centred_pass(dir, re, im, w, 1,
                       {.outer_count = std::size_t(d), .outer_step = W * H, .inner_count = H, .inner_step = W});
    plain_centred_pass(dir, re, im, h, W,
                       {.outer_count = std::size_t(d), .outer_step = W * H, .inner_count = W, .inner_step = 1});
    plain_centred_pass(dir, re, im, d, W * H, {.outer_count = H, .outer_step = W, .inner_count = W, .inner_step = 1});
}

std::vector<double> ramp(std::size_t n, double scale) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = std::sin(static_cast<double>(i) * scale) + 0.001 * static_cast<double>(i % 7);
    return v;
}

TEST(FftTables, LengthEightAsWrittenOut) {
    const double a = 6.28318530717958 / 8;
    const fft_tables t = make_fft_tables(8);
    EXPECT_EQ(t.sin_tbl, (std::vector<double>{std::sin(0.0), std::sin(a), std::sin(2 * a), std::sin(3 * a)}));
    EXPECT_EQ(t.cos_tbl, (std::vector<double>{std::sin(2 * a), std::sin(3 * a), -std::sin(0.0), -std::sin(a)}));
    EXPECT_EQ(t.bitrev, (std::vector<int>{0, 4, 2, 6, 1, 5, 3, 7}));
    EXPECT_NE(FFT_TWO_PI, 6.283185307179586);
}

TEST(FftTables, BitReversalAsDefinedBitByBitUpTo4096) {
    for (int n = 1; n <= 4096; n *= 2) {
        const fft_tables t = make_fft_tables(n);
        for (int k = 0; k < n; ++k) {
            int r = 0;
            for (int b = 1; b <= n / 2; b *= 2) r = 2 * r + ((k & b) != 0 ? 1 : 0);
            ASSERT_EQ(t.bitrev[k], r) << "n " << n << ", k " << k;
        }
    }
}

TEST(Fft1d, ShortLengthsAndScaling) {
    double re1[] = {3.5}, im1[] = {-1.0};
    fft_1d(-1, 1, re1, im1, make_fft_tables(1));
    EXPECT_EQ(re1[0], 3.5);
    EXPECT_EQ(im1[0], -1.0);

    double re2[] = {2.0, 5.0}, im2[] = {0.0, 1.0};
    fft_1d(+1, 2, re2, im2, make_fft_tables(2));
    EXPECT_EQ(re2[0], 7.0);
    EXPECT_EQ(re2[1], -3.0);
    EXPECT_EQ(im2[0], 1.0);
    EXPECT_EQ(im2[1], -1.0);

    std::vector<double> re(8, 1.0), im(8, 0.0);
    const fft_tables t = make_fft_tables(8);
    fft_1d(+1, 8, re.data(), im.data(), t);
    EXPECT_EQ(re[0], 8.0);
    for (int k = 1; k < 8; ++k) EXPECT_NEAR(re[k], 0.0, 1e-14);
    fft_1d(-1, 8, re.data(), im.data(), t);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(re[k], 1.0, 1e-15);
}

TEST(Fft1d, MatchesTheDirectSum) {
    const int n = 64;
    std::vector<double> re = ramp(n, 0.3), im = ramp(n, 0.7);
    const std::vector<double> x_re = re, x_im = im;
    fft_1d(+1, n, re.data(), im.data(), make_fft_tables(n));
    for (int k = 0; k < n; ++k) {
        double sr = 0, si = 0;
        for (int t = 0; t < n; ++t) {
            const double angle = -2.0 * M_PI * t * k / n;
            sr += x_re[t] * std::cos(angle) - x_im[t] * std::sin(angle);
            si += x_re[t] * std::sin(angle) + x_im[t] * std::cos(angle);
        }
        EXPECT_NEAR(re[k], sr, 1e-11);
        EXPECT_NEAR(im[k], si, 1e-11);
    }
}

TEST(FftCentred, ImpulseAtCentreAndConstantImage) {
    const int w = 16, h = 8;
    std::vector<double> re(w * h, 0.0), im(w * h, 0.0);
    re[(h / 2) * w + w / 2] = 1.0;
    fft_2d_centred(+1, re.data(), im.data(), w, h);
    for (int i = 0; i < w * h; ++i) {
        EXPECT_EQ(re[i], 1.0);
        EXPECT_EQ(im[i], 0.0);
    }
    std::vector<double> c(w * h, 2.5), z(w * h, 0.0);
    fft_2d_centred(+1, c.data(), z.data(), w, h);
    EXPECT_EQ(c[(h / 2) * w + w / 2], 2.5 * w * h);
    EXPECT_NEAR(c[0], 0.0, 1e-12);
}

TEST(FftCentred, FromASourceEqualsCopyThenTransformBitForBit) {
    for (auto [w, h] : {std::pair{32, 16}, std::pair{1, 8}, std::pair{8, 1}, std::pair{4, 4}, std::pair{2, 64},
                        std::pair{128, 2}, std::pair{16, 128}, std::pair{64, 64}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        std::vector<double> src_re = ramp(w * h, 0.17), src_im = ramp(w * h, 0.43);
        for (int dir : {+1, -1}) {
            std::vector<double> re = src_re, im = src_im;
            fft_2d_centred(dir, re.data(), im.data(), w, h);
            std::vector<double> out_re(w * h, -1.0), out_im(w * h, 2.0);
            const std::vector<double> kept_re = src_re, kept_im = src_im;
            fft_2d_centred_from(dir, src_re.data(), src_im.data(), out_re.data(), out_im.data(), w, h);
            EXPECT_EQ(out_re, re) << "dir " << dir;
            EXPECT_EQ(out_im, im) << "dir " << dir;
            EXPECT_EQ(src_re, kept_re);
            EXPECT_EQ(src_im, kept_im);
        }
    }
}

TEST(FftCentred, LengthTwoSwapsHalvesAroundTheSumAndDifference) {
    double re[] = {2.0, 5.0}, im[] = {0.0, 0.0};
    fft_2d_centred(+1, re, im, 2, 1);
    EXPECT_EQ(re[0], 3.0);  // line (5, 2) → (7, 3), exchanged back → (3, 7)
    EXPECT_EQ(re[1], 7.0);
}

TEST(FftCentred, RoundTripsAndMatchesThePlainLoopBitForBit) {
    for (auto [w, h] : {std::pair{32, 16}, std::pair{1, 8}, std::pair{64, 64}, std::pair{8, 1}, std::pair{2, 128},
                        std::pair{128, 2}, std::pair{256, 32}, std::pair{16, 512}}) {
        std::vector<double> re = ramp(w * h, 0.11), im = ramp(w * h, 0.05);
        std::vector<double> pre = re, pim = im;
        const std::vector<double> ore = re;
        fft_2d_centred(+1, re.data(), im.data(), w, h);
        plain_centred_2d(+1, pre.data(), pim.data(), w, h);
        EXPECT_EQ(re, pre);
        EXPECT_EQ(im, pim);
        fft_2d_centred(-1, re.data(), im.data(), w, h);
        plain_centred_2d(-1, pre.data(), pim.data(), w, h);
        EXPECT_EQ(re, pre);
        for (int i = 0; i < w * h; ++i) EXPECT_NEAR(re[i], ore[i], 1e-13);
    }
}

// Each case sends small lines down one way through the blocked pass: rows gathered
// four by four (unit stride, length at least 8), runs of neighbouring lines
// copied whole (columns; from length 8 on with the first stage pair done by the
// gather and the last one or two stages by the scatter), lines that are neither
// (read lane by lane), full blocks,
// a narrower last block, lines left over for the scalar transform, spans split
// down to a leaf of two or not split at all, odd and even stage counts.
struct pass_case {
    const char* name;
    int length;
    std::size_t stride;
    centred_lines lines;
    fft_blocking blocking;
};

TEST(FftPass, EveryGroupingEqualsTheLineByLineTransformBitForBit) {
    const pass_case cases[] = {
        {"rows, one block of 4 and 2 left", 16, 1, {6, 16, 1, 0}, {8, 2}},
        {"rows, blocks of 8 and 4 and 1 left", 32, 1, {13, 32, 1, 0}, {8, 4}},
        {"rows of 8, split to leaves of 2", 8, 1, {8, 8, 1, 0}, {8, 2}},
        {"rows of 128, no split", 128, 1, {12, 128, 1, 0}, {8, 128}},
        {"rows of 256, leaves of 16", 256, 1, {16, 256, 1, 0}, {16, 16}},
        {"rows of 4, read lane by lane", 4, 1, {9, 4, 1, 0}, {8, 2}},
        {"rows of 2", 2, 1, {8, 2, 1, 0}, {8, 2}},
        {"rows of 1", 1, 1, {8, 1, 1, 0}, {8, 2}},
        {"rows spaced wider than their length", 16, 1, {4, 40, 2, 20}, {8, 4}},
        {"columns, blocks of 16 and 12 and 2 left", 64, 30, {30, 1, 1, 0}, {16, 8}},
        {"columns of 32, one block of 64, split to 2", 32, 64, {64, 1, 1, 0}, {64, 2}},
        {"columns of 128 in runs of 128", 128, 128, {128, 1, 1, 0}, {128, 4}},
        {"columns of 8 in runs of 4, read lane by lane", 8, 4, {3, 32, 4, 1}, {8, 2}},
        {"columns of 8, first and last stages on the way only", 8, 12, {12, 1, 1, 0}, {8, 2}},
        {"columns of 16, first and last stage pairs on the way only", 16, 8, {8, 1, 1, 0}, {8, 16}},
        {"columns of 256, leaves of 16, last stage pair on the way", 256, 20, {20, 1, 1, 0}, {16, 16}},
        {"columns of 512, leaves of 8, last stage on the way", 512, 8, {8, 1, 1, 0}, {8, 8}},
        {"columns of 4 in runs, no stage on the way", 4, 12, {12, 1, 1, 0}, {8, 2}},
        {"columns of 2", 2, 16, {16, 1, 1, 0}, {16, 2}},
        {"columns of 1", 1, 16, {16, 1, 1, 0}, {16, 2}},
    };
    for (const pass_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t extent = 0;
        for (std::size_t o = 0; o < c.lines.outer_count; ++o)
            for (std::size_t i = 0; i < c.lines.inner_count; ++i)
                extent = std::max(extent, o * c.lines.outer_step + i * c.lines.inner_step +
                                              static_cast<std::size_t>(c.length - 1) * c.stride + 1);
        std::vector<bool> on_line(extent, false);
        for (std::size_t o = 0; o < c.lines.outer_count; ++o)
            for (std::size_t i = 0; i < c.lines.inner_count; ++i)
                for (int k = 0; k < c.length; ++k)
                    on_line[o * c.lines.outer_step + i * c.lines.inner_step + static_cast<std::size_t>(k) * c.stride] =
                        true;
        std::vector<double> re = ramp(extent, 0.29), im = ramp(extent, 0.61);
        std::vector<double> pre = re, pim = im;
        for (int dir : {+1, -1, +1}) {
            // The same pass from a source into other arrays, whose places on no line keep what they held.
            const std::vector<double> src_re = re, src_im = im;
            std::vector<double> out_re(extent, -7.0), out_im(extent, 9.0);
            fft_centred_pass(dir, src_re.data(), src_im.data(), out_re.data(), out_im.data(), c.length, c.stride,
                             c.lines, c.blocking);
            fft_centred_pass(dir, re.data(), im.data(), re.data(), im.data(), c.length, c.stride, c.lines, c.blocking);
            plain_centred_pass(dir, pre.data(), pim.data(), c.length, c.stride, c.lines);
            ASSERT_EQ(re, pre) << "dir " << dir;
            ASSERT_EQ(im, pim) << "dir " << dir;
            for (std::size_t p = 0; p < extent; ++p) {
                ASSERT_EQ(out_re[p], on_line[p] ? pre[p] : -7.0) << "dir " << dir << ", from a source, at " << p;
                ASSERT_EQ(out_im[p], on_line[p] ? pim[p] : 9.0) << "dir " << dir << ", from a source, at " << p;
            }
        }
    }
}

TEST(FftPass, EveryChosenGroupingIsUsable) {
    for (bool unit_stride : {true, false}) {
        const fft_blocking b = choose_fft_blocking(unit_stride);
        EXPECT_GE(b.width, LANES);
        EXPECT_EQ(b.width % LANES, 0u);
        EXPECT_GE(b.leaf, 2u);
    }
}

TEST(Fft3d, DepthOneEqualsTheTwoDimensionalTransformAndImpulseIsFlat) {
    const int w = 16, h = 8;
    std::vector<double> re = ramp(w * h, 0.2), im = ramp(w * h, 0.9);
    std::vector<double> re2 = re, im2 = im;
    fft_3d_centred(+1, re.data(), im.data(), w, h, 1);
    fft_2d_centred(+1, re2.data(), im2.data(), w, h);
    EXPECT_EQ(re, re2);
    EXPECT_EQ(im, im2);

    const int d = 4;
    std::vector<double> vr(w * h * d, 0.0), vi(w * h * d, 0.0);
    vr[((d / 2) * h + h / 2) * w + w / 2] = 1.0;
    fft_3d_centred(+1, vr.data(), vi.data(), w, h, d);
    for (std::size_t i = 0; i < vr.size(); ++i) ASSERT_EQ(vr[i], 1.0);
    std::vector<double> c(w * h * d, 0.5), ci(w * h * d, 0.0);
    fft_3d_centred(+1, c.data(), ci.data(), w, h, d);
    EXPECT_EQ(c[((d / 2) * h + h / 2) * w + w / 2], 0.5 * w * h * d);
}

TEST(Fft3d, BatchedPassesEqualThePlainLineByLineTransformBitForBit) {
    // Sizes with line counts that are and are not multiples of the batch.
    for (auto [w, h, d] : {std::tuple{8, 4, 16}, std::tuple{16, 16, 16}, std::tuple{2, 2, 2}, std::tuple{32, 1, 4},
                           std::tuple{4, 8, 2}, std::tuple{1, 2, 64}, std::tuple{64, 2, 1}, std::tuple{2, 32, 8}}) {
        std::vector<double> re = ramp(w * h * d, 0.37), im = ramp(w * h * d, 0.13);
        std::vector<double> pre = re, pim = im;
        for (int dir : {+1, -1}) {
            fft_3d_centred(dir, re.data(), im.data(), w, h, d);
            plain_centred_3d(dir, pre.data(), pim.data(), w, h, d);
            EXPECT_EQ(re, pre);
            EXPECT_EQ(im, pim);
        }
    }
}

TEST(Fft3d, RoundTrip) {
    const int w = 8, h = 4, d = 16;
    std::vector<double> re = ramp(w * h * d, 0.3), im = ramp(w * h * d, 0.1);
    const std::vector<double> ore = re, oim = im;
    fft_3d_centred(+1, re.data(), im.data(), w, h, d);
    fft_3d_centred(-1, re.data(), im.data(), w, h, d);
    for (std::size_t i = 0; i < re.size(); ++i) {
        EXPECT_NEAR(re[i], ore[i], 1e-13);
        EXPECT_NEAR(im[i], oim[i], 1e-13);
    }
}

TEST(FftDeath, LengthsThatAreNoPowerOfTwoAreRefused) {
    std::vector<double> re(12), im(12);
    EXPECT_EXIT(fft_2d_centred(+1, re.data(), im.data(), 12, 1), testing::ExitedWithCode(1),
                "^ Error : FFT length not a power of two \\[width 12\\]\\.\n$");
    EXPECT_EXIT(fft_3d_centred(+1, re.data(), im.data(), 4, 3, 1), testing::ExitedWithCode(1), "height 3");
    EXPECT_EXIT(make_fft_tables(0), testing::ExitedWithCode(1), "n 0");
    EXPECT_EXIT(make_fft_tables(-8), testing::ExitedWithCode(1), "n -8");
}

}  // namespace
