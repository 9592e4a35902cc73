// Periodic Daubechies wavelet transforms of volumes, in place: one separable
// level on a contiguous block, and several levels on the low-pass corner.
#pragma once

#include <cstddef>

#include "level_kernels.h"
#include "wavelet.h"

// Passes x, then y, then z over every line of the bw × bh × bd block, for the
// synthesis as well (the same order, not reversed).
void dwt_level_3d(double* block, int bw, int bh, int bd, int n, const double* lo, const double* hi);
void idwt_level_3d(double* block, int bw, int bh, int bd, int n, const double* lo, const double* hi);

// The paths of one level of the bw × bh × bd corner block of a volume `width`
// wide: that of each z slice's region, and that of its z lines, side by side
// all of a slice's at once when the block is as wide as the volume, else the
// bw of each y row.
struct level_3d_paths {
    level_path slices;
    level_path z_lines;
    bool operator==(const level_3d_paths&) const = default;
};
level_3d_paths level_3d_path(int bw, int bh, int bd, int width, int n, wavelet_step step, std::size_t tile_limit);

// levels: a negative count, −4 is four levels, each on the corner sub-volume
// left by the previous one; 0 or more leaves the volume unchanged.
void dwt_multilevel_3d(double* volume, int width, int height, int depth, int n, int levels);
void idwt_multilevel_3d(double* volume, int width, int height, int depth, int n, int levels);

// Either multi-level transform, with tiles of at most tile_limit values where
// a strip allows.
void transform_multilevel_3d(double* volume, int width, int height, int depth, int n, int levels, wavelet_step step,
                             std::size_t tile_limit = TILE_DOUBLES);
