/*
 * Runs psf_2d and psf_wavelet as separate processes and checks every array they write against the
 * same steps done here by the library routines. Those steps are an impulse at (x0, y0), an
 * optional inverse wavelet transform, random k-space sampling from a reset generator, the inverse
 * centred FFT, an optional forward wavelet transform and the printed statistics. Parameterised
 * suites cover several sizes and positions, full-rate runs where the unit impulse must come back,
 * and answers that must be refused before any file is written. psf_answers turns a case into
 * answers in the order the programs ask for them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core.h"
#include "program_run.h"
#include "psf_statistics.h"
#include "sampling.h"
#include "wavelet.h"

namespace fs = std::filesystem;

namespace {

// wavelet_index 0 selects psf_2d; any other value is passed to psf_wavelet together with
// mra_depth, and refusals show it is checked as a filter length. fwhm defaults to the programs'
// default half width.
struct psf_case {
    int width, height, x0, y0;
    double rate;
    int wavelet_index = 0;  // 0: psf_2d, no wavelet stages
    int mra_depth = 0;
    double fwhm = 0.5;
};

// Lets GoogleTest name a failing parameter by its sizes, position and rate, adding the wavelet
// fields only for psf_wavelet cases.
void PrintTo(const psf_case& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " at (" << c.x0 << ", " << c.y0 << ") rate " << c.rate;
    if (c.wavelet_index != 0) *os << " wavelet " << c.wavelet_index << " depth " << c.mra_depth;
}

// Answers are the output base name, width, height, x0, y0, rate and half width, plus filter and
// depth for the wavelet program; to_string writes doubles with six decimals, so 0.3 is given as
// "0.300000".
std::string psf_answers(const char* base, const psf_case& c) {
    std::vector<std::string> answers = {base,
                                        std::to_string(c.width),
                                        std::to_string(c.height),
                                        std::to_string(c.x0),
                                        std::to_string(c.y0),
                                        std::to_string(c.rate),
                                        std::to_string(c.fwhm)};
    if (c.wavelet_index != 0) {
        answers.push_back(std::to_string(c.wavelet_index));
        answers.push_back(std::to_string(c.mra_depth));
    }
    return answers_of(answers);
}

std::vector<float> as_f32(const doubles& values) { return std::vector<float>(values.begin(), values.end()); }

// The same run carried out in this process from the library routines: every
// stage's array and the statistics block the program should print.
struct psf_stages {
    // Index f of files corresponds to index f of the file names the run is expected to list.
    std::vector<std::vector<float>> files;  // in the order the program writes them
    std::string statistics;
};

// k is the row-major index of the impulse; sampling is given 0.5 as the half width, so the stages
// match a run only while its case keeps fwhm at 0.5.
psf_stages psf_in_process(const psf_case& c) {
    const bool wavelet = c.wavelet_index != 0;
    const std::size_t n = element_count(c.width, c.height);
    const std::size_t k = static_cast<std::size_t>(c.y0) * c.width + c.x0;
    doubles re = alloc_doubles(n), im = alloc_doubles(n), pdf = alloc_doubles(n), mask = alloc_doubles(n);
    psf_stages stages;
    re[k] = 1.0;
    stages.files.push_back(as_f32(re));
    if (wavelet) {
        idwt_multilevel_2d(re.data(), c.width, c.height, c.wavelet_index, c.mra_depth);
        stages.files.push_back(as_f32(re));
    }
    // Assigning a default rng_state puts the shared generator back to its start, so the draws
    // repeat those of a program run.
    rng = rng_state{};  // as in a fresh process
    sample_kspace_points(re.data(), im.data(), pdf.data(), mask.data(), c.width, c.height, c.rate, 0.5);
    // The sampler's arrays are stored as re, im, pdf, mask, the order of the p_*re, p_*im, p_*pdf
    // and p_*vdr files.
    for (const doubles* a : {&re, &im, &pdf, &mask}) stages.files.push_back(as_f32(*a));
    // Direction −1 takes the sampled k-space back to the image; its real part is the point-spread
    // function stored next.
    fft_2d_centred(-1, re.data(), im.data(), c.width, c.height);
    stages.files.push_back(as_f32(re));
    if (wavelet) {
        dwt_multilevel_2d(re.data(), c.width, c.height, c.wavelet_index, c.mra_depth);
        stages.files.push_back(as_f32(re));
    }
    // print_psf_statistics writes to standard output, so it is captured to compare with the
    // program's text.
    testing::internal::CaptureStdout();
    print_psf_statistics(re.data(), c.width, c.height, k);
    stages.statistics = testing::internal::GetCapturedStdout();
    return stages;
}

// list_files must return exactly this order, and index f then pairs each file with the f-th
// in-process stage.
const std::vector<std::string> psf_2d_files = {"p_1psf.img", "p_2re.img",  "p_3im.img",
                                               "p_4pdf.img", "p_5vdr.img", "p_6psf.img"};
const std::vector<std::string> psf_wavelet_files = {"p_1psf.img", "p_2iwt.img", "p_3re.img",  "p_4im.img",
                                                    "p_5pdf.img", "p_6vdr.img", "p_7ift.img", "p_8psf.img"};

// A missing label fails the test and yields NaN, so a following EXPECT_NEAR fails as well instead
// of stod reading from a bad position.
double printed_figure(const std::string& out, const std::string& label) {
    const std::size_t at = out.find(label);
    EXPECT_NE(at, std::string::npos) << out;
    return at == std::string::npos ? NAN : std::stod(out.substr(at + label.size()));
}

// Files and statistics of a run are those of the library routines applied in
// order, and the step headers follow the dialogue.
void expect_stages(const program_run& run, const psf_case& c, const std::vector<std::string>& files,
                   const std::string& steps) {
    // Nothing is compared unless the run succeeded and wrote exactly the expected files, since
    // index f below assumes both lists line up.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(list_files(run.dir), files);
    const psf_stages expected = psf_in_process(c);
    for (std::size_t f = 0; f < files.size(); ++f)
        EXPECT_EQ(read_f32_file(run.dir / files[f]), expected.files[f]) << files[f];
    // The output must end with the last prompt's " :" and newline, then the step headers, then the
    // statistics exactly as the library prints them.
    EXPECT_TRUE(run.out.ends_with(" :\n" + steps + expected.statistics)) << run.out;
}

// Same row-major index as k in psf_in_process.
std::size_t index_of(const psf_case& c) { return static_cast<std::size_t>(c.y0) * c.width + c.x0; }

// Defaults give base name n024, 256 x 256, the impulse at the centre and rate 0.25: 0.25 · 65536 =
// 16384 held points, each of modulus 1, so the value at the impulse after the inverse transform is
// 16384 / 65536 = 0.25.
TEST(Psf2d, DefaultsGiveAQuarterAtTheImpulseAndUnitModulusAtAcquiredPoints) {
    const program_run run = run_program("psf_2d", "");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("\n2次元k空間ランダムサンプリングのPSFを計算するプログラム\n\n")) << run.out;
    const std::vector<std::string> names = {"n024_1psf.img", "n024_2re.img",  "n024_3im.img",
                                            "n024_4pdf.img", "n024_5vdr.img", "n024_6psf.img"};
    ASSERT_EQ(list_files(run.dir), names);

    const std::size_t n = 256 * 256, k = 128 * 256 + 128;
    const std::vector<float> impulse = read_f32_file(run.dir / "n024_1psf.img");
    std::vector<float> expected_impulse(n, 0.0f);
    expected_impulse[k] = 1.0f;
    EXPECT_EQ(impulse, expected_impulse);

    const std::vector<float> re = read_f32_file(run.dir / "n024_2re.img");
    const std::vector<float> im = read_f32_file(run.dir / "n024_3im.img");
    const std::vector<float> mask = read_f32_file(run.dir / "n024_5vdr.img");
    // Held points count as bad when their modulus is more than 1e-6 from 1; any other point is bad
    // unless mask, re and im are all zero.
    int acquired = 0, bad_modulus = 0, bad_zero = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (mask[i] == 1.0f) {
            ++acquired;
            bad_modulus += std::fabs(std::hypot(re[i], im[i]) - 1.0) > 1e-6;
        } else {
            bad_zero += mask[i] != 0.0f || re[i] != 0.0f || im[i] != 0.0f;
        }
    }
    EXPECT_EQ(acquired, 16384);
    EXPECT_EQ(bad_modulus, 0);
    EXPECT_EQ(bad_zero, 0);
    EXPECT_NEAR(read_f32_file(run.dir / "n024_6psf.img")[k], 0.25, 1e-7);
}

class Psf2dRun : public testing::TestWithParam<psf_case> {};

// The density and mask are the sampler's for the same sizes, whatever the
// impulse position.
TEST_P(Psf2dRun, WritesEveryStageAndPrintsItsStatistics) {
    // psf_2d prints only the sampling and output headers, so its expected step block has those two
    // lines.
    const psf_case& c = GetParam();
    expect_stages(run_program("psf_2d", psf_answers("p", c)), c, psf_2d_files,
                  " *** 周波数空間で疎なランダムサンプリング ***\n *** 画像データの出力 ***\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, Psf2dRun,
                         testing::Values(psf_case{64, 32, 5, 20, 0.3}, psf_case{32, 32, 0, 0, 0.25},
                                         psf_case{16, 64, 15, 63, 0.5}));

class PsfWaveletRun : public testing::TestWithParam<psf_case> {};

TEST_P(PsfWaveletRun, WritesEveryStageWithTheDensityAndMaskOfPsf2d) {
    const psf_case& c = GetParam();
    const program_run run = run_program("psf_wavelet", psf_answers("p", c));
    expect_stages(run, c, psf_wavelet_files,
                  " *** 2次元ウェーブレット逆変換 ***\n *** 周波数空間で疎なランダムサンプリング ***\n"
                  " *** 画像データの出力 ***\n *** 2次元ウェーブレット変換 ***\n");

    // The same case through psf_2d must give identical density and mask files, the wavelet
    // program's being numbered one later, so the wavelet stages leave the draws unchanged.
    psf_case image_case = c;
    image_case.wavelet_index = 0;
    const program_run image = run_program("psf_2d", psf_answers("p", image_case));
    ASSERT_EQ(image.status, 0) << image.err;
    EXPECT_EQ(read_f32_file(run.dir / "p_5pdf.img"), read_f32_file(image.dir / "p_4pdf.img"));
    EXPECT_EQ(read_f32_file(run.dir / "p_6vdr.img"), read_f32_file(image.dir / "p_5vdr.img"));
}

// Filter values 4, 2 and 20 with depths −2, −1 and −3; 20 is the largest the refusal message
// allows.
INSTANTIATE_TEST_SUITE_P(Cases, PsfWaveletRun,
                         testing::Values(psf_case{64, 32, 10, 5, 0.25, 4, -2}, psf_case{32, 32, 0, 0, 0.5, 2, -1},
                                         psf_case{16, 16, 7, 9, 0.25, 20, -3}));

// tolerance is set per program: 1e-12 when only the FFT touches the values, 1e-7 when wavelet
// filters do as well.
struct full_rate_case {
    const char* program;
    psf_case params;
    const char* file;  // the point-spread function the statistics are taken of
    double tolerance;
};

void PrintTo(const full_rate_case& c, std::ostream* os) { *os << c.program; }

class PsfFullRate : public testing::TestWithParam<full_rate_case> {};

// With every k-space point acquired the unit comes back: exactly up to the FFT's
// rounding in the image, up to the filter values' precision in the wavelet domain.
TEST_P(PsfFullRate, GivesTheUnitBackWithSideToPeakRatiosNearZero) {
    // At rate 1.0 the whole k-space is held, so the PSF must be the unit impulse and both SPR
    // figures must print within 1e-6 of zero.
    const full_rate_case& c = GetParam();
    const program_run run = run_program(c.program, psf_answers("p", c.params));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<float> psf = read_f32_file(run.dir / c.file);
    ASSERT_EQ(psf.size(), element_count(c.params.width, c.params.height));
    for (std::size_t i = 0; i < psf.size(); ++i)
        EXPECT_NEAR(psf[i], i == index_of(c.params) ? 1.0 : 0.0, c.tolerance) << i;
    EXPECT_NEAR(printed_figure(run.out, " SPR(max) = "), 0.0, 1e-6);
    EXPECT_NEAR(printed_figure(run.out, " 平均SPR  = "), 0.0, 1e-6);
}

// Each entry names the file holding the final point-spread function: the sixth for psf_2d, the
// eighth for psf_wavelet.
INSTANTIATE_TEST_SUITE_P(Cases, PsfFullRate,
                         testing::Values(full_rate_case{"psf_2d", {32, 16, 9, 4, 1.0}, "p_6psf.img", 1e-12},
                                         // a coefficient in a detail subband
                                         full_rate_case{
                                             "psf_wavelet", {32, 32, 3, 20, 1.0, 4, -2}, "p_8psf.img", 1e-7}));

// message is the exact text expected on standard error.
struct refused_case {
    const char* program;
    psf_case params;
    const char* message;
};

void PrintTo(const refused_case& c, std::ostream* os) {
    *os << c.program << " ";
    PrintTo(c.params, os);
}

class PsfRefused : public testing::TestWithParam<refused_case> {};

// A refusal must exit with status 1 before any file is created and before any step header, which
// is why no "***" may appear.
TEST_P(PsfRefused, BeforeAnyFileIsWritten) {
    const refused_case& c = GetParam();
    const program_run run = run_program(c.program, psf_answers("p", c.params));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_TRUE(list_files(run.dir).empty());
    EXPECT_EQ(run.out.find("***"), std::string::npos) << run.out;
}

// Covers the position on both sides of both axes, sizes that are not powers of two, rate, half
// width, filter value and depth; where several answers are wrong, the message shows which check
// runs first.
INSTANTIATE_TEST_SUITE_P(
    Cases, PsfRefused,
    testing::Values(
        refused_case{
            "psf_2d", {32, 16, -1, 3, 0.25}, " Error : PSF position outside the image [x -1, y 3 in 32 x 16].\n"},
        refused_case{
            "psf_2d", {32, 16, 32, 3, 0.25}, " Error : PSF position outside the image [x 32, y 3 in 32 x 16].\n"},
        refused_case{
            "psf_2d", {32, 16, 0, -1, 0.25}, " Error : PSF position outside the image [x 0, y -1 in 32 x 16].\n"},
        refused_case{
            "psf_2d", {32, 16, 0, 16, 0.25}, " Error : PSF position outside the image [x 0, y 16 in 32 x 16].\n"},
        refused_case{"psf_wavelet",
                     {32, 32, 5, 32, 0.25, 4, -2},
                     " Error : PSF position outside the image [x 5, y 32 in 32 x 32].\n"},
        refused_case{"psf_2d", {24, 16, 0, 0, 0.25}, " Error : FFT length not a power of two [width 24].\n"},
        refused_case{"psf_2d", {64, 100, 0, 0, 0.25}, " Error : FFT length not a power of two [height 100].\n"},
        // A negative size before everything else that is wrong with the answers.
        refused_case{"psf_2d", {-64, 100, 200, 0, 1.5}, " Error : negative size [-64 x 100 x 1].\n"},
        // The sizes are the cause, not the position that lies outside them.
        refused_case{"psf_2d", {100, 100, 128, 128, 0.25}, " Error : FFT length not a power of two [width 100].\n"},
        refused_case{"psf_2d", {16, 16, 0, 0, NAN}, " Error : sampling rate not a number [nan].\n"},
        refused_case{"psf_2d", {16, 16, 0, 0, 1.5}, " Error : sampling rate above 1 [1.500000].\n"},
        refused_case{"psf_2d",
                     {16, 16, 0, 0, 0.25, 0, 0, 0.0},
                     " Error : PDF half width must be finite and non-zero [0.000000].\n"},
        refused_case{"psf_wavelet",
                     {32, 32, 5, 5, 0.25, 4, -2, 0.0},
                     " Error : PDF half width must be finite and non-zero [0.000000].\n"},
        refused_case{"psf_wavelet",
                     {32, 32, 5, 5, 0.25, 5, -2},
                     " Error : wavelet filter length not an even number from 2 to 20 [5].\n"},
        refused_case{"psf_wavelet",
                     {32, 16, 5, 5, 0.25, 4, -5},
                     " Error : multiresolution depth too deep for the size [mra_depth -5, height 16].\n"}));

}  // namespace
