// The nine-entry dialogue shared by tvwcg_1d_thr, tvwcg_2d_thr and tvwcg_2d:
// the same prompts, each program with its own defaults and banner.
#pragma once

#include "cg.h"

#include <iterator>

constexpr const char* TVWCG_1D_BANNER = "TV&Wavelet+CG逐次近似法によるCS-MRIのプログラム（1次元エンコードランダムデータ）";
constexpr const char* TVWCG_2D_BANNER = "TV&Wavelet+CG逐次近似法によるCS-MRIのプログラム（2次元ランダムデータ）";

inline void tvwcg_ask_params(const char* banner, pocs_params& params) {
    const param_entry table[] = {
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
    ask_params(banner, table, static_cast<int>(std::size(table)));
}
