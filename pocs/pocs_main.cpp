/*
 * Runs one reconstruction program end to end: the dialogue, arrays sized from its answers, the
 * image read as the reference and copied into k.re, the sampling, then the program's own
 * iteration.
 */
#include "pocs_main.h"

int pocs_main(const pocs_program& program, pocs_params& params) {
    // The dialogue comes first because the sizes, and so n, come from its answers.
    program.ask_params();
    const bool volume = is_volume_sampler(program.sampler);
    const std::size_t n = element_count(params.width, params.height, volume ? params.depth : 1);
    doubles reference = alloc_doubles(n);
    kspace_sampling k{alloc_doubles(n), alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};

    print_step("画像データの入力");
    read_image_f32(params.input_file, reference.data(), n);
    for (std::size_t i = 0; i < n; ++i) k.re[i] = reference[i];  // im and mask are 0.0 from the allocation

    print_step("周波数空間で疎なランダムサンプリング");
    sample_kspace(program.sampler, k, params.width, params.height, params.depth, params.rate, params.fwhm);

    print_step(program.last_step);
    program.iterate({reference.data(), k.re.data(), k.im.data(), params});

    release_arrays(reference, k.re, k.im, k.pdf, k.mask);
    return 0;
}
