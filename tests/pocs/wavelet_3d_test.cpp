#include "wavelet_3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "../wavelet/plain_wavelet.h"

namespace {

// Levels on the corner sub-volumes, each through the plain line steps in the
// order x, y, z for both directions.
void plain_multilevel_3d(bool analysis, std::vector<double>& v, int w, int h, int d, int n, int depth) {
    const wavelet_filters f = make_wavelet_filters(n);
    const int levels = -depth;
    for (int l = 0; l < levels; ++l) {
        const int shift = analysis ? l : levels - 1 - l;
        const int bw = w >> shift, bh = h >> shift, bd = d >> shift;
        std::vector<double> block(static_cast<std::size_t>(bw) * bh * bd);
        for (int z = 0; z < bd; ++z)
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x) block[(z * bh + y) * bw + x] = v[(z * h + y) * w + x];
        auto step = [&](double* line, int len) {
            (analysis ? plain::dwt_1d : plain::idwt_1d)(line, len, n, f.lo.data(), f.hi.data());
        };
        for (int axis = 0; axis < 3; ++axis) plain::each_line(block.data(), bw, bh, bd, axis, step);
        for (int z = 0; z < bd; ++z)
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x) v[(z * h + y) * w + x] = block[(z * bh + y) * bw + x];
    }
}

}  // namespace

TEST(Wavelet3d, HaarLevelOfSmallVolumesGivesTheKnownValues) {
    struct volume_case {
        int w, h, d;
        std::vector<double> input;
        std::vector<int> nonzero;  // indices expected at `value`
        double value;
    };
    std::vector<double> spike(64, 0.0);
    spike[0] = 1.0;
    const volume_case cases[] = {
        {2, 2, 2, std::vector<double>(8, 1.0), {0}, 2.82842712250762},
        {4, 2, 2, std::vector<double>(16, 1.0), {0, 1}, 2.82842712250762},
        {4, 4, 4, spike, {0, 2, 8, 10, 32, 34, 40, 42}, 0.3535533903134525},
    };
    for (const volume_case& c : cases) {
        std::vector<double> v = c.input;
        dwt_multilevel_3d(v.data(), c.w, c.h, c.d, 2, -1);
        for (std::size_t i = 0; i < v.size(); ++i) {
            const bool expected = std::find(c.nonzero.begin(), c.nonzero.end(), static_cast<int>(i)) != c.nonzero.end();
            EXPECT_NEAR(v[i], expected ? c.value : 0.0, 1e-13) << c.w << "x" << c.h << "x" << c.d << " at " << i;
        }
    }
}

TEST(Wavelet3d, LevelsMatchThePlainPassesBitForBit) {
    const int w = 6, h = 4, d = 8, n = 4;
    const wavelet_filters f = make_wavelet_filters(n);
    const std::vector<double> input = random_values(w * h * d, 21, 10.0);
    std::vector<double> fast = input, slow = input;
    dwt_level_3d(fast.data(), w, h, d, n, f.lo.data(), f.hi.data());
    auto dwt = [&](double* line, int len) { plain::dwt_1d(line, len, n, f.lo.data(), f.hi.data()); };
    for (int axis = 0; axis < 3; ++axis) plain::each_line(slow.data(), w, h, d, axis, dwt);
    EXPECT_TRUE(same_bits(fast, slow));
    idwt_level_3d(fast.data(), w, h, d, n, f.lo.data(), f.hi.data());
    auto idwt = [&](double* line, int len) { plain::idwt_1d(line, len, n, f.lo.data(), f.hi.data()); };
    for (int axis = 0; axis < 3; ++axis) plain::each_line(slow.data(), w, h, d, axis, idwt);
    EXPECT_TRUE(same_bits(fast, slow));

    const std::vector<double> volume = random_values(16 * 8 * 4, 22, 10.0);
    std::vector<double> multi = volume, plain_multi = volume;
    dwt_multilevel_3d(multi.data(), 16, 8, 4, 6, -2);
    plain_multilevel_3d(true, plain_multi, 16, 8, 4, 6, -2);
    EXPECT_TRUE(same_bits(multi, plain_multi));
    idwt_multilevel_3d(multi.data(), 16, 8, 4, 6, -2);
    plain_multilevel_3d(false, plain_multi, 16, 8, 4, 6, -2);
    EXPECT_TRUE(same_bits(multi, plain_multi));
}

TEST(Wavelet3d, AnalysisThenSynthesisRestoresTheVolume) {
    struct volume_case {
        int w, h, d, n, depth;
    };
    for (const volume_case c : {volume_case{8, 8, 8, 4, -2}, volume_case{16, 8, 4, 4, -2}, volume_case{8, 8, 8, 20, -3},
                                volume_case{16, 8, 4, 10, -1}}) {
        const std::vector<double> input = random_values(static_cast<std::size_t>(c.w) * c.h * c.d, 5, 10.0);
        std::vector<double> v = input;
        dwt_multilevel_3d(v.data(), c.w, c.h, c.d, c.n, c.depth);
        EXPECT_GT(max_abs_difference(v, input), 1.0);
        idwt_multilevel_3d(v.data(), c.w, c.h, c.d, c.n, c.depth);
        EXPECT_LT(max_abs_difference(v, input), 10.0 * 1e-8) << c.w << "x" << c.h << "x" << c.d << " n " << c.n;
    }
}

TEST(Wavelet3d, DepthZeroOrMoreChangesNothing) {
    const std::vector<double> input = random_values(4 * 6 * 2, 9, 10.0);
    for (int levels : {0, 3}) {
        std::vector<double> v = input;
        dwt_multilevel_3d(v.data(), 4, 6, 2, 4, levels);
        idwt_multilevel_3d(v.data(), 4, 6, 2, 4, levels);
        EXPECT_TRUE(same_bits(v, input));
    }
}

TEST(Wavelet3dDeath, RefusesADepthTheSizesCannotTakeAndABadFilter) {
    std::vector<double> v(16 * 16 * 4, 1.0);
    EXPECT_EXIT(dwt_multilevel_3d(v.data(), 16, 16, 4, 4, -3), testing::ExitedWithCode(1),
                "^ Error : multiresolution depth too deep for the size \\[mra_depth -3, depth 4\\]\\.\n$");
    EXPECT_EXIT(idwt_multilevel_3d(v.data(), 16, 16, 1, 4, -1), testing::ExitedWithCode(1),
                "^ Error : multiresolution depth too deep for the size \\[mra_depth -1, depth 1\\]\\.\n$");
    EXPECT_EXIT(dwt_multilevel_3d(v.data(), 16, 16, 4, 21, -1), testing::ExitedWithCode(1), "filter length");
}
