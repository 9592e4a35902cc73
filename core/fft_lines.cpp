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
#include "fft_blocking.h"
#include "simd.h"

namespace {

#define FFT_INLINE inline __attribute__((always_inline))

// Scratch of a block: `width` lines, element k of line b at [k·ld + b].
struct line_block {
    double* re;
    double* im;
    std::size_t ld;
    std::size_t width;
};

// Twiddles of one pass: ws[k] = dir·sin_tbl[k], wc[k] = cos_tbl[k].
struct twiddles {
    const double* ws;
    const double* wc;
};

// Through memcpy, for pointers of any alignment; by reference, for no vector
// passes through a function boundary of the baseline form.
FFT_INLINE void load(lanes& v, const double* p) { std::memcpy(&v, p, sizeof v); }
FFT_INLINE void store(double* p, const lanes& v) { std::memcpy(p, &v, sizeof v); }

// The butterfly of fft_1d on every lane: a becomes a + b, b becomes (a − b) turned by w.
FFT_INLINE void butterfly(lanes& ar, lanes& ai, lanes& br, lanes& bi, double ws, double wc) {
    const lanes dr = ar - br;
    const lanes di = ai - bi;
    ar = ar + br;
    ai = ai + bi;
    br = di * ws + dr * wc;
    bi = di * wc - dr * ws;
}

// The kernels below take the block width as W, or from the block when W is 0:
// a width known when compiling lets the loops over lanes unroll.
template <std::size_t W>
FFT_INLINE std::size_t width_of(const line_block& b) {
    return W != 0 ? W : b.width;
}

// Elements a and a + half, twiddle k.
template <std::size_t W>
FFT_INLINE void butterfly_pair(line_block b, std::size_t a, std::size_t half, twiddles t, std::size_t k) {
    double* pr = b.re + a * b.ld;
    double* pi = b.im + a * b.ld;
    double* qr = pr + half * b.ld;
    double* qi = pi + half * b.ld;
    const double ws = t.ws[k], wc = t.wc[k];
    for (std::size_t v = 0; v < width_of<W>(b); v += LANES) {
        lanes ar, ai, br, bi;
        load(ar, pr + v);
        load(ai, pi + v);
        load(br, qr + v);
        load(bi, qi + v);
        butterfly(ar, ai, br, bi, ws, wc);
        store(pr + v, ar);
        store(pi + v, ai);
        store(qr + v, br);
        store(qi + v, bi);
    }
}

// Two stages in one sweep over a span of m = 4q elements from j, twiddle stride s:
// element i of each quarter goes through the first stage's butterflies (i, i + 2q)
// and (i + q, i + 3q), then the next stage's (i, i + q) and (i + 2q, i + 3q).
template <std::size_t W>
FFT_INLINE void stage_pair(line_block b, std::size_t j, std::size_t m, std::size_t s, twiddles t) {
    const std::size_t q = m / 4;
    const std::size_t step = q * b.ld;
    for (std::size_t i = 0; i < q; ++i) {
        const double ws1 = t.ws[i * s], wc1 = t.wc[i * s];
        const double ws2 = t.ws[(i + q) * s], wc2 = t.wc[(i + q) * s];
        const double ws3 = t.ws[2 * i * s], wc3 = t.wc[2 * i * s];
        double* r = b.re + (j + i) * b.ld;
        double* m_im = b.im + (j + i) * b.ld;
        for (std::size_t v = 0; v < width_of<W>(b); v += LANES) {
            double* r0 = r + v;
            double* i0 = m_im + v;
            lanes ar, ai, br, bi, cr, ci, dr, di;
            load(ar, r0);
            load(ai, i0);
            load(br, r0 + step);
            load(bi, i0 + step);
            load(cr, r0 + 2 * step);
            load(ci, i0 + 2 * step);
            load(dr, r0 + 3 * step);
            load(di, i0 + 3 * step);
            butterfly(ar, ai, cr, ci, ws1, wc1);
            butterfly(br, bi, dr, di, ws2, wc2);
            butterfly(ar, ai, br, bi, ws3, wc3);
            butterfly(cr, ci, dr, di, ws3, wc3);
            store(r0, ar);
            store(i0, ai);
            store(r0 + step, br);
            store(i0 + step, bi);
            store(r0 + 2 * step, cr);
            store(i0 + 2 * step, ci);
            store(r0 + 3 * step, dr);
            store(i0 + 3 * step, di);
        }
    }
}

// Every remaining stage of the span of m elements from j, twiddle stride s, stage
// by stage; with `leave_last`, all but the last one or two, which are left to the
// scatter (the stage pair on spans of 4, or the stage on spans of 2).
template <std::size_t W>
FFT_INLINE void finish_span(line_block b, std::size_t j, std::size_t m, std::size_t s, twiddles t, bool leave_last) {
    std::size_t span = m;
    for (; span >= (leave_last ? 8 : 4); span /= 4, s *= 4)
        for (std::size_t p = j; p < j + m; p += span) stage_pair<W>(b, p, span, s, t);
    if (span == 2 && !leave_last)
        for (std::size_t p = j; p < j + m; p += 2) butterfly_pair<W>(b, p, 1, t, 0);
}

// How much of the transform a path's gather and scatter do on the way.
struct fused_stages {
    int first;  // stages the gather did: none, the first, or the stage pair on the whole span
    bool last;  // the scatter does the stages on spans of 4 or 2
};

// The stages of fft_1d on every line of the block but those the gather and the
// scatter do, spans split depth first down to leaf elements.
template <std::size_t W>
FFT_INLINE void transform_lines(line_block b, std::size_t n, std::size_t leaf, twiddles t, fused_stages fused) {
    struct span {
        std::size_t j, m, s;
    };
    span pending[3 * 8 * sizeof(std::size_t) + 4];
    std::size_t top = 0;
    // After the first stage the halves are independent transforms, after the first two the quarters.
    const std::size_t parts = fused.first == 2 ? 4 : fused.first == 1 ? 2 : 1;
    for (std::size_t k = parts; k-- > 0;) pending[top++] = {k * (n / parts), n / parts, parts};
    while (top > 0) {
        const span u = pending[--top];
        if (u.m <= leaf || u.m < 8) {
            finish_span<W>(b, u.j, u.m, u.s, t, fused.last);
            continue;
        }
        stage_pair<W>(b, u.j, u.m, u.s, t);
        const std::size_t q = u.m / 4;
        for (std::size_t k = 4; k-- > 0;) pending[top++] = {u.j + k * q, q, 4 * u.s};
    }
}

CSMRI_CLONES("avx2", "default")
void transform_block(line_block b, std::size_t n, std::size_t leaf, twiddles t, fused_stages fused) {
    transform_lines<0>(b, n, leaf, t, fused);
}

// Blocks of ROW_BLOCK lines, the width rows take.
constexpr std::size_t ROW_BLOCK = 8;
CSMRI_CLONES("avx2", "default")
void transform_row_block(line_block b, std::size_t n, std::size_t leaf, twiddles t, fused_stages fused) {
    transform_lines<ROW_BLOCK>(b, n, leaf, t, fused);
}

// Two low halves side by side, [x0 x1 y0 y1]: the second half is taken straight
// from memory (an insertion of 128 bits), which leaves the shuffle unit to the
// interleaving that follows.
FFT_INLINE void low_halves(lanes& t, const double* x, const double* y) {
    lanes a, b;
    load(a, x);
    load(b, y);
    t = __builtin_shufflevector(a, b, 0, 1, 4, 5);
}

// [t0 t1] interleaved by lanes: (t0[0] t1[0] t0[2] t1[2]) and (t0[1] t1[1] t0[3] t1[3]).
FFT_INLINE void interleave(const lanes& t0, const lanes& t1, lanes& even, lanes& odd) {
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
FFT_INLINE void two_elements(const double* from, const std::size_t* line, std::size_t p, bool at_end, lanes& e0,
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
FFT_INLINE void first_stage_rows(line_block b, const double* re, const double* im, const std::size_t* line,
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
                if (scale) {
                    a0 = a0 * inverse_n;
                    a1 = a1 * inverse_n;
                    a2 = a2 * inverse_n;
                    a3 = a3 * inverse_n;
                }
                store(to + starts[l] + p, a0);
                store(to + starts[l + 1] + p, a1);
                store(to + starts[l + 2] + p, a2);
                store(to + starts[l + 3] + p, a3);
            }
        }
}

// Lines whose starts are neighbours (columns): element k of every line is one run
// of `width` values, copied whole. The rows of later elements are fetched ahead,
// for they lie a page or more apart and no hardware prefetcher follows them.
constexpr std::size_t FETCH_AHEAD = 8;

FFT_INLINE void fetch_run(const double* p, std::size_t width, int write) {
    for (std::size_t v = 0; v < width; v += 8) {
        if (write != 0)
            __builtin_prefetch(p + v, 1);
        else
            __builtin_prefetch(p + v, 0);
    }
}

CSMRI_CLONES("avx2", "default")
void gather_runs(line_block b, const double* re, const double* im, const std::size_t* offsets, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        if (k + FETCH_AHEAD < n) {
            fetch_run(re + offsets[k + FETCH_AHEAD], b.width, 0);
            fetch_run(im + offsets[k + FETCH_AHEAD], b.width, 0);
        }
        const double* from_re = re + offsets[k];
        const double* from_im = im + offsets[k];
        double* to_re = b.re + k * b.ld;
        double* to_im = b.im + k * b.ld;
        for (std::size_t v = 0; v < b.width; v += LANES) {
            lanes x, y;
            load(x, from_re + v);
            load(y, from_im + v);
            store(to_re + v, x);
            store(to_im + v, y);
        }
    }
}

// The transformed block back as runs: element k from place bitrev[k], scaled when asked.
// n is a power of two, so 1/n is exact and x·(1/n) is x/n to the bit.
CSMRI_CLONES("avx2", "default")
void scatter_runs(line_block b, double* re, double* im, const std::size_t* offsets, std::size_t n, const int* bitrev,
                  bool scale, double inverse_n) {
    for (std::size_t k = 0; k < n; ++k) {
        if (k + FETCH_AHEAD < n) {
            fetch_run(re + offsets[k + FETCH_AHEAD], b.width, 1);
            fetch_run(im + offsets[k + FETCH_AHEAD], b.width, 1);
        }
        const std::size_t from = static_cast<std::size_t>(bitrev[k]) * b.ld;
        double* to_re = re + offsets[k];
        double* to_im = im + offsets[k];
        for (std::size_t v = 0; v < b.width; v += LANES) {
            lanes x, y;
            load(x, b.re + from + v);
            load(y, b.im + from + v);
            if (scale) {
                x = x * inverse_n;
                y = y * inverse_n;
            }
            store(to_re + v, x);
            store(to_im + v, y);
        }
    }
}

// The runs with the first and the last stages done on the way. The gather takes
// elements i, i + q, i + 2q, i + 3q (q = n/4) through the stage pair on the whole
// span; the scatter takes each span of 4 (or 2) places through the last stages
// and writes the place p as element bitrev[p]. Needs n ≥ 8.
struct four_runs {
    const double* from_re[4];
    const double* from_im[4];
    double* to_re[4];
    double* to_im[4];
};

// The stage pair of stage_pair across four runs of `width` values, twiddles
// (ws, wc) of the butterflies (0, 2) and (1, 3), then of (0, 1) and (2, 3).
FFT_INLINE void stage_pair_runs(const four_runs& r, std::size_t width, const double (&w)[6], bool scale,
                                double inverse_n) {
    for (std::size_t v = 0; v < width; v += LANES) {
        lanes ar, ai, br, bi, cr, ci, dr, di;
        load(ar, r.from_re[0] + v);
        load(ai, r.from_im[0] + v);
        load(br, r.from_re[1] + v);
        load(bi, r.from_im[1] + v);
        load(cr, r.from_re[2] + v);
        load(ci, r.from_im[2] + v);
        load(dr, r.from_re[3] + v);
        load(di, r.from_im[3] + v);
        butterfly(ar, ai, cr, ci, w[0], w[1]);
        butterfly(br, bi, dr, di, w[2], w[3]);
        butterfly(ar, ai, br, bi, w[4], w[5]);
        butterfly(cr, ci, dr, di, w[4], w[5]);
        if (scale) {
            ar = ar * inverse_n;
            ai = ai * inverse_n;
            br = br * inverse_n;
            bi = bi * inverse_n;
            cr = cr * inverse_n;
            ci = ci * inverse_n;
            dr = dr * inverse_n;
            di = di * inverse_n;
        }
        store(r.to_re[0] + v, ar);
        store(r.to_im[0] + v, ai);
        store(r.to_re[1] + v, br);
        store(r.to_im[1] + v, bi);
        store(r.to_re[2] + v, cr);
        store(r.to_im[2] + v, ci);
        store(r.to_re[3] + v, dr);
        store(r.to_im[3] + v, di);
    }
}

CSMRI_CLONES("avx2", "default")
void gather_runs_first_pair(line_block b, const double* re, const double* im, const std::size_t* offsets, std::size_t n,
                            twiddles t) {
    const std::size_t q = n / 4;
    constexpr std::size_t ahead = FETCH_AHEAD / 4;
    for (std::size_t i = 0; i < q; ++i) {
        four_runs r;
        for (std::size_t e = 0; e < 4; ++e) {
            const std::size_t k = i + e * q;
            if (i + ahead < q) {
                fetch_run(re + offsets[k + ahead], b.width, 0);
                fetch_run(im + offsets[k + ahead], b.width, 0);
            }
            r.from_re[e] = re + offsets[k];
            r.from_im[e] = im + offsets[k];
            r.to_re[e] = b.re + k * b.ld;
            r.to_im[e] = b.im + k * b.ld;
        }
        const double w[6] = {t.ws[i], t.wc[i], t.ws[i + q], t.wc[i + q], t.ws[2 * i], t.wc[2 * i]};
        stage_pair_runs(r, b.width, w, false, 1.0);
    }
}

CSMRI_CLONES("avx2", "default")
void scatter_runs_last(line_block b, double* re, double* im, const std::size_t* offsets, std::size_t n,
                       const int* bitrev, twiddles t, bool scale, double inverse_n) {
    std::size_t stages = 0;
    for (std::size_t m = n; m > 1; m /= 2) ++stages;
    if (stages % 2 == 0) {
        // Spans of 4: butterflies (0, 2) with twiddle 0 and (1, 3) with twiddle n/4, then (0, 1) and (2, 3).
        const double w[6] = {t.ws[0], t.wc[0], t.ws[n / 4], t.wc[n / 4], t.ws[0], t.wc[0]};
        constexpr std::size_t ahead = FETCH_AHEAD / 4;
        for (std::size_t p = 0; p < n; p += 4) {
            four_runs r;
            for (std::size_t e = 0; e < 4; ++e) {
                if (p + 4 * ahead < n) {
                    fetch_run(re + offsets[bitrev[p + 4 * ahead + e]], b.width, 1);
                    fetch_run(im + offsets[bitrev[p + 4 * ahead + e]], b.width, 1);
                }
                r.from_re[e] = b.re + (p + e) * b.ld;
                r.from_im[e] = b.im + (p + e) * b.ld;
                r.to_re[e] = re + offsets[bitrev[p + e]];
                r.to_im[e] = im + offsets[bitrev[p + e]];
            }
            stage_pair_runs(r, b.width, w, scale, inverse_n);
        }
        return;
    }
    // Spans of 2: one butterfly with twiddle 0.
    const double ws = t.ws[0], wc = t.wc[0];
    constexpr std::size_t ahead = FETCH_AHEAD / 2;
    for (std::size_t p = 0; p < n; p += 2) {
        if (p + 2 * ahead < n)
            for (std::size_t e = 0; e < 2; ++e) {
                fetch_run(re + offsets[bitrev[p + 2 * ahead + e]], b.width, 1);
                fetch_run(im + offsets[bitrev[p + 2 * ahead + e]], b.width, 1);
            }
        const double* from_re = b.re + p * b.ld;
        const double* from_im = b.im + p * b.ld;
        double* to_re0 = re + offsets[bitrev[p]];
        double* to_im0 = im + offsets[bitrev[p]];
        double* to_re1 = re + offsets[bitrev[p + 1]];
        double* to_im1 = im + offsets[bitrev[p + 1]];
        for (std::size_t v = 0; v < b.width; v += LANES) {
            lanes ar, ai, br, bi;
            load(ar, from_re + v);
            load(ai, from_im + v);
            load(br, from_re + b.ld + v);
            load(bi, from_im + b.ld + v);
            butterfly(ar, ai, br, bi, ws, wc);
            if (scale) {
                ar = ar * inverse_n;
                ai = ai * inverse_n;
                br = br * inverse_n;
                bi = bi * inverse_n;
            }
            store(to_re0 + v, ar);
            store(to_im0 + v, ai);
            store(to_re1 + v, br);
            store(to_im1 + v, bi);
        }
    }
}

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
    constexpr std::size_t leaf_bytes = 1 << 14;  // a leaf and its neighbours stay in L1
    // Rows are read four at a time whatever the width, and eight keep the block of
    // the longest rows in L2; columns are read a run of `width` neighbours per row,
    // so wide blocks make each cache line and page visited count (64 measured best
    // from 128 to 4096 rows: wider ones leave L2).
    const std::size_t width = unit_stride ? ROW_BLOCK : 64;
    std::size_t leaf = 2;
    while (2 * leaf * width * 2 * sizeof(double) <= leaf_bytes) leaf *= 2;
    return {width, leaf};
}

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
    const fft_tables tables = make_fft_tables(length);
    const std::size_t n = static_cast<std::size_t>(length);
    const std::size_t half = n / 2;
    const std::size_t line_count = lines.outer_count * lines.inner_count;
    // The starts of the lines in order, inner index fastest.
    std::size_t outer = 0, inner = 0;
    auto next_start = [&] {
        const std::size_t start = outer * lines.outer_step + inner * lines.inner_step;
        if (++inner == lines.inner_count) inner = 0, ++outer;
        return start;
    };
    // Halves exchanged on the way in and out: the centre element goes to 0 and back.
    std::vector<std::size_t> exchanged(n);
    for (std::size_t k = 0; k < n; ++k) exchanged[k] = ((k + half) & (n - 1)) * stride;
    std::vector<double> ws(std::max<std::size_t>(half, 1));
    for (std::size_t k = 0; k < half; ++k) ws[k] = static_cast<double>(dir) * tables.sin_tbl[k];
    const twiddles t{ws.data(), tables.cos_tbl.data()};
    const bool scale = dir == -1;
    const double inverse_n = 1.0 / static_cast<double>(n);
    std::size_t stages = 0;
    for (std::size_t m = n; m > 1; m /= 2) ++stages;
    const bool odd_stages = stages % 2 == 1;

    const std::size_t most = std::max(LANES, blocking.width / LANES * LANES);
    // Padded so that elements a power of two apart do not all fall in the same cache
    // sets, the imaginary half one cache line further for the same reason.
    const std::size_t ld = most + LANES;
    const std::size_t im_at = n * ld + 8;
    // Left unset: every place a block reads is written by its gather first, but for
    // the lanes past the widest block, which the scatter of rows reads (and drops)
    // with the last lanes of a row; those are set to 0.0 once.
    const std::unique_ptr<double[]> scratch = alloc_scratch(im_at + n * ld);
    const std::size_t widest = std::min(most, line_count / LANES * LANES);
    for (std::size_t k = 0; k < n; ++k) {
        std::fill(scratch.get() + k * ld + widest, scratch.get() + (k + 1) * ld, 0.0);
        std::fill(scratch.get() + im_at + k * ld + widest, scratch.get() + im_at + (k + 1) * ld, 0.0);
    }
    std::vector<std::size_t> starts(most);
    std::size_t line = 0;
    while (line_count - line >= LANES) {
        const std::size_t width = std::min(most, (line_count - line) / LANES * LANES);
        const line_block b{scratch.get(), scratch.get() + im_at, ld, width};
        bool adjacent = true;
        for (std::size_t l = 0; l < width; ++l) {
            starts[l] = next_start();
            adjacent = adjacent && starts[l] == starts[0] + l;
        }
        if (stride == 1 && n >= 8) {
            // With an odd number of stages the gather does the first, and pairs of stages follow.
            const fused_stages fused{odd_stages ? 1 : 0, false};
            if (odd_stages)
                gather_rows_first_stage(b, src_re, src_im, starts.data(), n, t);
            else
                gather_rows(b, src_re, src_im, starts.data(), n);
            if (width == ROW_BLOCK)
                transform_row_block(b, n, blocking.leaf, t, fused);
            else
                transform_block(b, n, blocking.leaf, t, fused);
            scatter_rows(b, re, im, starts.data(), n, tables.bitrev.data(), scale, inverse_n);
        } else if (adjacent && n >= 8) {
            gather_runs_first_pair(b, src_re + starts[0], src_im + starts[0], exchanged.data(), n, t);
            transform_block(b, n, blocking.leaf, t, {2, true});
            scatter_runs_last(b, re + starts[0], im + starts[0], exchanged.data(), n, tables.bitrev.data(), t, scale,
                              inverse_n);
        } else if (adjacent) {
            gather_runs(b, src_re + starts[0], src_im + starts[0], exchanged.data(), n);
            transform_block(b, n, blocking.leaf, t, {0, false});
            scatter_runs(b, re + starts[0], im + starts[0], exchanged.data(), n, tables.bitrev.data(), scale,
                         inverse_n);
        } else {
            gather_lanes(b, src_re, src_im, starts.data(), exchanged.data(), n);
            transform_block(b, n, blocking.leaf, t, {0, false});
            scatter_lanes(b, re, im, starts.data(), exchanged.data(), n, tables.bitrev.data(), scale, inverse_n);
        }
        line += width;
    }
    std::vector<double> line_re(n), line_im(n);
    for (; line < line_count; ++line) {
        const std::size_t start = next_start();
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
