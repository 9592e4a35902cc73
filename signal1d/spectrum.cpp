// The centred 1-D FFT and the random selection of spectrum samples.
#include <cmath>
#include <string>

#include "signal1d.h"

void fft_1d_centred(int dir, double* re, double* im, int n) {
    // One centred line: halves exchanged into work arrays, transformed, exchanged back.
    fft_centred_pass(dir, re, im, n, 1, {1, 0, 1, 0});
}

std::size_t spectrum_length(int n) {
    check_fft_length("N", n);
    return static_cast<std::size_t>(n);
}

int spectrum_sample_count(int n, double rate) {
    check_rate_is_number(rate);
    const double target = static_cast<double>(n) * rate;
    // More samples than indices: every index would be held and the draws could never end.
    if (!(target < static_cast<double>(n) + 1.0))
        fail("sampling rate asks for more samples than N",
             ("N " + std::to_string(n) + ", rate " + message_number(rate)).c_str());
    return target < 1.0 ? 0 : static_cast<int>(target);
}

void select_spectrum_samples(int n, double rate, std::int32_t* seed, std::initializer_list<double*> arrays) {
    const int count = spectrum_sample_count(n, rate);
    const std::size_t length = static_cast<std::size_t>(n);
    std::vector<doubles> saved;
    saved.reserve(arrays.size());
    for (double* a : arrays) {
        saved.push_back(alloc_doubles(length));
        doubles& save = saved.back();
        for (std::size_t j = 0; j < length; ++j) {
            save[j] = a[j];
            a[j] = 0.0;
        }
    }
    const auto restore = [&](std::size_t k) {
        std::size_t s = 0;
        for (double* a : arrays) a[k] = saved[s++][k];
    };
    const int c = n / 2;
    restore(static_cast<std::size_t>(c));
    if (count < 2) return;
    const double* deciding = *arrays.begin();
    const double w = static_cast<double>(n) * SPECTRUM_FWHM_RATIO;
    const double d = 2.0 * std::sqrt(2.0 * std::log(2.0));
    for (int i = 1; i < count;) {
        const double g = draw_gauss(seed);
        const double v = g * w / d + static_cast<double>(c);
        // Truncation toward zero: (−1, 0) gives index 0; tested in doubles so no draw overflows an int.
        if (!(v > -1.0 && v < static_cast<double>(n))) continue;
        const std::size_t k = static_cast<std::size_t>(static_cast<int>(v));
        if (deciding[k] != 0.0) continue;
        restore(k);
        ++i;
    }
}
