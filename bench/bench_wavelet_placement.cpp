// The multi-level analysis and synthesis of an n² image (depth −4) wherever the
// image lies: its start swept from 0 to 3072 bytes past a 2 MiB boundary in
// steps of one double, each start timed on its own. The figure that counts is
// the slowest synthesis of a sweep against the median analysis of the same
// sweep. wavelet_fresh times the image as the first array of a fresh process;
// bench/wavelet_placement.sh runs both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core.h"
#include "wavelet.h"
#include "wavelet_timing.h"

namespace {

constexpr std::size_t BOUNDARY = std::size_t{2} << 20;
constexpr std::size_t LAST_OFFSET = 3072;

doubles test_image(std::size_t count) {
    doubles v(count);
    for (std::size_t i = 0; i < count; ++i) v[i] = std::sin(0.01 * static_cast<double>(i));
    return v;
}

double median_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t m = values.size() / 2;
    return values.size() % 2 == 1 ? values[m] : 0.5 * (values[m - 1] + values[m]);
}

}  // namespace

// Every start of the sweep, `rounds` times over: a round visits all of them in
// turn, so that whatever else the machine does spreads over the starts, and
// the fastest analysis and synthesis of each start count as its cost.
static void BM_wavelet_placement_sweep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int filter = static_cast<int>(state.range(1));
    const int rounds = static_cast<int>(state.range(2));
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    const std::size_t bytes = (count * sizeof(double) + LAST_OFFSET + BOUNDARY - 1) / BOUNDARY * BOUNDARY;
    char* block = static_cast<char*>(std::aligned_alloc(BOUNDARY, bytes));
    if (block == nullptr) {
        state.SkipWithError("no memory");
        return;
    }
    const doubles source = test_image(count);
    const std::size_t starts = LAST_OFFSET / sizeof(double) + 1;
    std::vector<double> analysis(starts, 1e300), synthesis(starts, 1e300);
    std::size_t slowest = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round)
            for (std::size_t s = 0; s < starts; ++s) {
                double* image = reinterpret_cast<double*>(block + s * sizeof(double));
                std::memcpy(image, source.data(), count * sizeof(double));
                analysis[s] = std::min(analysis[s], milliseconds_of(dwt_multilevel_2d, image, n, filter));
                synthesis[s] = std::min(synthesis[s], milliseconds_of(idwt_multilevel_2d, image, n, filter));
            }
        slowest = static_cast<std::size_t>(std::max_element(synthesis.begin(), synthesis.end()) - synthesis.begin());
    }
    std::free(block);
    const double per_pixel = 1e6 / static_cast<double>(count);
    const double median_analysis = median_of(analysis) * per_pixel;
    state.counters["analysis_median_ns"] = median_analysis;
    state.counters["analysis_slowest_ns"] = *std::max_element(analysis.begin(), analysis.end()) * per_pixel;
    state.counters["synthesis_median_ns"] = median_of(synthesis) * per_pixel;
    state.counters["synthesis_slowest_ns"] = synthesis[slowest] * per_pixel;
    state.counters["slowest_at_byte"] = static_cast<double>(slowest * sizeof(double));
    state.counters["ratio"] = synthesis[slowest] * per_pixel / median_analysis;
}
BENCHMARK(BM_wavelet_placement_sweep)
    ->ArgNames({"n", "filter", "rounds"})
    ->ArgsProduct({{512, 1024, 2048}, {4, 8}, {5}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
