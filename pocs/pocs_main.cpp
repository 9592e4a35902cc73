#include "pocs_main.h"

#include "sampling.h"

int pocs_main(const pocs_program& program, pocs_params& params) {
    program.ask_params();
    const bool volume = program.sampler == pocs_sampler::lines_3d;
    const std::size_t n = element_count(params.width, params.height, volume ? params.depth : 1);
    doubles reference = alloc_doubles(n);
    kspace_sampling k{alloc_doubles(n), alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};

    print_step("画像データの入力");
    read_image_f32(params.input_file, reference.data(), n);
    for (std::size_t i = 0; i < n; ++i) k.re[i] = reference[i];  // im and mask are 0.0 from the allocation

    print_step("周波数空間で疎なランダムサンプリング");
    switch (program.sampler) {
        case pocs_sampler::rows:
            sample_kspace_rows(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), params.width, params.height,
                               params.rate, params.fwhm);
            break;
        case pocs_sampler::points:
            sample_kspace_points(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), params.width, params.height,
                                 params.rate, params.fwhm);
            break;
        case pocs_sampler::lines_3d:
            sample_kspace_lines_3d(k.re.data(), k.im.data(), k.pdf.data(), k.mask.data(), params.width,
                                   params.height, params.depth, params.rate, params.fwhm);
            break;
    }

    print_step(program.last_step);
    program.iterate({reference.data(), k.re.data(), k.im.data(), params});

    release_arrays(reference, k.re, k.im, k.pdf, k.mask);
    return 0;
}
