// TV and wavelet regularised conjugate-gradient reconstruction from phase-encode
// rows with a fully sampled central band, full snapshots.
#include "cg.h"

namespace {

// The shared reconstruction values plus band, which only this program asks for and which
// tvwcg_1d_main takes as a separate argument.
struct tvwcg_1d_params {
    recon_params recon;
    double band;  // share of the rows in the fully sampled central band
};

tvwcg_1d_params tvwcg_1d_ask_params() {
    // Defaults for a run where every answer is empty: a 256 × 256 image, half the rows sampled, a
    // central band of 0.07 of the rows and 100 iterations.
    tvwcg_1d_params p = {.recon = {.input_file = "n012.img",
                                   .folder = "n032",
                                   .width = 256,
                                   .height = 256,
                                   .rate = 0.5,
                                   .fwhm = 0.7,
                                   .threshold_ratio = 0.01,
                                   .iterations = 100,
                                   .zero_mode = 0},
                         .band = 0.07};
    // Prompts are asked in table order, so band comes seventh, between the PDF width and the
    // threshold, matching the numbers written in the prompt texts.
    const param_entry table[] = {
        text_param(" 1．入力画像データのファイル名   <float> ", p.recon.input_file),
        text_param(" 2．出力データのフォルダ名               ", p.recon.folder),
        int_param(" 3．画像の幅　（x方向）", p.recon.width),
        int_param(" 4．画像の高さ（y方向）", p.recon.height),
        real_param(" 5．データ収集率       ", p.recon.rate),
        real_param(" 6．PDFの半値幅        ", p.recon.fwhm),
        real_param(" 7．中央の一定値の割合 ", p.band),
        real_param(" 8．閾値の大きさ       ", p.recon.threshold_ratio),
        int_param(" 9．繰り返し回数       ", p.recon.iterations),
        int_param("10．ゼロ補正（0：なし，1：虚部，2：実部負値，3：両方）", p.recon.zero_mode),
    };
    ask_params("TV&Wavelet+CG逐次近似法によるCS-MRIのプログラム（1次元エンコードランダムデータ）", table);
    return p;
}

}  // namespace

int main() {
    const tvwcg_1d_params p = tvwcg_1d_ask_params();
    // The dialogue has already run here; band travels beside recon because recon_params has no
    // place for it.
    return tvwcg_1d_main(p.recon, p.band);
}
