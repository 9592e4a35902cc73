// Centred FFTs from 128² to 4096² and at 128³ and 256³, one thread, a forward and
// an inverse transform per iteration; where FFTW is installed the same sizes run
// through it (FFTW_MEASURE plans, in place) in the same benchmark run for comparison,
// and BM_fft_against_fftw times both in turn and reports the ratio of their fastest
// round trips. The counter time_per_NlogN is the time of one round trip over
// N·log2 N, N the element count (shown in ns), so that sizes can be compared.
// Long lines (the centred 1-D transform, narrow images) are timed in turn with
// FFTW's and with 1024 × 1024, per element.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core.h"
#include "in_turn.h"
#include "sampling.h"
#include "signal1d.h"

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
// The dimensions are given slowest first, as FFTW takes them (height, width).
struct fftw_case {
    std::size_t count;
    fftw_complex* data;
    fftw_plan forward, backward;
    fftw_case(int n, int rank) : fftw_case(std::vector<int>(static_cast<std::size_t>(rank), n)) {}
    explicit fftw_case(const std::vector<int>& dims) : count(count_of(dims)), data(fftw_alloc_complex(count)) {
        const int rank = static_cast<int>(dims.size());
        forward = fftw_plan_dft(rank, dims.data(), data, data, FFTW_FORWARD, FFTW_MEASURE);
        backward = fftw_plan_dft(rank, dims.data(), data, data, FFTW_BACKWARD, FFTW_MEASURE);
        for (std::size_t i = 0; i < count; ++i) {
            data[i][0] = std::sin(0.01 * static_cast<double>(i));
            data[i][1] = std::sin(0.02 * static_cast<double>(i));
        }
    }
    ~fftw_case() {
        fftw_destroy_plan(forward);
        fftw_destroy_plan(backward);
        fftw_free(data);
    }
    fftw_case(const fftw_case&) = delete;
    fftw_case& operator=(const fftw_case&) = delete;
    static std::size_t count_of(const std::vector<int>& dims) {
        std::size_t count = 1;
        for (int d : dims) count *= static_cast<std::size_t>(d);
        return count;
    }
    void round_trip() const {
        fftw_execute(forward);
        fftw_execute(backward);
        benchmark::DoNotOptimize(data);
    }
};

void fftw_round_trip(benchmark::State& state, int rank) {
    const fftw_case c(static_cast<int>(state.range(0)), rank);
    for (auto _ : state) c.round_trip();
    count_n_log_n(state, c.count);
}
void BM_fftw_2d(benchmark::State& state) { fftw_round_trip(state, 2); }
void BM_fftw_3d(benchmark::State& state) { fftw_round_trip(state, 3); }
BENCHMARK(BM_fftw_2d)->RangeMultiplier(2)->Range(128, 4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fftw_3d)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

// Our round trip and FFTW's in turn (rank 2 or 3 in the second argument): the
// fastest of each and their ratio, the figure the FFT is held to.
void BM_fft_against_fftw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int rank = static_cast<int>(state.range(1));
    const fftw_case theirs(n, rank);
    doubles re = wave(theirs.count, 0.01), im = wave(re.size(), 0.02);
    const auto ours = [&] {
        if (rank == 3) {
            fft_3d_centred(+1, re.data(), im.data(), n, n, n);
            fft_3d_centred(-1, re.data(), im.data(), n, n, n);
        } else {
            fft_2d_centred(+1, re.data(), im.data(), n, n);
            fft_2d_centred(-1, re.data(), im.data(), n, n);
        }
        benchmark::DoNotOptimize(re.data());
    };
    // Small transforms run a few times in a row, so that each finds its data in cache.
    const int calls = theirs.count <= (1u << 18) ? 4 : 1;
    const std::array<double, 2> best = fastest_in_turn<2>(state, {ours, [&] { theirs.round_trip(); }}, calls);
    state.counters["ours_ms"] = best[0];
    state.counters["fftw_ms"] = best[1];
    state.counters["ratio"] = best[0] / best[1];
}
BENCHMARK(BM_fft_against_fftw)
    ->ArgsProduct({{128, 256, 512, 1024, 2048, 4096}, {2}})
    ->Args({128, 3})
    ->Args({256, 3})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Long lines: a round trip of ours, of FFTW's and of ours at 1024 × 1024, in
// turn, with each one's time per element (ns) and the ratios ours ÷ FFTW and
// ours ÷ ours at 1024 × 1024, both per element; and the part of ours that the
// sine tables take, which every pass builds anew (half an axis length of sine
// values, an axis and a direction at a time), timed in turn too.
void long_lines_against_fftw(benchmark::State& state, const std::vector<int>& dims,
                             const std::function<void(double*, double*)>& ours) {
    const fftw_case theirs(dims);
    doubles re = wave(theirs.count, 0.01), im = wave(re.size(), 0.02);
    doubles sq_re = wave(1024 * 1024, 0.01), sq_im = wave(sq_re.size(), 0.02);
    const auto square = [&] {
        fft_2d_centred(+1, sq_re.data(), sq_im.data(), 1024, 1024);
        fft_2d_centred(-1, sq_re.data(), sq_im.data(), 1024, 1024);
        benchmark::DoNotOptimize(sq_re.data());
    };
    const auto mine = [&] {
        ours(re.data(), im.data());
        benchmark::DoNotOptimize(re.data());
    };
    doubles sines(static_cast<std::size_t>(*std::max_element(dims.begin(), dims.end())));
    const auto tables = [&] {
        for (int direction = 0; direction < 2; ++direction)
            for (int length : dims)
                if (length >= 4) make_fft_sines(length, sines.data());
        benchmark::DoNotOptimize(sines.data());
    };
    const int calls = theirs.count <= (1u << 18) ? 4 : 1;
    const std::array<double, 4> best =
        fastest_in_turn<4>(state, {mine, [&] { theirs.round_trip(); }, square, tables}, calls);
    const double per = 1e6 / static_cast<double>(theirs.count), square_per = 1e6 / (1024.0 * 1024.0);
    state.counters["ours_ns_per_element"] = best[0] * per;
    state.counters["fftw_ns_per_element"] = best[1] * per;
    state.counters["square_ns_per_element"] = best[2] * square_per;
    state.counters["sines_ns_per_element"] = best[3] * per;
    state.counters["ratio"] = best[0] / best[1];
    state.counters["against_square"] = best[0] * per / (best[2] * square_per);
}

// The centred 1-D transform of the signal programs, N = 2^arg.
void BM_fft_1d_centred_against_fftw(benchmark::State& state) {
    const int n = 1 << state.range(0);
    long_lines_against_fftw(state, {n}, [n](double* re, double* im) {
        fft_1d_centred(+1, re, im, n);
        fft_1d_centred(-1, re, im, n);
    });
}
BENCHMARK(BM_fft_1d_centred_against_fftw)
    ->Arg(12)
    ->Arg(16)
    ->Arg(20)
    ->Arg(22)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Narrow images of 2^20 pixels, width × height.
void BM_fft_2d_narrow_against_fftw(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    long_lines_against_fftw(state, {h, w}, [w, h](double* re, double* im) {
        fft_2d_centred(+1, re, im, w, h);
        fft_2d_centred(-1, re, im, w, h);
    });
}
BENCHMARK(BM_fft_2d_narrow_against_fftw)
    ->Args({16, 65536})
    ->Args({4, 262144})
    ->Args({1, 1048576})
    ->Args({1048576, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
#endif

}  // namespace
