#include "wavelet_3d.h"

// A level works on its block in place inside the volume, through the volume's
// strides: each z slice is a two-dimensional region whose rows (x) and then
// columns (y) are transformed, and each y row holds bw z lines side by side.

namespace {

// The z lines side by side in one run of a slice: all of the block's when it is
// as wide as the volume, each run then a whole slice of it; otherwise the bw
// of one y row.
std::size_t z_lines_per_run(int bw, int bh, std::size_t row_stride) {
    const std::size_t w = static_cast<std::size_t>(bw);
    return w == row_stride ? w * static_cast<std::size_t>(bh) : w;
}

void level_3d(double* block, std::size_t row_stride, std::size_t slice_stride, int bw, int bh, int bd, int n,
              const double* lo, const double* hi, wavelet_step step, level_scratch& scratch) {
    for (int z = 0; z < bd; ++z) {
        double* slice = block + static_cast<std::size_t>(z) * slice_stride;
        level_region(slice, slice, row_stride, bw, bh, n, lo, hi, step, true, scratch);
    }
    const std::size_t run = z_lines_per_run(bw, bh, row_stride);
    if (run == static_cast<std::size_t>(bw)) {  // a run in each y row
        for (int y = 0; y < bh; ++y)
            transform_lines_across(block + static_cast<std::size_t>(y) * row_stride, slice_stride, bd, run, n, lo, hi,
                                   step, scratch);
        return;
    }
    transform_lines_across(block, slice_stride, bd, run, n, lo, hi, step, scratch);
}

void level_3d_block(double* block, int bw, int bh, int bd, int n, const double* lo, const double* hi,
                    wavelet_step step) {
    level_scratch scratch;
    const std::size_t w = static_cast<std::size_t>(bw);
    level_3d(block, w, w * static_cast<std::size_t>(bh), bw, bh, bd, n, lo, hi, step, scratch);
}

}  // namespace

void dwt_level_3d(double* block, int bw, int bh, int bd, int n, const double* lo, const double* hi) {
    level_3d_block(block, bw, bh, bd, n, lo, hi, wavelet_step::analysis);
}

void idwt_level_3d(double* block, int bw, int bh, int bd, int n, const double* lo, const double* hi) {
    level_3d_block(block, bw, bh, bd, n, lo, hi, wavelet_step::synthesis);
}

level_3d_paths level_3d_path(int bw, int bh, int bd, int width, int n, wavelet_step step, std::size_t tile_limit) {
    const std::size_t run = z_lines_per_run(bw, bh, static_cast<std::size_t>(width));
    return {region_path(bw, bh, n, step, tile_limit), lines_across_path(bd, run, n, step, tile_limit)};
}

void transform_multilevel_3d(double* volume, int width, int height, int depth, int n, int levels, wavelet_step step,
                             std::size_t tile_limit) {
    const wavelet_filters f = make_wavelet_filters(n);
    if (levels >= 0) return;
    check_mra_depth(levels, width, height, depth);
    level_scratch scratch;
    scratch.tile_limit = tile_limit;
    const std::size_t row_stride = static_cast<std::size_t>(width);
    const std::size_t slice_stride = row_stride * static_cast<std::size_t>(height);
    for (const auto& [bw, bh, bd] : level_blocks<3>({width, height, depth}, levels, step))
        level_3d(volume, row_stride, slice_stride, bw, bh, bd, n, f.lo.data(), f.hi.data(), step, scratch);
}

void dwt_multilevel_3d(double* volume, int width, int height, int depth, int n, int levels) {
    transform_multilevel_3d(volume, width, height, depth, n, levels, wavelet_step::analysis);
}

void idwt_multilevel_3d(double* volume, int width, int height, int depth, int n, int levels) {
    transform_multilevel_3d(volume, width, height, depth, n, levels, wavelet_step::synthesis);
}
