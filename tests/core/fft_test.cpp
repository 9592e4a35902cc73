#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>

#include "core.h"
#include "fft/fft_plan.h"
#include "sampling.h"
#include "test_values.h"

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

// A pass's plan in words. Blocks: each run of blocks as "<path> <width>",
// "×<count>" when more than one, and in brackets "unrolled" for the kernel
// compiled for its width, "k in" and "k out" for the k stages that the gather
// does on the way in and the scatter on the way out; then the lines left.
// Lines of one point: "points <lines>". Long lines: each run of groups as
// "long line" (one) or "long runs <width>" (side by side), "×<count>", and in
// brackets "copied" for a line transformed in a copy, then "one tile" or
// "<column length> × <row length> by <tile columns>, placed <T> × <T>" for its
// three sweeps.
std::string long_group_text(const long_line_plan& p) {
    std::string text = p.copied ? "copied, " : "";
    if (p.one_tile) return text + "one tile";
    const std::string ends = std::to_string(p.placement.ends);
    return text + std::to_string(p.column_length) + " × " + std::to_string(p.row_length) + " by " +
           std::to_string(p.tile_columns) + ", placed " + ends + " × " + ends;
}

std::string plan_text(const fft_pass_plan& plan, const centred_lines& lines) {
    static const char* const paths[] = {"rows", "runs", "lanes"};
    static const char* const gathered[] = {"", "1 in", "2 in"};
    static const char* const scattered[] = {"", "1 out", "2 out"};
    std::vector<std::string> parts;
    if (plan->way == fft_pass_way::points)
        parts.push_back("points " + std::to_string(lines.outer_count * lines.inner_count));
    for (const fft_blocks& b : plan->blocks) {
        std::string part = std::string(paths[static_cast<int>(b.path)]) + " " + std::to_string(b.width);
        if (b.count > 1) part.append(" ×").append(std::to_string(b.count));
        std::vector<std::string> notes;
        for (const char* note : {b.unrolled ? "unrolled" : "", gathered[b.gather_stages], scattered[b.scatter_stages]})
            if (*note != '\0') notes.emplace_back(note);
        for (std::size_t k = 0; k < notes.size(); ++k) part.append(k == 0 ? " (" : ", ").append(notes[k]);
        if (!notes.empty()) part.append(")");
        parts.push_back(part);
    }
    if (plan->left > 0) parts.push_back(std::to_string(plan->left).append(" left"));
    for (const long_pass_plan::group_run& g : plan->long_pass.groups) {
        const long_line_plan& w = plan->long_pass.plans[g.plan];
        const std::size_t count = w.layout.line_count;
        std::string part = count == 1 ? "long line" : "long runs " + std::to_string(count);
        if (g.count > 1) part.append(" ×").append(std::to_string(g.count));
        parts.push_back(part + " (" + long_group_text(w) + ")");
    }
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
                             passes[p].lines);
    return texts;
}

// Regions of a scratch: each lies within the total and apart from the others.
struct region {
    std::size_t at, size;
};
void expect_regions_apart(const std::vector<region>& regions, std::size_t total) {
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const region a = regions[i];
        EXPECT_LE(a.at + a.size, total) << "region " << i;
        for (std::size_t j = 0; j < i; ++j) {
            const region b = regions[j];
            if (a.size != 0 && b.size != 0) {
                EXPECT_TRUE(a.at + a.size <= b.at || b.at + b.size <= a.at) << i << ", " << j;
            }
        }
    }
}

// Every size in a plan, held exactly: the pass trusts the plan, so this is
// where its sizes are held. The blocks' scratch is as wide as the widest block;
// every region of a long pass's scratch lies within it and apart from the
// others, and each is exactly what its kernels reach (the twiddles and tables
// what their loops fill, the placement's parts apart within the buffer); the
// plans' layouts are where their lines lie, and their groups cover the pass's
// lines, each once.
void expect_plan_sizes(const fft_pass_plan& plan) {
    const std::size_t n = plan->n, line_count = plan->lines.outer_count * plan->lines.inner_count;
    const fft_block_scratch& b = plan->block_scratch;
    if (plan->blocks.empty()) {
        EXPECT_EQ(b.doubles, 0u);
    } else {
        EXPECT_EQ(b.widest, plan->blocks.front().width);
        for (const fft_blocks& group : plan->blocks) EXPECT_LE(group.width, b.widest);
        EXPECT_EQ(b.ld, b.widest + LANES);
        EXPECT_GE(b.im_at, n * b.ld);
        EXPECT_EQ(b.doubles, b.im_at + n * b.ld);
    }
    if (plan->way != fft_pass_way::long_lines) return;
    const long_pass_plan& pass = plan->long_pass;
    constexpr std::size_t gap = CACHE_LINE_BYTES / sizeof(double);
    EXPECT_EQ(pass.quarter, n / 4);
    EXPECT_EQ(pass.sine_count, n / 2);
    std::vector<region> doubles = {{0, pass.sine_count}, {pass.stages_at, pass.stage_sines}}, ints;
    std::size_t stage_sines = 0, covered = 0, sizes = pass.sine_count + pass.stage_sines, int_sizes = 0;
    for (const long_pass_plan::group_run& g : pass.groups) {
        ASSERT_LT(g.plan, pass.plans.size());
        covered += g.count * pass.plans[g.plan].layout.line_count;
    }
    EXPECT_EQ(covered, line_count);
    for (const long_line_plan& w : pass.plans) {
        for (const region r : {region{w.regions.tile, w.tile_doubles}, region{w.regions.table, w.table_doubles},
                               region{w.regions.buffer, w.buffer_doubles}, region{w.regions.copy, w.copy_doubles}})
            doubles.push_back(r), sizes += r.size;
        ints.push_back({w.regions.reversed, w.reversed_ints});
        int_sizes += w.reversed_ints;
        const std::size_t lines = w.layout.line_count, q = n / 4;
        EXPECT_EQ(w.n, n);
        EXPECT_EQ(w.layout.quarter, q);
        EXPECT_EQ(w.one_line, lines == 1);
        EXPECT_EQ(w.copied, lines == 1 && plan->stride != 1);
        EXPECT_EQ(w.layout.pitch, w.copied ? 1 : plan->stride);
        EXPECT_TRUE(lines == 1 || lines % LANES == 0);
        EXPECT_EQ(w.column_length * w.row_length, q);
        // Each part of the tile is what the row loops reach, row_length rows
        // of four values a line, and in three sweeps tile_columns columns of
        // column_length such rows; the row twiddles are those of row_length
        // rows a column apart.
        std::size_t reach = w.row_length * 4 * lines;
        if (!w.one_tile) reach = std::max(reach, w.tile_columns * w.column_length * 4 * lines);
        EXPECT_EQ(w.tile_im, reach + gap);
        EXPECT_EQ(w.tile_doubles, w.tile_im + reach);
        EXPECT_EQ(w.row_tile.row_values, 4 * lines);
        EXPECT_EQ(w.row_twiddles, w.row_length / 2);
        EXPECT_EQ(w.twiddle_stride, 4 * w.column_length);
        EXPECT_EQ(w.table_doubles, 2 * w.row_twiddles);
        EXPECT_EQ(w.copy_im, w.copied ? n : 0);
        EXPECT_EQ(w.copy_doubles, 2 * w.copy_im);
        stage_sines = std::max(stage_sines, w.stage_sines);
        if (w.one_tile) {
            EXPECT_EQ(w.column_length, 1u);
            EXPECT_EQ(w.stage_sines, 0u);
            EXPECT_EQ(w.buffer_doubles, 0u);
            EXPECT_EQ(w.reversed_ints, w.row_length);
            continue;
        }
        EXPECT_EQ(w.stage_sines, fft_block::stage_table_start(q, std::countr_zero(w.column_length)));
        EXPECT_EQ(w.column_tile.row_values, lines == 1 ? 4 * LANES : 4 * lines);
        const long_placement& t = w.placement;
        EXPECT_EQ(t.ends * t.ends * t.middles, n);
        EXPECT_EQ(t.middles_at, t.ends);
        EXPECT_EQ(w.reversed_ints, t.ends + t.middles);
        EXPECT_EQ(t.part_values, t.ends * t.ends * lines);
        // Rows together only where the lines fill the pitch in whole vectors.
        EXPECT_EQ(t.rows_together, w.layout.pitch == lines && t.ends * lines % LANES == 0);
        EXPECT_TRUE(t.rows_together || lines % LANES == 0);
        const std::size_t parts = lines == 1 ? 4 : 2;
        EXPECT_EQ(w.buffer_doubles, parts * t.part_values);
        std::vector<region> buffer;
        for (std::size_t k = 0; k < parts; ++k) buffer.push_back({t.buffer_at[k], t.part_values});
        expect_regions_apart(buffer, w.buffer_doubles);
    }
    EXPECT_EQ(pass.stage_sines, stage_sines);
    EXPECT_GE(pass.stages_at, pass.sine_count);
    expect_regions_apart(doubles, pass.doubles);
    expect_regions_apart(ints, pass.ints);
    // No more than a cache line of slack a region, where each starts on one.
    EXPECT_LE(pass.doubles, sizes + doubles.size() * (gap - 1));
    EXPECT_EQ(pass.ints, int_sizes);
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

// Each case sends small lines down one path through the blocked pass, the plan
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
    const char* plan;  // in words, or none where only the values are held
};

// The pass as planned (its plan in words, and its sizes), in
// place and from a source into other arrays whose places on no line keep what
// they held, against the plain loop, bit for bit. Some of the imaginary parts
// are zeros of either sign.
void expect_pass_equals_plain(const pass_case& c) {
    SCOPED_TRACE(c.name);
    const fft_pass_plan plan = plan_fft_pass(static_cast<std::size_t>(c.length), c.stride, c.lines, c.blocking);
    if (c.plan != nullptr) {
        EXPECT_EQ(plan_text(plan, c.lines), c.plan);
    }
    expect_plan_sizes(plan);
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
    for (std::size_t p = 0; p < extent; p += 5) im[p] = p % 10 == 0 ? 0.0 : -0.0;
    std::vector<double> pre = re, pim = im;
    for (int dir : {+1, -1, +1}) {
        // The same pass from a source into other arrays, whose places on no line keep what they held.
        const std::vector<double> src_re = re, src_im = im;
        std::vector<double> out_re(extent, -7.0), out_im(extent, 9.0);
        fft_centred_pass(dir, src_re.data(), src_im.data(), out_re.data(), out_im.data(), c.length, c.stride, c.lines,
                         c.blocking);
        fft_centred_pass(dir, re.data(), im.data(), re.data(), im.data(), c.length, c.stride, c.lines, c.blocking);
        plain_centred_pass(dir, pre.data(), pim.data(), c.length, c.stride, c.lines);
        ASSERT_TRUE(same_bits(re, pre)) << "dir " << dir;
        ASSERT_TRUE(same_bits(im, pim)) << "dir " << dir;
        std::vector<double> expected_re(extent), expected_im(extent);
        for (std::size_t p = 0; p < extent; ++p) {
            expected_re[p] = on_line[p] ? pre[p] : -7.0;
            expected_im[p] = on_line[p] ? pim[p] : 9.0;
        }
        ASSERT_TRUE(same_bits(out_re, expected_re)) << "dir " << dir << ", from a source";
        ASSERT_TRUE(same_bits(out_im, expected_im)) << "dir " << dir << ", from a source";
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

// Long lines, sent down every path by small tiles: one tile, or three sweeps
// (columns and their tiles, columns longer than their leaf, rows, the placement
// in tiles of 2 × 2 up to 8 × 8 rows, with an odd and an even count of index
// bits); one line of unit stride where it lies, lines side by side (their pitch
// wider than their count, in one tile and in three sweeps, and in two slices),
// lines of another stride through a copy, several plans in one pass (groups of
// 8 in three sweeps, then of 4 in one tile, whose tile is the larger); the
// shortest lines the long way takes, and lines too short to count as long.
// Passes of as many lines as a block take the long way too when the block
// would be too large, but for lines whose elements lie a page or more apart.
TEST(FftPass, LongLinesEqualTheLineByLineTransformBitForBit) {
    const pass_case cases[] = {
        {"one line in one tile", 64, 1, {1, 0, 1, 0}, {8, 4, 16, {64, 64, 4}}, "long line (one tile)"},
        {"one line in three sweeps",
         64,
         1,
         {1, 0, 1, 0},
         {8, 4, 16, {32, 64, 2}},
         "long line (2 × 8 by 8, placed 4 × 4)"},
        {"odd index bits", 128, 1, {1, 0, 1, 0}, {8, 4, 16, {32, 64, 1}}, "long line (2 × 16 by 8, placed 4 × 4)"},
        {"columns in several tiles",
         1024,
         1,
         {1, 0, 1, 0},
         {8, 4, 16, {256, 256, 3}},
         "long line (4 × 64 by 16, placed 8 × 8)"},
        {"one line, columns longer than their leaf",
         32768,
         1,
         {1, 0, 1, 0},
         {8, 4, 16, {64, 64, 2}},
         "long line (512 × 16 by 4, placed 4 × 4)"},
        {"one line of the shortest", 32, 1, {1, 0, 1, 0}, {8, 4, 16, {64, 64, 4}}, "long line (one tile)"},
        {"rows of the shortest", 32, 1, {3, 32, 1, 0}, {8, 4, 16, {64, 64, 4}}, "long line ×3 (one tile)"},
        {"one line too short to be long", 16, 1, {1, 0, 1, 0}, {8, 4, 16, {64, 64, 4}}, "1 left"},
        {"rows too short to be long", 16, 1, {3, 16, 1, 0}, {8, 4, 16, {64, 64, 4}}, "3 left"},
        {"too short for the blocking", 64, 1, {1, 0, 1, 0}, {8, 4, 128, {32, 64, 2}}, "1 left"},
        {"lines side by side in one tile", 32, 4, {4, 1, 1, 0}, {16, 2, 16, {128, 64, 4}}, "long runs 4 (one tile)"},
        {"lines side by side in one tile, pitch wider than their count",
         64,
         12,
         {8, 1, 1, 0},
         {16, 2, 16, {512, 64, 1}},
         "long runs 8 (one tile)"},
        {"lines side by side in three sweeps",
         128,
         4,
         {4, 1, 1, 0},
         {16, 2, 16, {64, 256, 2}},
         "long runs 4 (2 × 16 by 8, placed 4 × 4)"},
        {"lines side by side, columns longer than their leaf, placed 8 × 8",
         16384,
         4,
         {4, 1, 1, 0},
         {16, 2, 16, {64, 1024, 3}},
         "long runs 4 (64 × 64 by 1, placed 8 × 8)"},
        {"lines side by side, pitch wider than their count",
         64,
         12,
         {8, 1, 1, 0},
         {16, 2, 16, {64, 512, 2}},
         "long runs 8 (2 × 8 by 8, placed 4 × 4)"},
        {"lines side by side in two slices",
         64,
         4,
         {2, 1000, 4, 1},
         {16, 2, 16, {32, 64, 2}},
         "long runs 4 ×2 (2 × 8 by 2, placed 2 × 2)"},
        {"groups of 8 in three sweeps, then of 4 in one tile",
         128,
         12,
         {12, 1, 1, 0},
         {8, 4, 16, {512, 64, 2}, 8192},
         "long runs 8 (4 × 8 by 1, placed 2 × 2), long runs 4 (one tile)"},
        {"lines of stride 2 through a copy",
         64,
         2,
         {2, 1, 1, 0},
         {16, 2, 16, {32, 64, 2}},
         "long line ×2 (copied, 2 × 8 by 8, placed 4 × 4)"},
        {"four side by side and two through a copy",
         64,
         6,
         {6, 1, 1, 0},
         {16, 2, 16, {32, 64, 2}},
         "long runs 4 (2 × 8 by 2, placed 2 × 2), long line ×2 (copied, 2 × 8 by 8, placed 4 × 4)"},
        {"the two kinds of group of each slice in turn",
         64,
         6,
         {3, 1000, 6, 1},
         {32, 2, 16, {32, 64, 2}},
         "long runs 4 (2 × 8 by 2, placed 2 × 2), long line ×2 (copied, 2 × 8 by 8, placed 4 × 4), long runs 4 (2 × 8 "
         "by 2, placed 2 × 2), long line ×2 (copied, 2 × 8 by 8, placed 4 × 4), long runs 4 (2 × 8 by 2, placed 2 × "
         "2), long line ×2 (copied, 2 × 8 by 8, placed 4 × 4)"},
        {"rows of unit stride, each a long line",
         64,
         1,
         {3, 64, 1, 0},
         {8, 4, 16, {32, 64, 2}},
         "long line ×3 (2 × 8 by 8, placed 4 × 4)"},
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
// so: a signal of 2^19 points and an image of 4 × 2^17, each long enough for
// the three sweeps, done where the lines lie.
TEST(FftPass, LongLinesOfRealSizesEqualThePlainLoopBitForBit) {
    const int n = 1 << 19;
    std::vector<double> re = ramp(n, 0.013), im = ramp(n, 0.007);
    std::vector<double> pre = re, pim = im;
    const auto expect_three_sweeps_in_place = [](const fft_pass_plan& plan, std::size_t lines) {
        ASSERT_EQ(plan->way, fft_pass_way::long_lines);
        expect_plan_sizes(plan);
        ASSERT_EQ(plan->long_pass.plans.size(), 1u);
        const long_line_plan& w = plan->long_pass.plans[0];
        EXPECT_EQ(w.layout.line_count, lines);
        EXPECT_FALSE(w.one_tile);
        EXPECT_FALSE(w.copied);
    };
    expect_three_sweeps_in_place(plan_fft_pass(n, 1, {1, 0, 1, 0}, choose_fft_blocking(true)), 1);
    fft_centred_pass(+1, re.data(), im.data(), n, 1, {1, 0, 1, 0});
    plain_centred_pass(+1, pre.data(), pim.data(), n, 1, {1, 0, 1, 0});
    EXPECT_TRUE(same_bits(re, pre));
    EXPECT_TRUE(same_bits(im, pim));
    const int w = 4, h = n / 4;
    const centred_pass columns = fft_2d_passes(w, h)[1];
    expect_three_sweeps_in_place(
        plan_fft_pass(static_cast<std::size_t>(h), columns.stride, columns.lines, choose_fft_blocking(false)), 4);
    fft_2d_centred(-1, re.data(), im.data(), w, h);
    plain_centred_2d(-1, pre.data(), pim.data(), w, h);
    EXPECT_TRUE(same_bits(re, pre));
    EXPECT_TRUE(same_bits(im, pim));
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

// The planner refuses what no pass can run, with the message of the pass: a
// length that is no power of two (here ones that a small grouping would send
// the long way), or one past what the tables index.
TEST(FftDeath, ThePlannerRefusesLengthsNoPassCanRun) {
    const fft_blocking small{8, 4, 16, {64, 64, 4}};
    for (const std::size_t n : {48, 96, 1536, 12})
        EXPECT_EXIT(plan_fft_pass(n, 1, {1, 0, 1, 0}, small), testing::ExitedWithCode(1),
                    "^ Error : FFT length not a power of two \\[axis " + std::to_string(n) + "\\]\\.\n$");
    EXPECT_EXIT(plan_fft_pass(0, 1, {1, 0, 1, 0}, small), testing::ExitedWithCode(1), "axis 0");
    EXPECT_EXIT(plan_fft_pass(std::size_t{1} << 31, 1, {1, 0, 1, 0}, small), testing::ExitedWithCode(1),
                "^ Error : FFT length too large \\[axis 2147483648\\]\\.\n$");
}

// Every grouping is honoured: the fields only choose among paths, and the
// planner keeps each path's needs whatever they say (widths rounded to whole
// vectors, the long way from LONG_LINE_FLOOR on, tiles and placements of their
// least size). Degenerate groupings, on rows, columns and lines through a copy,
// each way of a pass reached, stay the line-by-line transform bit for bit.
TEST(FftPass, DegenerateGroupingsAreHonouredExactly) {
    const long_line_blocking tiny{0, 0, 0};
    const fft_blocking groupings[] = {
        {0, 0, 0, tiny, 0},
        {3, 1, 1, tiny, 1},
        {7, 5, 31, {1, 3, -5}, 100},
        {13, 1000, 64, {63, 7, 100}},
        {SIZE_MAX - 3, SIZE_MAX, 0, {SIZE_MAX, SIZE_MAX, INT_MAX}, SIZE_MAX},
    };
    struct geometry {
        int length;
        std::size_t stride;
        centred_lines lines;
    };
    const geometry geometries[] = {{256, 1, {3, 256, 1, 0}},
                                   {128, 12, {12, 1, 1, 0}},
                                   {64, 3, {2, 1, 1, 0}},
                                   {8, 1, {9, 8, 1, 0}},
                                   {1, 1, {4, 1, 1, 0}}};
    for (const fft_blocking& b : groupings)
        for (const geometry& g : geometries)
            expect_pass_equals_plain({"degenerate grouping", g.length, g.stride, g.lines, b, nullptr});
}

// Only the planner makes a plan and everyone else reads it, so that the pass
// can trust it: none of these changes to a plan, each of which would have the
// kernels write past their scratch or give wrong values, can be written, nor
// can its choices or its pass of long lines be named from outside. Each is
// well formed on a plan whose members were all open (the check is sound), but
// not on a plan, which gives only const access through -> and which nothing
// else can make, fill or convert; and the pass takes nothing but a plan. A
// plan is neither moved, which would leave it without its groups, nor copied.
struct open_plan {
    fft_pass_choices choices_;
    fft_pass_choices* operator->() { return &choices_; }
    void run_long_lines(int, const double*, const double*, double*, double*) const {}
};
#define CHANGE(...) [](auto& p) -> decltype(void(__VA_ARGS__)) {}
TEST(FftPass, APlanCannotBeWrittenOrMadeButByThePlanner) {
    const auto changes = std::make_tuple(
        CHANGE(p->left = 0), CHANGE(--p->long_pass.groups.back().count), CHANGE(p->long_pass.plans[0].copied = false),
        CHANGE(p->long_pass.plans[0].regions.tile = 0), CHANGE(p->long_pass.plans[0].placement.ends = 8),
        CHANGE(p->long_pass.plans[0].row_tile.row_values = 64),
        CHANGE(std::swap(p->long_pass.plans[0].column_length, p->long_pass.plans[0].row_length)),
        CHANGE(p->long_pass.plans[0].one_tile = true), CHANGE(p->long_pass.plans[0].tile_im = 0),
        CHANGE(p->long_pass.plans[0].placement.middles = 1), CHANGE(p->block_scratch.ld = 1),
        CHANGE(p->lines = centred_lines{8, 2, 1, 0}), CHANGE(p->stride = 2), CHANGE(p.choices_),
        CHANGE(p.choices_.left = 0), CHANGE(p.run_long_lines(1, nullptr, nullptr, nullptr, nullptr)));
    std::apply(
        [](const auto&... change) {
            static_assert((std::is_invocable_v<decltype(change), open_plan&> && ...));
            static_assert((!std::is_invocable_v<decltype(change), fft_pass_plan&> && ...));
        },
        changes);
    static_assert(!std::is_default_constructible_v<fft_pass_plan>);
    static_assert(!std::is_constructible_v<fft_pass_plan, fft_pass_choices>);
    static_assert(!std::is_convertible_v<fft_pass_plan&, fft_pass_choices&>);
    static_assert(!std::is_convertible_v<fft_pass_plan&, fft_pass_choices*>);
    static_assert(!std::is_move_constructible_v<fft_pass_plan> && !std::is_move_assignable_v<fft_pass_plan>);
    static_assert(!std::is_copy_constructible_v<fft_pass_plan> && !std::is_copy_assignable_v<fft_pass_plan>);
    static_assert(!std::is_invocable_v<decltype(run_fft_pass), int, const double*, const double*, double*, double*,
                                       const fft_pass_choices&>);
}
#undef CHANGE

}  // namespace
