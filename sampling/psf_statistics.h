// Point-spread statistics: side-to-peak ratios and full widths at half maximum
// of the real part of a point-spread function (or of its wavelet coefficients).
#pragma once

#include <cstddef>

// p holds n ≥ 1 values; k is the index of the impulse the function started from.

// |q / m|: m the maximum, q the largest value before its first position.
double compute_max_spr(const double* p, std::size_t n);
// Signed sum of p[1 … n−1] without p[k], over (n−1)·p[k].
double compute_mean_spr(const double* p, std::size_t n, std::size_t k);
// sqrt(Σ (p[i]/p[k] − mean)² / (n−1)) over the same indices as the mean.
double compute_sigma_spr(const double* p, std::size_t n, std::size_t k);

// Full width at half maximum of a profile of n ≥ 1 values, from the interpolated
// crossings on both sides of its first maximum.
double measure_fwhm(const double* p, std::size_t n);
// The same on the projections of a width × height image onto x and onto y.
double measure_fwhm_x(const double* p, int width, int height);
double measure_fwhm_y(const double* p, int width, int height);

// The statistics block on standard output, with blank lines around its two groups.
void print_psf_statistics(const double* p, int width, int height, std::size_t k);
