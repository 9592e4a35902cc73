// How the centred passes group their lines: shown to the tests, so that small
// inputs can be sent down every path that large ones take.
#pragma once

#include <cstddef>

#include "core.h"
#include "simd.h"

struct fft_blocking {
    std::size_t width;  // lines transformed together, a multiple of LANES
    std::size_t leaf;   // sub-transforms of at most this many elements run their last stages in one go
};

// The grouping a pass uses, for lines of unit stride (rows) or not (columns).
fft_blocking choose_fft_blocking(bool unit_stride);

// fft_centred_pass from a source with a given grouping (the source may be re and im).
void fft_centred_pass(int dir, const double* src_re, const double* src_im, double* re, double* im, int length,
                      std::size_t stride, const centred_lines& lines, const fft_blocking& blocking);
