/*
 * Tests the three conjugate-gradient loops tvwcg_1d_iterate, tvwcg_iterate_thr and tvwcg_iterate
 * against plain_iterations, the iteration written out step by step. Each iteration starts from x =
 * 0 with d = −g, shrinks t by 0.6 until the objective falls by at least a twentieth of t·|⟨d, g⟩|,
 * applies the zero_mode correction and an optional soft threshold, and takes a Fletcher–Reeves γ.
 * Each test moves into a fresh folder, runs one form on a 16×16 disc whose k-space is sampled at
 * random points, and captures standard error. It then compares the console line, both RMSE
 * histories and the float snapshots in the folder "run". Further tests cover snapshot numbering,
 * iteration counts of zero or below, zero k-space and exits when the line search cannot hold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "cg_fixture.h"
#include "pocs_ops.h"

namespace fs = std::filesystem;

namespace {

// A 16×16 image keeps each run short; every image part has N = 256 values.
constexpr int W = 16, H = 16;
constexpr std::size_t N = W * H;
// The two weights handed to each form and to compute_objective; plain_iterations uses the same
// ones so the results can match bit for bit.
constexpr double WW = 0.015, TW = 0.015;

// The full form writes six snapshot images per chosen iteration and the other forms one each; only
// the threshold form applies the soft threshold.
enum class form { full, threshold, plain };
const char* form_name(form f) { return f == form::full ? "full" : f == form::threshold ? "threshold" : "plain"; }

struct cg_input {
    std::vector<double> reference;
    kspace_sampling k;
};
// The disc is the reference, and its k-space is sampled at the given rate with the generator
// restarted, so every call gives the same mask.
cg_input test_input(double rate = 0.4) {
    cg_input in{disc_image(W, H), {}};
    in.k = sampled_points(in.reference, W, H, rate);
    return in;
}

// Runs one form into the folder "run" of the current directory; the full form
// needs the folder to exist, the others make it.
void run_form(form f, const cg_input& in, int iterations, int zero_mode, double ratio = 0.2) {
    const recon_params p{.folder = "run",
                         .width = W,
                         .height = H,
                         .threshold_ratio = ratio,
                         .iterations = iterations,
                         .zero_mode = zero_mode};
    const recon_input input{in.reference.data(), in.k.re.data(), in.k.im.data(), p};
    switch (f) {
        case form::full:
            // Only the full form needs the folder made beforehand.
            fs::create_directory("run");
            tvwcg_1d_iterate(input, {WW, TW});
            break;
        case form::threshold:
            tvwcg_iterate_thr(input, {WW, TW});
            break;
        case form::plain:
            tvwcg_iterate(input, {WW, TW});
            break;
    }
}

// Reads one 32-bit float image from the folder "run" and widens it to double for comparison.
std::vector<double> image_file(const std::string& name) {
    const std::vector<float> f = read_f32_file(fs::path("run") / name);
    return {f.begin(), f.end()};
}

// Rounds each value to float and back, so a double result can be compared exactly with what a
// 32-bit snapshot holds.
std::vector<double> as_float(const std::vector<double>& v) {
    std::vector<double> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = static_cast<float>(v[i]);
    return out;
}

// Zero-padded to three places as in the console and file names: 7 gives "007", and −5 gives "-05".
std::string number3(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

// Six decimals, as the console and the histories print them: 0.6 gives "0.600000".
std::string fixed6(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

// ---- The iteration written out plainly, for the first few iterations ----------
struct complex_image {
    std::vector<double> re, im;
};
// What one plain iteration leaves, kept so that every printed figure and snapshot can be checked.
struct plain_iteration {
    complex_image before_threshold, x, g, d;
    double t, gamma, rmse_re, rmse_im;
    // The largest decrease of a rejected trial, as a share of t·|⟨d, g⟩|.
    double rejected_share;
};

// The real inner product of two complex images taken as 2N real numbers.
double dot(const complex_image& a, const complex_image& b) {
    double s = 0.0;
    for (std::size_t i = 0; i < N; ++i) s += a.re[i] * b.re[i] + a.im[i] * b.im[i];
    return s;
}

// Runs count iterations from x = 0, repeating the program's arithmetic in its order, because the
// tests compare results exactly.
std::vector<plain_iteration> plain_iterations(const cg_input& in, int count, int zero_mode, bool threshold,
                                              double ratio) {
    cg_workspace work = make_cg_workspace(W, H);
    auto objective = [&](const complex_image& x) {
        return compute_objective(work, x.re.data(), x.im.data(), in.k.re.data(), in.k.im.data(), W, H, WW, TW);
    };
    auto gradient = [&](const complex_image& x) {
        complex_image g{std::vector<double>(N), std::vector<double>(N)};
        compute_objective_gradient(work, g.re.data(), g.im.data(), x.re.data(), x.im.data(), in.k.re.data(),
                                   in.k.im.data(), W, H, WW, TW);
        return g;
    };
    complex_image x{std::vector<double>(N, 0.0), std::vector<double>(N, 0.0)};
    // d is copied from g only to get its size; the next line negates it, so the first direction is
    // −g.
    complex_image g = gradient(x), d = g;
    for (std::size_t i = 0; i < N; ++i) d.re[i] = -g.re[i], d.im[i] = -g.im[i];
    std::vector<plain_iteration> out;
    for (int k = 0; k < count; ++k) {
        plain_iteration it{};
        // Every line search starts again from t = 1.
        it.t = 1.0;
        complex_image trial = x;
        for (;;) {
            for (std::size_t i = 0; i < N; ++i)
                trial.re[i] = d.re[i] * it.t + x.re[i], trial.im[i] = d.im[i] * it.t + x.im[i];
            const double f_trial = objective(trial);
            // The trial is accepted when f(x) + 0.05·t·⟨d, g⟩ ≥ f(trial); ⟨d, g⟩ is negative along
            // a descent direction. For example, with t = 1, ⟨d, g⟩ = −10 and f(x) = 5, the trial
            // is accepted when f(trial) ≤ 4.5.
            if ((it.t * 0.05) * dot(d, g) + objective(x) >= f_trial) break;
            // Only rejected trials update this share, and it starts at 0; the divisor −t·⟨d, g⟩ is
            // positive when ⟨d, g⟩ < 0.
            it.rejected_share = std::max(it.rejected_share, (objective(x) - f_trial) / -(it.t * dot(d, g)));
            // Each rejection scales t by 0.6: 1, 0.6, 0.36, 0.216, and so on.
            it.t = it.t * 0.6;
        }
        complex_image xn = trial;
        for (std::size_t i = 0; i < N; ++i) {
            // Modes 1 and 3 clear the imaginary part, and modes 2 and 3 clip negative real parts
            // to 0; any other value leaves the estimate as it is.
            if (zero_mode == 1 || zero_mode == 3) xn.im[i] = 0.0;
            if ((zero_mode == 2 || zero_mode == 3) && xn.re[i] < 0.0) xn.re[i] = 0.0;
        }
        // The estimate after the correction but before the threshold; the snapshots of the
        // threshold and plain forms hold this.
        it.before_threshold = xn;
        if (threshold) {
            double m = xn.re[0];
            for (double v : xn.re) m = v > m ? v : m;
            // tau is a share of the largest real part. For example, m = 2 and ratio 0.2 give tau =
            // 0.4, so 1.0 becomes 0.6 and −0.3 becomes 0; real and imaginary parts are shrunk
            // separately.
            const double tau = m * ratio;
            for (std::vector<double>* part : {&xn.re, &xn.im})
                for (double& v : *part) {
                    const double a = std::fabs(v);
                    v = tau > a ? 0.0 : a == 0.0 ? v : ((a - tau) / a) * v;
                }
        }
        // The real part is measured against the reference and the imaginary part against zero.
        double s_re = 0.0, s_im = 0.0;
        for (std::size_t i = 0; i < N; ++i) {
            s_re += (xn.re[i] - in.reference[i]) * (xn.re[i] - in.reference[i]);
            s_im += xn.im[i] * xn.im[i];
        }
        it.rmse_re = std::sqrt(s_re / N), it.rmse_im = std::sqrt(s_im / N);
        // The gradient is taken at the corrected, thresholded estimate, so the next direction and
        // γ follow from that point.
        const complex_image gn = gradient(xn);
        // Fletcher–Reeves: γ = |g_new|²/|g|², and the new direction is d = γ·d − g_new.
        it.gamma = dot(gn, gn) / dot(g, g);
        for (std::size_t i = 0; i < N; ++i)
            d.re[i] = it.gamma * d.re[i] - gn.re[i], d.im[i] = it.gamma * d.im[i] - gn.im[i];
        it.x = xn, it.g = gn, it.d = d;
        out.push_back(it);
        x = xn, g = gn;
    }
    return out;
}

// Runs one form for count iterations and checks every printed figure, history
// line and snapshot against the plain form; gives the plain form's iterations.
std::vector<plain_iteration> expect_plain_form(const cg_input& in, form f, int zero_mode, int count) {
    // The threshold is applied only for the threshold form, at ratio 0.2, the same default that
    // run_form uses.
    const std::vector<plain_iteration> expected = plain_iterations(in, count, zero_mode, f == form::threshold, 0.2);
    in_fresh_folder here;
    testing::internal::CaptureStderr();
    run_form(f, in, count, zero_mode);
    const std::string err = testing::internal::GetCapturedStderr();

    std::string console;
    const std::vector<std::string> re_lines = read_lines("run/run_rmse_re.txt");
    const std::vector<std::string> im_lines = read_lines("run/run_rmse_im.txt");
    EXPECT_EQ(re_lines.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(im_lines.size(), static_cast<std::size_t>(count));
    // When the histories have the wrong length, the line-by-line checks stop here so that no index
    // runs past the lines read.
    if (re_lines.size() != static_cast<std::size_t>(count) || im_lines.size() != static_cast<std::size_t>(count))
        return expected;
    for (int k = 0; k < count; ++k) {
        const plain_iteration& it = expected[static_cast<std::size_t>(k)];
        // Each progress line starts with "\r" and no newline, so it overwrites the previous one;
        // iterations are numbered from 000.
        console += "\r --- 実行中 [" + number3(k) + "/" + number3(count) + "] --- t = " + fixed6(it.t) +
                   " (RMSE = " + fixed6(it.rmse_re) + "), gamma = " + fixed6(it.gamma);
        EXPECT_EQ(re_lines[static_cast<std::size_t>(k)], fixed6(it.rmse_re));
        EXPECT_EQ(im_lines[static_cast<std::size_t>(k)], fixed6(it.rmse_im));
        // Snapshot numbers start at 1, so iteration 0 writes 001.
        const std::string n = number3(k + 1);
        // The full form names files "run_NNN_…" and the others "runNNN_1mk1r.img"; iterations
        // without a snapshot must write neither.
        if (!is_cg_snapshot_iteration(k)) {
            EXPECT_FALSE(fs::exists("run/run_" + n + "_1mk1r.img") || fs::exists("run/run" + n + "_1mk1r.img"));
        } else if (f == form::full) {
            EXPECT_EQ(image_file("run_" + n + "_1mk1r.img"), as_float(it.x.re)) << n;
            EXPECT_EQ(image_file("run_" + n + "_1mk1i.img"), as_float(it.x.im)) << n;
            EXPECT_EQ(image_file("run_" + n + "_2gk1r.img"), as_float(it.g.re)) << n;
            EXPECT_EQ(image_file("run_" + n + "_2gk1i.img"), as_float(it.g.im)) << n;
            EXPECT_EQ(image_file("run_" + n + "_3dmkr.img"), as_float(it.d.re)) << n;
            EXPECT_EQ(image_file("run_" + n + "_3dmki.img"), as_float(it.d.im)) << n;
        } else {
            EXPECT_EQ(image_file("run" + n + "_1mk1r.img"), as_float(it.before_threshold.re)) << n;
        }
    }
    // Only the final line, with [count/count], ends in a newline.
    EXPECT_EQ(err, console + "\r --- 終　了 [" + number3(count) + "/" + number3(count) + "] ---\n");
    return expected;
}

TEST(CgIterate, TwelveIterationsFollowThePlainForm) {
    const cg_input in = test_input();
    for (form f : {form::full, form::threshold, form::plain})
        for (int zero_mode : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << form_name(f) << " form, zero mode " << zero_mode);
            const std::vector<plain_iteration> expected = expect_plain_form(in, f, zero_mode, 12);
            if (f == form::threshold) {
                // Shows that the threshold changes the first estimate, so the threshold path is
                // actually exercised.
                EXPECT_NE(expected[0].before_threshold.re, expected[0].x.re);
            }
        }
}

TEST(CgIterate, LineSearchRejectsADecreaseShortOfATwentiethOfTheSlope) {
    // At rate 0.5 the sixth search meets a trial that lowers the objective by 1/100
    // to 1/20 of t·|⟨d, g⟩|: it is rejected and t shrinks once more.
    const cg_input in = test_input(0.5);
    const std::vector<plain_iteration> expected = expect_plain_form(in, form::full, 0, 6);
    ASSERT_EQ(expected.size(), 6u);
    EXPECT_GE(expected[5].rejected_share, 0.01);
    EXPECT_LT(expected[5].rejected_share, 0.05);
}

// The accepted t is found by looking for " t = " followed by 1, 0.6, 0.36 and so on in six
// decimals. Because d = −g(0) and x starts at zero, the first real snapshot must equal −t·g(0)
// rounded to float.
TEST(CgIterate, FirstTrialPointIsMinusTTimesTheGradientAtZero) {
    const cg_input in = test_input();
    in_fresh_folder here;
    testing::internal::CaptureStderr();
    run_form(form::full, in, 1, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    std::vector<double> zero(N, 0.0), g_re(N), g_im(N);
    cg_workspace work = make_cg_workspace(W, H);
    compute_objective_gradient(work, g_re.data(), g_im.data(), zero.data(), zero.data(), in.k.re.data(), in.k.im.data(),
                               W, H, WW, TW);
    double t = 1.0;
    while (err.find(" t = " + fixed6(t) + " ") == std::string::npos) {
        t *= 0.6;
        // Stops the search once t falls below 1e-6, so a missing t fails the test instead of
        // looping.
        ASSERT_GT(t, 1e-6) << err;
    }
    std::vector<double> x1(N);
    for (std::size_t i = 0; i < N; ++i) x1[i] = -g_re[i] * t;
    EXPECT_EQ(image_file("run_001_1mk1r.img"), as_float(x1));
    EXPECT_NE(fixed6(t), "0.000000");
}

// The sorted names a run leaves. With snapshots 1–10 and 20, the full form leaves 11·6 + 2 = 68
// files and the others 11 + 2 = 13.
std::vector<std::string> expected_files(form f, const std::vector<int>& numbers) {
    std::vector<std::string> names;
    for (int k : numbers) {
        const std::string n = number3(k);
        if (f == form::full)
            for (const char* suffix : {"_1mk1i", "_1mk1r", "_2gk1i", "_2gk1r", "_3dmki", "_3dmkr"})
                names.push_back("run_" + n + suffix + ".img");
        else
            names.push_back("run" + n + "_1mk1r.img");
    }
    names.push_back("run_rmse_im.txt");
    names.push_back("run_rmse_re.txt");
    std::sort(names.begin(), names.end());
    return names;
}

// A 25-iteration run has snapshots at numbers 1 to 10 and at 20.
TEST(CgIterate, SnapshotsAtTheFirstTenAndThenEveryTenthNumber) {
    const cg_input in = test_input();
    for (form f : {form::full, form::threshold, form::plain}) {
        SCOPED_TRACE(form_name(f));
        in_fresh_folder here;
        testing::internal::CaptureStderr();
        run_form(f, in, 25, 0);
        testing::internal::GetCapturedStderr();
        const std::vector<std::string> files = list_files("run");
        EXPECT_EQ(files, expected_files(f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20}));
        EXPECT_EQ(files.size(), f == form::full ? 68u : 13u);
        EXPECT_EQ(read_lines("run/run_rmse_re.txt").size(), 25u);
        EXPECT_EQ(read_lines("run/run_rmse_im.txt").size(), 25u);
    }
}

// With no iteration, only the final line is printed, for example "[000/-05]" for −5, and both
// histories exist but are empty.
TEST(CgIterate, NoIterationLeavesEmptyHistories) {
    const cg_input in = test_input();
    for (form f : {form::full, form::threshold, form::plain})
        for (int iterations : {0, -5}) {
            SCOPED_TRACE(testing::Message() << form_name(f) << ", " << iterations);
            in_fresh_folder here;
            testing::internal::CaptureStderr();
            run_form(f, in, iterations, 0);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "\r --- 終　了 [000/" + number3(iterations) + "] ---\n");
            EXPECT_EQ(list_files("run"), expected_files(f, {}));
            EXPECT_EQ(fs::file_size("run/run_rmse_re.txt"), 0u);
            EXPECT_EQ(fs::file_size("run/run_rmse_im.txt"), 0u);
        }
}

bool all_zero(const std::vector<double>& v) {
    for (double x : v)
        if (x != 0.0) return false;
    return true;
}
bool any_negative(const std::vector<double>& v) {
    for (double x : v)
        if (x < 0.0) return true;
    return false;
}

// The estimate's imaginary snapshots are all zero except in mode 2, and negative real values
// survive only in mode 1. The direction's imaginary part stays non-zero in some snapshot, so the
// correction touches only the estimate; modes 4 and −1 give the same files as mode 0.
TEST(CgIterate, ZeroCorrectionOfTheEstimateNeverOfTheDirection) {
    const cg_input in = test_input();
    const std::vector<int> numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20};
    auto run_all = [&](int zero_mode) {
        in_fresh_folder here;
        testing::internal::CaptureStderr();
        run_form(form::full, in, 20, zero_mode);
        testing::internal::GetCapturedStderr();
        std::vector<std::string> contents;
        for (const std::string& name : list_files("run")) contents.push_back(read_text_file(fs::path("run") / name));
        // The folder's path is returned with the contents, and the snapshots are read from it
        // after the working folder is restored.
        return std::pair{contents, here.dir / "run"};
    };
    const auto [uncorrected, uncorrected_dir] = run_all(0);
    for (int zero_mode : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "zero mode " << zero_mode);
        const auto [contents, dir] = run_all(zero_mode);
        bool direction_im_nonzero = false;
        for (int k : numbers) {
            const std::string n = number3(k);
            const std::vector<float> est_re = read_f32_file(dir / ("run_" + n + "_1mk1r.img"));
            const std::vector<float> est_im = read_f32_file(dir / ("run_" + n + "_1mk1i.img"));
            const std::vector<float> dir_im = read_f32_file(dir / ("run_" + n + "_3dmki.img"));
            const std::vector<double> re(est_re.begin(), est_re.end()), im(est_im.begin(), est_im.end());
            EXPECT_EQ(all_zero(im), zero_mode != 2) << n;
            EXPECT_EQ(any_negative(re), zero_mode == 1) << n;
            direction_im_nonzero = direction_im_nonzero || !all_zero({dir_im.begin(), dir_im.end()});
        }
        EXPECT_TRUE(direction_im_nonzero);
        if (zero_mode != 2) {
            // Once the imaginary part is cleared, every line of the imaginary RMSE history reads
            // 0.000000.
            for (const std::string& line : read_lines(dir / "run_rmse_im.txt")) EXPECT_EQ(line, "0.000000");
        }
    }
    for (int zero_mode : {4, -1}) EXPECT_EQ(run_all(zero_mode).first, uncorrected) << zero_mode;
}

// The plain form must print the same console text and histories and write the same real snapshot
// bytes as the full form, under its own file names; 21 iterations reach snapshot 20.
TEST(CgIterate, WithoutThresholdComputesWhatTheFullSnapshotFormComputes) {
    const cg_input in = test_input();
    for (int zero_mode : {0, 3}) {
        in_fresh_folder full;
        testing::internal::CaptureStderr();
        run_form(form::full, in, 21, zero_mode);
        const std::string full_err = testing::internal::GetCapturedStderr();
        in_fresh_folder plain;
        testing::internal::CaptureStderr();
        run_form(form::plain, in, 21, zero_mode);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), full_err);
        for (const char* name : {"run_rmse_re.txt", "run_rmse_im.txt"})
            EXPECT_EQ(read_text_file(plain.dir / "run" / name), read_text_file(full.dir / "run" / name));
        for (int k : {1, 7, 10, 20})
            EXPECT_EQ(read_text_file(plain.dir / "run" / ("run" + number3(k) + "_1mk1r.img")),
                      read_text_file(full.dir / "run" / ("run_" + number3(k) + "_1mk1r.img")));
    }
}

// With a zero reference all acquired k-space is zero, so the gradient is zero. The program prints
// γ = 0 rather than the result of 0/0, t stays 1 and every RMSE is 0.
TEST(CgIterate, NothingAcquiredRestartsWithGammaZeroInsteadOfNotANumber) {
    cg_input in{std::vector<double>(N, 0.0), {}};
    in.k = sampled_points(in.reference, W, H, 0.4);
    for (form f : {form::full, form::threshold}) {
        in_fresh_folder here;
        testing::internal::CaptureStderr();
        run_form(f, in, 3, 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err,
                  "\r --- 実行中 [000/003] --- t = 1.000000 (RMSE = 0.000000), gamma = 0.000000"
                  "\r --- 実行中 [001/003] --- t = 1.000000 (RMSE = 0.000000), gamma = 0.000000"
                  "\r --- 実行中 [002/003] --- t = 1.000000 (RMSE = 0.000000), gamma = 0.000000"
                  "\r --- 終　了 [003/003] ---\n");
        EXPECT_EQ(read_text_file("run/run_rmse_re.txt"), "0.000000\n0.000000\n0.000000\n");
    }
}

TEST(CgIterateDeath, LineSearchThatCannotHoldStopsAndKeepsTheHistories) {
    struct broken {
        const char* what;
        double value;  // put into every acquired real part from one on
        const char* detail;
    };
    // NaN: the test is false for every t, so the search stops at once. 1e200:
    // the objective overflows and the slope is −inf, so no trial passes until t
    // cannot shrink any further.
    const broken cases[] = {
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "objective nan, slope nan, t = 1"},
        {"overflow", 1e200, "objective inf, slope -inf, t = 4.94066e-324"},
    };
    for (const broken& c : cases)
        for (form f : {form::full, form::threshold}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << form_name(f));
            cg_input in = test_input();
            // Every non-zero acquired real part takes the bad value; zero entries stay zero.
            for (double& v : in.k.re)
                if (v != 0.0) v = c.value;
            in_fresh_folder here;
            EXPECT_EXIT(run_form(f, in, 5, 0), testing::ExitedWithCode(1),
                        std::string("\r --- 実行中 \\[000/005\\] ---\n Error : line search cannot satisfy its test "
                                    "\\[iteration 000/005, ") +
                            c.detail + "\\]\\.\n$");
            // The exit leaves only the two empty histories and no snapshot.
            EXPECT_EQ(list_files("run"), expected_files(f, {}));
        }
}

TEST(CgIterateDeath, StopAfterSomeIterationsWritesTheirRmseLines) {
    // A ratio that is not a number turns the thresholded estimate into NaN, so
    // the second search cannot hold.
    const cg_input in = test_input();
    in_fresh_folder here;
    EXPECT_EXIT(run_form(form::threshold, in, 5, 0, std::numeric_limits<double>::quiet_NaN()),
                testing::ExitedWithCode(1), "\n Error : line search cannot satisfy its test \\[iteration 001/005, ");
    // The first iteration completes before the second search fails, so snapshot 001 and one
    // history line, ending in nan, are left.
    EXPECT_EQ(list_files("run"), expected_files(form::threshold, {1}));
    const std::vector<std::string> re = read_lines("run/run_rmse_re.txt"), im = read_lines("run/run_rmse_im.txt");
    ASSERT_EQ(re.size(), 1u);
    ASSERT_EQ(im.size(), 1u);
    EXPECT_TRUE(re[0].ends_with("nan")) << re[0];
}

}  // namespace
