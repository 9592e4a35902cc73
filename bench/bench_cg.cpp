// The conjugate-gradient reconstruction at the programs' default size: one
// objective and one gradient next to one centred FFT, their ratio, and a whole
// tvwcg_2d run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "cg.h"
#include "sampling.h"

namespace {

constexpr int SIDE = 256;

doubles test_image() {
    doubles image(static_cast<std::size_t>(SIDE) * SIDE);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            image[static_cast<std::size_t>(y) * SIDE + x] = std::hypot(x - 128.0, y - 120.0) < 90.0 ? 1.0 : 0.0;
    return image;
}

// The k-space of tvwcg_2d's defaults (rate 0.3, half width 0.5) and an estimate near the image.
struct cg_case {
    doubles reference = test_image();
    kspace_sampling k{reference, doubles(reference.size()), doubles(reference.size()), doubles(reference.size())};
    doubles x_re, x_im;
    cg_case() {
        rng = rng_state{};
        sample_kspace_points(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), SIDE, SIDE, 0.3, 0.5);
        x_re = reference;
        x_im = doubles(reference.size());
        for (std::size_t i = 0; i < x_re.size(); ++i) x_im[i] = 0.01 * std::sin(0.001 * static_cast<double>(i));
    }
};

void BM_fft_2d_centred_forward(benchmark::State& state) {
    cg_case c;
    for (auto _ : state) {
        fft_2d_centred(+1, c.x_re.data(), c.x_im.data(), SIDE, SIDE);
        benchmark::DoNotOptimize(c.x_re.data());
    }
}
BENCHMARK(BM_fft_2d_centred_forward)->Unit(benchmark::kMillisecond);

// The objective and the gradient with the workspace a run makes once.
void BM_compute_objective(benchmark::State& state) {
    const cg_case c;
    cg_workspace work = make_cg_workspace(SIDE, SIDE);
    for (auto _ : state)
        benchmark::DoNotOptimize(compute_objective(work, c.x_re.data(), c.x_im.data(), c.k.re.data(), c.k.im.data(),
                                                   SIDE, SIDE, CG_WEIGHTS.wavelet, CG_WEIGHTS.tv));
}
BENCHMARK(BM_compute_objective)->Unit(benchmark::kMillisecond);

void BM_compute_objective_gradient(benchmark::State& state) {
    const cg_case c;
    cg_workspace work = make_cg_workspace(SIDE, SIDE);
    doubles g_re(c.x_re.size()), g_im(c.x_re.size());
    for (auto _ : state) {
        compute_objective_gradient(work, g_re.data(), g_im.data(), c.x_re.data(), c.x_im.data(), c.k.re.data(),
                                   c.k.im.data(), SIDE, SIDE, CG_WEIGHTS.wavelet, CG_WEIGHTS.tv);
        benchmark::DoNotOptimize(g_re.data());
    }
}
BENCHMARK(BM_compute_objective_gradient)->Unit(benchmark::kMillisecond);

// One objective against one forward FFT of the same size, timed call by call in
// turn so that both see the same machine; the counters are the fastest call of
// each and their ratio (the target is at most 2). The FFT works on a fresh copy
// of the estimate every time, as the objective's does.
void BM_objective_to_fft_ratio(benchmark::State& state) {
    const cg_case c;
    cg_workspace work = make_cg_workspace(SIDE, SIDE);
    doubles re(c.x_re.size()), im(c.x_im.size());
    using clock = std::chrono::steady_clock;
    double fft_best = 1e300, objective_best = 1e300;
    for (auto _ : state) {
        std::copy(c.x_re.begin(), c.x_re.end(), re.begin());
        std::copy(c.x_im.begin(), c.x_im.end(), im.begin());
        const auto t0 = clock::now();
        fft_2d_centred(+1, re.data(), im.data(), SIDE, SIDE);
        benchmark::DoNotOptimize(re.data());
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(compute_objective(work, c.x_re.data(), c.x_im.data(), c.k.re.data(), c.k.im.data(),
                                                   SIDE, SIDE, CG_WEIGHTS.wavelet, CG_WEIGHTS.tv));
        const auto t2 = clock::now();
        fft_best = std::min(fft_best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        objective_best = std::min(objective_best, std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    state.counters["fft_ms"] = fft_best;
    state.counters["objective_ms"] = objective_best;
    state.counters["ratio"] = objective_best / fft_best;
}
BENCHMARK(BM_objective_to_fft_ratio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// tvwcg_2d's iteration with its defaults: 256 × 256, 100 iterations, no threshold.
void BM_tvwcg_2d_defaults(benchmark::State& state) {
    const cg_case c;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    // The progress lines go to /dev/null while the run is timed.
    std::fflush(stderr);
    const int saved_stderr = dup(2);
    const int null_device = open("/dev/null", O_WRONLY);
    dup2(null_device, 2);
    const recon_params params{.folder = "bench_tvwcg_2d", .width = SIDE, .height = SIDE, .iterations = 100};
    for (auto _ : state) tvwcg_iterate({c.reference.data(), c.k.re.data(), c.k.im.data(), params}, CG_WEIGHTS);
    std::fflush(stderr);
    dup2(saved_stderr, 2);
    close(null_device);
    close(saved_stderr);
    std::filesystem::remove_all("bench_tvwcg_2d");
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_tvwcg_2d_defaults)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
