// The small array operations that the POCS, TV+POCS, conjugate-gradient,
// linear and one-dimensional programs share, with their exact arithmetic.
#pragma once

#include <cmath>
#include <cstddef>

// Signed maximum, scanned from element 0; only a strictly greater element replaces it.
inline double find_max(const double* values, std::size_t n) {
    double m = values[0];
    for (std::size_t i = 1; i < n; ++i)
        if (values[i] > m) m = values[i];
    return m;
}

// x becomes +0.0 when t > |x|, otherwise ((|x| − t) / |x|) · x. An exact zero
// under t ≤ 0 stays as it is instead of becoming 0/0; a NaN t still gives NaN.
inline double soft_threshold_value(double x, double t) {
    const double a = std::fabs(x);
    if (t > a) return 0.0;
    if (a == 0.0 && t <= 0.0) return x;
    return ((a - t) / a) * x;
}

// The same value for every element as soft_threshold_value, without branches so
// that the loop is vectorised: the quotient is formed everywhere (0/0 included)
// and the result picked afterwards.
inline void soft_threshold(double* values, std::size_t n, double t) {
    const bool zero_stays = t <= 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = values[i];
        const double a = std::fabs(x);
        const double shrunk = ((a - t) / a) * x;
        const double kept = (zero_stays & (a == 0.0)) ? x : shrunk;
        values[i] = t > a ? 0.0 : kept;
    }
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

// A sample counts as measured where its real part is not 0.0.
// Written as selections so that the loop is vectorised.
inline void restore_measured(double* est_re, double* est_im, const double* re, const double* im, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const bool measured = re[i] != 0.0;
        est_re[i] = measured ? re[i] : est_re[i];
        est_im[i] = measured ? im[i] : est_im[i];
    }
}
