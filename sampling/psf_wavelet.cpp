// Point-spread function of two-dimensional random k-space sampling, seen in
// the wavelet domain: one unit coefficient is synthesised, sampled, transformed
// back and analysed again.
#include "psf_main.h"
#include "wavelet.h"

namespace {

psf_params params = {"n025", 256, 256, 32, 96, 0.25, 0.5, 4, -2};

void psf_wavelet_ask_params() {
    psf_ask_params("2次元k空間ランダムサンプリングのウェーブレット変換PSFを計算するプログラム", params, true);
}

const psf_files files = {
    .impulse = "%s_1psf.img",
    .synthesised = "%s_2iwt.img",
    .re = "%s_3re.img",
    .im = "%s_4im.img",
    .pdf = "%s_5pdf.img",
    .mask = "%s_6vdr.img",
    .inverse = "%s_7ift.img",
    .analysed = "%s_8psf.img",
};

void psf_wavelet_check_params(const psf_params& p) {
    check_wavelet_filter_length(p.wavelet_index);
    check_mra_depth(p.mra_depth, p.width, p.height);
}

void psf_wavelet_synthesise(double* re, const psf_params& p) {
    idwt_multilevel_2d(re, p.width, p.height, p.wavelet_index, p.mra_depth);
}

// Only the real part is analysed: the imaginary part takes no part in the statistics.
void psf_wavelet_analyse(double* re, const psf_params& p) {
    dwt_multilevel_2d(re, p.width, p.height, p.wavelet_index, p.mra_depth);
}

}  // namespace

int main() {
    return psf_main(
        {psf_wavelet_ask_params, files, psf_wavelet_check_params, psf_wavelet_synthesise, psf_wavelet_analyse}, params);
}
