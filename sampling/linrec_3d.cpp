// Linear reconstruction from random (y, z) lines of a volume, density-compensated and zero-filled.
#include "kspace_frame.h"

namespace {

// Depth is asked here, unlike the image programs, because the lines_3d sampler counts and
// transforms width × height × depth values.
kspace_params linrec_3d_ask_params() {
    kspace_params p = {.input_file = "n020.img",
                       .output = "n021.img",
                       .width = 256,
                       .height = 256,
                       .depth = 256,
                       .rate = 0.25,
                       .fwhm = 0.5};
    const param_entry table[] = {
        text_param(" 1．入力画像データのファイル名  <float> ", p.input_file),
        text_param(" 2．出力画像データのファイル名  <float> ", p.output),
        int_param(" 3．画像の幅　（x方向）", p.width),
        int_param(" 4．画像の高さ（y方向）", p.height),
        int_param(" 5．画像の奥行（z方向）", p.depth),
        real_param(" 6．データ収集率 ", p.rate),
        real_param(" 7．PDFの半値幅  ", p.fwhm),
    };
    ask_params("2次元エンコードをランダムに取得したMRIデータからの線形再構成プログラム", table);
    return p;
}

}  // namespace

// Each held unit is a full x line at a drawn (y, z). The rate is therefore a share of height ×
// depth lines, and the reconstruction uses the 3-D inverse FFT.
int main() { return linrec_main(kspace_sampler::lines_3d, linrec_3d_ask_params()); }
