// Multi-level Daubechies analysis and synthesis next to one centred FFT of the
// same image, and one 3-D level pair at the volume programs' size.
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

}  // namespace

static void BM_dwt_idwt_multilevel_2d(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    doubles image = test_image(static_cast<std::size_t>(n) * n);
    for (auto _ : state) {
        dwt_multilevel_2d(image.data(), n, n, 4, -4);
        idwt_multilevel_2d(image.data(), n, n, 4, -4);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_dwt_idwt_multilevel_2d)->Arg(256)->Unit(benchmark::kMillisecond);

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
    doubles volume = test_image(static_cast<std::size_t>(n) * n * n);
    for (auto _ : state) {
        dwt_multilevel_3d(volume.data(), n, n, n, 4, -4);
        idwt_multilevel_3d(volume.data(), n, n, n, 4, -4);
        benchmark::DoNotOptimize(volume.data());
    }
}
BENCHMARK(BM_dwt_idwt_multilevel_3d)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1);
