// The TV+POCS iteration at 256 × 256 against what it must cost at least: its two
// centred FFTs and its two TV gradients.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core.h"
#include "tv_gradient.h"
#include "tv_pocs.h"

namespace {

// The values vary smoothly, with a small ripple of period 7 added so that neighbours never repeat
// exactly.
doubles test_image(std::size_t n) {
    doubles u(n);
    for (std::size_t i = 0; i < n; ++i)
        u[i] = std::sin(0.01 * static_cast<double>(i)) + 0.001 * static_cast<double>(i % 7);
    return u;
}

void BM_tv_gradient(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const doubles u = test_image(static_cast<std::size_t>(n) * n);
    doubles out(u.size());
    for (auto _ : state) {
        compute_tv_gradient(out.data(), u.data(), n, n);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_tv_gradient)->Arg(256)->Unit(benchmark::kMillisecond);

// The estimate stays in re and im across passes, so each inverse FFT transforms what the previous
// forward one produced.
void BM_two_ffts_two_tv_gradients(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    doubles re = test_image(static_cast<std::size_t>(n) * n), im(re.size()), g_re(re.size()), g_im(re.size());
    for (auto _ : state) {
        fft_2d_centred(-1, re.data(), im.data(), n, n);
        compute_tv_gradient(g_re.data(), re.data(), n, n);
        compute_tv_gradient(g_im.data(), im.data(), n, n);
        fft_2d_centred(+1, re.data(), im.data(), n, n);
        benchmark::DoNotOptimize(g_re.data());
        benchmark::DoNotOptimize(g_im.data());
    }
}
BENCHMARK(BM_two_ffts_two_tv_gradients)->Arg(256)->Unit(benchmark::kMillisecond);

// One iteration without snapshot: a run of 20 iterations less a run of 11 (both
// write the snapshots 0 … 10 and the end files) leaves the iterations 11 … 19.
void BM_tvpocs_iteration(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool threshold = state.range(1) != 0;
    // The iterations write snapshot and end files into the working directory, so the run moves to
    // a scratch directory that is deleted afterwards.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_tv";
    std::filesystem::create_directories(dir);
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const doubles reference = test_image(static_cast<std::size_t>(n) * n);
    doubles re = reference, im(re.size());
    fft_2d_centred(+1, re.data(), im.data(), n, n);
    // Zeroing every third k-space sample leaves a measurement with a third of its samples missing.
    for (std::size_t i = 0; i < re.size(); i += 3) re[i] = im[i] = 0.0;
    recon_params params = {
        .folder = "b", .width = n, .height = n, .rate = 0.5, .fwhm = 0.5, .threshold_ratio = 0.01, .zero_mode = 3};
    const recon_input input{reference.data(), re.data(), im.data(), params};
    auto run = [&](int iterations) {
        params.iterations = iterations;
        const auto start = std::chrono::steady_clock::now();
        // A second argument of 1 times the thresholded variant.
        threshold ? tvpocs_iterate_thr(input) : tvpocs_iterate(input);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        const double short_run = run(11);
        const double long_run = run(20);
        // Only the nine extra iterations remain once the shared snapshot and file cost cancels.
        // For example, 2.0 s against 1.1 s gives 0.1 s per iteration.
        state.SetIterationTime((long_run - short_run) / 9.0);
    }
    std::filesystem::current_path(saved);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_tvpocs_iteration)->Args({256, 1})->Args({256, 0})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
