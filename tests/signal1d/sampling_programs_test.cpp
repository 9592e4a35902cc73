// sig_samp_equal, sig_samp_graded and sig_samp_random on the signal of sig_make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "signal_run.h"

namespace fs = std::filesystem;

namespace {

// Indices whose spectrum sample was kept: a written real or imaginary part off zero.
std::set<int> kept_lines(const fs::path& fr, const fs::path& fi) {
    // A line counts as kept unless both its real and imaginary parts read as zero of either sign,
    // so a kept sample whose value is zero would not be found. im needs at least as many lines as
    // re.
    const std::vector<std::string> re = read_lines(fr), im = read_lines(fi);
    std::set<int> kept;
    for (std::size_t j = 0; j < re.size(); ++j) {
        const bool zero =
            (re[j] == "0.000000" || re[j] == "-0.000000") && (im[j] == "0.000000" || im[j] == "-0.000000");
        if (!zero) kept.insert(static_cast<int>(j));
    }
    return kept;
}

struct chain_run {
    program_run run;
    std::vector<double> output;
};

// output is read only after exit status 0 and stays empty otherwise, so callers assert the status
// before indexing it.
chain_run sample_default_signal(const char* program, const std::vector<std::string>& answers, const char* output) {
    const fs::path dir = fresh_run_folder();
    make_default_signal(dir);
    chain_run chain{run_program(program, answers_of(answers), dir), {}};
    if (chain.run.status == 0) chain.output = values_of(dir / output);
    return chain;
}

}  // namespace

// With interval 4, only indices j % 4 == 0 are kept. The centre 64 holds 3.000000, the sum 0.6 +
// 0.8 + 0.4 + 0.2 + 1.0 of the spike amplitudes.
TEST(EqualSampling, DefaultsFoldEverySpikeFourTimes) {
    const chain_run c = sample_default_signal("sig_samp_equal", {}, "n006.txt");
    ASSERT_EQ(c.run.status, 0) << c.run.err;
    EXPECT_EQ(step_lines(c.run.out),
              (std::vector<std::string>{" *** データの入力 ***", " *** 周波数空間で疎なサンプリング（等間隔） ***",
                                        " *** データの出力 ***"}));
    const std::vector<std::string> fr = read_lines(c.run.dir / "n006_fr.txt"),
                                   fi = read_lines(c.run.dir / "n006_fi.txt");
    ASSERT_EQ(fr.size(), 128u);
    ASSERT_EQ(fi.size(), 128u);
    EXPECT_EQ(fr[64], "3.000000");
    EXPECT_EQ(fi[64], "0.000000");
    for (int j = 0; j < 128; ++j)
        if (j % 4 != 0) {
            EXPECT_EQ(fr[j], "0.000000") << j;
            EXPECT_EQ(fi[j], "0.000000") << j;
        }
    std::vector<double> expected(128, 0.0);
    // Keeping every fourth sample folds the signal into copies with period 128 / 4 = 32. For
    // example, the spike at 119 lands at 119 − 3 · 32 = 23 and repeats at 55, 87 and 119; the one
    // at 67 lands at 3.
    for (const auto& [first, a] :
         std::vector<std::pair<int, double>>{{0, 0.6}, {3, 0.8}, {11, 0.4}, {21, 0.2}, {23, 1.0}})
        for (int copy = 0; copy < 4; ++copy) expected[first + 32 * copy] = a;
    ASSERT_EQ(c.output.size(), 128u);
    for (int j = 0; j < 128; ++j) EXPECT_NEAR(c.output[j], expected[j], 1e-6) << j;
}

TEST(EqualSampling, IntervalOneKeepsAllAndThreeMissesTheCentre) {
    // Interval 1 keeps all 128 samples, so the output reproduces the input.
    const chain_run one = sample_default_signal("sig_samp_equal", {"", "", "", "1"}, "n006.txt");
    ASSERT_EQ(one.run.status, 0) << one.run.err;
    const std::vector<double> input = values_of(one.run.dir / "n001.txt");
    for (int j = 0; j < 128; ++j) EXPECT_NEAR(one.output[j], input[j], 1e-6) << j;
    EXPECT_EQ(kept_lines(one.run.dir / "n006_fr.txt", one.run.dir / "n006_fi.txt").size(), 128u);

    const chain_run three = sample_default_signal("sig_samp_equal", {"", "", "", "3"}, "n006.txt");
    ASSERT_EQ(three.run.status, 0) << three.run.err;
    const std::set<int> kept = kept_lines(three.run.dir / "n006_fr.txt", three.run.dir / "n006_fi.txt");
    // Interval 3 keeps 0, 3, …, 126: that is 43 indices, and 64 is not among them.
    EXPECT_EQ(kept.size(), 43u);
    EXPECT_EQ(*kept.rbegin(), 126);
    EXPECT_FALSE(kept.contains(64));
    for (int j : kept) EXPECT_EQ(j % 3, 0);

    // An interval of 200, wider than N, keeps index 0 alone, yet all 128 lines are still written.
    const chain_run wide = sample_default_signal("sig_samp_equal", {"", "", "", "200"}, "n006.txt");
    ASSERT_EQ(wide.run.status, 0) << wide.run.err;
    EXPECT_EQ(kept_lines(wide.run.dir / "n006_fr.txt", wide.run.dir / "n006_fi.txt"), std::set<int>{0});
    EXPECT_EQ(read_lines(wide.run.dir / "n006_fr.txt").size(), 128u);
}

TEST(GradedSampling, DefaultsKeepThirtyOneWideningSamples) {
    const chain_run c = sample_default_signal("sig_samp_graded", {}, "n007.txt");
    ASSERT_EQ(c.run.status, 0) << c.run.err;
    EXPECT_EQ(step_lines(c.run.out)[1], " *** 周波数空間で疎なサンプリング（間隔増加） ***");
    // The offsets from 64 are 1 to 7, then gaps that widen by one: 9, 12, 16, 21, 27, 34, 42, 51.
    // They are mirrored on both sides, so 64 − 51 = 13 and 64 + 51 = 115 give 31 indices.
    const std::set<int> expected = {13, 22, 30, 37, 43, 48, 52, 55, 57, 58, 59, 60, 61, 62,  63, 64,
                                    65, 66, 67, 68, 69, 70, 71, 73, 76, 80, 85, 91, 98, 106, 115};
    EXPECT_EQ(kept_lines(c.run.dir / "n007_fr.txt", c.run.dir / "n007_fi.txt"), expected);
    const std::vector<std::string> fr = read_lines(c.run.dir / "n007_fr.txt");
    EXPECT_EQ(fr[64], "3.000000");
    // A negative component that is not kept is written with its sign.
    EXPECT_NE(std::find(fr.begin(), fr.end(), "-0.000000"), fr.end());
    const std::vector<std::string> out = read_lines(c.run.dir / "n007.txt");
    EXPECT_EQ(out[119], "1.051358");
    EXPECT_EQ(out[11], "0.681716");
    EXPECT_EQ(out[0], "-0.024679");
}

TEST(GradedSampling, ALowRateKeepsTheCentreAloneAndMarksPastTheEndsAreSkipped) {
    // (int)(64 · 0.02) = 1: no pass; every line is the mean 3/128 divided by the rate.
    const chain_run low = sample_default_signal("sig_samp_graded", {"", "", "", "0.02"}, "n007.txt");
    ASSERT_EQ(low.run.status, 0) << low.run.err;
    EXPECT_EQ(read_lines(low.run.dir / "n007.txt"), std::vector<std::string>(128, "1.171875"));
    EXPECT_EQ(kept_lines(low.run.dir / "n007_fr.txt", low.run.dir / "n007_fi.txt"), std::set<int>{64});

    // At rate 0.5 the offsets run 1 … 21, 23, 26, 30, …, 60 and then 65, beyond both ends.
    const chain_run half = sample_default_signal("sig_samp_graded", {"", "", "", "0.5"}, "n007.txt");
    ASSERT_EQ(half.run.status, 0) << half.run.err;
    // 30 offsets on each side plus the centre give 61 indices. Offset 65 would give −1 and 129,
    // both outside 0 to 127, so neither is marked.
    std::set<int> expected = {64};
    for (int offset : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                       16, 17, 18, 19, 20, 21, 23, 26, 30, 35, 40, 45, 50, 55, 60})
        expected.insert({64 - offset, 64 + offset});
    EXPECT_EQ(kept_lines(half.run.dir / "n007_fr.txt", half.run.dir / "n007_fi.txt"), expected);

    // N 512 at rate 0.25 ends on offset 256 = N/2: 256 − 256 = 0 is marked, 256 + 256 = 512 is not.
    const fs::path dir = fresh_run_folder();
    // The second answer to sig_make sets N to 512, and the third answer to sig_samp_graded must
    // match it.
    ASSERT_EQ(run_program("sig_make", answers_of({"", "512"}), dir).status, 0);
    const program_run wide = run_program("sig_samp_graded", answers_of({"", "", "512"}), dir);
    ASSERT_EQ(wide.status, 0) << wide.err;
    const std::set<int> kept = kept_lines(dir / "n007_fr.txt", dir / "n007_fi.txt");
    EXPECT_TRUE(kept.contains(0));
    // The 126 kept lines are the centre 256, both marks of every offset short of 256, and the lone
    // 0.
    EXPECT_EQ(kept.size(), 2u * 64 - 2);
    for (int j : kept) {
        if (j > 0) {
            // j pairs with 512 − j. j = 0 is left out because its partner 512 is not a line.
            EXPECT_TRUE(kept.contains(512 - j)) << j;  // symmetric about 256
        }
    }
}

TEST(RandomSampling, DefaultsKeepTheDrawnIndicesAndDivideByTheRate) {
    const chain_run c = sample_default_signal("sig_samp_random", {}, "n008.txt");
    ASSERT_EQ(c.run.status, 0) << c.run.err;
    EXPECT_EQ(step_lines(c.run.out)[1], " *** 周波数空間で疎なサンプリング（ランダム） ***");
    // The 32 indices include the centre 64, and this set depends on the program's draw staying the
    // same from run to run.
    const std::set<int> expected = {64, 36, 58, 70, 116, 85, 46, 94, 103, 113, 19, 65, 97, 24,  87, 92,
                                    38, 74, 53, 54, 81,  72, 61, 10, 73,  100, 88, 44, 62, 101, 29, 90};
    EXPECT_EQ(kept_lines(c.run.dir / "n008_fr.txt", c.run.dir / "n008_fi.txt"), expected);
    EXPECT_EQ(read_lines(c.run.dir / "n008_fr.txt")[64], "3.000000");
    const std::vector<std::string> out = read_lines(c.run.dir / "n008.txt");
    EXPECT_EQ(out[119], "1.011385");
    EXPECT_EQ(out[96], "0.809740");
    EXPECT_EQ(out[67], "0.764716");
    EXPECT_EQ(out[53], "0.551689");
    EXPECT_EQ(out[11], "0.309112");
    // The most negative output value lies at index 44.
    const auto smallest = std::min_element(c.output.begin(), c.output.end());
    EXPECT_EQ(smallest - c.output.begin(), 44);
    EXPECT_EQ(out[44], "-0.301761");
}

// At rate 0.9 a draw falls in (−1, 0), which truncates toward zero to index 0:
// it is kept, where refusing such a draw would keep index 117 instead.
TEST(RandomSampling, ADrawBetweenMinusOneAndZeroKeepsIndexZero) {
    const chain_run high = sample_default_signal("sig_samp_random", {"", "", "", "0.9"}, "n008.txt");
    ASSERT_EQ(high.run.status, 0) << high.run.err;
    const std::set<int> kept = kept_lines(high.run.dir / "n008_fr.txt", high.run.dir / "n008_fi.txt");
    EXPECT_TRUE(kept.contains(0));
    EXPECT_FALSE(kept.contains(117));
    // The kept index-0 sample shows a nonzero real part instead of a dropped zero.
    EXPECT_EQ(read_lines(high.run.dir / "n008_fr.txt")[0], "-1.800000");
    EXPECT_EQ(read_lines(high.run.dir / "n008.txt")[0], "0.045932");
}

TEST(RandomSampling, RateOneKeepsTheWholeSignal) {
    // Rate 1.0 keeps every index, so the output matches the input to within 1e-6.
    const chain_run full = sample_default_signal("sig_samp_random", {"", "", "", "1.0"}, "n008.txt");
    ASSERT_EQ(full.run.status, 0) << full.run.err;
    const std::vector<double> input = values_of(full.run.dir / "n001.txt");
    for (int j = 0; j < 128; ++j) EXPECT_NEAR(full.output[j], input[j], 1e-6) << j;
}

TEST(SpectrumSamplingPrograms, RefuseParametersTheyCannotSampleWith) {
    struct refusal {
        const char* program;
        std::vector<std::string> answers;
        std::string err;
    };
    // Rate 1.5 asks for 192 of 128 samples. N 256 asks for more values than the 128 lines that
    // sig_make wrote to n001.txt.
    const refusal cases[] = {
        {"sig_samp_equal", {"", "", "", "0"}, " Error : sampling interval below 1 [0].\n"},
        {"sig_samp_equal", {"", "", "", "-4"}, " Error : sampling interval below 1 [-4].\n"},
        {"sig_samp_equal", {"", "", "100"}, " Error : FFT length not a power of two [N 100].\n"},
        {"sig_samp_graded", {"", "", "", "0"}, " Error : sampling rate must be above 0 [0.000000].\n"},
        {"sig_samp_graded", {"", "", "0"}, " Error : FFT length not a power of two [N 0].\n"},
        {"sig_samp_random", {"", "", "", "-0.25"}, " Error : sampling rate must be above 0 [-0.250000].\n"},
        {"sig_samp_random",
         {"", "", "", "1.5"},
         " Error : sampling rate asks for more samples than N [N 128, rate 1.500000].\n"},
        {"sig_samp_random",
         {"", "", "256"},
         " Error : file shorter than the data count [n001.txt: 128 of 256 values].\n"},
    };
    for (const refusal& r : cases) expect_refused(r.program, r.answers, r.err);
}
