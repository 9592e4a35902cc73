// Phase-encode row sampling with a fully sampled central band: the band rows,
// then Gaussian-drawn rows until the share `rate` of rows is held. The
// acquisition is that of sample_kspace_rows with the band as the rows held
// before the draws; the band alone has its density fixed at 1.0.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cg.h"
#include "sampling.h"

namespace {

// Refused before anything is transformed: a band outside 0 … 1 would reach
// rows outside the image, and a width factor that can never place a draw on a
// row not yet held would draw forever.
void check_band_parameters(double band, double fwhm, long long band_rows, long long target) {
    if (!(band >= 0.0 && band <= 1.0)) fail("central band share outside 0 to 1", message_number(band).c_str());
    // fwhm 0 lands every draw on the centre row, which the band holds unless it is empty.
    const long long reachable =
        std::isfinite(fwhm) ? (fwhm == 0.0 ? (band_rows > 0 ? band_rows : 1) : target) : band_rows;
    if (target > reachable) fail("PDF half width must be finite and non-zero", message_number(fwhm).c_str());
}

// The attempt limit of the draws: the rows outside the band are the free units.
long long band_attempt_limit(int height, double s, int first, int band_rows, long long target) {
    std::vector<double> free_rows;
    const std::vector<double> py = axis_hit_probabilities(height, height * s);
    for (int y = 0; y < height; ++y)
        if (y < first || y >= first + band_rows) free_rows.push_back(py[static_cast<std::size_t>(y)]);
    return sampling_attempt_limit(std::move(free_rows), target - band_rows);
}

}  // namespace

void sample_kspace_rows_band(double* re, double* im, double* pdf, double* mask, int width, int height, double rate,
                             double fwhm, double band) {
    const std::size_t w = static_cast<std::size_t>(width);
    element_count(width, height);  // sizes that cannot be held are refused first
    const long long target = sampling_target(height, rate);
    const int band_rows = band >= 0.0 && band <= 1.0 ? static_cast<int>(static_cast<double>(height) * band) : 0;
    check_band_parameters(band, fwhm, band_rows, target);

    const int first = height / 2 - band_rows / 2;
    const double s = sampling_width_factor(fwhm);
    const long long limit = band_attempt_limit(height, s, first, band_rows, target);
    acquire_kspace_rows(re, im, mask, width, height, first, band_rows, target, limit, s);

    for (std::size_t i = static_cast<std::size_t>(first) * w; i < static_cast<std::size_t>(first + band_rows) * w; ++i)
        pdf[i] = 1.0;
    // Rows that already have a density (the band) keep it.
    const double q = static_cast<double>(2LL * height * height) * s * s;
    for (int y = 0; y < height; ++y) {
        const std::size_t base = static_cast<std::size_t>(y) * w;
        if (pdf[base] != 0.0) continue;
        const long long dy = height / 2 - y;
        const double value = std::exp(static_cast<double>(-(dy * dy)) / q);
        for (std::size_t x = 0; x < w; ++x) pdf[base + x] = value;
    }
}
