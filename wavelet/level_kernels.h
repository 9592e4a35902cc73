// One-level steps on the top-left bw × bh region of a larger image, the form
// the multi-level drivers use: the row pass writes into a scratch block and the
// column pass writes back into the image (the synthesis the other way round), so
// no level copies its block out and back, and one scratch serves every level.
#pragma once

#include <cstddef>

#include "core.h"

// Scratch for the levels of one transform call, sized for its largest level.
struct level_scratch {
    doubles block;  // width × height: the block between the two passes
    doubles work;   // the periodically extended and split lines of one row
};
level_scratch make_level_scratch(int width, int height, int n);

// The region starts at image, its rows `stride` values apart. The steps are
// exactly dwt_level_2d / idwt_level_2d of the region copied into a block. The
// analysis reads its rows from source (image itself, or an image of the same
// layout that it leaves unchanged) and writes the coefficients into image.
void dwt_level_region(const double* source, double* image, std::size_t stride, int bw, int bh, int n, const double* lo,
                      const double* hi, level_scratch& scratch);
void idwt_level_region(double* image, std::size_t stride, int bw, int bh, int n, const double* lo, const double* hi,
                       level_scratch& scratch);

// dwt_multilevel_2d of source, with the coefficients in image and source left
// as it is: the first level reads source in place of a copy of it.
void dwt_multilevel_2d_from(const double* source, double* image, int width, int height, int n, int depth);
