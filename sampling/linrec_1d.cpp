// Linear reconstruction from one-dimensional phase-encode rows, density-compensated and zero-filled.
#include "kspace_frame.h"

namespace {

// The table holds references to p's fields, so ask_params can overwrite the defaults in place.
// depth is not asked and stays 1, keeping the element count at width × height.
kspace_params linrec_1d_ask_params() {
    kspace_params p = {
        .input_file = "n012.img", .output = "n017.img", .width = 256, .height = 256, .rate = 0.25, .fwhm = 0.5};
    const param_entry table[] = {
        text_param(" 1．入力画像データのファイル名  <float> ", p.input_file),
        text_param(" 2．出力画像データのファイル名  <float> ", p.output),
        int_param(" 3．画像の幅　（x方向）", p.width),
        int_param(" 4．画像の高さ（y方向）", p.height),
        real_param(" 5．データ収集率 ", p.rate),
        real_param(" 6．PDFの半値幅  ", p.fwhm),
    };
    ask_params("1次元エンコードでランダムに取得したMRIデータからの線形再構成プログラム", table);
    return p;
}

}  // namespace

// Rows are whole k-space lines along x, drawn by their y position only.
int main() { return linrec_main(kspace_sampler::rows, linrec_1d_ask_params()); }
