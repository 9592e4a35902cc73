// Simulated acquisition of one-dimensional phase-encode rows: writes the acquired k-space, density and mask.
#include "kspace_frame.h"

namespace {

// Defaults for the one-dimensional acquisition; the dialogue below may change any of them.
kspace_params acq_1d_ask_params() {
    kspace_params p = {
        .input_file = "n012.img", .output = "n016", .width = 256, .height = 256, .rate = 0.5, .fwhm = 0.5};
    const param_entry table[] = {
        text_param(" 1．入力画像データのファイル名  <float> ", p.input_file),
        text_param(" 2．出力データの主ファイル名    <float> ", p.output),
        int_param(" 3．画像の幅　（x方向）", p.width),
        int_param(" 4．画像の高さ（y方向）", p.height),
        real_param(" 5．データ収集率 ", p.rate),
        real_param(" 6．PDFの半値幅  ", p.fwhm),
    };
    ask_params("MRIのデータを1次元でランダムに取得するプログラム", table);
    return p;
}

}  // namespace

// The rows sampler draws whole phase-encode rows, so the rate counts rows out of height, not
// points.
int main() { return acq_main(kspace_sampler::rows, acq_1d_ask_params()); }
