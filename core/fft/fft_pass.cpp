// Running a centred pass as its plan says: lines of one point kept, long lines
// handed to their own pass (fft_long.h), or the blocked way. There, lines are
// gathered a block at a time into scratch, lane b of element k at [k·ld + b],
// transformed with exactly the butterflies of fft_1d on every lane, and
// scattered back. Only the order of the work differs from fft_1d: within a
// stage the butterflies are independent, two stages are taken in one sweep
// over the data, and after a stage the two halves of a span are independent
// transforms, so large spans are split depth first until a piece fits in the
// first-level cache. The exchange of halves, the bit-reversal permutation and
// the inverse's scaling are done by the gather and the scatter, and where the
// layout allows it the first and the last stages too.
//
// The kernels are compiled for AVX2 and the baseline, not for AVX-512: on the
// processors measured the AVX-512 form of this 4-lane code, which keeps values in
// the upper registers, ran every size 10-20 % slower than the AVX2 form.
#include <algorithm>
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

void fft_centred_pass(int dir, double* re, double* im, int length, std::size_t stride, const centred_lines& lines) {
    fft_centred_pass(dir, re, im, re, im, length, stride, lines, choose_fft_blocking(stride == 1));
}

void fft_centred_pass(int dir, const double* src_re, const double* src_im, double* re, double* im, int length,
                      std::size_t stride, const centred_lines& lines) {
    fft_centred_pass(dir, src_re, src_im, re, im, length, stride, lines, choose_fft_blocking(stride == 1));
}

namespace {

// fft_1d of one point: the inverse divides it by 1, which keeps every value but a signalling NaN's bits.
void keep_points(int dir, const double* src_re, const double* src_im, double* re, double* im,
                 const centred_lines& lines) {
    if (dir != -1 && src_re == re && src_im == im) return;
    line_starts starts_of{lines};
    for (std::size_t line = 0; line < lines.outer_count * lines.inner_count; ++line) {
        const std::size_t at = starts_of.next();
        re[at] = dir == -1 ? src_re[at] / 1.0 : src_re[at];
        im[at] = dir == -1 ? src_im[at] / 1.0 : src_im[at];
    }
}

// A block's lines are all read into the scratch before any is written back, so
// the source may be the destination itself.
void run_blocks(int dir, const double* src_re, const double* src_im, double* re, double* im,
                const fft_pass_plan& plan) {
    const std::size_t n = plan->n, stride = plan->stride;
    const int length = static_cast<int>(n);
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

    // Left unset: every place a block reads is written by its gather first (the
    // lanes past a narrower block by the wider ones before it), but for the
    // padding, which the scatter of rows reads (and drops) with the last lanes
    // of a row; it is set to 0.0 once.
    const fft_block_scratch& s = plan->block_scratch;
    const std::unique_ptr<double[]> storage = alloc_scratch(s.doubles);
    for (std::size_t k = 0; k < n; ++k) {
        std::fill(storage.get() + k * s.ld + s.widest, storage.get() + (k + 1) * s.ld, 0.0);
        std::fill(storage.get() + s.im_at + k * s.ld + s.widest, storage.get() + s.im_at + (k + 1) * s.ld, 0.0);
    }
    line_starts starts_of{plan->lines};
    std::vector<std::size_t> starts(s.widest);
    for (const fft_blocks& group : plan->blocks)
        for (std::size_t count = 0; count < group.count; ++count) {
            const line_block b{storage.get(), storage.get() + s.im_at, s.ld, group.width};
            for (std::size_t l = 0; l < group.width; ++l) starts[l] = starts_of.next();
            const fused_stages fused{group.gather_stages, group.scatter_stages != 0};
            switch (group.path) {
                case fft_path::rows:
                    if (group.gather_stages == 1)
                        gather_rows_first_stage(b, src_re, src_im, starts.data(), n, t);
                    else
                        gather_rows(b, src_re, src_im, starts.data(), n);
                    if (group.unrolled)
                        transform_row_block(b, n, plan->leaf, t, fused);
                    else
                        transform_block(b, n, plan->leaf, t, fused);
                    scatter_rows(b, re, im, starts.data(), n, tables.bitrev.data(), scale, inverse_n);
                    break;
                case fft_path::runs:
                    if (group.gather_stages == 2)
                        gather_runs_first_pair(b, src_re + starts[0], src_im + starts[0], exchanged.data(), n, t);
                    else
                        gather_runs(b, src_re + starts[0], src_im + starts[0], exchanged.data(), n);
                    transform_block(b, n, plan->leaf, t, fused);
                    if (group.scatter_stages != 0)
                        scatter_runs_last(b, re + starts[0], im + starts[0], exchanged.data(), n, tables.bitrev.data(),
                                          t, scale, inverse_n);
                    else
                        scatter_runs(b, re + starts[0], im + starts[0], exchanged.data(), n, tables.bitrev.data(),
                                     scale, inverse_n);
                    break;
                case fft_path::lane_by_lane:
                    gather_lanes(b, src_re, src_im, starts.data(), exchanged.data(), n);
                    transform_block(b, n, plan->leaf, t, fused);
                    scatter_lanes(b, re, im, starts.data(), exchanged.data(), n, tables.bitrev.data(), scale,
                                  inverse_n);
                    break;
            }
        }
    std::vector<double> line_re(plan->left > 0 ? n : 0), line_im(plan->left > 0 ? n : 0);
    for (std::size_t line = 0; line < plan->left; ++line) {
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

}  // namespace

void run_fft_pass(int dir, const double* src_re, const double* src_im, double* re, double* im,
                  const fft_pass_plan& plan) {
    switch (plan->way) {
        case fft_pass_way::points:
            keep_points(dir, src_re, src_im, re, im, plan->lines);
            return;
        case fft_pass_way::blocks:
            run_blocks(dir, src_re, src_im, re, im, plan);
            return;
        case fft_pass_way::long_lines:
            plan.run_long_lines(dir, src_re, src_im, re, im);
            return;
    }
}

void fft_centred_pass(int dir, const double* src_re, const double* src_im, double* re, double* im, int length,
                      std::size_t stride, const centred_lines& lines, const fft_blocking& blocking) {
    run_fft_pass(dir, src_re, src_im, re, im, plan_fft_pass(static_cast<std::size_t>(length), stride, lines, blocking));
}
