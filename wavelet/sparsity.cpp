/*
 * Zeroes the coefficients whose magnitude falls below a percentile of a sorted copy, and writes
 * coefficient histograms. apply_percentile_threshold copies the data, sorts it largest first with
 * compare_doubles_desc, takes the value at the percentile index as the threshold and clears the
 * original array in place. write_histogram bins the values between their own extremes and writes
 * one count per line.
 */
#include "sparsity.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core.h"

int compare_doubles_desc(const void* a, const void* b) {
    const double x = *static_cast<const double*>(a);
    const double y = *static_cast<const double*>(b);
    if (y > x) return 1;
    if (x > y) return -1;
    return 0;
}

void check_keep_percent(double percent) {
    if (!(percent >= 0.0 && percent <= 100.0))
        fail("share of values to keep not from 0 to 100 %", message_number(percent).c_str());
}

void apply_percentile_threshold(double* data, std::size_t n, double percent) {
    check_keep_percent(percent);
    if (n == 0) fail("empty image", "0 values");
    doubles sorted = alloc_doubles(n);
    for (std::size_t i = 0; i < n; ++i) sorted[i] = data[i];
    std::qsort(sorted.data(), n, sizeof(double), compare_doubles_desc);
    // With 65536 values and 10 %, idx = floor(6553.6) = 6553, the 6554th largest value.
    std::size_t idx = static_cast<std::size_t>(std::floor((static_cast<double>(n) * percent) / 100.0));
    if (idx > n - 1) idx = n - 1;  // 100 %: the smallest value, which no magnitude is below
    const double t = sorted[idx];
    std::printf(" 閾値：%f (%zu番目)\n", drop_nan_sign(t), idx);
    // A magnitude equal to t is kept, since only strictly smaller ones are cleared.
    for (std::size_t i = 0; i < n; ++i)
        if (t > std::fabs(data[i])) data[i] = 0.0;
    release_arrays(sorted);
}

void write_histogram(const char* path, const double* data, std::size_t n) {
    if (n == 0) fail("empty image", "0 values");
    // A 256 × 256 image gives 65536 values and 256 bins.
    const int bins = static_cast<int>(std::sqrt(static_cast<double>(n)));
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    double max = data[0];
    double min = data[0];
    for (std::size_t i = 0; i < n; ++i) {
        if (data[i] > max)
            max = data[i];
        else if (data[i] < min)
            min = data[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Truncated toward zero; the maximum itself lands on `bins` and goes to
        // the last bin. Equal values, and a NaN, go to the first.
        const double q = max == min ? 0.0 : ((data[i] - min) * bins) / (max - min);
        int b = 0;
        if (q >= bins - 1)
            b = bins - 1;
        else if (q > 0.0)
            b = static_cast<int>(q);
        ++counts[static_cast<std::size_t>(b)];
    }
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) fail_file_open(path);
    bool ok = true;
    // fprintf comes first in the &&, so every count is still written after a failed one, and ok
    // records any failure.
    for (int c : counts) ok = std::fprintf(file, "%d\n", c) > 0 && ok;
    if (std::fclose(file) != 0 || !ok) fail("file write", path);
}
