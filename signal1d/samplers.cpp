// The spectrum samplers of sig_samp_equal, sig_samp_graded, sig_samp_random and sig_pocs.
#include <cmath>
#include <string>

#include "signal1d.h"

// A NaN fails !(rate > 0.0) as well, and 0.0 or a negative rate is refused before any division by
// it.
void check_rate_divisor(double rate) {
    check_rate_is_number(rate);
    if (!(rate > 0.0)) fail("sampling rate must be above 0", message_number(rate).c_str());
}

// Bins 0, interval, 2·interval and so on are kept; for example, n 128 with interval 4 keeps 32
// bins, and the result is scaled by 4.
void sample_spectrum_equal(double* re, double* im, int n, int interval) {
    if (interval < 1) fail("sampling interval below 1", std::to_string(interval).c_str());
    fft_1d_centred(+1, re, im, n);
    for (int j = 0; j < n; ++j) {
        if (j % interval != 0) {
            re[j] = 0.0;
            im[j] = 0.0;
        }
    }
    write_spectrum_files("n006_fr.txt", "n006_fi.txt", re, im, n);
    fft_1d_centred(-1, re, im, n);
    const double l = static_cast<double>(interval);
    for (int j = 0; j < n; ++j) {
        re[j] = re[j] * l;
        im[j] = im[j] * l;
    }
}

void sample_spectrum_graded(double* re, double* im, int n, double rate) {
    check_rate_divisor(rate);
    doubles mask = alloc_doubles(static_cast<std::size_t>(n));
    const int half = n / 2;
    // m and f are chosen so that (i·f)^2.5 reaches n/2 at i = m: n 128 with rate 0.5 gives half
    // 64, m 32 and f 4/32 = 0.125.
    const double m = static_cast<double>(half) * rate;
    const double f = std::pow(static_cast<double>(n) * 0.5, 0.4) / m;
    fft_1d_centred(+1, re, im, n);
    mask[static_cast<std::size_t>(half)] = 1.0;
    int step = 1;
    // i < (int)M, written so that no rate can overflow the conversion.
    for (int i = 1, offset = 1; static_cast<double>(i) + 1.0 <= m; ++i) {
        const int h = static_cast<int>(std::pow(static_cast<double>(i) * f, 2.5));
        // The gap between marks widens by one each time the offset falls behind the curve h.
        if (offset < h) ++step;
        // The offsets only grow: once both marks lie beyond the mask's ends, none
        // can follow, and a mark beyond an end is never written.
        if (offset > half) break;
        // half + offset equals n when offset is half and n is even; half − offset stays at 0 or
        // above because of the check just before.
        if (half + offset < n) mask[static_cast<std::size_t>(half + offset)] = 1.0;
        mask[static_cast<std::size_t>(half - offset)] = 1.0;
        offset += step;
    }
    for (std::size_t j = 0; j < mask.size(); ++j) {
        re[j] = re[j] * mask[j];
        im[j] = im[j] * mask[j];
    }
    write_spectrum_files("n007_fr.txt", "n007_fi.txt", re, im, n);
    fft_1d_centred(-1, re, im, n);
    // The result is divided by the requested rate, not by the number of bins actually marked.
    for (int j = 0; j < n; ++j) {
        re[j] = re[j] / rate;
        im[j] = im[j] / rate;
    }
}

void sample_spectrum_for_pocs(double* re, double* im, int n, double rate) {
    // The seed is reset to RNG_SEED on every call, so the same bins are selected on every run with
    // the same n and rate.
    std::int32_t seed = RNG_SEED;
    fft_1d_centred(+1, re, im, n);
    select_spectrum_samples(n, rate, &seed, {re, im});
}

// The rate is checked here, not in sample_spectrum_for_pocs, because only this path divides by it.
void sample_spectrum_random(double* re, double* im, int n, double rate) {
    check_rate_divisor(rate);
    sample_spectrum_for_pocs(re, im, n, rate);
    write_spectrum_files("n008_fr.txt", "n008_fi.txt", re, im, n);
    fft_1d_centred(-1, re, im, n);
    for (int j = 0; j < n; ++j) {
        re[j] = re[j] / rate;
        im[j] = im[j] / rate;
    }
}
