#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core.h"
#include "fft/fft_plan.h"
#include "sampling.h"

namespace {

// The transform as written out in the plain loop, for holding optimised passes to it.
void plain_centred_2d(int dir, double* re, double* im, int width, int height) {
    std::vector<double> lr(width), li(width);
    std::vector<double> st(width / 2), ct(width / 2);
    std::vector<int> br(width);
    make_fft_tables(width, st.data(), ct.data(), br.data());
    const int hw = width / 2;
    for (int y = 0; y < height; ++y) {
        double* row_re = re + y * width;
        double* row_im = im + y * width;
        for (int k = 0; k < hw; ++k) {
            lr[k] = row_re[hw + k], lr[hw + k] = row_re[k];
            li[k] = row_im[hw + k], li[hw + k] = row_im[k];
        }
        fft_1d(dir, width, lr.data(), li.data(), st.data(), ct.data(), br.data());
        for (int k = 0; k < hw; ++k) {
            row_re[hw + k] = lr[k], row_re[k] = lr[hw + k];
            row_im[hw + k] = li[k], row_im[k] = li[hw + k];
        }
    }
    std::vector<double> cr(height), ci(height);
    std::vector<double> cst(height / 2), cct(height / 2);
    std::vector<int> cbr(height);
    make_fft_tables(height, cst.data(), cct.data(), cbr.data());
    const int hh = height / 2;
    for (int x = 0; x < width; ++x) {
        for (int k = 0; k < hh; ++k) {
            cr[k] = re[(hh + k) * width + x], cr[hh + k] = re[k * width + x];
            ci[k] = im[(hh + k) * width + x], ci[hh + k] = im[k * width + x];
        }
        fft_1d(dir, height, cr.data(), ci.data(), cst.data(), cct.data(), cbr.data());
        for (int k = 0; k < hh; ++k) {
            re[(hh + k) * width + x] = cr[k], re[k * width + x] = cr[hh + k];
            im[(hh + k) * width + x] = ci[k], im[k * width + x] = ci[hh + k];
        }
    }
}

// One centred pass line by line with the scalar fft_1d: the form every grouping must reproduce.
void plain_centred_pass(int dir, double* re, double* im, int length, std::size_t stride, const centred_lines& lines) {
    std::vector<double> st(length / 2), ct(length / 2), lr(length), li(length);
    std::vector<int> br(length);
    make_fft_tables(length, st.data(), ct.data(), br.data());
    const int half = length / 2;
    for (std::size_t o = 0; o < lines.outer_count; ++o)
        for (std::size_t i = 0; i < lines.inner_count; ++i) {
            const std::size_t start = o * lines.outer_step + i * lines.inner_step;
            for (int k = 0; k < length; ++k) {
                const std::size_t at = start + static_cast<std::size_t>((k + half) % length) * stride;
                lr[k] = re[at];
                li[k] = im[at];
            }
            fft_1d(dir, length, lr.data(), li.data(), st.data(), ct.data(), br.data());
            for (int k = 0; k < length; ++k) {
                const std::size_t at = start + static_cast<std::size_t>((k + half) % length) * stride;
                re[at] = lr[k];
                im[at] = li[k];
            }
        }
}

// The volume transform line by line with the scalar fft_1d, passes x, y, z.
void plain_centred_3d(int dir, double* re, double* im, int w, int h, int d) {
    const std::size_t W = w, H = h;
    plain_centred_pass(dir, re, im, w, 1,
                       {.outer_count = std::size_t(d), .outer_step = W * H, .inner_count = H, .inner_step = W});
    plain_centred_pass(dir, re, im, h, W,
                       {.outer_count = std::size_t(d), .outer_step = W * H, .inner_count = W, .inner_step = 1});
    plain_centred_pass(dir, re, im, d, W * H, {.outer_count = H, .outer_step = W, .inner_count = W, .inner_step = 1});
}

std::vector<double> ramp(std::size_t n, double scale) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = std::sin(static_cast<double>(i) * scale) + 0.001 * static_cast<double>(i % 7);
    return v;
}

// A pass's plan in words: each run of blocks as "<way> <width>", "×<count>" when
// more than one, and in brackets "unrolled" for the kernel compiled for its
// width, "k in" and "k out" for the k stages that the gather does on the way in
// and the scatter on the way out; then the lines left. Long lines are "long
// line" (one) or "long runs <width>" (side by side).
// A long-line plan in words: "one tile", or "<columns> × <row length> by <tile
// columns>, placed <T> × <T>" for its three sweeps.
std::string long_plan_text(std::size_t n, std::size_t lines, const long_line_blocking& blocking) {
    const long_line_plan p = plan_long_lines(n, lines, blocking);
    if (p.columns == 1) return "one tile";
    const std::string ends = std::to_string(1 << p.permute_bits);
    return std::to_string(p.columns) + " × " + std::to_string(p.row_length) + " by " + std::to_string(p.tile_columns) +
           ", placed " + ends + " × " + ends;
}

std::string plan_text(const fft_pass_plan& plan, std::size_t n = 0, const long_line_blocking& long_blocking = {}) {
    static const char* const ways[] = {"rows", "runs", "lanes", "long line", "long runs", "points"};
    static const char* const gathered[] = {"", "1 in", "2 in"};
    static const char* const scattered[] = {"", "1 out", "2 out"};
    std::vector<std::string> parts;
    for (const fft_blocks& b : plan.blocks) {
        std::string part = ways[static_cast<int>(b.path)];
        if (b.path != fft_path::long_line) part.append(" ").append(std::to_string(b.width));
        if (b.count > 1) part.append(" ×").append(std::to_string(b.count));
        std::vector<std::string> notes;
        const bool is_long = b.path == fft_path::long_line || b.path == fft_path::long_runs;
        for (const char* note :
             {b.unrolled ? "unrolled" : "", is_long ? "" : gathered[b.gather_stages], scattered[b.scatter_stages]})
            if (*note != '\0') notes.emplace_back(note);
        for (std::size_t k = 0; k < notes.size(); ++k) part.append(k == 0 ? " (" : ", ").append(notes[k]);
        if (!notes.empty()) part.append(")");
        if (is_long && n != 0) part.append(" (").append(long_plan_text(n, b.width, long_blocking)).append(")");
        parts.push_back(part);
    }
    if (plan.left > 0) parts.push_back(std::to_string(plan.left).append(" left"));
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k) text.append(k == 0 ? "" : ", ").append(parts[k]);
    return text;
}

// The plans of the passes of a transform, with the grouping each pass chooses.
template <std::size_t N>
std::array<std::string, N> pass_texts(const std::array<centred_pass, N>& passes) {
    std::array<std::string, N> texts;
    for (std::size_t p = 0; p < N; ++p)
        texts[p] = plan_text(plan_fft_pass(static_cast<std::size_t>(passes[p].length), passes[p].stride,
                                           passes[p].lines, choose_fft_blocking(passes[p].stride == 1)),
                             static_cast<std::size_t>(passes[p].length), choose_long_line_blocking());
    return texts;
}

TEST(FftTables, LengthEightAsWrittenOut) {
    const double a = 6.28318530717958 / 8;
    const fft_tables t = make_fft_tables(8);
    EXPECT_EQ(t.sin_tbl, (std::vector<double>{std::sin(0.0), std::sin(a), std::sin(2 * a), std::sin(3 * a)}));
    EXPECT_EQ(t.cos_tbl, (std::vector<double>{std::sin(2 * a), std::sin(3 * a), -std::sin(0.0), -std::sin(a)}));
    EXPECT_EQ(t.bitrev, (std::vector<int>{0, 4, 2, 6, 1, 5, 3, 7}));
    EXPECT_NE(FFT_TWO_PI, 6.283185307179586);
}

TEST(FftTables, BitReversalAsDefinedBitByBitUpTo4096) {
    for (int n = 1; n <= 4096; n *= 2) {
        const fft_tables t = make_fft_tables(n);
        for (int k = 0; k < n; ++k) {
            int r = 0;
            for (int b = 1; b <= n / 2; b *= 2) r = 2 * r + ((k & b) != 0 ? 1 : 0);
            ASSERT_EQ(t.bitrev[k], r) << "n " << n << ", k " << k;
        }
    }
}

TEST(Fft1d, ShortLengthsAndScaling) {
    double re1[] = {3.5}, im1[] = {-1.0};
    fft_1d(-1, 1, re1, im1, make_fft_tables(1));
    EXPECT_EQ(re1[0], 3.5);
    EXPECT_EQ(im1[0], -1.0);

    double re2[] = {2.0, 5.0}, im2[] = {0.0, 1.0};
    fft_1d(+1, 2, re2, im2, make_fft_tables(2));
    EXPECT_EQ(re2[0], 7.0);
    EXPECT_EQ(re2[1], -3.0);
    EXPECT_EQ(im2[0], 1.0);
    EXPECT_EQ(im2[1], -1.0);

    std::vector<double> re(8, 1.0), im(8, 0.0);
    const fft_tables t = make_fft_tables(8);
    fft_1d(+1, 8, re.data(), im.data(), t);
    EXPECT_EQ(re[0], 8.0);
    for (int k = 1; k < 8; ++k) EXPECT_NEAR(re[k], 0.0, 1e-14);
    fft_1d(-1, 8, re.data(), im.data(), t);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(re[k], 1.0, 1e-15);
}

TEST(Fft1d, MatchesTheDirectSum) {
    const int n = 64;
    std::vector<double> re = ramp(n, 0.3), im = ramp(n, 0.7);
    const std::vector<double> x_re = re, x_im = im;
    fft_1d(+1, n, re.data(), im.data(), make_fft_tables(n));
    for (int k = 0; k < n; ++k) {
        double sr = 0, si = 0;
        for (int t = 0; t < n; ++t) {
            const double angle = -2.0 * M_PI * t * k / n;
            sr += x_re[t] * std::cos(angle) - x_im[t] * std::sin(angle);
            si += x_re[t] * std::sin(angle) + x_im[t] * std::cos(angle);
        }
        EXPECT_NEAR(re[k], sr, 1e-11);
        EXPECT_NEAR(im[k], si, 1e-11);
    }
}

TEST(FftCentred, ImpulseAtCentreAndConstantImage) {
    const int w = 16, h = 8;
    std::vector<double> re(w * h, 0.0), im(w * h, 0.0);
    re[(h / 2) * w + w / 2] = 1.0;
    fft_2d_centred(+1, re.data(), im.data(), w, h);
    for (int i = 0; i < w * h; ++i) {
        EXPECT_EQ(re[i], 1.0);
        EXPECT_EQ(im[i], 0.0);
    }
    std::vector<double> c(w * h, 2.5), z(w * h, 0.0);
    fft_2d_centred(+1, c.data(), z.data(), w, h);
    EXPECT_EQ(c[(h / 2) * w + w / 2], 2.5 * w * h);
    EXPECT_NEAR(c[0], 0.0, 1e-12);
}

TEST(FftCentred, FromASourceEqualsCopyThenTransformBitForBit) {
    for (auto [w, h] : {std::pair{32, 16}, std::pair{1, 8}, std::pair{8, 1}, std::pair{4, 4}, std::pair{2, 64},
                        std::pair{128, 2}, std::pair{16, 128}, std::pair{64, 64}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        std::vector<double> src_re = ramp(w * h, 0.17), src_im = ramp(w * h, 0.43);
        for (int dir : {+1, -1}) {
            std::vector<double> re = src_re, im = src_im;
            fft_2d_centred(dir, re.data(), im.data(), w, h);
            std::vector<double> out_re(w * h, -1.0), out_im(w * h, 2.0);
            const std::vector<double> kept_re = src_re, kept_im = src_im;
            fft_2d_centred_from(dir, src_re.data(), src_im.data(), out_re.data(), out_im.data(), w, h);
            EXPECT_EQ(out_re, re) << "dir " << dir;
            EXPECT_EQ(out_im, im) << "dir " << dir;
            EXPECT_EQ(src_re, kept_re);
            EXPECT_EQ(src_im, kept_im);
        }
    }
}

TEST(FftCentred, LengthTwoSwapsHalvesAroundTheSumAndDifference) {
    double re[] = {2.0, 5.0}, im[] = {0.0, 0.0};
    fft_2d_centred(+1, re, im, 2, 1);
    EXPECT_EQ(re[0], 3.0);  // line (5, 2) → (7, 3), exchanged back → (3, 7)
    EXPECT_EQ(re[1], 7.0);
}

// Each size with the plans of its row pass and its column pass.
TEST(FftCentred, RoundTripsAndMatchesThePlainLoopBitForBit) {
    struct size_case {
        int w, h;
        std::array<std::string, 2> plans;
    };
    const size_case cases[] = {
        {32, 16, {"rows 8 ×2 (unrolled, 1 in)", "runs 32 (2 in, 2 out)"}},
        {1, 8, {"points 8", "1 left"}},
        {64, 64, {"rows 8 ×8 (unrolled)", "runs 64 (2 in, 2 out)"}},
        {8, 1, {"1 left", "points 8"}},
        {2, 128, {"lanes 8 ×16", "2 left"}},
        {128, 2, {"2 left", "runs 64 ×2"}},
        {256, 32, {"rows 8 ×4 (unrolled)", "runs 64 ×4 (2 in, 1 out)"}},
        {16, 512, {"rows 8 ×64 (unrolled)", "runs 16 (2 in, 1 out)"}},
    };
    for (const auto& [w, h, plans] : cases) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        EXPECT_EQ(pass_texts(fft_2d_passes(w, h)), plans);
        std::vector<double> re = ramp(w * h, 0.11), im = ramp(w * h, 0.05);
        std::vector<double> pre = re, pim = im;
        const std::vector<double> ore = re;
        fft_2d_centred(+1, re.data(), im.data(), w, h);
        plain_centred_2d(+1, pre.data(), pim.data(), w, h);
        EXPECT_EQ(re, pre);
        EXPECT_EQ(im, pim);
        fft_2d_centred(-1, re.data(), im.data(), w, h);
        plain_centred_2d(-1, pre.data(), pim.data(), w, h);
        EXPECT_EQ(re, pre);
        for (int i = 0; i < w * h; ++i) EXPECT_NEAR(re[i], ore[i], 1e-13);
    }
}

// Each case sends small lines down one way through the blocked pass, the plan
// it reaches in words (see plan_text): rows gathered four by four (unit stride,
// length at least 8), runs of neighbouring lines copied whole (columns; from
// length 8 on with the first stage pair done by the gather and the last one or
// two stages by the scatter), lines that are neither (read lane by lane), full
// blocks, a narrower last block, lines left over for the scalar transform, the
// kernel unrolled for blocks of rows as wide as the grouping of rows, spans
// split down to a leaf of two or not split at all, odd and even stage counts.
struct pass_case {
    const char* name;
    int length;
    std::size_t stride;
    centred_lines lines;
    fft_blocking blocking;
    const char* plan;
};

// The pass as planned (its plan in words), in place and from a source into other
// arrays whose places on no line keep what they held, against the plain loop.
void expect_pass_equals_plain(const pass_case& c) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plan_text(plan_fft_pass(static_cast<std::size_t>(c.length), c.stride, c.lines, c.blocking),
                        static_cast<std::size_t>(c.length), c.blocking.long_lines),
              c.plan);
    std::size_t extent = 0;
    for (std::size_t o = 0; o < c.lines.outer_count; ++o)
        for (std::size_t i = 0; i < c.lines.inner_count; ++i)
            extent = std::max(extent, o * c.lines.outer_step + i * c.lines.inner_step +
                                          static_cast<std::size_t>(c.length - 1) * c.stride + 1);
    std::vector<bool> on_line(extent, false);
    for (std::size_t o = 0; o < c.lines.outer_count; ++o)
        for (std::size_t i = 0; i < c.lines.inner_count; ++i)
            for (int k = 0; k < c.length; ++k)
                on_line[o * c.lines.outer_step + i * c.lines.inner_step + static_cast<std::size_t>(k) * c.stride] =
                    true;
    std::vector<double> re = ramp(extent, 0.29), im = ramp(extent, 0.61);
    std::vector<double> pre = re, pim = im;
    for (int dir : {+1, -1, +1}) {
        // The same pass from a source into other arrays, whose places on no line keep what they held.
        const std::vector<double> src_re = re, src_im = im;
        std::vector<double> out_re(extent, -7.0), out_im(extent, 9.0);
        fft_centred_pass(dir, src_re.data(), src_im.data(), out_re.data(), out_im.data(), c.length, c.stride, c.lines,
                         c.blocking);
        fft_centred_pass(dir, re.data(), im.data(), re.data(), im.data(), c.length, c.stride, c.lines, c.blocking);
        plain_centred_pass(dir, pre.data(), pim.data(), c.length, c.stride, c.lines);
        ASSERT_EQ(re, pre) << "dir " << dir;
        ASSERT_EQ(im, pim) << "dir " << dir;
        for (std::size_t p = 0; p < extent; ++p) {
            ASSERT_EQ(out_re[p], on_line[p] ? pre[p] : -7.0) << "dir " << dir << ", from a source, at " << p;
            ASSERT_EQ(out_im[p], on_line[p] ? pim[p] : 9.0) << "dir " << dir << ", from a source, at " << p;
        }
    }
}

TEST(FftPass, EveryGroupingEqualsTheLineByLineTransformBitForBit) {
    const pass_case cases[] = {
        {"rows, one block of 4 and 2 left", 16, 1, {6, 16, 1, 0}, {8, 2}, "rows 4, 2 left"},
        {"rows of 32", 32, 1, {13, 32, 1, 0}, {8, 4}, "rows 8 (unrolled, 1 in), rows 4 (1 in), 1 left"},
        {"rows of 8, split to leaves of 2", 8, 1, {8, 8, 1, 0}, {8, 2}, "rows 8 (unrolled, 1 in)"},
        {"rows of 128, no split", 128, 1, {12, 128, 1, 0}, {8, 128}, "rows 8 (unrolled, 1 in), rows 4 (1 in)"},
        {"rows of 256, leaves of 16", 256, 1, {16, 256, 1, 0}, {16, 16}, "rows 16"},
        {"rows of 4, read lane by lane", 4, 1, {9, 4, 1, 0}, {8, 2}, "lanes 8, 1 left"},
        {"rows of 2", 2, 1, {8, 2, 1, 0}, {8, 2}, "lanes 8"},
        {"rows of 1", 1, 1, {8, 1, 1, 0}, {8, 2}, "points 8"},
        {"rows spaced wider than their length", 16, 1, {4, 40, 2, 20}, {8, 4}, "rows 8 (unrolled)"},
        {"columns of 64", 64, 30, {30, 1, 1, 0}, {16, 8}, "runs 16 (2 in, 2 out), runs 12 (2 in, 2 out), 2 left"},
        {"columns of 32, one block of 64, split to 2", 32, 64, {64, 1, 1, 0}, {64, 2}, "runs 64 (2 in, 1 out)"},
        {"columns of 128 in runs of 128", 128, 128, {128, 1, 1, 0}, {128, 4}, "runs 128 (2 in, 1 out)"},
        {"columns of 8 in runs of 4, a block across two", 8, 4, {3, 32, 4, 1}, {8, 2}, "lanes 8, runs 4 (2 in, 1 out)"},
        {"columns of 8, all on the way", 8, 12, {12, 1, 1, 0}, {8, 2}, "runs 8 (2 in, 1 out), runs 4 (2 in, 1 out)"},
        {"columns of 16, all on the way", 16, 8, {8, 1, 1, 0}, {8, 16}, "runs 8 (2 in, 2 out)"},
        {"columns of 256", 256, 20, {20, 1, 1, 0}, {16, 16}, "runs 16 (2 in, 2 out), runs 4 (2 in, 2 out)"},
        {"columns of 512, leaves of 8, last stage on the way", 512, 8, {8, 1, 1, 0}, {8, 8}, "runs 8 (2 in, 1 out)"},
        {"columns of 4 in runs, no stage on the way", 4, 12, {12, 1, 1, 0}, {8, 2}, "runs 8, runs 4"},
        {"columns of 2", 2, 16, {16, 1, 1, 0}, {16, 2}, "runs 16"},
        {"columns of 1", 1, 16, {16, 1, 1, 0}, {16, 2}, "points 16"},
    };
    for (const pass_case& c : cases) expect_pass_equals_plain(c);
}

// Long lines, sent down every way by small tiles: one tile, or three sweeps
// (columns and their tiles, rows, the placement in tiles of 2 × 2 up to 8 × 8
// rows, with an odd and an even count of index bits); one line of unit stride
// where it lies, lines side by side (their pitch wider than their count, and in
// two slices), lines of another stride through a copy, several of each kind in
// one pass; and a line too short to count as long. Passes of as many lines as a
// block take the long way too when the block would be too large, but for lines
// whose elements lie a page or more apart.
TEST(FftPass, LongLinesEqualTheLineByLineTransformBitForBit) {
    const pass_case cases[] = {
        {"one line in one tile", 64, 1, {1, 0, 1, 0}, {8, 4, 16, {64, 64, 4}}, "long line (one tile)"},
        {"one line in three sweeps",
         64,
         1,
         {1, 0, 1, 0},
         {8, 4, 16, {32, 64, 2}},
         "long line (2 × 8 by 8, placed 4 × 4)"},
        {"odd index bits, placed 2 × 2",
         128,
         1,
         {1, 0, 1, 0},
         {8, 4, 16, {32, 64, 1}},
         "long line (2 × 16 by 8, placed 2 × 2)"},
        {"columns in several tiles",
         1024,
         1,
         {1, 0, 1, 0},
         {8, 4, 16, {256, 256, 3}},
         "long line (4 × 64 by 16, placed 8 × 8)"},
        {"lines side by side in one tile", 16, 4, {4, 1, 1, 0}, {16, 2, 16, {64, 64, 4}}, "long runs 4 (one tile)"},
        {"lines side by side in three sweeps",
         128,
         4,
         {4, 1, 1, 0},
         {16, 2, 16, {64, 128, 2}},
         "long runs 4 (4 × 8 by 2, placed 4 × 4)"},
        {"lines side by side, pitch wider than their count",
         64,
         12,
         {8, 1, 1, 0},
         {16, 2, 16, {64, 64, 1}},
         "long runs 8 (2 × 8 by 1, placed 2 × 2)"},
        {"lines side by side in two slices",
         64,
         4,
         {2, 1000, 4, 1},
         {16, 2, 16, {32, 64, 2}},
         "long runs 4 ×2 (2 × 8 by 2, placed 2 × 2)"},
        {"lines of stride 2 through a copy",
         64,
         2,
         {2, 1, 1, 0},
         {16, 2, 16, {32, 64, 2}},
         "long line ×2 (2 × 8 by 8, placed 4 × 4)"},
        {"four side by side and two through a copy",
         64,
         6,
         {6, 1, 1, 0},
         {16, 2, 16, {32, 64, 2}},
         "long runs 4 (2 × 8 by 2, placed 2 × 2), long line ×2 (2 × 8 by 8, placed 4 × 4)"},
        {"rows of unit stride, each a long line",
         64,
         1,
         {3, 64, 1, 0},
         {8, 4, 16, {32, 64, 2}},
         "long line ×3 (2 × 8 by 8, placed 4 × 4)"},
        {"too short to be long", 8, 1, {1, 0, 1, 0}, {8, 4, 4, {32, 64, 2}}, "1 left"},
        {"rows whose block is too large",
         64,
         1,
         {8, 64, 1, 0},
         {8, 4, 16, {32, 64, 2}, 8192},
         "long line ×8 (2 × 8 by 8, placed 4 × 4)"},
        {"columns whose block is too large",
         64,
         16,
         {16, 1, 1, 0},
         {8, 4, 16, {32, 64, 2}, 8192},
         "long runs 8 ×2 (2 × 8 by 1, placed 2 × 2)"},
        {"columns a page apart, whose block is too large",
         64,
         512,
         {16, 1, 1, 0},
         {8, 4, 16, {32, 64, 2}, 8192},
         "runs 8 ×2 (2 in, 2 out)"},
    };
    for (const pass_case& c : cases) expect_pass_equals_plain(c);
}

// The default grouping at real sizes, where the plain loop takes a second or
// so: a signal of 2^19 points and an image of 4 × 2^17, in three sweeps.
TEST(FftPass, LongLinesOfRealSizesEqualThePlainLoopBitForBit) {
    const int n = 1 << 19;
    std::vector<double> re = ramp(n, 0.013), im = ramp(n, 0.007);
    std::vector<double> pre = re, pim = im;
    EXPECT_EQ(plan_text(plan_fft_pass(n, 1, {1, 0, 1, 0}, choose_fft_blocking(true)), n, choose_long_line_blocking()),
              "long line (16 × 8192 by 512, placed 16 × 16)");
    fft_centred_pass(+1, re.data(), im.data(), n, 1, {1, 0, 1, 0});
    plain_centred_pass(+1, pre.data(), pim.data(), n, 1, {1, 0, 1, 0});
    EXPECT_EQ(re, pre);
    EXPECT_EQ(im, pim);
    const int w = 4, h = n / 4;
    EXPECT_EQ(pass_texts(fft_2d_passes(w, h))[1], "long runs 4 (16 × 2048 by 128, placed 16 × 16)");
    fft_2d_centred(-1, re.data(), im.data(), w, h);
    plain_centred_2d(-1, pre.data(), pim.data(), w, h);
    EXPECT_EQ(re, pre);
    EXPECT_EQ(im, pim);
}

// Rows in blocks of 8 with leaves of 128 points, columns in blocks of 64 with
// leaves of 16: the leaf of each is the largest whose block stays in the
// first-level budget, with the block of its neighbour leaf.
TEST(FftPass, EveryChosenGroupingIsUsable) {
    struct grouping_case {
        bool unit_stride;
        std::size_t width, leaf;
    };
    for (const grouping_case c : {grouping_case{true, 8, 128}, grouping_case{false, 64, 16}}) {
        SCOPED_TRACE(c.unit_stride ? "rows" : "columns");
        const fft_blocking b = choose_fft_blocking(c.unit_stride);
        EXPECT_GE(b.width, LANES);
        EXPECT_EQ(b.width % LANES, 0u);
        EXPECT_GE(b.leaf, 2u);
        EXPECT_EQ(b.width, c.width);
        EXPECT_EQ(b.leaf, c.leaf);
    }
}

TEST(Fft3d, DepthOneEqualsTheTwoDimensionalTransformAndImpulseIsFlat) {
    const int w = 16, h = 8;
    std::vector<double> re = ramp(w * h, 0.2), im = ramp(w * h, 0.9);
    std::vector<double> re2 = re, im2 = im;
    fft_3d_centred(+1, re.data(), im.data(), w, h, 1);
    fft_2d_centred(+1, re2.data(), im2.data(), w, h);
    EXPECT_EQ(re, re2);
    EXPECT_EQ(im, im2);

    const int d = 4;
    std::vector<double> vr(w * h * d, 0.0), vi(w * h * d, 0.0);
    vr[((d / 2) * h + h / 2) * w + w / 2] = 1.0;
    fft_3d_centred(+1, vr.data(), vi.data(), w, h, d);
    for (std::size_t i = 0; i < vr.size(); ++i) ASSERT_EQ(vr[i], 1.0);
    std::vector<double> c(w * h * d, 0.5), ci(w * h * d, 0.0);
    fft_3d_centred(+1, c.data(), ci.data(), w, h, d);
    EXPECT_EQ(c[((d / 2) * h + h / 2) * w + w / 2], 0.5 * w * h * d);
}

// Sizes with line counts that are and are not multiples of the batch, with the
// plans of the x, y and z passes: the lines of a y pass are neighbours within a
// slice only, so that blocks across slices go lane by lane.
TEST(Fft3d, BatchedPassesEqualThePlainLineByLineTransformBitForBit) {
    struct size_case {
        int w, h, d;
        std::array<std::string, 3> plans;
    };
    const size_case cases[] = {
        {8, 4, 16, {"rows 8 ×8 (unrolled, 1 in)", "lanes 64 ×2", "runs 32 (2 in, 2 out)"}},
        {16, 16, 16, {"rows 8 ×32 (unrolled)", "lanes 64 ×4", "runs 64 ×4 (2 in, 2 out)"}},
        {2, 2, 2, {"lanes 4", "lanes 4", "runs 4"}},
        {32, 1, 4, {"rows 4 (1 in)", "points 128", "runs 32"}},
        {4, 8, 2, {"lanes 8 ×2", "lanes 8", "runs 32"}},
        {1, 2, 64, {"points 128", "lanes 8 ×8", "2 left"}},
        {64, 2, 1, {"2 left", "runs 64", "points 128"}},
        {2, 32, 8, {"lanes 8 ×32", "lanes 16", "runs 64 (2 in, 1 out)"}},
    };
    for (const auto& [w, h, d, plans] : cases) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " x " + std::to_string(d));
        EXPECT_EQ(pass_texts(fft_3d_passes(w, h, d)), plans);
        std::vector<double> re = ramp(w * h * d, 0.37), im = ramp(w * h * d, 0.13);
        std::vector<double> pre = re, pim = im;
        for (int dir : {+1, -1}) {
            fft_3d_centred(dir, re.data(), im.data(), w, h, d);
            plain_centred_3d(dir, pre.data(), pim.data(), w, h, d);
            EXPECT_EQ(re, pre);
            EXPECT_EQ(im, pim);
        }
    }
}

TEST(Fft3d, RoundTrip) {
    const int w = 8, h = 4, d = 16;
    std::vector<double> re = ramp(w * h * d, 0.3), im = ramp(w * h * d, 0.1);
    const std::vector<double> ore = re, oim = im;
    fft_3d_centred(+1, re.data(), im.data(), w, h, d);
    fft_3d_centred(-1, re.data(), im.data(), w, h, d);
    for (std::size_t i = 0; i < re.size(); ++i) {
        EXPECT_NEAR(re[i], ore[i], 1e-13);
        EXPECT_NEAR(im[i], oim[i], 1e-13);
    }
}

TEST(FftDeath, LengthsThatAreNoPowerOfTwoAreRefused) {
    std::vector<double> re(12), im(12);
    EXPECT_EXIT(fft_2d_centred(+1, re.data(), im.data(), 12, 1), testing::ExitedWithCode(1),
                "^ Error : FFT length not a power of two \\[width 12\\]\\.\n$");
    EXPECT_EXIT(fft_3d_centred(+1, re.data(), im.data(), 4, 3, 1), testing::ExitedWithCode(1), "height 3");
    EXPECT_EXIT(make_fft_tables(0), testing::ExitedWithCode(1), "n 0");
    EXPECT_EXIT(make_fft_tables(-8), testing::ExitedWithCode(1), "n -8");
}

}  // namespace
