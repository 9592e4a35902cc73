/*
 * Runs a reconstruction after its dialogue: checks, folder, arrays of n doubles, the float input
 * read as reference and real part, k-space sampling, then the iteration.
 */
#include "recon_frame.h"

#include "run_folder.h"

int recon_main(const recon_program& program, recon_params params) {
    const bool volume = is_volume_sampler(program.sampler);
    // Runs before settle_run_folder, so refused parameters leave nothing touched.
    if (program.check_params != nullptr) program.check_params(params, volume);
    settle_run_folder(params.folder);
    const std::size_t n = element_count(params.width, params.height, volume ? params.depth : 1);
    doubles reference = alloc_doubles(n);
    kspace_sampling k{alloc_doubles(n), alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};

    print_step("画像データの入力");
    read_image_f32(params.input_file, reference.data(), n);
    for (std::size_t i = 0; i < n; ++i) k.re[i] = reference[i];  // im and mask are 0.0 from the allocation

    print_step("周波数空間で疎なランダムサンプリング");
    sample_kspace(program.sampler, k, params.width, params.height, params.depth, params.rate, params.fwhm);

    print_step(program.last_step);
    // The input points into arrays and params that stay alive until the release below.
    program.iterate({reference.data(), k.re.data(), k.im.data(), params});

    release_arrays(reference, k.re, k.im, k.pdf, k.mask);
    return 0;
}
