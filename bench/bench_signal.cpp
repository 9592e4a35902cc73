// Two kernels of the one-dimensional programs at large N: sig_intuitive's
// convolution against the plain sum it stands for (and alone at the sizes where
// that sum takes minutes), and the writer of text files of values against the
// fprintf loop that wrote them before, on 2^20 values; each pair timed in turn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "in_turn.h"
#include "signal1d.h"

namespace {

// A threshold result (a few spikes) and a PSF (every value set), as sig_intuitive convolves them.
struct convolution_case {
    doubles psf, th, conv;
};

convolution_case make_convolution_case(std::size_t n) {
    convolution_case c{alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (double& x : c.psf) x = dist(gen) * 0.01;
    for (std::size_t i = 0; i < n; i += 97) c.th[i] = 1.0 + dist(gen);
    return c;
}

void convolve_plain(const double* psf, const double* th, double* conv, std::size_t n) {
    for (std::size_t h = 0; h < n; ++h) {
        conv[h] = 0.0;
        for (std::size_t o = 0; o < n; ++o) conv[h] = psf[(h + (3 * n) / 2 - o) % n] * th[o] + conv[h];
    }
}

double ns_per_multiply_add(double ms, std::size_t n) {
    return ms * 1e6 / (static_cast<double>(n) * static_cast<double>(n));
}

// The kernel and the plain loop in turn, ns per multiply-add and their ratio.
void BM_convolution_against_plain(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    convolution_case c = make_convolution_case(n);
    const std::array<double, 2> best =
        fastest_in_turn<2>(state, {[&] { convolve_with_psf(c.psf.data(), c.th.data(), c.conv.data(), n); },
                                   [&] { convolve_plain(c.psf.data(), c.th.data(), c.conv.data(), n); }});
    state.counters["ours_ns_per_mac"] = ns_per_multiply_add(best[0], n);
    state.counters["plain_ns_per_mac"] = ns_per_multiply_add(best[1], n);
    state.counters["speed_up"] = best[1] / best[0];
}
BENCHMARK(BM_convolution_against_plain)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

// The kernel alone at the sizes where the plain loop takes seconds to minutes.
void BM_convolution(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    convolution_case c = make_convolution_case(n);
    const std::array<double, 1> best =
        fastest_in_turn<1>(state, {[&] { convolve_with_psf(c.psf.data(), c.th.data(), c.conv.data(), n); }});
    state.counters["ns_per_mac"] = ns_per_multiply_add(best[0], n);
}
BENCHMARK(BM_convolution)->Arg(65536)->Arg(262144)->Unit(benchmark::kMillisecond);

// What sig_samp_equal writes at N = 2^20: its spectrum (three in four values
// 0.0) and its signal (every value set), from spikes as sig_make draws them.
struct sampled_signal {
    doubles re, im, signal;
};

sampled_signal make_sampled_signal(int n) {
    const std::size_t length = static_cast<std::size_t>(n);
    sampled_signal s{alloc_doubles(length), alloc_doubles(length), alloc_doubles(length)};
    std::mt19937 gen(2);
    for (int k = 1; k <= 5; ++k) s.re[gen() % length] = k / 5.0;
    fft_1d_centred(+1, s.re.data(), s.im.data(), n);
    for (std::size_t j = 0; j < length; ++j)
        if (j % 4 != 0) s.re[j] = s.im[j] = 0.0;
    s.signal = s.re;
    doubles im = s.im;
    fft_1d_centred(-1, s.signal.data(), im.data(), n);
    for (double& x : s.signal) x = x * 4.0;
    return s;
}

void write_values_fprintf(const char* path, const double* values, int count) {
    std::FILE* file = std::fopen(path, "w");
    for (int i = 0; i < count; ++i) std::fprintf(file, "%f\n", values[i]);
    std::fclose(file);
}

const std::filesystem::path text_file = std::filesystem::temp_directory_path() / "csmri_bench_values.txt";

// One file of 2^20 values, arg 0 the spectrum's real part, 1 the signal: the
// writer and the fprintf loop in turn, each in MB/s, and their ratio.
void BM_values_txt_against_fprintf(benchmark::State& state) {
    const int n = 1 << 20;
    const sampled_signal s = make_sampled_signal(n);
    const double* values = state.range(0) == 0 ? s.re.data() : s.signal.data();
    const std::array<double, 2> best =
        fastest_in_turn<2>(state, {[&] { write_values_txt(text_file.c_str(), values, n); },
                                   [&] { write_values_fprintf(text_file.c_str(), values, n); }});
    const double mb = static_cast<double>(std::filesystem::file_size(text_file)) * 1e-6;
    state.counters["file_MB"] = mb;
    state.counters["ours_MB_per_s"] = mb / best[0] * 1e3;
    state.counters["fprintf_MB_per_s"] = mb / best[1] * 1e3;
    state.counters["speed_up"] = best[1] / best[0];
    std::filesystem::remove(text_file);
}
BENCHMARK(BM_values_txt_against_fprintf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
