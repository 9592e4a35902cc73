// Point-spread function of two-dimensional random k-space sampling.
#include "psf_main.h"

namespace {

psf_params params = {"n024", 256, 256, 128, 128, 0.25, 0.5, 0, 0};

const param_entry table[] = {
    text_param(" 1．出力データの主ファイル名    <float> ", params.base),
    int_param(" 2．画像の幅　（x方向）", params.width),
    int_param(" 3．画像の高さ（y方向）", params.height),
    int_param(" 4．PSFのx座標         ", params.x0),
    int_param(" 5．PSFのy座標         ", params.y0),
    real_param(" 6．データ収集率 ", params.rate),
    real_param(" 7．PDFの半値幅  ", params.fwhm),
};

void psf_2d_ask_params() {
    ask_params("2次元k空間ランダムサンプリングのPSFを計算するプログラム", table, static_cast<int>(std::size(table)));
}

// No wavelet stages: the inverse FFT's real part is the PSF itself.
const psf_files files = {
    .impulse = "%s_1psf.img",
    .synthesised = nullptr,
    .re = "%s_2re.img",
    .im = "%s_3im.img",
    .pdf = "%s_4pdf.img",
    .mask = "%s_5vdr.img",
    .inverse = "%s_6psf.img",
    .analysed = nullptr,
};

}  // namespace

int main() { return psf_main({psf_2d_ask_params, files, nullptr, nullptr, nullptr}, params); }
