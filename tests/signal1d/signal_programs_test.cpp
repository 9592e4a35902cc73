// sig_make, sig_make_noisy and the three denoisers, through their files.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "signal1d.h"
#include "signal_run.h"

namespace {

std::string formatted(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

std::map<int, std::string> non_zero_lines(const std::vector<std::string>& lines) {
    std::map<int, std::string> spikes;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] != "0.000000") spikes[static_cast<int>(i)] = lines[i];
    return spikes;
}

}  // namespace

TEST(TestSignals, DefaultsPlaceTheFiveSpikesAndTheNoisyOneAddsNoise) {
    const program_run made = run_program("sig_make", "");
    ASSERT_EQ(made.status, 0) << made.err;
    // Because rfind is anchored at position 0, it can only match a prefix, so comparing its result
    // with 0 checks that the output starts with the blank line, banner and blank line.
    EXPECT_EQ(made.out.rfind("\n圧縮センシング用の1次元データを作成するプログラム（信号のみ）\n\n", 0), 0u);
    EXPECT_EQ(step_lines(made.out), (std::vector<std::string>{" *** ランダム信号の作成 ***", " *** データの出力 ***"}));
    const std::vector<std::string> lines = read_lines(made.dir / "n001.txt");
    ASSERT_EQ(lines.size(), 128u);
    EXPECT_EQ(non_zero_lines(lines),
              (std::map<int, std::string>{
                  {11, "0.400000"}, {53, "0.200000"}, {67, "0.800000"}, {96, "0.600000"}, {119, "1.000000"}}));

    const program_run noisy = run_program("sig_make_noisy", "");
    ASSERT_EQ(noisy.status, 0) << noisy.err;
    EXPECT_EQ(step_lines(noisy.out),
              (std::vector<std::string>{" *** ランダム信号の作成（雑音あり） ***", " *** データの出力 ***"}));
    const std::vector<std::string> n002 = read_lines(noisy.dir / "n002.txt");
    ASSERT_EQ(n002.size(), 128u);
    EXPECT_EQ(std::vector<std::string>(n002.begin(), n002.begin() + 3),
              (std::vector<std::string>{"0.077788", "-0.058876", "0.007410"}));
    const std::map<int, std::string> spikes = {
        {11, "0.356418"}, {53, "0.152643"}, {67, "0.898070"}, {96, "0.623590"}, {119, "0.925113"}};
    for (const auto& [line, text] : spikes) EXPECT_EQ(n002[line], text) << "line " << line;
}

TEST(TestSignals, NoSpikesZeroNoiseAndNegatedNoise) {
    // The first answer keeps its default; the next two set N to 16 and K to 0. With no spikes, all
    // 16 lines print as "0.000000".
    const program_run none = run_program("sig_make", answers_of({"", "16", "0"}));
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(read_lines(none.dir / "n001.txt"), std::vector<std::string>(16, "0.000000"));

    // The fourth answer sets the noise level to 0. The whole file must then match the clean
    // program's n001.txt byte for byte, so the spike positions and amplitudes drawn are the same
    // in both programs.
    const program_run quiet = run_program("sig_make_noisy", answers_of({"", "", "", "0"}));
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    const program_run made = run_program("sig_make", "");
    EXPECT_EQ(read_text_file(quiet.dir / "n002.txt"), read_text_file(made.dir / "n001.txt"));

    // Off the spikes the noise alone is written, so −σ writes it with the other sign.
    const program_run plus = run_program("sig_make_noisy", answers_of({"", "", "", "0.05"}));
    const program_run minus = run_program("sig_make_noisy", answers_of({"", "", "", "-0.05"}));
    const std::vector<double> p = values_of(plus.dir / "n002.txt"), m = values_of(minus.dir / "n002.txt");
    ASSERT_EQ(p.size(), 128u);
    ASSERT_EQ(m.size(), 128u);
    for (int i = 0; i < 128; ++i)
        if (i != 11 && i != 53 && i != 67 && i != 96 && i != 119) {
            // This is exact equality, not nearness: each value read back from the "-0.05" run must
            // be the exact negation of the one from the "0.05" run.
            EXPECT_EQ(m[i], -p[i]) << i;
        }
}

TEST(TestSignals, MoreSpikesThanSamplesKeepTheLastAmplitudeDrawnAtEachPosition) {
    // With K spikes the last one (1.0) lands on the K-th drawn position, and every
    // K draws the same first positions: so runs with K = 1 … 12 reveal the draws.
    const int n = 8, k = 12;
    // After the loop, positions[s - 1] is the index where the run with s spikes put its 1.0, which
    // is where its s-th spike was drawn.
    std::vector<int> positions;
    for (int spikes = 1; spikes <= k; ++spikes) {
        const program_run run = run_program("sig_make", answers_of({"", std::to_string(n), std::to_string(spikes)}));
        const std::vector<std::string> lines = read_lines(run.dir / "n001.txt");
        // The 1.0 amplitude belongs to the last spike, so the first "1.000000" line marks the last
        // drawn position. Finding none fails the run, because with K up to 12 over 8 samples the
        // last spike must still show.
        const auto top = std::find(lines.begin(), lines.end(), "1.000000");
        ASSERT_NE(top, lines.end());
        positions.push_back(static_cast<int>(top - lines.begin()));
    }
    std::vector<std::string> expected(n, "0.000000");
    // The spikes are laid down in draw order, so a later spike overwrites an earlier one at the
    // same position. For K = 12, spike i + 1 writes (i + 1)/12; the fourth writes 4/12, formatted
    // "0.333333".
    for (int i = 0; i < k; ++i) expected[positions[i]] = formatted(static_cast<double>(i + 1) / k);
    const program_run run = run_program("sig_make", answers_of({"", std::to_string(n), std::to_string(k)}));
    EXPECT_EQ(read_lines(run.dir / "n001.txt"), expected);
}

TEST(TestSignals, SpikesWithoutSamplesAreRefused) {
    // One spike is enough to need a sample.
    for (const auto& [n, k] : {std::pair{"0", "5"}, std::pair{"0", "1"}, std::pair{"-3", "1"}}) {
        // The answers keep the first default and give N and K as text. The error message echoes
        // them back unchanged, for example "[N -3, K 1]".
        const program_run run = run_program("sig_make", answers_of({"", n, k}));
        EXPECT_EQ(run.status, 1) << n << ", " << k;
        EXPECT_EQ(run.err, std::string(" Error : no sample for the spikes [N ") + n + ", K " + k + "].\n");
        // A refused run leaves no output file at all, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(run.dir / "n001.txt")) << n << ", " << k;
    }
    // With zero spikes, zero samples are accepted: the run succeeds and writes an empty n002.txt.
    const program_run empty = run_program("sig_make_noisy", answers_of({"", "0", "0"}));
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(read_text_file(empty.dir / "n002.txt"), "");
}

TEST(Denoisers, OnePassWithTheDefaults) {
    struct rule_case {
        const char* program;
        const char* output;
        const char* steps;  // the headers after the dialogue, joined
        std::vector<std::string> lines;
    };
    // The expected lines follow from the default parameter 0.1. For sig_l2 they fit x/1.1 (1.0 →
    // 0.909091, 0.05 → 0.045455). For sig_soft, |x| is cut by 0.1 and values at or below 0.1
    // become 0 (0.2 → 0.1, 0.05 → 0).
    const rule_case cases[] = {
        {"sig_l2",
         "n003.txt",
         "L2ノルム処理",
         {"0.909091", "-0.909091", "0.181818", "0.045455", "-0.045455", "0.000000"}},
        {"sig_soft",
         "n004.txt",
         "データの入力|ソフト閾値処理",
         {"0.900000", "-0.900000", "0.100000", "0.000000", "0.000000", "0.000000"}},
        {"sig_l1approx",
         "n005.txt",
         "データの入力|L1ノルム近似関数処理",
         {"0.951249", "-0.729844", "0.184429", "0.045636", "-0.045259", "0.000000"}},
    };
    for (const rule_case& c : cases) {
        const std::filesystem::path dir = fresh_run_folder();
        write_text(dir / "n002.txt", "1.0\n-1.0\n0.2\n0.05\n-0.05\n0.0\n");
        const program_run run = run_program(c.program, answers_of({"", "", "6"}), dir);
        ASSERT_EQ(run.status, 0) << c.program << run.err;
        EXPECT_EQ(read_lines(dir / c.output), c.lines) << c.program;
        std::string steps;
        // Each header is " *** " + title + " ***". The substring drops 5 leading and 4 trailing
        // bytes, 9 in all, leaving the title, for example the output step's name.
        for (const std::string& line : step_lines(run.out)) steps += line.substr(5, line.size() - 9) + "|";
        // Only sig_l2 has no input step header before its processing step; all three end with the
        // output step.
        EXPECT_EQ(steps, std::string(c.steps) + "|データの出力|") << c.program;
    }
}

TEST(Denoisers, SoftThresholdEdgesAndLambdaZero) {
    const std::filesystem::path dir = fresh_run_folder();
    // These values sit on and around the threshold 0.1. -0.1 comes out as "-0.000000", keeping its
    // sign; 0.099999 and 0.1 become 0.000000; 0.3 drops to 0.2.
    write_text(dir / "n002.txt", "-0.100000\n0.099999\n0.100000\n0.300000\n");
    ASSERT_EQ(run_program("sig_soft", answers_of({"", "", "4"}), dir).status, 0);
    EXPECT_EQ(read_lines(dir / "n004.txt"),
              (std::vector<std::string>{"-0.000000", "0.000000", "0.000000", "0.200000"}));

    write_text(dir / "in.txt", "0.123456\n-0.5\n0.0\n");
    for (const char* program : {"sig_soft", "sig_l2"}) {
        // The four answers are the input name, output name, count 3 and a parameter of 0. With 0,
        // both programs write the input back reformatted; for example, -0.5 is written as
        // "-0.500000".
        ASSERT_EQ(run_program(program, answers_of({"in.txt", "out.txt", "3", "0"}), dir).status, 0) << program;
        EXPECT_EQ(read_lines(dir / "out.txt"), (std::vector<std::string>{"0.123456", "-0.500000", "0.000000"}))
            << program;
    }
}

TEST(Denoisers, NZeroOrBelowCreatesAnEmptyOutputAndStillNeedsTheInput) {
    for (const char* n : {"0", "-3"}) {
        for (const char* program : {"sig_l2", "sig_soft", "sig_l1approx"}) {
            const std::filesystem::path dir = fresh_run_folder();
            // There is no n002.txt in a fresh folder, so even a count of 0 or below fails on the
            // open. The input is opened before the count is looked at.
            const program_run missing = run_program(program, answers_of({"", "", n}), dir);
            EXPECT_EQ(missing.status, 1) << program;
            EXPECT_EQ(missing.err, " Error : file open [n002.txt].\n") << program;
            write_text(dir / "n002.txt", "0.5\n");
            // Once the input exists, the same count writes an empty out.txt and exits with status
            // 0.
            const program_run run = run_program(program, answers_of({"", "out.txt", n}), dir);
            ASSERT_EQ(run.status, 0) << program << run.err;
            EXPECT_EQ(read_text_file(dir / "out.txt"), "") << program;
        }
    }
}

TEST(Denoisers, AShortInputFileIsRefusedBeforeAnyOutput) {
    const std::filesystem::path dir = fresh_run_folder();
    write_text(dir / "n002.txt", "0.5\n0.25\n");
    // All defaults apply, so 128 values are wanted and only 2 exist. Since n003.txt is never
    // created, the input is read in full before the output is opened.
    const program_run run = run_program("sig_l2", "", dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, " Error : file shorter than the data count [n002.txt: 2 of 128 values].\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "n003.txt"));
}

TEST(SignalChain, DenoisersWorkOnTheRoundedValuesOfTheNoisySignal) {
    const std::filesystem::path dir = fresh_run_folder();
    ASSERT_EQ(run_program("sig_make_noisy", "", dir).status, 0);
    for (const char* program : {"sig_l2", "sig_soft", "sig_l1approx"})
        ASSERT_EQ(run_program(program, "", dir).status, 0) << program;
    // The values come back from the six-decimal text of n002.txt. Recomputing on them with 0.1
    // (and 1.0 for the approximation) must match the programs' files byte for byte. This shows
    // each program works on the rounded file values.
    const std::vector<double> noisy = values_of(dir / "n002.txt");
    ASSERT_EQ(noisy.size(), 128u);
    std::vector<double> l2 = noisy, soft = noisy, approx = noisy;
    recover_l2(l2.data(), 128, 0.1);
    recover_soft(soft.data(), 128, 0.1);
    recover_l1_approx(approx.data(), 128, 0.1, 1.0);
    const std::pair<const char*, const std::vector<double>*> outputs[] = {
        {"n003.txt", &l2}, {"n004.txt", &soft}, {"n005.txt", &approx}};
    for (const auto& [name, values] : outputs) {
        std::string expected;
        // Each expected line is built with the same "%f" formatting and ends in a newline, so the
        // comparison covers the whole file text.
        for (double v : *values) expected += formatted(v) + "\n";
        EXPECT_EQ(read_text_file(dir / name), expected) << name;
    }
}

TEST(SignalPrograms, EachOpensWithItsOwnBannerAndAsksItsParameters) {
    struct banner_case {
        const char* program;
        const char* banner;
        int prompts;
    };
    const banner_case cases[] = {
        {"sig_make", "圧縮センシング用の1次元データを作成するプログラム（信号のみ）", 3},
        {"sig_make_noisy", "圧縮センシング用の1次元データを作成するプログラム（信号と雑音）", 4},
        {"sig_l2", "L2ノルムによる信号の復元を行うプログラム", 4},
        {"sig_soft", "L1ノルムによる信号の復元をするプログラム", 4},
        {"sig_l1approx", "L1ノルム近似関数による信号の復元をするプログラム", 5},
        {"sig_samp_equal", "周波数空間で等間隔に疎なサンプリングをするプログラム", 4},
        {"sig_samp_graded", "周波数空間で徐々に疎なサンプリングをするプログラム", 4},
        {"sig_samp_random", "周波数空間でランダムに疎なサンプリングをするプログラム", 4},
        {"sig_intuitive", "ランダムサンプリングデータから直感的に信号を復元するプログラム", 6},
        {"sig_pocs", "POCS逐次近似法による信号の復元をするプログラム", 6},
    };
    for (const banner_case& c : cases) {
        const program_run run = run_program(c.program, "");
        std::string opening = "\n";
        opening += c.banner;
        opening += "\n\n";
        EXPECT_EQ(run.out.rfind(opening, 0), 0u) << c.program;
        // The dialogue is everything before the first step header. If no header is printed, find
        // returns npos and the whole output counts.
        const std::string dialogue = run.out.substr(0, run.out.find(" *** "));
        int prompts = 0;
        // Each prompt ends in "] :", the closing bracket of its printed default followed by the
        // colon, so the matches are counted, starting each search one byte past the last match.
        for (std::size_t at = dialogue.find("] :"); at != std::string::npos; at = dialogue.find("] :", at + 1))
            ++prompts;
        EXPECT_EQ(prompts, c.prompts) << c.program;
    }
}
