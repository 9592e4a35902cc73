/*
 * Runs the linear reconstruction programs as separate processes through run_program, giving
 * answers to their dialogue and an input phantom in a fresh folder. Each run is checked on its
 * printed dialogue, the step headers, the float32 image it writes and the RMSE line that ends
 * standard output. The expected RMSE is computed here by rmse_of from the file read back, so the
 * program is held to its own output rather than to fixed numbers. Failing runs are checked on exit
 * status, standard error and the absence of an RMSE line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "core.h"
#include "dialogue_text.h"
#include "phantom.h"
#include "program_run.h"
#include "test_values.h"

namespace fs = std::filesystem;

namespace {

// The four step headers each program prints, in this order, between its dialogue and its RMSE
// line; tests match them as one block.
const std::string STEPS =
    " *** 画像データの入力 ***\n *** 周波数空間で疎なランダムサンプリング ***\n"
    " *** 線形再構成 ***\n *** 画像データの出力 ***\n";

// Searches from the end so that the last label is used; 8 is the label's length, so atof starts at
// the figure, and -1.0 marks a missing label.
double printed_rmse(const std::string& out) {
    const std::size_t at = out.rfind(" RMSE = ");
    return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + 8);
}

// Empty answers take every default shown in brackets, so the input must be n012.img at 256 x 256
// and the output goes to n013.img.
TEST(LinrecPrograms, Linrec2dDefaultsWriteTheImageThenItsRmse) {
    const std::vector<double> phantom = make_phantom_2d(256, 256);
    const program_run run = run_program("linrec_2d", "", folder_with("n012.img", phantom));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string dialogue = dialogue_text("2次元でランダムに取得したMRIデータからの線形再構成プログラム",
                                               {{" 1．入力画像データのファイル名  <float> ", "n012.img"},
                                                {" 2．出力画像データのファイル名  <float> ", "n013.img"},
                                                {" 3．画像の幅　（x方向）", "256"},
                                                {" 4．画像の高さ（y方向）", "256"},
                                                {" 5．データ収集率 ", "0.250000"},
                                                {" 6．PDFの半値幅  ", "0.500000"}});
    ASSERT_TRUE(run.out.starts_with(dialogue + STEPS)) << run.out;
    // What follows the dialogue and headers must be the RMSE line alone; its length is compared
    // with a %f rendering of the test's own figure, so integer digits and six decimals must match
    // in count.
    const std::string rmse_line = run.out.substr(dialogue.size() + STEPS.size());
    const std::vector<float> image = read_f32_file(run.dir / "n013.img");
    ASSERT_EQ(image.size(), phantom.size());
    char expected[64];
    std::snprintf(expected, sizeof expected, " RMSE = %f\n", rmse_of(image, phantom));
    // The program's figure comes from doubles, the file holds floats: equal to six decimals here.
    EXPECT_NEAR(printed_rmse(rmse_line), rmse_of(image, phantom), 2e-6);
    EXPECT_EQ(rmse_line.size(), std::string(expected).size());
    // Only the input and the output are left in the folder, so no intermediate file is written.
    EXPECT_EQ(list_files(run.dir), (std::vector<std::string>{"n012.img", "n013.img"}));
}

// At rate 1 every point is held but each sample is still divided by its density, so the image
// stays more than 0.01 away from the phantom; at rate 0 only the centre is kept, with density 1.0.
TEST(LinrecPrograms, RateOneIsNotTheReferenceButRateZeroOfAConstantIs) {
    const std::vector<double> phantom = make_phantom_2d(32, 32);
    const program_run full =
        run_program("linrec_2d", answers_of({"", "", "32", "32", "1", "0.5"}), folder_with("n012.img", phantom));
    ASSERT_EQ(full.status, 0) << full.err;
    EXPECT_GT(printed_rmse(full.out), 0.01);  // every sample was still divided by its density
    EXPECT_GT(rmse_of(read_f32_file(full.dir / "n013.img"), phantom), 0.01);

    // Only the centre is acquired, with density exactly 1.0: the mean comes back exactly.
    const std::vector<double> constant(16 * 8, 2.5);
    // linrec_1d takes five answers here: width 16, height 8 and rate 0; its default output name is
    // n017.img, as read below.
    const program_run centre =
        run_program("linrec_1d", answers_of({"", "", "16", "8", "0"}), folder_with("n012.img", constant));
    ASSERT_EQ(centre.status, 0) << centre.err;
    EXPECT_EQ(read_f32_file(centre.dir / "n017.img"), std::vector<float>(16 * 8, 2.5f));
    EXPECT_TRUE(centre.out.ends_with(STEPS + " RMSE = 0.000000\n")) << centre.out;
}

// Checks the whole 3-D dialogue, defaults in brackets included, then compares the printed RMSE
// with one computed from the written volume, within float rounding.
TEST(LinrecPrograms, Linrec3dReconstructsASmallVolume) {
    const std::vector<double> phantom = make_phantom_3d(8, 16, 16);
    const program_run run =
        run_program("linrec_3d", answers_of({"", "", "8", "16", "16", "0.5", "0.5"}), folder_with("n020.img", phantom));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with(
        "\n2次元エンコードをランダムに取得したMRIデータからの線形再構成プログラム\n\n"
        "  1．入力画像データのファイル名  <float>  [n020.img] :  2．出力画像データのファイル名  <float>  [n021.img] :"
        "  3．画像の幅　（x方向） [256] :  4．画像の高さ（y方向） [256] :  5．画像の奥行（z方向） [256] :"
        "  6．データ収集率  [0.250000] :  7．PDFの半値幅   [0.500000] :\n"));
    const std::vector<float> image = read_f32_file(run.dir / "n021.img");
    ASSERT_EQ(image.size(), phantom.size());
    EXPECT_NEAR(printed_rmse(run.out), rmse_of(image, phantom), 2e-6);
}

// An infinite pixel makes the reconstruction NaN (∞ − ∞ in the transforms), and
// the figure is printed as "nan", not with the sign that arithmetic gave it.
TEST(LinrecPrograms, ARmseThatIsNotANumberIsPrintedWithoutASign) {
    // Index 37 is row 2, column 5 of the 16 x 16 image.
    std::vector<double> image = make_phantom_2d(16, 16);
    image[37] = std::numeric_limits<double>::infinity();
    const program_run run = run_program("linrec_2d", answers_of({"", "", "16", "16"}), folder_with("n012.img", image));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with(STEPS + " RMSE = nan\n")) << run.out;
}

// The output path names a folder that does not exist, so the open fails after all four headers are
// printed: status 1, the path in the message, and no RMSE line.
TEST(LinrecPrograms, NoRmseWhenTheOutputCannotBeWritten) {
    const program_run run = run_program("linrec_2d", answers_of({"", "nowhere/x.img", "16", "16"}),
                                        folder_with("n012.img", make_phantom_2d(16, 16)));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, " Error : file open [nowhere/x.img].\n");
    EXPECT_TRUE(run.out.ends_with(STEPS)) << run.out;
}

}  // namespace
