// The nine-entry dialogue shared by tvwcg_1d_thr, tvwcg_2d_thr and tvwcg_2d:
// the same prompts, each program with its own defaults and banner.
#pragma once

#include "cg.h"

constexpr const char* TVWCG_1D_BANNER =
    "TV&Wavelet+CG逐次近似法によるCS-MRIのプログラム（1次元エンコードランダムデータ）";
constexpr const char* TVWCG_2D_BANNER = "TV&Wavelet+CG逐次近似法によるCS-MRIのプログラム（2次元ランダムデータ）";

inline void tvwcg_ask_params(const char* banner, pocs_params& params) {
    using enum pocs_field;
    ask_pocs_params(banner, params,
                    {input_file, folder, width, height, rate, fwhm, threshold_ratio, iterations, zero_mode});
}
