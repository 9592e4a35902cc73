/*
 * Runs the k-space acquisition and linear-reconstruction programs. Each one asks its parameters,
 * allocates the four sampling arrays for width·height elements (times depth for a volume sampler),
 * reads a float image into re and samples it in k-space. acq_main writes the four arrays as they
 * are. linrec_main keeps the image it read, weights the acquired spectrum by the inverse density,
 * transforms it back, writes the real part and prints its RMSE against the input.
 */
#include "sampling_main.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "pocs_ops.h"

namespace {

// The six (image) or seven (volume) questions; only the prompt of the output differs.
void ask_sampling_params(const kspace_program& program, const char* output_prompt, kspace_params& p) {
    const param_entry image_table[] = {
        text_param(" 1．入力画像データのファイル名  <float> ", p.input_file),
        text_param(output_prompt, p.output),
        int_param(" 3．画像の幅　（x方向）", p.width),
        int_param(" 4．画像の高さ（y方向）", p.height),
        real_param(" 5．データ収集率 ", p.rate),
        real_param(" 6．PDFの半値幅  ", p.fwhm),
    };
    const param_entry volume_table[] = {
        text_param(" 1．入力画像データのファイル名  <float> ", p.input_file),
        text_param(output_prompt, p.output),
        int_param(" 3．画像の幅　（x方向）", p.width),
        int_param(" 4．画像の高さ（y方向）", p.height),
        int_param(" 5．画像の奥行（z方向）", p.depth),
        real_param(" 6．データ収集率 ", p.rate),
        real_param(" 7．PDFの半値幅  ", p.fwhm),
    };
    // Only the volume sampler asks for a depth, so an image run leaves p.depth at whatever value
    // it held before.
    if (is_volume_sampler(program.sampler))
        ask_params(program.title, volume_table, static_cast<int>(std::size(volume_table)));
    else
        ask_params(program.title, image_table, static_cast<int>(std::size(image_table)));
}

// Depth is counted only for the volume sampler, so a leftover depth never enlarges an image run:
// width 256 and height 256 give 65536 elements whatever p.depth holds.
std::size_t sampled_count(const kspace_program& program, const kspace_params& p) {
    return element_count(p.width, p.height, is_volume_sampler(program.sampler) ? p.depth : 1);
}

// p.depth is passed for every sampler, but sample_kspace uses it only for lines_3d.
void sample(const kspace_program& program, kspace_sampling& k, const kspace_params& p) {
    print_step("周波数空間で疎なランダムサンプリング");
    sample_kspace(program.sampler, k, p.width, p.height, p.depth, p.rate, p.fwhm);
}

}  // namespace

// Dividing by the density weights densely drawn samples down and rarely drawn ones up; for
// example, re 2.0 with pdf 0.25 becomes 8.0. Entries whose density is exactly 0.0 are left as they
// are rather than divided.
void compensate_density(double* re, double* im, const double* pdf, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (pdf[i] != 0.0) {
            re[i] = re[i] / pdf[i];
            im[i] = im[i] / pdf[i];
        }
    }
}

// The four outputs share one base name with the suffixes _1re, _2im, _3pdf and _4vdr. re and im
// are written as the centred spectrum, not as an image.
int acq_main(const kspace_program& program, kspace_params& params) {
    ask_sampling_params(program, " 2．出力データの主ファイル名    <float> ", params);
    const std::size_t n = sampled_count(program, params);
    kspace_sampling k{alloc_doubles(n), alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};

    print_step("画像データの入力");
    read_image_f32(params.input_file, k.re.data(), n);  // im and mask are 0.0 from the allocation
    sample(program, k, params);

    print_step("画像データの出力");
    const std::string base = params.output;
    write_image_f32((base + "_1re.img").c_str(), k.re.data(), n);
    write_image_f32((base + "_2im.img").c_str(), k.im.data(), n);
    write_image_f32((base + "_3pdf.img").c_str(), k.pdf.data(), n);
    write_image_f32((base + "_4vdr.img").c_str(), k.mask.data(), n);

    release_arrays(k.re, k.im, k.pdf, k.mask);
    return 0;
}

// The input is kept in reference because sampling overwrites k.re with the spectrum, and the RMSE
// compares against the original.
int linrec_main(const kspace_program& program, kspace_params& params) {
    ask_sampling_params(program, " 2．出力画像データのファイル名  <float> ", params);
    const std::size_t n = sampled_count(program, params);
    doubles reference = alloc_doubles(n);
    kspace_sampling k{alloc_doubles(n), alloc_doubles(n), alloc_doubles(n), alloc_doubles(n)};

    print_step("画像データの入力");
    read_image_f32(params.input_file, reference.data(), n);
    for (std::size_t i = 0; i < n; ++i) k.re[i] = reference[i];  // im and mask are 0.0 from the allocation
    sample(program, k, params);

    print_step("線形再構成");
    compensate_density(k.re.data(), k.im.data(), k.pdf.data(), n);
    // The inverse transform must match the sampler's dimensionality; image samplers were given
    // depth 1.
    if (is_volume_sampler(program.sampler))
        fft_3d_centred(-1, k.re.data(), k.im.data(), params.width, params.height, params.depth);
    else
        fft_2d_centred(-1, k.re.data(), k.im.data(), params.width, params.height);

    print_step("画像データの出力");
    // Only the real part of the reconstruction is written; im is dropped.
    write_image_f32(params.output, k.re.data(), n);
    std::printf(" RMSE = %f\n", compute_rmse(k.re.data(), reference.data(), n));

    release_arrays(reference, k.re, k.im, k.pdf, k.mask);
    return 0;
}
