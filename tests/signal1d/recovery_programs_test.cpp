// sig_intuitive and sig_pocs on the signal of sig_make: their result tables.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "signal_run.h"

namespace fs = std::filesystem;

namespace {

// Builds a fresh folder holding the default signal, runs the program with the given answers there,
// and reads the named table only when the exit status is 0. On failure it returns an empty vector,
// so callers assert run.status before they index the lines; run is an out-parameter so its err and
// dir stay available.
std::vector<std::string> run_table(const char* program, const std::vector<std::string>& answers, const char* table,
                                   program_run& run) {
    const fs::path dir = fresh_run_folder();
    make_default_signal(dir);
    run = run_program(program, answers_of(answers), dir);
    return run.status == 0 ? read_lines(dir / table) : std::vector<std::string>{};
}

// The rows of a column that are not zero, with their text.
std::map<int, std::string> non_zero_cells(const std::vector<std::string>& cells) {
    // Keys are positions in the vector passed in, not table line numbers. Both "0.000000" and
    // "-0.000000" count as zero because the tables print six decimals, and a small negative value
    // prints with its sign.
    std::map<int, std::string> found;
    for (std::size_t r = 0; r < cells.size(); ++r)
        if (cells[r] != "0.000000" && cells[r] != "-0.000000") found[static_cast<int>(r)] = cells[r];
    return found;
}

// Joins the labels with tabs and no tab at either end, so {0, 1} gives "0回目\t1回目", matching the
// label line of the POCS table.
std::string pocs_labels(std::initializer_list<int> iterations) {
    std::string line;
    for (int i : iterations) {
        if (!line.empty()) line += '\t';
        line += std::to_string(i);
        line += "回目";
    }
    return line;
}

}  // namespace

// 129 lines are the label line plus 128 rows. 16 columns are the 7 fixed ones plus 3 per iteration
// over 3 iterations. Columns 7, 10 and 13 are the threshold columns of iterations 1 to 3; they
// keep rows 67 and 119, then 11 and 96, then 53.
TEST(IntuitiveRecovery, DefaultsFindTheFiveSpikesLargestFirst) {
    program_run run;
    const std::vector<std::string> lines = run_table("sig_intuitive", {}, "n026.txt", run);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(step_lines(run.out),
              (std::vector<std::string>{" *** データの入力 ***", " *** 周波数空間で疎なサンプリング（ランダム） ***",
                                        " *** 直感的信号復元 ***", " *** データの出力 ***"}));
    ASSERT_EQ(lines.size(), 129u);
    EXPECT_EQ(
        lines[0],
        "入力\tk空間（実部）\tk空間（虚部）\t疎（実部）\t疎（虚部）\t実データ\tPSF\t閾値処理(1)\t重畳積分(1)\t更新後(1)"
        "\t閾値処理(2)\t重畳積分(2)\t更新後(2)\t閾値処理(3)\t重畳積分(3)\t更新後(3)");
    // ASSERT stops at the first row of the wrong width, and r names that row in the message.
    for (std::size_t r = 1; r < lines.size(); ++r) ASSERT_EQ(split_tabs(lines[r]).size(), 16u) << r;
    EXPECT_EQ(table_column(lines, 0), read_lines(run.dir / "n001.txt"));
    EXPECT_EQ(table_column(lines, 5)[119], "1.030898");
    EXPECT_EQ(table_column(lines, 5)[67], "0.804972");
    // The PSF column peaks at 1.000000 in row 64, the centre of 128 rows.
    EXPECT_EQ(table_column(lines, 6)[64], "1.000000");
    EXPECT_EQ(non_zero_cells(table_column(lines, 7)),
              (std::map<int, std::string>{{67, "0.804972"}, {119, "1.030898"}}));
    EXPECT_EQ(non_zero_cells(table_column(lines, 10)),
              (std::map<int, std::string>{{11, "0.418082"}, {96, "0.598730"}}));
    EXPECT_EQ(non_zero_cells(table_column(lines, 13)), (std::map<int, std::string>{{53, "0.200388"}}));
    // The random sampling keeps the indices of sig_samp_random at the same rate.
    const std::vector<std::string> sparse = table_column(lines, 3);
    EXPECT_EQ(non_zero_cells(sparse).size(), 64u);
    // The centre row 64 holds 3.000000, the same value that sig_samp_random writes at index 64 of
    // its real part.
    EXPECT_EQ(sparse[64], "3.000000");
}

TEST(IntuitiveRecovery, NoIterationsWriteTheSevenFixedColumns) {
    program_run run;
    // The sixth answer is the iteration count. With 0 there are no per-iteration columns, and the
    // real-data column matches the default run's.
    const std::vector<std::string> lines = run_table("sig_intuitive", {"", "", "", "", "", "0"}, "n026.txt", run);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(lines.size(), 129u);
    EXPECT_EQ(lines[0], "入力\tk空間（実部）\tk空間（虚部）\t疎（実部）\t疎（虚部）\t実データ\tPSF");
    EXPECT_EQ(split_tabs(lines[120]).size(), 7u);
    EXPECT_EQ(table_column(lines, 5)[119], "1.030898");
}

// The answers are the input file, a default, N 16, rate 1.0, the ratio and 1 iteration. With ratio
// 1.0 only the maximum 2.0 at index 8 is kept. The default ratio also keeps 1.5 at index 3 but
// neither background value of 0.5.
TEST(IntuitiveRecovery, TheThresholdKeepsTheValuesThatReachIt) {
    // Sixteen values, all sampled (rate 1.0), one iteration: the threshold column
    // holds the real data where it reaches ratio · maximum and zero elsewhere.
    struct threshold_case {
        const char* what;
        const char* background;
        std::map<int, const char*> values;  // the values that differ from the background
        const char* ratio;
        std::set<int> kept;
    };
    const threshold_case cases[] = {
        // The maximum reaches a ratio of 1.0 exactly.
        {"ratio one", "0.5", {{3, "1.5"}, {8, "2.0"}}, "1.0", {8}},
        {"default ratio", "0.5", {{3, "1.5"}, {8, "2.0"}}, "", {3, 8}},
        // Every value below zero and a ratio below 1: the threshold lies above them all.
        {"negative residual", "-1.0", {{8, "-2.0"}}, "", {}},
    };
    for (const threshold_case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = fresh_run_folder();
        std::string text;
        // at() is reached only when count() found the index, so indices without an entry take the
        // background.
        for (int i = 0; i < 16; ++i) text += std::string(c.values.count(i) ? c.values.at(i) : c.background) + "\n";
        write_text(dir / "in.txt", text);
        const program_run run =
            run_program("sig_intuitive", answers_of({"in.txt", "", "16", "1.0", c.ratio, "1"}), dir);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = read_lines(dir / "n026.txt");
        const std::vector<std::string> data = table_column(lines, 5);
        std::vector<std::string> expected(16, "0.000000");
        // The expected cells are copied from the real-data column's own text, so the check does
        // not depend on how the inputs are formatted.
        for (int i : c.kept) expected[static_cast<std::size_t>(i)] = data[static_cast<std::size_t>(i)];
        EXPECT_EQ(table_column(lines, 7), expected);
        // With nothing kept, the convolution column is all zero and the updated column equals the
        // real data.
        if (c.kept.empty()) {
            EXPECT_EQ(table_column(lines, 8), std::vector<std::string>(16, "0.000000"));
            EXPECT_EQ(table_column(lines, 9), data);
        }
    }
}

TEST(PocsRecovery, DefaultsWriteIterationsZeroToTenAndTwenty) {
    program_run run;
    const std::vector<std::string> lines = run_table("sig_pocs", {}, "n009.txt", run);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(step_lines(run.out),
              (std::vector<std::string>{" *** データの入力 ***", " *** 周波数空間で疎なサンプリング（ランダム） ***",
                                        " *** POCS逐次近似法 ***", " *** データの出力 ***"}));
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(lines.size(), 129u);
    EXPECT_EQ(lines[0], pocs_labels({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20}));
    const std::vector<std::string> row119 = split_tabs(lines[1 + 119]), row67 = split_tabs(lines[1 + 67]);
    ASSERT_EQ(row119.size(), 12u);
    EXPECT_EQ(row119[0], "0.515449");
    EXPECT_EQ(row119[1], "0.705951");
    EXPECT_EQ(row119[10], "0.893863");
    EXPECT_EQ(row119[11], "0.894110");
    EXPECT_EQ(row67[0], "0.402486");
    EXPECT_EQ(row67[11], "0.695808");
}

TEST(PocsRecovery, WrittenColumnsFollowTheIterationCount) {
    struct count_case {
        const char* iterations;
        std::string labels;
    };
    // Past 10, a column is written at each multiple of 10 up to the count: 25 still ends at 20, 30
    // adds 30, and 0 writes only the zero-filled column.
    const count_case cases[] = {
        {"25", pocs_labels({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20})},
        {"30", pocs_labels({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30})},
        {"0", pocs_labels({0})},
    };
    program_run defaults;
    const std::vector<std::string> reference = run_table("sig_pocs", {}, "n009.txt", defaults);
    for (const count_case& c : cases) {
        program_run run;
        const std::vector<std::string> lines =
            run_table("sig_pocs", {"", "", "", "", "", c.iterations}, "n009.txt", run);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(lines.size(), 129u);
        EXPECT_EQ(lines[0], c.labels) << c.iterations;
        // Column 0 is the zero-filled reconstruction whatever the count; later columns
        // of the same iteration agree with the default run.
        EXPECT_EQ(table_column(lines, 0), table_column(reference, 0)) << c.iterations;
        if (std::string(c.iterations) != "0") {
            // Column 11 is iteration 20. Matching the default run needs every run to draw the same
            // sample indices.
            EXPECT_EQ(table_column(lines, 11), table_column(reference, 11));
        }
    }
}

TEST(RecoveryPrograms, RefuseParametersBeforeWritingTheTable) {
    struct refusal {
        const char* program;
        std::vector<std::string> answers;
        std::string err;
    };
    // The answer positions are the third for N, the fourth for the sampling rate and the sixth for
    // the iteration count. A rate of 2 asks for 2 · 128 = 256 samples out of 128.
    const refusal cases[] = {
        {"sig_intuitive", {"", "", "", "", "", "-1"}, " Error : iteration count below 0 [-1].\n"},
        {"sig_pocs", {"", "", "", "", "", "-1"}, " Error : iteration count below 0 [-1].\n"},
        {"sig_intuitive", {"", "", "", "0"}, " Error : sampling rate must be above 0 [0.000000].\n"},
        {"sig_intuitive", {"", "", "96"}, " Error : FFT length not a power of two [N 96].\n"},
        {"sig_pocs",
         {"", "", "", "2"},
         " Error : sampling rate asks for more samples than N [N 128, rate 2.000000].\n"},
        {"sig_pocs", {"", "", "-8"}, " Error : FFT length not a power of two [N -8].\n"},
        // 3 · 1431655765 + 7 columns: more than an int holds, whose product would wrap to 6.
        {"sig_intuitive", {"", "", "", "", "", "1431655765"}, " Error : size too large [N 128, 4294967302 columns].\n"},
    };
    for (const refusal& r : cases) expect_refused(r.program, r.answers, r.err);
}

TEST(PocsRecovery, ARateOfZeroKeepsTheCentreAlone) {
    // Nothing is divided by the rate here: the zero-filled reconstruction is the mean.
    program_run run;
    // sig_pocs accepts rate 0 here, where sig_intuitive refuses it. The mean 3/128 = 0.0234375
    // prints as 0.023438.
    const std::vector<std::string> lines = run_table("sig_pocs", {"", "", "", "0", "", "0"}, "n009.txt", run);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(table_column(lines, 0), std::vector<std::string>(128, "0.023438"));
}

TEST(RecoveryPrograms, AFailedTableWriteIsReported) {
    // Every write to /dev/full fails for lack of space. The second answer is the output path, and
    // both programs must exit with status 1 and name that path.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const char* program : {"sig_intuitive", "sig_pocs"}) {
        const fs::path dir = fresh_run_folder();
        make_default_signal(dir);
        const program_run run = run_program(program, answers_of({"", "/dev/full"}), dir);
        EXPECT_EQ(run.status, 1) << program;
        EXPECT_EQ(run.err, " Error : file write [/dev/full].\n") << program;
    }
}
