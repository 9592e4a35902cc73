// The sample-by-sample denoising rules and the iterative recoveries of
// sig_intuitive and sig_pocs.
#include <algorithm>
#include <cmath>
#include <string>

#include "pocs_ops.h"
#include "signal1d.h"

// Each sample is multiplied by g = 1/(1 + λ); for example, λ 0.1 gives g ≈ 0.909.
void recover_l2(double* x, int n, double lambda) {
    const double g = 1.0 / (1.0 + lambda);
    for (int i = 0; i < n; ++i) x[i] = x[i] * g;
}

// A count of 0 or below is treated as an empty signal instead of being cast to a huge size_t.
void recover_soft(double* x, int n, double lambda) {
    if (n > 0) soft_threshold(x, static_cast<std::size_t>(n), lambda);
}

// Closed form x' = (√((λ+c−v)² + 4cv) + v − c − λ)/2. With λ 0.1 and c 1, v 1.0 gives s 1.1, d
// 0.1, r 4.01 and x' ≈ 0.951, and v 0.0 gives exactly 0.0.
void recover_l1_approx(double* x, int n, double lambda, double c) {
    const double s = lambda + c;
    const double q = c * 4.0;
    for (int i = 0; i < n; ++i) {
        const double v = x[i];
        const double d = s - v;
        const double r = d * d + q * v;
        const double t = (v - c) - lambda;
        x[i] = (std::sqrt(r) + t) * 0.5;
    }
}

// The same selection is applied to the signal and to the point-spread function, so psf_re ends up
// showing the effect of the pattern itself. Six columns are added here: the full spectrum, the
// sampled spectrum, and the two real parts after the inverse transform and division by rate.
void sample_spectrum_with_psf(const intuitive_signal& s, double rate, result_table& table) {
    check_rate_divisor(rate);  // both reconstructions are divided by it
    std::int32_t seed = RNG_SEED;
    fft_1d_centred(+1, s.re, s.im, s.n);
    fft_1d_centred(+1, s.psf_re, s.psf_im, s.n);
    add_column(table, s.re);
    add_column(table, s.im);
    select_spectrum_samples(s.n, rate, &seed, {s.re, s.im, s.psf_re, s.psf_im});
    add_column(table, s.re);
    add_column(table, s.im);
    fft_1d_centred(-1, s.re, s.im, s.n);
    fft_1d_centred(-1, s.psf_re, s.psf_im, s.n);
    for (int j = 0; j < s.n; ++j) {
        s.re[j] = s.re[j] / rate;
        s.psf_re[j] = s.psf_re[j] / rate;
    }
    add_column(table, s.re);
    add_column(table, s.psf_re);
}

// The threshold g·ratio is recomputed from the current s.re on every pass. Values below it,
// including every negative value when g is positive, become 0.0. Each pass adds three columns.
void recover_intuitive(const intuitive_signal& s, double threshold_ratio, int iterations, result_table& table) {
    const std::size_t n = static_cast<std::size_t>(s.n);
    doubles th = alloc_doubles(n);
    doubles conv = alloc_doubles(n);
    for (int m = 1; m <= iterations; ++m) {
        const double g = find_max(s.re, n);
        for (std::size_t j = 0; j < n; ++j) th[j] = s.re[j] >= g * threshold_ratio ? s.re[j] : 0.0;
        add_column(table, th.data());
        convolve_with_psf(s.psf_re, th.data(), conv.data(), n);
        add_column(table, conv.data());
        for (std::size_t j = 0; j < n; ++j) s.re[j] = s.re[j] - conv[j];
        add_column(table, s.re);
    }
    release_arrays(th, conv);
}

// The estimate works on copies, so re and im stay the measured spectrum that each pass restores.
// Column 0 is the zero-filled reconstruction, and the final column is added after the loop, giving
// iterations + 1 columns in all.
void recover_pocs_1d(const double* re, const double* im, int n, double lambda, int iterations, result_table& table) {
    const std::size_t length = static_cast<std::size_t>(n);
    doubles est_re = alloc_doubles(length);
    doubles est_im = alloc_doubles(length);
    std::copy(re, re + length, est_re.begin());
    std::copy(im, im + length, est_im.begin());
    for (int k = 0; k < iterations; ++k) {
        fft_1d_centred(-1, est_re.data(), est_im.data(), n);
        add_column(table, est_re.data());
        soft_threshold(est_re.data(), length, lambda);
        soft_threshold(est_im.data(), length, lambda);
        fft_1d_centred(+1, est_re.data(), est_im.data(), n);
        restore_measured(est_re.data(), est_im.data(), re, im, length);
    }
    fft_1d_centred(-1, est_re.data(), est_im.data(), n);
    add_column(table, est_re.data());
    release_arrays(est_re, est_im);
}
