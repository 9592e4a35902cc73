#include "pocs_main.h"

#include <iterator>

int pocs_main(const pocs_program& program, pocs_params& params) {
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

void ask_pocs_threshold_params(const char* title, pocs_params& params, bool volume) {
    const param_entry image_table[] = {
        text_param(" 1．入力画像データのファイル名   <float> ", params.input_file),
        text_param(" 2．出力データのフォルダ名               ", params.folder),
        int_param(" 3．画像の幅　（x方向）", params.width),
        int_param(" 4．画像の高さ（y方向）", params.height),
        real_param(" 5．データ収集率 ", params.rate),
        real_param(" 6．PDFの半値幅  ", params.fwhm),
        real_param(" 7．閾値の大きさ ", params.threshold_ratio),
        int_param(" 8．繰り返し回数 ", params.iterations),
    };
    const param_entry volume_table[] = {
        text_param(" 1．入力画像データのファイル名   <float> ", params.input_file),
        text_param(" 2．出力データのフォルダ名               ", params.folder),
        int_param(" 3．画像の幅　（x方向）", params.width),
        int_param(" 4．画像の高さ（y方向）", params.height),
        int_param(" 5．画像の奥行（z方向）", params.depth),
        real_param(" 6．データ収集率 ", params.rate),
        real_param(" 7．PDFの半値幅  ", params.fwhm),
        real_param(" 8．閾値の大きさ ", params.threshold_ratio),
        int_param(" 9．繰り返し回数 ", params.iterations),
    };
    if (volume)
        ask_params(title, volume_table, static_cast<int>(std::size(volume_table)));
    else
        ask_params(title, image_table, static_cast<int>(std::size(image_table)));
}
