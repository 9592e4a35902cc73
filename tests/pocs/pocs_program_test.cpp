/*
 * Runs the POCS reconstruction programs as separate processes with scripted dialogue answers, then
 * checks their exit status, their two output streams and the files they leave in a fresh folder. A
 * parameterised case pins which iteration snapshots are written and rebuilds the expected progress
 * text from the figures in the RMSE file, so the printed and stored values must agree. Other cases
 * compare the first files with those of the matching acquisition program and with sampling redone
 * in process, and check the dialogue prompts with their defaults. The remaining cases check that
 * each refused input or folder name stops the run before anything is made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "core.h"
#include "dialogue_text.h"
#include "phantom.h"
#include "program_run.h"
#include "run_folder.h"
#include "sampling.h"

namespace fs = std::filesystem;

namespace {

const std::string INPUT = " *** 画像データの入力 ***\n";
// The step headers expected on standard output after the dialogue: input, then sampling, then the
// iteration, in that order.
const std::string STEPS = INPUT + " *** 周波数空間で疎なランダムサンプリング ***\n *** POCS逐次近似法 ***\n";

// Pads to at least three digits: 7 gives "007", 1000 gives "1000", and -3 gives "-03", because the
// width counts the sign; 16 bytes hold any int.
std::string index_text(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", k);
    return text;
}

// The standard-error text of a run, built from the figures of its RMSE file.
std::string progress_text(int iterations, const std::vector<std::string>& rmse_lines) {
    std::string text;
    // One carriage-return line per iteration k from 0 to iterations − 1, each carrying line k of
    // the RMSE file, so rmse_lines must hold at least that many entries.
    for (int k = 0; k < iterations; ++k)
        text += "\r --- 実行中 [" + index_text(k) + "/" + index_text(iterations) +
                "] --- (RMSE = " + rmse_lines[static_cast<std::size_t>(k)] + ")";
    // The closing line clamps its first figure at zero. For -3 iterations the loop adds nothing
    // and the closing line reads "[000/-03]"; for 2 iterations the loop writes [000/002] and
    // [001/002], and the closing line reads [002/002].
    return text + "\r --- 終　了 [" + index_text(iterations > 0 ? iterations : 0) + "/" + index_text(iterations) +
           "] ---\n";
}

struct schedule_case {
    int iterations;
    std::vector<int> indices;  // snapshot indices, the last one written at the end
};

// Gives gtest a short readable name for each parameter instead of a byte dump.
void PrintTo(const schedule_case& c, std::ostream* os) { *os << c.iterations << " iterations"; }

class PocsSchedule : public testing::TestWithParam<schedule_case> {};

TEST_P(PocsSchedule, WritesThreeFilesPerSnapshotTheRmseFileAndTheProgressLines) {
    const schedule_case& c = GetParam();
    // Blank answers take the prompt defaults: input n012.img and output folder n014. Answers three
    // and four set an 8 × 8 image, and the eighth answer is the iteration count.
    const std::string answers = answers_of({"", "", "8", "8", "", "", "", std::to_string(c.iterations)});
    const program_run run = run_program("pocs_2d", answers, folder_with("n012.img", make_phantom_2d(8, 8)));
    ASSERT_EQ(run.status, 0) << run.err;
    // ":\n" ends the last prompt, so the step headers must follow the dialogue directly and
    // nothing may come after them.
    EXPECT_TRUE(run.out.ends_with(":\n" + STEPS)) << run.out;
    // Expected names: the RMSE history, plus an image, an imaginary k-space file and a real
    // k-space file for each snapshot index.
    std::vector<std::string> expected{"n014_rmse.txt"};
    for (int k : c.indices) {
        for (const char* suffix : {".img", "_fim.img", "_fre.img"}) expected.push_back("n014" + index_text(k) + suffix);
    }
    // Sorted, so the comparison does not depend on the order in which the snapshot names were
    // pushed.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(list_files(run.dir / "n014"), expected);
    // The last snapshot image is 8 × 8 = 64 float32 values, which is 256 bytes.
    EXPECT_EQ(fs::file_size(run.dir / "n014" / ("n014" + index_text(c.indices.back()) + ".img")), 64u * 4u);

    const std::vector<std::string> rmse = read_lines(run.dir / "n014" / "n014_rmse.txt");
    // One RMSE line per iteration; zero or negative counts give an empty file.
    ASSERT_EQ(rmse.size(), static_cast<std::size_t>(std::max(c.iterations, 0)));
    // Each figure has six decimals, like "%f" output: in "0.123456" (size 8) the point sits at
    // index 8 − 7 = 1.
    for (const std::string& line : rmse) EXPECT_TRUE(line.size() >= 8 && line[line.size() - 7] == '.') << line;
    // The standard-error stream must be exactly the progress text rebuilt from the file's own
    // figures.
    EXPECT_EQ(run.err, progress_text(c.iterations, rmse));
}

// Every index 0–9 up to last_loop, then every step-th index from 10, then the end index. With
// (999, 10, 1000) that is 0…9, then 10, 20, …, 990 (99 entries), then 1000: 110 in all.
std::vector<int> indices_up_to(int last_loop, int step, int end) {
    std::vector<int> indices;
    for (int k = 0; k < 10 && k <= last_loop; ++k) indices.push_back(k);
    for (int k = 10; k <= last_loop; k += step) indices.push_back(k);
    indices.push_back(end);
    return indices;
}

// 20 iterations snapshot 0–10 and then 20. At 10 iterations the index 10 is the end snapshot
// itself, and 11 adds 11. Zero and negative counts write only index 0.
INSTANTIATE_TEST_SUITE_P(Iterations, PocsSchedule,
                         testing::Values(schedule_case{20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20}},
                                         schedule_case{1, {0, 1}},
                                         schedule_case{10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                         schedule_case{11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                                         schedule_case{0, {0}}, schedule_case{-3, {0}},
                                         schedule_case{1000, indices_up_to(999, 10, 1000)}));

// The RMSE file holds the figure as the arithmetic gave it; the progress line
// shows a NaN as "nan" whatever its sign.
TEST(PocsPrograms, TheProgressLineShowsARmseThatIsNotANumberWithoutASign) {
    // Both signs of NaN must print the same unsigned text.
    for (double rmse : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()}) {
        testing::internal::CaptureStderr();
        print_rmse(rmse);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), " (RMSE = nan)");
    }
}

TEST(PocsPrograms, FirstFilesAreTheMeasuredKspaceAndTheZeroFilledImage) {
    // Each POCS program draws the samples its acquisition program writes.
    const struct {
        const char* pocs;
        std::vector<std::string> pocs_answers;
        const char* acq;
        std::vector<std::string> acq_answers;
        std::vector<double> image;
        // The sampling pattern that the matching acquisition program uses: single points, whole
        // rows, or lines through the volume.
        kspace_sampler sampler;
        int width, height, depth;
    } cases[] = {
        {"pocs_2d",
         {"in.img", "run", "16", "8", "0.3", "0.5", "0.02", "3"},
         "acq_2d",
         {"in.img", "acq", "16", "8", "0.3", "0.5"},
         make_phantom_2d(16, 8),
         kspace_sampler::points,
         16,
         8,
         1},
        {"pocs_1d",
         {"in.img", "run", "8", "16", "0.5", "0.5", "0.02", "3"},
         "acq_1d",
         {"in.img", "acq", "8", "16", "0.5", "0.5"},
         make_phantom_2d(8, 16),
         kspace_sampler::rows,
         8,
         16,
         1},
        {"pocs_3d",
         {"in.img", "run", "4", "8", "8", "0.25", "0.5", "0.02", "3"},
         "acq_3d",
         {"in.img", "acq", "4", "8", "8", "0.25", "0.5"},
         make_phantom_3d(4, 8, 8),
         kspace_sampler::lines_3d,
         4,
         8,
         8},
    };
    for (const auto& c : cases) {
        const fs::path dir = folder_with("in.img", c.image);
        // Both programs read the same in.img from the same folder, so their first samples can be
        // compared byte for byte.
        const program_run pocs = run_program(c.pocs, answers_of(c.pocs_answers), dir);
        const program_run acq = run_program(c.acq, answers_of(c.acq_answers), dir);
        ASSERT_EQ(pocs.status, 0) << c.pocs << pocs.err;
        ASSERT_EQ(acq.status, 0) << c.acq << acq.err;
        EXPECT_EQ(read_text_file(dir / "run" / "run000_fre.img"), read_text_file(dir / "acq_1re.img")) << c.pocs;
        EXPECT_EQ(read_text_file(dir / "run" / "run000_fim.img"), read_text_file(dir / "acq_2im.img")) << c.pocs;

        // Reads the input back as float32, so the in-process sampling starts from the same rounded
        // values the programs see.
        doubles as_read(c.image.size());  // the program samples the float32 values of its file
        read_image_f32((dir / "in.img").c_str(), as_read.data(), as_read.size());
        kspace_sampling k{as_read, doubles(c.image.size()), doubles(c.image.size()), doubles(c.image.size())};
        // Resets the global generator, so the draws below repeat from the starting state that the
        // equality checks depend on.
        rng = rng_state{};
        // The rate answer is at index 4 for 2D runs (after width and height) and at index 5 for
        // volumes (after depth); 0.5 is the half-width.
        sample_kspace(c.sampler, k, c.width, c.height, c.depth, std::atof(c.acq_answers[c.depth == 1 ? 4 : 5].c_str()),
                      0.5);
        // The inverse transform of the sampled k-space gives the zero-filled image, whose real
        // part must equal run000.img exactly after rounding to float.
        if (c.depth == 1)
            fft_2d_centred(-1, k.re.data(), k.im.data(), c.width, c.height);
        else
            fft_3d_centred(-1, k.re.data(), k.im.data(), c.width, c.height, c.depth);
        const std::vector<float> zero_filled = read_f32_file(dir / "run" / "run000.img");
        ASSERT_EQ(zero_filled.size(), c.image.size());
        for (std::size_t i = 0; i < zero_filled.size(); ++i)
            ASSERT_EQ(zero_filled[i], static_cast<float>(k.re[i])) << c.pocs << " at " << i;

        // The final k-space estimate holds the measured samples.
        const std::vector<float> measured = read_f32_file(dir / "acq_1re.img");
        const std::vector<float> final_re = read_f32_file(dir / "run" / "run003_fre.img");
        // Only nonzero measured entries are checked: the zero ones are unsampled and the iteration
        // is free to fill them.
        for (std::size_t i = 0; i < measured.size(); ++i) {
            if (measured[i] != 0.0f) {
                ASSERT_EQ(final_re[i], measured[i]) << c.pocs << " at " << i;
            }
        }
    }
}

// With no answers at all, every prompt takes its default, and no n012.img or n020.img exists in
// the fresh folder. The run must therefore print the dialogue and the input header, report the
// default file name, exit with 1 and create nothing.
TEST(PocsPrograms, DialoguesAndAMissingInputThatLeavesNoFolder) {
    const std::vector<prompt_default> image_prompts = {{" 1．入力画像データのファイル名   <float> ", "n012.img"},
                                                       {" 2．出力データのフォルダ名               ", ""},
                                                       {" 3．画像の幅　（x方向）", "256"},
                                                       {" 4．画像の高さ（y方向）", "256"},
                                                       {" 5．データ収集率 ", ""},
                                                       {" 6．PDFの半値幅  ", "0.500000"},
                                                       {" 7．閾値の大きさ ", "0.010000"},
                                                       {" 8．繰り返し回数 ", "20"}};
    // The 2D and row programs share their prompts and differ only in the folder and rate defaults.
    std::vector<prompt_default> pocs_2d = image_prompts, pocs_1d = image_prompts;
    pocs_2d[1].value = "n014";
    pocs_2d[4].value = "0.250000";
    pocs_1d[1].value = "n018";
    pocs_1d[4].value = "0.500000";
    const std::vector<prompt_default> pocs_3d = {{" 1．入力画像データのファイル名   <float> ", "n020.img"},
                                                 {" 2．出力データのフォルダ名               ", "n022"},
                                                 {" 3．画像の幅　（x方向）", "256"},
                                                 {" 4．画像の高さ（y方向）", "256"},
                                                 {" 5．画像の奥行（z方向）", "256"},
                                                 {" 6．データ収集率 ", "0.250000"},
                                                 {" 7．PDFの半値幅  ", "0.500000"},
                                                 {" 8．閾値の大きさ ", "0.010000"},
                                                 {" 9．繰り返し回数 ", "20"}};
    const struct {
        const char* program;
        const char* title;
        // A reference into the local vectors, which outlive the cases array.
        const std::vector<prompt_default>& prompts;
    } cases[] = {
        {"pocs_2d", "POCS逐次近似法によるCS-MRIのプログラム（2次元ランダムデータ）", pocs_2d},
        {"pocs_1d", "POCS逐次近似法によるCS-MRIのプログラム（1次元エンコードランダムデータ）", pocs_1d},
        {"pocs_3d", "POCS逐次近似法による3次元CS-MRIのプログラム（2次元ランダムデータ）", pocs_3d},
    };
    for (const auto& c : cases) {
        const program_run run = run_program(c.program, "");
        EXPECT_EQ(run.status, 1) << c.program;
        EXPECT_EQ(run.out, dialogue_text(c.title, c.prompts) + INPUT);
        EXPECT_EQ(run.err, " Error : file open [" + c.prompts[0].value + "].\n");
        EXPECT_EQ(list_files(run.dir), std::vector<std::string>{}) << c.program;
    }
}

TEST(PocsPrograms, ParametersTheSamplerCannotMeetLeaveNoFolder) {
    // A rate of 2, and then a half-width of 0, are each refused. The only file left is the input.
    for (const auto& answers : {std::vector<std::string>{"", "", "8", "8", "2"}, {"", "", "8", "8", "0.5", "0"}}) {
        const program_run run =
            run_program("pocs_2d", answers_of(answers), folder_with("n012.img", make_phantom_2d(8, 8)));
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.starts_with(" Error : ")) << run.err;
        EXPECT_EQ(list_files(run.dir), std::vector<std::string>{"n012.img"});
    }
}

// The folder answer as a user types it: tab completion leaves a trailing "/".
TEST(PocsPrograms, AFolderAnswerWithTrailingSlashesNamesTheFolder) {
    // One or two trailing slashes must both name the folder "run".
    for (const char* answer : {"run/", "run//"}) {
        const program_run run = run_program("pocs_2d", answers_of({"", answer, "8", "8", "", "", "", "1"}),
                                            folder_with("n012.img", make_phantom_2d(8, 8)));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(list_files(run.dir), (std::vector<std::string>{"n012.img", "run"}));
        // One iteration gives snapshots 000 and 001 plus the history.
        EXPECT_EQ(list_files(run.dir / "run"),
                  (std::vector<std::string>{"run000.img", "run000_fim.img", "run000_fre.img", "run001.img",
                                            "run001_fim.img", "run001_fre.img", "run_rmse.txt"}));
    }
}

// A folder name that cannot prefix its own files is refused right after the
// dialogue: nothing is read, sampled, made or written.
TEST(PocsPrograms, AFolderNameThatCannotPrefixItsFilesIsRefusedBeforeAnything) {
    // A slash inside the name, a lone slash that leaves nothing once stripped, and the name of an
    // existing plain file.
    const struct {
        const char* answer;
        const char* err;
    } cases[] = {
        {"a/b", " Error : output folder name holds a \"/\" [a/b].\n"},
        {"/", " Error : output folder name empty [].\n"},
        {"taken", " Error : output folder name exists and is not a folder [taken].\n"},
    };
    for (const auto& c : cases) {
        const fs::path dir = folder_with("n012.img", make_phantom_2d(8, 8));
        // Makes "taken" a plain file, so the third case meets a name that is not a folder.
        write_f32_file(dir / "taken", {1.0f});
        const program_run run = run_program("pocs_2d", answers_of({"", c.answer, "8", "8"}), dir);
        EXPECT_EQ(run.status, 1) << c.answer;
        EXPECT_EQ(run.err, c.err);
        // Standard output stops at the last prompt answered; no step header is printed.
        EXPECT_TRUE(run.out.ends_with("] :\n")) << run.out;  // the dialogue, then no step
        EXPECT_EQ(list_files(dir), (std::vector<std::string>{"n012.img", "taken"})) << c.answer;
    }
}

// With both streams in one log, every step line comes before the progress of its step.
TEST(PocsPrograms, ACombinedLogShowsTheStepsWhereTheyHappened) {
    // Standard output and standard error go into one log here, so the order of steps and progress
    // can be checked.
    const program_run run = run_program_logged("pocs_2d", answers_of({"", "", "8", "8", "", "", "", "1"}),
                                               folder_with("n012.img", make_phantom_2d(8, 8)));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::size_t steps = run.out.find(STEPS);
    ASSERT_NE(steps, std::string::npos) << run.out;
    // The first progress line must start right after the step headers, with nothing in between.
    EXPECT_EQ(run.out.find("\r --- 実行中 [000/001] ---"), steps + STEPS.size()) << run.out;
    EXPECT_TRUE(run.out.ends_with(" --- 終　了 [001/001] ---\n")) << run.out;
}

// An input that opens but cannot be read (a folder) says so.
TEST(PocsPrograms, AFolderGivenAsTheInputIsAReadError) {
    // A directory in place of the input file opens but fails when read, and a read error is
    // reported instead of an open error.
    const fs::path dir = fresh_run_folder();
    fs::create_directory(dir / "n012.img");
    const program_run run = run_program("pocs_2d", answers_of({"", "", "8", "8"}), dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, " Error : file read [n012.img].\n");
    EXPECT_EQ(list_files(dir), std::vector<std::string>{"n012.img"});
}

}  // namespace
