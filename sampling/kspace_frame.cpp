/*
 * These are the shared bodies of the acquisition and linear-reconstruction programs. Both read one
 * float image into a kspace_sampling of four equal arrays (re, im, pdf, mask), let the chosen
 * sampler fill them and free them at the end. acq_main writes the four arrays as the sampler
 * leaves them. linrec_main keeps a copy of the input, divides by the density and transforms back
 * with the 2-D or 3-D centred FFT. It then prints the RMSE against that copy.
 */
#include "kspace_frame.h"

#include <cstdio>
#include <string>

#include "pocs_ops.h"

namespace {

// Only volume samplers count depth, so image programs get width × height whatever depth holds.
std::size_t sampled_count(kspace_sampler sampler, const kspace_params& p) {
    return element_count(p.width, p.height, is_volume_sampler(sampler) ? p.depth : 1);
}

void sample(kspace_sampler sampler, kspace_sampling& k, const kspace_params& p) {
    print_step("周波数空間で疎なランダムサンプリング");
    sample_kspace(sampler, k, p.width, p.height, p.depth, p.rate, p.fwhm);
}

}  // namespace

// The pdf test keeps a zero density from turning samples into inf or nan. For example, re 0.3 at
// pdf 0.25 becomes 1.2.
void compensate_density(double* re, double* im, const double* pdf, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (pdf[i] != 0.0) {
            re[i] = re[i] / pdf[i];
            im[i] = im[i] / pdf[i];
        }
    }
}

int acq_main(kspace_sampler sampler, const kspace_params& params) {
    const std::size_t n = sampled_count(sampler, params);
    kspace_sampling k{alloc_doubles(n), alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};

    print_step("画像データの入力");
    read_image_f32(params.input_file, k.re.data(), n);  // im and mask are 0.0 from the allocation
    sample(sampler, k, params);

    print_step("画像データの出力");
    const std::string base = params.output;
    write_image_f32((base + "_1re.img").c_str(), k.re.data(), n);
    write_image_f32((base + "_2im.img").c_str(), k.im.data(), n);
    write_image_f32((base + "_3pdf.img").c_str(), k.pdf.data(), n);
    write_image_f32((base + "_4vdr.img").c_str(), k.mask.data(), n);

    release_arrays(k.re, k.im, k.pdf, k.mask);
    return 0;
}

int linrec_main(kspace_sampler sampler, const kspace_params& params) {
    const std::size_t n = sampled_count(sampler, params);
    doubles reference = alloc_doubles(n);
    kspace_sampling k{alloc_doubles(n), alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};

    print_step("画像データの入力");
    read_image_f32(params.input_file, reference.data(), n);
    // The sampler overwrites re in place, so this copy keeps the untouched input for the RMSE.
    for (std::size_t i = 0; i < n; ++i) k.re[i] = reference[i];  // im and mask are 0.0 from the allocation
    sample(sampler, k, params);

    print_step("線形再構成");
    compensate_density(k.re.data(), k.im.data(), k.pdf.data(), n);
    // The inverse must match the forward transform the sampler ran: 3-D for the volume sampler,
    // 2-D for the row and point samplers.
    if (is_volume_sampler(sampler))
        fft_3d_centred(-1, k.re.data(), k.im.data(), params.width, params.height, params.depth);
    else
        fft_2d_centred(-1, k.re.data(), k.im.data(), params.width, params.height);

    print_step("画像データの出力");
    write_image_f32(params.output, k.re.data(), n);
    std::printf(" RMSE = %f\n", drop_nan_sign(compute_rmse(k.re.data(), reference.data(), n)));

    release_arrays(reference, k.re, k.im, k.pdf, k.mask);
    return 0;
}
