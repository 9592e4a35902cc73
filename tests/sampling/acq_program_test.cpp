/*
 * Runs the sampling programs acq_1d, acq_2d and acq_3d as processes in folders holding an input
 * image, and checks their dialogue, their output files and their refusals. Each successful run
 * writes four float files beside the input, with the suffixes _1re, _2im, _3pdf and _4vdr. The
 * mask values are counted to check the collection rate. Every refusal must exit with status 1,
 * print one error line, and leave nothing but the input.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core.h"
#include "dialogue_text.h"
#include "phantom.h"
#include "program_run.h"

namespace fs = std::filesystem;

namespace {

// These headings follow the dialogue in this order: input, then sampling, then output.
const std::string INPUT = " *** 画像データの入力 ***\n";
const std::string SAMPLING = " *** 周波数空間で疎なランダムサンプリング ***\n";
const std::string OUTPUT = " *** 画像データの出力 ***\n";

// Only exact 1.0 values count, so a mask holding other values would show a lower count.
std::size_t count_ones(const std::vector<float>& mask) {
    std::size_t n = 0;
    for (float m : mask) n += m == 1.0f ? 1 : 0;
    return n;
}

TEST(AcqPrograms, DefaultsOfAcq2dWriteTheFourFilesOfAQuarterOfThePoints) {
    // An empty answer string leaves every prompt at its default, and the folder holds the default
    // input name n012.img.
    const program_run run = run_program("acq_2d", "", folder_with("n012.img", make_phantom_2d(256, 256)));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, dialogue_text("MRIのデータを2次元でランダムに取得するプログラム",
                                     {{" 1．入力画像データのファイル名  <float> ", "n012.img"},
                                      {" 2．出力データの主ファイル名    <float> ", "n012"},
                                      {" 3．画像の幅　（x方向）", "256"},
                                      {" 4．画像の高さ（y方向）", "256"},
                                      {" 5．データ収集率 ", "0.250000"},
                                      {" 6．PDFの半値幅  ", "0.500000"}}) +
                           INPUT + SAMPLING + OUTPUT);
    // Only the input and the four outputs exist, so no stray file is written.
    EXPECT_EQ(list_files(run.dir),
              (std::vector<std::string>{"n012.img", "n012_1re.img", "n012_2im.img", "n012_3pdf.img", "n012_4vdr.img"}));
    const std::vector<float> re = read_f32_file(run.dir / "n012_1re.img");
    const std::vector<float> pdf = read_f32_file(run.dir / "n012_3pdf.img");
    const std::vector<float> mask = read_f32_file(run.dir / "n012_4vdr.img");
    ASSERT_EQ(mask.size(), 65536u);
    ASSERT_EQ(read_f32_file(run.dir / "n012_2im.img").size(), 65536u);
    // 0.25 × 256 × 256 = 16384 kept points, exactly the rate.
    EXPECT_EQ(count_ones(mask), 16384u);
    // In this run the centre sample (128, 128) has density 1.0 and is kept.
    EXPECT_EQ(pdf[128 * 256 + 128], 1.0f);
    EXPECT_EQ(mask[128 * 256 + 128], 1.0f);
    // Wherever the mask is 0.0 the real part is 0.0, meaning samples that were not kept are
    // written as zeros.
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == 0.0f) {
            ASSERT_EQ(re[i], 0.0f) << i;
        }
    }
}

TEST(AcqPrograms, Acq1dTakesHalfTheRowsAndAcq3dAQuarterOfTheLines) {
    // acq_1d reads the same default input n012.img, but its default output name is n016.
    const program_run rows = run_program("acq_1d", "", folder_with("n012.img", make_phantom_2d(256, 256)));
    ASSERT_EQ(rows.status, 0) << rows.err;
    const std::vector<float> row_mask = read_f32_file(rows.dir / "n016_4vdr.img");
    // 128 of the 256 rows, each 256 samples long, is half the rows at acq_1d's default rate of
    // 0.5.
    EXPECT_EQ(count_ones(row_mask), 128u * 256u);
    EXPECT_TRUE(rows.out.starts_with("\nMRIのデータを1次元でランダムに取得するプログラム\n\n"));

    // A readout width of 2 keeps the default 256 × 256 line matrix small.
    const program_run lines =
        run_program("acq_3d", answers_of({"", "", "2"}), folder_with("n020.img", make_phantom_3d(2, 256, 256)));
    ASSERT_EQ(lines.status, 0) << lines.err;
    const std::vector<float> line_mask = read_f32_file(lines.dir / "n020_4vdr.img");
    ASSERT_EQ(line_mask.size(), 2u * 256u * 256u);
    // A quarter of the 256 × 256 lines is 16384 lines, each two samples long, hence 2 × 16384
    // ones.
    EXPECT_EQ(count_ones(line_mask), 2u * 16384u);
    EXPECT_EQ(lines.out, dialogue_text("MRIの3次元データを2次元でランダムに取得するプログラム",
                                       {{" 1．入力画像データのファイル名  <float> ", "n020.img"},
                                        {" 2．出力データの主ファイル名    <float> ", "n020"},
                                        {" 3．画像の幅　（x方向）", "256"},
                                        {" 4．画像の高さ（y方向）", "256"},
                                        {" 5．画像の奥行（z方向）", "256"},
                                        {" 6．データ収集率 ", "0.250000"},
                                        {" 7．PDFの半値幅  ", "0.500000"}}) +
                             INPUT + SAMPLING + OUTPUT);
}

TEST(AcqPrograms, MaskAndDensityDoNotDependOnTheImageAndAnImpulseGivesOnes) {
    // Explicit answers make a 32 × 16 image with rate 0.3 and half width 0.4, used by both runs.
    const std::string answers = answers_of({"in.img", "out", "32", "16", "0.3", "0.4"});
    std::vector<double> impulse(32 * 16, 0.0);
    impulse[8 * 32 + 16] = 1.0;
    const program_run a = run_program("acq_2d", answers, folder_with("in.img", make_phantom_2d(32, 16)));
    const program_run b = run_program("acq_2d", answers, folder_with("in.img", impulse));
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // The density and mask files are identical byte for byte for two different images, so the
    // sampling ignores the image.
    EXPECT_EQ(read_text_file(a.dir / "out_3pdf.img"), read_text_file(b.dir / "out_3pdf.img"));
    EXPECT_EQ(read_text_file(a.dir / "out_4vdr.img"), read_text_file(b.dir / "out_4vdr.img"));
    // The impulse sits at (16, 8), the centre of the 32 × 16 image. Its transform as written here
    // is 1.0 in the real part and 0.0 in the imaginary part, so after masking the real part equals
    // the mask.
    EXPECT_EQ(read_f32_file(b.dir / "out_1re.img"), read_f32_file(b.dir / "out_4vdr.img"));
    EXPECT_EQ(read_f32_file(b.dir / "out_2im.img"), std::vector<float>(32 * 16, 0.0f));
}

TEST(AcqPrograms, MissingInputOrImpossibleRateStopsBeforeAnyOutput) {
    // With no answers and no input file, the run stops at the default n012.img after printing the
    // input heading. The error names that file and the folder stays empty.
    const program_run missing = run_program("acq_1d", "");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, " Error : file open [n012.img].\n");
    EXPECT_TRUE(missing.out.ends_with(INPUT));
    EXPECT_EQ(list_files(missing.dir), std::vector<std::string>{});

    // Each refusal gets an input sized to its answered dimensions, so only the checked value
    // fails: a rate above 1, a half width of 0, or a depth that is not a power of two.
    const struct {
        const char* program;
        std::vector<std::string> answers;
        const char* input;
        std::size_t input_values;
        const char* error;
    } refusals[] = {
        {"acq_2d", {"", "", "16", "16", "1.5"}, "n012.img", 256, " Error : sampling rate above 1 [1.500000].\n"},
        {"acq_2d",
         {"", "", "16", "16", "0.5", "0"},
         "n012.img",
         256,
         " Error : PDF half width must be finite and non-zero [0.000000].\n"},
        // A volume whose depth alone is no power of two.
        {"acq_3d",
         {"", "", "32", "32", "24"},
         "n020.img",
         32 * 32 * 24,
         " Error : FFT length not a power of two [depth 24].\n"},
    };
    for (const auto& r : refusals) {
        const program_run run =
            run_program(r.program, answers_of(r.answers), folder_with(r.input, std::vector<float>(r.input_values)));
        EXPECT_EQ(run.status, 1) << r.error;
        EXPECT_EQ(run.err, r.error);
        // The folder still holds only the input, so each check stops the run before any file is
        // written.
        EXPECT_EQ(list_files(run.dir), std::vector<std::string>{r.input});
    }
}

}  // namespace
