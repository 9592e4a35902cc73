// Centred FFTs at the suite's default sizes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core.h"
#include "sampling.h"

static void BM_fft_2d_centred(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    doubles re(static_cast<std::size_t>(n) * n), im(re.size());
    for (std::size_t i = 0; i < re.size(); ++i) re[i] = std::sin(0.01 * static_cast<double>(i));
    for (auto _ : state) {
        fft_2d_centred(+1, re.data(), im.data(), n, n);
        fft_2d_centred(-1, re.data(), im.data(), n, n);
        benchmark::DoNotOptimize(re.data());
    }
}
BENCHMARK(BM_fft_2d_centred)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

static void BM_fft_3d_centred(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    doubles re(static_cast<std::size_t>(n) * n * n), im(re.size());
    for (std::size_t i = 0; i < re.size(); ++i) re[i] = std::sin(0.01 * static_cast<double>(i));
    for (auto _ : state) {
        fft_3d_centred(+1, re.data(), im.data(), n, n, n);
        benchmark::DoNotOptimize(re.data());
    }
}
BENCHMARK(BM_fft_3d_centred)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
