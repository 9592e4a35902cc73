#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "level_kernels.h"
#include "plain_wavelet.h"
#include "test_values.h"
#include "wavelet.h"
#include "wavelet_paths.h"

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

// Non-square blocks, rows or columns shorter than the filter among them, each
// through the tile whole.
TEST(WaveletLevel2d, RowsThenColumnsOnNonSquareBlocks) {
    struct block_case {
        int w, h, n;
    };
    for (const block_case c : {block_case{8, 4, 6}, block_case{2, 6, 8}, block_case{12, 2, 20}, block_case{6, 10, 4}}) {
        for (const wavelet_step step : {wavelet_step::analysis, wavelet_step::synthesis})
            EXPECT_EQ(region_path(c.w, c.h, c.n, step, TILE_DOUBLES), whole) << c.w << "x" << c.h << " n " << c.n;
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
// because of the tile's bound (in the analysis 336 three times, then 22, in
// the synthesis 312). Narrow or short sides meet the filter's length. Each
// case names every path its levels take, in the order first taken: limit by
// limit, the analysis then the synthesis, level by level.
TEST(WaveletMultilevel2d, MatchesTheLevelsOnCornerBlocksBitForBit) {
    struct size_case {
        int width, height, n, levels;
        std::vector<level_path> paths;
    };
    const std::size_t limits[] = {1, 256, TILE_DOUBLES, std::size_t{1} << 40, 4096, 128};
    for (const size_case& c : {
             size_case{64, 32, 6, -3, {in_place(8), in_place(64), in_place(32), whole}},
             size_case{16, 16, 20, -4, {strips(8), strips(4), strips(2), whole, strips(16)}},
             size_case{8, 32, 4, -1, {in_place(8), whole}},
             size_case{48, 80, 4, -4, {in_place(8), in_place(6), in_place(48), in_place(24), whole, in_place(12)}},
             size_case{4, 12, 8, -2, {in_place(4), strips(2), whole}},
             size_case{1036, 12, 4, -2, {in_place(8), in_place(512), whole}},
             size_case{2056, 4, 8, -1, {strips(8), strips(512), whole, strips(1024)}},
             size_case{4, 1100, 4, -2, {in_place(4), in_place(2), whole}},
             size_case{1030, 6, 2, -1, {in_place(8), in_place(512), whole}},
             size_case{1030, 32, 4, -1, {in_place(8), in_place(512), whole, in_place(336), in_place(312)}},
         }) {
        std::vector<level_path> taken;
        for (const std::size_t limit : limits)
            for (const wavelet_step step : {wavelet_step::analysis, wavelet_step::synthesis})
                for (const auto& [bw, bh] : level_blocks<2>({c.width, c.height}, c.levels, step)) {
                    const level_path path = region_path(bw, bh, c.n, step, limit);
                    if (std::find(taken.begin(), taken.end(), path) == taken.end()) taken.push_back(path);
                }
        EXPECT_EQ(taken, c.paths) << c.width << "x" << c.height << " levels " << c.levels;
        const std::vector<double> input =
            with_signed_zeros(random_values(static_cast<std::size_t>(c.width) * c.height, 11));
        std::vector<double> coefficients = input, image = input;
        plain::multilevel(true, coefficients, c.width, c.height, 1, c.n, c.levels, {0, 1});
        plain::multilevel(false, image, c.width, c.height, 1, c.n, c.levels, {1, 0});
        std::vector<double> fast = input;
        dwt_multilevel_2d(fast.data(), c.width, c.height, c.n, c.levels);
        EXPECT_TRUE(same_bits(fast, coefficients)) << c.width << "x" << c.height << " levels " << c.levels;
        fast = coefficients;
        idwt_multilevel_2d(fast.data(), c.width, c.height, c.n, c.levels);
        std::vector<double> slow = coefficients;
        plain::multilevel(false, slow, c.width, c.height, 1, c.n, c.levels, {1, 0});
        EXPECT_TRUE(same_bits(fast, slow)) << c.width << "x" << c.height << " levels " << c.levels;
        for (const std::size_t limit : limits) {
            std::vector<double> from(input.size(), 7.0), v = input;
            transform_multilevel_2d(input.data(), from.data(), c.width, c.height, c.n, c.levels, wavelet_step::analysis,
                                    limit);
            EXPECT_TRUE(same_bits(from, coefficients)) << c.width << "x" << c.height << " limit " << limit;
            transform_multilevel_2d(v.data(), v.data(), c.width, c.height, c.n, c.levels, wavelet_step::synthesis,
                                    limit);
            EXPECT_TRUE(same_bits(v, image)) << c.width << "x" << c.height << " limit " << limit;
        }
    }
}

// The scratch reserved before the first level holds every level of the call:
// none of them takes new memory, whichever path it goes (a level that did would
// bring back the allocations of a growing synthesis on every call).
TEST(WaveletMultilevel2d, ScratchReservedBeforeTheFirstLevelHoldsEveryLevel) {
    struct size_case {
        int width, height, n, levels;
    };
    for (const size_case& c : {size_case{64, 32, 6, -3}, size_case{16, 16, 20, -4}, size_case{48, 80, 4, -4},
                               size_case{2056, 4, 8, -1}, size_case{1030, 32, 4, -1}, size_case{512, 512, 8, -4}})
        for (const std::size_t limit : {std::size_t{1}, std::size_t{256}, TILE_DOUBLES, std::size_t{4096}})
            for (const wavelet_step step : {wavelet_step::analysis, wavelet_step::synthesis}) {
                const wavelet_filters f = make_wavelet_filters(c.n);
                std::vector<double> image = random_values(static_cast<std::size_t>(c.width) * c.height, 5);
                const auto blocks = level_blocks<2>({c.width, c.height}, c.levels, step);
                level_scratch scratch;
                scratch.tile_limit = limit;
                reserve_level_scratch(scratch, blocks, c.n, step);
                const double* tile = scratch.tile.values.get();
                const double* work = scratch.work.values.get();
                const std::size_t rows = scratch.rows.capacity();
                for (const auto& [bw, bh] : blocks)
                    level_region(image.data(), image.data(), static_cast<std::size_t>(c.width), bw, bh, c.n,
                                 f.lo.data(), f.hi.data(), step, step == wavelet_step::analysis, scratch);
                const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) + " limit " +
                                          std::to_string(limit) +
                                          (step == wavelet_step::analysis ? " analysis" : " synthesis");
                EXPECT_EQ(scratch.tile.values.get(), tile) << where;
                EXPECT_EQ(scratch.work.values.get(), work) << where;
                EXPECT_EQ(scratch.rows.capacity(), rows) << where;
            }
}

// One level in either order and direction on a region inside a larger array,
// rows a stride apart that is no power of two: the region becomes the block's
// result and nothing outside it changes. Each case names the path it takes in
// both directions.
TEST(WaveletLevelRegion, WorksOnTheRegionInPlaceThroughItsStride) {
    struct region_case {
        int bw, bh, n;
        std::size_t limit;
        level_path path;
    };
    const int stride = 1100, rows = 14;
    for (const region_case c : {region_case{12, 10, 4, 1, in_place(8)}, region_case{12, 10, 4, 4096, whole},
                                region_case{1030, 6, 6, 1, in_place(8)}, region_case{1030, 6, 6, 4096, in_place(512)},
                                region_case{2, 14, 20, 1, strips(2)}, region_case{6, 2, 8, 1, strips(6)}})
        for (const wavelet_step step : {wavelet_step::analysis, wavelet_step::synthesis}) {
            EXPECT_EQ(region_path(c.bw, c.bh, c.n, step, c.limit), c.path)
                << c.bw << "x" << c.bh << " n " << c.n << " limit " << c.limit;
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
}

// Lines side by side, in either direction: lines as long as the filter or
// longer are worked on in place (with half the line odd among them, and the
// filter as long as the line), shorter ones through the tile, as each case
// names. At a limit of 1 every strip is one vector block wide (37 lines: four
// strips and a partial one); at 640 and at the default one strip takes them
// all. The values around the lines (the rows' tails and a row below) stay as
// they are.
TEST(WaveletLinesAcross, MatchTheStepOfEveryLineBitForBit) {
    struct lines_case {
        int len, n;
        lines_path lines;
    };
    struct limit_case {
        std::size_t limit, strip;
    };
    const int count = 37, stride = 45;
    const lines_path tile = lines_path::tile_strips, own = lines_path::in_place;
    for (const lines_case c :
         {lines_case{2, 2, own}, lines_case{4, 4, own}, lines_case{6, 4, own}, lines_case{8, 4, own},
          lines_case{10, 6, own}, lines_case{20, 20, own}, lines_case{22, 20, own}, lines_case{12, 20, tile},
          lines_case{34, 2, own}, lines_case{64, 8, own}, lines_case{6, 8, tile}})
        for (const wavelet_step step : {wavelet_step::analysis, wavelet_step::synthesis})
            for (const auto [limit, strip] : {limit_case{1, 8}, limit_case{640, 37}, limit_case{TILE_DOUBLES, 37}}) {
                EXPECT_EQ(lines_across_path(c.len, count, c.n, step, limit), (level_path{c.lines, strip}))
                    << "len " << c.len << " n " << c.n << " limit " << limit;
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

TEST(WaveletLevelBlocks, AnalysisHalvesAndSynthesisRunsTheSameBlocksBackwards) {
    using sides = std::array<int, 2>;
    EXPECT_EQ(level_blocks<2>({100, 64}, -3, wavelet_step::analysis),
              (std::vector<sides>{{100, 64}, {50, 32}, {25, 16}}));
    EXPECT_EQ(level_blocks<2>({100, 64}, -3, wavelet_step::synthesis),
              (std::vector<sides>{{25, 16}, {50, 32}, {100, 64}}));
    // Sides that the depth check refuses (100 is not divisible by 2^3, and
    // 8 meets an odd side): the blocks the analysis halves to, backwards,
    // not the coarsest block doubled.
    EXPECT_EQ(level_blocks<3>({100, 8, 16}, -4, wavelet_step::synthesis),
              (std::vector<std::array<int, 3>>{{12, 1, 2}, {25, 2, 4}, {50, 4, 8}, {100, 8, 16}}));
    // Sides that the check accepts halve exactly at every level (96 and 160
    // are 3 and 5 times 2^5), so there each block of the synthesis is the
    // one before it doubled.
    for (int levels = -1; levels >= -5; --levels) {
        const std::vector<sides> blocks = level_blocks<2>({96, 160}, levels, wavelet_step::synthesis);
        ASSERT_EQ(blocks.size(), static_cast<std::size_t>(-levels));
        EXPECT_EQ(blocks.back(), (sides{96, 160}));
        for (std::size_t l = 1; l < blocks.size(); ++l)
            EXPECT_EQ(blocks[l], (sides{2 * blocks[l - 1][0], 2 * blocks[l - 1][1]})) << "levels " << levels;
    }
    EXPECT_EQ(level_blocks<3>({100, 8, 16}, -1, wavelet_step::synthesis),
              (std::vector<std::array<int, 3>>{{100, 8, 16}}));
    for (int levels : {0, 3}) EXPECT_TRUE(level_blocks<2>({8, 8}, levels, wavelet_step::analysis).empty());
}

// The analysis that reads its first level from another image gives the in-place
// coefficients and leaves that image alone.
TEST(WaveletMultilevel2d, AnalysisFromASourceEqualsTheInPlaceOne) {
    for (int levels : {-4, -1, 0}) {
        const std::vector<double> source = random_values(48 * 32, 13);
        std::vector<double> in_place = source, coefficients(source.size(), 7.0);
        dwt_multilevel_2d(in_place.data(), 48, 32, 4, levels);
        dwt_multilevel_2d_from(source.data(), coefficients.data(), 48, 32, 4, levels);
        EXPECT_TRUE(same_bits(coefficients, in_place)) << "levels " << levels;
        EXPECT_TRUE(same_bits(source, random_values(48 * 32, 13)));
    }
}

TEST(WaveletMultilevel2d, AnalysisThenSynthesisRestoresEveryFilterAndShape) {
    struct size_case {
        int width, height, levels;
    };
    for (const size_case c : {size_case{256, 256, -8}, size_case{256, 128, -3}, size_case{32, 64, -5}})
        for (int n : kFilterLengths) {
            const std::vector<double> input = random_values(static_cast<std::size_t>(c.width) * c.height, 3);
            std::vector<double> image = input;
            dwt_multilevel_2d(image.data(), c.width, c.height, n, c.levels);
            EXPECT_GT(max_abs_difference(image, input), 1.0);
            idwt_multilevel_2d(image.data(), c.width, c.height, n, c.levels);
            EXPECT_LT(max_abs_difference(image, input), 100.0 * 1e-8)
                << c.width << "x" << c.height << " n " << n << " levels " << c.levels;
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
    for (int levels : {0, 1, 7}) {
        std::vector<double> image = input;
        dwt_multilevel_2d(image.data(), 12, 6, 4, levels);
        EXPECT_TRUE(same_bits(image, input));
        idwt_multilevel_2d(image.data(), 12, 6, 4, levels);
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
