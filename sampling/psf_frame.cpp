#include "psf_frame.h"

#include <string>

#include "psf_statistics.h"
#include "sampling.h"

namespace {

void write_stage(const char* suffix, const psf_params& params, const double* values, std::size_t n) {
    write_image_f32((std::string(params.base) + suffix).c_str(), values, n);
}

// Parameters that would stop the run half way are refused while nothing is written.
void check_psf_params(const psf_params& params) {
    // The sizes first: a default position outside a small image is not the cause.
    check_fft_length("width", params.width);
    check_fft_length("height", params.height);
    if (params.x0 < 0 || params.x0 >= params.width || params.y0 < 0 || params.y0 >= params.height) {
        const std::string where = "x " + std::to_string(params.x0) + ", y " + std::to_string(params.y0) + " in " +
                                  std::to_string(params.width) + " x " + std::to_string(params.height);
        fail("PSF position outside the image", where.c_str());
    }
}

}  // namespace

int psf_main(const psf_program& program, const psf_params& params) {
    const psf_files& files = program.files;
    const std::size_t n = element_count(params.width, params.height);
    check_psf_params(params);
    const std::size_t k = static_cast<std::size_t>(params.y0) * static_cast<std::size_t>(params.width) +
                          static_cast<std::size_t>(params.x0);
    kspace_sampling s{alloc_doubles(n), alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};
    // The checks of the sampling take memory and time of the image's size: a
    // run that has no room for its arrays is told so at once. They and the
    // sampler's scratch must pass before the first file.
    check_sampling_parameters(kspace_sampler::points, params.width, params.height, 1, params.rate, params.fwhm);
    if (program.check_params != nullptr) program.check_params(params);
    check_doubles_available(sampler_scratch_doubles(n));

    s.re[k] = 1.0;  // re, im and mask are 0.0 from the allocation
    write_stage(files.impulse, params, s.re.data(), n);

    if (program.synthesise != nullptr) {
        print_step("2次元ウェーブレット逆変換");
        program.synthesise(s.re.data(), params);
        write_stage(files.synthesised, params, s.re.data(), n);
    }

    print_step("周波数空間で疎なランダムサンプリング");
    sample_kspace_points(s.re.data(), s.im.data(), s.pdf.data(), s.mask.data(), params.width, params.height,
                         params.rate, params.fwhm);

    print_step("画像データの出力");
    write_stage(files.re, params, s.re.data(), n);
    write_stage(files.im, params, s.im.data(), n);
    write_stage(files.pdf, params, s.pdf.data(), n);
    write_stage(files.mask, params, s.mask.data(), n);

    fft_2d_centred(-1, s.re.data(), s.im.data(), params.width, params.height);
    write_stage(files.inverse, params, s.re.data(), n);

    if (program.analyse != nullptr) {
        print_step("2次元ウェーブレット変換");
        program.analyse(s.re.data(), params);
        write_stage(files.analysed, params, s.re.data(), n);
    }

    print_psf_statistics(s.re.data(), params.width, params.height, k);

    release_arrays(s.re, s.im, s.pdf, s.mask);
    return 0;
}
