#include <iterator>

#include "tv_pocs.h"

void tvpocs_ask_params(const char* title, pocs_params& params, bool threshold) {
    const param_entry with_threshold[] = {
        text_param(" 1．入力画像データのファイル名   <float> ", params.input_file),
        text_param(" 2．出力データのフォルダ名               ", params.folder),
        int_param(" 3．画像の幅　（x方向）", params.width),
        int_param(" 4．画像の高さ（y方向）", params.height),
        real_param(" 5．データ収集率 ", params.rate),
        real_param(" 6．PDFの半値幅  ", params.fwhm),
        real_param(" 7．閾値の大きさ ", params.threshold_ratio),
        int_param(" 8．繰り返し回数 ", params.iterations),
        int_param(" 9．ゼロ補正（0：なし，1：虚部，2：実部負値，3：両方）", params.zero_mode),
    };
    const param_entry without_threshold[] = {
        text_param(" 1．入力画像データのファイル名   <float> ", params.input_file),
        text_param(" 2．出力データのフォルダ名               ", params.folder),
        int_param(" 3．画像の幅　（x方向）", params.width),
        int_param(" 4．画像の高さ（y方向）", params.height),
        real_param(" 5．データ収集率 ", params.rate),
        real_param(" 6．PDFの半値幅  ", params.fwhm),
        int_param(" 7．繰り返し回数 ", params.iterations),
        int_param(" 8．ゼロ補正（0：なし，1：虚部，2：実部負値，3：両方）", params.zero_mode),
    };
    if (threshold)
        ask_params(title, with_threshold, static_cast<int>(std::size(with_threshold)));
    else
        ask_params(title, without_threshold, static_cast<int>(std::size(without_threshold)));
}
