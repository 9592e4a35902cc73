// Rows into the block and back: the exchange of halves, the first stage when the
// stage count is odd, the bit-reversal placement and the scaling on the way.
#include <algorithm>
#include <cstring>

#include "fft_block.h"

namespace fft_block {

// Two low halves side by side, [x0 x1 y0 y1]: the second half is taken straight
// from memory (an insertion of 128 bits), which leaves the shuffle unit to the
// interleaving that follows.
CSMRI_INLINE void low_halves(lanes& t, const double* x, const double* y) {
    lanes a, b;
    load(a, x);
    load(b, y);
    t = __builtin_shufflevector(a, b, 0, 1, 4, 5);
}

// [t0 t1] interleaved by lanes: (t0[0] t1[0] t0[2] t1[2]) and (t0[1] t1[1] t0[3] t1[3]).
CSMRI_INLINE void interleave(const lanes& t0, const lanes& t1, lanes& even, lanes& odd) {
    even = __builtin_shufflevector(t0, t1, 0, 4, 2, 6);
    odd = __builtin_shufflevector(t0, t1, 1, 5, 3, 7);
}

// Lines of unit stride into the block, four lines by four elements at a time.
// Needs n ≥ 8, so that the exchanged places of four elements from a multiple of
// four are four neighbours. Elements p + 2 and p + 3 are read from p + 2, but at
// the end of a line, where that would read past it, from p.
CSMRI_CLONES("avx2", "default")
void gather_rows(line_block b, const double* re, const double* im, const std::size_t* starts, std::size_t n) {
    const std::size_t half = n / 2;
    for (std::size_t l = 0; l < b.width; l += LANES)
        for (std::size_t k = 0; k < n; k += 4) {
            const std::size_t p = (k + half) & (n - 1);
            for (int part = 0; part < 2; ++part) {
                const double* from = part == 0 ? re : im;
                double* to = (part == 0 ? b.re : b.im) + k * b.ld + l;
                const double* x0 = from + starts[l] + p;
                const double* x1 = from + starts[l + 1] + p;
                const double* x2 = from + starts[l + 2] + p;
                const double* x3 = from + starts[l + 3] + p;
                lanes t0, t1, t2, t3;
                low_halves(t0, x0, x2);
                low_halves(t1, x1, x3);
                if (p + 4 < n) {
                    low_halves(t2, x0 + 2, x2 + 2);
                    low_halves(t3, x1 + 2, x3 + 2);
                } else {
                    lanes a0, a1, a2, a3;
                    load(a0, x0);
                    load(a1, x1);
                    load(a2, x2);
                    load(a3, x3);
                    t2 = __builtin_shufflevector(a0, a2, 2, 3, 6, 7);
                    t3 = __builtin_shufflevector(a1, a3, 2, 3, 6, 7);
                }
                lanes e0, e1, e2, e3;
                interleave(t0, t1, e0, e1);
                interleave(t2, t3, e2, e3);
                store(to, e0);
                store(to + b.ld, e1);
                store(to + 2 * b.ld, e2);
                store(to + 3 * b.ld, e3);
            }
        }
}

// Elements p and p + 1 of four lines as two vectors; at the end of a line, where
// reading four from p would pass it, read from p − 2.
CSMRI_INLINE void two_elements(const double* from, const std::size_t* line, std::size_t p, bool at_end, lanes& e0,
                               lanes& e1) {
    const double* x0 = from + line[0] + p;
    const double* x1 = from + line[1] + p;
    const double* x2 = from + line[2] + p;
    const double* x3 = from + line[3] + p;
    lanes t0, t1;
    if (at_end) {
        lanes a0, a1, a2, a3;
        load(a0, x0 - 2);
        load(a1, x1 - 2);
        load(a2, x2 - 2);
        load(a3, x3 - 2);
        t0 = __builtin_shufflevector(a0, a2, 2, 3, 6, 7);
        t1 = __builtin_shufflevector(a1, a3, 2, 3, 6, 7);
    } else {
        low_halves(t0, x0, x2);
        low_halves(t1, x1, x3);
    }
    interleave(t0, t1, e0, e1);
}

// gather_rows with the first stage of fft_1d on the way: elements k and k + n/2,
// read from places k + n/2 and k of the line, go through the butterfly with
// twiddle k. Needs n ≥ 8. Two elements of four lines at a time, of both halves,
// real and imaginary parts: eight vectors.
CSMRI_INLINE void first_stage_rows(line_block b, const double* re, const double* im, const std::size_t* line,
                                   std::size_t i, std::size_t n, twiddles t, bool at_end) {
    const std::size_t half = n / 2;
    lanes ar0, ar1, ai0, ai1, br0, br1, bi0, bi1;  // elements i, i + 1 (a) and i + n/2, i + n/2 + 1 (b)
    two_elements(re, line, i + half, at_end, ar0, ar1);
    two_elements(im, line, i + half, at_end, ai0, ai1);
    two_elements(re, line, i, false, br0, br1);
    two_elements(im, line, i, false, bi0, bi1);
    butterfly(ar0, ai0, br0, bi0, t.ws[i], t.wc[i]);
    butterfly(ar1, ai1, br1, bi1, t.ws[i + 1], t.wc[i + 1]);
    store(b.re + i * b.ld, ar0);
    store(b.im + i * b.ld, ai0);
    store(b.re + (i + 1) * b.ld, ar1);
    store(b.im + (i + 1) * b.ld, ai1);
    store(b.re + (i + half) * b.ld, br0);
    store(b.im + (i + half) * b.ld, bi0);
    store(b.re + (i + half + 1) * b.ld, br1);
    store(b.im + (i + half + 1) * b.ld, bi1);
}

CSMRI_CLONES("avx2", "default")
void gather_rows_first_stage(line_block b, const double* re, const double* im, const std::size_t* starts, std::size_t n,
                             twiddles t) {
    const std::size_t half = n / 2;
    for (std::size_t l = 0; l < b.width; l += LANES) {
        const line_block lane_block{b.re + l, b.im + l, b.ld, LANES};
        for (std::size_t k = 0; k < half; k += 4) {
            first_stage_rows(lane_block, re, im, starts + l, k, n, t, false);
            first_stage_rows(lane_block, re, im, starts + l, k + 2, n, t, k + 4 == half);
        }
    }
}

// The transformed block back into lines of unit stride: element k from place
// bitrev[k], scaled when asked. Lanes 2 and 3 of a place are read from lane 2,
// with two lanes past them: of the next four lines, or of the padding that ends
// every row of the block.
CSMRI_CLONES("avx2", "default")
void scatter_rows(line_block b, double* re, double* im, const std::size_t* starts, std::size_t n, const int* bitrev,
                  bool scale, double inverse_n) {
    const std::size_t half = n / 2;
    for (std::size_t l = 0; l < b.width; l += LANES)
        for (std::size_t k = 0; k < n; k += 4) {
            const std::size_t p = (k + half) & (n - 1);
            for (int part = 0; part < 2; ++part) {
                const double* from = (part == 0 ? b.re : b.im) + l;
                double* to = part == 0 ? re : im;
                const double* e0 = from + static_cast<std::size_t>(bitrev[k]) * b.ld;
                const double* e1 = from + static_cast<std::size_t>(bitrev[k + 1]) * b.ld;
                const double* e2 = from + static_cast<std::size_t>(bitrev[k + 2]) * b.ld;
                const double* e3 = from + static_cast<std::size_t>(bitrev[k + 3]) * b.ld;
                lanes t0, t1, t2, t3;
                low_halves(t0, e0, e2);
                low_halves(t1, e1, e3);
                low_halves(t2, e0 + 2, e2 + 2);
                low_halves(t3, e1 + 2, e3 + 2);
                lanes a0, a1, a2, a3;
                interleave(t0, t1, a0, a1);
                interleave(t2, t3, a2, a3);
                if (scale) scale_lanes(inverse_n, a0, a1, a2, a3);
                store(to + starts[l] + p, a0);
                store(to + starts[l + 1] + p, a1);
                store(to + starts[l + 2] + p, a2);
                store(to + starts[l + 3] + p, a3);
            }
        }
}

}  // namespace fft_block
