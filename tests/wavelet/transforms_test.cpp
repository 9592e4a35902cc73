#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "level_kernels.h"
#include "plain_wavelet.h"
#include "test_values.h"
#include "wavelet.h"

namespace {

// The first third −0.0, then a few +0.0: sums that began with their first
// product instead of +0.0 would keep a −0.0 where the arithmetic gives +0.0.
std::vector<double> with_signed_zeros(std::vector<double> v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i < v.size() / 3) v[i] = -0.0;
        if (i % 5 == 4) v[i] = 0.0;
    }
    return v;
}

const int kFilterLengths[] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20};

}  // namespace

TEST(DaubTable, EveryRowIsAnOrthonormalLowPassFilterFollowedByZeros) {
    for (int n : kFilterLengths) {
        const double* row = daub_table[n / 2];
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum += row[k];
        EXPECT_NEAR(sum, std::sqrt(2.0), 1e-8) << "n " << n;
        for (int shift = 0; shift < n; shift += 2) {  // orthogonal to its own even shifts, unit norm
            double dot = 0.0;
            for (int k = 0; k + shift < n; ++k) dot += row[k] * row[k + shift];
            EXPECT_NEAR(dot, shift == 0 ? 1.0 : 0.0, 1e-8) << "n " << n << " shift " << shift;
        }
        EXPECT_NE(row[n - 1], 0.0) << "n " << n;
        for (int k = n; k < DAUB_ROW_LEN; ++k) EXPECT_EQ(row[k], 0.0) << "n " << n << " k " << k;
    }
    EXPECT_EQ(daub_table[9][17], 0.0000393473);
    EXPECT_EQ(daub_table[10][19], -0.0000132642);
}

TEST(WaveletFilters, HighPassIsTheLowPassReversedWithOddPlacesNegated) {
    const wavelet_filters f4 = make_wavelet_filters(4);
    EXPECT_EQ(f4.lo, (doubles{0.482962913, 0.836516304, 0.224143868, -0.129409523}));
    EXPECT_EQ(f4.hi, (doubles{-0.129409523, -0.224143868, 0.836516304, -0.482962913}));
    const wavelet_filters f20 = make_wavelet_filters(20);
    ASSERT_EQ(f20.hi.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(f20.hi[i], (i % 2 ? -1.0 : 1.0) * daub_table[10][19 - i]);
}

TEST(WaveletFiltersDeath, RefusesLengthsTheTableDoesNotHold) {
    for (int n : {0, 1, 3, 5, 19, 21, 22, -2})
        EXPECT_EXIT(
            make_wavelet_filters(n), testing::ExitedWithCode(1),
            "^ Error : wavelet filter length not an even number from 2 to 20 \\[" + std::to_string(n) + "\\]\\.\n$");
}

TEST(WaveletLevel1d, HaarPairAndConstantLineGiveTheDefinedSums) {
    const wavelet_filters h = make_wavelet_filters(2);
    double pair[2] = {3.0, 1.0};
    dwt_level_1d(pair, 2, 2, h.lo.data(), h.hi.data());
    const double c = 0.707106781;
    EXPECT_EQ(pair[0], c * 1.0 + (c * 3.0 + 0.0));
    EXPECT_EQ(pair[1], 1.0 * -c + (3.0 * c + 0.0));

    const wavelet_filters f = make_wavelet_filters(4);
    std::vector<double> line(8, 2.5);
    dwt_level_1d(line.data(), 8, 4, f.lo.data(), f.hi.data());
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(line[j], 2.5 * 1.414213562, 1e-9);
        EXPECT_NEAR(line[4 + j], 0.0, 1e-12);
    }
}

// Lengths from 2 up, the filter longer than the line included.
TEST(WaveletLevel1d, KernelsMatchThePlainArithmeticBitForBitAndInvert) {
    for (int n : kFilterLengths)
        for (int len : {2, 4, 6, 8, 12, 32, 40}) {
            const wavelet_filters f = make_wavelet_filters(n);
            const std::vector<double> input =
                with_signed_zeros(random_values(len, static_cast<unsigned>(n * 100 + len)));
            std::vector<double> fast = input, slow = input;
            dwt_level_1d(fast.data(), len, n, f.lo.data(), f.hi.data());
            plain::dwt_1d(slow.data(), len, n, f.lo.data(), f.hi.data());
            EXPECT_TRUE(same_bits(fast, slow)) << "analysis n " << n << " len " << len;
            idwt_level_1d(fast.data(), len, n, f.lo.data(), f.hi.data());
            plain::idwt_1d(slow.data(), len, n, f.lo.data(), f.hi.data());
            EXPECT_TRUE(same_bits(fast, slow)) << "synthesis n " << n << " len " << len;
            EXPECT_LT(max_abs_difference(fast, input), 100.0 * 1e-8) << "n " << n << " len " << len;
        }
}

TEST(WaveletLevel1dDeath, RefusesLinesOfOddOrTooShortLength) {
    const wavelet_filters f = make_wavelet_filters(2);
    double x[3] = {1.0, 2.0, 3.0};
    EXPECT_EXIT(dwt_level_1d(x, 3, 2, f.lo.data(), f.hi.data()), testing::ExitedWithCode(1),
                "^ Error : wavelet line length not even \\[3\\]\\.\n$");
    EXPECT_EXIT(idwt_level_1d(x, 1, 2, f.lo.data(), f.hi.data()), testing::ExitedWithCode(1),
                "^ Error : wavelet line length not even \\[1\\]\\.\n$");
}

// Non-square blocks, rows or columns shorter than the filter among them.
TEST(WaveletLevel2d, RowsThenColumnsOnNonSquareBlocks) {
    struct block_case {
        int w, h, n;
    };
    for (const block_case c : {block_case{8, 4, 6}, block_case{2, 6, 8}, block_case{12, 2, 20}, block_case{6, 10, 4}}) {
        const wavelet_filters f = make_wavelet_filters(c.n);
        const std::vector<double> input = with_signed_zeros(random_values(c.w * c.h, 7));
        std::vector<double> fast = input, slow = input;
        dwt_level_2d(fast.data(), c.w, c.h, c.n, f.lo.data(), f.hi.data());
        auto dwt = [&](double* line, int len) { plain::dwt_1d(line, len, c.n, f.lo.data(), f.hi.data()); };
        plain::each_line(slow.data(), c.w, c.h, 1, 0, dwt);
        plain::each_line(slow.data(), c.w, c.h, 1, 1, dwt);
        EXPECT_TRUE(same_bits(fast, slow)) << "analysis " << c.w << "x" << c.h << " n " << c.n;

        idwt_level_2d(fast.data(), c.w, c.h, c.n, f.lo.data(), f.hi.data());
        auto idwt = [&](double* line, int len) { plain::idwt_1d(line, len, c.n, f.lo.data(), f.hi.data()); };
        plain::each_line(slow.data(), c.w, c.h, 1, 1, idwt);
        plain::each_line(slow.data(), c.w, c.h, 1, 0, idwt);
        EXPECT_TRUE(same_bits(fast, slow)) << "synthesis " << c.w << "x" << c.h << " n " << c.n;
        EXPECT_LT(max_abs_difference(fast, input), 1e-6);
    }
}

// Each case at tile limits that take every path: strips of one vector block at
// every level (1), whole blocks for the deeper levels only (256), the default,
// whole blocks everywhere, 4096, and 128. Columns at least as long as the
// filter are worked on in place, shorter ones go through the tile. Wide images
// give strips with a shorter strip last, whose last vector block is partly
// filled or absent: at 4096, 1036 × 12 has strips of STRIP_LINES (512, 512,
// 12), and 2056 × 4, whose columns are shorter than the filter, wider ones
// (1024, 1024, 8); at 128, 1030 × 32 has strips narrower than STRIP_LINES
// because of the tile's bound (in the analysis 336 three times, then 22).
// Narrow or short sides meet the filter's length.
TEST(WaveletMultilevel2d, MatchesTheLevelsOnCornerBlocksBitForBit) {
    struct size_case {
        int width, height, n, depth;
    };
    const std::size_t limits[] = {1, 256, TILE_DOUBLES, std::size_t{1} << 40, 4096, 128};
    for (const size_case c :
         {size_case{64, 32, 6, -3}, size_case{16, 16, 20, -4}, size_case{8, 32, 4, -1}, size_case{48, 80, 4, -4},
          size_case{4, 12, 8, -2}, size_case{1036, 12, 4, -2}, size_case{2056, 4, 8, -1}, size_case{4, 1100, 4, -2},
          size_case{1030, 6, 2, -1}, size_case{1030, 32, 4, -1}}) {
        const std::vector<double> input =
            with_signed_zeros(random_values(static_cast<std::size_t>(c.width) * c.height, 11));
        std::vector<double> coefficients = input, image = input;
        plain::multilevel(true, coefficients, c.width, c.height, 1, c.n, c.depth, {0, 1});
        plain::multilevel(false, image, c.width, c.height, 1, c.n, c.depth, {1, 0});
        std::vector<double> fast = input;
        dwt_multilevel_2d(fast.data(), c.width, c.height, c.n, c.depth);
        EXPECT_TRUE(same_bits(fast, coefficients)) << c.width << "x" << c.height << " depth " << c.depth;
        fast = coefficients;
        idwt_multilevel_2d(fast.data(), c.width, c.height, c.n, c.depth);
        std::vector<double> slow = coefficients;
        plain::multilevel(false, slow, c.width, c.height, 1, c.n, c.depth, {1, 0});
        EXPECT_TRUE(same_bits(fast, slow)) << c.width << "x" << c.height << " depth " << c.depth;
        for (const std::size_t limit : limits) {
            std::vector<double> from(input.size(), 7.0), v = input;
            transform_multilevel_2d(input.data(), from.data(), c.width, c.height, c.n, c.depth, wavelet_step::analysis,
                                    limit);
            EXPECT_TRUE(same_bits(from, coefficients)) << c.width << "x" << c.height << " limit " << limit;
            transform_multilevel_2d(v.data(), v.data(), c.width, c.height, c.n, c.depth, wavelet_step::synthesis,
                                    limit);
            EXPECT_TRUE(same_bits(v, image)) << c.width << "x" << c.height << " limit " << limit;
        }
    }
}

// One level in either order and direction on a region inside a larger array,
// rows a stride apart that is no power of two: the region becomes the block's
// result and nothing outside it changes.
TEST(WaveletLevelRegion, WorksOnTheRegionInPlaceThroughItsStride) {
    struct region_case {
        int bw, bh, n;
        std::size_t limit;
    };
    const int stride = 1100, rows = 14;
    for (const region_case c : {region_case{12, 10, 4, 1}, region_case{12, 10, 4, 4096}, region_case{1030, 6, 6, 1},
                                region_case{1030, 6, 6, 4096}, region_case{2, 14, 20, 1}, region_case{6, 2, 8, 1}})
        for (const wavelet_step step : {wavelet_step::analysis, wavelet_step::synthesis})
            for (const bool rows_first : {true, false}) {
                const wavelet_filters f = make_wavelet_filters(c.n);
                const std::vector<double> input = with_signed_zeros(random_values(stride * rows, 17));
                std::vector<double> block(static_cast<std::size_t>(c.bw) * c.bh);
                for (int y = 0; y < c.bh; ++y)
                    for (int x = 0; x < c.bw; ++x) block[y * c.bw + x] = input[y * stride + x];
                auto line_step = [&](double* line, int len) {
                    (step == wavelet_step::analysis ? plain::dwt_1d : plain::idwt_1d)(line, len, c.n, f.lo.data(),
                                                                                      f.hi.data());
                };
                for (int axis : rows_first ? std::vector<int>{0, 1} : std::vector<int>{1, 0})
                    plain::each_line(block.data(), c.bw, c.bh, 1, axis, line_step);
                std::vector<double> expected = input;
                for (int y = 0; y < c.bh; ++y)
                    for (int x = 0; x < c.bw; ++x) expected[y * stride + x] = block[y * c.bw + x];

                std::vector<double> v = input;
                level_scratch scratch;
                scratch.tile_limit = c.limit;
                level_region(v.data(), v.data(), stride, c.bw, c.bh, c.n, f.lo.data(), f.hi.data(), step, rows_first,
                             scratch);
                EXPECT_TRUE(same_bits(v, expected)) << c.bw << "x" << c.bh << " n " << c.n << " limit " << c.limit
                                                    << (rows_first ? " rows first" : " columns first");
            }
}

// Lines side by side, in either direction: lines as long as the filter or
// longer are worked on in place (with half the line odd among them, and the
// filter as long as the line), shorter ones through the tile. At a limit of 1
// every strip is one vector block wide (37 lines: four strips and a partial
// one), at 640 some strips are wider, and the default takes all at once. The
// values around the lines (the rows' tails and a row below) stay as they are.
TEST(WaveletLinesAcross, MatchTheStepOfEveryLineBitForBit) {
    struct lines_case {
        int len, n;
    };
    const int count = 37, stride = 45;
    for (const lines_case c :
         {lines_case{2, 2}, lines_case{4, 4}, lines_case{6, 4}, lines_case{8, 4}, lines_case{10, 6}, lines_case{20, 20},
          lines_case{22, 20}, lines_case{12, 20}, lines_case{34, 2}, lines_case{64, 8}, lines_case{6, 8}})
        for (const wavelet_step step : {wavelet_step::analysis, wavelet_step::synthesis})
            for (const std::size_t limit : {std::size_t{1}, std::size_t{640}, TILE_DOUBLES}) {
                const wavelet_filters f = make_wavelet_filters(c.n);
                const std::vector<double> input =
                    with_signed_zeros(random_values(static_cast<std::size_t>(stride) * (c.len + 1), 19));
                std::vector<double> expected = input;
                std::vector<double> line(c.len);
                for (int x = 0; x < count; ++x) {
                    for (int t = 0; t < c.len; ++t) line[t] = input[t * stride + x];
                    (step == wavelet_step::analysis ? plain::dwt_1d : plain::idwt_1d)(line.data(), c.len, c.n,
                                                                                      f.lo.data(), f.hi.data());
                    for (int t = 0; t < c.len; ++t) expected[t * stride + x] = line[t];
                }
                std::vector<double> v = input;
                level_scratch scratch;
                scratch.tile_limit = limit;
                transform_lines_across(v.data(), stride, c.len, count, c.n, f.lo.data(), f.hi.data(), step, scratch);
                EXPECT_TRUE(same_bits(v, expected)) << "len " << c.len << " n " << c.n << " limit " << limit
                                                    << (step == wavelet_step::analysis ? " analysis" : " synthesis");
            }
}

TEST(WaveletLevelBlocks, AnalysisHalvesAndSynthesisDoublesFromTheCoarsest) {
    using sides = std::array<int, 2>;
    EXPECT_EQ(level_blocks<2>({100, 64}, -3, wavelet_step::analysis),
              (std::vector<sides>{{100, 64}, {50, 32}, {25, 16}}));
    EXPECT_EQ(level_blocks<2>({100, 64}, -3, wavelet_step::synthesis),
              (std::vector<sides>{{25, 16}, {50, 32}, {100, 64}}));
    // A side not divisible by 2^(L−1): the synthesis visits other blocks.
    EXPECT_EQ(level_blocks<3>({100, 8, 16}, -4, wavelet_step::synthesis),
              (std::vector<std::array<int, 3>>{{12, 1, 2}, {24, 2, 4}, {48, 4, 8}, {96, 8, 16}}));
    EXPECT_EQ(level_blocks<3>({100, 8, 16}, -1, wavelet_step::synthesis),
              (std::vector<std::array<int, 3>>{{100, 8, 16}}));
    for (int depth : {0, 3}) EXPECT_TRUE(level_blocks<2>({8, 8}, depth, wavelet_step::analysis).empty());
}

// The analysis that reads its first level from another image gives the in-place
// coefficients and leaves that image alone.
TEST(WaveletMultilevel2d, AnalysisFromASourceEqualsTheInPlaceOne) {
    for (int depth : {-4, -1, 0}) {
        const std::vector<double> source = random_values(48 * 32, 13);
        std::vector<double> in_place = source, coefficients(source.size(), 7.0);
        dwt_multilevel_2d(in_place.data(), 48, 32, 4, depth);
        dwt_multilevel_2d_from(source.data(), coefficients.data(), 48, 32, 4, depth);
        EXPECT_TRUE(same_bits(coefficients, in_place)) << "depth " << depth;
        EXPECT_TRUE(same_bits(source, random_values(48 * 32, 13)));
    }
}

TEST(WaveletMultilevel2d, AnalysisThenSynthesisRestoresEveryFilterAndShape) {
    struct size_case {
        int width, height, depth;
    };
    for (const size_case c : {size_case{256, 256, -8}, size_case{256, 128, -3}, size_case{32, 64, -5}})
        for (int n : kFilterLengths) {
            const std::vector<double> input = random_values(static_cast<std::size_t>(c.width) * c.height, 3);
            std::vector<double> image = input;
            dwt_multilevel_2d(image.data(), c.width, c.height, n, c.depth);
            EXPECT_GT(max_abs_difference(image, input), 1.0);
            idwt_multilevel_2d(image.data(), c.width, c.height, n, c.depth);
            EXPECT_LT(max_abs_difference(image, input), 100.0 * 1e-8)
                << c.width << "x" << c.height << " n " << n << " depth " << c.depth;
        }
}

TEST(WaveletMultilevel2d, UnitCoefficientSynthesisedAndAnalysedComesBack) {
    const int w = 32, h = 16;
    for (int n : {4, 12, 20})
        for (int place : {0, 1, 3 * w + 2, w * h - 1}) {
            std::vector<double> coef(w * h, 0.0);
            coef[place] = 1.0;
            std::vector<double> image = coef;
            idwt_multilevel_2d(image.data(), w, h, n, -3);
            dwt_multilevel_2d(image.data(), w, h, n, -3);
            EXPECT_LT(max_abs_difference(image, coef), 1e-8) << "n " << n << " place " << place;
        }
}

TEST(WaveletMultilevel2d, OneLevelLeavesTheApproximationInTheTopLeftQuarter) {
    const int w = 16, h = 8;
    std::vector<double> image(w * h, 3.0);
    dwt_multilevel_2d(image.data(), w, h, 4, -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_NEAR(image[y * w + x], (x < w / 2 && y < h / 2) ? 6.0 : 0.0, 1e-8) << x << "," << y;
}

TEST(WaveletMultilevel2d, DepthZeroOrMoreChangesNothing) {
    const std::vector<double> input = random_values(12 * 6, 5);
    for (int depth : {0, 1, 7}) {
        std::vector<double> image = input;
        dwt_multilevel_2d(image.data(), 12, 6, 4, depth);
        EXPECT_TRUE(same_bits(image, input));
        idwt_multilevel_2d(image.data(), 12, 6, 4, depth);
        EXPECT_TRUE(same_bits(image, input));
    }
}

TEST(WaveletMultilevel2dDeath, RefusesADepthTheSizesCannotTake) {
    std::vector<double> image(100 * 64, 1.0);
    EXPECT_EXIT(dwt_multilevel_2d(image.data(), 100, 64, 4, -3), testing::ExitedWithCode(1),
                "^ Error : multiresolution depth too deep for the size \\[mra_depth -3, width 100\\]\\.\n$");
    EXPECT_EXIT(idwt_multilevel_2d(image.data(), 64, 100, 4, -3), testing::ExitedWithCode(1),
                "^ Error : multiresolution depth too deep for the size \\[mra_depth -3, height 100\\]\\.\n$");
    EXPECT_EXIT(dwt_multilevel_2d(image.data(), 64, 64, 4, -7), testing::ExitedWithCode(1),
                "^ Error : multiresolution depth too deep for the size \\[mra_depth -7, width 64\\]\\.\n$");
    EXPECT_EXIT(dwt_multilevel_2d(image.data(), 64, 64, 4, -2147483647 - 1), testing::ExitedWithCode(1),
                "depth too deep");
    EXPECT_EXIT(dwt_multilevel_2d(image.data(), 64, 64, 7, 0), testing::ExitedWithCode(1), "filter length");
}
