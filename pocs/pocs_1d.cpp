// POCS reconstruction from randomly sampled phase-encode rows, image-domain threshold.
#include "pocs_loop.h"

namespace {

// Starts from this program's defaults; fields not named in the initializer, depth among them, keep
// whatever recon_params gives them.
recon_params pocs_1d_ask_params() {
    recon_params p = {.input_file = "n012.img",
                      .folder = "n018",
                      .width = 256,
                      .height = 256,
                      .rate = 0.5,
                      .fwhm = 0.5,
                      .threshold_ratio = 0.01,
                      .iterations = 20};
    // Each entry refers to a field of p, the object returned after the dialogue; the prompt
    // numbers are written into the strings, so a new row means renumbering the rows below it.
    const param_entry table[] = {
        text_param(" 1．入力画像データのファイル名   <float> ", p.input_file),
        text_param(" 2．出力データのフォルダ名               ", p.folder),
        int_param(" 3．画像の幅　（x方向）", p.width),
        int_param(" 4．画像の高さ（y方向）", p.height),
        real_param(" 5．データ収集率 ", p.rate),
        real_param(" 6．PDFの半値幅  ", p.fwhm),
        real_param(" 7．閾値の大きさ ", p.threshold_ratio),
        int_param(" 8．繰り返し回数 ", p.iterations),
    };
    ask_params("POCS逐次近似法によるCS-MRIのプログラム（1次元エンコードランダムデータ）", table);
    return p;
}

}  // namespace

int main() {
    return recon_main({.sampler = kspace_sampler::rows, .last_step = POCS_STEP, .iterate = pocs_iterate},
                      pocs_1d_ask_params());
}
