// TV and wavelet regularised conjugate-gradient reconstruction from
// random k-space points, no threshold (the ratio is asked, not used).
#include "cg.h"

namespace {

// The same dialogue as the one-dimensional program without the band entry, so nine prompts, with a
// default rate of 0.3 for random points.
recon_params tvwcg_2d_ask_params() {
    recon_params p = {.input_file = "shepp.img",
                      .folder = "n029",
                      .width = 256,
                      .height = 256,
                      .rate = 0.3,
                      .fwhm = 0.5,
                      .threshold_ratio = 0.01,
                      .iterations = 100,
                      .zero_mode = 0};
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
    ask_params("TV&Wavelet+CG逐次近似法によるCS-MRIのプログラム（2次元ランダムデータ）", table);
    return p;
}

}  // namespace

// tvwcg_2d_ask_params() is an argument, so the whole dialogue, which also sets line buffering and
// the allocation-failure exit, is finished before tvwcg_main starts; cg_variant::plain selects the
// iteration without the threshold.
int main() { return tvwcg_main(kspace_sampler::points, cg_variant::plain, tvwcg_2d_ask_params()); }
