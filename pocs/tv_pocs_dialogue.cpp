#include "tv_pocs.h"

void tvpocs_ask_params(const char* title, pocs_params& params, bool threshold) {
    param_entry entries[] = {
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
    if (threshold) {
        ask_params(title, entries, 9);
        return;
    }
    // Without the threshold the last two move up and are numbered 7 and 8.
    entries[6] = int_param(" 7．繰り返し回数 ", params.iterations);
    entries[7] = int_param(" 8．ゼロ補正（0：なし，1：虚部，2：実部負値，3：両方）", params.zero_mode);
    ask_params(title, entries, 8);
}
