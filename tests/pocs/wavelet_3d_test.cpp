/*
 * Checks the 3-D multilevel wavelet transform three ways: against hand-known Haar values, bit for
 * bit against plain line-by-line passes from `plain::`, and by a round trip. It also checks which
 * path `level_3d_path` picks for each level block at various tile limits, and that every limit
 * still produces identical bits. The last two tests cover depths that leave data untouched and the
 * refusals that end the process.
 */
#include "wavelet_3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plain_wavelet.h"
#include "test_values.h"
#include "wavelet_paths.h"

// Found by the test library when it prints a level's paths: of the slices,
// then of the z lines.
static void PrintTo(const level_3d_paths& p, std::ostream* os) {
    *os << "slices: ";
    // Each part's own printer is used, so a failed comparison of `level_3d_paths` shows both of
    // its paths.
    PrintTo(p.slices, os);
    *os << "; z lines: ";
    PrintTo(p.z_lines, os);
}

// One Haar level scales each axis by 1/√2, so a sample gains (1/√2)³ ≈ 0.35355 per coefficient it
// reaches.
TEST(Wavelet3d, HaarLevelOfSmallVolumesGivesTheKnownValues) {
    struct volume_case {
        int w, h, d;
        std::vector<double> input;
        std::vector<int> nonzero;  // indices expected at `value`
        double value;
    };
    std::vector<double> spike(64, 0.0);
    spike[0] = 1.0;
    // Eight ones sum to 8 × 0.35355 = 2.8284 at index 0. In the 4 × 2 × 2 case the two x pairs put
    // their lows at 0 and 1. The spike reaches the low (index 0) and the high (index 2) of each
    // axis. With strides 1, 4 and 16 that gives x ∈ {0, 2}, y ∈ {0, 8} and z ∈ {0, 32}, whose sums
    // are the eight listed indices.
    const volume_case cases[] = {
        {2, 2, 2, std::vector<double>(8, 1.0), {0}, 2.82842712250762},
        {4, 2, 2, std::vector<double>(16, 1.0), {0, 1}, 2.82842712250762},
        {4, 4, 4, spike, {0, 2, 8, 10, 32, 34, 40, 42}, 0.3535533903134525},
    };
    for (const volume_case& c : cases) {
        std::vector<double> v = c.input;
        // The 2 is the argument placed before the level count, and -1 asks for one level.
        dwt_multilevel_3d(v.data(), c.w, c.h, c.d, 2, -1);
        for (std::size_t i = 0; i < v.size(); ++i) {
            const bool expected = std::find(c.nonzero.begin(), c.nonzero.end(), static_cast<int>(i)) != c.nonzero.end();
            EXPECT_NEAR(v[i], expected ? c.value : 0.0, 1e-13) << c.w << "x" << c.h << "x" << c.d << " at " << i;
        }
    }
}

// One level of contiguous blocks with unequal axes, lines shorter than the
// filter among them, and a block wide enough for several strips of z lines;
// each case names the paths it takes in both directions.
TEST(Wavelet3d, LevelsMatchThePlainPassesBitForBit) {
    struct block_case {
        int w, h, d, n;
        level_3d_paths paths;
    };
    // Each case pairs a block with the slice path and the z-line path expected at the default tile
    // size.
    for (const block_case c :
         {block_case{6, 4, 8, 4, {whole, in_place(24)}}, block_case{2, 6, 4, 8, {whole, strips(12)}},
          block_case{10, 2, 2, 20, {whole, strips(20)}}, block_case{1032, 2, 4, 6, {whole, strips(2064)}}}) {
        // Analysis and synthesis must choose the same paths for a single block.
        for (const wavelet_step step : {wavelet_step::analysis, wavelet_step::synthesis})
            EXPECT_EQ(level_3d_path(c.w, c.h, c.d, c.w, c.n, step, TILE_DOUBLES), c.paths)
                << c.w << "x" << c.h << "x" << c.d << " n " << c.n;
        const wavelet_filters f = make_wavelet_filters(c.n);
        const std::vector<double> input = random_values(static_cast<std::size_t>(c.w) * c.h * c.d, 21, 10.0);
        std::vector<double> fast = input, slow = input;
        // The plain side runs the axes in order 0, 1, 2. `same_bits` leaves no rounding slack, so
        // the fast passes must do the same arithmetic in the same order.
        dwt_level_3d(fast.data(), c.w, c.h, c.d, c.n, f.lo.data(), f.hi.data());
        auto dwt = [&](double* line, int len) { plain::dwt_1d(line, len, c.n, f.lo.data(), f.hi.data()); };
        for (int axis = 0; axis < 3; ++axis) plain::each_line(slow.data(), c.w, c.h, c.d, axis, dwt);
        EXPECT_TRUE(same_bits(fast, slow)) << c.w << "x" << c.h << "x" << c.d << " n " << c.n;
        // The inverse is applied to each side's own forward result, so both sides are compared
        // again after a full level and back.
        idwt_level_3d(fast.data(), c.w, c.h, c.d, c.n, f.lo.data(), f.hi.data());
        auto idwt = [&](double* line, int len) { plain::idwt_1d(line, len, c.n, f.lo.data(), f.hi.data()); };
        for (int axis = 0; axis < 3; ++axis) plain::each_line(slow.data(), c.w, c.h, c.d, axis, idwt);
        EXPECT_TRUE(same_bits(fast, slow)) << c.w << "x" << c.h << "x" << c.d << " n " << c.n;
    }
}

// Levels in place on the corner through the volume's strides, at tile limits
// that take strips everywhere (1, one vector block of lines each), whole
// blocks for the deeper levels only (64), the default, whole blocks
// everywhere, and 640. At 640 the 1040 × 4 × 2 volume has strips of 512, 512
// and 16 y lines worked on in place, and its z lines, shorter than the filter,
// go through the tile 512 at a time, the last strip 64 wide; the z lines of
// 1040 × 2 × 8 are worked on in place in strips of 512, the last 32 wide. Each
// case names every pair of paths its levels take, in the order first taken:
// limit by limit, the analysis then the synthesis, level by level.
TEST(Wavelet3d, MultilevelMatchesThePlainLevelsOnCornersBitForBit) {
    struct volume_case {
        int w, h, d, n, levels;
        std::vector<level_3d_paths> paths;
    };
    // A limit of 1 forces strips everywhere, and 2⁴⁰ lets every block go whole. 64, the default
    // and 640 fall in between, as the comment above describes.
    const std::size_t limits[] = {1, 64, TILE_DOUBLES, std::size_t{1} << 40, 640};
    for (const volume_case& c : {
             volume_case{16,
                         8,
                         4,
                         6,
                         -2,
                         {{in_place(8), strips(8)},
                          {strips(8), strips(8)},
                          {in_place(16), strips(128)},
                          {whole, strips(8)},
                          {whole, strips(128)}}},
             volume_case{8,
                         8,
                         8,
                         20,
                         -3,
                         {{strips(8), strips(8)},
                          {strips(4), strips(4)},
                          {strips(2), strips(2)},
                          {whole, strips(64)},
                          {whole, strips(4)},
                          {whole, strips(2)}}},
             volume_case{
                 12, 6, 20, 4, -1, {{in_place(8), in_place(8)}, {in_place(12), in_place(72)}, {whole, in_place(72)}}},
             volume_case{
                 4,
                 16,
                 8,
                 2,
                 -2,
                 {{in_place(4), in_place(8)}, {in_place(2), in_place(2)}, {whole, in_place(64)}, {whole, in_place(2)}}},
             volume_case{1040,
                         4,
                         2,
                         4,
                         -1,
                         {{in_place(8), strips(16)},
                          {in_place(408), strips(512)},
                          {in_place(336), strips(512)},
                          {whole, strips(4160)},
                          {in_place(512), strips(512)}}},
             volume_case{8,
                         12,
                         16,
                         4,
                         -2,
                         {{in_place(8), in_place(8)},
                          {in_place(4), in_place(4)},
                          {in_place(8), in_place(96)},
                          {whole, in_place(4)},
                          {whole, in_place(96)}}},
             volume_case{1040,
                         2,
                         8,
                         4,
                         -1,
                         {{strips(16), in_place(8)},
                          {strips(512), in_place(336)},
                          {strips(512), in_place(288)},
                          {whole, in_place(2080)},
                          {strips(512), in_place(512)}}},
         }) {
        // Distinct path pairs in the order they first appear, across limits, steps and levels;
        // repeats are skipped.
        std::vector<level_3d_paths> taken;
        for (const std::size_t limit : limits)
            for (const wavelet_step step : {wavelet_step::analysis, wavelet_step::synthesis})
                for (const auto& [bw, bh, bd] : level_blocks<3>({c.w, c.h, c.d}, c.levels, step)) {
                    // The row stride stays `c.w` at every level because each level works on the
                    // corner of the full volume.
                    const level_3d_paths paths = level_3d_path(bw, bh, bd, c.w, c.n, step, limit);
                    if (std::find(taken.begin(), taken.end(), paths) == taken.end()) taken.push_back(paths);
                }
        EXPECT_EQ(taken, c.paths) << c.w << "x" << c.h << "x" << c.d << " levels " << c.levels;
        const std::vector<double> input = random_values(static_cast<std::size_t>(c.w) * c.h * c.d, 22, 10.0);
        std::vector<double> coefficients = input, image = input;
        // Reference analysis and reference synthesis of the same random input. The synthesis is
        // applied to the raw input rather than to coefficients, so it checks the inverse on its
        // own.
        plain::multilevel(true, coefficients, c.w, c.h, c.d, c.n, c.levels, {0, 1, 2});
        plain::multilevel(false, image, c.w, c.h, c.d, c.n, c.levels, {0, 1, 2});
        std::vector<double> multi = input;
        dwt_multilevel_3d(multi.data(), c.w, c.h, c.d, c.n, c.levels);
        EXPECT_TRUE(same_bits(multi, coefficients)) << c.w << "x" << c.h << "x" << c.d;
        multi = input;
        idwt_multilevel_3d(multi.data(), c.w, c.h, c.d, c.n, c.levels);
        EXPECT_TRUE(same_bits(multi, image)) << c.w << "x" << c.h << "x" << c.d;
        // For every limit and step the result must equal the references bit for bit, so the path a
        // limit selects cannot change the numbers.
        for (const std::size_t limit : limits)
            for (const wavelet_step step : {wavelet_step::analysis, wavelet_step::synthesis}) {
                std::vector<double> v = input;
                transform_multilevel_3d(v.data(), c.w, c.h, c.d, c.n, c.levels, step, limit);
                EXPECT_TRUE(same_bits(v, step == wavelet_step::analysis ? coefficients : image))
                    << c.w << "x" << c.h << "x" << c.d << " limit " << limit;
            }
    }
}

TEST(Wavelet3d, AnalysisThenSynthesisRestoresTheVolume) {
    struct volume_case {
        int w, h, d, n, levels;
    };
    for (const volume_case c : {volume_case{8, 8, 8, 4, -2}, volume_case{16, 8, 4, 4, -2}, volume_case{8, 8, 8, 20, -3},
                                volume_case{16, 8, 4, 10, -1}}) {
        const std::vector<double> input = random_values(static_cast<std::size_t>(c.w) * c.h * c.d, 5, 10.0);
        std::vector<double> v = input;
        dwt_multilevel_3d(v.data(), c.w, c.h, c.d, c.n, c.levels);
        // This guard makes sure the analysis really moved values, so a transform that did nothing
        // could not pass the round trip.
        EXPECT_GT(max_abs_difference(v, input), 1.0);
        idwt_multilevel_3d(v.data(), c.w, c.h, c.d, c.n, c.levels);
        // After analysis then synthesis every value must come back within 1e-7.
        EXPECT_LT(max_abs_difference(v, input), 10.0 * 1e-8) << c.w << "x" << c.h << "x" << c.d << " n " << c.n;
    }
}

TEST(Wavelet3d, DepthZeroOrMoreChangesNothing) {
    const std::vector<double> input = random_values(4 * 6 * 2, 9, 10.0);
    // Both 0 levels and a positive count of 3 leave the data bit-identical through both
    // directions.
    for (int levels : {0, 3}) {
        std::vector<double> v = input;
        dwt_multilevel_3d(v.data(), 4, 6, 2, 4, levels);
        idwt_multilevel_3d(v.data(), 4, 6, 2, 4, levels);
        EXPECT_TRUE(same_bits(v, input));
    }
}

TEST(Wavelet3dDeath, RefusesADepthTheSizesCannotTakeAndABadFilter) {
    std::vector<double> v(16 * 16 * 4, 1.0);
    // A depth of 4 cannot take three levels, and the message reports both numbers.
    EXPECT_EXIT(dwt_multilevel_3d(v.data(), 16, 16, 4, 4, -3), testing::ExitedWithCode(1),
                "^ Error : multiresolution depth too deep for the size \\[mra_depth -3, depth 4\\]\\.\n$");
    // A volume one slice deep cannot take even one level.
    EXPECT_EXIT(idwt_multilevel_3d(v.data(), 16, 16, 1, 4, -1), testing::ExitedWithCode(1),
                "^ Error : multiresolution depth too deep for the size \\[mra_depth -1, depth 1\\]\\.\n$");
    // 21 passed as the filter argument is refused, and the message mentions the filter length.
    EXPECT_EXIT(dwt_multilevel_3d(v.data(), 16, 16, 4, 21, -1), testing::ExitedWithCode(1), "filter length");
}
