// Point-spread function of two-dimensional random k-space sampling.
#include "psf_frame.h"

namespace {

// The default impulse sits at the centre (128, 128) of a 256 × 256 image. psf_main refuses a
// position outside the image before any file is written.
psf_params psf_2d_ask_params() {
    psf_params p = {.base = "n024", .width = 256, .height = 256, .x0 = 128, .y0 = 128, .rate = 0.25, .fwhm = 0.5};
    const param_entry table[] = {
        text_param(" 1．出力データの主ファイル名    <float> ", p.base),
        int_param(" 2．画像の幅　（x方向）", p.width),
        int_param(" 3．画像の高さ（y方向）", p.height),
        int_param(" 4．PSFのx座標         ", p.x0),
        int_param(" 5．PSFのy座標         ", p.y0),
        real_param(" 6．データ収集率 ", p.rate),
        real_param(" 7．PDFの半値幅  ", p.fwhm),
    };
    ask_params("2次元k空間ランダムサンプリングのPSFを計算するプログラム", table);
    return p;
}

// No wavelet stages: the inverse FFT's real part is the PSF itself.
const psf_program program = {
    .files =
        {
            .impulse = "_1psf.img",
            .synthesised = nullptr,
            .re = "_2re.img",
            .im = "_3im.img",
            .pdf = "_4pdf.img",
            .mask = "_5vdr.img",
            .inverse = "_6psf.img",
            .analysed = nullptr,
        },
    .check_params = nullptr,
    .synthesise = nullptr,
    .analyse = nullptr,
};

}  // namespace

// With all three hooks null, psf_main writes the impulse, the sampled re, im, pdf and mask, and
// then the real part of the inverse FFT. It measures that last image as the PSF.
int main() { return psf_main(program, psf_2d_ask_params()); }
