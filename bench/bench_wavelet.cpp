// Multi-level Daubechies analysis and synthesis (filter length 4, four levels) of
// images from 256² to 4096² and of volumes up to the volume programs' 256³, with
// the cost per element, next to one centred FFT of the default image; and the
// cost per element of a large image or a volume against that of the 256² image,
// timed in turn.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

#include "core.h"
#include "in_turn.h"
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

// The pair of an n² image (rank 2) or an n³ volume (rank 3) and the pair of the
// 256² image in turn: the fastest of each per element and their ratio, the
// figure that says whether the cost per element stays flat.
static void BM_wavelet_per_element_against_256(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool volume = state.range(1) == 3;
    const std::size_t count = static_cast<std::size_t>(n) * n * (volume ? n : 1);
    doubles large = test_image(count), small = test_image(256 * 256);
    const std::array<double, 2> best =
        fastest_in_turn<2>(state, {[&] {
                                       if (volume) {
                                           dwt_multilevel_3d(large.data(), n, n, n, 4, -4);
                                           idwt_multilevel_3d(large.data(), n, n, n, 4, -4);
                                       } else {
                                           dwt_multilevel_2d(large.data(), n, n, 4, -4);
                                           idwt_multilevel_2d(large.data(), n, n, 4, -4);
                                       }
                                       benchmark::DoNotOptimize(large.data());
                                   },
                                   [&] {
                                       for (int r = 0; r < 4; ++r) {
                                           dwt_multilevel_2d(small.data(), 256, 256, 4, -4);
                                           idwt_multilevel_2d(small.data(), 256, 256, 4, -4);
                                       }
                                       benchmark::DoNotOptimize(small.data());
                                   }});
    const double ns_large = best[0] * 1e6 / static_cast<double>(count);
    const double ns_256 = best[1] * 1e6 / (4.0 * 256 * 256);
    state.counters["ns_per_element"] = ns_large;
    state.counters["ns_per_pixel_256"] = ns_256;
    state.counters["ratio"] = ns_large / ns_256;
}
BENCHMARK(BM_wavelet_per_element_against_256)
    ->Args({4096, 2})
    ->Args({2048, 2})
    ->Args({256, 3})
    ->Args({128, 3})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
