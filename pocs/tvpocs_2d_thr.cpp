// TV+POCS reconstruction from randomly sampled k-space points, with the soft threshold.
#include "tv_pocs.h"

namespace {

// Unlisted fields keep struct defaults: depth 1, wavelet_index and mra_depth 0, unused by this
// iteration.
recon_params tvpocs_2d_thr_ask_params() {
    recon_params p = {.input_file = "shepp.img",
                      .folder = "n027",
                      .width = 256,
                      .height = 256,
                      .rate = 0.3,
                      .fwhm = 0.5,
                      .threshold_ratio = 0.01,
                      .iterations = 200,
                      .zero_mode = 0};
    // Prompt 9 lists the modes zero_correct knows; any other value leaves both parts unchanged.
    const param_entry table[] = {
        text_param(" 1．入力画像データのファイル名   <float> ", p.input_file),
        text_param(" 2．出力データのフォルダ名               ", p.folder),
        int_param(" 3．画像の幅　（x方向）", p.width),
        int_param(" 4．画像の高さ（y方向）", p.height),
        real_param(" 5．データ収集率 ", p.rate),
        real_param(" 6．PDFの半値幅  ", p.fwhm),
        real_param(" 7．閾値の大きさ ", p.threshold_ratio),
        int_param(" 8．繰り返し回数 ", p.iterations),
        int_param(" 9．ゼロ補正（0：なし，1：虚部，2：実部負値，3：両方）", p.zero_mode),
    };
    ask_params("TV+POCS逐次近似法によるCS-MRIのプログラム（2次元ランダムデータ）", table);
    return p;
}

}  // namespace

// No check_params is given, so it stays null and recon_main skips that step; sampling takes single
// points and the iteration thresholds after each descent.
int main() {
    return recon_main({.sampler = kspace_sampler::points, .last_step = TVPOCS_STEP, .iterate = tvpocs_iterate_thr},
                      tvpocs_2d_thr_ask_params());
}
