// The small array operations that the POCS, TV+POCS, conjugate-gradient,
// linear and one-dimensional programs share, with their exact arithmetic.
#pragma once

#include <cmath>
#include <cstddef>

#include "simd.h"

// Signed maximum, scanned from element 0; only a strictly greater element replaces it.
inline double find_max_plain(const double* values, std::size_t n) {
    double m = values[0];
    for (std::size_t i = 1; i < n; ++i)
        if (values[i] > m) m = values[i];
    return m;
}

// The same result as find_max_plain, from LANES interleaved scans: each lane
// starts at element 0 and keeps its value unless a later one is strictly greater
// (a NaN never replaces), so it holds its first largest element. The earliest of
// equal lanes is the answer; only +0.0 against -0.0 can make equal lanes differ,
// and then the plain scan decides.
inline double find_max(const double* values, std::size_t n) {
    const double first = values[0];
    if (n < 2 * LANES + 1 || first != first) return find_max_plain(values, n);
    lanes most;
    fill(most, first);
    std::size_t i = 1;
    for (; i + LANES <= n; i += LANES) {
        lanes v;
        load(v, values + i);
        most = v > most ? v : most;
    }
    double m = most[0];
    for (std::size_t j = 1; j < LANES; ++j)
        if (most[j] > m) m = most[j];
    for (std::size_t j = 0; j < LANES; ++j)
        if (most[j] == m && std::signbit(most[j]) != std::signbit(m)) return find_max_plain(values, n);
    for (; i < n; ++i)
        if (values[i] > m) m = values[i];
    return m;
}

// x becomes +0.0 when t > |x|, otherwise ((|x| − t) / |x|) · x. An exact zero
// under t ≤ 0 stays as it is instead of becoming 0/0; a NaN t still gives NaN.
// A NaN result is the quotient's NaN: which NaN a product of two carries is the
// compiler's choice of operand order, and its sign shows in the files written.
inline double soft_threshold_value(double x, double t) {
    const double a = std::fabs(x);
    if (t > a) return 0.0;
    if (a == 0.0 && t <= 0.0) return x;
    const double q = (a - t) / a;
    return q != q ? q : q * x;
}

// The same value for every element as soft_threshold_value, LANES elements at a
// time: the quotient is formed for all (0/0 included, no trap) and the result
// picked by masks, with the comparisons of the plain form.
inline void soft_threshold(double* values, std::size_t n, double t) {
    lanes tv;
    fill(tv, t);
    const lane_masks magnitude_bits = lane_masks{} + 0x7fffffffffffffffLL;
    const lane_masks zero_stays = lane_masks{} + (t <= 0.0 ? -1LL : 0LL);
    const std::size_t whole = n - n % LANES;
    std::size_t i = 0;
    for (; i < whole; i += LANES) {
        lanes x;
        load(x, values + i);
        const lanes a = (lanes)((lane_masks)x & magnitude_bits);
        const lanes q = (a - tv) / a;
        const lanes shrunk = q != q ? q : q * x;
        const lanes kept = (zero_stays & (a == 0.0)) ? x : shrunk;
        const lanes y = tv > a ? lanes{} : kept;  // false when either side is NaN
        store(values + i, y);
    }
    for (; i < n; ++i) values[i] = soft_threshold_value(values[i], t);
}

// Square root of the mean squared difference, summed in index order in one double.
inline double compute_rmse(const double* a, const double* b, std::size_t n) {
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = a[i] - b[i];
        s += d * d;
    }
    return std::sqrt(s / static_cast<double>(n));
}

// A sample counts as measured where its real part is not 0.0 (a NaN counts);
// LANES samples at a time by masks.
inline void restore_measured(double* est_re, double* est_im, const double* re, const double* im, std::size_t n) {
    const std::size_t whole = n - n % LANES;
    std::size_t i = 0;
    for (; i < whole; i += LANES) {
        lanes r, s, er, ei;
        load(r, re + i);
        load(s, im + i);
        load(er, est_re + i);
        load(ei, est_im + i);
        const lane_masks measured = r != 0.0;
        store(est_re + i, measured ? r : er);
        store(est_im + i, measured ? s : ei);
    }
    for (; i < n; ++i) {
        if (re[i] != 0.0) {
            est_re[i] = re[i];
            est_im[i] = im[i];
        }
    }
}

// The POCS sparsity step: the threshold is threshold_ratio times the real part's
// signed maximum, taken before either part is shrunk, and applies to both parts.
inline void soft_threshold_by_max(double* est_re, double* est_im, std::size_t n, double threshold_ratio) {
    const double t = find_max(est_re, n) * threshold_ratio;
    soft_threshold(est_re, n, t);
    soft_threshold(est_im, n, t);
}
