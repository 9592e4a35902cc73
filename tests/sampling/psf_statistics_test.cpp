#include "psf_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct spr_case {
    std::vector<double> p;
    double expected;
};

void PrintTo(const spr_case& c, std::ostream* os) { *os << testing::PrintToString(c.p); }

class MaxSpr : public testing::TestWithParam<spr_case> {};

// q is the largest value before the first position of the maximum, not the
// second-largest value of the array.
TEST_P(MaxSpr, IsTheLastValueOvertakenOverTheMaximum) {
    const spr_case& c = GetParam();
    EXPECT_EQ(compute_max_spr(c.p.data(), c.p.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxSpr,
                         testing::Values(spr_case{{3.0, 1.0, 2.0}, 1.0},            // first element is the maximum
                                         spr_case{{0.0, 5.0, 3.0, 4.0, 1.0}, 0.0},  // 4 comes after the maximum
                                         spr_case{{2.0, 1.0, 4.0, 0.0, 3.0}, 0.5},  // 3 is second-largest but later
                                         spr_case{{1.0, 4.0, 2.0, 4.0, 3.0},
                                                  0.25},                     // an equal later maximum changes nothing
                                         spr_case{{-4.0, -2.0, -3.0}, 2.0},  // negative maximum, positive figure
                                         spr_case{{-1.0, 2.0}, 0.5},         // the absolute value of the quotient
                                         spr_case{{7.0}, 1.0}));

TEST(MeanAndSigmaSpr, LeaveOutIndexZeroButDivideByNMinusOne) {
    // k = 2: the values 1, 2, 1 are summed, 5 at index 0 is not; divisor 4 · 4.
    const std::vector<double> p = {5.0, 1.0, 4.0, 2.0, 1.0};
    EXPECT_EQ(compute_mean_spr(p.data(), p.size(), 2), 0.25);
    // Deviations 0, 0.25, 0 from the mean; squared sum 0.0625 over 4.
    EXPECT_EQ(compute_sigma_spr(p.data(), p.size(), 2), 0.125);
}

TEST(MeanAndSigmaSpr, WithThePeakAtIndexZeroSumEveryOtherValue) {
    const std::vector<double> p = {2.0, 1.0, 3.0, -1.0};
    EXPECT_EQ(compute_mean_spr(p.data(), p.size(), 0), 0.5);                    // (1 + 3 − 1) / (3 · 2)
    EXPECT_EQ(compute_sigma_spr(p.data(), p.size(), 0), std::sqrt(2.0 / 3.0));  // deviations 0, 1, −1
}

TEST(MeanAndSigmaSpr, ZeroPeakGivesInfinityOrNanWithoutStopping) {
    const std::vector<double> p = {1.0, 2.0, 0.0, 3.0};
    EXPECT_EQ(compute_mean_spr(p.data(), p.size(), 2), INFINITY);
    EXPECT_TRUE(std::isnan(compute_sigma_spr(p.data(), p.size(), 2)));
    const std::vector<double> zeros(4, 0.0);
    EXPECT_TRUE(std::isnan(compute_mean_spr(zeros.data(), zeros.size(), 1)));
    EXPECT_TRUE(std::isnan(compute_max_spr(zeros.data(), zeros.size())));
}

struct fwhm_case {
    std::vector<double> p;
    double expected;
};

void PrintTo(const fwhm_case& c, std::ostream* os) { *os << testing::PrintToString(c.p); }

class Fwhm : public testing::TestWithParam<fwhm_case> {};

// Each profile is held in an array of exactly its length, so that a read of a
// neighbour outside it shows up under the address sanitizer.
TEST_P(Fwhm, InterpolatesBothCrossingsOfTheFirstMaximum) {
    const fwhm_case& c = GetParam();
    const std::vector<double> p = c.p;
    EXPECT_EQ(measure_fwhm(p.data(), p.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fwhm,
    testing::Values(fwhm_case{{0.0, 1.0, 0.0}, 1.0}, fwhm_case{{0.0, 0.0, 1.0, 1.0, 0.0, 0.0}, 2.0},
                    fwhm_case{{0.0, 1.0, 0.0, 1.0, 1.0, 0.0}, 1.0},                // the first of equal maxima wins
                    fwhm_case{{0.0, 0.25, 1.0, 0.875, 0.125}, 2.166666666666667},  // xL 4/3, xR 3.5
                    // Maximum first, second sample above half: xL extrapolates from p[0], p[1].
                    fwhm_case{{1.0, 0.75, 0.25}, -0.5},
                    // Above half everywhere: xL = 0 − 1, xR = 2 + 3.
                    fwhm_case{{0.75, 1.0, 0.875, 0.75}, 6.0},
                    fwhm_case{{1.0, 1.0, 0.0}, 1.0},  // equal end samples give the fraction 0.5
                    fwhm_case{{0.0, 1.0, 1.0}, 1.0},
                    // Maximum not above half at an end: the missing neighbour is the end
                    // sample itself, fraction 0.5.
                    fwhm_case{{0.0, 0.0, 0.0}, -1.0}, fwhm_case{{-3.0, -2.0, -1.0}, 0.0}, fwhm_case{{2.0}, -1.0}));

// Column sums 0, 3, 3, 0 along x (width 2); row sums 0, 6, 0 along y (width 1).
const std::vector<double> bar = {0.0, 0.0, 0.0, 0.0,  //
                                 0.0, 3.0, 3.0, 0.0,  //
                                 0.0, 0.0, 0.0, 0.0};

TEST(FwhmOfImage, MeasuresTheProjectionsOntoXAndY) {
    EXPECT_EQ(measure_fwhm_x(bar.data(), 4, 3), 2.0);
    EXPECT_EQ(measure_fwhm_y(bar.data(), 4, 3), 1.0);
    // Column 2 summed from row 0 down loses its 1 against 1e16 and ends at 0,
    // leaving the profile 0, 1, 0, 0; summed upwards it would end at 1.
    const std::vector<double> order = {0.0, 0.0, 1.0,   0.0,  //
                                       0.0, 0.0, 1e16,  0.0,  //
                                       0.0, 1.0, -1e16, 0.0};
    EXPECT_EQ(measure_fwhm_x(order.data(), 4, 3), 1.0);
}

std::string printed_statistics(const std::vector<double>& p, int width, int height, std::size_t k) {
    testing::internal::CaptureStdout();
    print_psf_statistics(p.data(), width, height, k);
    return testing::internal::GetCapturedStdout();
}

TEST(PsfStatistics, PrintsTheFiveFiguresInTheirBlock) {
    EXPECT_EQ(printed_statistics(bar, 4, 3, 5),
              "\n"
              " SPR(max) = 0.000000\n"
              " 平均SPR  = 0.090909\n"
              " σSPR    = 0.286170\n"
              "\n"
              " 半値幅(x方向)：2.000000\n"
              " 半値幅(y方向)：1.000000\n"
              "\n");
}

TEST(PsfStatistics, ZeroPeakPrintsTheDivisionsResults) {
    const std::string block = printed_statistics({1.0, 2.0, 0.0, 3.0}, 2, 2, 2);
    EXPECT_NE(block.find(" 平均SPR  = inf\n"), std::string::npos) << block;
    EXPECT_NE(block.find(" σSPR    = nan\n\n 半値幅(x方向)"), std::string::npos) << block;  // never "-nan"
}

}  // namespace
