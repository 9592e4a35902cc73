// The time of one multi-level transform (depth −4) of an n² image in place, the
// unit that the wavelet placement benchmark and wavelet_fresh both compare.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// transform is dwt_multilevel_2d or idwt_multilevel_2d; the result in ms.
inline double milliseconds_of(void (*transform)(double*, int, int, int, int), double* image, int n, int filter) {
    const auto start = std::chrono::steady_clock::now();
    transform(image, n, n, filter, -4);
    benchmark::DoNotOptimize(image);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}
