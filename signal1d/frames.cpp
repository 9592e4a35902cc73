// The main routines that the test-signal, denoising and spectrum-sampling
// programs share; each program names its table, its step and its rule.
#include <string>

#include "signal1d.h"

namespace {

// Denoisers accept N 0 or below as an empty signal: the files are still opened.
std::size_t signal_length(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

}  // namespace

int test_signal_main(const char* step, const signal_files& files, int spikes, std::optional<double> sigma) {
    const int n = files.n;
    const int k = spikes;
    // A spike needs a sample to land on.
    if (k >= 1 && n < 1)
        fail("no sample for the spikes", ("N " + std::to_string(n) + ", K " + std::to_string(k)).c_str());
    doubles x = alloc_doubles(signal_length(n));

    print_step(step);
    std::int32_t seed = RNG_SEED;
    for (int i = 0; i < k; ++i) {
        const double a = static_cast<double>(i + 1) / static_cast<double>(k);
        const int p = static_cast<int>(draw_uniform(&seed) * static_cast<double>(n));
        x[static_cast<std::size_t>(p)] = a;
    }
    if (sigma.has_value()) {
        for (int i = 0; i < n; ++i) x[i] = x[i] + draw_gauss(&seed) * *sigma;
    }

    print_step(SIGNAL_OUTPUT_STEP);
    write_values_txt(files.output_file, x.data(), n);
    release_arrays(x);
    return 0;
}

int denoise_main(const denoise_program& program, const signal_files& files) {
    const int n = files.n;
    doubles x = alloc_doubles(signal_length(n));

    if (program.input_step) print_step(SIGNAL_INPUT_STEP);
    read_values_txt(files.input_file, x.data(), n);
    print_step(program.step);
    program.recover(x.data(), n);

    print_step(SIGNAL_OUTPUT_STEP);
    write_values_txt(files.output_file, x.data(), n);
    release_arrays(x);
    return 0;
}

int spectrum_sampling_main(const sampling_program& program, const signal_files& files) {
    const int n = files.n;
    doubles re = alloc_doubles(spectrum_length(n));
    doubles im = alloc_doubles(spectrum_length(n));

    print_step(SIGNAL_INPUT_STEP);
    read_values_txt(files.input_file, re.data(), n);  // im is 0.0 from the allocation
    print_step(program.step);
    program.sample(re.data(), im.data(), n);

    print_step(SIGNAL_OUTPUT_STEP);
    write_values_txt(files.output_file, re.data(), n);
    release_arrays(re, im);
    return 0;
}
