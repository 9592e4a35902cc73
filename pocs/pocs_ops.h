// The small array operations that the POCS, TV+POCS, conjugate-gradient,
// linear and one-dimensional programs share, with their exact arithmetic.
#pragma once

#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Signed maximum, scanned from element 0; only a strictly greater element replaces it.
inline double find_max_plain(const double* values, std::size_t n) {
    double m = values[0];
    for (std::size_t i = 1; i < n; ++i)
        if (values[i] > m) m = values[i];
    return m;
}

// The same result as find_max_plain, from four interleaved scans where SSE2 is
// there: each lane starts at element 0 and keeps its value unless a later one is
// strictly greater (what maxpd does, NaN never replacing), so it holds its first
// largest element. The earliest of equal lanes is the answer; only +0.0 against
// -0.0 can make equal lanes differ, and then the plain scan decides.
inline double find_max(const double* values, std::size_t n) {
#if defined(__SSE2__)
    const double first = values[0];
    if (n >= 9 && first == first) {
        __m128d m01 = _mm_set1_pd(first), m23 = m01;
        std::size_t i = 1;
        for (; i + 4 <= n; i += 4) {
            m01 = _mm_max_pd(_mm_loadu_pd(values + i), m01);
            m23 = _mm_max_pd(_mm_loadu_pd(values + i + 2), m23);
        }
        double lanes[4];
        _mm_storeu_pd(lanes, m01);
        _mm_storeu_pd(lanes + 2, m23);
        double m = lanes[0];
        for (int j = 1; j < 4; ++j)
            if (lanes[j] > m) m = lanes[j];
        for (int j = 0; j < 4; ++j)
            if (lanes[j] == m && std::signbit(lanes[j]) != std::signbit(m)) return find_max_plain(values, n);
        for (; i < n; ++i)
            if (values[i] > m) m = values[i];
        return m;
    }
#endif
    return find_max_plain(values, n);
}

// x becomes +0.0 when t > |x|, otherwise ((|x| − t) / |x|) · x. An exact zero
// under t ≤ 0 stays as it is instead of becoming 0/0; a NaN t still gives NaN.
inline double soft_threshold_value(double x, double t) {
    const double a = std::fabs(x);
    if (t > a) return 0.0;
    if (a == 0.0 && t <= 0.0) return x;
    return ((a - t) / a) * x;
}

// The same value for every element as soft_threshold_value. Two elements at a
// time where SSE2 is there: the quotient is formed for both (0/0 included, no
// trap) and the result picked by masks, with the comparisons of the plain form.
inline void soft_threshold(double* values, std::size_t n, double t) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128d tv = _mm_set1_pd(t);
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d zero_stays = _mm_castsi128_pd(_mm_set1_epi64x(t <= 0.0 ? -1 : 0));
    for (; i + 2 <= n; i += 2) {
        const __m128d x = _mm_loadu_pd(values + i);
        const __m128d a = _mm_andnot_pd(sign, x);
        const __m128d shrunk = _mm_mul_pd(_mm_div_pd(_mm_sub_pd(a, tv), a), x);
        const __m128d keep_x = _mm_and_pd(zero_stays, _mm_cmpeq_pd(a, _mm_setzero_pd()));
        const __m128d kept = _mm_or_pd(_mm_and_pd(keep_x, x), _mm_andnot_pd(keep_x, shrunk));
        const __m128d below = _mm_cmplt_pd(a, tv);  // t > a, false when either side is NaN
        _mm_storeu_pd(values + i, _mm_andnot_pd(below, kept));
    }
#endif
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
// two samples at a time by masks where SSE2 is there.
inline void restore_measured(double* est_re, double* est_im, const double* re, const double* im, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 2 <= n; i += 2) {
        const __m128d r = _mm_loadu_pd(re + i);
        const __m128d measured = _mm_cmpneq_pd(r, _mm_setzero_pd());
        const __m128d er = _mm_loadu_pd(est_re + i);
        const __m128d ei = _mm_loadu_pd(est_im + i);
        _mm_storeu_pd(est_re + i, _mm_or_pd(_mm_and_pd(measured, r), _mm_andnot_pd(measured, er)));
        _mm_storeu_pd(est_im + i, _mm_or_pd(_mm_and_pd(measured, _mm_loadu_pd(im + i)), _mm_andnot_pd(measured, ei)));
    }
#endif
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
