#include "tv_pocs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core.h"
#include "pocs_ops.h"
#include "tv_gradient.h"
#include "tv_test_support.h"
#include "zero_correct.h"

namespace {

constexpr int W = 16, H = 8;
constexpr std::size_t N = static_cast<std::size_t>(W) * H;

// Measured k-space of a complex image whose imaginary part outgrows the real
// maximum, kept at about four samples in ten and 0.0 elsewhere. One kept sample
// gets the real part 0.0 with its imaginary part left: it counts as not measured.
struct measured {
    std::vector<double> reference, re, im;
    std::size_t zero_real_sample;
};

measured make_measured() {
    measured m{tv_test_image(W, H), {}, std::vector<double>(N), 0};
    m.re = m.reference;
    for (std::size_t i = 0; i < N; ++i) m.im[i] = (i % 5 == 0) ? 2.5 : -0.3 * static_cast<double>(i % 3);
    fft_2d_centred(+1, m.re.data(), m.im.data(), W, H);
    for (std::size_t i = 0; i < N; ++i)
        if ((i * 7) % 10 >= 4) m.re[i] = m.im[i] = 0.0;
    m.zero_real_sample = 23;  // kept by the pattern above
    m.re[m.zero_real_sample] = 0.0;
    EXPECT_NE(m.im[m.zero_real_sample], 0.0);
    return m;
}

enum class threshold_from { none, real_maximum, own_maximum };

struct expected_run {
    std::map<int, std::vector<float>> images;  // index → est_re as written
    std::vector<double> rmse;
};

// The iteration step by step as the reconstruction is defined, for checking the
// order of its steps; own_maximum is a wrong variant that the fixture must tell apart.
expected_run simulate(const measured& m, threshold_from threshold, double ratio, int iterations, int zero_mode) {
    expected_run run;
    std::vector<double> re = m.re, im = m.im, g_re(N), g_im(N);
    int k = 0;
    for (; k < iterations; ++k) {
        fft_2d_centred(-1, re.data(), im.data(), W, H);
        if (k < 10 || k % 10 == 0) run.images[k] = as_floats(re);
        compute_tv_gradient(g_re.data(), re.data(), W, H);
        compute_tv_gradient(g_im.data(), im.data(), W, H);
        for (std::size_t i = 0; i < N; ++i) re[i] -= g_re[i], im[i] -= g_im[i];
        if (threshold != threshold_from::none) {
            const double t = find_max(re.data(), N) * ratio;
            const double t_im = threshold == threshold_from::own_maximum ? find_max(im.data(), N) * ratio : t;
            soft_threshold(re.data(), N, t);
            soft_threshold(im.data(), N, t_im);
        }
        zero_correct(re.data(), im.data(), N, zero_mode);
        run.rmse.push_back(compute_rmse(re.data(), m.reference.data(), N));
        fft_2d_centred(+1, re.data(), im.data(), W, H);
        for (std::size_t i = 0; i < N; ++i)
            if (m.re[i] != 0.0) re[i] = m.re[i], im[i] = m.im[i];
    }
    fft_2d_centred(-1, re.data(), im.data(), W, H);
    run.images[k] = as_floats(re);
    return run;
}

struct actual_run {
    std::filesystem::path dir;
    std::string err;
};

// Runs one form in a fresh folder, with the run folder "tv".
actual_run run_form(const measured& m, bool with_threshold, double ratio, int iterations, int zero_mode) {
    const recon_params p = {.input_file = "unused.img",
                            .folder = "tv",
                            .width = W,
                            .height = H,
                            .rate = 0.5,
                            .fwhm = 0.5,
                            .threshold_ratio = ratio,
                            .iterations = iterations,
                            .zero_mode = zero_mode};
    actual_run run{fresh_run_folder(), {}};
    working_folder here(run.dir);
    testing::internal::CaptureStderr();
    const recon_input input{m.reference.data(), m.re.data(), m.im.data(), p};
    with_threshold ? tvpocs_iterate_thr(input) : tvpocs_iterate(input);
    run.err = testing::internal::GetCapturedStderr();
    return run;
}

std::string image_name(int k) {
    char name[32];
    std::snprintf(name, sizeof name, "tv%03d.img", k);
    return name;
}

void expect_files_as(const actual_run& run, const expected_run& expected, int iterations) {
    std::vector<std::string> names = {"tv_rmse.txt"};
    for (const auto& [k, image] : expected.images) {
        names.push_back(image_name(k));
        EXPECT_EQ(read_f32_file(run.dir / "tv" / image_name(k)), image) << image_name(k);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(list_files(run.dir / "tv"), names);

    std::vector<std::string> lines;
    std::string err;
    for (int k = 0; k < iterations; ++k) {
        lines.push_back(six_decimals(expected.rmse[k]));
        char progress[64];
        std::snprintf(progress, sizeof progress, "\r --- 実行中 [%03d/%03d] ---", k, iterations);
        err += progress + (" (RMSE = " + lines.back() + ")");
    }
    char end[64];
    std::snprintf(end, sizeof end, "\r --- 終　了 [%03d/%03d] ---\n", iterations > 0 ? iterations : 0, iterations);
    EXPECT_EQ(read_lines(run.dir / "tv" / "tv_rmse.txt"), lines);
    EXPECT_EQ(run.err, err + end);
}

struct form_case {
    bool with_threshold;
    double ratio;  // in the form without threshold a value the step must not use
    int zero_mode;
};

// Every form and zero mode, step for step: the descent on both parts from the same
// image, the threshold from the real part after the descent, the zero correction
// before the error, restore where the measured real part is not 0.0.
TEST(TvPocsIterate, FollowsTheStepsInOrder) {
    const measured m = make_measured();
    // The fixture must tell a threshold of the imaginary part by its own maximum apart.
    ASSERT_NE(simulate(m, threshold_from::real_maximum, 0.05, 3, 0).images.at(3),
              simulate(m, threshold_from::own_maximum, 0.05, 3, 0).images.at(3));
    const form_case cases[] = {
        {true, 0.05, 0}, {true, 0.05, 1}, {true, 0.05, 2}, {true, 0.05, 3}, {true, 0.05, 4},
        {false, 0.5, 0}, {false, 0.5, 1}, {false, 0.5, 2}, {false, 0.5, 3}, {false, 0.5, -1},
    };
    for (const form_case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.with_threshold ? "with" : "without") << " threshold, zero mode "
                                        << c.zero_mode);
        const threshold_from from = c.with_threshold ? threshold_from::real_maximum : threshold_from::none;
        expect_files_as(run_form(m, c.with_threshold, c.ratio, 12, c.zero_mode),
                        simulate(m, from, c.ratio, 12, c.zero_mode), 12);
    }
}

// Snapshot 0 is the zero-filled image: the measured samples transformed back,
// before any descent step.
TEST(TvPocsIterate, FirstSnapshotIsTheZeroFilledImage) {
    const measured m = make_measured();
    std::vector<double> re = m.re, im = m.im;
    fft_2d_centred(-1, re.data(), im.data(), W, H);
    const actual_run run = run_form(m, true, 0.05, 3, 3);
    EXPECT_EQ(read_f32_file(run.dir / "tv" / "tv000.img"), as_floats(re));
}

// The schedule: images at k < 10, every tenth k and at the end; no k-space files.
TEST(TvPocsIterate, SnapshotScheduleAndHistoryLength) {
    const measured m = make_measured();
    struct schedule {
        int iterations;
        std::vector<int> indices;
    };
    std::vector<int> long_run = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int k = 10; k <= 190; k += 10) long_run.push_back(k);
    long_run.push_back(200);
    const schedule cases[] = {
        {1, {0, 1}},
        {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}},
        {200, long_run},
    };
    for (const schedule& c : cases) {
        const actual_run run = run_form(m, false, 0.0, c.iterations, 0);
        std::vector<std::string> names = {"tv_rmse.txt"};
        for (int k : c.indices) names.push_back(image_name(k));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(list_files(run.dir / "tv"), names) << c.iterations << " iterations";
        EXPECT_EQ(read_lines(run.dir / "tv" / "tv_rmse.txt").size(), static_cast<std::size_t>(c.iterations));
    }
    EXPECT_EQ(long_run.size(), 30u);
}

// No iteration: the end line shows 000, the only image is the zero-filled one
// and the history is empty.
TEST(TvPocsIterate, NoIterationsLeaveTheZeroFilledImage) {
    const measured m = make_measured();
    for (int iterations : {0, -5}) {
        for (bool with_threshold : {true, false}) {
            const actual_run run = run_form(m, with_threshold, 0.05, iterations, 3);
            expect_files_as(run, simulate(m, threshold_from::none, 0.0, iterations, 3), iterations);
            EXPECT_EQ(read_text_file(run.dir / "tv" / "tv_rmse.txt"), "");
        }
    }
    EXPECT_EQ(run_form(m, true, 0.05, -5, 0).err, "\r --- 終　了 [000/-05] ---\n");
}

TEST(TvPocsIterateDeath, UnwritableHistoryEndsTheRunAfterTheImages) {
    const measured m = make_measured();
    const std::filesystem::path dir = fresh_run_folder();
    std::filesystem::create_directories(dir / "tv" / "tv_rmse.txt");  // a folder where the file should go
    const recon_params p = {.input_file = "unused.img",
                            .folder = "tv",
                            .width = W,
                            .height = H,
                            .rate = 0.5,
                            .fwhm = 0.5,
                            .threshold_ratio = 0.05,
                            .iterations = 2};
    const recon_input input{m.reference.data(), m.re.data(), m.im.data(), p};
    EXPECT_EXIT(
        {
            working_folder here(dir);
            tvpocs_iterate_thr(input);
        },
        testing::ExitedWithCode(1), " Error : file open \\[tv/tv_rmse\\.txt\\]\\.\n$");
    EXPECT_EQ(list_files(dir / "tv"), (std::vector<std::string>{"tv000.img", "tv001.img", "tv002.img", "tv_rmse.txt"}));
}

}  // namespace
