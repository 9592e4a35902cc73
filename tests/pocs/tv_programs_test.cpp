/*
 * Runs each of the four TV+POCS programs as a separate process, answering its prompts, and checks
 * the console text it prints before iterating. It then rebuilds the expected run folder in this
 * process from the same input file, the same sampler and the same iteration form, and compares the
 * two folders file by file. The `programs` table supplies the title, the form, the sampler, the
 * default folder and the default rate that both the expected dialogue and the in-process rebuild
 * use. The parameterised suite runs every test once for each row and names that instance after the
 * program.
 */
#include <gtest/gtest.h>

#include "core.h"
#include "sampling.h"
#include "tv_pocs.h"
#include "tv_test_support.h"

namespace {

const char* const TITLE_1D = "TV+POCS逐次近似法によるCS-MRIのプログラム（1次元エンコードランダムデータ）";
const char* const TITLE_2D = "TV+POCS逐次近似法によるCS-MRIのプログラム（2次元ランダムデータ）";

// One row of the program table: it selects the expected prompts and tells `run_in_process` how to
// rebuild the program's run.
struct tv_program {
    const char* name;
    const char* title;
    bool with_threshold;
    bool rows;  // sample_kspace_rows, else sample_kspace_points
    const char* folder;
    double rate;
};

// Lets the test library print a parameter as its program name instead of its raw bytes.
void PrintTo(const tv_program& p, std::ostream* os) { *os << p.name; }

// The two 1-D programs share a title, the row sampler, the folder n028 and the rate 0.5. The two
// 2-D programs share n027 and 0.3. Within each pair only the threshold form differs.
const tv_program programs[] = {
    {"tvpocs_1d_thr", TITLE_1D, true, true, "n028", 0.5},
    {"tvpocs_2d_thr", TITLE_2D, true, false, "n027", 0.3},
    {"tvpocs_1d", TITLE_1D, false, true, "n028", 0.5},
    {"tvpocs_2d", TITLE_2D, false, false, "n027", 0.3},
};

// The console text before the iteration, with the defaults the prompts show.
std::string expected_stdout(const tv_program& p) {
    // The default rate appears in the prompt as "%f", so 0.5 shows as "0.500000".
    const std::string rate = six_decimals(p.rate);
    std::string out = std::string("\n") + p.title + "\n\n";
    // The prompts run together with no line break, because the answers read from input do not
    // appear in the captured output.
    out += "  1．入力画像データのファイル名   <float>  [shepp.img] :";
    out += "  2．出力データのフォルダ名                [" + std::string(p.folder) + "] :";
    out += "  3．画像の幅　（x方向） [256] :  4．画像の高さ（y方向） [256] :";
    out += "  5．データ収集率  [" + rate + "] :  6．PDFの半値幅   [0.500000] :";
    // The threshold form adds the threshold prompt (default 0.01) before the iteration count. That
    // gives nine numbered prompts against eight, and shifts the later numbers by one.
    if (p.with_threshold)
        out +=
            "  7．閾値の大きさ  [0.010000] :  8．繰り返し回数  [200] :"
            "  9．ゼロ補正（0：なし，1：虚部，2：実部負値，3：両方） [0] :";
    else
        out += "  7．繰り返し回数  [200] :  8．ゼロ補正（0：なし，1：虚部，2：実部負値，3：両方） [0] :";
    // The newline ends the prompt line; the three progress headings follow.
    out += "\n *** 画像データの入力 ***\n *** 周波数空間で疎なランダムサンプリング ***\n *** TV+POCS逐次近似法 ***\n";
    return out;
}

// What the program should leave in dir: the same input, sampler and iteration form
// run in this process.
void run_in_process(const std::filesystem::path& dir, const std::filesystem::path& input, const tv_program& program,
                    const recon_params& params) {
    const std::size_t n = element_count(params.width, params.height);
    doubles reference = alloc_doubles(n), re = alloc_doubles(n), im = alloc_doubles(n), pdf = alloc_doubles(n),
            mask = alloc_doubles(n);
    // `re` is filled from the input file and then copied as the starting value handed to the
    // sampler, together with `im`, `pdf` and `mask`.
    read_image_f32(input.c_str(), reference.data(), n);
    re = reference;
    if (program.rows)
        sample_kspace_rows(re.data(), im.data(), pdf.data(), mask.data(), params.width, params.height, params.rate,
                           params.fwhm);
    else
        sample_kspace_points(re.data(), im.data(), pdf.data(), mask.data(), params.width, params.height, params.rate,
                             params.fwhm);
    // The program writes its run folder relative to where it runs. Switching to `dir` puts the
    // rebuilt folder at the matching place.
    working_folder here(dir);
    // Progress output is captured and dropped: only the files are compared here.
    testing::internal::CaptureStderr();
    const recon_input in{reference.data(), re.data(), im.data(), params};
    program.with_threshold ? tvpocs_iterate_thr(in) : tvpocs_iterate(in);
    testing::internal::GetCapturedStderr();
}

// Requiring exactly `files` names in the expected folder keeps an empty or partial rebuild from
// passing. Contents are then compared as whole text, byte for byte.
void expect_same_run_folders(const std::filesystem::path& actual, const std::filesystem::path& expected,
                             std::size_t files) {
    const std::vector<std::string> names = list_files(expected);
    ASSERT_EQ(names.size(), files);
    EXPECT_EQ(list_files(actual), names);
    for (const std::string& name : names)
        EXPECT_EQ(read_text_file(actual / name), read_text_file(expected / name)) << name;
}

class TvPocsProgram : public testing::TestWithParam<tv_program> {};

// Empty answers but the iteration count: the defaults of the table, the program's
// sampler and form, and the default folder holding images and history only.
TEST_P(TvPocsProgram, RunsWithItsDefaults) {
    const tv_program& p = GetParam();
    const std::filesystem::path dir = fresh_run_folder();
    write_f32_file(dir / "shepp.img", as_floats(tv_test_image(256, 256)));
    // Every answer is empty so each default holds, except the iteration count. That is answer 8 of
    // 9 with the threshold, or 7 of 8 without, and it is set to 2 instead of the default 200.
    std::vector<std::string> answers(p.with_threshold ? 9 : 8, "");
    answers[p.with_threshold ? 7 : 6] = "2";
    const program_run run = run_program(p.name, answers_of(answers), dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected_stdout(p));
    EXPECT_TRUE(run.err.ends_with(" --- 終　了 [002/002] ---\n")) << run.err;

    const std::filesystem::path expected = fresh_run_folder();
    // These mirror the prompt defaults: 256 × 256, half width 0.5 and threshold 0.01. `zero_mode`
    // keeps its default of 0.
    recon_params params = {
        .width = 256, .height = 256, .rate = p.rate, .fwhm = 0.5, .threshold_ratio = 0.01, .iterations = 2};
    // `folder` is a character array, so the name is copied in with `snprintf` rather than
    // assigned.
    std::snprintf(params.folder, sizeof params.folder, "%s", p.folder);
    run_in_process(expected, dir / "shepp.img", p, params);
    // Two iterations leave tv000.img, tv001.img, tv002.img and tv_rmse.txt.
    expect_same_run_folders(dir / p.folder, expected / p.folder, 4);
}

// Every answer given: each lands in its own parameter (a non-square image shows
// width and height apart).
TEST_P(TvPocsProgram, AnswersFollowTheTableOrder) {
    const tv_program& p = GetParam();
    const std::filesystem::path dir = fresh_run_folder();
    write_f32_file(dir / "in.img", as_floats(tv_test_image(16, 8)));
    // The answers in prompt order. "0.02" is the threshold, so the form without a threshold drops
    // it and the iteration count and zero mode move up one place.
    std::vector<std::string> answers = {"in.img", "run", "16", "8", "0.6", "0.4", "0.02", "3", "3"};
    if (!p.with_threshold) answers.erase(answers.begin() + 6);
    const program_run run = run_program(p.name, answers_of(answers), dir);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::filesystem::path expected = fresh_run_folder();
    const recon_params params = {.folder = "run",
                                 .width = 16,
                                 .height = 8,
                                 .rate = 0.6,
                                 .fwhm = 0.4,
                                 .threshold_ratio = 0.02,
                                 .iterations = 3,
                                 .zero_mode = 3};
    run_in_process(expected, dir / "in.img", p, params);
    // Three iterations leave four images plus the history.
    expect_same_run_folders(dir / "run", expected / "run", 5);
}

INSTANTIATE_TEST_SUITE_P(Programs, TvPocsProgram, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<tv_program>& case_info) {
                             return std::string(case_info.param.name);
                         });

}  // namespace
