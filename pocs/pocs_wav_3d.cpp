// POCS reconstruction of a volume from randomly sampled k-space lines, wavelet-domain threshold.
#include "pocs_wav_iterate.h"

namespace {

pocs_params params = {"n020.img", "n023", 256, 256, 256, 0.25, 0.5, 0.01, 4, -4, 20, 0};

const param_entry table[] = {
    text_param(" 1．入力画像データのファイル名   <float> ", params.input_file),
    text_param(" 2．出力データのフォルダ名               ", params.folder),
    int_param(" 3．画像の幅　（x方向）", params.width),
    int_param(" 4．画像の高さ（y方向）", params.height),
    int_param(" 5．画像の奥行（z方向）", params.depth),
    real_param(" 6．データ収集率 ", params.rate),
    real_param(" 7．PDFの半値幅  ", params.fwhm),
    real_param(" 8．閾値の大きさ ", params.threshold_ratio),
    int_param(" 9．Wavelet Index     (2-20, 偶数) ", params.wavelet_index),
    int_param("10．多重解像度解析の深さ    (負数) ", params.mra_depth),
    int_param("11．繰り返し回数 ", params.iterations),
};

// The title is the image program's, as the volume program has always shown it.
void pocs_wav_3d_ask_params() {
    ask_params("POCS逐次近似法によるCS-MRIのプログラム（2次元ランダムとWavelet）", table, static_cast<int>(std::size(table)));
    pocs_wav_check_params(params, true);
}

}  // namespace

int main() {
    return pocs_main({pocs_wav_3d_ask_params, pocs_sampler::lines_3d, POCS_STEP, pocs_wav_iterate_3d}, params);
}
