// Multi-level Daubechies analysis and synthesis (filter length 4, depth −4) of
// images from 256² to 4096² and of volumes up to the volume programs' 256³, with
// the cost per element, next to one centred FFT of the default image.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core.h"
#include "wavelet.h"
#include "wavelet_3d.h"

namespace {

doubles test_image(std::size_t count) {
    doubles v(count);
    for (std::size_t i = 0; i < count; ++i) v[i] = std::sin(0.01 * static_cast<double>(i));
    return v;
}

// Seconds per element of one analysis and synthesis pair.
benchmark::Counter per_element(std::size_t count) {
    return benchmark::Counter(static_cast<double>(count),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

static void BM_dwt_idwt_multilevel_2d(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::size_t count = static_cast<std::size_t>(n) * n;
    doubles image = test_image(count);
    for (auto _ : state) {
        dwt_multilevel_2d(image.data(), n, n, 4, -4);
        idwt_multilevel_2d(image.data(), n, n, 4, -4);
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["per_pixel"] = per_element(count);
}
BENCHMARK(BM_dwt_idwt_multilevel_2d)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);

static void BM_fft_2d_centred_once(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    doubles re = test_image(static_cast<std::size_t>(n) * n), im(re.size());
    for (auto _ : state) {
        fft_2d_centred(+1, re.data(), im.data(), n, n);
        benchmark::DoNotOptimize(re.data());
    }
}
BENCHMARK(BM_fft_2d_centred_once)->Arg(256)->Unit(benchmark::kMillisecond);

static void BM_dwt_idwt_multilevel_3d(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::size_t count = static_cast<std::size_t>(n) * n * n;
    doubles volume = test_image(count);
    for (auto _ : state) {
        dwt_multilevel_3d(volume.data(), n, n, n, 4, -4);
        idwt_multilevel_3d(volume.data(), n, n, n, 4, -4);
        benchmark::DoNotOptimize(volume.data());
    }
    state.counters["per_voxel"] = per_element(count);
}
BENCHMARK(BM_dwt_idwt_multilevel_3d)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
