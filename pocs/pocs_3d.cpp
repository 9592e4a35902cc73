// POCS reconstruction of a volume from randomly sampled (y, z) lines, image-domain threshold.
#include "pocs_loop.h"

namespace {

recon_params pocs_3d_ask_params() {
    // Defaults for a 256×256×256 volume of 16,777,216 values, with half the rate of the
    // row-sampling program.
    recon_params p = {.input_file = "n020.img",
                      .folder = "n022",
                      .width = 256,
                      .height = 256,
                      .depth = 256,
                      .rate = 0.25,
                      .fwhm = 0.5,
                      .threshold_ratio = 0.01,
                      .iterations = 20};
    // The depth sits between height and rate, so every prompt from the rate on is numbered one
    // higher than in the image programs; the numbers are part of the strings.
    const param_entry table[] = {
        text_param(" 1．入力画像データのファイル名   <float> ", p.input_file),
        text_param(" 2．出力データのフォルダ名               ", p.folder),
        int_param(" 3．画像の幅　（x方向）", p.width),
        int_param(" 4．画像の高さ（y方向）", p.height),
        int_param(" 5．画像の奥行（z方向）", p.depth),
        real_param(" 6．データ収集率 ", p.rate),
        real_param(" 7．PDFの半値幅  ", p.fwhm),
        real_param(" 8．閾値の大きさ ", p.threshold_ratio),
        int_param(" 9．繰り返し回数 ", p.iterations),
    };
    ask_params("POCS逐次近似法による3次元CS-MRIのプログラム（2次元ランダムデータ）", table);
    return p;
}

}  // namespace

// The volume sampler goes with pocs_iterate_3d, which uses the 3-D centred transform over
// width·height·depth values.
int main() {
    return recon_main({.sampler = kspace_sampler::lines_3d, .last_step = POCS_STEP, .iterate = pocs_iterate_3d},
                      pocs_3d_ask_params());
}
