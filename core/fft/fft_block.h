// The block of lines that the transforms work on, and what every way of the
// FFT shares: the butterflies of fft_1d on every lane of a block, the stage
// pairs and the depth-first split of spans, the twiddles (from the tables of
// fft_1d, or formed from the sine table alone), and the kernels of the blocked
// passes (fft_pass.cpp) with their gathers and scatters of rows (fft_rows.cpp)
// and of runs of neighbouring lines (fft_runs.cpp).
#pragma once

#include <bit>
#include <cstddef>
#include <type_traits>

#include "machine.h"
#include "simd.h"

namespace fft_block {

// Scratch of a block: `width` lines, element k of line b at [k·ld + b].
struct line_block {
    double* re;
    double* im;
    std::size_t ld;
    std::size_t width;
};

// Twiddles of one pass: ws[k] = dir·sin_tbl[k], wc[k] = cos_tbl[k]. The butterfly
// of row r of a span whose stage has twiddle stride s takes twiddle r·s.
struct twiddles {
    using value = double;
    const double* ws;
    const double* wc;
    CSMRI_INLINE void at(std::size_t r, std::size_t s, double& sin_part, double& cos_part) const {
        sin_part = ws[r * s];
        cos_part = wc[r * s];
    }
};

// The cosine of twiddle k from the sine table of n/4 = quarter (n ≥ 4), as
// make_fft_tables builds cos_tbl: sin_tbl[k + n/4] below n/4, −sin_tbl[k − n/4]
// from there. Every way of the transform forms its cosines by this rule, so
// that each gives the bits of fft_1d.
CSMRI_INLINE double cosine_from_sines(const double* sine, std::size_t quarter, std::size_t k) {
    return k < quarter ? sine[k + quarter] : -sine[k - quarter];
}

// from[0], from[step], from[2·step], from[3·step], for step 1 or 2.
CSMRI_INLINE void load_step(lanes& v, const double* from, std::size_t step) {
    if (step == 1) {
        load(v, from);
        return;
    }
    lanes x, y;
    load(x, from);
    load(y, from + 4);
    v = __builtin_shufflevector(x, y, 0, 2, 4, 6);
}

// The cosines of LANES twiddles k, k + step, … (step 1 or 2), which lie on one
// side of n/4.
CSMRI_INLINE void load_cosines(lanes& c, const double* sine, std::size_t quarter, std::size_t k, std::size_t step) {
    load_step(c, k < quarter ? sine + k + quarter : sine + k - quarter, step);
    if (k >= quarter) c = -c;
}

// Twiddles formed from the sine table alone, dir·sin_tbl[k] as the passes form it.
struct sine_twiddles {
    const double* sine;
    double dir;
    std::size_t quarter;  // n/4
    CSMRI_INLINE double sin_at(std::size_t k) const { return dir * sine[k]; }
    CSMRI_INLINE double cos_at(std::size_t k) const { return cosine_from_sines(sine, quarter, k); }
};

// The sines of the column stages of long lines of n points (fft_long.h), one
// table after another: the table of twiddle stride 4·2^k holds sin_tbl[m·4·2^k]
// at entry m, for m below q >> (k + 1) (q = n/4), and starts where the tables
// of the smaller strides end.
CSMRI_INLINE std::size_t stage_table_start(std::size_t q, int k) { return q - (q >> k); }

// The columns of a long line of n points: rows g elements of the line apart
// from element b on, so that row r of a stage of twiddle stride s = 4·2^k takes
// twiddle (r·g + b)·s, entry r·g + b of the stage table of that stride. With L
// lanes, lane l of a row takes entry r·g + b + l.
template <std::size_t L>
struct column_twiddles {
    using value = std::conditional_t<L == 1, double, lanes>;
    const double* stages;
    double dir;
    std::size_t q;  // n/4
    std::size_t g, b;
    CSMRI_INLINE void at(std::size_t r, std::size_t s, value& sin_part, value& cos_part) const {
        const int k = std::countr_zero(s) - 2;
        const double* sine = stages + stage_table_start(q, k);
        const std::size_t m = r * g + b;
        const std::size_t quarter = q >> (k + 2);  // n/4 in entries of this table
        if constexpr (L == 1) {
            sin_part = dir * sine[m];
            cos_part = cosine_from_sines(sine, quarter, m);
        } else {
            // The lanes lie on one side of n/4: b and the quarter are multiples of LANES.
            load(sin_part, sine + m);
            sin_part = sin_part * dir;
            load_cosines(cos_part, sine, quarter, m, 1);
        }
    }
};

// The butterfly of fft_1d on every lane: a becomes a + b, b becomes (a − b) turned
// by w, one twiddle for all lanes (double) or one per lane (lanes).
template <typename W>
CSMRI_INLINE void butterfly(lanes& ar, lanes& ai, lanes& br, lanes& bi, const W& ws, const W& wc) {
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
CSMRI_INLINE std::size_t width_of(const line_block& b) {
    return W != 0 ? W : b.width;
}

// Elements a and a + half, twiddle (ws, wc).
template <std::size_t W, typename V>
CSMRI_INLINE void butterfly_pair(line_block b, std::size_t a, std::size_t half, const V& ws, const V& wc) {
    double* pr = b.re + a * b.ld;
    double* pi = b.im + a * b.ld;
    double* qr = pr + half * b.ld;
    double* qi = pi + half * b.ld;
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
template <std::size_t W, typename T = twiddles>
CSMRI_INLINE void stage_pair(line_block b, std::size_t j, std::size_t m, std::size_t s, const T& t) {
    const std::size_t q = m / 4;
    const std::size_t step = q * b.ld;
    for (std::size_t i = 0; i < q; ++i) {
        typename T::value ws1, wc1, ws2, wc2, ws3, wc3;
        t.at(i, s, ws1, wc1);
        t.at(i + q, s, ws2, wc2);
        t.at(i, 2 * s, ws3, wc3);
        // Element i of the first quarter; the other three lie step, 2·step and 3·step on.
        double* first_re = b.re + (j + i) * b.ld;
        double* first_im = b.im + (j + i) * b.ld;
        for (std::size_t v = 0; v < width_of<W>(b); v += LANES) {
            double* r0 = first_re + v;
            double* i0 = first_im + v;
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
template <std::size_t W, typename T = twiddles>
CSMRI_INLINE void finish_span(line_block b, std::size_t j, std::size_t m, std::size_t s, const T& t, bool leave_last) {
    std::size_t span = m;
    for (; span >= (leave_last ? 8 : 4); span /= 4, s *= 4)
        for (std::size_t p = j; p < j + m; p += span) stage_pair<W>(b, p, span, s, t);
    if (span == 2 && !leave_last) {
        typename T::value ws, wc;
        t.at(0, s, ws, wc);
        for (std::size_t p = j; p < j + m; p += 2) butterfly_pair<W>(b, p, 1, ws, wc);
    }
}

// Each vector times the factor: the inverse's 1/n, a power of two, so x·(1/n) is x/n to the bit.
template <typename... V>
CSMRI_INLINE void scale_lanes(double factor, V&... x) {
    ((x = x * factor), ...);
}

// Whether fft_1d of n points (a power of two) has an odd number of stages,
// log2 n: the stage left over after the pairs.
CSMRI_INLINE bool odd_stage_count(std::size_t n) { return std::countr_zero(n) % 2 == 1; }

// How much of the transform a path's gather and scatter do on the way.
struct fused_stages {
    int first;  // stages the gather did: none, the first, or the stage pair on the whole span
    bool last;  // the scatter does the stages on spans of 4 or 2
};

// The stages of fft_1d on every line of the block but those the gather and the
// scatter do, spans split depth first down to leaf elements. The first stage has
// twiddle stride s0: 1 for a whole line, more for the part of one that a block holds.
template <std::size_t W, typename T = twiddles>
CSMRI_INLINE void transform_lines(line_block b, std::size_t n, std::size_t leaf, const T& t, fused_stages fused,
                                  std::size_t s0 = 1) {
    struct span {
        std::size_t j, m, s;
    };
    span pending[3 * 8 * sizeof(std::size_t) + 4];
    std::size_t top = 0;
    // After the first stage the halves are independent transforms, after the first two the quarters.
    const std::size_t parts = fused.first == 2 ? 4 : fused.first == 1 ? 2 : 1;
    for (std::size_t k = parts; k-- > 0;) pending[top++] = {k * (n / parts), n / parts, parts * s0};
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

// The leaf of blocks whose rows hold `row_values` values: the largest span of
// rows that, with the span beside it, stays in the first-level budget.
inline std::size_t leaf_in_l1(std::size_t row_values) {
    std::size_t leaf = 2;
    while (2 * leaf * row_values * 2 * sizeof(double) <= L1_BUDGET_BYTES) leaf *= 2;
    return leaf;
}

// Blocks of ROW_BLOCK lines, the width rows take.
constexpr std::size_t ROW_BLOCK = 8;

// The kernels, each compiled for AVX2 and the baseline.
void transform_block(line_block b, std::size_t n, std::size_t leaf, twiddles t, fused_stages fused);
void transform_row_block(line_block b, std::size_t n, std::size_t leaf, twiddles t, fused_stages fused);

// Rows: lines of unit stride, four at a time.
void gather_rows(line_block b, const double* re, const double* im, const std::size_t* starts, std::size_t n);
void gather_rows_first_stage(line_block b, const double* re, const double* im, const std::size_t* starts, std::size_t n,
                             twiddles t);
void scatter_rows(line_block b, double* re, double* im, const std::size_t* starts, std::size_t n, const int* bitrev,
                  bool scale, double inverse_n);

// Runs: lines whose starts are neighbours, element k of every line one run.
void gather_runs(line_block b, const double* re, const double* im, const std::size_t* offsets, std::size_t n);
void scatter_runs(line_block b, double* re, double* im, const std::size_t* offsets, std::size_t n, const int* bitrev,
                  bool scale, double inverse_n);
void gather_runs_first_pair(line_block b, const double* re, const double* im, const std::size_t* offsets, std::size_t n,
                            twiddles t);
void scatter_runs_last(line_block b, double* re, double* im, const std::size_t* offsets, std::size_t n,
                       const int* bitrev, twiddles t, bool scale, double inverse_n);

}  // namespace fft_block
