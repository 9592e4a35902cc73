/*
 * Runs the four reconstruction programs as child processes through run_program, with scripted
 * answers, in a fresh folder holding a disc image as in.img. Each run is checked for its dialogue,
 * exit status and final progress line on stderr. Output files are checked by redoing the sampling
 * with the global rng reset and calling the iteration functions in-process in another fresh
 * folder, then comparing whole folder contents. Other tests check that a threshold answer changes
 * nothing for the unthresholded programs, that rerunning into an existing folder reproduces it,
 * and that refused answers exit with code 1 before the output folder exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cg_fixture.h"
#include "dialogue_text.h"

namespace fs = std::filesystem;

namespace {

// Images are 32 by 32.
constexpr int SIDE = 32;
constexpr std::size_t N = SIDE * SIDE;

const char* const BANNER_1D = "TV&Wavelet+CG逐次近似法によるCS-MRIのプログラム（1次元エンコードランダムデータ）";
const char* const BANNER_2D = "TV&Wavelet+CG逐次近似法によるCS-MRIのプログラム（2次元ランダムデータ）";
// These step headings follow the dialogue on stdout in every successful run.
const char* const STEPS =
    " *** 画像データの入力 ***\n *** 周波数空間で疎なランダムサンプリング ***\n *** CG逐次近似法 ***\n";

// A fresh folder holding the test image as in.img.
fs::path folder_with_image() { return folder_with("in.img", disc_image(SIDE, SIDE)); }

// Answers in prompt order: image file, folder "r", width and height 32, two blanks, the band
// share, the threshold, 3 iterations and a final blank.
std::string tvwcg_1d_answers(const std::string& threshold = "", const std::string& band = "") {
    return answers_of({"in.img", "r", "32", "32", "", "", band, threshold, "3", ""});
}
// Answers for the nine-prompt programs; the threshold and the iteration count are the only ones
// that vary.
std::string nine_answers(const std::string& threshold = "", int iterations = 3) {
    return answers_of({"in.img", "r", "32", "32", "", "", threshold, std::to_string(iterations), ""});
}

// The nine prompts with their shown defaults; only the input file, folder and rate defaults differ
// between programs.
std::vector<prompt_default> nine_entries(const char* input, const char* folder, const char* rate) {
    return {{" 1．入力画像データのファイル名   <float> ", input},
            {" 2．出力データのフォルダ名               ", folder},
            {" 3．画像の幅　（x方向）", "256"},
            {" 4．画像の高さ（y方向）", "256"},
            {" 5．データ収集率 ", rate},
            {" 6．PDFの半値幅  ", "0.500000"},
            {" 7．閾値の大きさ ", "0.010000"},
            {" 8．繰り返し回数 ", "100"},
            {" 9．ゼロ補正（0：なし，1：虚部，2：実部負値，3：両方）", "0"}};
}

TEST(CgPrograms, DialoguesShowTheirPromptsAndDefaultsThenTheThreeSteps) {
    struct program_case {
        const char* name;
        std::string answers, expected;
    };
    // tvwcg_1d has ten prompts, including a central-band share; the other three share the
    // nine-prompt layout.
    const program_case cases[] = {
        {"tvwcg_1d", tvwcg_1d_answers(),
         dialogue_text(BANNER_1D, {{" 1．入力画像データのファイル名   <float> ", "n012.img"},
                                   {" 2．出力データのフォルダ名               ", "n032"},
                                   {" 3．画像の幅　（x方向）", "256"},
                                   {" 4．画像の高さ（y方向）", "256"},
                                   {" 5．データ収集率       ", "0.500000"},
                                   {" 6．PDFの半値幅        ", "0.700000"},
                                   {" 7．中央の一定値の割合 ", "0.070000"},
                                   {" 8．閾値の大きさ       ", "0.010000"},
                                   {" 9．繰り返し回数       ", "100"},
                                   {"10．ゼロ補正（0：なし，1：虚部，2：実部負値，3：両方）", "0"}})},
        {"tvwcg_1d_thr", nine_answers(), dialogue_text(BANNER_1D, nine_entries("n012.img", "n030", "0.500000"))},
        {"tvwcg_2d_thr", nine_answers(), dialogue_text(BANNER_2D, nine_entries("n012.img", "n029", "0.300000"))},
        {"tvwcg_2d", nine_answers(), dialogue_text(BANNER_2D, nine_entries("shepp.img", "n029", "0.300000"))},
    };
    for (const program_case& c : cases) {
        SCOPED_TRACE(c.name);
        const program_run run = run_program(c.name, c.answers, folder_with_image());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.expected + STEPS);
        // Progress is rewritten with a carriage return; with 3 iterations, the last line shows
        // 003/003.
        EXPECT_TRUE(run.err.ends_with("\r --- 終　了 [003/003] ---\n")) << run.err;
    }
}

// Every file of the run folder "r" in dir, by name.
std::vector<std::pair<std::string, std::string>> folder_contents(const fs::path& dir) {
    // Pairs each file name with its contents, so a comparison covers both names and bytes.
    std::vector<std::pair<std::string, std::string>> contents;
    for (const std::string& name : list_files(dir / "r")) contents.emplace_back(name, read_text_file(dir / "r" / name));
    return contents;
}

// Rounds each value to float and back, matching float32 files so the comparison can be exact.
std::vector<double> as_float(const doubles& v) {
    std::vector<double> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = static_cast<float>(v[i]);
    return out;
}
std::vector<double> image_file(const fs::path& path) {
    const std::vector<float> f = read_f32_file(path);
    return {f.begin(), f.end()};
}

TEST(CgPrograms, Tvwcg1dWritesItsSamplingThenIteratesWithTheFamilyWeights) {
    const fs::path dir = folder_with_image();
    const program_run run = run_program("tvwcg_1d", tvwcg_1d_answers(), dir);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::vector<double> image = disc_image(SIDE, SIDE);
    kspace_sampling k{image, doubles(N), doubles(N), doubles(N)};
    // Resetting the global generator redraws the same samples as the program, which starts from
    // the default state.
    rng = rng_state{};
    // The rate, half width and band arguments 0.5, 0.7 and 0.07 match the defaults left blank in
    // the answers.
    sample_kspace_rows_band(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), SIDE, SIDE, 0.5, 0.7, 0.07);
    EXPECT_EQ(image_file(dir / "r" / "r_000_1re.img"), as_float(k.re));
    EXPECT_EQ(image_file(dir / "r" / "r_000_2im.img"), as_float(k.im));
    EXPECT_EQ(image_file(dir / "r" / "r_000_3pdf.img"), as_float(k.pdf));
    EXPECT_EQ(image_file(dir / "r" / "r_000_4vdr.img"), as_float(k.mask));

    // The iteration writes into "r" relative to the working directory, so it runs inside its own
    // fresh folder.
    in_fresh_folder here;
    fs::create_directory("r");
    testing::internal::CaptureStderr();
    const recon_params params{.folder = "r", .width = SIDE, .height = SIDE, .iterations = 3};
    tvwcg_1d_iterate({image.data(), k.re.data(), k.im.data(), params}, {0.015, 0.015});
    // The program's stderr must end with exactly the progress output the in-process iteration
    // produced.
    EXPECT_TRUE(run.err.ends_with(testing::internal::GetCapturedStderr()));
    std::vector<std::pair<std::string, std::string>> program_files = folder_contents(dir);
    // The sampling files, written with _000_, sort ahead of the iteration files, so dropping the
    // first four leaves what the iteration alone writes.
    ASSERT_EQ(program_files.size(), 4u + 18u + 2u);
    program_files.erase(program_files.begin(), program_files.begin() + 4);  // the _000_ files sort first
    EXPECT_EQ(program_files, folder_contents(here.dir));
}

TEST(CgPrograms, FrameProgramsRunTheirSamplerAndIterationForm) {
    struct program_case {
        const char* name;
        bool rows, threshold;
        double rate;
    };
    const std::vector<double> image = disc_image(SIDE, SIDE);
    for (const program_case& c :
         {program_case{"tvwcg_1d_thr", true, true, 0.5}, program_case{"tvwcg_2d_thr", false, true, 0.3},
          program_case{"tvwcg_2d", false, false, 0.3}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir = folder_with_image();
        const program_run run = run_program(c.name, nine_answers("", 12), dir);
        ASSERT_EQ(run.status, 0) << run.err;

        kspace_sampling k{image, doubles(N), doubles(N), doubles(N)};
        rng = rng_state{};
        // The 1D thresholded program samples whole rows; the 2D programs sample individual points.
        if (c.rows)
            sample_kspace_rows(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), SIDE, SIDE, c.rate, 0.5);
        else
            sample_kspace_points(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), SIDE, SIDE, c.rate, 0.5);
        const recon_params params{
            .folder = "r", .width = SIDE, .height = SIDE, .threshold_ratio = 0.01, .iterations = 12};
        const recon_input input{image.data(), k.re.data(), k.im.data(), params};
        in_fresh_folder here;
        testing::internal::CaptureStderr();
        if (c.threshold)
            tvwcg_iterate_thr(input, {0.015, 0.015});
        else
            tvwcg_iterate(input, {0.015, 0.015});
        EXPECT_TRUE(run.err.ends_with(testing::internal::GetCapturedStderr()));
        EXPECT_EQ(folder_contents(dir), folder_contents(here.dir));
        // With 12 iterations these programs leave 12 files, fewer than tvwcg_1d leaves after only
        // 3.
        EXPECT_EQ(list_files(dir / "r").size(), 10u + 2u);

        // For tvwcg_2d, the history files must equal those from tvwcg_1d_iterate on the same
        // input, so both iteration forms reach the same estimates.
        if (!c.threshold) {  // the same histories as the full-snapshot iteration
            in_fresh_folder full;
            fs::create_directory("r");
            testing::internal::CaptureStderr();
            tvwcg_1d_iterate(input, {0.015, 0.015});
            testing::internal::GetCapturedStderr();
            for (const char* name : {"r_rmse_re.txt", "r_rmse_im.txt"})
                EXPECT_EQ(read_text_file(dir / "r" / name), read_text_file(full.dir / "r" / name));
        }
    }
}

TEST(CgPrograms, ThresholdOfTheUnthresholdedProgramsChangesNothingAndFoldersAreReused) {
    for (const char* name : {"tvwcg_1d", "tvwcg_2d"}) {
        SCOPED_TRACE(name);
        const bool one_d = std::string(name) == "tvwcg_1d";
        const fs::path dir = folder_with_image();
        const program_run first = run_program(name, one_d ? tvwcg_1d_answers() : nine_answers(), dir);
        ASSERT_EQ(first.status, 0) << first.err;
        const auto contents = folder_contents(dir);
        // The second run answers 0.5 for the threshold and writes into the folder left by the
        // first run.
        const program_run second = run_program(name, one_d ? tvwcg_1d_answers("0.5") : nine_answers("0.5"), dir);
        ASSERT_EQ(second.status, 0) << second.err;
        // Equal stderr and equal folder contents show the threshold answer is ignored and the
        // existing files are rewritten with the same bytes.
        EXPECT_EQ(second.err, first.err);
        EXPECT_EQ(folder_contents(dir), contents);
    }
}

TEST(CgPrograms, RefusalsComeBeforeTheFolderIsMade) {
    struct refused {
        const char* name;
        std::string answers, error;
    };
    // Each answer list stops at the refused entry, or runs just past it, so the program must stop
    // there.
    const refused cases[] = {
        {"tvwcg_1d", answers_of({"missing.img", "r", "32", "32"}), " Error : file open [missing.img].\n"},
        {"tvwcg_1d", tvwcg_1d_answers("", "1.5"), " Error : central band share outside 0 to 1 [1.500000].\n"},
        {"tvwcg_1d", answers_of({"in.img", "r", "32", "32", "1.5"}), " Error : sampling rate above 1 [1.500000].\n"},
        {"tvwcg_1d", answers_of({"in.img", "r/x"}), " Error : output folder name holds a \"/\" [r/x].\n"},
        {"tvwcg_2d", answers_of({"in.img", "r/x", "32", "32"}), " Error : output folder name holds a \"/\" [r/x].\n"},
        {"tvwcg_2d", answers_of({"in.img", "r", "8", "8"}),
         " Error : multiresolution depth too deep for the size [mra_depth -4, width 8].\n"},
        {"tvwcg_2d_thr", answers_of({"in.img", "r", "32", "32", "0.3", "0"}),
         " Error : PDF half width must be finite and non-zero [0.000000].\n"},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.answers);
        const program_run run = run_program(c.name, c.answers, folder_with_image());
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.ends_with(c.error)) << run.err;
        // No "r" folder may exist after a refusal, which shows every check runs before the folder
        // is created.
        EXPECT_FALSE(fs::exists(run.dir / "r"));
    }
}

}  // namespace
