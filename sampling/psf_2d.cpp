// Point-spread function of two-dimensional random k-space sampling.
#include "psf_main.h"

namespace {

psf_params params = {"n024", 256, 256, 128, 128, 0.25, 0.5, 0, 0};

void psf_2d_ask_params() { psf_ask_params("2次元k空間ランダムサンプリングのPSFを計算するプログラム", params, false); }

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
