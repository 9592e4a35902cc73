// Runs of neighbouring lines (columns) into the block and back: the exchange of
// halves, the first stage pair and the last stages, the bit-reversal placement
// and the scaling on the way.
#include <algorithm>
#include <cstring>

#include "fft_block.h"
#include "machine.h"

namespace fft_block {

// Lines whose starts are neighbours (columns): element k of every line is one run
// of `width` values, copied whole. The rows of later elements are fetched
// FETCH_AHEAD rows ahead, for they lie a page or more apart and no hardware
// prefetcher follows them; one fetch for each cache line of a run.
CSMRI_INLINE void fetch_run(const double* p, std::size_t width, int write) {
    for (std::size_t v = 0; v < width; v += CACHE_LINE_BYTES / sizeof(double)) {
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
            if (scale) scale_lanes(inverse_n, x, y);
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
CSMRI_INLINE void stage_pair_runs(const four_runs& r, std::size_t width, const double (&w)[6], bool scale,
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
        if (scale) scale_lanes(inverse_n, ar, ai, br, bi, cr, ci, dr, di);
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
    if (!odd_stage_count(n)) {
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
            if (scale) scale_lanes(inverse_n, ar, ai, br, bi);
            store(to_re0 + v, ar);
            store(to_im0 + v, ai);
            store(to_re1 + v, br);
            store(to_im1 + v, bi);
        }
    }
}

}  // namespace fft_block
