// Phase-encode row sampling with a fully sampled central band: the band rows,
// then Gaussian-drawn rows until the share `rate` of rows is held.
#include <cmath>
#include <string>

#include "cg.h"
#include "sampling.h"

namespace {

void acquire_row(double* re, double* im, double* mask, const doubles& full_re, const doubles& full_im, std::size_t base,
                 std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        re[base + x] = full_re[base + x];
        im[base + x] = full_im[base + x];
        mask[base + x] = 1.0;
    }
}

// Refused before anything is transformed: a band outside 0 … 1 would reach
// rows outside the image, and a width factor that can never place a draw on a
// row not yet held would draw forever.
void check_band_parameters(double band, double fwhm, long long band_rows, long long target) {
    if (!(band >= 0.0 && band <= 1.0)) fail("central band share outside 0 to 1", std::to_string(band).c_str());
    // fwhm 0 lands every draw on the centre row, which the band holds unless it is empty.
    const long long reachable =
        std::isfinite(fwhm) ? (fwhm == 0.0 ? (band_rows > 0 ? band_rows : 1) : target) : band_rows;
    if (target > reachable) fail("PDF half width must be finite and non-zero", std::to_string(fwhm).c_str());
}

}  // namespace

void sample_kspace_rows_band(double* re, double* im, double* pdf, double* mask, int width, int height, double rate,
                             double fwhm, double band) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t n = element_count(width, height);
    const long long target = sampling_target(height, rate);
    const int band_rows = band >= 0.0 && band <= 1.0 ? static_cast<int>(static_cast<double>(height) * band) : 0;
    check_band_parameters(band, fwhm, band_rows, target);

    std::int32_t seed = RNG_SEED;
    doubles full_re = alloc_doubles(n), full_im = alloc_doubles(n);
    fft_2d_centred(+1, re, im, width, height);
    for (std::size_t i = 0; i < n; ++i) {
        full_re[i] = re[i];
        re[i] = 0.0;
        full_im[i] = im[i];
        im[i] = 0.0;
    }

    const int first = height / 2 - band_rows / 2;
    for (int y = first; y < first + band_rows; ++y) {
        const std::size_t base = static_cast<std::size_t>(y) * w;
        acquire_row(re, im, mask, full_re, full_im, base, w);
        for (std::size_t x = 0; x < w; ++x) pdf[base + x] = 1.0;
    }

    const double s = sampling_width_factor(fwhm);
    const double spread_y = height * s;
    long long held = band_rows;
    // A density too narrow for the rate ends with an error instead of drawing forever.
    long long attempts = 0;
    std::vector<double> free_rows;
    const std::vector<double> py = axis_hit_probabilities(height, spread_y);
    for (int y = 0; y < height; ++y)
        if (y < first || y >= first + band_rows) free_rows.push_back(py[static_cast<std::size_t>(y)]);
    const long long limit = sampling_attempt_limit(std::move(free_rows), target - held);
    while (held < target) {
        if (++attempts > limit) refuse_sampling_unreachable(held, target, limit);
        const double v = draw_gauss(&seed) * spread_y + static_cast<double>(height / 2);
        if (!(v > -1.0 && v < static_cast<double>(height))) continue;  // tested before truncation: no int overflow
        const std::size_t base = static_cast<std::size_t>(static_cast<int>(v)) * w;
        if (mask[base + w / 2] != 0.0) continue;
        acquire_row(re, im, mask, full_re, full_im, base, w);
        ++held;
    }

    // Rows that already have a density (the band) keep it.
    const double q = static_cast<double>(2LL * height * height) * s * s;
    for (int y = 0; y < height; ++y) {
        const std::size_t base = static_cast<std::size_t>(y) * w;
        if (pdf[base] != 0.0) continue;
        const long long dy = height / 2 - y;
        const double value = std::exp(static_cast<double>(-(dy * dy)) / q);
        for (std::size_t x = 0; x < w; ++x) pdf[base + x] = value;
    }
    release_arrays(full_re, full_im);
}
