// The zero correction of the TV+POCS and conjugate-gradient iterations.
#pragma once

#include <cstddef>

// zero_mode 1 or 3: every est_im element becomes +0.0; then zero_mode 2 or 3:
// every est_re element below 0.0 becomes +0.0 (−0.0 and NaN are not below it).
// Any other mode changes nothing.
inline void zero_correct(double* est_re, double* est_im, std::size_t n, int zero_mode) {
    if (zero_mode == 1 || zero_mode == 3)
        for (std::size_t i = 0; i < n; ++i) est_im[i] = 0.0;
    if (zero_mode == 2 || zero_mode == 3)
        for (std::size_t i = 0; i < n; ++i)
            if (est_re[i] < 0.0) est_re[i] = 0.0;
}
