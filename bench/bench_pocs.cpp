// One image-domain POCS iteration (without its snapshot files) against the two
// centred FFTs it contains, and image-file writing against a plain fwrite.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "pocs_loop.h"
#include "pocs_ops.h"
#include "sampling.h"

namespace {

// The measured k-space (re, im) stays fixed while the estimate (est_re, est_im) is changed in
// place by every timed pass. The volume flag picks the 3-D transforms over the 2-D ones.
struct pocs_case {
    recon_params params;
    bool volume = false;
    doubles reference = {}, re = {}, im = {}, est_re = {}, est_im = {};
};

// A smooth object sampled as the programs sample it; the estimate starts from the measurement.
pocs_case make_case(int size, bool volume) {
    pocs_case c{.params = {.width = size,
                           .height = size,
                           .depth = volume ? size : 1,
                           .rate = 0.25,
                           .fwhm = 0.5,
                           .threshold_ratio = 0.01,
                           .iterations = 1},
                .volume = volume};
    // For example, 256 gives 65,536 pixels, and a 128 volume gives 2,097,152 voxels.
    const std::size_t n = element_count(size, size, volume ? size : 1);
    c.reference = alloc_doubles(n);
    // The object is 1 wherever sin(0.001·i) exceeds 0.3 and 0 elsewhere, so it is made of long
    // runs of each value.
    for (std::size_t i = 0; i < n; ++i) c.reference[i] = std::sin(0.001 * static_cast<double>(i)) > 0.3 ? 1.0 : 0.0;
    kspace_sampling k{c.reference, alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};
    // Volumes are sampled along lines and images at points, with the same rate and half width as
    // the params.
    sample_kspace(volume ? kspace_sampler::lines_3d : kspace_sampler::points, k, size, size, volume ? size : 1, 0.25,
                  0.5);
    c.re = k.re;
    c.im = k.im;
    // The estimate starts as a copy of the measurement, so the first inverse transform gives the
    // zero-filled image.
    c.est_re = k.re;
    c.est_im = k.im;
    return c;
}

void BM_pocs_iteration(benchmark::State& state) {
    pocs_case c = make_case(static_cast<int>(state.range(0)), state.range(1) != 0);
    const recon_input input{c.reference.data(), c.re.data(), c.im.data(), c.params};
    const std::size_t n = c.reference.size();
    // Soft thresholding is relative to the largest magnitude, at the params' ratio of 0.01.
    const pocs_image_step threshold = [&](double* er, double* ei) {
        soft_threshold_by_max(er, ei, n, input.params.threshold_ratio);
    };
    // The estimate carries over from one pass to the next, so each timed pass continues from where
    // the last one ended, as a run does.
    for (auto _ : state) {
        pocs_transform(c.params, c.volume, -1, c.est_re.data(), c.est_im.data());
        benchmark::DoNotOptimize(pocs_step_rmse(input, n, threshold, c.est_re.data(), c.est_im.data()));
        pocs_back_to_kspace(input, c.volume, n, c.est_re.data(), c.est_im.data());
    }
}

// The same two transforms with nothing between them. The gap to BM_pocs_iteration is the cost of
// the step, the RMSE and the rest of the return to k-space.
void BM_pocs_two_ffts(benchmark::State& state) {
    pocs_case c = make_case(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        pocs_transform(c.params, c.volume, -1, c.est_re.data(), c.est_im.data());
        pocs_transform(c.params, c.volume, +1, c.est_re.data(), c.est_im.data());
        benchmark::DoNotOptimize(c.est_re.data());
    }
}

// The arguments are the side and a volume flag, here a 256² image and a 128³ volume.
BENCHMARK(BM_pocs_iteration)->Args({256, 0})->Args({128, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pocs_two_ffts)->Args({256, 0})->Args({128, 1})->Unit(benchmark::kMillisecond);

// 256 × 256 × 256 values: the converted file against the bytes written as they are.
const std::filesystem::path bench_file = std::filesystem::temp_directory_path() / "csmri_bench_image.img";
// 16,777,216 values, which is 64 MiB at 4 bytes each.
constexpr std::size_t VOLUME = 256u * 256u * 256u;

void BM_write_image_f32(benchmark::State& state) {
    doubles values(VOLUME, 0.5);
    for (auto _ : state) write_image_f32(bench_file.c_str(), values.data(), values.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * VOLUME * 4);
    std::filesystem::remove(bench_file);
}

void BM_fwrite_floats(benchmark::State& state) {
    std::vector<float> values(VOLUME, 0.5f);
    for (auto _ : state) {
        // Each pass opens, writes and closes the file, so that both sides pay for the same file
        // handling per write.
        std::FILE* file = std::fopen(bench_file.c_str(), "wb");
        std::fwrite(values.data(), sizeof(float), values.size(), file);
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * VOLUME * 4);
    std::filesystem::remove(bench_file);
}

BENCHMARK(BM_write_image_f32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fwrite_floats)->Unit(benchmark::kMillisecond);

}  // namespace
