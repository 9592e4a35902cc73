/*
 * Tests the CG objective and its gradient against plain loops: a data misfit over acquired k-space
 * samples (those whose real part is nonzero), a wavelet sum of joint coefficient magnitudes and a
 * joint total-variation sum, combined as (wavelet · L + S) + tv · T. Helpers build k-space with
 * unacquired samples, recompute each term separately and run a table of weight pairs through
 * compute_objective and compute_objective_gradient. EXPECT_EQ is used throughout, so results must
 * match bit for bit, including the order of additions. Further tests check that a reused or
 * NaN-filled cg_workspace gives what a fresh one gives and that a workspace of another size ends
 * the process. compute_tv_magnitude and compute_wavelet_sign are also checked directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "cg_fixture.h"
#include "tv_gradient.h"
#include "wavelet.h"

namespace {

constexpr int W = 16, H = 16;
constexpr std::size_t N = W * H;

// Acquired k-space with a few samples whose real part is 0.0 but whose
// imaginary part is not: those count as not acquired.
struct acquired {
    std::vector<double> re, im;
};
acquired test_kspace(std::size_t n = N) {
    acquired y{random_values(n, 1, 1.0), random_values(n, 2, 1.0)};
    for (std::size_t p = 0; p < n; ++p)
        if (p % 3 == 0) y.re[p] = 0.0, y.im[p] = p % 2 == 0 ? 0.0 : 5.0 + static_cast<double>(p);
    return y;
}

// The data term and the data part of the gradient written out plainly.
double plain_data_term(const std::vector<double>& x_re, const std::vector<double>& x_im, const acquired& y, int w = W,
                       int h = H) {
    // Copies are taken because the centred FFT works in place; the caller's estimate stays
    // unchanged.
    std::vector<double> a = x_re, b = x_im;
    fft_2d_centred(+1, a.data(), b.data(), w, h);
    double s = 0.0;
    for (std::size_t p = 0; p < a.size(); ++p)
        if (y.re[p] != 0.0) {
            s += (a[p] - y.re[p]) * (a[p] - y.re[p]);
            s += (b[p] - y.im[p]) * (b[p] - y.im[p]);
        }
    return s;
}

// The three sums of the objective, each over its own plain loop.
struct plain_sums {
    double s, l, t;
};
// Returns S, L and T unweighted, so a test can combine them with any weight pair in the same order
// as the code under test.
plain_sums plain_objective_sums(const std::vector<double>& x_re, const std::vector<double>& x_im, const acquired& y,
                                int w, int h, bool with_wavelet) {
    double l = 0.0;
    // With with_wavelet false, L stays 0 and the transform never runs, which lets shapes too small
    // for a four-level transform still be checked.
    if (with_wavelet) {
        std::vector<double> a = x_re, b = x_im;
        dwt_multilevel_2d(a.data(), w, h, 4, -4);
        dwt_multilevel_2d(b.data(), w, h, 4, -4);
        for (std::size_t p = 0; p < a.size(); ++p) l += std::sqrt(a[p] * a[p] + b[p] * b[p]);
    }
    double t = 0.0;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            const std::size_t c = static_cast<std::size_t>(i * w + j);
            // Neighbours wrap by remainder: with h = 16, row 15's down neighbour is row 0, and
            // column w-1's right neighbour is column 0.
            const std::size_t down = static_cast<std::size_t>(((i + 1) % h) * w + j);
            const std::size_t right = static_cast<std::size_t>(i * w + (j + 1) % w);
            const double mr = std::sqrt((x_re[down] - x_re[c]) * (x_re[down] - x_re[c]) +
                                        (x_re[right] - x_re[c]) * (x_re[right] - x_re[c]));
            const double mi = std::sqrt((x_im[down] - x_im[c]) * (x_im[down] - x_im[c]) +
                                        (x_im[right] - x_im[c]) * (x_im[right] - x_im[c]));
            // The real and imaginary gradient magnitudes are combined into one joint magnitude per
            // pixel, not summed separately.
            t += std::sqrt(mr * mr + mi * mi);
        }
    return {plain_data_term(x_re, x_im, y, w, h), l, t};
}

// Builds the data part of the gradient: the k-space residual, zeroed where unacquired, goes back
// through fft_2d_centred(-1) and is doubled. The size is fixed at W by H.
void plain_data_gradient(std::vector<double>& g_re, std::vector<double>& g_im, const std::vector<double>& x_re,
                         const std::vector<double>& x_im, const acquired& y) {
    std::vector<double> a = x_re, b = x_im;
    fft_2d_centred(+1, a.data(), b.data(), W, H);
    for (std::size_t p = 0; p < N; ++p) {
        a[p] = y.re[p] == 0.0 ? 0.0 : a[p] - y.re[p];
        // The imaginary residual is masked by y.re as well, matching the rule that only the real
        // part decides acquisition.
        b[p] = y.re[p] == 0.0 ? 0.0 : b[p] - y.im[p];
    }
    fft_2d_centred(-1, a.data(), b.data(), W, H);
    g_re.resize(N), g_im.resize(N);
    for (std::size_t p = 0; p < N; ++p) g_re[p] = 2.0 * a[p], g_im[p] = 2.0 * b[p];
}

struct weights {
    double wavelet, tv;
};
// The pairs cover both terms off, equal small weights, each term alone, and a negative wavelet
// weight with a large tv weight.
const weights weight_table[] = {{0.0, 0.0}, {0.015, 0.015}, {1.0, 0.0}, {0.0, 2.5}, {-0.3, 7.0}};

// At x = 0 the FFT is zero, so S reduces to the sum of squared acquired samples. The wavelet and
// TV sums are also zero, so every weight pair must give S exactly, and the gradient must equal the
// data part.
TEST(Objective, AtZeroIsTheMisfitOfTheAcquiredSamplesForAnyWeights) {
    const acquired y = test_kspace();
    const std::vector<double> zero(N, 0.0);
    double s = 0.0;
    for (std::size_t p = 0; p < N; ++p)
        if (y.re[p] != 0.0) s += y.re[p] * y.re[p], s += y.im[p] * y.im[p];
    std::vector<double> expected_re, expected_im;
    plain_data_gradient(expected_re, expected_im, zero, zero, y);
    cg_workspace work = make_cg_workspace(W, H);

    for (const weights& w : weight_table) {
        SCOPED_TRACE(testing::Message() << "weights " << w.wavelet << ", " << w.tv);
        EXPECT_EQ(compute_objective(work, zero.data(), zero.data(), y.re.data(), y.im.data(), W, H, w.wavelet, w.tv),
                  s);
        // Pre-filling with NaN makes any element the call leaves unwritten fail the comparison.
        std::vector<double> g_re(N, std::nan("")), g_im(N, std::nan(""));
        compute_objective_gradient(work, g_re.data(), g_im.data(), zero.data(), zero.data(), y.re.data(), y.im.data(),
                                   W, H, w.wavelet, w.tv);
        EXPECT_EQ(g_re, expected_re);
        EXPECT_EQ(g_im, expected_im);
    }
}

// Not even an infinite or NaN imaginary part, whose square would spoil S if it
// were weighted by 0 rather than left out.
TEST(Objective, SampleWithZeroRealPartIsNotAcquiredWhateverItsImaginaryPart) {
    const acquired y = test_kspace();
    const std::vector<double> x_re = random_values(N, 3, 1.0), x_im = random_values(N, 4, 1.0);
    cg_workspace work = make_cg_workspace(W, H);
    for (const double imaginary :
         {-1e6, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        // Only the imaginary parts of unacquired samples change; the objective and gradient must
        // be identical to those for y.
        acquired changed = y;
        for (std::size_t p = 0; p < N; ++p)
            if (changed.re[p] == 0.0) changed.im[p] = imaginary;
        for (const weights& w : weight_table) {
            SCOPED_TRACE(testing::Message()
                         << "imaginary part " << imaginary << ", weights " << w.wavelet << ", " << w.tv);
            // Exact equality also rules out a NaN result, since NaN never compares equal.
            EXPECT_EQ(
                compute_objective(work, x_re.data(), x_im.data(), y.re.data(), y.im.data(), W, H, w.wavelet, w.tv),
                compute_objective(work, x_re.data(), x_im.data(), changed.re.data(), changed.im.data(), W, H, w.wavelet,
                                  w.tv));
            std::vector<double> g1_re(N), g1_im(N), g2_re(N), g2_im(N);
            compute_objective_gradient(work, g1_re.data(), g1_im.data(), x_re.data(), x_im.data(), y.re.data(),
                                       y.im.data(), W, H, w.wavelet, w.tv);
            compute_objective_gradient(work, g2_re.data(), g2_im.data(), x_re.data(), x_im.data(), changed.re.data(),
                                       changed.im.data(), W, H, w.wavelet, w.tv);
            EXPECT_EQ(g1_re, g2_re);
            EXPECT_EQ(g1_im, g2_im);
        }
    }
}

// L over the 4-tap four-level coefficients and T over the joint magnitudes,
// summed in index order, then (wavelet · L + S) + tv · T.
TEST(Objective, IsTheWeightedSumInItsOrderAndLeavesItsInputsAlone) {
    const acquired y = test_kspace();
    const std::vector<double> x_re = random_values(N, 5, 1.0), x_im = random_values(N, 6, 1.0);
    const auto [s, l, t] = plain_objective_sums(x_re, x_im, y, W, H, true);
    cg_workspace work = make_cg_workspace(W, H);

    // Snapshots taken before the calls are compared afterwards to show no input buffer was written
    // through its pointer.
    const acquired y_before = y;
    const std::vector<double> x_re_before = x_re, x_im_before = x_im;
    for (const weights& w : weight_table) {
        SCOPED_TRACE(testing::Message() << "weights " << w.wavelet << ", " << w.tv);
        // The parentheses follow the summation order of the code under test; another grouping
        // could differ in the last bit and fail EXPECT_EQ.
        EXPECT_EQ(compute_objective(work, x_re.data(), x_im.data(), y.re.data(), y.im.data(), W, H, w.wavelet, w.tv),
                  (w.wavelet * l + s) + w.tv * t);
    }
    EXPECT_EQ(x_re, x_re_before);
    EXPECT_EQ(x_im, x_im_before);
    EXPECT_EQ(y.re, y_before.re);
    EXPECT_EQ(y.im, y_before.im);
}

// Other shapes: non-square, rows of one and of many vectors of the summing
// pass, and, with the wavelet term off, rows narrower than a vector.
TEST(Objective, MatchesThePlainSumsOnOtherShapes) {
    struct shape_case {
        int w, h;
        weights wt;
    };
    // Cases such as 8x2, 4x4, 2x8 and 1x4 keep the wavelet weight at 0, so only S and T are formed
    // for them.
    for (const shape_case c :
         {shape_case{32, 16, {0.015, 0.015}}, shape_case{16, 64, {1.0, 2.5}}, shape_case{128, 32, {0.0, 0.5}},
          shape_case{64, 32, {0.015, 0.015}}, shape_case{256, 16, {1.0, 0.0}}, shape_case{8, 2, {0.0, 1.0}},
          shape_case{4, 4, {0.0, 0.0}}, shape_case{2, 8, {0.0, 1.0}}, shape_case{1, 4, {0.0, 0.5}}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const std::size_t n = static_cast<std::size_t>(c.w) * c.h;
        const acquired y = test_kspace(n);
        const std::vector<double> x_re = random_values(n, 7, 1.0), x_im = random_values(n, 8, 1.0);
        // L is built only when the wavelet weight is nonzero, mirroring the zero-weight cases that
        // have no transform.
        const auto [s, l, t] = plain_objective_sums(x_re, x_im, y, c.w, c.h, c.wt.wavelet != 0.0);
        cg_workspace work = make_cg_workspace(c.w, c.h);
        EXPECT_EQ(compute_objective(work, x_re.data(), x_im.data(), y.re.data(), y.im.data(), c.w, c.h, c.wt.wavelet,
                                    c.wt.tv),
                  (c.wt.wavelet * l + s) + c.wt.tv * t);
    }
}

// Data part 2·A (not 2·N·A), then wavelet · sign + g, then tv · TV gradient + g.
TEST(ObjectiveGradient, AddsTheWeightedWaveletSignAndTvGradientToTheDataPart) {
    const acquired y = test_kspace();
    const std::vector<double> x_re = random_values(N, 7, 1.0), x_im = random_values(N, 8, 1.0);
    std::vector<double> data_re, data_im;
    plain_data_gradient(data_re, data_im, x_re, x_im, y);
    std::vector<double> sign_re(N), sign_im(N);
    // The wavelet sign is computed once from the estimate and reused for every weight pair.
    compute_wavelet_sign(x_re.data(), x_im.data(), sign_re.data(), sign_im.data(), W, H);
    std::vector<double> tv_re(N), tv_im(N);
    // The TV gradient is taken for the real and imaginary parts independently, whereas T couples
    // them through the joint magnitude.
    compute_tv_gradient(tv_re.data(), x_re.data(), W, H);
    compute_tv_gradient(tv_im.data(), x_im.data(), W, H);
    cg_workspace work = make_cg_workspace(W, H);

    const acquired y_before = y;
    const std::vector<double> x_re_before = x_re, x_im_before = x_im;
    for (const weights& w : weight_table) {
        SCOPED_TRACE(testing::Message() << "weights " << w.wavelet << ", " << w.tv);
        std::vector<double> expected_re = data_re, expected_im = data_im;
        // The expected value is built in the same order as the code under test: the wavelet term
        // first, then tv, each as weight · term + accumulated value. A term is skipped when its
        // weight is zero, so floating-point results can match exactly.
        for (std::size_t p = 0; p < N; ++p) {
            if (w.wavelet != 0.0) {
                expected_re[p] = w.wavelet * sign_re[p] + expected_re[p];
                expected_im[p] = w.wavelet * sign_im[p] + expected_im[p];
            }
            if (w.tv != 0.0) {
                expected_re[p] = w.tv * tv_re[p] + expected_re[p];
                expected_im[p] = w.tv * tv_im[p] + expected_im[p];
            }
        }
        std::vector<double> g_re(N, std::nan("")), g_im(N, std::nan(""));
        compute_objective_gradient(work, g_re.data(), g_im.data(), x_re.data(), x_im.data(), y.re.data(), y.im.data(),
                                   W, H, w.wavelet, w.tv);
        EXPECT_EQ(g_re, expected_re);
        EXPECT_EQ(g_im, expected_im);
    }
    EXPECT_EQ(x_re, x_re_before);
    EXPECT_EQ(x_im, x_im_before);
    EXPECT_EQ(y.re, y_before.re);
    EXPECT_EQ(y.im, y_before.im);
}

// One workspace through calls of different estimates, acquired data and
// weights, then the same calls each after the workspace was filled with NaN:
// every result is the one a fresh workspace gives.
TEST(Workspace, ReusedAcrossCallsGivesWhatFreshScratchGives) {
    struct call {
        unsigned x_seed, y_seed;
        std::size_t not_acquired_every;  // y_re is 0.0 at every p divisible by this
        weights w;
    };
    // Seeds (5, 1) and (9, 20) recur with other weights, so state left over from one call would
    // show up as a mismatch in a later one.
    const call calls[] = {{5, 1, 3, {0.015, 0.015}}, {9, 20, 2, {0.0, 2.5}},   {5, 1, 3, {1.0, 0.0}},
                          {12, 30, 5, {0.0, 0.0}},   {13, 40, 1, {-0.3, 7.0}}, {9, 20, 2, {0.015, 0.015}}};
    cg_workspace shared = make_cg_workspace(W, H);
    // The first pass reuses the shared scratch as left by earlier calls. The second overwrites a,
    // b, c and d with NaN before each call, so any read before a write turns the result into NaN.
    for (bool poison : {false, true})
        for (const call& c : calls) {
            SCOPED_TRACE(testing::Message() << "x seed " << c.x_seed << ", y seed " << c.y_seed << ", weights "
                                            << c.w.wavelet << ", " << c.w.tv << (poison ? ", after NaN" : ""));
            acquired y{random_values(N, c.y_seed, 1.0), random_values(N, c.y_seed + 1, 1.0)};
            // With not_acquired_every 1, every sample is unacquired and the data term is zero.
            for (std::size_t p = 0; p < N; p += c.not_acquired_every) y.re[p] = 0.0;
            const std::vector<double> x_re = random_values(N, c.x_seed, 1.0),
                                      x_im = random_values(N, c.x_seed + 1, 1.0);
            // The lambda does nothing on the first pass, so the same call sequence serves both
            // passes.
            auto fill_nan = [&] {
                if (poison)
                    for (doubles* v : {&shared.a, &shared.b, &shared.c, &shared.d}) v->assign(N, std::nan(""));
            };

            // The objective and the gradient each get their own fresh workspace, so neither
            // expectation depends on the other call.
            cg_workspace fresh = make_cg_workspace(W, H);
            const double expected =
                compute_objective(fresh, x_re.data(), x_im.data(), y.re.data(), y.im.data(), W, H, c.w.wavelet, c.w.tv);
            std::vector<double> expected_re(N), expected_im(N);
            cg_workspace fresh_gradient = make_cg_workspace(W, H);
            compute_objective_gradient(fresh_gradient, expected_re.data(), expected_im.data(), x_re.data(), x_im.data(),
                                       y.re.data(), y.im.data(), W, H, c.w.wavelet, c.w.tv);

            fill_nan();
            EXPECT_EQ(compute_objective(shared, x_re.data(), x_im.data(), y.re.data(), y.im.data(), W, H, c.w.wavelet,
                                        c.w.tv),
                      expected);
            fill_nan();
            std::vector<double> g_re(N), g_im(N);
            compute_objective_gradient(shared, g_re.data(), g_im.data(), x_re.data(), x_im.data(), y.re.data(),
                                       y.im.data(), W, H, c.w.wavelet, c.w.tv);
            EXPECT_EQ(g_re, expected_re);
            EXPECT_EQ(g_im, expected_im);
        }
}

TEST(WorkspaceDeath, MadeForAnotherSizeIsRefused) {
    // The inputs are 32 by 32 so that even the largest mismatched size stays inside the buffers.
    const std::vector<double> v(32 * 32, 0.5);
    std::vector<double> g(32 * 32);
    struct size_case {
        int w, h;
    };
    for (const size_case c : {size_case{32, 16}, size_case{16, 32}, size_case{32, 32}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        cg_workspace work = make_cg_workspace(16, 16);
        // Each mismatched size must end the process with exit code 1 and an error naming the 16 x
        // 16 size the workspace was made for.
        EXPECT_EXIT(compute_objective(work, v.data(), v.data(), v.data(), v.data(), c.w, c.h, 0.015, 0.015),
                    testing::ExitedWithCode(1), "^ Error : objective workspace made for another size \\[16 x 16 for ");
        EXPECT_EXIT(compute_objective_gradient(work, g.data(), g.data(), v.data(), v.data(), v.data(), v.data(), c.w,
                                               c.h, 0.015, 0.015),
                    testing::ExitedWithCode(1), "^ Error : objective workspace made for another size \\[16 x 16 for ");
    }
}

// A single 1.0 at (r, c) gives sqrt(2) there, since both forward differences are -1. The pixel
// above and the pixel to the left each get 1.0, and every other pixel gets 0. At (0, 0), those
// neighbours wrap to (7, 0) and (0, 7).
TEST(TvMagnitude, SingleOneAndConstantImage) {
    struct spot {
        int row, col;
    };
    for (const spot s : {spot{3, 4}, spot{0, 0}, spot{7, 7}}) {
        SCOPED_TRACE(testing::Message() << "1.0 at row " << s.row << ", column " << s.col);
        // out starts at -1.0 so that any entry the call does not write fails the comparison.
        std::vector<double> u(64, 0.0), out(64, -1.0);
        u[static_cast<std::size_t>(s.row * 8 + s.col)] = 1.0;
        compute_tv_magnitude(out.data(), u.data(), 8, 8);
        std::vector<double> expected(64, 0.0);
        expected[static_cast<std::size_t>(s.row * 8 + s.col)] = std::sqrt(2.0);
        expected[static_cast<std::size_t>(((s.row + 7) % 8) * 8 + s.col)] = 1.0;
        expected[static_cast<std::size_t>(s.row * 8 + (s.col + 7) % 8)] = 1.0;
        EXPECT_EQ(out, expected);
    }
    // A random non-square image against the per-pixel formula with remainder-wrapped neighbours.
    const int w = 16, h = 8;
    const std::vector<double> u = random_values(w * h, 11, 1.0);
    std::vector<double> plain(w * h), fast(w * h, -1.0);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            const double c = u[i * w + j], down = u[((i + 1) % h) * w + j], right = u[i * w + (j + 1) % w];
            plain[i * w + j] = std::sqrt((down - c) * (down - c) + (right - c) * (right - c));
        }
    compute_tv_magnitude(fast.data(), u.data(), w, h);
    EXPECT_EQ(fast, plain);

    // A constant image has all differences zero, so every magnitude is zero whatever the value.
    std::vector<double> constant(8 * 16, 2.75), out(8 * 16, -1.0);
    compute_tv_magnitude(out.data(), constant.data(), 8, 16);
    EXPECT_EQ(out, std::vector<double>(8 * 16, 0.0));
}

// Images whose 4-tap four-level analysis is the single pair (re_p, im_p) at p;
// the analysis of the result is compared with the pair scaled by one factor.
std::vector<double> sign_of_single_pair(std::size_t p, double re_p, double im_p, std::vector<double>& im) {
    // Places the pair at p, synthesises the images by the inverse four-level transform and applies
    // the sign in place, with input and output buffers the same. It then analyses the result
    // again; re is returned and im comes back through the argument.
    std::vector<double> re(N, 0.0);
    im.assign(N, 0.0);
    re[p] = re_p, im[p] = im_p;
    idwt_multilevel_2d(re.data(), W, H, 4, -4);
    idwt_multilevel_2d(im.data(), W, H, 4, -4);
    compute_wavelet_sign(re.data(), im.data(), re.data(), im.data(), W, H);
    dwt_multilevel_2d(re.data(), W, H, 4, -4);
    dwt_multilevel_2d(im.data(), W, H, 4, -4);
    return re;
}

TEST(WaveletSign, ScalesEachCoefficientPairByOneFactor) {
    std::vector<double> im;
    // The pair (3, 4) has magnitude 5, so its unit pair is (0.6, 0.8).
    std::vector<double> re = sign_of_single_pair(37, 3.0, 4.0, im);
    EXPECT_NEAR(re[37], 0.599999988, 5e-9);  // 0.6 without the 1e-6: 1.2e-8 away
    EXPECT_NEAR(im[37], 0.799999984, 5e-9);
    // The other coefficients hold the transforms' rounding, amplified at most 1000 times.
    for (std::size_t i = 0; i < N; ++i)
        if (i != 37) {
            EXPECT_NEAR(re[i], 0.0, 1e-5) << i;
            EXPECT_NEAR(im[i], 0.0, 1e-5) << i;
        }

    // The pair (-300, 400) has magnitude 500: the result must have unit length and keep the ratio
    // -300/400 = -0.75.
    re = sign_of_single_pair(200, -300.0, 400.0, im);
    EXPECT_NEAR(std::hypot(re[200], im[200]), 1.0, 1e-9);
    EXPECT_NEAR(re[200] / im[200], -0.75, 1e-12);

    std::vector<double> zero_re(N, 0.0), zero_im(N, 0.0);
    // An all-zero input must give zeros, not NaN from dividing zero by zero.
    compute_wavelet_sign(zero_re.data(), zero_im.data(), zero_re.data(), zero_im.data(), W, H);
    EXPECT_EQ(zero_re, std::vector<double>(N, 0.0));
    EXPECT_EQ(zero_im, std::vector<double>(N, 0.0));
}

}  // namespace
