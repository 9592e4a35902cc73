/*
 * Tests the sparsity helpers directly: the descending comparator given to qsort, the percentile
 * threshold that prints its chosen value and place and zeroes smaller magnitudes, and the
 * histogram writer with its bin count and its error exits. Printed lines are captured from
 * standard output, and failures that end the process are death tests that check exit status 1 and
 * the exact message on stderr.
 */
#include "sparsity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>

#include "program_run.h"

namespace fs = std::filesystem;

// NaN against anything compares as 0, like equal, and 0.0 against −0.0 is 0 too because the two
// compare equal as doubles. The qsort run then shows negatives ranked by sign, with −7 last.
TEST(CompareDoublesDesc, OrdersLargestFirstAndCallsUncomparablePairsEqual) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct pair_case {
        double a, b;
        int expected;
    };
    for (const pair_case c : {pair_case{1.0, 2.0, 1}, pair_case{2.0, 1.0, -1}, pair_case{-3.0, -3.0, 0},
                              pair_case{0.0, -0.0, 0}, pair_case{nan, 1.0, 0}, pair_case{1.0, nan, 0}})
        EXPECT_EQ(compare_doubles_desc(&c.a, &c.b), c.expected) << c.a << " " << c.b;
    std::vector<double> v = {3.0, -7.0, 10.0, 0.0, 3.0, -1.0};
    std::qsort(v.data(), v.size(), sizeof(double), compare_doubles_desc);
    EXPECT_EQ(v, (std::vector<double>{10.0, 3.0, 3.0, 0.0, -1.0, -7.0}));
}

TEST(PercentileThreshold, RanksBySignedValueButKeepsByMagnitude) {
    struct threshold_case {
        double percent;
        std::string line;
        std::vector<double> kept;
    };
    const std::vector<double> data = {5.0, -9.0, 3.0, 1.0, -2.0, 0.5, 4.0, -4.0, 2.0, 0.0};
    // The place is the share of the 10 values, truncated: 20 % gives 2, 65 % gives 6.5 and so 6,
    // and 79.9 % gives 7, while 100 % would give 10 and prints 9, the last place. With T = 3, −9
    // and −4 stay because only magnitudes below T are zeroed, and 0 % keeps just 5 and −9.
    const threshold_case cases[] = {
        // sorted: 5 4 3 2 1 0.5 0 -2 -4 -9
        {20.0, " 閾値：3.000000 (2番目)\n", {5.0, -9.0, 3.0, 0.0, 0.0, 0.0, 4.0, -4.0, 0.0, 0.0}},
        {0.0, " 閾値：5.000000 (0番目)\n", {5.0, -9.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {65.0, " 閾値：0.000000 (6番目)\n", data},    // T = 0: nothing is zeroed
        {79.9, " 閾値：-2.000000 (7番目)\n", data},   // T negative: nothing is zeroed
        {100.0, " 閾値：-9.000000 (9番目)\n", data},  // every coefficient stays
    };
    for (const threshold_case& c : cases) {
        std::vector<double> v = data;
        testing::internal::CaptureStdout();
        apply_percentile_threshold(v.data(), v.size(), c.percent);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << c.percent;
        EXPECT_EQ(v, c.kept) << c.percent;
    }
}

// For 65536 values, 10 % is 6553.6, taken as place 6553 from 0 in the list sorted largest first.
// The kept count must equal the count of magnitudes at least that value, and the line must equal
// printf's %f of it.
TEST(PercentileThreshold, TenPercentOfAFullImageIsPlace6553) {
    std::mt19937 gen(4);
    std::normal_distribution<double> dist(0.0, 50.0);
    std::vector<double> v(256 * 256);
    for (double& x : v) x = dist(gen);
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    const double t = sorted[6553];
    char line[64];
    std::snprintf(line, sizeof line, " 閾値：%f (6553番目)\n", t);
    testing::internal::CaptureStdout();
    apply_percentile_threshold(v.data(), v.size(), 10.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
    const auto kept = std::count_if(v.begin(), v.end(), [](double x) { return x != 0.0; });
    const auto large = std::count_if(sorted.begin(), sorted.end(), [&](double x) { return std::fabs(x) >= t; });
    EXPECT_EQ(kept, large);
}

TEST(PercentileThresholdDeath, RefusesAShareOutsideZeroToHundred) {
    double v[4] = {1.0, 2.0, 3.0, 4.0};
    // −0.5 and 100.5 lie just outside the range, and NaN is refused as well.
    for (double percent : {-0.5, 100.5, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EXIT(apply_percentile_threshold(v, 4, percent), testing::ExitedWithCode(1),
                    "^ Error : share of values to keep not from 0 to 100 % \\[");
}

TEST(Histogram, BinsSpanTheValuesOwnRange) {
    struct histogram_case {
        std::vector<double> data;
        std::vector<std::string> lines;
    };
    // The bin count is the integer square root of the count, and the bins span minimum to maximum.
    // With −3 to 9 and 3 bins, each bin is 4 wide: −3 and five zeros fill the first, 1 and 2 the
    // second, and 8.9 and 9 the last.
    const histogram_case cases[] = {
        {std::vector<double>(16, 0.0), {"16", "0", "0", "0"}},    // all equal: first bin
        {{-3.0, 0.0, 0.0, 0.0, 0.0, 1.0, 2.0, 9.0}, {"7", "1"}},  // the maximum in the last bin
        {{9.0, 2.0, 1.0, -3.0, 8.9, 0.0, 0.0, 0.0, 0.0, 0.0},
         {"6", "2", "2"}},                   // (int)sqrt(10) = 3 bins; 1.0 lands on 1 exactly
        {{4.0, 1.0, 2.0, 3.0}, {"2", "2"}},  // first value the maximum
    };
    for (const histogram_case& c : cases) {
        const fs::path path = fresh_run_folder() / "h.txt";
        write_histogram(path.c_str(), c.data.data(), c.data.size());
        EXPECT_EQ(read_lines(path), c.lines);
        // The last count is ended by a newline too.
        EXPECT_EQ(read_text_file(path).back(), '\n');
    }
}

TEST(HistogramDeath, AFileThatCannotBeOpenedOrWrittenEndsTheProgram) {
    // The folder "none" is never made, so the open fails; /dev/full opens but fails every write,
    // and that part is skipped where the device does not exist.
    const std::string path = (fresh_run_folder() / "none" / "h.txt").string();
    const double v[1] = {1.0};
    EXPECT_EXIT(write_histogram(path.c_str(), v, 1), testing::ExitedWithCode(1),
                "^ Error : file open \\[" + path + "\\]\\.\n$");
    if (!fs::exists("/dev/full")) return;
    EXPECT_EXIT(write_histogram("/dev/full", v, 1), testing::ExitedWithCode(1),
                "^ Error : file write \\[/dev/full\\]\\.\n$");
    // A ramp of 2^20 values: 1024 lines of "1024", past stdio's buffer of 4096
    // bytes, where a write fails on the way. The close fails on what glibc kept
    // as well, so this holds the report of such a failure, not each write's check.
    std::vector<double> ramp(std::size_t{1} << 20);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<double>(i);
    EXPECT_EXIT(write_histogram("/dev/full", ramp.data(), ramp.size()), testing::ExitedWithCode(1),
                "^ Error : file write \\[/dev/full\\]\\.\n$");
}
