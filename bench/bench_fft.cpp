// Centred FFTs from 128² to 4096² and at 128³ and 256³, one thread, a forward and
// an inverse transform per iteration; where FFTW is installed the same sizes run
// through it (FFTW_MEASURE plans, in place) in the same benchmark run for comparison.
// The counter time_per_NlogN is the time of one round trip over N·log2 N, N the
// element count (shown in ns), so that sizes can be compared with each other.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core.h"
#include "sampling.h"

#ifdef CSMRI_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

doubles wave(std::size_t n, double step) {
    doubles v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = std::sin(step * static_cast<double>(i));
    return v;
}

std::size_t element_count(int n, int rank) {
    std::size_t count = 1;
    for (int i = 0; i < rank; ++i) count *= static_cast<std::size_t>(n);
    return count;
}

void count_n_log_n(benchmark::State& state, std::size_t count) {
    const double n = static_cast<double>(count);
    state.counters["time_per_NlogN"] = benchmark::Counter(
        n * std::log2(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_fft_2d_centred(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    doubles re = wave(element_count(n, 2), 0.01), im = wave(re.size(), 0.02);
    for (auto _ : state) {
        fft_2d_centred(+1, re.data(), im.data(), n, n);
        fft_2d_centred(-1, re.data(), im.data(), n, n);
        benchmark::DoNotOptimize(re.data());
    }
    count_n_log_n(state, re.size());
}
BENCHMARK(BM_fft_2d_centred)->RangeMultiplier(2)->Range(128, 4096)->Unit(benchmark::kMillisecond);

void BM_fft_3d_centred(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    doubles re = wave(element_count(n, 3), 0.01), im = wave(re.size(), 0.02);
    for (auto _ : state) {
        fft_3d_centred(+1, re.data(), im.data(), n, n, n);
        fft_3d_centred(-1, re.data(), im.data(), n, n, n);
        benchmark::DoNotOptimize(re.data());
    }
    count_n_log_n(state, re.size());
}
BENCHMARK(BM_fft_3d_centred)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

#ifdef CSMRI_HAVE_FFTW
// Forward and backward complex transforms of the same sizes: FFTW_MEASURE plans,
// in place on interleaved data, planned before the data is filled (planning overwrites it).
void fftw_round_trip(benchmark::State& state, int rank) {
    const int n = static_cast<int>(state.range(0));
    const int dims[3] = {n, n, n};
    const std::size_t count = element_count(n, rank);
    fftw_complex* data = fftw_alloc_complex(count);
    fftw_plan forward = fftw_plan_dft(rank, dims, data, data, FFTW_FORWARD, FFTW_MEASURE);
    fftw_plan backward = fftw_plan_dft(rank, dims, data, data, FFTW_BACKWARD, FFTW_MEASURE);
    for (std::size_t i = 0; i < count; ++i) {
        data[i][0] = std::sin(0.01 * static_cast<double>(i));
        data[i][1] = std::sin(0.02 * static_cast<double>(i));
    }
    for (auto _ : state) {
        fftw_execute(forward);
        fftw_execute(backward);
        benchmark::DoNotOptimize(data);
    }
    count_n_log_n(state, count);
    fftw_destroy_plan(forward);
    fftw_destroy_plan(backward);
    fftw_free(data);
}
void BM_fftw_2d(benchmark::State& state) { fftw_round_trip(state, 2); }
void BM_fftw_3d(benchmark::State& state) { fftw_round_trip(state, 3); }
BENCHMARK(BM_fftw_2d)->RangeMultiplier(2)->Range(128, 4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fftw_3d)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
