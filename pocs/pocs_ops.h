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

inline void soft_threshold(double* values, std::size_t n, double t) {
    for (std::size_t i = 0; i < n; ++i) values[i] = soft_threshold_value(values[i], t);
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
inline void restore_measured(double* est_re, double* est_im, const double* re, const double* im, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (re[i] != 0.0) {
            est_re[i] = re[i];
            est_im[i] = im[i];
        }
    }
}
