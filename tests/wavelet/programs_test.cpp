/*
 * Runs the dwt2d and mra_threshold programs end to end through the harness and checks their files
 * against the library called in-process. The coefficients must equal dwt_multilevel_2d's result
 * rounded to float, and the reconstruction must return the input within float rounding. Other
 * cases cover the full dialogue and default file names for an empty answer string, depth 0 as a
 * plain copy, parameters refused with status 1 before any file is written, a missing input file,
 * and percentile thresholding with its two histograms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "program_run.h"
#include "sparsity.h"
#include "test_values.h"
#include "wavelet.h"

namespace fs = std::filesystem;

namespace {

// A two-level image plus small noise: 1.0 inside x in (w/4, 3w/4) with y > h/3, and 0.2 elsewhere,
// each plus uniform noise in [0, 0.01). The fixed seed makes every call of one size return the
// same values; for w = 16 the bright columns are 5 to 11.
std::vector<float> smooth_fixture(int w, int h) {
    std::vector<float> v(static_cast<std::size_t>(w) * h);
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> noise(0.0f, 0.01f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) v[y * w + x] = (x > w / 4 && x < 3 * w / 4 && y > h / 3 ? 1.0f : 0.2f) + noise(gen);
    return v;
}

}  // namespace

TEST(Dwt2dProgram, WritesTheCoefficientsAndTheImageSynthesisedFromThem) {
    struct run_case {
        int w, h, n, mra_depth;
    };
    // The cases are one level, four levels with the longest filter length 20, and four levels with
    // the shortest filter length 2.
    for (const run_case c : {run_case{32, 16, 4, -1}, run_case{64, 32, 20, -4}, run_case{16, 16, 2, -4}}) {
        const std::vector<float> input = smooth_fixture(c.w, c.h);
        const program_run run =
            run_program("dwt2d",
                        answers_of({"in.img", "c.img", "r.img", std::to_string(c.w), std::to_string(c.h),
                                    std::to_string(c.n), std::to_string(c.mra_depth)}),
                        folder_with("in.img", input));
        ASSERT_EQ(run.status, 0) << run.err;
        // The expected coefficients come from the library's own transform on the float input
        // widened to double, then rounded back to float, so EXPECT_EQ demands bit-for-bit
        // agreement with the program.
        std::vector<double> coef = as_doubles(input);
        dwt_multilevel_2d(coef.data(), c.w, c.h, c.n, c.mra_depth);
        EXPECT_EQ(read_f32_file(run.dir / "c.img"), as_floats(coef)) << "n " << c.n;
        const std::vector<float> recon = read_f32_file(run.dir / "r.img");
        ASSERT_EQ(recon.size(), input.size());
        // The input lies between 0.2 and 1.01, where a float's spacing is at most 2^-23, about
        // 1.2e-7, so 2e-7 allows for the rounding of the written floats.
        for (std::size_t i = 0; i < input.size(); ++i) EXPECT_NEAR(recon[i], input[i], 2e-7) << i;
    }
}

TEST(Dwt2dProgram, DialogueStepsAndDefaultLayout) {
    const std::vector<float> input = smooth_fixture(256, 256);
    // With no answers every default is taken: input n010.img, 256 × 256, filter length 4, depth
    // −1, and output names derived from the input name. The prompts follow one another on one
    // line, and the whole standard output is compared.
    const program_run run = run_program("dwt2d", "", folder_with("n010.img", input));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "\nドベシィの2次元ウェーブレット変換と逆変換をするプログラム\n\n"
              "  1．入力画像データのファイル名 <float>  [n010.img] :"
              "  2．順変換データのファイル名   <float>  [n010_fwt.img] :"
              "  3．逆変換データのファイル名   <float>  [n010_iwt.img] :"
              "  4．画像の幅　（x方向） [256] :  5．画像の高さ（y方向） [256] :"
              "  6．Wavelet Index  (2-20, 偶数)  [4] :  7．多重解像度解析の深さ (負数)  [-1] :\n"
              " *** 画像データの入力 ***\n *** 多重解像度解析（順変換） ***\n *** 変換後データの出力 ***\n"
              " *** 多重解像度解析（逆変換） ***\n *** 逆変換後データの出力 ***\n");
    EXPECT_EQ(run.err, "");
    // One 4-tap level: the approximation quarter carries the mean (scaled by 2), the details almost nothing.
    const std::vector<float> coef = read_f32_file(run.dir / "n010_fwt.img");
    ASSERT_EQ(coef.size(), 256u * 256u);
    double approx = 0.0, detail = 0.0;
    // Sums magnitudes in the top-left 128 × 128 quarter, which one level leaves as approximation,
    // against the other three quarters.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) (x < 128 && y < 128 ? approx : detail) += std::fabs(coef[y * 256 + x]);
    EXPECT_GT(approx, 20.0 * detail);
    // The reconstruction is checked here only for size: 65536 floats of 4 bytes.
    EXPECT_EQ(fs::file_size(run.dir / "n010_iwt.img"), 256u * 256u * 4u);
}

// Depth 0 runs no level, so both outputs must equal the input exactly. The second run names one
// file for both outputs; the inverse output comes last, so x.img must hold the image rather than
// the coefficients.
TEST(Dwt2dProgram, DepthZeroCopiesTheInputAndOneFileNameKeepsTheReconstruction) {
    const std::vector<float> input = smooth_fixture(16, 8);
    const program_run copy = run_program("dwt2d", answers_of({"in.img", "c.img", "r.img", "16", "8", "4", "0"}),
                                         folder_with("in.img", input));
    ASSERT_EQ(copy.status, 0) << copy.err;
    EXPECT_EQ(read_f32_file(copy.dir / "c.img"), input);
    EXPECT_EQ(read_f32_file(copy.dir / "r.img"), input);

    const program_run same = run_program("dwt2d", answers_of({"in.img", "x.img", "x.img", "16", "8", "4", "-2"}),
                                         folder_with("in.img", input));
    ASSERT_EQ(same.status, 0) << same.err;
    const std::vector<float> x = read_f32_file(same.dir / "x.img");
    ASSERT_EQ(x.size(), input.size());
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], input[i], 2e-7);
}

TEST(WaveletPrograms, UnusableParametersAreRefusedBeforeAnyOutput) {
    struct bad_case {
        std::string program;
        std::vector<std::string> answers;
        std::string message;
    };
    // Each answer list ends at the refused value. Depth −4 fails for width 24, which halves evenly
    // only three times (12, 6, 3), and depth −5 fails for 16, which halves evenly four times. The
    // share is echoed with six decimals.
    const bad_case cases[] = {
        {"dwt2d",
         {"in.img", "c.img", "r.img", "16", "16", "3"},
         " Error : wavelet filter length not an even number from 2 to 20 [3].\n"},
        {"dwt2d",
         {"in.img", "c.img", "r.img", "24", "16", "4", "-4"},
         " Error : multiresolution depth too deep for the size [mra_depth -4, width 24].\n"},
        {"dwt2d", {"in.img", "c.img", "r.img", "0", "16", "4", "0"}, " Error : empty image [0 x 16].\n"},
        {"mra_threshold", {"in.img", "c.img", "16", "-16"}, " Error : empty image [16 x -16].\n"},
        {"mra_threshold",
         {"in.img", "c.img", "16", "16", "4", "-4", "100.01"},
         " Error : share of values to keep not from 0 to 100 % [100.010000].\n"},
        {"mra_threshold",
         {"in.img", "c.img", "16", "16", "4", "-4", "-1"},
         " Error : share of values to keep not from 0 to 100 % [-1.000000].\n"},
        {"mra_threshold",
         {"in.img", "c.img", "16", "16", "4", "-5"},
         " Error : multiresolution depth too deep for the size [mra_depth -5, width 16].\n"},
    };
    for (const bad_case& c : cases) {
        const program_run run =
            run_program(c.program, answers_of(c.answers), folder_with("in.img", smooth_fixture(16, 16)));
        // Status 1, the exact message on stderr, no " *** " step banner and a folder holding only
        // in.img show that the check comes before the input is read or any file is written.
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out.find(" *** "), std::string::npos) << c.message;
        EXPECT_EQ(list_files(run.dir), std::vector<std::string>{"in.img"}) << c.message;
    }
}

TEST(WaveletPrograms, AMissingInputIsReportedAfterTheFirstStep) {
    for (const char* program : {"dwt2d", "mra_threshold"}) {
        // With no answers the default n010.img is opened in an empty folder. The error follows the
        // input banner, so the whole dialogue ran first, and nothing may be written.
        const program_run run = run_program(program, "", fresh_run_folder());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, " Error : file open [n010.img].\n");
        EXPECT_TRUE(run.out.ends_with(" *** 画像データの入力 ***\n")) << program;
        EXPECT_TRUE(list_files(run.dir).empty()) << program;
    }
}

TEST(MraThresholdProgram, DefaultsKeepTenPercentAndWriteBothHistograms) {
    const std::vector<float> input = smooth_fixture(256, 256);
    const program_run run = run_program("mra_threshold", "", folder_with("n010.img", input));
    ASSERT_EQ(run.status, 0) << run.err;

    // Repeats the program's pipeline in-process: four 4-tap levels, histogram, 10 % threshold with
    // its printed line captured, histogram, inverse. The image and both histogram files must then
    // match byte for byte.
    std::vector<double> expected = as_doubles(input);
    dwt_multilevel_2d(expected.data(), 256, 256, 4, -4);
    const fs::path mine = fresh_run_folder();
    write_histogram((mine / "h0.txt").c_str(), expected.data(), expected.size());
    testing::internal::CaptureStdout();
    apply_percentile_threshold(expected.data(), expected.size(), 10.0);
    const std::string line = testing::internal::GetCapturedStdout();
    write_histogram((mine / "h1.txt").c_str(), expected.data(), expected.size());
    idwt_multilevel_2d(expected.data(), 256, 256, 4, -4);

    EXPECT_TRUE(line.starts_with(" 閾値：") && line.ends_with(" (6553番目)\n")) << line;
    EXPECT_NE(run.out.find(" *** 閾値処理 ***\n" + line + " *** 多重解像度解析（逆変換） ***\n"), std::string::npos);
    EXPECT_NE(run.out.find(" 7．値の大きいデータを残す割合 (%)  [10.000000] :\n"), std::string::npos);
    EXPECT_EQ(read_f32_file(run.dir / "n011.img"), as_floats(expected));
    EXPECT_EQ(read_text_file(run.dir / "n011_histgram0.txt"), read_text_file(mine / "h0.txt"));
    EXPECT_EQ(read_text_file(run.dir / "n011_histgram1.txt"), read_text_file(mine / "h1.txt"));
    const std::vector<std::string> after = read_lines(run.dir / "n011_histgram1.txt");
    // 256 lines, because the bin count is the integer square root of 65536.
    ASSERT_EQ(after.size(), 256u);
    int largest = 0;
    for (const std::string& count : after) largest = std::max(largest, std::stoi(count));
    EXPECT_GE(largest, 65536 - 6554);  // the zeroed coefficients share one bin
}

TEST(MraThresholdProgram, AtDepthZeroTheImageValuesThemselvesAreThresholded) {
    const std::vector<float> input = {0.5f, -3.0f, 2.0f,  1.0f, 0.25f, 4.0f,  -1.0f, 2.5f,
                                      0.0f, 1.5f,  -0.5f, 3.5f, 2.0f,  0.75f, 1.25f, -2.0f};
    const program_run run = run_program("mra_threshold", answers_of({"in.img", "o.img", "4", "4", "4", "0", "25"}),
                                        folder_with("in.img", input));
    ASSERT_EQ(run.status, 0) << run.err;
    // sorted: 4 3.5 2.5 2 [2] ...: place 4 holds 2.0; magnitudes below it go.
    EXPECT_NE(run.out.find(" 閾値：2.000000 (4番目)\n"), std::string::npos);
    EXPECT_EQ(read_f32_file(run.dir / "o.img"), (std::vector<float>{0.0f, -3.0f, 2.0f, 0.0f, 0.0f, 4.0f, 0.0f, 2.5f,
                                                                    0.0f, 0.0f, 0.0f, 3.5f, 2.0f, 0.0f, 0.0f, -2.0f}));
    // Four lines: the integer square root of 16 values.
    EXPECT_EQ(read_lines(run.dir / "n011_histgram0.txt").size(), 4u);
}
