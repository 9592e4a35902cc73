/*
 * Checks the wavelet parameters and builds the filter pair from a row of the Daubechies table; any
 * check that fails ends the run through fail, with a message and the offending value. The image
 * check tests the sides, then the filter length, then the depth against each side, so the
 * transforms can assume an even filter length and, at every level, even sides.
 */
#include <cmath>
#include <string>

#include "wavelet.h"

// The bound 2·DAUB_ROWS keeps the row index n/2, used by make_wavelet_filters, inside daub_table.
bool is_wavelet_filter_length(int n) { return n >= 2 && n <= 2 * DAUB_ROWS && n % 2 == 0; }

void check_wavelet_filter_length(int n) {
    if (!is_wavelet_filter_length(n))
        fail("wavelet filter length not an even number from 2 to 20", std::to_string(n).c_str());
}

namespace {

// Each level halves the side; a level that met an odd side would transform
// blocks the synthesis never visits, so the pair would not invert.
void check_mra_side(int mra_depth, int size, const char* axis) {
    long long side = size;
    // The negation is done in long long so that the most negative int does not overflow; a depth
    // of 0 or more runs no level and always passes. For example, size 12 at depth −3 gives sides
    // 12 and 6, then stops at 3, which is odd.
    for (long long level = 0; level < -static_cast<long long>(mra_depth); ++level) {
        if (side < 2 || side % 2 != 0) {
            const std::string detail =
                "mra_depth " + std::to_string(mra_depth) + ", " + axis + " " + std::to_string(size);
            fail("multiresolution depth too deep for the size", detail.c_str());
        }
        side /= 2;
    }
}

}  // namespace

void check_mra_depth(int mra_depth, int width, int height) {
    check_mra_side(mra_depth, width, "width");
    check_mra_side(mra_depth, height, "height");
}

void check_mra_depth(int mra_depth, int width, int height, int depth) {
    check_mra_depth(mra_depth, width, height);
    check_mra_side(mra_depth, depth, "depth");
}

wavelet_filters make_wavelet_filters(int n) {
    check_wavelet_filter_length(n);
    wavelet_filters f{alloc_doubles(static_cast<std::size_t>(n)), alloc_doubles(static_cast<std::size_t>(n))};
    const double* row = daub_table[n / 2];
    for (int i = 0; i < n; ++i) f.lo[static_cast<std::size_t>(i)] = row[i];
    // The detail filter is the reversed lowpass row with every odd place negated: for n = 4, hi =
    // {lo[3], −lo[2], lo[1], −lo[0]}.
    for (int i = 0; i < n; ++i) f.hi[static_cast<std::size_t>(i)] = std::pow(-1.0, i) * row[n - 1 - i];
    return f;
}

void check_wavelet_image(int width, int height, int n, int mra_depth) {
    // A zero or negative side is rejected here even at a depth that asks for no level, which
    // check_mra_depth alone would let through.
    if (width <= 0 || height <= 0)
        fail("empty image", (std::to_string(width) + " x " + std::to_string(height)).c_str());
    check_wavelet_filter_length(n);
    check_mra_depth(mra_depth, width, height);
}
