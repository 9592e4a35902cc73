#include "pocs_wav_iterate.h"

#include "wavelet.h"

void pocs_wav_check_params(const pocs_params& params, bool volume) {
    check_wavelet_filter_length(params.wavelet_index);
    check_mra_depth(params.mra_depth, params.width, "width");
    check_mra_depth(params.mra_depth, params.height, "height");
    if (volume) check_mra_depth(params.mra_depth, params.depth, "depth");
}

void pocs_wav_ask_image_params(const char* title, pocs_params& params) {
    const param_entry table[] = {
        text_param(" 1．入力画像データのファイル名   <float> ", params.input_file),
        text_param(" 2．出力データのフォルダ名               ", params.folder),
        int_param(" 3．画像の幅　（x方向）", params.width),
        int_param(" 4．画像の高さ（y方向）", params.height),
        real_param(" 5．データ収集率 ", params.rate),
        real_param(" 6．PDFの半値幅  ", params.fwhm),
        real_param(" 7．閾値の大きさ ", params.threshold_ratio),
        int_param(" 8．Wavelet Index     (2-20, 偶数) ", params.wavelet_index),
        int_param(" 9．多重解像度解析の深さ    (負数) ", params.mra_depth),
        int_param("10．繰り返し回数 ", params.iterations),
    };
    ask_params(title, table, static_cast<int>(std::size(table)));
    pocs_wav_check_params(params, false);
}
