// The centred passes: lines gathered a block at a time into scratch, lane b of
// element k at [k·ld + b], transformed there with exactly the butterflies of
// fft_1d on every lane, and scattered back. Only the order of the work differs
// from fft_1d: within a stage the butterflies are independent, two stages are
// taken in one sweep over the data, and after a stage the two halves of a span are
// independent transforms, so large spans are split depth first until a piece fits
// in the first-level cache. The exchange of halves, the bit-reversal permutation
// and the inverse's scaling are done by the gather and the scatter, and where the
// layout allows it the first and the last stages too.
//
// The kernels are compiled for AVX2 and the baseline, not for AVX-512: on the
// processors measured the AVX-512 form of this 4-lane code, which keeps values in
// the upper registers, ran every size 10-20 % slower than the AVX2 form.
#include <algorithm>
#include <cstring>
#include <memory>

#include "core.h"
#include "fft_block.h"
#include "fft_plan.h"
#include "machine.h"
#include "simd.h"

using namespace fft_block;

namespace fft_block {

CSMRI_CLONES("avx2", "default")
void transform_block(line_block b, std::size_t n, std::size_t leaf, twiddles t, fused_stages fused) {
    transform_lines<0>(b, n, leaf, t, fused);
}

CSMRI_CLONES("avx2", "default")
void transform_row_block(line_block b, std::size_t n, std::size_t leaf, twiddles t, fused_stages fused) {
    transform_lines<ROW_BLOCK>(b, n, leaf, t, fused);
}

}  // namespace fft_block

namespace {

// Any other lines, lane by lane.
void gather_lanes(line_block b, const double* re, const double* im, const std::size_t* starts,
                  const std::size_t* offsets, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t l = 0; l < b.width; ++l) {
            b.re[k * b.ld + l] = re[starts[l] + offsets[k]];
            b.im[k * b.ld + l] = im[starts[l] + offsets[k]];
        }
}

void scatter_lanes(line_block b, double* re, double* im, const std::size_t* starts, const std::size_t* offsets,
                   std::size_t n, const int* bitrev, bool scale, double inverse_n) {
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t from = static_cast<std::size_t>(bitrev[k]) * b.ld;
        for (std::size_t l = 0; l < b.width; ++l) {
            const double x = b.re[from + l], y = b.im[from + l];
            re[starts[l] + offsets[k]] = scale ? x * inverse_n : x;
            im[starts[l] + offsets[k]] = scale ? y * inverse_n : y;
        }
    }
}

}  // namespace

fft_blocking choose_fft_blocking(bool unit_stride) {
    // Rows are read four at a time whatever the width, and eight keep the block of
    // the longest rows in L2; columns are read a run of `width` neighbours per row,
    // so wide blocks make each cache line and page visited count.
    const std::size_t width = unit_stride ? ROW_BLOCK : COLUMN_BLOCK;
    // A leaf and its neighbours stay in L1.
    std::size_t leaf = 2;
    while (2 * leaf * width * 2 * sizeof(double) <= L1_BUDGET_BYTES) leaf *= 2;
    return {width, leaf};
}

namespace {

// The widest block of a grouping, in whole vectors.
std::size_t widest_block(const fft_blocking& blocking) { return std::max(LANES, blocking.width / LANES * LANES); }

// The starts of a pass's lines in order, inner index fastest.
struct line_starts {
    const centred_lines& lines;
    std::size_t outer = 0, inner = 0;
    std::size_t next() {
        const std::size_t start = outer * lines.outer_step + inner * lines.inner_step;
        if (++inner == lines.inner_count) inner = 0, ++outer;
        return start;
    }
};

// The way of one block of `width` lines of n points, whose starts are
// neighbours or not. The gathers and scatters that do stages on the way need
// n ≥ 8; with an odd number of stages the gather of rows does the first, and
// pairs of stages follow.
fft_blocks choose_fft_blocks(std::size_t n, std::size_t stride, std::size_t width, bool adjacent) {
    const int odd = odd_stage_count(n) ? 1 : 0;
    if (stride == 1 && n >= 8) return {fft_path::rows, width, 1, odd, 0, width == ROW_BLOCK};
    if (adjacent && n >= 8) return {fft_path::runs, width, 1, 2, 2 - odd, false};
    if (adjacent) return {fft_path::runs, width, 1, 0, 0, false};
    return {fft_path::lane_by_lane, width, 1, 0, 0, false};
}

// Whether the starts of lines first … first + width − 1 (width ≥ 3) are
// neighbours: each one past the one before, both within a row of inner lines,
// which the block has a pair of unless the rows hold one line, and from the
// last line of a row to the first of the next, where the block crosses rows.
bool neighbour_starts(const centred_lines& lines, std::size_t first, std::size_t width) {
    const std::size_t across = lines.outer_step - (lines.inner_count - 1) * lines.inner_step;
    const bool crosses = first / lines.inner_count != (first + width - 1) / lines.inner_count;
    return (lines.inner_count == 1 || lines.inner_step == 1) && (!crosses || across == 1);
}

bool same_way(const fft_blocks& a, const fft_blocks& b) {
    return a.path == b.path && a.width == b.width && a.gather_stages == b.gather_stages &&
           a.scatter_stages == b.scatter_stages && a.unrolled == b.unrolled;
}

void add_blocks(fft_pass_plan& plan, const fft_blocks& b) {
    if (!plan.blocks.empty() && same_way(plan.blocks.back(), b))
        ++plan.blocks.back().count;
    else
        plan.blocks.push_back(b);
}

// Long lines: runs of up to `most` neighbours, as many as LANES allows, the
// others one by one.
fft_pass_plan plan_long_pass(std::size_t stride, const centred_lines& lines, std::size_t most) {
    const std::size_t line_count = lines.outer_count * lines.inner_count;
    fft_pass_plan plan{{}, 0};
    for (std::size_t line = 0; line < line_count;) {
        std::size_t width = stride == 1 ? 0 : std::min(most, (line_count - line) / LANES * LANES);
        while (width >= LANES && !neighbour_starts(lines, line, width)) width -= LANES;
        if (width >= LANES) {
            add_blocks(plan, {fft_path::long_runs, width, 1, 2, 0, false});
            line += width;
        } else {
            add_blocks(plan, {fft_path::long_line, 1, 1, 2, 0, false});
            ++line;
        }
    }
    return plan;
}

}  // namespace

// Blocks as wide as the grouping allows while LANES lines remain, the last
// narrower; the lines left after them one by one. Long lines that have too few
// neighbours for a block, or whose block would be too large (fft_blocking), go
// their own way, and lines of one point none.
fft_pass_plan plan_fft_pass(std::size_t n, std::size_t stride, const centred_lines& lines,
                            const fft_blocking& blocking) {
    const std::size_t line_count = lines.outer_count * lines.inner_count;
    const std::size_t most = widest_block(blocking);
    if (n == 1) return {{{fft_path::points, line_count, 1, 0, 0, false}}, 0};
    const bool oversized =
        n * (most + LANES) * 2 * sizeof(double) > blocking.long_block_bytes && stride * sizeof(double) < PAGE_BYTES;
    if (n >= std::max<std::size_t>(blocking.long_length, 16) && (line_count < most || oversized))
        return plan_long_pass(stride, lines, most);
    fft_pass_plan plan{{}, 0};
    std::size_t line = 0;
    while (line_count - line >= LANES) {
        const std::size_t width = std::min(most, (line_count - line) / LANES * LANES);
        add_blocks(plan, choose_fft_blocks(n, stride, width, neighbour_starts(lines, line, width)));
        line += width;
    }
    plan.left = line_count - line;
    return plan;
}

namespace {

// A pass of long lines, with one set of twiddles for all of them; a line that
// is not of unit stride is copied to a line that is, and back.
void transform_long_pass(int dir, const double* src_re, const double* src_im, double* re, double* im, std::size_t n,
                         std::size_t stride, const centred_lines& lines, const fft_pass_plan& plan,
                         const long_line_blocking& blocking) {
    std::size_t most_lines = 1;
    for (const fft_blocks& group : plan.blocks) most_lines = std::max(most_lines, group.width);
    const long_line_work work = make_long_line_work(dir, n, most_lines, blocking);
    std::unique_ptr<double[]> copy;
    line_starts starts_of{lines};
    for (const fft_blocks& group : plan.blocks)
        for (std::size_t count = 0; count < group.count; ++count) {
            const std::size_t start = starts_of.next();
            for (std::size_t l = 1; l < group.width; ++l) starts_of.next();
            if (group.path == fft_path::long_runs || stride == 1) {
                fft_long_lines(dir, src_re + start, src_im + start, re + start, im + start, group.width, stride, work,
                               blocking);
                continue;
            }
            if (!copy) copy = alloc_scratch(2 * n);
            double* copy_re = copy.get();
            double* copy_im = copy.get() + n;
            for (std::size_t k = 0; k < n; ++k) {
                copy_re[k] = src_re[start + k * stride];
                copy_im[k] = src_im[start + k * stride];
            }
            fft_long_lines(dir, copy_re, copy_im, copy_re, copy_im, 1, 1, work, blocking);
            for (std::size_t k = 0; k < n; ++k) {
                re[start + k * stride] = copy_re[k];
                im[start + k * stride] = copy_im[k];
            }
        }
}

}  // namespace

void fft_centred_pass(int dir, double* re, double* im, int length, std::size_t stride, const centred_lines& lines) {
    fft_centred_pass(dir, re, im, re, im, length, stride, lines, choose_fft_blocking(stride == 1));
}

void fft_centred_pass(int dir, const double* src_re, const double* src_im, double* re, double* im, int length,
                      std::size_t stride, const centred_lines& lines) {
    fft_centred_pass(dir, src_re, src_im, re, im, length, stride, lines, choose_fft_blocking(stride == 1));
}

// A block's lines are all read into the scratch before any is written back, so
// the source may be the destination itself.
void fft_centred_pass(int dir, const double* src_re, const double* src_im, double* re, double* im, int length,
                      std::size_t stride, const centred_lines& lines, const fft_blocking& blocking) {
    check_fft_length("axis", length);
    const std::size_t n = static_cast<std::size_t>(length);
    const fft_pass_plan plan = plan_fft_pass(n, stride, lines, blocking);
    if (!plan.blocks.empty() && plan.blocks.front().path == fft_path::points) {
        // fft_1d of one point: the inverse divides it by 1, which keeps every value but a signalling NaN's bits.
        if (dir != -1 && src_re == re && src_im == im) return;
        line_starts starts_of{lines};
        for (std::size_t line = 0; line < plan.blocks.front().width; ++line) {
            const std::size_t at = starts_of.next();
            re[at] = dir == -1 ? src_re[at] / 1.0 : src_re[at];
            im[at] = dir == -1 ? src_im[at] / 1.0 : src_im[at];
        }
        return;
    }
    if (!plan.blocks.empty() &&
        (plan.blocks.front().path == fft_path::long_line || plan.blocks.front().path == fft_path::long_runs)) {
        transform_long_pass(dir, src_re, src_im, re, im, n, stride, lines, plan, blocking.long_lines);
        return;
    }
    const fft_tables tables = make_fft_tables(length);
    const std::size_t half = n / 2;
    // Halves exchanged on the way in and out: the centre element goes to 0 and back.
    std::vector<std::size_t> exchanged(n);
    for (std::size_t k = 0; k < n; ++k) exchanged[k] = ((k + half) & (n - 1)) * stride;
    std::vector<double> ws(std::max<std::size_t>(half, 1));
    for (std::size_t k = 0; k < half; ++k) ws[k] = static_cast<double>(dir) * tables.sin_tbl[k];
    const twiddles t{ws.data(), tables.cos_tbl.data()};
    const bool scale = dir == -1;
    const double inverse_n = 1.0 / static_cast<double>(n);

    // Blocks as wide as the plan's widest (its first), padded so that elements a
    // power of two apart do not all fall in the same cache sets, the imaginary
    // half one cache line further for the same reason.
    const std::size_t widest = plan.blocks.empty() ? 0 : plan.blocks.front().width;
    const std::size_t ld = widest + LANES;
    const std::size_t im_at = n * ld + CACHE_LINE_BYTES / sizeof(double);
    // Left unset: every place a block reads is written by its gather first (the
    // lanes past a narrower block by the wider ones before it), but for the
    // padding, which the scatter of rows reads (and drops) with the last lanes
    // of a row; it is set to 0.0 once.
    const std::unique_ptr<double[]> scratch = alloc_scratch(plan.blocks.empty() ? 0 : im_at + n * ld);
    if (!plan.blocks.empty())
        for (std::size_t k = 0; k < n; ++k) {
            std::fill(scratch.get() + k * ld + widest, scratch.get() + (k + 1) * ld, 0.0);
            std::fill(scratch.get() + im_at + k * ld + widest, scratch.get() + im_at + (k + 1) * ld, 0.0);
        }
    line_starts starts_of{lines};
    std::vector<std::size_t> starts(widest);
    for (const fft_blocks& group : plan.blocks)
        for (std::size_t count = 0; count < group.count; ++count) {
            const line_block b{scratch.get(), scratch.get() + im_at, ld, group.width};
            for (std::size_t l = 0; l < group.width; ++l) starts[l] = starts_of.next();
            const fused_stages fused{group.gather_stages, group.scatter_stages != 0};
            switch (group.path) {
                case fft_path::rows:
                    if (group.gather_stages == 1)
                        gather_rows_first_stage(b, src_re, src_im, starts.data(), n, t);
                    else
                        gather_rows(b, src_re, src_im, starts.data(), n);
                    if (group.unrolled)
                        transform_row_block(b, n, blocking.leaf, t, fused);
                    else
                        transform_block(b, n, blocking.leaf, t, fused);
                    scatter_rows(b, re, im, starts.data(), n, tables.bitrev.data(), scale, inverse_n);
                    break;
                case fft_path::runs:
                    if (group.gather_stages == 2)
                        gather_runs_first_pair(b, src_re + starts[0], src_im + starts[0], exchanged.data(), n, t);
                    else
                        gather_runs(b, src_re + starts[0], src_im + starts[0], exchanged.data(), n);
                    transform_block(b, n, blocking.leaf, t, fused);
                    if (group.scatter_stages != 0)
                        scatter_runs_last(b, re + starts[0], im + starts[0], exchanged.data(), n, tables.bitrev.data(),
                                          t, scale, inverse_n);
                    else
                        scatter_runs(b, re + starts[0], im + starts[0], exchanged.data(), n, tables.bitrev.data(),
                                     scale, inverse_n);
                    break;
                case fft_path::lane_by_lane:
                    gather_lanes(b, src_re, src_im, starts.data(), exchanged.data(), n);
                    transform_block(b, n, blocking.leaf, t, fused);
                    scatter_lanes(b, re, im, starts.data(), exchanged.data(), n, tables.bitrev.data(), scale,
                                  inverse_n);
                    break;
                case fft_path::long_line:
                case fft_path::long_runs:
                case fft_path::points:  // planned only for passes of such lines alone
                    break;
            }
        }
    std::vector<double> line_re(plan.left > 0 ? n : 0), line_im(plan.left > 0 ? n : 0);
    for (std::size_t line = 0; line < plan.left; ++line) {
        const std::size_t start = starts_of.next();
        for (std::size_t k = 0; k < n; ++k) {
            line_re[k] = src_re[start + exchanged[k]];
            line_im[k] = src_im[start + exchanged[k]];
        }
        fft_1d(dir, length, line_re.data(), line_im.data(), tables);
        for (std::size_t k = 0; k < n; ++k) {
            re[start + exchanged[k]] = line_re[k];
            im[start + exchanged[k]] = line_im[k];
        }
    }
}
