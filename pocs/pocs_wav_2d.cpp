// POCS reconstruction from randomly sampled k-space points, wavelet-domain threshold.
#include "pocs_wav_iterate.h"

namespace {

// Fields left out of the defaults keep the struct's own values, so depth stays 1 and zero_mode 0.
recon_params pocs_wav_2d_ask_params() {
    recon_params p = {.input_file = "shepp.img",
                      .folder = "n015",
                      .width = 256,
                      .height = 256,
                      .rate = 0.25,
                      .fwhm = 0.5,
                      .threshold_ratio = 0.01,
                      .wavelet_index = 4,
                      .mra_depth = -4,
                      .iterations = 20};
    // Each row pairs a numbered prompt with the field of p that it names; the order is the order
    // of the dialogue.
    const param_entry table[] = {
        text_param(" 1．入力画像データのファイル名   <float> ", p.input_file),
        text_param(" 2．出力データのフォルダ名               ", p.folder),
        int_param(" 3．画像の幅　（x方向）", p.width),
        int_param(" 4．画像の高さ（y方向）", p.height),
        real_param(" 5．データ収集率 ", p.rate),
        real_param(" 6．PDFの半値幅  ", p.fwhm),
        real_param(" 7．閾値の大きさ ", p.threshold_ratio),
        int_param(" 8．Wavelet Index     (2-20, 偶数) ", p.wavelet_index),
        int_param(" 9．多重解像度解析の深さ    (負数) ", p.mra_depth),
        int_param("10．繰り返し回数 ", p.iterations),
    };
    ask_params("POCS逐次近似法によるCS-MRIのプログラム（2次元ランダムとWavelet）", table);
    return p;
}

}  // namespace

// The dialogue runs before recon_main starts, then pocs_wav_check_params refuses a bad filter
// length or depth (with volume false, as points is not lines_3d) before the folder is settled or
// any array made.
int main() {
    return recon_main({.sampler = kspace_sampler::points,
                       .last_step = POCS_STEP,
                       .iterate = pocs_wav_iterate,
                       .check_params = pocs_wav_check_params},
                      pocs_wav_2d_ask_params());
}
