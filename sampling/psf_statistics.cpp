// Point-spread statistics, in the summation orders of the analysis they are
// compared with: ascending indices, every sum started from 0.0.
#include "psf_statistics.h"

#include <cmath>
#include <cstdio>

#include "core.h"

double compute_max_spr(const double* p, std::size_t n) {
    double m = p[0];
    double q = p[0];
    for (std::size_t i = 1; i < n; ++i) {
        if (p[i] > m) {
            q = m;
            m = p[i];
        }
    }
    return std::fabs(q / m);
}

// Index 0 is left out, yet the divisor stays n−1, not the count of values
// summed (n−2 when k ≥ 1): the printed figures stay comparable with those of
// earlier analyses, which divide so. MeanAndSigmaSpr in the tests works cases
// through by hand.
double compute_mean_spr(const double* p, std::size_t n, std::size_t k) {
    double sum = 0.0;
    for (std::size_t i = 1; i < n; ++i)
        if (i != k) sum += p[i];
    return sum / (static_cast<double>(n - 1) * p[k]);
}

double compute_sigma_spr(const double* p, std::size_t n, std::size_t k) {
    const double mean = compute_mean_spr(p, n, k);
    double sum = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        if (i == k) continue;
        const double d = p[i] / p[k] - mean;
        sum += std::pow(d, 2.0);
    }
    return std::sqrt(sum / static_cast<double>(n - 1));
}

// When a walk cannot leave an end sample, the interpolation's neighbour would lie
// outside the profile; the end sample stands in for it, so the fraction is the
// 0.5 of equal samples.
double measure_fwhm(const double* p, std::size_t n) {
    double max = p[0];
    std::size_t imax = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (p[i] > max) {
            max = p[i];
            imax = i;
        }
    }
    const double half = max * 0.5;

    std::size_t i = imax;
    if (p[imax] > half) {
        while (i > 0) {
            --i;
            if (!(p[i] > half)) break;
        }
    }
    const double next = i + 1 < n ? p[i + 1] : p[i];
    const double fl = next == p[i] ? 0.5 : (half - p[i]) / (next - p[i]);
    const double xl = static_cast<double>(i) + fl;

    std::size_t j = imax;
    if (p[imax] > half) {
        while (j < n - 1) {
            ++j;
            if (!(p[j] > half)) break;
        }
    }
    const double prev = j > 0 ? p[j - 1] : p[j];
    const double fr = prev == p[j] ? 0.5 : (prev - half) / (prev - p[j]);
    const double xr = (static_cast<double>(j) - 1.0) + fr;
    return xr - xl;
}

// Each profile value is summed over its column (row) in ascending order; the
// loops run along rows so that the image is read in storage order.
double measure_fwhm_x(const double* p, int width, int height) {
    const std::size_t w = static_cast<std::size_t>(width);
    doubles profile = alloc_doubles(w);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
        for (std::size_t x = 0; x < w; ++x) profile[x] += p[y * w + x];
    return measure_fwhm(profile.data(), w);
}

double measure_fwhm_y(const double* p, int width, int height) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    doubles profile = alloc_doubles(h);
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) profile[y] += p[y * w + x];
    return measure_fwhm(profile.data(), h);
}

// A peak value of 0.0 is printed as the division gives it (inf, -inf or nan).
void print_psf_statistics(const double* p, int width, int height, std::size_t k) {
    const std::size_t n = element_count(width, height);
    std::printf("\n");
    std::printf(" SPR(max) = %f\n", drop_nan_sign(compute_max_spr(p, n)));
    std::printf(" 平均SPR  = %f\n", drop_nan_sign(compute_mean_spr(p, n, k)));
    std::printf(" σSPR    = %f\n", drop_nan_sign(compute_sigma_spr(p, n, k)));
    std::printf("\n");
    std::printf(" 半値幅(x方向)：%f\n", drop_nan_sign(measure_fwhm_x(p, width, height)));
    std::printf(" 半値幅(y方向)：%f\n", drop_nan_sign(measure_fwhm_y(p, width, height)));
    std::printf("\n");
}
