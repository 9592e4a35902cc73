// TV and wavelet regularised conjugate-gradient reconstruction from phase-encode
// rows with a fully sampled central band, full snapshots.
#include "cg.h"

namespace {

pocs_params params = {"n012.img", "n032", 256, 256, 1, 0.5, 0.7, 0.01, 0, 0, 100, 0};
double band = 0.07;

const param_entry table[] = {
    text_param(" 1．入力画像データのファイル名   <float> ", params.input_file),
    text_param(" 2．出力データのフォルダ名               ", params.folder),
    int_param(" 3．画像の幅　（x方向）", params.width),
    int_param(" 4．画像の高さ（y方向）", params.height),
    real_param(" 5．データ収集率       ", params.rate),
    real_param(" 6．PDFの半値幅        ", params.fwhm),
    real_param(" 7．中央の一定値の割合 ", band),
    real_param(" 8．閾値の大きさ       ", params.threshold_ratio),
    int_param(" 9．繰り返し回数       ", params.iterations),
    int_param("10．ゼロ補正（0：なし，1：虚部，2：実部負値，3：両方）", params.zero_mode),
};

void tvwcg_1d_ask_params() {
    ask_params("TV&Wavelet+CG逐次近似法によるCS-MRIのプログラム（1次元エンコードランダムデータ）", table,
               static_cast<int>(std::size(table)));
}

}  // namespace

int main() { return tvwcg_1d_main(tvwcg_1d_ask_params, params, band); }
